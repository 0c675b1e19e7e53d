#pragma once

#include <string>

// The open order forms by sequence number, so that a broker reply "Err:<n>..." reaches the
// form that sent order n. UI thread only.
namespace olbem {

class OrderReplyTarget {
public:
    virtual ~OrderReplyTarget() = default;
    // The reply text of the broker; the form closes on success or shows the error.
    virtual void OnBrokerReply(const std::string& text) = 0;
};

// A later form under the same number replaces the earlier one.
void RegisterOrderDialog(int sequence, OrderReplyTarget* form);
// Removes the number only while it still names this form.
void UnregisterOrderDialog(int sequence, OrderReplyTarget* form);
OrderReplyTarget* FindOrderDialog(int sequence);

} // namespace olbem
