/*
 * Archives a kind 5 file source, its number and text following the fields of FileSource.
 */
#include "series/ExcelSource.h"

#include "platform/core/ArchiveFields.h"

namespace plintar {

QEB_IMPLEMENT_SERIAL(ExcelSource, FileSource, 0)

ExcelSource::ExcelSource() {
    SetKind(5);
}

void ExcelSource::Serialize(platform::Archive& ar) {
    FileSource::Serialize(ar);
    platform::SerializeFields(ar, m_number, m_text);
}

} // namespace plintar
