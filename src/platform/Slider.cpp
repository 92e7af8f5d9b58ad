/*
 * Holds a slider's value within its range: changes to the range, rounding or knob position all end
 * in setValue, which notifies listeners only if the clamped result differs.
 */
#include "platform/Slider.h"

#include <algorithm>
#include <cmath>

namespace kv {

void Slider::setRange(float min, float max)
{
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    // Fits the old value to the new range, which may notify listeners; the range alone still needs
    // the changed() below.
    setValue(m_value);
    changed();
}

void Slider::setWholeNumbers(bool on)
{
    m_whole = on;
    setValue(m_value);
}

float Slider::clamp(float value) const
{
    value = std::clamp(value, m_min, m_max);
    return m_whole ? std::round(value) : value;
}

void Slider::setValue(float value)
{
    value = clamp(value);
    if (value == m_value) return;
    m_value = value;
    changed();
    onValueChanged.fireFrom(&node(), "slider change", value);
}

void Slider::setValueWithoutNotify(float value)
{
    m_value = clamp(value);
    changed();
}

void Slider::setFromFraction(float fraction) { setValue(m_min + std::clamp(fraction, 0.0f, 1.0f) * (m_max - m_min)); }

// An empty range gives 0 instead of dividing by zero.
float Slider::fraction() const { return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f; }

void Slider::setInteractable(bool on)
{
    m_interactable = on;
    changed();
}

}  // namespace kv
