#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Archive.h"

// Two records of the user-object family. UserData is made only when an archive names it;
// its three texts are archived in the scrambled string form. UObj is a user object's record
// that the user-object menu makes and drops.
namespace olbem::clubs {

class UserData : public platform::Serializable {
    QEB_DECLARE_SERIAL(UserData)
public:
    void Serialize(platform::Archive& ar) override;
    std::string m_text1, m_text2, m_text3 = "3";
};

class UObj : public platform::Serializable {
    QEB_DECLARE_SERIAL(UObj)
public:
    void Serialize(platform::Archive&) override {}
    void* m_reference = nullptr; // not owned
    std::vector<unsigned char> m_data;
    std::int32_t m_values[4] = {0, 0, 0, 0};
    std::string m_text1, m_text2;
    std::int32_t m_value5 = 0;
    std::string m_text3;
};

} // namespace olbem::clubs
