#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// A captioned field: a small upper-case caption and, under it, one control (not owned) placed at
// (16, 52, width - 32, 44) in a box of at least 96 pixels. Draws no background.
class FieldBox : public juce::Component
{
public:
    explicit FieldBox(const juce::String& captionText);

    // Replaces the content; the previous one is only removed from this box, never deleted.
    void setContent(juce::Component* newContent);
    juce::Component* getContent() const { return content.getComponent(); }

    const juce::String& getCaption() const { return caption; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Rectangle<int> captionArea() const;

    juce::String caption;
    juce::Justification captionJustification = juce::Justification::centredLeft;
    juce::Component::SafePointer<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FieldBox)
};

// A field box built with its content in one step (a segment toggle under its caption).
class SegmentField : public FieldBox
{
public:
    SegmentField(const juce::String& captionText, juce::Component& segmentContent);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SegmentField)
};
} // namespace vastrel::ui::widgets
