#pragma once

#include "platform/Component.h"
#include "platform/Listeners.h"

namespace kv {

// A horizontal slider; drawn as a track with a knob, dragged by the pointer.
class Slider : public Component {
public:
    using Component::Component;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return m_whole; }
    void setWholeNumbers(bool on);
    float value() const { return m_value; }
    // Clamps to the range (and rounds with whole numbers); fires onValueChanged when it changed.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // Position 0..1 along the track -> value.
    void setFromFraction(float fraction);
    float fraction() const;
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);

    Listeners<float> onValueChanged;

private:
    friend class Node;
    Slider(const Slider&) = default;
    float clamp(float value) const;
    float m_min = 0;
    float m_max = 1;
    bool m_whole = false;
    float m_value = 0;
    bool m_interactable = true;
};

}  // namespace kv
