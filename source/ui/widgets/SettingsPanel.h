#pragma once

#include "ui/widgets/SectionHeader.h"
#include "ui/widgets/TabButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace vastrel::ui::widgets
{
// The editor's settings overlay: scale, tooltips, colour theme, the themes and user preset folders,
// and the about line. It keeps no settings: every control reports through a callback and the editor
// pushes the current values back through setScale, setTooltipsShown and setTheme.
class SettingsPanel : public juce::Component, public juce::FileDragAndDropTarget
{
public:
    static constexpr std::array<float, 4> scaleSteps{0.75f, 1.0f, 1.25f, 1.5f};
    static constexpr int scaleRadioGroup = 7331;
    static constexpr int tooltipsRadioGroup = 7332;
    static constexpr int maxDividers = 5;

    // Every child's bounds and the section dividers for one panel size.
    struct Layout
    {
        juce::Rectangle<int> titleHeader, closeButton, subtitle;
        juce::Rectangle<int> displayHeader, scaleCaption, tooltipsCaption, tooltipsOn, tooltipsOff;
        std::array<juce::Rectangle<int>, 4> scaleButtons;
        juce::Rectangle<int> appearanceHeader, themeCaption, themeChoice, importButton, themesFolderButton;
        juce::Rectangle<int> presetsHeader, userPresetsCaption, userPresetFolderButton;
        juce::Rectangle<int> aboutHeader, versionLine, toolkitLine;
        std::array<int, maxDividers> dividerYs{};
        int dividerCount = 0;
    };

    static Layout layoutFor(int width, int height);

    SettingsPanel();
    ~SettingsPanel() override;

    std::function<void(float)> onScaleSelected;
    std::function<void(bool)> onTooltipsChanged;
    std::function<void()> onRevealUserPresets;
    std::function<void(const juce::String&)> onThemeSelected; // a built-in key, or empty
    std::function<void()> onImportTheme;
    std::function<void()> onRevealThemes;
    std::function<void(const juce::File&)> onThemeFileDropped;
    std::function<void()> onClose;

    // Mark the scale button of this step (none for a scale off the steps), without notification.
    void setScale(float scale);
    // The steps above `largest` make a window larger than the screen: their buttons are dimmed,
    // cannot be clicked and say why in their tooltips. `largest` and the steps below it stay.
    void setLargestFittingScale(float largest);
    bool isScaleAvailable(size_t index) const { return scaleButtons[index]->isEnabled(); }
    // "150% editor scale", or with " (the screen is too small for it)" for a step that does not fit.
    static juce::String scaleTooltip(float step, bool available);
    void setTooltipsShown(bool shown);
    // Select the built-in theme with this key, "Custom" for "custom", or nothing ("Theme").
    void setTheme(const juce::String& key);

    // 1-based position among the built-in themes ("untitled" reads as "velvetReactor"); 0 if none.
    static int themeIndexForKey(const juce::String& key);
    // The key of built-in theme number id (1..18), else empty.
    static juce::String themeKeyForId(int id);
    // "Vastrel 0.2.36"
    static juce::String versionText();

    // The controls, for the editor's tests and the review sheet.
    TabButton& getScaleButton(size_t index) { return *scaleButtons[index]; }
    TabButton& getTooltipsOnButton() { return tooltipsOn; }
    TabButton& getTooltipsOffButton() { return tooltipsOff; }
    juce::ComboBox& getThemeChoice() { return themeChoice; }
    juce::TextButton& getCloseButton() { return closeButton; }
    juce::TextButton& getImportButton() { return importButton; }
    juce::TextButton& getThemesFolderButton() { return themesFolderButton; }
    juce::TextButton& getUserPresetFolderButton() { return userPresetFolderButton; }
    const juce::Label& getVersionLine() const { return versionLine; }
    const juce::Label& getToolkitLine() const { return toolkitLine; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

private:
    void buildDisplaySection();
    void buildAppearanceSection();
    void buildPresetsSection();

    SectionHeader titleHeader;
    juce::Label subtitle;
    juce::TextButton closeButton;
    SectionHeader displayHeader;
    juce::Label scaleCaption;
    juce::Label tooltipsCaption;
    std::array<std::unique_ptr<TabButton>, 4> scaleButtons;
    TabButton tooltipsOn{"On"};
    TabButton tooltipsOff{"Off"};
    SectionHeader appearanceHeader;
    juce::Label themeCaption;
    juce::ComboBox themeChoice;
    juce::TextButton importButton;
    juce::TextButton themesFolderButton;
    SectionHeader presetsHeader;
    juce::Label userPresetsCaption;
    juce::TextButton userPresetFolderButton;
    SectionHeader aboutHeader;
    juce::Label versionLine;
    juce::Label toolkitLine;

    std::array<int, maxDividers> dividerYs{};
    int dividerCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsPanel)
};
} // namespace vastrel::ui::widgets
