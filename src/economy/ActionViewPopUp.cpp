/*
 * Builds a popup of two rows, the description above the buttons, and turns a press into the
 * caller's action. Create reads the callbacks, the button names and the description, so they are
 * set before it runs. The buttons share one handler, which tells them apart by the id 1, 2 or 3
 * and destroys the popup before it runs the action.
 */
#include "economy/ActionViewPopUp.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/TextMeasure.h"

// With a screen 1000 wide a button is 240 by 80, the text 600 wide and the gap 20, so three
// buttons with two gaps take 760. The members are const: a popup keeps these sizes if the screen
// changes.
ActionViewPopUp::ActionViewPopUp(kv::Scene& scene)
    : DynamicPopUp(scene),
      buttonSize{scene.screenSize().x * 0.24f, scene.screenSize().x * 0.08f},
      textWidth(scene.screenSize().x * 0.6f),
      butPadding(scene.screenSize().x * 0.02f)
{
}

void ActionViewPopUp::SetButtonsCallbacks(std::function<void()> callback1, std::function<void()> callback2)
{
    a1 = std::move(callback1);
    a2 = std::move(callback2);
}

void ActionViewPopUp::SetButtonsNames(std::string n1, std::string n2)
{
    but1Text = std::move(n1);
    but2Text = std::move(n2);
}

void ActionViewPopUp::Create()
{
    DynamicPopUp::Create();
    SetName(kName);
    AddRow();
    AddDescription();
    FinishRow();
    AddVerticalPadding(0.05f);
    AddRow();
    if (a1) {
        kv::Node* button = addButton(but1Text, but1Text, 1);
        button->setAnchoredPosition({LineX(), 0});
        setLineX(LineX() + buttonSize.x + butPadding);
    }
    if (a2) {
        kv::Node* button = addButton(but2Text, but2Text, 2);
        button->setAnchoredPosition({buttonSize.x + butPadding, 0});
        setLineX(LineX() + buttonSize.x + butPadding);
    }
    kv::Node* close = addButton("CancelBut", "Close", 3);
    close->setAnchoredPosition({LineX(), 0});
    FinishRow();
    GetBounds(*mainContainer);
    SetBackground();
    FinishDrawing();
}

void ActionViewPopUp::AddDescription()
{
    kv::Node* description = CreatePanel(*currCont);
    description->setName("Description");
    kv::Text& text = description->addText();
    text.setText(m_description);
    text.setFont(kFont);
    text.setFontSize(kDescriptionSize);
    text.setAlign(kv::TextAlign::MiddleCenter);
    text.setWrap(true);
    AddRowElement(*description);
    // Sized from the text as it is drawn, every line break and wrapped line counted.
    float height = scene().platform().textMeasure.height(kFont, kDescriptionSize, m_description, textWidth);
    // The width given here is the one the height was measured for; another width could wrap the
    // text into a different number of lines.
    description->setSize({textWidth, height});
    description->setAnchoredPosition({0, 0});
}

kv::Node* ActionViewPopUp::addButton(const std::string& name, const std::string& label, int id)
{
    kv::Node* button = CreatePanel(*currCont);
    button->setName(name);
    button->addImage().setSprite(kButtonSprite);
    button->addButton();
    AddCaption(*button, label, kButtonTextSize, {1, 1, 1, 1});
    AddRowElement(*button);
    button->setSize(buttonSize);
    // The backdrop holds the popup while its nodes exist; the button only looks it up.
    std::weak_ptr<DynamicPopUp> weak = weak_from_this();
    button->button()
        ->onClick
        .add([this, weak, id] {
            if (auto self = weak.lock()) OnButtonClicked(id);
        })
        .release();
    return button;
}

void ActionViewPopUp::OnButtonClicked(int id)
{
    if (id < 1 || id > 3) return;
    // Closed first: an action that opens another popup finds this one gone.
    auto keep = shared_from_this();
    // Copied out before the popup is destroyed, so that the call below does not depend on what is
    // left of it. Close, or an id with an empty callback, gives an empty function and only closes.
    std::function<void()> action = id == 1 ? a1 : id == 2 ? a2 : nullptr;
    DestroyObject();
    if (action) action();
}
