/*
 * Declares the small record classes that a schema model holds beside its tables and texts. They
 * derive from OOBJ and keep catalog values mostly as text, so a value can be shown, compared and
 * archived as it was read. Work on a record goes through virtuals: Serialize moves it to or from
 * an archive, Describe and AddToTree show it, ScriptCreate writes its statement. IsEqual and
 * CopyFrom accept a general OObj, so the class of the argument has to be checked before its fields
 * are used.
 */
#pragma once

// The small schema records: sequences, synonyms, object privileges, dependency records and
// users. Their fields carry the columns of the catalog views of the same names.

#include <map>
#include <string>
#include <vector>

#include "dbdriver/OObj.h"

namespace sorbix {

class XSeqDef : public OOBJ {
    QEB_DECLARE_SERIAL(XSeqDef)
public:
    XSeqDef();
    void Serialize(platform::Archive& ar) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t KeepsDepends() override { return 0; }
    std::int32_t KeepsDependents() override { return 1; }

    // As text these can hold limits beyond 32 bits. SequenceInteger saturates, so 3000000000
    // becomes 2147483647; SequenceLimit gives a double, exact for whole numbers only up to 2 to
    // the power 53.
    std::string minValue, maxValue, increment, cycle, order, lastNumber;

private:
    std::vector<std::string> LabelTexts() const;
};

class XSynDef : public OOBJ {
    QEB_DECLARE_SERIAL(XSynDef)
public:
    XSynDef();
    void Serialize(platform::Archive& ar) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t KeepsDepends() override { return 0; }
    std::int32_t KeepsDependents() override { return 1; }

    std::string objectName, objectOwner, dbLink;

private:
    std::string Target() const;
};

class XPrivDef : public OOBJ {
    QEB_DECLARE_SERIAL(XPrivDef)
public:
    XPrivDef();
    void Serialize(platform::Archive& ar) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t GetDescription(std::string& text) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    // A privilege answers 0 here, where XTabDef answers 1.
    std::int32_t IsDroppable() override { return 0; }
    virtual std::int32_t GetGrantText(std::string& text);

    std::string objectName, owner, grantee, grantor, privilege, grantable;
    std::int32_t system = 0; // non-zero: not on an object; never archived
};

class XDepDef : public OOBJ {
    QEB_DECLARE_SERIAL(XDepDef)
public:
    XDepDef();
    void Serialize(platform::Archive& ar) override;
    std::int32_t GetDescription(std::string& text) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;

    // The first three fields name the dependent object, the ref fields the object it refers to.
    std::string owner, depName, depType, refOwner, refName, refType, refLink;
};

class XUserDef : public OOBJ {
    QEB_DECLARE_SERIAL(XUserDef)
public:
    XUserDef();
    void Serialize(platform::Archive& ar) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    // Appends nothing to the script, yet returns 1 like a script that was written.
    std::int32_t ScriptCreate(std::string&, std::int32_t) override { return 1; }
    // Whatever is passed, null included, counts as equal, so a comparison never reports a user as
    // changed.
    std::int32_t IsEqual(const OObj*) override { return 1; }
    // Takes nothing from the argument; the user keeps its own groups and properties.
    OObj* CopyFrom(const OObj*) override { return this; }

    std::vector<std::string> groups;
    // Keyed by property name: one value for each name, visited in sorted order.
    std::map<std::string, std::string> properties;
};

// A sequence's integer clause values: decimal text, 0 when not a number, saturated to 32 bits.
std::int32_t SequenceInteger(const std::string& text);
// Its limit in the C locale, 0 when not a number.
double SequenceLimit(const std::string& text);

} // namespace sorbix
