/*
 * Each role's colour goes into a per-group object of one JSON-like theme, which is then handed to
 * the theme reader in a single call. The other helpers inspect painted images, finding the area
 * covered by accepted pixels and judging colours by channel distance or by clear red or green
 * dominance.
 */
#include "support/PaletteFixture.h"

#include "ui/ThemeColours.h"

namespace vastrel::test
{
void applyPalette(std::initializer_list<RoleColour> roles)
{
    juce::DynamicObject::Ptr theme = new juce::DynamicObject();
    for (const auto& role : roles)
    {
        // Several roles may share a group, so the group object is made only on its first use and
        // reused after.
        auto group = theme->getProperty(role.group);
        if (! group.isObject())
        {
            group = new juce::DynamicObject();
            theme->setProperty(role.group, group);
        }
        // The ARGB value is written as eight hex digits, for example 0x00ff0000 gives "ff0000",
        // padded to "00ff0000".
        group.getDynamicObject()->setProperty(
            role.key, juce::String::toHexString(static_cast<juce::int64>(role.argb)).paddedLeft('0', 8));
    }
    vastrel::ui::applyThemeJson(juce::var(theme.get()));
}

bool coloursClose(juce::Colour a, juce::Colour b, int tolerance)
{
    // The channels are widened to int so that the difference of two unsigned bytes cannot wrap.
    const auto near = [tolerance](juce::uint8 x, juce::uint8 y) { return std::abs(int(x) - int(y)) <= tolerance; };
    return near(a.getRed(), b.getRed()) && near(a.getGreen(), b.getGreen()) && near(a.getBlue(), b.getBlue()) &&
           near(a.getAlpha(), b.getAlpha());
}

juce::Rectangle<int> boundsOfPixels(const juce::Image& image, const std::function<bool(juce::Colour)>& accept)
{
    juce::Rectangle<int> found;
    bool any = false;
    // Visits every pixel once: the first accepted pixel starts the rectangle and each later one
    // widens it by union.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (accept(image.getPixelAt(x, y)))
            {
                const juce::Rectangle<int> pixel(x, y, 1, 1);
                found = any ? found.getUnion(pixel) : pixel;
                any = true;
            }
    return found;
}

bool isReddish(juce::Colour colour)
{
    // Channels run 0 to 255 and alpha is ignored; (200, 100, 100) passes, while (150, 90, 60)
    // fails because 150 is not above 90 + 70.
    return colour.getRed() > 110 && colour.getRed() > colour.getGreen() + 70 && colour.getRed() > colour.getBlue() + 70;
}

bool isGreenish(juce::Colour colour)
{
    return colour.getGreen() > 110 && colour.getGreen() > colour.getRed() + 70 &&
           colour.getGreen() > colour.getBlue() + 70;
}
} // namespace vastrel::test
