// The database object's schema services: catalog questions, reading schema objects, the state
// of a set of tables, the copy-table dialog, the row archive of a table and the object factory.

#include <exception>

#include "dbdriver/SKeys.h"
#include "dbdriver/SObjects.h"
#include "dbdriver/STables.h"
#include "dbdriver/STexts.h"
#include "dbdriver/SchemaTable.h"
#include "dbdriver/SchemaText.h"
#include "dbdriver/ScriptOrder.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"

#include "dbdriver/Catalog.h"
#include "dbdriver/OObj.h"
#include "dbdriver/ORec.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/XProv.h"

namespace sorbix {

// Makes an empty object for the object code within typeCode; the caller owns it. A code without a
// class gives null.
OObj* NewSchemaObject(std::int32_t typeCode) {
    // The catalog-reading classes register here as they are built.
    OObj* object = nullptr;
    switch (ObjectCodeOf(typeCode)) {
    case CodeTable:
        object = new STabDef;
        break;
    case CodeColumn:
        object = new SColDef;
        break;
    case CodeView:
        object = new SViewDef;
        break;
    case CodeIndex:
        object = new SIndDef;
        break;
    case CodeIndexColumn:
        object = new SIndColDef;
        break;
    case CodeCheck:
        object = new SConDef;
        break;
    case CodeFunction:
        object = new SFuncDef;
        break;
    case CodeProcedure:
        object = new SProcDef;
        break;
    case CodePackage:
        object = new SPkgDef;
        break;
    case CodePackageBody:
        object = new SPkgbDef;
        break;
    case CodeTrigger:
        object = new STrigDef;
        break;
    case CodeSequence:
        object = new SSeqDef;
        break;
    case CodeSynonym:
        object = new SSynDef;
        break;
    case CodeDependency:
        object = new SDepDef;
        break;
    case CodePrivilege:
    case CodePrivilegeMade:
    case CodePrivilegeReceived:
    case CodePrivilegeGranted:
        object = new SPrivDef;
        // One class serves the four privilege codes, so the object is told which of them it stands
        // for.
        object->SetObjectType(ObjectCodeOf(typeCode));
        break;
    default:
        // Returns here because SetDbType below needs an object.
        return nullptr;
    }
    object->SetDbType(typeCode);
    return object;
}

namespace {

// Question kind -> (column map key, the standard name the schema objects read).
struct StandardColumn {
    // The key is the number under which the dialect's column map gives its own name for the
    // column.
    std::int32_t key;
    const char* name;
};
// A reference is returned in every case: a kind outside 0 to 7 gets the empty list, so its columns
// receive no aliases.
const std::vector<StandardColumn>& StandardColumnNames(std::int32_t kind) {
    static const std::vector<StandardColumn> none;
    // The index is the question kind. A key can mean different things in different kinds: 8 is
    // Ordinal_Position for kind 0 but Seq for kinds 2, 3 and 6.
    static const std::vector<StandardColumn> table[8] = {
        {{1, "Table_Name"},
         {2, "Column_Name"},
         {3, "Data_Type"},
         {4, "Character_Maximum_Length"},
         {5, "Numeric_Precision"},
         {6, "Numeric_Scale"},
         {7, "Column_Flags"},
         {8, "Ordinal_Position"},
         {9, "Is_Nullable"}},
        {{2, "View_Name"}, {12, "View_Definition"}},
        {{2, "Procedure_Name"}, {8, "Seq"}, {12, "Procedure_Definition"}},
        {{2, "Procedure_Name"}, {8, "Seq"}, {12, "Procedure_Definition"}},
        {{2, "Index_Name"}, {1, "Table_Name"}, {13, "Primary_Key"}, {14, "Unique"}},
        {{2, "FK_Name"},
         {1, "FK_Table_Name"},
         {8, "Ordinal"},
         {15, "PK_Table_Name"},
         {16, "FK_Column_Name"}},
        {{2, "Trigger_Name"}, {1, "Table_Name"}, {8, "Seq"}, {12, "Text"}, {7, "Status"}},
        {{2, "Constraint_Name"},
         {1, "Table_Name"},
         {17, "Column_Name"},
         {3, "Constraint_Type"},
         {12, "Check_Clause"},
         {7, "Status"}},
    };
    return kind >= 0 && kind < 8 ? table[kind] : none;
}

// Posted to the window given to Fetch for each object new in the list, with the object's address
// as the last argument.
constexpr std::int32_t kWmSchemaObjectFetched = 0x900;

// Moves past the row an object read unless it moved itself.
bool Advance(DRset& rs, std::int32_t answer, std::int32_t before) {
    if (rs.IsEOF())
        return false;
    // A nonzero answer moves on in any case. With answer 0 the position decides: an object that
    // began on row 3 and now stands on row 6 has already reached the next object's row, while one
    // still on row 3 has to be moved past it.
    if (answer || rs.GetAbsolutePosition() == before)
        return rs.MoveNext() != 0;
    return true;
}

// Gives null both for a code without a class and for a class that cannot read catalog rows; in the
// second case the object is deleted here. Otherwise the caller owns the reader.
OOBJ* NewReader(std::int32_t type) {
    OObj* object = NewSchemaObject(type);
    auto* reader = dynamic_cast<OOBJ*>(object);
    if (!reader)
        delete object;
    return reader;
}

} // namespace

// Object codes and question kinds are separate numberings, so a code has to pass through here
// before it is used with OpenCatalog. The answer -1 means that objects of this code are not listed
// by a question of their own. Kinds 15, 16 and 18 are not answered here; the functions below ask
// them directly.
std::int32_t CatalogQueryKindOf(std::int32_t code) {
    switch (code) {
    case CodeSequence:
        return 9;
    case CodeSynonym:
        return 10;
    case CodeTable:
        return 8;
    case CodeIndex:
        return 4;
    case CodeView:
        return 1;
    case CodeFunction:
        return 3;
    case CodeProcedure:
        return 2;
    case CodePackage:
        return 11;
    case CodePackageBody:
        return 12;
    case CodeTrigger:
        return 6;
    case CodeColumn:
        return 0;
    default:
        // The range test relies on the privilege codes lying together between CodePrivilege and
        // CodePrivilegeGranted.
        return code >= CodePrivilege && code <= CodePrivilegeGranted ? 13 : -1;
    }
}

// Lets the schema objects read columns by their standard names whatever the dialect calls them. If
// the map for kind 4 has "ixname" under key 2, the alias INDEX_NAME leads to IXNAME. A key missing
// from the map adds no alias.
void ApplyColumnMap(OledbRset& rs, std::int32_t kind,
                    const std::map<std::int32_t, std::string>& columns) {
    for (const StandardColumn& column : StandardColumnNames(kind)) {
        auto found = columns.find(column.key);
        if (found != columns.end())
            rs.aliases[platform::AsciiUpper(column.name)] = platform::AsciiUpper(found->second);
    }
}

// Only asks the dialect for the query text and runs nothing, so Fetch can also use it to find out
// whether a kind is supported. When the database is closed, columns and text are left as they
// were.
std::int32_t DDb::CatalogRequest(std::int32_t kind, const std::string& name,
                                 std::map<std::int32_t, std::string>& columns, std::string& text) {
    if (!IsOpen() || !SchemaDialect())
        return 0;
    columns.clear();
    return SchemaDialect()->GetCatalogQuery(kind, name, text, columns);
}

std::unique_ptr<DRset> DDb::OpenCatalog(std::int32_t kind, const std::string& name,
                                        std::int32_t mapKind) {
    // An empty name becomes an empty list of parts, which asks for all objects, not for one whose
    // name is empty.
    return OpenCatalog(kind, name.empty() ? std::vector<std::string>{} : std::vector{name},
                       mapKind);
}

// Asks the dialect how to answer the question, then opens either a schema rowset or a query. A
// null result covers a closed database, a question the dialect does not answer and a failed open,
// so callers can only skip that question. mapKind selects the standard column names and may differ
// from kind: triggers of one table are asked with 16 and read with the names of 6.
std::unique_ptr<DRset> DDb::OpenCatalog(std::int32_t kind, const std::vector<std::string>& parts,
                                        std::int32_t mapKind) {
    XProv* dialect = IsOpen() ? SchemaDialect() : nullptr;
    if (!dialect)
        return nullptr;
    std::map<std::int32_t, std::string> columns;
    std::string text;
    SchemaRequest request;
    bool isSchema = false;
    // Text must be filled for a schema request too; an empty one counts as no answer.
    if (!dialect->GetCatalogRequest(kind, parts, text, columns, request, isSchema) || text.empty())
        return nullptr;
    std::unique_ptr<DRset> rs;
    if (isSchema) {
        // A negative schema number marks a request that cannot be opened.
        if (request.schema < 0)
            return nullptr;
        // The restriction goes into the request, so it has to be applied before OpenSchema uses
        // it.
        if (Dialect()->RestrictsToOwner())
            ApplyOwnerRestriction(request, User());
        rs = std::make_unique<DRset>();
        if (!rs->OpenSchema(this, request))
            return nullptr;
    } else {
        rs = OpenRS(text, 1, 0);
        if (!rs)
            return nullptr;
    }
    ApplyColumnMap(*rs, mapKind, columns);
    return rs;
}

// Works in two ways. During a Fetch the first call reads all clauses into a map and later calls
// search only that map; otherwise each call scans the catalog again. Names are compared in upper
// case, and 0 means not found or not readable.
std::int32_t DDb::LookupCheckClause(const std::string& name, std::string& clause) {
    const std::string key = platform::AsciiUpper(name);
    if (!m_keepCheckClauses || !m_checkClauses) {
        // Question 18 is read with the column names of kind 7, which supply the two names used
        // below.
        auto rs = OpenCatalog(18, "", 7);
        if (!rs)
            return 0;
        auto read = std::make_unique<std::map<std::string, std::string>>();
        const std::int32_t nameColumn = rs->ColumnIndex("Constraint_Name");
        const std::int32_t clauseColumn = rs->ColumnIndex("Check_Clause");
        for (; !rs->IsEOF(); rs->MoveNext()) {
            std::string n, c;
            rs->GetFieldValue(nameColumn, n);
            rs->GetFieldValue(clauseColumn, c);
            const std::string upper = platform::AsciiUpper(n);
            // Outside a Fetch the scan stops at the first match, as the catalog is asked again.
            if (!m_keepCheckClauses && upper == key) {
                clause = c;
                return 1;
            }
            // For a repeated name emplace keeps the first clause, the same one the scan outside a
            // Fetch would stop at.
            read->emplace(upper, c);
        }
        rs->Close();
        // Outside a Fetch a match has already returned, so reaching this point means there is
        // none.
        if (!m_keepCheckClauses)
            return 0;
        m_checkClauses = std::move(read);
    }
    auto found = m_checkClauses->find(key);
    if (found == m_checkClauses->end())
        return 0;
    clause = found->second;
    return 1;
}

// Counts nested fetches. Entering answers false; leaving answers true only when the last one ends
// and deletion was asked for meanwhile. With two running, the first to leave brings the count to 1
// and gets false.
bool DDb::Fetching(bool enter) {
    if (enter) {
        ++m_fetching;
        return false;
    }
    --m_fetching;
    return m_fetching == 0 && m_deleteWhenDone;
}

// Reads the chosen kinds of object from the catalog into the sorted list. The choice comes from
// the bits of kinds or from the selection dialog. Cancel and a database that cannot be opened
// answer 0; a kind that cannot be read is skipped, so 1 does not mean that something was found.
std::int32_t DDb::Fetch(ObjectList& list, std::int32_t& count, std::int32_t kinds,
                        platform::MessageTarget* window) {
    if (!IsOpen() && !Open())
        return 0;
    SchemaUi* ui = CurrentSchemaUi();
    std::array<bool, Selection::kPositions> chosen{};
    std::string mask;
    // This bit means that the choice is in the low bits, one for each position, and no dialog is
    // shown: 0x8080 has bit 7 set, which is Table. The list is not emptied on this path.
    if (kinds & 0x8000) {
        kinds &= ~0x8000;
        if (!m_selection)
            m_selection = std::make_unique<Selection>();
        mask = "*";
        for (int p = 0; p < Selection::kPositions; ++p)
            chosen[static_cast<std::size_t>(p)] = (kinds >> p) & 1;
    } else {
        if (!m_selection) {
            m_selection = std::make_unique<Selection>();
            for (int p = 0; p < Selection::kPositions; ++p) {
                std::map<std::int32_t, std::string> columns;
                std::string text;
                const std::int32_t kind =
                    CatalogQueryKindOf(Selection::kPositionCodes[static_cast<std::size_t>(p)]);
                // A position is disabled when its code has no question or the dialect gives no
                // query for it.
                if (kind < 0 || !CatalogRequest(kind, "", columns, text))
                    m_selection->DisablePosition(p);
            }
        }
        if (!ui || !ui->ShowSelection(*m_selection))
            return 0;
        // The list is emptied only after OK, so Cancel leaves it as it was.
        if (!m_selection->append)
            DeleteAllObjects(list);
        mask = m_selection->mask;
        // PositionCode answers -1 for an unchecked box, so only checked positions count as chosen.
        for (int p = 0; p < Selection::kPositions; ++p)
            chosen[static_cast<std::size_t>(p)] = m_selection->PositionCode(p, 1) >= 0;
    }

    // The check clauses and the tables' keys are read once for the whole fetch.
    struct CheckClauses {
        DDb& db;
        explicit CheckClauses(DDb& d) : db(d) {
            db.m_keepCheckClauses = true;
            db.m_checkClauses.reset();
            db.catalogCache = std::make_unique<CatalogCache>();
        }
        // Runs on every way out of Fetch, exceptions included. Afterwards LookupCheckClause asks
        // the catalog again and does not answer from old data.
        ~CheckClauses() {
            db.m_keepCheckClauses = false;
            db.m_checkClauses.reset();
            db.catalogCache.reset();
        }
    } checkClauses(*this);

    count = 0;
    mask = platform::AsciiUpper(mask);
    // A mask without "*", "?" or "." goes to the catalog as a name, so "EMP" asks for that object
    // only; with "EMP*" the whole kind is read and the rows are filtered by MatchesMask.
    const bool single = mask.find_first_of("*?.") == std::string::npos;
    const std::string name = single ? mask : std::string();
    // These bits carry the dialect; joined with an object code they form the type code that
    // NewSchemaObject takes.
    const std::int32_t dbType = SchemaType() & 0xFF000;

    const bool caseExact = NamesKeepCase();
    // Takes over the object: either the list keeps it or it is deleted here, so callers must not
    // use it afterwards.
    auto insert = [&](OOBJ* object) {
        std::int32_t isNew = 0;
        ObjectPos pos = InsertSorted(list, object, isNew, caseExact);
        if (!isNew) {
            // An object that was not inserted raises count only when the returned position is the
            // list's end, so count is not the number of objects fetched.
            if (pos == list.end())
                ++count;
            delete object;
            return;
        }
        // The window may be closed and the database closed by a handler meanwhile.
        if (window && platform::MessageTarget::IsAlive(window) && platform::EventLoop::Current()) {
            platform::EventLoop::Current()->PostMessage(window, kWmSchemaObjectFetched, 0,
                                                        reinterpret_cast<std::intptr_t>(object));
            // Handlers run inside this call and may close the database or ask for its deletion,
            // which is why both loops below test for that on every round.
            if (ui)
                ui->PumpMessages();
        }
    };

    bool tablesChosen = false;
    for (int p = 0; p < Selection::kPositions; ++p)
        tablesChosen =
            tablesChosen || (chosen[static_cast<std::size_t>(p)] &&
                             Selection::kPositionCodes[static_cast<std::size_t>(p)] == CodeTable);

    // A handler that deleted the database ends the fetch at the next object.
    for (int p = 0; p < Selection::kPositions && IsOpen() && !m_deleteWhenDone; ++p) {
        if (!chosen[static_cast<std::size_t>(p)])
            continue;
        const std::int32_t code = Selection::kPositionCodes[static_cast<std::size_t>(p)];
        const std::int32_t kind = CatalogQueryKindOf(code);
        if (kind < 0)
            continue;
        auto rs = OpenCatalog(kind, name, kind);
        if (!rs)
            continue;
        std::map<std::int32_t, std::string> indexColumns;
        std::string indexText;
        // Asks whether the dialect can list the parts of a single index. Only the text is built,
        // so the placeholder name is never looked up.
        const bool byIndex =
            code == CodeIndex && CatalogRequest(15, "junk", indexColumns, indexText);
        while (!rs->IsEOF() && IsOpen() && !m_deleteWhenDone) {
            if (byIndex) {
                std::string ordinal, table, index;
                rs->GetFieldValue(rs->ColumnIndex("ORDINAL_POSITION"), ordinal);
                // The listing has one row for each index column, so an index on A and B comes
                // twice; acting on ordinal 1 alone reads it once.
                if (ordinal == "1") {
                    rs->GetFieldValue(rs->ColumnIndex("TABLE_NAME"), table);
                    rs->GetFieldValue(rs->ColumnIndex("INDEX_NAME"), index);
                    // A table fetched with it scripts its keys and indexes itself.
                    const bool withTable = tablesChosen && MatchesMask(table, mask, ',');
                    std::unique_ptr<DRset> parts;
                    // A second rowset restricted to this index and its table is opened for the
                    // object to read, while rs stays on its own row.
                    if (!withTable && !index.empty())
                        parts = OpenCatalog(15, {index, table}, 15);
                    if (parts && !parts->IsEOF()) {
                        if (OOBJ* object = NewReader(dbType | code)) {
                            object->LoadFromRow(*parts);
                            // An object left without a name has read no index and is dropped.
                            if (object->name.empty())
                                delete object;
                            else
                                insert(object);
                        }
                    }
                    if (parts)
                        parts->Close();
                }
                if (!rs->MoveNext())
                    break;
                // The steps below are for rowsets that the objects read directly; here rs has
                // already been moved.
                continue;
            }
            OOBJ* object = NewReader(dbType | code);
            if (!object)
                break; // no class reads this kind
            // Has to be noted before LoadFromRow, which may move over several rows; Advance
            // compares against it.
            const std::int32_t before = rs->GetAbsolutePosition();
            const std::int32_t answer = object->LoadFromRow(*rs);
            if (MatchesMask(object->name, mask, ','))
                insert(object);
            else
                delete object;
            if (!Advance(*rs, answer, before))
                break;
        }
        rs->Close();
    }
    return 1;
}

// Adds the triggers, keys and checks of the marked tables to result, table by table in script
// order. Cancel, a missing companion and a selection without tables all answer 0 and leave result
// unchanged.
std::int32_t DDb::MakeState(ObjectList& objects, ObjectList& result, std::int32_t mode) {
    SchemaUi* ui = CurrentSchemaUi();
    SelState state;
    if (!ui || !ui->ShowSelState(state))
        return 0;
    // Both lists only borrow the tables, which still belong to objects, so nothing in them is
    // deleted here.
    ObjectList tables, ordered;
    for (OObj* object : objects)
        if (object && object->PassesMark(mode) && ObjectCodeOf(*object) == CodeTable)
            tables.push_back(object);
    OrderForScript(tables, ordered);
    if (ordered.empty())
        return 0;
    const std::int32_t dbType = SchemaType() & 0xFF000;
    for (OObj* table : ordered) {
        if (state.triggers) {
            if (auto rs = OpenCatalog(16, table->name, 6)) {
                while (!rs->IsEOF()) {
                    OOBJ* trigger = NewReader(dbType | CodeTrigger);
                    if (!trigger)
                        break;
                    const std::int32_t before = rs->GetAbsolutePosition();
                    const std::int32_t answer = trigger->LoadFromRow(*rs);
                    // Each trigger read goes into result without a mask or a test for duplicates,
                    // and result holds it from then on.
                    result.push_back(trigger);
                    if (!Advance(*rs, answer, before))
                        break;
                }
                rs->Close();
            }
        }
        // A table object of a class without SchemaTableParts contributes its triggers only.
        if (auto* parts = dynamic_cast<SchemaTableParts*>(table)) {
            if (state.keys)
                parts->AppendKeys(result);
            if (state.checks)
                parts->AppendChecks(result);
        }
    }
    return 1;
}

// The caller owns the object returned; null means that the catalog gave nothing readable.
OObj* DDb::FindObject(std::int32_t code, const std::string& name) {
    const std::int32_t kind = CatalogQueryKindOf(code);
    if (kind < 0)
        return nullptr;
    auto rs = OpenCatalog(kind, name, kind);
    if (!rs)
        return nullptr;
    // The object of exactly that name first, else the first the catalog gives.
    OOBJ* object = nullptr;
    while (!rs->IsEOF()) {
        OOBJ* read = NewReader(code | (SchemaType() & 0xFF000));
        if (!read)
            break;
        const std::int32_t before = rs->GetAbsolutePosition();
        const std::int32_t answer = read->LoadFromRow(*rs);
        // The first object is kept as a fallback and replaced only by an exact match. Asked for
        // "Emp" with rows EMP and Emp, it holds EMP first, then deletes it and returns Emp.
        if (!object || read->name == name) {
            delete object;
            object = read;
        } else {
            delete read;
        }
        // An exact match ends the search at once; without one the rows are read to the end.
        if (object->name == name || !Advance(*rs, answer, before))
            break;
    }
    rs->Close();
    return object;
}

namespace {

std::string Joined(const std::vector<std::string>& names, const char* separator) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? separator : "") + names[i];
    return text;
}

// The closing bar after every name is what the dialog expects of its column texts: A and B give
// "A|B|".
std::string Terminated(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names)
        text += n + "|";
    return text;
}

// A primary key on A and B and a unique key on C give "A,B|Primary|C|Unique|", the pairs that the
// dialog splits into key rows.
std::string KeysText(SchemaTableParts& table) {
    std::string text;
    auto primary = table.PrimaryKeyColumns();
    if (!primary.empty())
        text += Joined(primary, ",") + "|Primary|";
    for (const auto& key : table.UniqueKeys())
        text += Joined(key, ",") + "|Unique|";
    return text;
}

// Lookup options only for a single-column key onto single-column unique keys.
std::string ReferencesText(SchemaTableParts& table, DDb* lookupDb) {
    std::string text;
    for (const auto& ref : table.References()) {
        text +=
            Joined(ref.columns, ",") + "|" + ref.table + " (" + Joined(ref.tableColumns, ",") + ")";
        if (lookupDb && ref.columns.size() == 1) {
            // The found table is needed only for its unique keys and is freed at the end of this
            // block.
            std::unique_ptr<OObj> found(lookupDb->FindObject(CodeTable, ref.table));
            if (auto* parts = dynamic_cast<SchemaTableParts*>(found.get())) {
                std::string options;
                for (const auto& key : parts->UniqueKeys())
                    if (key.size() == 1)
                        options += key.front() + "/";
                if (!options.empty())
                    text += "/" + options;
            }
        }
        text += "|";
    }
    return text;
}

} // namespace

// Prepares the dialog from both tables, runs it and copies its results into transfer. Any answer
// of 0 leaves transfer untouched.
std::int32_t DDb::CopyTable(XFer& transfer) {
    SchemaUi* ui = CurrentSchemaUi();
    auto* source = dynamic_cast<SchemaTableParts*>(transfer.source);
    auto* destination = dynamic_cast<SchemaTableParts*>(transfer.destination);
    if (!ui || !source || !destination)
        return 0;
    CopyTableDlg dialog;
    dialog.destName = transfer.destination->name;
    dialog.sourceName = transfer.source->name;
    dialog.sourceKeys = KeysText(*source);
    dialog.sourceColumns = Terminated(source->ColumnNames());
    {
        // The source table's references are looked up over a connection of their own, which lives
        // only for this block. If it cannot be opened, the dialog still runs but offers no lookups
        // for the source columns.
        DDb other(transfer.typeCode);
        other.Init(transfer.server, transfer.user, transfer.password);
        const bool open = other.Open() != 0;
        dialog.sourceReferences = ReferencesText(*source, open ? &other : nullptr);
        other.Close();
    }
    dialog.destKeys = KeysText(*destination);
    dialog.destColumns = Terminated(destination->ColumnNames());
    // The destination belongs to this database, so its references are looked up here.
    dialog.destReferences = ReferencesText(*destination, this);
    dialog.sourceType = transfer.typeCode;
    dialog.destType = DbType();
    TextMap lookups;
    // The dialog fills a local map, and the queries reach transfer only after OK.
    dialog.lookupMap = &lookups;
    // The rows must be filled before the companion shows them, and Ok below reads them after the
    // user's changes.
    dialog.Start();
    if (!ui->RunCopyTable(dialog))
        return 0;
    dialog.Ok();
    transfer.selectList = dialog.selectList;
    transfer.destinationColumns = dialog.destinationColumns;
    for (auto& [position, query] : lookups)
        transfer.lookups[position] = query;
    return 1;
}

std::string DDb::QuoteTableName(const std::string& table) {
    XProv* dialect = GetDialect();
    if (!dialect)
        return table;
    const std::int32_t code = dialect->TypeCode();
    // Connected, a name is quoted as the engine quotes (brackets are no quote to every
    // engine); before that, by the dialect's rule.
    const auto quote = [&](std::string& name) {
        if (!IsOpen())
            QuoteName(code, name);
        else if (!IsPlainIdentifier(name) || dialect->IsReservedWord(name))
            name = QuoteIdentifier(name);
    };
    const std::size_t dot = table.find('.');
    // Only a single dot between two plain identifiers separates owner and table. "dbo.Orders" is
    // quoted part by part where needed, while "a.b.c" or "my table.x" is treated as one name.
    if (dot != std::string::npos && table.find('.', dot + 1) == std::string::npos) {
        std::string owner = table.substr(0, dot), name = table.substr(dot + 1);
        if (IsPlainIdentifier(owner) && IsPlainIdentifier(name)) {
            quote(owner);
            quote(name);
            return owner + "." + name;
        }
    }
    std::string quoted = table;
    quote(quoted);
    return quoted;
}

std::int32_t DDb::WriteTable(platform::Archive& ar, const std::string& table) {
    // A table of exactly that name is read as written, whatever the engine folds; other
    // names go as the engine takes them.
    std::string source = QuoteTableName(table);
    TextMap tables;
    // The list is searched by exact name, so a table really called "a.b" is quoted whole here,
    // where QuoteTableName would have split it.
    if ((IsOpen() || Open()) && GetTableList(tables) && tables.count(table))
        source = QuoteIdentifier(table);
    auto rs = OpenRS("Select * from " + source, 1, 0);
    if (!rs) {
        // With the database open, the error is left as the failed query set it.
        if (!IsOpen())
            SetLastError("The database is not open", 0);
        return 0;
    }
    ORec rec;
    rec.tableName = table;
    // Rows go to a buffer first, so a failure part way leaves the caller's archive untouched.
    platform::Archive rows;
    try {
        rec.WriteRows(rows, *rs);
        rs->Close();
        // Reached only when every row has been written to the buffer.
        ar.WriteRaw(rows.Buffer().data(), rows.Buffer().size());
    } catch (const std::exception& e) {
        // The exception ends here: the text is kept as the last error, shown if a companion is
        // registered, and the caller gets 0.
        SetLastError(e.what(), 0);
        if (SchemaUi* ui = CurrentSchemaUi())
            ui->ReportError(e.what());
        return 0;
    }
    return 1;
}

} // namespace sorbix
