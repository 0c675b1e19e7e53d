#pragma once

#include "dbdriver/DriverProcs.h"

namespace kelmora {

// Positions of the driver's procedures in the table, in the fixed binding order.
enum DriverProcIndex : int {
    ProcNewDB = 0,
    ProcInit,
    ProcOpen,
    ProcClose,
    ProcExecute,
    ProcExecute2,
    ProcGetErrorStr,
    ProcOpenRS,
    ProcGetErrors,
    ProcIsOpen,
    ProcMakeState,
    ProcDbType,
    ProcGetDB,
    ProcDoesState,
    ProcDoesDdl,
    ProcSetErrorStr,
    ProcStartAddRecords,
    ProcStr2DateFunc,
    ProcBrackets,
    ProcGetQueryStr,
    ProcRSOpen,
    ProcRSClose,
    ProcMoveNext,
    ProcMoveFirst,
    ProcMoveLast,
    ProcIsEOF,
    ProcGetFieldValueAS,
    ProcGetFieldValueAI,
    ProcGetFieldValueAL,
    ProcGetFieldValueAD,
    ProcGetFieldValueAB,
    ProcGetFieldValueNS,
    ProcGetFieldValueNI,
    ProcGetFieldValueNL,
    ProcGetFieldValueND,
    ProcGetFieldValueNB,
    ProcGetFieldType,
    ProcGetFieldName,
    ProcGetFieldCount,
    ProcGetDbTypeStr,
    ProcAddNew,
    ProcUpdate,
    ProcEdit,
    ProcSetFieldValueAS,
    ProcSetFieldValueNS,
    ProcSetFieldValueAL,
    ProcSetFieldValueNL,
    ProcSetFieldValueAD,
    ProcSetFieldValueND,
    ProcSetFieldValueAB,
    ProcSetFieldValueNB,
    ProcGetBookmark,
    ProcSetBookmark,
    ProcIsRsOpen,
    ProcFindFirst,
    ProcFindNext,
    ProcDelete,
    ProcNewObj,
    ProcFetch,
    ProcWriteTable,
    ProcUse,
    ProcGetIcon,
    ProcGetTypes,
    ProcParameters,
    ProcCopyTable,
    ProcEditParamFile,
    ProcGetTableList,
    ProcGetColumnList,
    ProcRequery,
    ProcGetAbsolutePosition,
    ProcSetAbsolutePosition,
    ProcGetRecordCount,
    ProcGetDaoFieldInfo,
    ProcGetObjectName,
    ProcExecProc,
    DriverProcCount
};
static_assert(DriverProcCount == sorbix::kDriverProcCount);

// One name to bind and the table position it goes to.
struct DriverBinding {
    const char* name;
    int index;
};

// The built-in binding list: every procedure in table order, ended by a null name.
extern const DriverBinding kDriverBindings[DriverProcCount + 1];

// The driver's procedures by table position; an unbound entry is null. The pointers stay valid
// while the library that holds them is loaded (see DllLink).
struct DriverProcTable {
    void* procs[DriverProcCount] = {};

    bool Has(int index) const { return index >= 0 && index < DriverProcCount && procs[index]; }
    // The entry cast to its procedure type (from dbdriver/DriverProcs.h); null when unbound.
    template <class Fn> Fn Get(int index) const {
        return Has(index) ? reinterpret_cast<Fn>(procs[index]) : nullptr;
    }
};

} // namespace kelmora
