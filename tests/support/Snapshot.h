#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vastrel::test
{
// Paints a component and all its children into an image, at `scale` times its size (1.0 is 100 %).
// Needs no display: the component does not have to be on screen.
juce::Image snapshotComponent(juce::Component& component, float scale = 1.0f);

// Runs a painter on a transparent ARGB image of the given size.
juce::Image paintIntoImage(int width, int height, const std::function<void(juce::Graphics&)>& painter);

// Writes the image as PNG, creating the folder when needed; false when it could not be written.
bool writePng(const juce::Image& image, const juce::File& file);

// snapshotComponent followed by writePng.
bool writeComponentPng(juce::Component& component, const juce::File& file, float scale = 1.0f);
} // namespace vastrel::test
