/*
 * Returns a string literal, so callers must not free it.
 */
#include "series/Plintar.h"

namespace plintar {
const char* LibraryName() {
    return "Plintar";
}
} // namespace plintar
