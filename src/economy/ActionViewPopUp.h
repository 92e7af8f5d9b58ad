#pragma once

#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "ui/DynamicPopUp.h"

// The action popup: a description above up to three buttons, the two action buttons whose names
// and callbacks the caller gives (a button exists only with its callback) and "Close". The
// commander ship rows offer the normal and the instant variant of an order with it; the action
// view shows an error with "Close" only. The sizes follow the screen width W when it is made.
class ActionViewPopUp : public DynamicPopUp {
public:
    static constexpr const char* kName = "Action Popup";
    static constexpr const char* kButtonSprite = "images/kvtBigButtonBlue";
    static constexpr int kDescriptionSize = 56;
    static constexpr int kButtonTextSize = 40;

    explicit ActionViewPopUp(kv::Scene& scene);

    std::function<void()> a1, a2;
    std::string but1Text, but2Text;
    const kv::Vec2 buttonSize;
    const float textWidth;
    const float butPadding;
    const float verticalPadding = 0.02f;

    const std::string& DescriptionText() const { return m_description; }
    void DescriptionText(std::string text) { m_description = std::move(text); }
    void SetButtonsCallbacks(std::function<void()> callback1, std::function<void()> callback2);
    void SetButtonsNames(std::string n1, std::string n2);

    void Create() override;
    void AddDescription() override;
    // 1 runs a1 and closes, 2 runs a2 and closes, 3 (Close) only closes; any other id does nothing.
    void OnButtonClicked(int id);

private:
    kv::Node* addButton(const std::string& name, const std::string& label, int id);
    std::string m_description;
};
