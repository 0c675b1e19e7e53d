/*
 * Keeps the open forms in one map by sequence number, created on first use. It holds plain
 * pointers and owns none, so a form must unregister before it is destroyed.
 */
#include "workstation/trading/core/OrderDialogs.h"

#include <map>

namespace olbem {

namespace {
std::map<int, OrderReplyTarget*>& Forms() {
    static std::map<int, OrderReplyTarget*> forms;
    return forms;
}
} // namespace

void RegisterOrderDialog(int sequence, OrderReplyTarget* form) {
    if (form)
        Forms()[sequence] = form;
}

void UnregisterOrderDialog(int sequence, OrderReplyTarget* form) {
    auto it = Forms().find(sequence);
    if (it != Forms().end() && it->second == form)
        Forms().erase(it);
}

OrderReplyTarget* FindOrderDialog(int sequence) {
    auto it = Forms().find(sequence);
    return it == Forms().end() ? nullptr : it->second;
}

} // namespace olbem
