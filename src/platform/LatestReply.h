#pragma once

namespace kv {

// "Only the latest reply counts" for one kind of request: each request takes a ticket with next();
// its reply is read only while isLatest(ticket), so a reply that a newer request (or forget())
// overtook changes nothing.
class LatestReply {
public:
    using Ticket = unsigned;

    Ticket next() { return ++m_round; }
    // The replies on their way no longer count.
    void forget() { ++m_round; }
    bool isLatest(Ticket ticket) const { return ticket == m_round; }
    // The ticket of the latest request.
    Ticket current() const { return m_round; }

private:
    Ticket m_round = 0;
};

}  // namespace kv
