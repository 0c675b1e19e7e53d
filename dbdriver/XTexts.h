/*
 * Declares three serializable object classes that override one set of OOBJ hooks for saving,
 * describing, listing in the tree, scripting, comparing and copying, so calling code can treat
 * them alike. They differ in how they take part in ordering: views and stored texts answer 1 to
 * NeedsDependencyOrder and supply OrderGroup, while triggers override neither. A free function
 * that rewrites one keyword in a query text completes the set.
 */
#pragma once

// Schema objects that are mostly text: views, triggers and stored texts (functions,
// procedures, packages and package bodies, whose source begins with their kind and name).

#include <string>

#include "dbdriver/OObj.h"

namespace sorbix {

// Of the three classes, this one alone holds object lists and declares a destructor. Both lists
// own their elements, so an element must not be put in the lists of two views at once.
class XViewDef : public OOBJ {
    QEB_DECLARE_SERIAL(XViewDef)
public:
    XViewDef();
    ~XViewDef() override;
    void Serialize(platform::Archive& ar) override;
    std::string GetItemText(const std::string& item) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    void SetFlags(std::uint32_t bits, std::int32_t on) override;
    std::int32_t KeepsDepends() override { return 1; }
    std::int32_t KeepsDependents() override { return 1; }
    // A view is scripted after the views its text selects from.
    std::int32_t NeedsDependencyOrder() override { return 1; }
    // Works together with NeedsDependencyOrder returning 1. Both lists and next are passed by
    // non-const reference, so an implementation may change them, whereas pos is a copy.
    std::int32_t OrderGroup(ObjectList& input, ObjectPos pos, ObjectList& output,
                            ObjectPos& next) override;

    std::string text;
    ObjectList columns;    // owned
    ObjectList privileges; // owned
};

class XTrigDef : public OOBJ {
    QEB_DECLARE_SERIAL(XTrigDef)
public:
    XTrigDef();
    void Serialize(platform::Archive& ar) override;
    std::string GetItemText(const std::string& item) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t AddToList(SchemaListSink& list) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t GetEnabled(std::int32_t& enabled) override;
    std::int32_t GetCompileText(std::string& out) override;
    std::int32_t KeepsDepends() override { return 1; }
    // Differs from views and stored texts, which answer 1: a trigger keeps what it depends on but
    // not what depends on it.
    std::int32_t KeepsDependents() override { return 0; }
    std::string GetTimingWord() const;
    std::string GetEachRowText() const;

    // All trigger properties are held as text, status included, whereas GetEnabled reports its
    // answer as a number through its reference parameter.
    std::string triggerType, tableName, tableOwner, referencing, status, description, when, event,
        body;
};

class XTextDef : public OOBJ {
    QEB_DECLARE_SERIAL(XTextDef)
public:
    XTextDef() = default;
    void Serialize(platform::Archive& ar) override;
    std::string GetItemText(const std::string& item) override;
    std::int32_t Describe(std::string& out, std::int32_t level) override;
    std::int32_t AddToTree(SchemaTreeSink& tree, TreeItem parent) override;
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override;
    std::int32_t IsEqual(const OObj* other) override;
    OObj* CopyFrom(const OObj* other) override;
    std::int32_t KeepsDepends() override { return 1; }
    std::int32_t KeepsDependents() override { return 1; }
    std::int32_t NeedsDependencyOrder() override { return 1; }
    std::int32_t OrderGroup(ObjectList& input, ObjectPos pos, ObjectList& output,
                            ObjectPos& next) override;

    // The only field declared here; there is none for the kind, which is found at the start of
    // this text.
    std::string source;
};

// The first whole-word "Distinctrow" (any case, between white space or the text's ends) becomes
// "Distinct".
std::string ReplaceDistinctrow(std::string text);

} // namespace sorbix
