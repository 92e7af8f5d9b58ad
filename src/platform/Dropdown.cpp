/*
 * Keeps the index of the chosen text and builds the list it is picked from. Whether the list is
 * open is not stored anywhere: the child node "List" is that state, and expanded, open and close
 * go by looking it up. A tap on an item runs setValue and then close, so a choice made there takes
 * the same path as one made in code.
 */
#include "platform/Dropdown.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/Scene.h"

namespace kv {

namespace {

constexpr float kItemHeight = 90;

}  // namespace

void Dropdown::setOptions(std::vector<std::string> options)
{
    m_options = std::move(options);
    // Moves the choice into the new range without firing onValueChanged: value 4 with three
    // options left becomes 2. The inner max keeps the upper bound at 0 when there are no options,
    // as clamp needs low <= high.
    m_value = std::clamp(m_value, 0, std::max(0, static_cast<int>(m_options.size()) - 1));
    changed();
}

void Dropdown::setValue(int value)
{
    int old = m_value;
    setValueWithoutNotify(value);
    // Compared after clamping: with three options and value 2, setValue(9) stays at 2 and fires
    // nothing.
    if (m_value != old) onValueChanged.fireFrom(&node(), "dropdown change", m_value);
}

void Dropdown::setValueWithoutNotify(int value)
{
    m_value = std::clamp(value, 0, std::max(0, static_cast<int>(m_options.size()) - 1));
    changed();
}

std::string Dropdown::caption() const
{
    // With no options the value is 0, which is still out of range here.
    if (m_value < 0 || m_value >= static_cast<int>(m_options.size())) return "";
    return m_options[static_cast<std::size_t>(m_value)];
}

void Dropdown::setInteractable(bool on)
{
    m_interactable = on;
    changed();
}

bool Dropdown::expanded() const { return node().find("List") != nullptr; }

void Dropdown::open()
{
    if (expanded()) return;
    Node& list = node().createChild("List");
    list.setOverlay(true);
    list.setAnchors({0, 0}, {1, 0});
    list.setPivot({0.5f, 1});
    list.setSizeDelta({0, kItemHeight * static_cast<float>(m_options.size())});
    list.addImage().setColor({0.06f, 0.09f, 0.16f, 0.97f});
    for (std::size_t i = 0; i < m_options.size(); i++) {
        Node& item = list.createChild("Item " + std::to_string(i));
        item.setAnchors({0, 1}, {1, 1});
        item.setPivot({0.5f, 1});
        // Items hang from the list's top edge: item 2 starts 180 down, and its height of 84 leaves
        // a gap of 6 before item 3.
        item.setAnchoredPosition({0, -kItemHeight * static_cast<float>(i)});
        item.setSizeDelta({-8, kItemHeight - 6});
        bool chosen = static_cast<int>(i) == m_value;
        item.addImage().setColor(chosen ? Color{0.18f, 0.36f, 0.62f, 1} : Color{0.12f, 0.16f, 0.26f, 1});
        Text& label = item.addText();
        label.setText(m_options[i]);
        label.setFontSize(34);
        int index = static_cast<int>(i);
        // The item is part of the dropdown's own node: its listener goes with it.
        item.addButton()
            .onClick
            .add([this, index] {
                setValue(index);
                close();
            })
            .release();
    }
}

void Dropdown::close()
{
    Node* list = node().find("List");
    if (!list || !node().scene()) return;
    node().scene()->destroy(list);
    changed();  // the arrow turns back
}

}  // namespace kv
