/*
 * Pairs each driver procedure name with its table position and checks at compile time that the
 * enum and the driver's name list agree. Name and position come from the same index, so an entry
 * cannot carry another entry's position. A mismatch at a checked position stops the build and
 * costs nothing at run time.
 */
#include "recordsets/database/DriverProcTable.h"

namespace kelmora {

namespace {
// Walks both strings in step until the first one ends or the characters differ. It is constexpr
// because the static_asserts below need the answer during compilation.
constexpr bool Same(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    // True only if both stopped at their terminator: "Use" against "UseX" stops at '\0' against
    // 'X' and gives false.
    return *a == *b;
}
// The positions the proxies call by name must be where the driver's list has those names.
static_assert(Same(sorbix::kDriverProcNames[ProcRSOpen], "RSOpen"));
static_assert(Same(sorbix::kDriverProcNames[ProcGetFieldValueNB], "GetFieldValueNB"));
static_assert(Same(sorbix::kDriverProcNames[ProcAddNew], "AddNew"));
static_assert(Same(sorbix::kDriverProcNames[ProcUpdate], "Update"));
static_assert(Same(sorbix::kDriverProcNames[ProcEdit], "Edit"));
static_assert(Same(sorbix::kDriverProcNames[ProcSetFieldValueNB], "SetFieldValueNB"));
static_assert(Same(sorbix::kDriverProcNames[ProcDelete], "Delete"));
static_assert(Same(sorbix::kDriverProcNames[ProcUse], "Use"));
static_assert(Same(sorbix::kDriverProcNames[ProcGetTypes], "GetTypes"));
// ExecProc is the last position, 74, so one enumerator too many or too few above it moves it and
// fails here.
static_assert(Same(sorbix::kDriverProcNames[ProcExecProc], "ExecProc"));
} // namespace

// Built from the driver's own name list, so the two can never disagree about the order.
#define KELMORA_BINDING(i)                                                                         \
    { sorbix::kDriverProcNames[i], i }
// Entries 0 to 74 and the closing one fill the DriverProcCount + 1 = 76 places. A new procedure
// needs its own KELMORA_BINDING line before the closing entry, because an array with too few
// initialisers still compiles.
const DriverBinding kDriverBindings[DriverProcCount + 1] = {
    KELMORA_BINDING(0),  KELMORA_BINDING(1),  KELMORA_BINDING(2),  KELMORA_BINDING(3),
    KELMORA_BINDING(4),  KELMORA_BINDING(5),  KELMORA_BINDING(6),  KELMORA_BINDING(7),
    KELMORA_BINDING(8),  KELMORA_BINDING(9),  KELMORA_BINDING(10), KELMORA_BINDING(11),
    KELMORA_BINDING(12), KELMORA_BINDING(13), KELMORA_BINDING(14), KELMORA_BINDING(15),
    KELMORA_BINDING(16), KELMORA_BINDING(17), KELMORA_BINDING(18), KELMORA_BINDING(19),
    KELMORA_BINDING(20), KELMORA_BINDING(21), KELMORA_BINDING(22), KELMORA_BINDING(23),
    KELMORA_BINDING(24), KELMORA_BINDING(25), KELMORA_BINDING(26), KELMORA_BINDING(27),
    KELMORA_BINDING(28), KELMORA_BINDING(29), KELMORA_BINDING(30), KELMORA_BINDING(31),
    KELMORA_BINDING(32), KELMORA_BINDING(33), KELMORA_BINDING(34), KELMORA_BINDING(35),
    KELMORA_BINDING(36), KELMORA_BINDING(37), KELMORA_BINDING(38), KELMORA_BINDING(39),
    KELMORA_BINDING(40), KELMORA_BINDING(41), KELMORA_BINDING(42), KELMORA_BINDING(43),
    KELMORA_BINDING(44), KELMORA_BINDING(45), KELMORA_BINDING(46), KELMORA_BINDING(47),
    KELMORA_BINDING(48), KELMORA_BINDING(49), KELMORA_BINDING(50), KELMORA_BINDING(51),
    KELMORA_BINDING(52), KELMORA_BINDING(53), KELMORA_BINDING(54), KELMORA_BINDING(55),
    KELMORA_BINDING(56), KELMORA_BINDING(57), KELMORA_BINDING(58), KELMORA_BINDING(59),
    KELMORA_BINDING(60), KELMORA_BINDING(61), KELMORA_BINDING(62), KELMORA_BINDING(63),
    KELMORA_BINDING(64), KELMORA_BINDING(65), KELMORA_BINDING(66), KELMORA_BINDING(67),
    KELMORA_BINDING(68), KELMORA_BINDING(69), KELMORA_BINDING(70), KELMORA_BINDING(71),
    KELMORA_BINDING(72), KELMORA_BINDING(73), KELMORA_BINDING(74), {nullptr, -1},
};
#undef KELMORA_BINDING

} // namespace kelmora
