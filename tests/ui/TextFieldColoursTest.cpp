#include "CapturedDialogs.h"
#include "EditorWindowFixture.h"
#include "support/ScratchFolder.h"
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
constexpr int bgSurfaceSlot = 1;
constexpr int borderHairSlot = 4;
constexpr int borderFocusSlot = 5;
constexpr int textPrimarySlot = 6;
constexpr int textSecondarySlot = 7;
constexpr int textTertiarySlot = 8;
constexpr int accentPrimarySlot = 10;
constexpr int controlFillSlot = 26;
constexpr int controlBorderHoverSlot = 29;
constexpr int controlTextSlot = 30;
constexpr int noRole = -1;

// A colour that a field's look names: a role of the theme at an alpha, or none at all (ARGB 0).
struct NamedColour
{
    int slot = noRole;
    juce::uint8 alpha = 0xff;

    juce::Colour in(const ExpectedTheme& theme) const
    {
        return slot == noRole ? juce::Colour(0x00000000u) : theme.colourAt(slot).withAlpha(alpha);
    }
};

// The colours of a field's look, by the roles that name them. The caret takes the focused outline's
// colour and the selected text the text's.
struct FieldLook
{
    NamedColour background, outline, focusedOutline, text, selection;
    std::optional<NamedColour> prompt; // shown by an empty field that does not hold the keys
};

// Background, outline, focused outline, text, selection, prompt.
const FieldLook valueFieldLook{{controlFillSlot}, {controlBorderHoverSlot},  {borderFocusSlot},
                               {controlTextSlot}, {accentPrimarySlot, 0x4C}, {}};
const FieldLook tempoFieldLook{{}, {}, {}, {textPrimarySlot}, {accentPrimarySlot, 0x59}, {}};
const FieldLook renameLook{{bgSurfaceSlot},   {accentPrimarySlot},       {accentPrimarySlot},
                           {textPrimarySlot}, {accentPrimarySlot, 0x4C}, {}};
const FieldLook searchBoxLook{{bgSurfaceSlot},   {borderHairSlot},          {accentPrimarySlot},
                              {textPrimarySlot}, {accentPrimarySlot, 0x4C}, NamedColour{textTertiarySlot}};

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
    FieldLook look;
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
         valueFieldLook},
        {"GLIDE chip's field",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto* glide = headerChip(editor, "glideTime");
             if (glide == nullptr)
                 return nullptr;
             glide->beginInlineEdit();
             return glide->getInlineEditor();
         },
         valueFieldLook},
        {"drive curve's field",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto& thumbnail = editor.getCanvas()->getDriveCard().getThumbnail();
             thumbnail.openValueEditor();
             return thumbnail.getValueEditor();
         },
         valueFieldLook},
        {"tempo field",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto& tempo = editor.getHeader().getTempoDisplay();
             tempo.beginEdit();
             return tempo.getInlineEditor();
         },
         tempoFieldLook},
        {"preset name's rename",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto& strip = editor.getHeader().getNavigationStrip();
             strip.beginRename();
             return strip.getRenameEditor();
         },
         renameLook},
        {"browser's search box",
         [](Editor& editor) -> juce::TextEditor*
         {
             auto& box = openSearchBox(editor);
             box.insertTextAtCaret("lead");
             return &box;
         },
         searchBoxLook},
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

// A theme in which each role that a field's look names has a colour of its own, apart from every
// other such role's and from the dark theme's colours; the roles it leaves out are dark's.
const struct
{
    const char* group;
    const char* key;
    int slot;
    juce::uint32 rgb;
} rolesApart[] = {
    {"control", "text", controlTextSlot, 0xffd000},
    {"text", "primary", textPrimarySlot, 0x40ff90},
    {"text", "secondary", textSecondarySlot, 0xff80ff},
    {"text", "tertiary", textTertiarySlot, 0x80c0ff},
    {"control", "fill", controlFillSlot, 0x102060},
    {"bg", "surface", bgSurfaceSlot, 0x401040},
    {"control", "borderHover", controlBorderHoverSlot, 0xff6000},
    {"border", "hair", borderHairSlot, 0xa0a0a0},
    {"border", "focus", borderFocusSlot, 0x00ffff},
    {"accent", "primary", accentPrimarySlot, 0xff0060},
};

ExpectedTheme themeOfRolesApart()
{
    auto theme = publishedTheme("dark");
    theme.key = "custom";
    theme.displayName = "the theme of roles apart";
    for (const auto& role : rolesApart)
        theme.colours.at(static_cast<size_t>(role.slot)) = role.rgb;
    return theme;
}

juce::File writeThemeOfRolesApart()
{
    auto* json = new juce::DynamicObject();
    const juce::var file(json);
    for (const auto& role : rolesApart)
    {
        if (! json->hasProperty(role.group))
            json->setProperty(role.group, new juce::DynamicObject());
        json->getProperty(role.group)
            .getDynamicObject()
            ->setProperty(role.key, "#" + juce::String::toHexString(static_cast<int>(role.rgb)).paddedLeft('0', 6));
    }
    const auto themeFile = scratchFolder("roles-apart.json");
    EXPECT_TRUE(themeFile.replaceWithText(juce::JSON::toString(file)));
    return themeFile;
}

// Each colour of the field's look is the colour of its role in `theme`.
void expectLookIn(const juce::TextEditor& field, const FieldLook& look, const ExpectedTheme& theme)
{
    const struct
    {
        const char* part;
        int colourId;
        NamedColour named;
    } parts[] = {
        {"background", juce::TextEditor::backgroundColourId, look.background},
        {"outline", juce::TextEditor::outlineColourId, look.outline},
        {"focused outline", juce::TextEditor::focusedOutlineColourId, look.focusedOutline},
        {"caret", juce::CaretComponent::caretColourId, look.focusedOutline},
        {"text", juce::TextEditor::textColourId, look.text},
        {"selected text", juce::TextEditor::highlightedTextColourId, look.text},
        {"selection", juce::TextEditor::highlightColourId, look.selection},
    };
    for (const auto& part : parts)
        EXPECT_EQ(field.findColour(part.colourId).toDisplayString(true), part.named.in(theme).toDisplayString(true))
            << "the " << part.part << " in " << theme.displayName;
}

// The theme chosen by its name in the settings panel's list, as a user chooses it.
void chooseInSettingsPanel(Editor& editor, const juce::String& displayName)
{
    auto& list = editor.getSettingsPanel().getThemeChoice();
    for (int index = 0; index < list.getNumItems(); ++index)
        if (list.getItemText(index) == displayName)
        {
            list.setSelectedItemIndex(index, juce::sendNotificationSync);
            return;
        }
    ADD_FAILURE() << "no theme " << displayName << " in the settings panel";
}

// The item of the field's right-click menu that reads `itemText`, chosen as the menu chooses it.
void chooseFromMenu(juce::TextEditor& field, const juce::String& itemText)
{
    juce::PopupMenu menu;
    field.addPopupMenuItems(menu, nullptr);
    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
        if (const auto& item = items.getItem(); item.text == itemText)
        {
            ASSERT_TRUE(item.isEnabled) << itemText << " is greyed out";
            field.performPopupMenuAction(item.itemID);
            return;
        }
    ADD_FAILURE() << "no " << itemText << " in the field's menu";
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
            expectTextDrawnIn(*field, kind.look.text.in(theme), {toolkitDefault()});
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

//==============================================================================
// Fields in an editor in a window, where they hold the keys as a user's do.
class TextFieldColoursInAWindow : public EditorInWindow
{
public:
    // The field of this kind, opened in the editor shown and holding the keys; null when it did not
    // open or took no keys.
    juce::TextEditor* openWithTheKeys(const FieldKind& kind)
    {
        auto* field = kind.open(*editor);
        runPostedMessages(); // a field sets its opening text once more when a posted message arrives
        if (field != nullptr && ! field->hasKeyboardFocus(false))
            field->grabKeyboardFocus();
        return field != nullptr && field->hasKeyboardFocus(false) ? field : nullptr;
    }

    // Ctrl with a letter, with Shift or without, brings the letter's control character.
    void ctrlLetter(char letter, bool shift = false)
    {
        const juce::ModifierKeys ctrl{juce::ModifierKeys::ctrlModifier};
        input.chord(shift ? juce::CharacterFunctions::toUpperCase(letter) : letter,
                    shift ? ctrl.withFlags(juce::ModifierKeys::shiftModifier) : ctrl, letter - 'a' + 1);
    }
};

// Every kind of field, open and holding the keys while a theme arrives in any of the ways a user
// brings one, takes each colour its look names from the new theme: the theme of roles apart tells
// one role from another, and an old theme's colour left anywhere shows against the new one's. Its
// text is drawn in the new theme's colour, none in the old; the search box, emptied and left, shows
// its prompt in the new theme's colour too.
TEST_F(TextFieldColoursInAWindow, AnOpenFieldTakesEveryColourOfItsLookFromTheThemeThatArrives)
{
    const auto themeFile = writeThemeOfRolesApart();
    const auto apart = themeOfRolesApart();
    const auto dark = publishedTheme("dark");
    const auto day = publishedTheme("ombelEraDay");
    ASSERT_EQ(day.key, "ombelEraDay");

    const struct
    {
        const char* way;
        const ExpectedTheme& from;
        const ExpectedTheme& to;
        std::function<void(Editor&, Conversation&)> bringTheme;
    } arrivals[] = {
        {"a built-in theme chosen in the settings panel", apart, day,
         [&](Editor& shown, Conversation&) { chooseInSettingsPanel(shown, day.displayName); }},
        {"a theme file imported", dark, apart,
         [&](Editor& shown, Conversation& user)
         {
             shown.chooseThemeJson();
             ASSERT_TRUE(user.pendingChoice != nullptr) << "no file chooser";
             user.pendingChoice(themeFile);
         }},
        {"a theme file dropped on the settings panel", dark, apart,
         [&](Editor& shown, Conversation&)
         { shown.getSettingsPanel().filesDropped({themeFile.getFullPathName()}, 10, 10); }},
    };

    for (const auto& arrival : arrivals)
        for (const auto& kind : fieldKinds())
        {
            SCOPED_TRACE(juce::String(kind.name) + ", " + arrival.way);
            Conversation user;
            show(openEditorTalkingTo(processor, user));
            if (arrival.from.key == apart.key)
                editor->loadThemeFile(themeFile);
            else
                editor->selectTheme(arrival.from.key);
            ASSERT_EQ(editor->getThemeName(), arrival.from.key);

            juce::Component::SafePointer<juce::TextEditor> field = openWithTheKeys(kind);
            ASSERT_NE(field, nullptr) << "the field did not open with the keys";
            arrival.bringTheme(*editor, user);
            EXPECT_TRUE(user.problems.isEmpty()) << user.problems.joinIntoString("\n");
            ASSERT_EQ(editor->getThemeName(), arrival.to.key);
            ASSERT_NE(field, nullptr) << "the field closed";
            EXPECT_TRUE(field->hasKeyboardFocus(false)) << "the field gave up the keys";

            expectLookIn(*field, kind.look, arrival.to);
            expectTextDrawnIn(*field, kind.look.text.in(arrival.to),
                              {toolkitDefault(), {arrival.from.displayName, kind.look.text.in(arrival.from)}});

            if (const auto prompt = kind.look.prompt)
            {
                SCOPED_TRACE("the prompt");
                field->clear();
                editor->grabKeyboardFocus();
                ASSERT_FALSE(field->hasKeyboardFocus(false));
                expectTextDrawnIn(*field, prompt->in(arrival.to),
                                  {{"text.secondary", arrival.to.colourAt(textSecondarySlot)},
                                   {arrival.from.displayName, prompt->in(arrival.from)}});
            }
        }
}

// "bass" typed into the search box in one theme; the browser closed, the other theme chosen, the
// browser opened again and the box clicked. Text that undo or redo then brings back, by its keys
// (redo by Ctrl+Y and by Ctrl+Shift+Z) or from the box's menu, is drawn in the theme of the
// moment, none of it in the theme it was typed in: "bass" taken out by Ctrl+A and Backspace comes
// back by an undo, "bass" taken out by an undo comes back by a redo. The box's history outlives
// the change of theme.
TEST_F(TextFieldColoursInAWindow, UndoAndRedoBringTextBackInTheThemeOfTheMoment)
{
    const auto dark = publishedTheme("dark");
    const auto day = publishedTheme("ombelEraDay");
    const struct
    {
        const ExpectedTheme& from;
        const ExpectedTheme& to;
    } changes[] = {{dark, day}, {day, dark}};
    const struct
    {
        const char* name;
        bool fromTheMenu;
        bool redoWithShiftZ; // else Ctrl+Y
    } ways[] = {
        {"by Ctrl+Z and Ctrl+Y", false, false},
        {"by Ctrl+Z and Ctrl+Shift+Z", false, true},
        {"from the menu", true, false},
    };

    for (const auto& change : changes)
        for (const auto& way : ways)
            for (const bool redo : {false, true})
            {
                if (! redo && way.redoWithShiftZ)
                    continue; // its undo is Ctrl+Z's row
                SCOPED_TRACE((redo ? "redo, " : "undo, ") + juce::String(way.name) + ", from " +
                             change.from.displayName + " to " + change.to.displayName);
                show(openEditor());
                auto& box = editor->getBrowser()->getImpl().getList().getSearchBox();
                const auto undo = [&]
                {
                    if (way.fromTheMenu)
                        chooseFromMenu(box, "Undo");
                    else
                        ctrlLetter('z');
                };
                const auto redoStep = [&]
                {
                    if (way.fromTheMenu)
                        chooseFromMenu(box, "Redo");
                    else if (way.redoWithShiftZ)
                        ctrlLetter('z', true);
                    else
                        ctrlLetter('y');
                };

                editor->selectTheme(change.from.key);
                openSearchBox(*editor);
                input.click(box);
                ASSERT_TRUE(box.hasKeyboardFocus(false));
                input.type("bass");
                if (! redo)
                {
                    ctrlLetter('a');
                    input.key(juce::KeyPress::backspaceKey);
                    ASSERT_EQ(box.getText(), "");
                }

                editor->setOverlay(Editor::noOverlay);
                editor->selectTheme(change.to.key);
                openSearchBox(*editor);
                input.click(box);
                input.key(juce::KeyPress::endKey);
                undo();
                if (redo)
                {
                    ASSERT_EQ(box.getText(), "");
                    redoStep();
                }

                EXPECT_EQ(box.getText(), "bass");
                expectTextDrawnIn(box, change.to.colourAt(textPrimarySlot),
                                  {toolkitDefault(), textOf(change.from, textPrimarySlot)});
            }
}
