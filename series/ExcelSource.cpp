#include "series/ExcelSource.h"

namespace plintar {

QEB_IMPLEMENT_SERIAL(ExcelSource, FileSource, 0)

ExcelSource::ExcelSource() {
    SetKind(5);
}

void ExcelSource::Serialize(platform::Archive& ar) {
    FileSource::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteLong(m_number);
        ar.WriteString(m_text);
    } else {
        m_number = ar.ReadLong();
        m_text = ar.ReadString();
    }
}

} // namespace plintar
