#include "support/Snapshot.h"

namespace vastrel::test
{
juce::Image snapshotComponent(juce::Component& component, float scale)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, scale);
}

juce::Image paintIntoImage(int width, int height, const std::function<void(juce::Graphics&)>& painter)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    painter(g);
    return image;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    if (! image.isValid() || ! file.getParentDirectory().createDirectory())
        return false;

    file.deleteFile();
    juce::FileOutputStream stream(file);
    if (! stream.openedOk())
        return false;

    juce::PNGImageFormat png;
    if (! png.writeImageToStream(image, stream))
        return false;
    stream.flush();
    return stream.getStatus().wasOk();
}

bool writeComponentPng(juce::Component& component, const juce::File& file, float scale)
{
    return writePng(snapshotComponent(component, scale), file);
}
} // namespace vastrel::test
