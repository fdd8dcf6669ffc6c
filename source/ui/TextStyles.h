#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vastrel::ui
{
// Embedded faces, by face index.
enum EmbeddedFace
{
    faceTextBook = 0,
    faceTextBookItalic = 1,
    faceTextSemibold = 2,
    faceTextBold = 3,
    faceWideBook = 4,
    faceWideBold = 5,
    embeddedFaceCount = 6
};

// One text role. The family and style are used only when the embedded face cannot be created.
struct FontSpec
{
    int face;
    const char* family;
    const char* style;
    float size;     // font height in pixels
    float tracking; // extra space between letters, in pixels at that size
    bool caps;      // text in this role is shown upper-cased (the painter does it, not the font)
};

// Role numbers by use; painters pass them as plain ints.
enum TextRole
{
    roleHeaderTitle = 0,
    roleCardTitle = 1,
    roleSectionHeader = 2, // section headers, tabs, segments
    roleBody = 3,
    roleSmallBody = 4,
    roleValue = 5,
    roleCaption = 6, // knob captions, header action text, short or small buttons
    roleSmallCaption = 7,
    roleSourceChip = 8,
    roleHeading = 9,
    textRoleCount = 10
};

constexpr int defaultTextRole = roleBody;

// Indexed by role number.
// clang-format off
inline constexpr std::array<FontSpec, textRoleCount> textRoles{{
    {faceTextSemibold, "Inter",          "Semi Bold", 20.0f, 0.0f,  false},
    {faceTextBold,     "Inter",          "Bold",      18.0f, 0.0f,  false},
    {faceTextSemibold, "Inter",          "Medium",    13.0f, 0.5f,  true},
    {faceTextBook,     "Inter",          "Regular",   14.0f, 0.0f,  false},
    {faceTextBook,     "Inter",          "Regular",   11.0f, 0.0f,  false},
    {faceWideBook,     "JetBrains Mono", "Regular",   11.0f, 0.0f,  false},
    {faceWideBold,     "JetBrains Mono", "Medium",    10.0f, 1.2f,  true},
    {faceWideBold,     "JetBrains Mono", "Medium",     9.0f, 1.08f, true},
    {faceWideBold,     "JetBrains Mono", "Medium",    10.0f, 1.2f,  true},
    {faceWideBold,     "Inter",          "Bold",      28.0f, 0.0f,  false},
}};
// clang-format on

// The role's spec; role 3 for any number outside 0..9.
const FontSpec& textStyleFor(int role);

// The shared typeface of an embedded face, decoded once per process on first use; null for an
// index outside 0..5 or a face that could not be created.
juce::Typeface::Ptr embeddedTypeface(int face);

// The font of a spec: its embedded face at its size (or the fallback family and style), with the
// tracking as an extra kerning factor, which holds at any height the caller sets later.
juce::Font fontForStyle(const FontSpec& spec);

// Shorthand for fontForStyle(textStyleFor(role)): "the font of role n".
juce::Font fontForRole(int role);

// The text as the role shows it: upper-cased for a caps role.
juce::String styledText(int role, const juce::String& text);

// The one-line width of the text as a glyph arrangement lays it out (JUCE 7 lacks the static
// GlyphArrangement::getStringWidth of later versions).
float glyphArrangementWidth(const juce::Font& font, const juce::String& text);

// Width in whole pixels (rounded up) of styledText(role, text) in the role's font.
int styledTextWidth(int role, const juce::String& text);
} // namespace vastrel::ui
