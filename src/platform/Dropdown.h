#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Listeners.h"

namespace kv {

// A choice among texts. Its caption shows the chosen option. A tap opens a list below the node: a
// child "List" holding one button "Item <i>" per option; a tap on an item chooses it and closes
// the list, a second tap on the dropdown closes it unchanged.
class Dropdown : public Component {
public:
    using Component::Component;

    const std::vector<std::string>& options() const { return m_options; }
    void setOptions(std::vector<std::string> options);
    int value() const { return m_value; }
    // Fires onValueChanged when the value changed; out-of-range values are clamped.
    void setValue(int value);
    void setValueWithoutNotify(int value);
    std::string caption() const;
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);

    bool expanded() const;
    void open();
    void close();
    void toggleOpen() { expanded() ? close() : open(); }

    Listeners<int> onValueChanged;

private:
    friend class Node;
    Dropdown(const Dropdown&) = default;
    std::vector<std::string> m_options;
    int m_value = 0;
    bool m_interactable = true;
};

}  // namespace kv
