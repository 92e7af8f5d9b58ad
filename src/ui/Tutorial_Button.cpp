#include "ui/Tutorial_Button.h"

#include "platform/Node.h"

void Tutorial_Button::onCreate()
{
    UserNameText = require(param("UserNameText", "UserNameText"));
    MsgText = require(param("MsgText", "MsgText"));
}

void Tutorial_Button::SetName(const std::string& name, const std::string& msg)
{
    if (UserNameText && UserNameText->text()) UserNameText->text()->setText(name);
    if (MsgText && MsgText->text()) MsgText->text()->setText(msg);
}
