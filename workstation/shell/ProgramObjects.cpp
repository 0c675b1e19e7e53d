/*
 * Holds a process-wide pointer to the living ProgramObjects: the constructor claims it when free,
 * and the destructor clears it only when it is its own.
 */
#include "workstation/shell/ProgramObjects.h"

#include "platform/core/Invariant.h"

namespace olbem {

namespace {
ProgramObjects* g_objects = nullptr;
}

ProgramObjects::ProgramObjects() {
    QEB_INVARIANT(g_objects == nullptr);
    if (g_objects == nullptr)
        g_objects = this;
}

ProgramObjects::~ProgramObjects() {
    if (g_objects == this)
        g_objects = nullptr;
}

ProgramObjects* ProgramObjects::Instance() {
    return g_objects;
}

} // namespace olbem
