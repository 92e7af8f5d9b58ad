/*
 * Lays out a popup as a row with the wrapped description and a row of buttons, and runs the
 * caller's action when its button is pressed. The description, names and callbacks must be set
 * before Create, which reads them to build the nodes and adds an action button only where a
 * callback is present. Presses come back through OnButtonClicked, which reads the callbacks again
 * at that moment.
 */
#include "economy/ActionViewPopUp.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Node.h"
#include "platform/Scene.h"

namespace {

// An average glyph of the font is about half as wide as the font size; a line is 1.25 sizes high.
constexpr float kGlyphWidth = 0.5f;
constexpr float kLineHeight = 1.25f;

}  // namespace

// On a screen 1000 wide a button is 240 by 80, the gap 20 and the text 600 wide.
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

float ActionViewPopUp::textHeight(const std::string& text, int fontSize, float width)
{
    // At width 600 and size 56 a glyph counts as 28, so 21 fit on a line. The lower bound of 1
    // keeps the division below valid when the width is less than one glyph.
    float perLine = std::max(1.0f, std::floor(width / (fontSize * kGlyphWidth)));
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        // An empty line still takes one line, and 22 bytes at 21 per line take two. The length is
        // in bytes, so a multibyte character counts more than once.
        lines += std::max(1, static_cast<int>(std::ceil(static_cast<float>(length) / perLine)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return static_cast<float>(lines) * fontSize * kLineHeight;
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
        // The caption also serves as the node's name.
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
    description->setSize({textWidth, textHeight(m_description, kDescriptionSize, textWidth)});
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
    // The popup must already be owned by a shared_ptr when Create runs, or the weak pointer is
    // empty and presses do nothing.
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
    // Copied to a local before the nodes go; keep holds the object itself until this method
    // returns.
    std::function<void()> action = id == 1 ? a1 : id == 2 ? a2 : nullptr;
    DestroyObject();
    if (action) action();
}
