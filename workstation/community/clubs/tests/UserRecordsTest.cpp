#include "workstation/community/clubs/UserRecords.h"

#include <gtest/gtest.h>

#include "workstation/feed/wire/StrScrambler.h"

namespace {

using olbem::clubs::UserData;

TEST(UserRecords, UserDataIsMadeByItsClassNameAndKeepsItsScrambledTexts) {
    UserData d;
    EXPECT_EQ(d.m_text3, "3");
    d.m_text1 = "trader";
    d.m_text2 = "مستخدم";
    platform::Archive out;
    out.WriteObject(&d);

    // The texts after the class tag are the scrambled form, never the plain bytes.
    const std::vector<std::uint8_t>& bytes = out.Buffer();
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_NE(raw.find("UserData"), std::string::npos);
    EXPECT_EQ(raw.find("trader"), std::string::npos);

    platform::Archive in(bytes);
    auto back = in.ReadOwnedObjectAs<UserData>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_text1, "trader");
    EXPECT_EQ(back->m_text2, "مستخدم");
    EXPECT_EQ(back->m_text3, "3");
    EXPECT_TRUE(in.AtEnd());

    // Cut short, the read fails as an archive error.
    platform::Archive cut(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 3));
    EXPECT_THROW(cut.ReadOwnedObjectAs<UserData>(), platform::ArchiveError);
}

} // namespace
