#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The drag formats of the column and list tool windows, values only, little-endian:
//   "KovColor" 8 bytes: colour (COLORREF), part (0 back, 1 text)
//   "KovOrder" 4 bytes: action in the low byte, the attribute groups of action 2 in the next
//   (1 colours, 2 form, 4 width): 0 bind List Visuals, 1 paste the copied list visuals,
//   2 paste the column drag buffer's groups, 3 bind Column Visuals to the column.
namespace olbem {

inline constexpr const char* kKovColor = "KovColor";
inline constexpr const char* kKovOrder = "KovOrder";

std::string ColourPayload(std::uint32_t colour, std::uint32_t part);
std::string OrderPayload(std::uint32_t order);
// A colour alone (4 bytes, as the generic drop target sees it) is a back colour.
bool ReadColourPayload(const std::string& bytes, std::uint32_t& colour, std::uint32_t& part);
bool ReadOrderPayload(const std::string& bytes, std::uint32_t& order);

// A drag handle of a tool window: its control, code and attribute groups.
struct DragHandle {
    int control;
    int code;
    int groups;
    const char* tip;
};
// In search order.
const std::vector<DragHandle>& ColumnVisualsHandles();
const std::vector<DragHandle>& ListVisualsHandles();

// The handle's drag data: groups 0 a "KovColor" of the column's back (code 32778) or text
// colour, else a "KovOrder" of groups * 256 + code when a low group bit is set, the code
// alone otherwise.
struct HandleDrag {
    std::string format;
    std::string bytes;
};
HandleDrag HandlePayload(const DragHandle& handle, std::uint32_t backColour,
                         std::uint32_t textColour);

} // namespace olbem
