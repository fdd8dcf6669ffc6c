#pragma once

#include <juce_core/juce_core.h>

namespace vastrel::ui
{
// A file name inside a message to the user, between typographic quotes: “Deep Bass.xml”.
inline juce::String quoted(const juce::String& text)
{
    return juce::String::fromUTF8("\xe2\x80\x9c") + text + juce::String::fromUTF8("\xe2\x80\x9d");
}
} // namespace vastrel::ui
