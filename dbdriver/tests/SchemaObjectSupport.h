#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "dbdriver/OObj.h"
#include "dbdriver/OledbDb.h"
#include "platform/core/Archive.h"

namespace sorbix {

// A schema object from the factory as its own class, under the dialect `dbCode`; `type` names
// the kind where the class serves several.
template <class T> std::unique_ptr<T> Made(std::int32_t dbCode, std::int32_t type = T().type) {
    std::unique_ptr<OObj> object(NewSchemaObject(dbCode | type));
    auto* typed = dynamic_cast<T*>(object.get());
    EXPECT_NE(typed, nullptr);
    object.release();
    return std::unique_ptr<T>(typed);
}

// The object written to an archive and read back as its own class; the archive read whole.
template <class T> std::unique_ptr<T> RoundTrip(T& source) {
    platform::Archive out;
    out.WriteObject(&source);
    platform::Archive in(out.Buffer());
    platform::Serializable* read = in.ReadObject(nullptr);
    EXPECT_TRUE(in.AtEnd());
    return std::unique_ptr<T>(dynamic_cast<T*>(read));
}

// The object's create script as it writes it, whatever it answers.
inline std::string CreateScript(OObj& object) {
    std::string out;
    object.ScriptCreate(out, 0);
    return out;
}

// A type code the factory serves, with the class and the type text it answers with.
struct FactoryCase {
    std::int32_t type;
    const char* className;
    const char* typeText;
};

inline void ExpectMadeAs(const OObj& object, const FactoryCase& c) {
    EXPECT_EQ(object.type, c.type);
    EXPECT_EQ(object.GetRuntimeClass()->name, std::string(c.className));
    EXPECT_EQ(object.typeText, c.typeText);
}

} // namespace sorbix
