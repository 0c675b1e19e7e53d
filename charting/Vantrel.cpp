/*
 * Supplies the library's name as a string constant with static lifetime.
 */
#include "charting/Vantrel.h"

namespace vantrel {
const char* LibraryName() { return "Vantrel"; }
} // namespace vantrel
