#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui
{
// The look of the editor's stock JUCE widgets: buttons and combo boxes share the control surface of
// paintControlBox, text comes in the text roles, colours from the palette at paint time. Holds no
// state and sets no colour ids: everything not overridden here is LookAndFeel_V4's dark scheme.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    // A combo box whose properties hold this with a true value is drawn compact (smaller text,
    // narrower insets).
    static const juce::Identifier compactChoiceProperty;

    static bool isCompactChoice(const juce::ComboBox& box);

    // Button methods
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;

    // Alert window methods
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& textLayout) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Pop-up menu methods
    juce::Font getPopupMenuFont() override;

    // Combo box methods
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    // Where an alert with an icon draws it: wholly inside the window, in the column that the alert
    // keeps free left of its text, its top level with the title's.
    static juce::Rectangle<float> alertIconArea(const juce::AlertWindow& alert);

    // Label methods
    juce::Font getLabelFont(juce::Label& label) override;

    // Slider methods
    juce::Font getSliderPopupFont(juce::Slider& slider) override;
};
} // namespace vastrel::ui
