#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charting/FormulaParser.h"
#include "platform/core/Archive.h"

// User functions of the chart formulas: named formulas, each with a parser of its own in
// which the names of the definitions loaded so far are protected variables.
namespace vantrel {

class UserFuncMan;

class FuncDef : public platform::Serializable {
    QEB_DECLARE_SERIAL(FuncDef)
public:
    FuncDef() = default;
    FuncDef(std::string name, std::string formula)
        : m_name(std::move(name)), m_formula(std::move(formula)) {}
    void Serialize(platform::Archive& ar) override;

    const std::string& Name() const { return m_name; }
    const std::string& Formula() const { return m_formula; }
    // Null until the definition is loaded by a manager.
    FormulaParser* Parser() const { return m_parser.get(); }
    UserFuncMan* Owner() const { return m_owner; }

private:
    friend class UserFuncMan;
    std::string m_name;
    std::string m_formula;
    std::unique_ptr<FormulaParser> m_parser;
    UserFuncMan* m_owner = nullptr;
};

class UserFuncMan : public platform::Serializable {
    QEB_DECLARE_SERIAL(UserFuncMan)
public:
    UserFuncMan() = default;
    // Storing writes the list; loading replaces it and loads every definition in order. A
    // damaged archive throws platform::ArchiveError and leaves the manager as it was.
    void Serialize(platform::Archive& ar) override;

    // 0 when a definition of that name is loaded already (the repeat gets no parser).
    int Load(FuncDef* def);
    void AddNames(FormulaParser& parser) const;
    // Takes ownership and appends to the list, then loads it.
    int Add(std::unique_ptr<FuncDef> def);

    FuncDef* Find(const std::string& name) const;
    std::size_t Count() const { return m_list.size(); }
    FuncDef* At(std::size_t i) const { return m_list[i].get(); }
    const std::string& FileName() const { return m_fileName; }

private:
    std::map<std::string, FuncDef*> m_byName;
    // Owns every definition, repeats included.
    std::vector<std::unique_ptr<FuncDef>> m_list;
    std::string m_fileName = "Functions.def";
};

} // namespace vantrel
