/*
 * Encodes and decodes the bytes that tool window drags carry, and lists the handles that start
 * them. HandlePayload picks the format for a handle and builds its bytes through ColourPayload or
 * OrderPayload; the drop side takes them apart with the two Read functions. Both directions go
 * through Put32 and Get32, so the byte order is settled in that pair.
 */
#include "workstation/views/GridDrags.h"
#include "workstation/resources/ResourceIds.h"

namespace olbem {

namespace {

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The caller must have checked that the string holds at least `at` + 4 bytes.
std::uint32_t Get32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from sign-extending over the bits
    // already gathered.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

std::string ColourPayload(std::uint32_t colour, std::uint32_t part) {
    std::string out;
    Put32(out, colour);
    Put32(out, part);
    return out;
}

std::string OrderPayload(std::uint32_t order) {
    std::string out;
    Put32(out, order);
    return out;
}

bool ReadColourPayload(const std::string& bytes, std::uint32_t& colour, std::uint32_t& part) {
    if (bytes.size() < 4)
        return false;
    colour = Get32(bytes, 0);
    // Four to seven bytes carry a colour but no whole part, so the part falls back to 0.
    part = bytes.size() >= 8 ? Get32(bytes, 4) : 0;
    return true;
}

bool ReadOrderPayload(const std::string& bytes, std::uint32_t& order) {
    if (bytes.size() < 4)
        return false;
    order = Get32(bytes, 0);
    return true;
}

const std::vector<DragHandle>& ColumnVisualsHandles() {
    static const std::vector<DragHandle> handles = {
        {1342, res::ID_COLUMNS_BACKGROUND, 0, ""},
        {1343, res::ID_COLUMNS_FOREGROUND, 0, ""},
        {1367, 2, 7, "Drag all Visuals"},
        {1364, 2, 1, "Drag Colors"},
        {1365, 2, 2, "Drag Form"},
        {1366, 2, 4, "Drag Width"},
        {1368, 3, 128, "Drag me"},
    };
    return handles;
}

const std::vector<DragHandle>& ListVisualsHandles() {
    static const std::vector<DragHandle> handles = {
        {res::IDC_LIST_VISUALS_DRAG_ME, 0, 128, "Drag me"},
        {res::IDC_LIST_VISUALS_DRAG_VISUALS, 1, 128, "Drag Visuals"},
    };
    return handles;
}

HandleDrag HandlePayload(const DragHandle& handle, std::uint32_t backColour,
                         std::uint32_t textColour) {
    if (handle.groups == 0)
        return {kKovColor,
                ColourPayload(handle.code == res::ID_COLUMNS_BACKGROUND ? backColour : textColour,
                              handle.code == res::ID_COLUMNS_BACKGROUND ? 0 : 1)};
    const auto code = static_cast<std::uint32_t>(handle.code);
    const auto groups = static_cast<std::uint32_t>(handle.groups);
    // Groups 7 with code 2 gives 7 * 256 + 2 = 1794, bytes 02 07 00 00; groups 128 has no low bit
    // set, so code 3 travels alone.
    return {kKovOrder, OrderPayload((groups & 0x0F) != 0 ? groups * 256 + code : code)};
}

} // namespace olbem
