/*
 * Provides null-tolerant helpers over ranged parameters. Reads return the caller's fallback for a
 * null parameter. Writes clamp normalised values to 0..1 and refuse a null parameter or a value
 * that is not finite. ParameterGesture keeps at most one gesture open at a time.
 */
#include "ui/widgets/ParameterAccess.h"

#include <cmath>
#include <utility>

namespace vastrel::ui::widgets
{
juce::RangedAudioParameter* findParameter(juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return state.getParameter(id);
}

float normalisedOr(const juce::RangedAudioParameter* parameter, float fallback)
{
    return parameter != nullptr ? parameter->getValue() : fallback;
}

float snappedRealValue(const juce::RangedAudioParameter& parameter, float normalised)
{
    const auto& range = parameter.getNormalisableRange();
    // The normalised value is clamped before conversion, so e.g. 1.3 reads as the range end, then
    // snapped to the interval.
    return range.snapToLegalValue(range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, normalised)));
}

float realValueOr(const juce::RangedAudioParameter* parameter, float fallback)
{
    return parameter != nullptr ? snappedRealValue(*parameter, parameter->getValue()) : fallback;
}

bool setNormalisedNotifyingHost(juce::RangedAudioParameter* parameter, float normalised)
{
    if (parameter == nullptr || ! std::isfinite(normalised))
        return false;
    parameter->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, normalised));
    return true;
}

void ParameterGesture::begin(juce::RangedAudioParameter* parameterToEdit)
{
    // A second begin while a gesture is open is ignored, even for another parameter, until end is
    // called.
    if (parameterToEdit == nullptr || parameter != nullptr)
        return;
    parameter = parameterToEdit;
    parameter->beginChangeGesture();
}

void ParameterGesture::end()
{
    if (parameter == nullptr)
        return;
    // The pointer is cleared as it is read, so a repeated end finds null and does nothing.
    std::exchange(parameter, nullptr)->endChangeGesture();
}
} // namespace vastrel::ui::widgets
