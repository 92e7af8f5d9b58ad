#pragma once

#include <string>

#include <gloox/stanzaextension.h>

namespace kv {

// The chat server's quick matching, asked in an IQ to the rooms service: the request names the
// kind of room (variant) and the set of rooms (tag); the answer names the room the server chose,
// one of our world with a free place whose match has not started. The server holds a place there
// for us a short while, and a quick room takes nobody it did not send.
class XmppQuickRoomQuery : public gloox::StanzaExtension {
public:
    static constexpr int kType = gloox::ExtUser + 71;
    static constexpr const char* kNamespace = "urn:karvost:quick";

    // The form gloox builds answers from.
    XmppQuickRoomQuery() : gloox::StanzaExtension(kType) {}
    // A request.
    XmppQuickRoomQuery(int variant, std::string tag);
    // What arrived; room() is empty when the answer names none.
    explicit XmppQuickRoomQuery(const gloox::Tag* tag);

    // The chosen room's address, as the server wrote it.
    const std::string& room() const { return m_room; }

    const std::string& filterString() const override;
    gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new XmppQuickRoomQuery(tag); }
    gloox::Tag* tag() const override;
    gloox::StanzaExtension* clone() const override { return new XmppQuickRoomQuery(*this); }

private:
    int m_variant = 0;
    std::string m_tag;
    std::string m_room;
};

}  // namespace kv
