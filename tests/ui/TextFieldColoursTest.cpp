#include "EditorFixture.h"
#include "ui/Header.h"
#include "ui/PublishedThemes.h"
#include "ui/views/BrowseViewImpl.h"
#include "ui/views/SingleCanvasView.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/PresetNavStrip.h"
#include "ui/widgets/ValueChip.h"
#include "ui/widgets/VoiceFilterPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The text fields of the editor draw all their text in their theme's text colour: the text a field
// opens with, the text typed into it, and the text it holds when the theme changes.
namespace
{
using vastrel::ui::Editor;
using namespace vastrel::test;
using TextFieldColours = EditorFixture;

// Columns of the published theme table.
constexpr int textPrimarySlot = 6;
constexpr int textTertiarySlot = 8;
constexpr int controlTextSlot = 30;

// A text editor's text colour until something sets it: LookAndFeel_V4's default text colour.
const juce::Colour toolkitDefaultText{0xffffffffu};

// A pixel of text lies within this of the way from the background to the text's colour, in each
// channel.
constexpr int tolerance = 6;
// A focused field's outline is this wide.
constexpr int outlineWidth = 2;
// Text of a few characters, not a stray pixel.
constexpr int enoughTextPixels = 10;

// A field of each kind, opened as a user opens it: the text it opens with is the control's own
// (the search box has none, so what it shows is typed).
struct FieldKind
{
    const char* name;
    std::function<juce::TextEditor*(Editor&)> open;
    int textSlot; // the role its text is drawn in
};

juce::TextEditor& openSearchBox(Editor& editor)
{
    editor.setOverlay(Editor::browserOverlay);
    return editor.getBrowser()->getImpl().getList().getSearchBox();
}

const std::vector<FieldKind>& fieldKinds()
{
    using vastrel::ui::widgets::VoiceFilterPanel;
    static const std::vector<FieldKind> kinds{
        {"CUTOFF knob's field",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto& cutoff = editor.getCanvas()->getFilterCard().getKnob(VoiceFilterPanel::cutoffKnob);
             cutoff.enterEditMode();
             return cutoff.getInlineEditor();
         },
         controlTextSlot},
        {"GLIDE chip's field",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto* glide = headerChip(editor, "glideTime");
             if (glide == nullptr)
                 return nullptr;
             glide->beginInlineEdit();
             return glide->getInlineEditor();
         },
         controlTextSlot},
        {"drive curve's field",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto& thumbnail = editor.getCanvas()->getDriveCard().getThumbnail();
             thumbnail.openValueEditor();
             return thumbnail.getValueEditor();
         },
         controlTextSlot},
        {"tempo field",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto& tempo = editor.getHeader().getTempoDisplay();
             tempo.beginEdit();
             return tempo.getInlineEditor();
         },
         textPrimarySlot},
        {"preset name's rename",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto& strip = editor.getHeader().getNavigationStrip();
             strip.beginRename();
             return strip.getRenameEditor();
         },
         textPrimarySlot},
        {"browser's search box",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto& box = openSearchBox(editor);
             box.insertTextAtCaret("lead");
             return &box;
         },
         textPrimarySlot},
    };
    return kinds;
}

struct ForeignColour
{
    juce::String name;
    juce::Colour colour;
};

// Where a pixel lies against text of `colour` antialiased over `background`: how far along the way
// from the background to the colour (the glyph's coverage of the pixel), and how far off that way.
struct Reading
{
    float coverage = 0.0f;
    float offBy = 0.0f; // the largest channel's distance, 0 to 255
};

Reading readAs(juce::Colour pixel, juce::Colour background, juce::Colour colour)
{
    const float p[] = {pixel.getFloatRed(), pixel.getFloatGreen(), pixel.getFloatBlue()};
    const float b[] = {background.getFloatRed(), background.getFloatGreen(), background.getFloatBlue()};
    const float c[] = {colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue()};
    float along = 0.0f, length = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        along += (p[i] - b[i]) * (c[i] - b[i]);
        length += (c[i] - b[i]) * (c[i] - b[i]);
    }
    Reading reading;
    reading.coverage = length > 0.0f ? juce::jlimit(0.0f, 1.0f, along / length) : 0.0f;
    for (int i = 0; i < 3; ++i)
        reading.offBy = std::max(reading.offBy, 255.0f * std::abs(p[i] - (b[i] + reading.coverage * (c[i] - b[i]))));
    return reading;
}

// The colour most pixels of the image have.
juce::Colour mostCommonColour(const juce::Image& image)
{
    std::map<juce::uint32, int> counts;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ++counts[image.getPixelAt(x, y).getARGB()];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return juce::Colour(most->first);
}

// For each colour, the pixels that read as text of that colour over the image's background: at
// least half covered, and off the colour's way by no more than the tolerance. Whatever the
// antialiasing made of a glyph, its pixels count for the colour it was drawn in. The first colour
// is the one expected: a pixel that reads as it counts for it alone, since a grey on a grey also
// reads as a lighter grey a little less covered. Every other pixel counts for the colour it reads
// as best, if any.
std::vector<int> textPixelsByColour(const juce::Image& image, const std::vector<juce::Colour>& colours)
{
    const auto background = mostCommonColour(image);
    const auto readsAsText = [](const Reading& reading)
    { return reading.coverage >= 0.5f && reading.offBy <= static_cast<float>(tolerance); };

    std::vector<int> counts(colours.size(), 0);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt(x, y);
            std::optional<size_t> best;
            float bestOffBy = 0.0f;
            for (size_t i = 0; i < colours.size(); ++i)
                if (const auto reading = readAs(pixel, background, colours[i]);
                    readsAsText(reading) && (! best || (*best != 0 && reading.offBy < bestOffBy)))
                {
                    best = i;
                    bestOffBy = reading.offBy;
                }
            if (best)
                ++counts[*best];
        }
    return counts;
}

// The field as the user sees it, over whatever lies under it, with no selection (as after End):
// its text in `textColour`, and none of it in any of the foreign colours.
void expectTextDrawnIn(juce::TextEditor& field, juce::Colour textColour, const std::vector<ForeignColour>& foreign)
{
    field.moveCaretToEnd();
    auto* under = field.getParentComponent();
    ASSERT_NE(under, nullptr);
    // Inside the outline, which in some themes lies on the way to a text colour.
    const auto image = under->createComponentSnapshot(field.getBoundsInParent().reduced(outlineWidth), true);

    std::vector<juce::Colour> colours{textColour};
    for (const auto& other : foreign)
        colours.push_back(other.colour);
    const auto counts = textPixelsByColour(image, colours);
    EXPECT_GE(counts[0], enoughTextPixels) << "too little text in " << textColour.toDisplayString(false);
    for (size_t i = 0; i < foreign.size(); ++i)
        EXPECT_EQ(counts[i + 1], 0) << "text in " << foreign[i].name << "'s colour";
}

ForeignColour toolkitDefault()
{
    return {"the toolkit's default", toolkitDefaultText};
}

ForeignColour textOf(const ExpectedTheme& theme, int slot)
{
    return {theme.displayName, theme.colourAt(slot)};
}
} // namespace

// Opened in a dark theme and in a light one, every kind of field draws the text it opens with (or
// that is typed into it) in the theme's text colour, with none of it in the toolkit's white.
TEST_F(TextFieldColours, EveryKindOfFieldDrawsItsTextInTheThemesTextColour)
{
    for (const auto* key : {"dark", "ombelEraDay"})
        for (const auto& kind : fieldKinds())
        {
            SCOPED_TRACE(juce::String(kind.name) + " in " + key);
            const auto theme = publishedTheme(key);
            ASSERT_EQ(theme.key, key);
            auto editor = openEditor();
            editor->selectTheme(key);

            auto* field = kind.open(*editor);
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(field->isVisible());
            ASSERT_TRUE(field->getText().isNotEmpty());
            expectTextDrawnIn(*field, theme.colourAt(kind.textSlot), {toolkitDefault()});
        }
}

// "lead" typed into the search box in the dark theme; the browser closed, the light theme chosen
// and the browser opened again; then back to dark with the browser open. The box keeps its text
// and its list, and draws the text in the theme of the moment. Emptied, it draws its prompt in the
// theme's tertiary text colour, also across a change.
TEST_F(TextFieldColours, TheSearchBoxFollowsEveryChangeOfTheme)
{
    const auto dark = publishedTheme("dark");
    const auto day = publishedTheme("ombelEraDay");
    auto editor = openEditor();
    editor->selectTheme(dark.key);
    auto& box = openSearchBox(*editor);
    box.insertTextAtCaret("lead");
    const auto& list = editor->getBrowser()->getImpl().getList();
    const auto listed = list.getEntries().size();
    ASSERT_GT(listed, 0u);
    expectTextDrawnIn(box, dark.colourAt(textPrimarySlot), {toolkitDefault(), textOf(day, textPrimarySlot)});

    {
        SCOPED_TRACE("to the light theme with the browser closed");
        editor->setOverlay(Editor::noOverlay);
        editor->selectTheme(day.key);
        openSearchBox(*editor);
        EXPECT_EQ(box.getText(), "lead");
        EXPECT_EQ(list.getEntries().size(), listed);
        expectTextDrawnIn(box, day.colourAt(textPrimarySlot), {toolkitDefault(), textOf(dark, textPrimarySlot)});
    }
    {
        SCOPED_TRACE("back to dark with the browser open");
        editor->selectTheme(dark.key);
        EXPECT_EQ(box.getText(), "lead");
        expectTextDrawnIn(box, dark.colourAt(textPrimarySlot), {toolkitDefault(), textOf(day, textPrimarySlot)});
    }
    {
        SCOPED_TRACE("the prompt of the emptied box, to the light theme with the browser open");
        box.clear();
        editor->selectTheme(day.key);
        expectTextDrawnIn(box, day.colourAt(textTertiarySlot), {textOf(dark, textTertiarySlot)});
    }
}

// A field open while the theme changes through every built-in theme, in the settings panel's
// order, draws its text in each theme's colour in turn, with none left in the last theme's.
TEST_F(TextFieldColours, AnOpenFieldFollowsEveryBuiltInTheme)
{
    auto editor = openEditor();
    editor->selectTheme("dark");
    auto* field = fieldKinds().front().open(*editor);
    ASSERT_NE(field, nullptr);

    auto last = publishedTheme("dark");
    for (const auto& theme : publishedThemes())
    {
        SCOPED_TRACE(theme.displayName);
        editor->selectTheme(theme.key);
        ASSERT_EQ(editor->getThemeName(), theme.key);
        std::vector<ForeignColour> foreign{toolkitDefault()};
        if (theme.key != last.key)
            foreign.push_back(textOf(last, controlTextSlot));
        expectTextDrawnIn(*field, theme.colourAt(controlTextSlot), foreign);
        last = theme;
    }
}
