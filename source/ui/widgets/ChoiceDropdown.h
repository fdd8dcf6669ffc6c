#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vastrel::ui::widgets
{
// A dropdown for a choice parameter, or, unbound, for a list its owner fills and handles. The
// bound form writes each pick as one complete host gesture and follows the parameter through a
// juce::ComboBoxParameterAttachment.
class ChoiceDropdown : public juce::Component
{
public:
    // Unbound: the owner adds items and listens to the combo box itself.
    explicit ChoiceDropdown(const juce::String& title);

    // Bound to the choice parameter with this ID: one item per choice, upper-cased, id = index + 1.
    ChoiceDropdown(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                   const juce::String& title);

    ~ChoiceDropdown() override;

    // Title and tooltip of the combo box, and the help text "Choose <title in lower case>.".
    void setTitle(const juce::String& title);

    // Smaller text and narrower insets (the look-and-feel's compact style).
    void setCompact();

    // Wide enough for the widest item, with room for the insets and the chevron.
    int getIdealWidth() const;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    const juce::ComboBox& getComboBox() const noexcept { return comboBox; }

    void addItem(const juce::String& text, int itemId);
    void setSelectedId(int itemId); // no notification
    int getSelectedId() const;
    void setJustificationType(juce::Justification justification);

    void resized() override;

private:
    void bindTo(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    juce::ComboBox comboBox;
    // Declared after the combo box so that it goes first: it unregisters from the box.
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChoiceDropdown)
};
} // namespace vastrel::ui::widgets
