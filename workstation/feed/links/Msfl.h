#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// A writer and reader of MetaStock data folders, with the calls of the MetaStock file library
// that the export writer uses (same names). All records are little-endian and packed; every
// record passed in is zeroed by the caller before it is filled.
//
// What a folder holds (written from the public descriptions of the format):
//   MASTER   53-byte records; record 0: u16 records, u16 highest file number. Record n (files
//            1-255): 0 file number, 1 u16 file type 0x65, 3 record length (4 x fields),
//            4 fields, 7 name (16, blank-padded), 25 first date, 29 last date (MBF floats,
//            yymmdd), 33 periodicity 'D'/'I', 34 u16 interval in minutes, 36 symbol
//            (14, blank-padded), 50 blank, 51 chart flag.
//   EMASTER  192-byte records, one per MASTER record; record 0 as in MASTER. Record n:
//            2 file number, 6 fields, 7 field bits, 9 chart flag, 11 symbol (14, NUL-padded),
//            32 name (16, NUL-padded), 60 periodicity, 62 u16 interval, 64 first date,
//            72 last date (IEEE floats, yymmdd), 126 u32 first date (yyyymmdd), 139 long name
//            (53, NUL-padded).
//   XMASTER  150-byte records for files 256 and up; record 0: 0 magic 5D FE 58 4D,
//            10 u16 records, 14 u16 records, 18 u16 next file number. Record n: 0 0x01,
//            1 symbol (15, NUL), 16 name (46, NUL), 62 periodicity, 63 u16 interval, 65 u16
//            file number, 70 field bits, 104 u32 collection date, 108 u32 first date, 116 u32
//            last date (yyyymmdd).
//   F<n>.DAT (n <= 255) and F<n>.MWD: records of record-length bytes; record 0: 2 u16 last
//            record number (bars + 1). Each bar: date (yymmdd, that is (year - 1900) x
//            10000 + month x 100 + day), time (hhmmss, intraday only), open, high, low,
//            close, volume, all 4-byte Microsoft Binary Format floats. Bars in date order.
//   Field bits: 1 date, 2 high, 4 low, 8 close, 16 volume, 32 open, 64 open interest, 128 time.
// MBF float: byte 3 exponent (IEEE exponent + 2, 0 for zero), byte 2 sign and the top seven
// mantissa bits, bytes 0-1 the rest (1.0 = 00 00 00 81).
//
// Writing: a new security's records are ours; in an existing one only the dates, counts and
// bars change, every other byte stays as the program that wrote it left it. Additions and
// bars are staged and reach the files together at the next unlock or close (their result
// tells a failure), through a journal in the folder that the next opening finishes after a
// stop: a folder reads as before a write or after it, never between.
//
// Results: 0 success, negative codes for failures (MSFL_ERR_*). Thread-safe: one lock guards
// the library's tables; callers serialise folder access themselves.
namespace olbem::msfl {

#pragma pack(push, 1)
struct MSFL_SECURITY_KEY { // 44 bytes
    std::int32_t iRecordSize;
    std::uint8_t cDirNumber;
    char szSymbol[15];
    char cPeriodicity; // 'D' or 'I'
    std::uint8_t pad21;
    std::uint16_t wInterval;
    std::uint8_t pad24[20];
};
struct MSFL_SECURITY_INFO { // 148 bytes
    std::int32_t iRecordSize;
    std::int32_t hSecurity;
    char szName[46];
    char szSymbol[15];
    char cPeriodicity;
    std::uint16_t wInterval;
    std::uint8_t pad72[36];
    std::int32_t lFirstDate; // 108
    std::int32_t lLastDate;  // 112
    std::int32_t lStartTime; // 116
    std::int32_t lEndTime;
    std::int32_t lStartTime2;
    std::int32_t lEndTime2;
    std::int32_t lCollectionDate; // 132
    std::uint8_t pad136[8];
    std::uint16_t wFields; // 144
    std::uint8_t pad146[2];
};
struct MSFL_PRICE_RECORD { // 36 bytes
    std::int32_t lDate;    // yyyymmdd
    std::int32_t lTime;    // hour x 100000 + minute x 1000 + second
    float fOpen, fHigh, fLow, fClose, fVolume, fOpenInterest;
    std::uint16_t wFields;
    std::uint8_t pad34[2];
};
struct MSFL_DATE_TIME {
    std::int32_t lDate;
    std::int32_t lTime;
};
struct MSFL_LOCK_INFO {
    std::int32_t iRecordSize;
    std::int32_t lProcess;
};
#pragma pack(pop)
static_assert(sizeof(MSFL_SECURITY_KEY) == 44);
static_assert(sizeof(MSFL_SECURITY_INFO) == 148);
static_assert(sizeof(MSFL_PRICE_RECORD) == 36);
static_assert(offsetof(MSFL_SECURITY_KEY, cPeriodicity) == 20);
static_assert(offsetof(MSFL_SECURITY_KEY, wInterval) == 22);
static_assert(offsetof(MSFL_SECURITY_INFO, szSymbol) == 54);
static_assert(offsetof(MSFL_SECURITY_INFO, cPeriodicity) == 69);
static_assert(offsetof(MSFL_SECURITY_INFO, lFirstDate) == 108);
static_assert(offsetof(MSFL_SECURITY_INFO, wFields) == 144);
static_assert(offsetof(MSFL_PRICE_RECORD, wFields) == 32);

enum : int {
    MSFL_NO_ERR = 0,
    MSFL_ERR_BAD_ARGUMENT = -1,
    MSFL_ERR_DIR_NOT_FOUND = -2,
    MSFL_ERR_DIR_DAMAGED = -3,
    MSFL_ERR_BAD_DIR_NUMBER = -4,
    MSFL_ERR_SECURITY_NOT_FOUND = -5,
    MSFL_ERR_SECURITY_EXISTS = -6,
    MSFL_ERR_TOO_MANY_SECURITIES = -7,
    MSFL_ERR_BAD_SECURITY_HANDLE = -8,
    MSFL_ERR_LOCKED = -9,
    MSFL_ERR_NOT_LOCKED = -10,
    MSFL_ERR_READ_ONLY = -11,
    MSFL_ERR_IO = -12,
    MSFL_ERR_DATE_NOT_FOUND = -13,
};

// Flags of MSFL1_OpenDirectory.
enum : unsigned {
    MSFL_DIR_READ_ONLY = 3,
    MSFL_DIR_READ_WRITE = 64, // also creates the folder when its parent exists
};
constexpr int kLockWrite = 32; // an exclusive lock on the security's data file
constexpr int kMaxSecurities = 10000;
constexpr int kMasterSecurities = 255;
constexpr int kMaxSymbolChars = 14;

int MSFL1_OpenDirectory(const char* path, std::int8_t* dirNumber, unsigned flags);
int MSFL1_CloseDirectory(std::int8_t dirNumber);
int MSFL1_GetSecurityHandle(const MSFL_SECURITY_KEY* key, std::int32_t* handle);
int MSFL1_GetSecurityInfo(std::int32_t handle, MSFL_SECURITY_INFO* info);
int MSFL1_AddSecurity(std::int8_t dirNumber, MSFL_SECURITY_INFO* info, int flags);
// Locked: held by another process or by another handle (a lock of the caller's own handle too).
int MSFL1_GetSecurityLockedStatus(std::int32_t handle, int* status, MSFL_LOCK_INFO* info);
int MSFL1_LockSecurity(std::int32_t handle, int lockType);
int MSFL1_UnlockSecurity(std::int32_t handle);
// Mode 2: the bar of exactly that date (and time, intraday). 0 when it exists.
int MSFL1_FindDataDate(std::int32_t handle, const MSFL_DATE_TIME* when, std::int32_t* position,
                       int mode);
// Replaces the bar of the record's date and time when `replace`, else inserts it in date
// order (a bar of that date already there is replaced all the same).
int MSFL2_WriteDataRec(std::int32_t handle, const MSFL_PRICE_RECORD* record, int replace);
int MSFL1_GetErrorMessage(int code, char* buffer, int size);

// Every bar of the security in date order, as records (not one of the writer's calls).
int ReadBars(std::int32_t handle, std::vector<MSFL_PRICE_RECORD>& out);

// For tests: called before each step that changes a folder's files (the journal, each write,
// the journal's removal); false makes that step fail as a full disk would. Null for none.
void SetWriteStepHook(std::function<bool()> hook);
bool HasWriteStepHook();

// Microsoft Binary Format singles.
std::uint32_t ToMbf(float value);
float FromMbf(std::uint32_t bits);

} // namespace olbem::msfl
