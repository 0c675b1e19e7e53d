#pragma once

#include <cstdint>
#include <string>

#include "series/FileSource.h"

namespace plintar {

// A file source that reads only a file object handed to Fetch (typically a MemorySourceFile
// with the text); it opens nothing by name. Kind 5. The number and text are archived only.
class ExcelSource : public FileSource {
    QEB_DECLARE_SERIAL(ExcelSource)
public:
    ExcelSource();

    void Serialize(platform::Archive& ar) override;
    void* InitFromName() override { return nullptr; }

    std::int32_t GetNumber() const { return m_number; }
    const std::string& GetText() const { return m_text; }

private:
    std::int32_t m_number = 0;
    std::string m_text;
};

} // namespace plintar
