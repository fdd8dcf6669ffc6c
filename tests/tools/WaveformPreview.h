#pragma once

#include "support/OfflineRender.h"

#include <juce_graphics/juce_graphics.h>

namespace vastrel::audition
{
using test::Rendered;
using test::TimedMidi;

// The browser's preview picture of a preset: on the left the outline of a whole rendered note
// (attack, body, release), on the right two periods of its wave taken from the held part.
juce::Image drawWaveformPreview(const Rendered& rendered, double noteOffSeconds, double periodSeconds, int width = 696,
                                int height = 104);

bool writePng(const juce::Image& image, const juce::File& file);
} // namespace vastrel::audition
