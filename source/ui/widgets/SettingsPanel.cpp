/*
 * Builds and lays out the editor's settings overlay. The constructor creates every child once
 * through the three build methods. layoutFor computes all their bounds from the panel size alone,
 * so resized only copies a Layout onto the children and keeps the divider positions for paint. The
 * panel stores no setting: clicks, combo changes and dropped JSON files go out through the on*
 * callbacks. The editor sets the controls back through setScale, setLargestFittingScale,
 * setTooltipsShown and setTheme, which use no notification, so pushing a value never fires a
 * callback again.
 */
#include "ui/widgets/SettingsPanel.h"

#include "ui/ApproximatelyEqual.h"
#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/CrossButton.h"

namespace vastrel::ui::widgets
{
namespace
{
constexpr const char* productVersion = "0.2.36";

// Lays rows out from the top of an area; a row never gets more height than remains.
class RowCursor
{
public:
    explicit RowCursor(juce::Rectangle<int> area)
        : x(area.getX()), y(area.getY()), width(area.getWidth()), remaining(area.getHeight())
    {
    }

    // Hands out the next `wanted` pixels, or only what is left. With 30 px remaining, take(44)
    // returns a 30 px row and every later take returns a 0 px row at the bottom edge, so rows
    // never spill past the area and remaining never drops below zero.
    juce::Rectangle<int> take(int wanted)
    {
        const int height = std::min(wanted, remaining);
        const juce::Rectangle<int> row(x, y, width, height);
        y += height;
        remaining -= height;
        return row;
    }

    // Skips space by taking a row and discarding it; like take, it is capped at what remains.
    void gap(int wanted) { take(wanted); }

    int getY() const { return y; }
    int getWidth() const { return width; }

private:
    // remaining starts at the area's height and shrinks by each row's height; y is the top of the
    // next row.
    int x, y, width, remaining;
};

// A row split at `firstWidth`, the second part after a gap taking the rest.
std::pair<juce::Rectangle<int>, juce::Rectangle<int>> splitRow(juce::Rectangle<int> row, int firstWidth, int gap)
{
    // The second part starts at firstWidth + gap, capped at the row width so it shrinks to zero
    // rather than going negative; first is not capped, so each caller keeps firstWidth within the
    // row.
    const auto first = row.withWidth(firstWidth);
    const auto second = row.withTrimmedLeft(std::min(row.getWidth(), firstWidth + gap));
    return {first, second};
}

// These labels are static text: setText sends no change notification, and
// setInterceptsMouseClicks(false, false) lets clicks pass through to the panel.
void styleLabel(juce::Label& label, const juce::String& text, int role, juce::Colour colour)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(fontForRole(role));
    label.setColour(juce::Label::textColourId, colour);
    label.setJustificationType(juce::Justification::topLeft);
    label.setInterceptsMouseClicks(false, false);
}

// The off and on states get the same fill and text colour, so toggling does not change the
// button's look; the outline goes in under the ComboBox outline colour ID.
void applyFilledButtonColours(juce::TextButton& button, juce::Colour fill, juce::Colour text, juce::Colour outline)
{
    button.setColour(juce::TextButton::buttonColourId, fill);
    button.setColour(juce::TextButton::buttonOnColourId, fill);
    button.setColour(juce::TextButton::textColourOffId, text);
    button.setColour(juce::TextButton::textColourOnId, text);
    button.setColour(juce::ComboBox::outlineColourId, outline);
}

void setUpTextButton(juce::TextButton& button, const juce::String& text, const juce::String& title)
{
    button.setButtonText(text);
    button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button.setTitle(title);
    button.setTooltip(title);
}

// Rounds the step to a whole percentage: 1.25 gives 125 and the text "125%".
juce::String scaleButtonText(float step)
{
    return juce::String(juce::roundToInt(step * 100.0f)) + "%";
}
} // namespace

// Static and pure, so a layout can be computed for any size without a panel. The content area is
// the panel inset by 16 px on every side and never negative: a 400 × 600 panel gives a 368 × 568
// area at (16, 16).
SettingsPanel::Layout SettingsPanel::layoutFor(int width, int height)
{
    Layout layout;
    RowCursor cursor({16, 16, std::max(0, width - 32), std::max(0, height - 32)});
    const int w = cursor.getWidth();

    // Stores a divider's y only while fewer than maxDividers are kept; any further ones are
    // dropped. The code below records four.
    const auto recordDivider = [&layout](int y)
    {
        if (layout.dividerCount < maxDividers)
            layout.dividerYs[static_cast<size_t>(layout.dividerCount++)] = y;
    };

    // The top 44 px row holds the title and, at its right, the 44 × 44 close button.
    const auto top = cursor.take(44);
    // When the area is narrower than 44 px, the button is centred on it and sticks out on both
    // sides. The next line does the same vertically when the row was cut short.
    const int closeX = w >= 44 ? top.getRight() - 44 : top.getX() + (w - 44) / 2;
    const int closeY = top.getHeight() >= 44 ? top.getY() : top.getY() + (top.getHeight() - 44) / 2;
    layout.closeButton = {closeX, closeY, 44, 44};
    // The title gets the row minus the button, never a negative width.
    layout.titleHeader = top.withWidth(w - std::min(w, 44));

    layout.subtitle = cursor.take(22);
    cursor.gap(16);

    // A section: its divider 8 px above, a 22 px header, a gap, then its body.
    const auto section = [&](juce::Rectangle<int>& header, int bodyHeight)
    {
        // After the preceding 16 px gap, 8 px up is the middle of that gap.
        recordDivider(cursor.getY() - 8);
        header = cursor.take(22);
        cursor.gap(8);
        // The body is its own cursor over a slice of the main one, so its rows cannot exceed
        // bodyHeight even if they ask for more.
        return RowCursor(cursor.take(bodyHeight));
    };

    {
        auto body = section(layout.displayHeader, 148);
        layout.scaleCaption = body.take(22);
        const auto row = body.take(44);
        // Four buttons with three 4 px gaps share the width. With w = 368, buttonWidth = (368 -
        // 12) / 4 = 89, and the buttons start 0, 93, 186 and 279 px in.
        const int buttonWidth = std::max(0, (w - 12) / 4);
        for (size_t i = 0; i < 4; ++i)
        {
            const int x = row.getX() + static_cast<int>(i) * (buttonWidth + 4);
            // The last button runs to the row's right edge and so takes any remainder the integer
            // division dropped; for w = 368 that is 368 - 279 = 89 px.
            layout.scaleButtons[i] = {x, row.getY(), i < 3 ? buttonWidth : std::max(0, row.getRight() - x),
                                      row.getHeight()};
        }
        body.gap(8);
        layout.tooltipsCaption = body.take(22);
        // Two equal halves with a 4 px gap: w = 368 gives 182 px each, the second starting 186 px
        // in.
        std::tie(layout.tooltipsOn, layout.tooltipsOff) = splitRow(body.take(44), std::clamp((w - 4) / 2, 0, w), 4);
        cursor.gap(16);
    }
    {
        auto body = section(layout.appearanceHeader, 118);
        layout.themeCaption = body.take(22);
        layout.themeChoice = body.take(44);
        body.gap(8);
        std::tie(layout.importButton, layout.themesFolderButton) =
            splitRow(body.take(44), std::clamp((2 * w - 8) / 3, 0, w), 4);
        cursor.gap(16);
    }
    {
        auto body = section(layout.presetsHeader, 66);
        layout.userPresetsCaption = body.take(22);
        layout.userPresetFolderButton = body.take(44);
        cursor.gap(16);
    }

    // The about block repeats section's steps inline, but its two lines are taken straight from
    // the main cursor.
    recordDivider(cursor.getY() - 8);
    layout.aboutHeader = cursor.take(22);
    cursor.gap(8);
    // Halves with an 8 px gap: w = 368 gives 180 px each, and the toolkit line starts 188 px in.
    std::tie(layout.versionLine, layout.toolkitLine) = splitRow(cursor.take(22), std::max(0, (w - 8) / 2), 8);
    return layout;
}

SettingsPanel::SettingsPanel()
{
    // paint fills the whole panel first, which this opaque flag relies on.
    setOpaque(true);

    titleHeader.setTitle("SETTINGS");
    addAndMakeVisible(titleHeader);

    styleLabel(subtitle, "Editor preferences and local files.", roleSmallBody, themeColours.text.tertiary);
    addAndMakeVisible(subtitle);

    makeCrossButton(closeButton, "Close settings", "Close the settings panel.");
    // onClose may be unset; the click then does nothing.
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible(closeButton);

    // These create the scale buttons that setScale, setLargestFittingScale and resized
    // dereference, so they must run before any of those.
    buildDisplaySection();
    buildAppearanceSection();
    buildPresetsSection();

    aboutHeader.setTitle("ABOUT");
    addAndMakeVisible(aboutHeader);
    styleLabel(versionLine, versionText(), roleSmallBody, themeColours.text.tertiary);
    addAndMakeVisible(versionLine);
    // The JUCE version string as the library reports it at run time.
    styleLabel(toolkitLine, juce::SystemStats::getJUCEVersion(), roleSmallBody, themeColours.text.tertiary);
    addAndMakeVisible(toolkitLine);
}

SettingsPanel::~SettingsPanel() = default;

// One scale button is created per entry of scaleSteps. Clicks only report; a button's toggle state
// changes only through setScale.
void SettingsPanel::buildDisplaySection()
{
    displayHeader.setTitle("DISPLAY");
    addAndMakeVisible(displayHeader);
    styleLabel(scaleCaption, "Scale", roleSmallBody, themeColours.text.secondary);
    addAndMakeVisible(scaleCaption);
    styleLabel(tooltipsCaption, "Tooltips", roleSmallBody, themeColours.text.secondary);
    addAndMakeVisible(tooltipsCaption);

    for (size_t i = 0; i < scaleSteps.size(); ++i)
    {
        const float step = scaleSteps[i];
        auto& button = scaleButtons[i];
        button = std::make_unique<TabButton>(scaleButtonText(step));
        button->setRadioGroupId(scaleRadioGroup, juce::dontSendNotification);
        button->setClickingTogglesState(false); // the editor marks the step it applied
        button->setTitle(scaleTooltip(step, true));
        button->setTooltip(scaleTooltip(step, true));
        // Captures the step by value, so each button reports its own step, such as 1.5 for the
        // last.
        button->onClick = [this, step]
        {
            if (onScaleSelected)
                onScaleSelected(step);
        };
        addAndMakeVisible(*button);
    }

    tooltipsOn.setName("ON");
    tooltipsOn.setRadioGroupId(tooltipsRadioGroup, juce::dontSendNotification);
    tooltipsOn.setTitle("Show tooltips");
    // A radio pair: a click on one also "clicks" the other off, so each reports only when it is on.
    tooltipsOn.onClick = [this]
    {
        if (onTooltipsChanged && tooltipsOn.getToggleState())
            onTooltipsChanged(true);
    };
    addAndMakeVisible(tooltipsOn);

    tooltipsOff.setName("OFF");
    tooltipsOff.setRadioGroupId(tooltipsRadioGroup, juce::dontSendNotification);
    tooltipsOff.setTitle("Hide tooltips");
    tooltipsOff.onClick = [this]
    {
        if (onTooltipsChanged && tooltipsOff.getToggleState())
            onTooltipsChanged(false);
    };
    addAndMakeVisible(tooltipsOff);
}

void SettingsPanel::buildAppearanceSection()
{
    appearanceHeader.setTitle("APPEARANCE");
    addAndMakeVisible(appearanceHeader);
    styleLabel(themeCaption, "Theme", roleSmallBody, themeColours.text.secondary);
    addAndMakeVisible(themeCaption);

    themeChoice.setTitle("Theme");
    themeChoice.setTextWhenNothingSelected("Theme");
    themeChoice.setTooltip("Editor colour theme");
    // Items with an empty display name are skipped, which leaves gaps in the IDs. Each ID is the
    // position plus one because a ComboBox reserves 0 for no selection.
    for (size_t i = 0; i < builtInThemes.size(); ++i)
        if (juce::String(builtInThemes[i].displayName).isNotEmpty())
            themeChoice.addItem(builtInThemes[i].displayName, static_cast<int>(i) + 1);
    // setTheme selects without notification, so this runs only for other selection changes. An ID
    // outside the built-in range reports an empty key.
    themeChoice.onChange = [this]
    {
        if (onThemeSelected)
            onThemeSelected(themeKeyForId(themeChoice.getSelectedId()));
    };
    addAndMakeVisible(themeChoice);

    setUpTextButton(importButton, "Import theme", "Import JSON theme");
    applyFilledButtonColours(importButton, themeColours.control.fill, themeColours.control.text,
                             themeColours.control.border);
    importButton.onClick = [this]
    {
        if (onImportTheme)
            onImportTheme();
    };
    addAndMakeVisible(importButton);

    setUpTextButton(themesFolderButton, "Folder", "Reveal themes folder");
    applyFlatButtonColours(themesFolderButton, themeColours.text.secondary, themeColours.text.primary);
    themesFolderButton.onClick = [this]
    {
        if (onRevealThemes)
            onRevealThemes();
    };
    addAndMakeVisible(themesFolderButton);
}

void SettingsPanel::buildPresetsSection()
{
    presetsHeader.setTitle("PRESETS");
    addAndMakeVisible(presetsHeader);
    styleLabel(userPresetsCaption, "User presets", roleSmallBody, themeColours.text.secondary);
    addAndMakeVisible(userPresetsCaption);

    setUpTextButton(userPresetFolderButton, "Reveal user preset folder", "Reveal user preset folder");
    userPresetFolderButton.setHelpText("Open the folder used for user presets.");
    applyFilledButtonColours(userPresetFolderButton, themeColours.control.fill, themeColours.control.text,
                             themeColours.control.border);
    userPresetFolderButton.onClick = [this]
    {
        if (onRevealUserPresets)
            onRevealUserPresets();
    };
    addAndMakeVisible(userPresetFolderButton);
}

// Compares with nearlyEqual rather than ==, so a computed scale need not match a step bit for bit.
void SettingsPanel::setScale(float scale)
{
    for (size_t i = 0; i < scaleSteps.size(); ++i)
        scaleButtons[i]->setToggleState(nearlyEqual(scale, scaleSteps[i]), juce::dontSendNotification);
}

void SettingsPanel::setLargestFittingScale(float largest)
{
    for (size_t i = 0; i < scaleSteps.size(); ++i)
    {
        // With largest = 1.3, steps 0.75, 1.0 and 1.25 stay enabled. Step 1.5 is disabled and its
        // tooltip gains the too-small note.
        const bool available = scaleSteps[i] <= largest || nearlyEqual(scaleSteps[i], largest);
        scaleButtons[i]->setEnabled(available);
        scaleButtons[i]->setTooltip(scaleTooltip(scaleSteps[i], available));
    }
}

juce::String SettingsPanel::scaleTooltip(float step, bool available)
{
    const auto text = scaleButtonText(step) + " editor scale";
    return available ? text : text + " (the screen is too small for it)";
}

void SettingsPanel::setTooltipsShown(bool shown)
{
    // Both buttons are set explicitly and without notification. The pair can't end up both on or
    // both off, and no onTooltipsChanged call follows.
    tooltipsOn.setToggleState(shown, juce::dontSendNotification);
    tooltipsOff.setToggleState(! shown, juce::dontSendNotification);
}

void SettingsPanel::setTheme(const juce::String& key)
{
    // An unknown key gives ID 0, which clears the selection so the combo shows its "Theme"
    // placeholder; for "custom" the shown text is then replaced with "Custom".
    themeChoice.setSelectedId(themeIndexForKey(key), juce::dontSendNotification);
    if (key == "custom")
        themeChoice.setText("Custom", juce::dontSendNotification);
}

int SettingsPanel::themeIndexForKey(const juce::String& key)
{
    // The key "untitled" is swapped for another built-in key before the search.
    const auto wanted = key == "untitled" ? juce::String("velvetReactor") : key;
    for (size_t i = 0; i < builtInThemes.size(); ++i)
        if (wanted == builtInThemes[i].key)
            return static_cast<int>(i) + 1;
    return 0;
}

juce::String SettingsPanel::themeKeyForId(int id)
{
    // Rejects 0, negative IDs and IDs past the table with an empty key, so an empty selection maps
    // to an empty key.
    if (id < 1 || id > static_cast<int>(builtInThemes.size()))
        return {};
    return builtInThemes[static_cast<size_t>(id - 1)].key;
}

juce::String SettingsPanel::versionText()
{
    return juce::String("Vastrel ") + productVersion;
}

void SettingsPanel::resized()
{
    // The whole layout is recomputed on each resize. The divider positions are kept for paint.
    const auto layout = layoutFor(getWidth(), getHeight());

    titleHeader.setBounds(layout.titleHeader);
    closeButton.setBounds(layout.closeButton);
    subtitle.setBounds(layout.subtitle);
    displayHeader.setBounds(layout.displayHeader);
    scaleCaption.setBounds(layout.scaleCaption);
    for (size_t i = 0; i < scaleButtons.size(); ++i)
        scaleButtons[i]->setBounds(layout.scaleButtons[i]);
    tooltipsCaption.setBounds(layout.tooltipsCaption);
    tooltipsOn.setBounds(layout.tooltipsOn);
    tooltipsOff.setBounds(layout.tooltipsOff);
    appearanceHeader.setBounds(layout.appearanceHeader);
    themeCaption.setBounds(layout.themeCaption);
    themeChoice.setBounds(layout.themeChoice);
    importButton.setBounds(layout.importButton);
    themesFolderButton.setBounds(layout.themesFolderButton);
    presetsHeader.setBounds(layout.presetsHeader);
    userPresetsCaption.setBounds(layout.userPresetsCaption);
    userPresetFolderButton.setBounds(layout.userPresetFolderButton);
    aboutHeader.setBounds(layout.aboutHeader);
    versionLine.setBounds(layout.versionLine);
    toolkitLine.setBounds(layout.toolkitLine);

    dividerYs = layout.dividerYs;
    dividerCount = layout.dividerCount;
}

void SettingsPanel::paint(juce::Graphics& g)
{
    // The fill comes first, then a 2 px accent strip down the left edge and a 1 px hairline down
    // the right.
    g.fillAll(themeColours.bg.panel);

    g.setColour(themeColours.accent.modRing);
    g.fillRect(0, 0, 2, getHeight());

    g.setColour(themeColours.border.hair);
    g.fillRect(getWidth() - 1, 0, 1, getHeight());

    // Dividers use the hairline colour made translucent and span the same 16 px inset as the
    // content. Until the first resized, dividerCount is 0 and none are drawn.
    g.setColour(themeColours.border.hair.withAlpha(static_cast<juce::uint8>(0x8c)));
    for (int i = 0; i < dividerCount; ++i)
        g.fillRect(16, dividerYs[static_cast<size_t>(i)], getWidth() - 32, 1);
}

bool SettingsPanel::isInterestedInFileDrag(const juce::StringArray& files)
{
    // Accepts the drag if any one file has a .json extension, even among other files.
    for (const auto& path : files)
        if (juce::File(path).hasFileExtension(".json"))
            return true;
    return false;
}

void SettingsPanel::filesDropped(const juce::StringArray& files, int, int)
{
    // Only the first .json file in the drop is reported, and all other files are ignored. With no
    // onThemeFileDropped set, the drop does nothing.
    for (const auto& path : files)
    {
        const juce::File file(path);
        if (file.hasFileExtension(".json"))
        {
            if (onThemeFileDropped)
                onThemeFileDropped(file);
            return;
        }
    }
}
} // namespace vastrel::ui::widgets
