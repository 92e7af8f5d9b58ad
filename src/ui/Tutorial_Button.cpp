/*
 * Fits a chat entry to its message: creation records the layout's two heights, and SetName
 * measures each new text against them.
 */
#include "ui/Tutorial_Button.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/TextMeasure.h"

void Tutorial_Button::onCreate()
{
    UserNameText = require<kv::Text>("UserNameText");
    MsgText = require<kv::Text>("MsgText");
    m_entryHeight = node().size().y;
    m_messageHeight = MsgText->node().size().y;
}

void Tutorial_Button::SetName(const std::string& name, const std::string& msg)
{
    UserNameText->setText(name);
    MsgText->setText(msg);
    kv::Node& message = MsgText->node();
    float needed = scene().platform().textMeasure.height(MsgText->font(), MsgText->fontSize(), msg, message.size().x);
    float height = std::max(m_messageHeight, needed);
    message.setSize({message.size().x, height});
    // Built from the recorded heights, not the present ones, so a reused entry can shrink back. An
    // entry of 100 with a message of 40 becomes 150 for a text that needs 90.
    node().setSize({node().size().x, m_entryHeight - m_messageHeight + height});
}
