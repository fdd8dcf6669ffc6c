/*
 * Draws and drives the preset strip. layoutFor computes every piece's rectangle from the strip's
 * size alone, and paint, resized and mouseDown each call it afresh, so they always agree. The two
 * arrow buttons and the browse button forward clicks to the owner's callbacks. A left click in the
 * name area opens an in-place text editor, and a popup-menu click there opens the save and load
 * menu, whose result comes back through handleMenuResult. The rename editor is the one optional
 * piece of state: while it exists paint leaves the name to it, and every way out of a rename goes
 * through closeRenameEditor.
 */
#include "ui/widgets/PresetNavStrip.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::widgets
{
namespace
{
// Height of the position line; the arrows, the name and BROWSE share the row below it, which is at
// most rowHeight tall.
constexpr int firstLineHeight = 22;
constexpr int rowHeight = 44;
constexpr int arrowWidth = 44;
constexpr int gap = 8;
constexpr int browseWidth = 96;
// The name spans what the arrows, the gaps and BROWSE leave: 52 at the left, 148 at the right.
constexpr int nameLeft = arrowWidth + gap;
constexpr int nameRightMargin = arrowWidth + gap + browseWidth;

constexpr float arrowCorner = 2.0f;
constexpr float browseCorner = 4.0f;
constexpr float chevronWidth = 18.0f;
constexpr float chevronHeight = 22.0f;

// Insets by half a pixel so that a 1-pixel stroke lands on pixel centres and stays inside the
// component; the size is clamped at zero for components under a pixel wide or tall.
juce::Rectangle<float> strokeBounds(const juce::Component& c)
{
    return {0.5f, 0.5f, std::max(0.0f, c.getWidth() - 1.0f), std::max(0.0f, c.getHeight() - 1.0f)};
}

juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// The mark of a sound that differs from its preset; a line without a name carries none.
juce::String markFor(const juce::String& name, bool modified)
{
    return modified && name.isNotEmpty() ? " *" : "";
}
} // namespace

//==============================================================================
PresetNavStrip::ArrowButton::ArrowButton(int directionToPoint, const juce::String& buttonName)
    : juce::Button(buttonName), direction(directionToPoint)
{
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // Any direction other than 0 is both titled and drawn as next.
    setTitle(direction == 0 ? "Previous preset" : "Next preset");
}

void PresetNavStrip::ArrowButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool focused = hasKeyboardFocus(false);

    // Hover, press or keyboard focus switch the arrow to the shared control box look.
    if (highlighted || down || focused)
    {
        paintControlBox(g, bounds, highlighted, down, false, focused, isEnabled());
    }
    else
    {
        // At rest the arrows stay faint, so that the name between them leads.
        g.setColour(themeColours.bg.surface2.withAlpha(static_cast<juce::uint8>(0x1A)));
        g.fillRoundedRectangle(bounds, arrowCorner);
        g.setColour(themeColours.border.hair.withAlpha(static_cast<juce::uint8>(0x59)));
        g.drawRoundedRectangle(strokeBounds(*this), arrowCorner, 1.0f);
    }

    if (! isEnabled())
        g.setColour(themeColours.text.disabled);
    else
        g.setColour(highlighted ? themeColours.text.primary : themeColours.text.secondary);

    // Centres an 18 by 22 chevron box: at 44 by 22 it starts at (13, 0), and direction 1 puts the
    // tip at x 31 and the tail at x 13, so the chevron points right.
    const float left = (static_cast<float>(getWidth()) - chevronWidth) * 0.5f;
    const float top = (static_cast<float>(getHeight()) - chevronHeight) * 0.5f;
    const float tipX = direction == 1 ? left + chevronWidth : left;
    const float tailX = direction == 1 ? left : left + chevronWidth;

    juce::Path chevron;
    chevron.startNewSubPath(tailX, top);
    chevron.lineTo(tipX, top + chevronHeight * 0.5f);
    chevron.lineTo(tailX, top + chevronHeight);
    // A highlighted arrow gets a heavier stroke as well as the brighter colour.
    g.strokePath(chevron, juce::PathStrokeType(highlighted ? 1.5f : 1.25f));
}

//==============================================================================
PresetNavStrip::BrowseButton::BrowseButton() : juce::Button("browse")
{
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTitle("Browse presets");
}

void PresetNavStrip::BrowseButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour(themeColours.bg.surface2);
    // The hover and press overlays are painted over the base fill, so a button that is both
    // hovered and pressed shows both.
    g.fillRoundedRectangle(bounds, browseCorner);
    if (highlighted)
    {
        g.setColour(overlayHover);
        g.fillRoundedRectangle(bounds, browseCorner);
    }
    if (down)
    {
        g.setColour(overlayPressed);
        g.fillRoundedRectangle(bounds, browseCorner);
    }

    const bool focused = hasKeyboardFocus(false);
    // Focus swaps the hairline for a 2-pixel border in the focus colour.
    g.setColour(focused ? themeColours.border.focus : themeColours.border.hair);
    g.drawRoundedRectangle(strokeBounds(*this), browseCorner, focused ? 2.0f : 1.0f);

    g.setColour(themeColours.text.primary);
    g.setFont(fontForRole(roleCaption));
    g.drawText(styledText(roleCaption, "BROWSE"), getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
PresetNavStrip::Layout PresetNavStrip::layoutFor(int width, int height)
{
    // Example at the default 312 by 44: the first line is 22 tall and the row is min(44 - 22, 44)
    // = 22. The name is 312 - 148 - 52 = 112 wide at x 52, so next starts at 164 and BROWSE at
    // 216. A strip shorter than 22 gives the first line all its height and the row none.
    const int top = std::min(height, firstLineHeight);
    const int rowH = std::max(0, std::min(height - firstLineHeight, rowHeight));
    const int nameWidth = width - nameRightMargin - nameLeft;

    Layout layout;
    layout.firstLine = {nameLeft, 0, nameWidth, top};
    layout.prev = {0, top, arrowWidth, rowH};
    layout.name = {nameLeft, top, nameWidth, rowH};
    layout.next = {width - nameRightMargin, top, arrowWidth, rowH};
    layout.browse = {width - browseWidth, top, browseWidth, rowH};
    return layout;
}

PresetNavStrip::PresetNavStrip()
{
    // The buttons are members, so they are added as children without being owned through the
    // component tree.
    for (auto* button : {static_cast<juce::Button*>(&prevButton), static_cast<juce::Button*>(&nextButton),
                         static_cast<juce::Button*>(&browseButton)})
        addAndMakeVisible(button);

    // Each click forwards to its callback; an empty callback is skipped, so a strip with nothing
    // wired in does nothing.
    prevButton.onClick = [this] { juce::NullCheckedInvocation::invoke(onPrev); };
    nextButton.onClick = [this] { juce::NullCheckedInvocation::invoke(onNext); };
    browseButton.onClick = [this] { juce::NullCheckedInvocation::invoke(onBrowse); };

    setTooltip(utf8("Click name to rename \xc2\xb7 right-click for Save / Load / Reveal folder"));
    setSize(312, 44);
}

// Going through closeRenameEditor detaches the editor from this listener before it is deleted,
// rather than leaving it listening until the members are destroyed.
PresetNavStrip::~PresetNavStrip()
{
    closeRenameEditor();
}

// The values are stored without checks and shown as given; repaint updates the position line.
void PresetNavStrip::setPosition(int position, int count)
{
    presetPosition = position;
    presetCount = count;
    repaint();
}

void PresetNavStrip::setDisplayName(const juce::String& name, bool isModified)
{
    nameText = name;
    modified = isModified;
    repaint();
}

juce::String PresetNavStrip::getPositionText() const
{
    // Pads each number to two digits, so position 5 of 64 reads "PRESET 05 / 64"; a number of
    // three digits prints in full.
    return juce::String::formatted("PRESET %02d / %02d", presetPosition, presetCount);
}

juce::String PresetNavStrip::getDisplayedName() const
{
    return nameText + markFor(nameText, modified);
}

juce::String PresetNavStrip::fitNameLine(const juce::String& name, bool isModified, const juce::Font& font, float width)
{
    const auto mark = markFor(name, isModified);
    const auto fits = [&font, width](const juce::String& line) { return font.getStringWidthFloat(line) <= width; };
    if (fits(name + mark))
        return name + mark;

    // The name gives up letters from its end; the mark stays, so that a modified sound never looks
    // like the preset.
    const juce::String ellipsis("...");
    // Tries ever shorter prefixes, starting one letter short of the full name. trimEnd drops a
    // space left at the cut, so "Warm Pad" at length 5 gives "Warm..." rather than "Warm ...".
    // Length 0 is never tried.
    for (int length = name.length() - 1; length > 0; --length)
    {
        const auto line = name.substring(0, length).trimEnd() + ellipsis + mark;
        if (fits(line))
            return line;
    }
    // When even a one-letter prefix does not fit, the bare ellipsis with the mark is tried, then
    // the mark alone without its leading space. An unmodified name that fails every test therefore
    // ends as an empty line.
    return fits(ellipsis + mark) ? ellipsis + mark : mark.trimStart();
}

juce::String PresetNavStrip::getPaintedNameLine() const
{
    // Uses the same name rectangle as paint, so the line returned is exactly the line paint draws.
    const auto area = layoutFor(getWidth(), getHeight()).name;
    return fitNameLine(nameText, modified, fontForRole(roleSectionHeader), static_cast<float>(area.getWidth()));
}

//==============================================================================
void PresetNavStrip::beginRename()
{
    // A rename that is already open is closed without committing before the new editor replaces
    // it.
    closeRenameEditor();

    renameEditor = std::make_unique<TextField>();
    auto& editor = *renameEditor;
    editor.styleWith(
        [](TextField& field)
        {
            styleTextEditor(field, fontForRole(roleBody), themeColours.bg.surface, themeColours.accent.primary,
                            themeColours.accent.primary, themeColours.text.primary,
                            themeColours.accent.primary.withAlpha(static_cast<juce::uint8>(0x4C)));
        });
    editor.setIndents(2, 0);
    editor.setJustification(juce::Justification::centredLeft);
    // Starts from nameText, which never carries the modified mark.
    editor.setText(nameText, true);
    editor.addListener(this);
    editor.onCommitFromOutside = [this] { commitRename(); };

    addAndMakeVisible(editor);
    // resized has to run after renameEditor is set, because it only places the editor while the
    // member is non-null.
    resized();
    // Selecting everything before taking focus lets the first keystroke replace the whole name.
    editor.selectAll();
    editor.grabKeyboardFocus();
    editor.commitOnPressesOutside();
    // The repaint makes paint stop drawing the name under the editor.
    repaint();
}

void PresetNavStrip::commitRename()
{
    // Return, focus loss and a press outside can all call this. Once the editor is closed, each
    // later call finds it null and returns.
    if (renameEditor == nullptr)
        return;

    // The text is read before closing, because closing destroys the editor.
    const auto text = renameEditor->getText().trim();
    closeRenameEditor();

    // A blank or all-space name is dropped: the editor still closes and the old name stays.
    if (text.isNotEmpty())
    {
        // nameText changes at once, so the strip shows the new name even before the owner pushes
        // it back.
        nameText = text;
        juce::NullCheckedInvocation::invoke(onRename, text);
    }
}

void PresetNavStrip::cancelRename()
{
    closeRenameEditor();
}

void PresetNavStrip::closeRenameEditor()
{
    // The member is cleared before the editor goes: deleting a focused editor reports a focus loss,
    // which must find no rename in progress.
    if (auto editor = std::move(renameEditor))
    {
        editor->removeListener(this);
        editor->handKeysBackTo(*this);
        editor.reset();
        // renameEditor is already null here, so resized only lays out the buttons, and the repaint
        // brings the painted name back.
        resized();
        repaint();
    }
}

void PresetNavStrip::textEditorReturnKeyPressed(juce::TextEditor&)
{
    commitRename();
}

void PresetNavStrip::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    cancelRename();
}

// Losing the keys commits the rename, as Return does, rather than cancelling it.
void PresetNavStrip::textEditorFocusLost(juce::TextEditor&)
{
    commitRename();
}

//==============================================================================
juce::PopupMenu PresetNavStrip::createMenu()
{
    // The item ids come from MenuItem, which handleMenuResult switches on.
    juce::PopupMenu menu;
    menu.addItem(saveItem, "Save preset");
    menu.addItem(saveAsItem, utf8("Save preset as\xe2\x80\xa6"));
    menu.addSeparator();
    menu.addItem(loadItem, utf8("Load preset from file\xe2\x80\xa6"));
    menu.addSeparator();
    menu.addItem(revealItem, "Reveal user preset folder");
    return menu;
}

// Zero, which a dismissed menu yields, and any unknown id fall through to the default and do
// nothing.
void PresetNavStrip::handleMenuResult(int itemId)
{
    switch (itemId)
    {
    case saveItem:
        juce::NullCheckedInvocation::invoke(onSave);
        break;
    case saveAsItem:
        juce::NullCheckedInvocation::invoke(onSaveAs);
        break;
    case loadItem:
        juce::NullCheckedInvocation::invoke(onLoad);
        break;
    case revealItem:
        juce::NullCheckedInvocation::invoke(onReveal);
        break;
    default:
        break;
    }
}

void PresetNavStrip::mouseDown(const juce::MouseEvent& event)
{
    // Only the name area reacts here; clicks on the position line or the gaps do nothing, and the
    // buttons take their own clicks.
    if (! layoutFor(getWidth(), getHeight()).name.contains(event.getPosition()))
        return;

    if (! event.mods.isPopupMenu())
    {
        beginRename();
        return;
    }

    // The menu is shown asynchronously, so this call returns before a choice is made. The
    // SafePointer lets a strip that is deleted while the menu is open ignore the late result.
    createMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                               [safeThis = juce::Component::SafePointer<PresetNavStrip>(this)](int itemId)
                               {
                                   if (safeThis != nullptr)
                                       safeThis->handleMenuResult(itemId);
                               });
}

void PresetNavStrip::paint(juce::Graphics& g)
{
    const auto layout = layoutFor(getWidth(), getHeight());

    g.setFont(fontForRole(roleSmallCaption));
    g.setColour(themeColours.text.tertiary);
    g.drawText(styledText(roleSmallCaption, getPositionText()), layout.firstLine, juce::Justification::centredLeft,
               true);

    // While renaming, the editor covers the name area, so only the position line is drawn.
    if (isRenaming())
        return;

    // The name keeps its own letter case, though its text role is a capitals one. The line is
    // already shortened to fit; the clip only guards widths too small for the mark itself.
    const juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(layout.name);
    g.setFont(fontForRole(roleSectionHeader));
    g.setColour(themeColours.text.primary);
    g.drawText(getPaintedNameLine(), layout.name, juce::Justification::centredLeft, false);
}

void PresetNavStrip::resized()
{
    const auto layout = layoutFor(getWidth(), getHeight());
    prevButton.setBounds(layout.prev);
    nextButton.setBounds(layout.next);
    browseButton.setBounds(layout.browse);
    // While a rename is open, the editor always follows the name rectangle.
    if (renameEditor != nullptr)
        renameEditor->setBounds(layout.name);
}
} // namespace vastrel::ui::widgets
