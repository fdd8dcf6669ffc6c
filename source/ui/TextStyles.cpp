/*
 * Turns the FontSpec table into JUCE fonts. Each embedded face is decoded once from the embedded
 * resources and kept in its own static. fontForStyle uses that face, or falls back to a system
 * family and style, then adds the tracking. The width helpers measure text in the form the role
 * displays it.
 */
#include "ui/TextStyles.h"

#include "presets/EmbeddedResources.h"

#include <cmath>

namespace vastrel::ui
{
namespace
{
// The order must match EmbeddedFace, because the face index is used directly as an index into this
// array.
constexpr std::array<const char*, embeddedFaceCount> faceResourceNames{
    "TextBook_otf", "TextBookItalic_otf", "TextSemibold_otf", "TextBold_otf", "TextWideBook_otf", "TextWideBold_otf",
};

juce::Typeface::Ptr createEmbeddedTypeface(int face)
{
    int size = 0;
    const auto* data = presets::embeddedResource(faceResourceNames[static_cast<size_t>(face)], size);
    // A missing resource or a size of 0 or less gives no typeface, and the font then falls back to
    // the system family.
    if (data == nullptr || size <= 0)
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
    // FreeType hands back a nameless typeface when it cannot read the data.
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;
    return typeface;
}

// One static per face: decoded on first request (thread-safe), kept, failed or not, until exit.
template <int face> const juce::Typeface::Ptr& cachedTypeface()
{
    // A function-local static is initialised once. A null result is kept as well, so a face that
    // fails is never decoded again.
    static const juce::Typeface::Ptr typeface = createEmbeddedTypeface(face);
    return typeface;
}

juce::Font fallbackFont(const FontSpec& spec)
{
    juce::Font font(spec.family, spec.size, juce::Font::plain);
    // "Regular" keeps the plain style instead of naming a typeface style.
    if (juce::String(spec.style) != "Regular")
        font.setTypefaceStyle(spec.style);
    return font;
}
} // namespace

const FontSpec& textStyleFor(int role)
{
    if (role < 0 || role >= textRoleCount)
        role = defaultTextRole;
    return textRoles[static_cast<size_t>(role)];
}

juce::Typeface::Ptr embeddedTypeface(int face)
{
    // This switch maps a runtime index onto the template parameter, so each face gets its own
    // static. A new face needs its own case here.
    switch (face)
    {
    case 0:
        return cachedTypeface<0>();
    case 1:
        return cachedTypeface<1>();
    case 2:
        return cachedTypeface<2>();
    case 3:
        return cachedTypeface<3>();
    case 4:
        return cachedTypeface<4>();
    case 5:
        return cachedTypeface<5>();
    default:
        return nullptr;
    }
}

juce::Font fontForStyle(const FontSpec& spec)
{
    const auto typeface = embeddedTypeface(spec.face);
    auto font = typeface != nullptr ? juce::Font(typeface).withHeight(spec.size) : fallbackFont(spec);

    // Kerning in JUCE is a fraction of the height, so tracking in pixels becomes tracking / size.
    if (spec.tracking != 0.0f && spec.size > 0.0f)
        font.setExtraKerningFactor(spec.tracking / spec.size);

    return font;
}

juce::Font fontForRole(int role)
{
    return fontForStyle(textStyleFor(role));
}

juce::String styledText(int role, const juce::String& text)
{
    return textStyleFor(role).caps ? text.toUpperCase() : text;
}

float glyphArrangementWidth(const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement arrangement;
    arrangement.addLineOfText(font, text, 0.0f, 0.0f);
    // Passing true counts whitespace, so leading and trailing spaces add to the width.
    return arrangement.getBoundingBox(0, -1, true).getWidth();
}

int styledTextWidth(int role, const juce::String& text)
{
    const auto width = glyphArrangementWidth(fontForRole(role), styledText(role, text));
    // A width of 42.1 becomes 43, so the text is never clipped.
    return static_cast<int>(std::ceil(width));
}
} // namespace vastrel::ui
