#include "platform/core/FileReplace.h"

#include <fstream>
#include <system_error>

namespace platform {

bool ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temp = file;
    temp += ".new";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace platform
