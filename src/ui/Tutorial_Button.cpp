/*
 * Looks up its two text elements at creation; SetName writes through those pointers unchecked, so
 * onCreate must have run first.
 */
#include "ui/Tutorial_Button.h"

#include "platform/Node.h"

void Tutorial_Button::onCreate()
{
    UserNameText = require<kv::Text>("UserNameText");
    MsgText = require<kv::Text>("MsgText");
}

void Tutorial_Button::SetName(const std::string& name, const std::string& msg)
{
    UserNameText->setText(name);
    MsgText->setText(msg);
}
