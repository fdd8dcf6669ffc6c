#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vastrel::ui::widgets
{
// Turns a control's current value into the text it shows.
using ValueFormatter = std::function<juce::String(double)>;

// The text a control shows until its owner gives it a formatter: two decimal places.
inline juce::String formatTwoDecimals(double value)
{
    return juce::String(value, 2);
}
} // namespace vastrel::ui::widgets
