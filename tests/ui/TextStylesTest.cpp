#include "ui/TextStyles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace vastrel::ui;

juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// A CustomTypeface maps a character it lacks onto its default glyph, the space: JUCE 7 has no
// fallback to another font, so such a character would draw as a gap.
bool faceHasGlyph(int face, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    embeddedTypeface(face)->getGlyphPositions(juce::String::charToString(character), glyphs, offsets);
    return glyphs.size() == 1 && glyphs[0] != ' ';
}
} // namespace

TEST(TextStyles, EmbeddedFacesLoadWithTheirFamilyAndStyle)
{
    struct Case
    {
        int face;
        const char* family;
        const char* style;
    };
    const Case cases[] = {
        {faceTextBook, "Inter", "Regular"},          {faceTextBookItalic, "Inter", "Italic"},
        {faceTextSemibold, "Inter", "Semi Bold"},    {faceTextBold, "Inter", "Bold"},
        {faceWideBook, "JetBrains Mono", "Regular"}, {faceWideBold, "JetBrains Mono", "Bold"},
    };

    for (const auto& c : cases)
    {
        const auto typeface = embeddedTypeface(c.face);
        ASSERT_NE(typeface, nullptr) << c.face;
        EXPECT_EQ(typeface->getName(), c.family) << c.face;
        EXPECT_EQ(typeface->getStyle(), c.style) << c.face;
        EXPECT_EQ(embeddedTypeface(c.face).get(), typeface.get()) << "decoded once, then shared";
    }

    EXPECT_EQ(embeddedTypeface(-1), nullptr);
    EXPECT_EQ(embeddedTypeface(embeddedFaceCount), nullptr);
}

TEST(TextStyles, FacesHoldEveryCharacterTheToolkitDrawsWithThem)
{
    // Values (role 5) carry minus, infinity, cents and degrees; menus (role 3) the submenu triangle,
    // the middle dot and arrows; short buttons and captions (role 6) the close cross. Every text
    // cut to fit ends in an ellipsis, whatever its role.
    struct Case
    {
        int role;
        const char* characters;
    };
    const Case cases[] = {
        {5, "\xe2\x88\x92\xe2\x88\x9e\xc2\xa2\xc2\xb0"},
        {3, "\xe2\x96\xb8\xc2\xb7\xe2\x86\x92"},
        {6, "\xe2\x9c\x95\xe2\x86\x92"},
    };

    for (const auto& c : cases)
    {
        const auto characters = utf8(c.characters);
        for (auto p = characters.getCharPointer(); ! p.isEmpty(); ++p)
            EXPECT_TRUE(faceHasGlyph(textStyleFor(c.role).face, *p))
                << "role " << c.role << " lacks U+" << juce::String::toHexString(static_cast<int>(*p));
    }

    for (int face = 0; face < embeddedFaceCount; ++face)
        EXPECT_TRUE(faceHasGlyph(face, 0x2026)) << face;
}

TEST(TextStyles, RoleNumbersOutsideTheTableGiveBodyText)
{
    for (int role : {-1, 10, 1000})
    {
        const auto& spec = textStyleFor(role);
        EXPECT_EQ(&spec, &textStyleFor(3)) << role;
        EXPECT_EQ(spec.face, faceTextBook);
        EXPECT_EQ(spec.size, 14.0f);
        EXPECT_FALSE(spec.caps);
    }
}

TEST(TextStyles, FontsUseTheEmbeddedFaceSizeAndTracking)
{
    for (int role = 0; role < textRoleCount; ++role)
    {
        const auto& spec = textStyleFor(role);
        const auto font = fontForStyle(spec);
        EXPECT_EQ(font.getTypefacePtr().get(), embeddedTypeface(spec.face).get()) << role;
        EXPECT_FLOAT_EQ(font.getHeight(), spec.size) << role;
        EXPECT_FLOAT_EQ(font.getExtraKerningFactor(), spec.tracking / spec.size) << role;
        // The kerning is a factor of the height, so the tracking scales with any height set later.
        EXPECT_FLOAT_EQ(font.withHeight(40.0f).getExtraKerningFactor(), spec.tracking / spec.size) << role;
    }

    EXPECT_FLOAT_EQ(fontForRole(2).getExtraKerningFactor(), 0.5f / 13.0f);
    EXPECT_FLOAT_EQ(fontForRole(7).getExtraKerningFactor(), 0.12f);
    EXPECT_EQ(fontForRole(3).getExtraKerningFactor(), 0.0f);
    EXPECT_TRUE(fontForRole(6) == fontForRole(8));
}

TEST(TextStyles, MissingFacesFallBackToTheFamilyAndStyleNames)
{
    const FontSpec medium{99, "Inter", "Medium", 13.0f, 0.5f, true};
    const auto font = fontForStyle(medium);
    EXPECT_EQ(font.getTypefaceName(), "Inter");
    EXPECT_EQ(font.getTypefaceStyle(), "Medium");
    EXPECT_FLOAT_EQ(font.getHeight(), 13.0f);
    EXPECT_FLOAT_EQ(font.getExtraKerningFactor(), 0.5f / 13.0f);

    const FontSpec regular{-1, "JetBrains Mono", "Regular", 11.0f, 0.0f, false};
    EXPECT_EQ(fontForStyle(regular).getTypefaceName(), "JetBrains Mono");
    EXPECT_EQ(fontForStyle(regular).getTypefaceStyle(), "Regular");
}

TEST(TextStyles, CapsRolesUpperCaseTheirText)
{
    EXPECT_EQ(styledText(6, "bypassed"), "BYPASSED");
    EXPECT_EQ(styledText(5, "bypassed"), "bypassed");
    EXPECT_EQ(styledText(2, "Osc Link"), "OSC LINK");
}

TEST(TextStyles, WidthsAreMeasuredOnTheStyledTextAndRoundedUp)
{
    EXPECT_EQ(styledTextWidth(2, ""), 0);
    EXPECT_EQ(styledTextWidth(6, ""), 0);

    for (int role : {2, 3, 5, 6})
    {
        const auto text = juce::String("Cutoff 1.25 kHz");
        const auto font = fontForRole(role);
        const auto measured = glyphArrangementWidth(font, styledText(role, text));
        EXPECT_EQ(styledTextWidth(role, text), static_cast<int>(std::ceil(measured))) << role;
        // The arrangement and the font agree on a line's width, tracking included.
        EXPECT_NEAR(measured, font.getStringWidthFloat(styledText(role, text)), 0.01f) << role;
    }

    // Role 2 measures the upper-cased text, which is wider than the lower-case one in this face.
    EXPECT_EQ(styledTextWidth(2, "filter"), styledTextWidth(2, "FILTER"));
    EXPECT_GT(styledTextWidth(2, "filter"),
              static_cast<int>(std::ceil(glyphArrangementWidth(fontForRole(2), "filter"))));

    // Tracking adds its pixels per letter: 1.2 px for each of the eight letters of role 6.
    const auto tracked = glyphArrangementWidth(fontForRole(6), "BYPASSED");
    const auto untracked = glyphArrangementWidth(fontForRole(6).withExtraKerningFactor(0.0f), "BYPASSED");
    EXPECT_NEAR(tracked - untracked, 8 * 1.2f, 0.01f);
}
