/*
 * Supplies the library's name as a string literal, valid throughout the run.
 */
#include "recordsets/Kelmora.h"

namespace kelmora {
const char* LibraryName() { return "Kelmora"; }
} // namespace kelmora
