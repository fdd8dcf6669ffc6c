#pragma once

#include "ui/widgets/CoalescedParameterListener.h"
#include "ui/widgets/ParameterAccess.h"
#include "ui/widgets/TypedValueField.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vastrel::ui::widgets
{
// The drive amount as the drive card shows it: one decimal, the ASCII minus, " dB".
juce::String formatDriveAmount(double decibels);

// The drive stage's transfer curve for the current drive and mode, and a control for the drive:
// a vertical drag (one gesture, 200 px over the whole range, up raises it) or a typed value after a
// double-click. It repaints when drive or mode change (through its listener) and after edits only.
class DriveThumbnail : public juce::Component
{
public:
    using ParamListener = CoalescedParameterListener;

    static constexpr int pointCount = 96;
    static constexpr float pixelsPerRange = 200.0f;

    explicit DriveThumbnail(juce::AudioProcessorValueTreeState& state);
    ~DriveThumbnail() override;

    // Opens the inline editor on the drive as the card shows it, "6.0 dB" (replacing one that is
    // open); nothing without a drive parameter.
    void openValueEditor();
    // Applies the typed value inside one gesture and closes the editor. It is read as the knobs read
    // theirs (a number without a unit in dB), held inside the range; text that reads as no number,
    // or the text as it opened, changes nothing.
    void commitValueEdit();
    TypedValueField* getValueEditor() const noexcept { return valueEditor.get(); }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

private:
    // Commits or cancels through the editor's listener, which tolerates the editor being deleted
    // inside its own callback.
    class EditorListener : public juce::TextEditor::Listener
    {
    public:
        explicit EditorListener(DriveThumbnail& owner) : thumbnail(owner) {}
        void textEditorReturnKeyPressed(juce::TextEditor&) override { thumbnail.commitValueEdit(); }
        void textEditorFocusLost(juce::TextEditor&) override { thumbnail.commitValueEdit(); }
        void textEditorEscapeKeyPressed(juce::TextEditor&) override;

    private:
        DriveThumbnail& thumbnail;
    };

    void closeValueEditor();

    juce::RangedAudioParameter* drive = nullptr;
    juce::RangedAudioParameter* mode = nullptr;
    bool dragging = false;
    int dragStartY = 0;
    float dragStartValue = 0.0f;
    ParameterGesture dragGesture;
    EditorListener editorListener{*this};
    std::unique_ptr<TypedValueField> valueEditor;
    std::unique_ptr<ParamListener> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DriveThumbnail)
};
} // namespace vastrel::ui::widgets
