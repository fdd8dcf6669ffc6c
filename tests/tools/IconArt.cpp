// Draws the application icon: one cycle of the synthesizer's own phase-distorted saw (the DCW
// wave at a little over half depth) as a bold stroke in a rounded square. The stroke is thick
// enough to stay a clear shape at 16 pixels.
//
//   VastrelIconArt [--out <file.png>] [--size <pixels>]     (default resources/icon_1024.png, 1024)
#include "engine/DcwWave.h"
#include "engine/Enumerations.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
const juce::Colour groundTop{0xff17343a};
const juce::Colour groundBottom{0xff0b1317};
const juce::Colour rim{0xff2f5a60};
const juce::Colour strokeStart{0xfff6b56b};
const juce::Colour strokeEnd{0xffff6a4d};

// The wave across the square: a cosine whose phase runs fast through the first half period and
// slowly through the second, so it falls steeply and rises in a long curve.
juce::Path wavePath(juce::Rectangle<float> area)
{
    constexpr float amount = 0.62f;
    constexpr int points = 400;
    // The saw's knee: the distorted phase reaches its half period here.
    const float knee = 0.5f - 0.5f * amount;
    // One full period, started where the slow rise crosses zero, so the stroke begins and ends on
    // the centre line.
    const float start = knee + 0.5f * (1.0f - knee);
    juce::Path path;
    for (int i = 0; i <= points; ++i)
    {
        const float t = (float)i / points;
        const float phase = std::fmod(t + start, 1.0f);
        const float value = vastrel::renderDcwWave(vastrel::Wave::saw, phase, amount, 16.0f);
        const float x = area.getX() + area.getWidth() * t;
        const float y = area.getCentreY() - value * area.getHeight() * 0.5f;
        if (i == 0)
            path.startNewSubPath(x, y);
        else
            path.lineTo(x, y);
    }
    return path;
}

juce::Image drawIcon(int size)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    const float s = (float)size;

    // The rounded square, inset a little as desktop icons are.
    const auto square = juce::Rectangle<float>(s, s).reduced(s * 0.055f);
    const float corner = square.getWidth() * 0.225f;
    g.setGradientFill(juce::ColourGradient(groundTop, square.getCentreX(), square.getY(), groundBottom,
                                           square.getCentreX(), square.getBottom(), false));
    g.fillRoundedRectangle(square, corner);
    g.setColour(rim);
    g.drawRoundedRectangle(square.reduced(s * 0.006f), corner, s * 0.012f);

    // A faint centre line, the axis the wave swings about.
    const auto field = square.reduced(square.getWidth() * 0.18f, square.getHeight() * 0.24f);
    g.setColour(rim);
    g.fillRoundedRectangle(juce::Rectangle<float>(square.getX() + s * 0.09f, field.getCentreY() - s * 0.008f,
                                                  square.getWidth() - s * 0.18f, s * 0.016f),
                           s * 0.008f);

    const auto wave = wavePath(field);
    const float thickness = s * 0.095f;
    juce::PathStrokeType stroke(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // A shadow just below the stroke for depth, then the stroke in a warm gradient.
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.strokePath(wave, stroke, juce::AffineTransform::translation(0.0f, s * 0.018f));
    g.setGradientFill(juce::ColourGradient(strokeStart, field.getX(), field.getY(), strokeEnd, field.getRight(),
                                           field.getBottom(), false));
    g.strokePath(wave, stroke);
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto out = juce::File::getCurrentWorkingDirectory().getChildFile("resources/icon_1024.png");
    int size = 1024;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String option(argv[i]);
        if (option == "--out")
            out = juce::File::getCurrentWorkingDirectory().getChildFile(argv[i + 1]);
        else if (option == "--size")
            size = juce::jlimit(16, 4096, juce::String(argv[i + 1]).getIntValue());
    }

    const auto icon = drawIcon(size);
    out.deleteFile();
    juce::FileOutputStream stream(out);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream(icon, stream))
    {
        std::cerr << "could not write " << out.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "wrote " << out.getFullPathName() << " (" << size << " px)\n";
    return 0;
}
