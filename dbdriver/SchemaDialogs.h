#pragma once

// The state behind the driver's three dialogs, kept in the core: the object selection of Fetch,
// the state choice of MakeState and the copy-table column mapping. The GUI companion shows them
// and reports what the user did through SchemaUi, registered with SorbixSetSchemaUi; without it
// every dialog answers as Cancel.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dbdriver/DriverProcs.h"

namespace sorbix {

// The copy-table transfer description; the caller owns it and the two tables.
struct XFer {
    std::string server, user, password; // of the source database
    std::int32_t typeCode = 0;          // of the source database
    OObj* source = nullptr;
    OObj* destination = nullptr;
    std::string selectList;         // out
    std::string destinationColumns; // out
    // Select-list position (decimal) -> "(Select K From T Where M = %s)", %s the copied value.
    TextMap lookups;
};

// Fetch's choices, kept by the database object between calls.
class Selection {
public:
    static constexpr int kPositions = 11;
    // Object code of each position: Function, Index, Package, Package Body, Procedure,
    // Sequence, Synonym, Table, Trigger, View, Privileges.
    static constexpr std::array<std::int32_t, kPositions> kPositionCodes = {5, 3, 7, 8, 6, 0,
                                                                            1, 2, 9, 4, 10};
    static constexpr std::array<int, kPositions> kPositionControls = {
        1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023, 1025, 1024, 1026};
    static constexpr int kDialogId = 131, kAppendControl = 1008, kNamesOnlyControl = 1041,
                         kMaskControl = 1028;

    std::array<std::int32_t, kPositions> disabled{}; // by position
    std::array<std::int32_t, kPositions> checks{};   // by object code 0 to 10
    std::int32_t append = 0;
    std::int32_t namesOnly = 0; // shown, never read
    std::string mask = "*";

    // 11 for a position outside 0 to 10 (taken as unsigned); else its object code, or -1 when
    // `onlyChecked` and its box is not checked.
    std::int32_t PositionCode(std::int32_t position, std::int32_t onlyChecked) const;
    void DisablePosition(std::int32_t position);
};

// MakeState's choices; every box starts checked.
struct SelState {
    static constexpr int kDialogId = 153, kTriggersControl = 1037, kKeysControl = 1038,
                         kChecksControl = 1039;
    std::int32_t triggers = 1;
    std::int32_t keys = 1;
    std::int32_t checks = 1;
};

// The copy-table mapping over its six input texts (every item ends with "|"):
//   keys: columns joined by ",", "|", "Primary" or "Unique", "|" ...
//   columns: name "|" ...
//   references: own columns "|" "T (K)" then optional lookup options "/A/B/", "|" ...
// The companion mirrors the rows in its lists and calls the operations below for the user's
// double clicks, "<---" and check changes.
class CopyTableDlg {
public:
    static constexpr int kDialogId = 1000, kDestList = 1008, kSourceList = 1007, kSourceKeys = 1005,
                         kDestKeys = 1006, kDestName = 1002, kSourceName = 1003, kMapButton = 1009;

    struct KeyRow {
        std::string columns, kind;
    };
    struct ColumnRow {
        std::string name, references, lookup, copyTo; // copyTo: source rows only
        bool checked = false;
    };

    std::string sourceKeys, sourceColumns, sourceReferences;
    std::string destKeys, destColumns, destReferences;
    std::string destName, sourceName;
    std::int32_t sourceType = 0, destType = 0; // dialects that quote the lookup names
    TextMap* lookupMap = nullptr;

    std::vector<KeyRow> sourceKeyRows, destKeyRows;
    std::vector<ColumnRow> sourceRows, destRows;
    std::string selectList, destinationColumns; // results of Ok

    // Fills the rows from the texts and maps same-named columns (any case), checked.
    void Start();
    // A double click: Lookup becomes the first option, the next one, then empty.
    void CycleLookup(std::vector<ColumnRow>& rows, int row);
    // "<---": the source row copies to the destination row, replacing any earlier mapping.
    void MapSelected(int destRow, int sourceRow);
    // A check box the user (or the dialog) changed; keeps source and destination consistent.
    void SetSourceChecked(int row, bool checked);
    void SetDestChecked(int row, bool checked);
    // Builds the select list, the destination column list and the lookup map.
    void Ok();

private:
    void SourceChanged(int row);
    void DestChanged(int row);
    int FindDest(const std::string& name) const;
};

// The GUI companion's side of the dialogs. Each Show/Run answers 1 for OK, 0 for Cancel.
class SchemaUi {
public:
    virtual ~SchemaUi() = default;
    virtual std::int32_t ShowSelection(Selection& selection) = 0;
    virtual std::int32_t ShowSelState(SelState& state) = 0;
    virtual std::int32_t RunCopyTable(CopyTableDlg& dialog) = 0;
    virtual void ReportError(const std::string& text) = 0;
    // Dispatches the user-interface thread's pending events once (Fetch's progress).
    virtual void PumpMessages() = 0;
};
SchemaUi* CurrentSchemaUi();

extern "C" {
// Exported beside the bound procedures; null unregisters.
using SetSchemaUiProc = void (*)(SchemaUi* ui);
}

} // namespace sorbix
