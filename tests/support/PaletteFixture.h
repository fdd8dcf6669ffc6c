#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <initializer_list>

namespace vastrel::test
{
struct RoleColour
{
    const char* group;
    const char* key;
    juce::uint32 argb;
};

// Applies the "dark" palette with the given roles replaced, through the theme JSON reader, so that
// paint tests can give the roles they look for colours that nothing else uses.
void applyPalette(std::initializer_list<RoleColour> roles);

// True when each channel (alpha included) differs by at most `tolerance`.
bool coloursClose(juce::Colour a, juce::Colour b, int tolerance = 2);

// The smallest rectangle holding every pixel the predicate accepts; empty when there is none.
juce::Rectangle<int> boundsOfPixels(const juce::Image& image, const std::function<bool(juce::Colour)>& accept);

// Pixels whose red channel stands far above green and blue (text or strokes painted in pure red).
bool isReddish(juce::Colour colour);
bool isGreenish(juce::Colour colour);
} // namespace vastrel::test
