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
    // Test processes running side by side write into one folder and may create it at the same
    // moment; the loser's mkdir fails although the folder is there, which is all that counts.
    const auto folder = file.getParentDirectory();
    folder.createDirectory();
    if (! image.isValid() || ! folder.isDirectory())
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
