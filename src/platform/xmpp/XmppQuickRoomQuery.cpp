/*
 * Writes a quick-room request as its XML element and reads the chosen room's address out of the
 * answer; one class serves both directions, and tag() writes out just the variant and the tag.
 */
#include "platform/xmpp/XmppQuickRoomQuery.h"

#include <gloox/tag.h>

namespace kv {

XmppQuickRoomQuery::XmppQuickRoomQuery(int variant, std::string tag)
    : gloox::StanzaExtension(kType), m_variant(variant), m_tag(std::move(tag))
{
}

XmppQuickRoomQuery::XmppQuickRoomQuery(const gloox::Tag* tag) : gloox::StanzaExtension(kType)
{
    if (tag) m_room = tag->findAttribute("room");
}

const std::string& XmppQuickRoomQuery::filterString() const
{
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string filter = std::string("/iq/quick[@xmlns='") + kNamespace + "']";
    return filter;
}

gloox::Tag* XmppQuickRoomQuery::tag() const
{
    auto* query = new gloox::Tag("quick");
    query->setXmlns(kNamespace);
    query->addAttribute("variant", m_variant);
    query->addAttribute("tag", m_tag);
    return query;
}

}  // namespace kv
