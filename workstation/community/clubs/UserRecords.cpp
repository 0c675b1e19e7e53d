/*
 * Archives a UserData's three texts in scrambled form. The loading branch must read them in the
 * order the storing branch writes them, since no field names go with them here.
 */
#include "workstation/community/clubs/UserRecords.h"

#include "workstation/feed/wire/StrScrambler.h"

namespace olbem::clubs {

QEB_IMPLEMENT_SERIAL_NAMED(UserData, void, "UserData", 0)
QEB_IMPLEMENT_SERIAL_NAMED(UObj, void, "UObj", 0)

void UserData::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        WriteScrambledString(ar, m_text1);
        WriteScrambledString(ar, m_text2);
        WriteScrambledString(ar, m_text3);
    } else {
        ReadScrambledString(ar, m_text1);
        ReadScrambledString(ar, m_text2);
        ReadScrambledString(ar, m_text3);
    }
}

} // namespace olbem::clubs
