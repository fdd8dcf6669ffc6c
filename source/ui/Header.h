#pragma once

#include "ui/widgets/CoalescedParameterListener.h"
#include "ui/widgets/PresetNavStrip.h"
#include "ui/widgets/TabButton.h"
#include "ui/widgets/TypedValueField.h"
#include "ui/widgets/ValueChip.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui
{
// The editor's top bar: logo and title, the preset strip, the octave shift, glide, LEGATO, the
// tempo, settings and the master volume. Preset and settings requests go to the editor through
// callbacks; everything else it edits directly, with host gestures.
class Header : public juce::Component
{
public:
    // The tempo the LFO syncs to: the host's while it gives one, else the "lfoSyncBpm" parameter,
    // which a double-click or Return lets the user type. Bright only while the LFO runs in a synced
    // mode.
    class TransportBpmDisplay : public juce::Component,
                                public juce::SettableTooltipClient,
                                private juce::TextEditor::Listener
    {
    public:
        static constexpr double minTempo = 40.0;
        static constexpr double maxTempo = 240.0;

        explicit TransportBpmDisplay(juce::AudioProcessorValueTreeState* parameterState);
        ~TransportBpmDisplay() override;

        // The text the display shows for a tempo: one decimal below 100, whole numbers from 100
        // up unless the tempo has a fraction (98.5, 99.0, 100, 128.5).
        static juce::String formatTempo(double tempo);

        void setTempo(double newTempo);
        void setSynced(bool isSynced);
        void setEditable(bool canEdit);
        double getTempo() const noexcept { return tempo; }
        bool isSynced() const noexcept { return synced; }

        void beginEdit();
        void commitEdit(bool apply);
        void cancelEdit();
        widgets::TypedValueField* getInlineEditor() const noexcept { return inlineEditor.get(); }

        void mouseDoubleClick(const juce::MouseEvent& event) override;
        bool keyPressed(const juce::KeyPress& key) override;
        // The focus outline follows the keys at once.
        void focusGained(FocusChangeType cause) override;
        void focusLost(FocusChangeType cause) override;
        void paint(juce::Graphics& g) override;
        void resized() override;

    private:
        void textEditorReturnKeyPressed(juce::TextEditor&) override;
        void textEditorEscapeKeyPressed(juce::TextEditor&) override;
        void textEditorFocusLost(juce::TextEditor&) override;
        void writeTempoParameter(double value);

        juce::AudioProcessorValueTreeState* state;
        bool editable = false;
        bool synced = false;
        double tempo = 120.0;
        std::unique_ptr<widgets::TypedValueField> inlineEditor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransportBpmDisplay)
    };

    // "−1" and "+1" beside the octave label.
    class StepChip : public juce::Button
    {
    public:
        explicit StepChip(const juce::String& chipText);
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    };

    class SettingsButton : public juce::Button
    {
    public:
        SettingsButton();
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    };

    // Every child's bounds; fixed, whatever the header's size.
    struct Layout
    {
        juce::Rectangle<int> strip, octaveLabel, octaveDown, octaveUp, glide, legato, tempo, settings, master;
    };
    static const Layout layout;

    explicit Header(VastrelAudioProcessor& processor);
    ~Header() override;

    std::function<void()> onPrevPreset, onNextPreset, onBrowse, onSettings;

    // "OCT 0" for index 2; below it "OCT −n", above "OCT +n".
    static juce::String formatOctaveLabel(int index);
    // The master chip's text: "−∞ dB" at -59.5 dB and below, else one decimal and " dB".
    static juce::String formatMasterGain(double decibels);
    // The glide chip's text: 0 ms below half a millisecond, whole milliseconds, then seconds.
    static juce::String formatGlideTime(double seconds);

    void refreshTempo();
    void refreshOctaveLabel();
    void stepOctave(int delta);

    void showPresetName(const juce::String& name, bool modified);
    void showPresetPosition(int position, int count);

    widgets::PresetNavStrip& getNavigationStrip() noexcept { return navStrip; }
    juce::Button& getSettingsButton() noexcept { return settingsButton; }
    TransportBpmDisplay& getTempoDisplay() noexcept { return tempoDisplay; }
    const juce::Label& getOctaveLabel() const noexcept { return octaveLabel; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void paintLogo(juce::Graphics& g);

    VastrelAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    widgets::PresetNavStrip navStrip;
    StepChip octaveDown;
    StepChip octaveUp{"+1"};
    juce::Label octaveLabel;
    widgets::ValueChip glideChip;
    widgets::TabButton legatoToggle{"LEGATO"};
    TransportBpmDisplay tempoDisplay;
    widgets::ValueChip masterChip;
    SettingsButton settingsButton;
    std::unique_ptr<juce::ButtonParameterAttachment> legatoAttachment;
    // Parameter listeners may be called on the audio thread: they only ask for a refresh.
    std::unique_ptr<widgets::CoalescedParameterListener> octaveListener;
    widgets::CoalescedParameterListener syncListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Header)
};
} // namespace vastrel::ui
