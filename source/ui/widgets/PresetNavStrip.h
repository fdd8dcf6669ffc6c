#pragma once

#include "ui/widgets/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vastrel::ui::widgets
{
// The header's preset strip: "PRESET 05 / 64" above the preset's name, arrows on either side of
// the name, BROWSE at the right; a click on the name renames it in place (Return, a press anywhere
// else in the window or the loss of the keys commits the rename, Escape drops it), a right-click
// opens the menu of saving, loading and revealing the user folder. It holds no preset logic: every
// action is a callback, and the editor pushes position, count and name back in.
class PresetNavStrip : public juce::Component, public juce::SettableTooltipClient, private juce::TextEditor::Listener
{
public:
    class ArrowButton : public juce::Button
    {
    public:
        // Direction 0 points left (previous), 1 right (next).
        ArrowButton(int direction, const juce::String& buttonName);
        int getDirection() const noexcept { return direction; }
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    private:
        int direction;
    };

    class BrowseButton : public juce::Button
    {
    public:
        BrowseButton();
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    };

    // Every piece's bounds for a strip of the given size; resized, paint and the mouse read it.
    struct Layout
    {
        juce::Rectangle<int> firstLine, prev, name, next, browse;
    };
    static Layout layoutFor(int width, int height);

    // The right-click menu's item ids.
    enum MenuItem
    {
        saveItem = 1,
        saveAsItem = 2,
        loadItem = 3,
        revealItem = 4
    };

    PresetNavStrip();
    ~PresetNavStrip() override;

    std::function<void()> onPrev, onNext, onBrowse;
    std::function<void(juce::String)> onRename; // a committed rename with a name that is not blank
    std::function<void()> onSave, onSaveAs, onLoad, onReveal;

    void setPosition(int position, int count);

    // The preset's name and whether the sound differs from the saved one; a modified name is shown
    // with " *", and a rename starts from the name alone, so the mark never becomes part of it.
    void setDisplayName(const juce::String& name, bool modified);

    juce::String getPositionText() const;
    juce::String getDisplayedName() const; // with the mark

    // The name line as a line of this width shows it in this font: the name, shortened with an
    // ellipsis when the line is too narrow, then the mark, which is never cut while it applies.
    static juce::String fitNameLine(const juce::String& name, bool modified, const juce::Font& font, float width);
    // The name line as the strip paints it at its present size.
    juce::String getPaintedNameLine() const;
    const juce::String& getPresetName() const noexcept { return nameText; }
    int getPresetPosition() const noexcept { return presetPosition; }
    int getPresetCount() const noexcept { return presetCount; }

    juce::Button& getBrowseButton() noexcept { return browseButton; }

    bool isRenaming() const noexcept { return renameEditor != nullptr; }
    TextField* getRenameEditor() const noexcept { return renameEditor.get(); }
    void beginRename();
    void commitRename();
    void cancelRename();

    static juce::PopupMenu createMenu();
    void handleMenuResult(int itemId);

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;
    void closeRenameEditor();

    int presetPosition = 1;
    int presetCount = 1;
    juce::String nameText;
    bool modified = false;
    ArrowButton prevButton{0, "prev"};
    ArrowButton nextButton{1, "next"};
    BrowseButton browseButton;
    std::unique_ptr<TextField> renameEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetNavStrip)
};
} // namespace vastrel::ui::widgets
