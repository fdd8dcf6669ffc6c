#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vastrel::ui::widgets
{
// One row of the source chip's assign menu: the item, the destination code it routes to, its text.
struct AssignMenuRow
{
    int itemId;
    int destination;
    const char* text;
};

// The 14 destinations a source chip offers, in menu order.
extern const std::array<AssignMenuRow, 14> assignMenuTable;

// The handle of one modulation source: dragged onto a knob or value chip it routes the source
// there (its drag description is the source key), clicked or given Return or Space it offers the
// destinations in a menu. Routing goes through the one assign rule. Message thread only.
class SourceChip : public juce::Component
{
public:
    SourceChip(const juce::String& sourceKey, const juce::String& label);
    ~SourceChip() override;

    // The state the assign menu writes into; until it is set the chip drags but opens no menu.
    // Not owned: it must outlive the chip (the processor's does).
    void setValueTreeState(juce::AudioProcessorValueTreeState* state);

    void showAssignMenu();
    juce::PopupMenu buildAssignMenu() const;
    // The menu's answer: routes the source to the row's destination; nothing for 0 (dismissed).
    void handleAssignMenuResult(int itemId);

    const juce::String& getSourceKey() const { return sourceKey; }
    juce::var getDragDescription() const { return sourceKey; }
    bool isDragging() const { return dragging; }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    // The box's focus ring follows the keys at once.
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

    static constexpr int defaultWidth = 156;
    static constexpr int defaultHeight = 44;

private:
    juce::String sourceKey;
    juce::String label;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    bool dragging = false;
    bool hovered = false;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceChip)
};
} // namespace vastrel::ui::widgets
