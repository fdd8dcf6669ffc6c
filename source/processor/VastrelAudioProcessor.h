#pragma once

#include "engine/Voice.h"
#include "processor/LearnedValueHandOver.h"
#include "processor/NoteStack.h"
#include "processor/SwitchParameter.h"
#include "processor/VoiceParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace vastrel
{
// The object that hosts and the standalone wrapper create, drive and destroy. It owns everything
// that must outlive an editor: parameters, voice, note stack, MIDI-learn map, preset identity.
class VastrelAudioProcessor : public juce::AudioProcessor, public juce::Timer
{
public:
    VastrelAudioProcessor();
    ~VastrelAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Preset identity (message thread).
    juce::String getPresetName() const;
    juce::String getPresetSource() const;
    void setPresetName(const juce::String& name);
    void setPresetInfo(const juce::String& name, const juce::String& source);
    bool isPresetDirty() const noexcept { return presetDirty.load(std::memory_order_relaxed); }
    // For a sound that no longer matches the named preset without any parameter having been
    // turned, such as a preset auditioned in the browser.
    void markPresetDirty() noexcept { presetDirty.store(true, std::memory_order_relaxed); }

    // State as XML, for presets.
    std::unique_ptr<juce::XmlElement> captureState();
    void applyState(const juce::XmlElement& preset);
    void migrateLegacyParameters(juce::ValueTree& tree) const;
    static juce::ValueTree findParamChild(const juce::ValueTree& tree, const juce::String& parameterID);

    // MIDI learn (message thread).
    int indexOfParameter(const juce::String& parameterID) const;
    void armMidiLearn(const juce::String& parameterID);
    void cancelMidiLearn();
    bool isLearnArmedFor(const juce::String& parameterID) const;
    int getMidiLearnMapping(int controller) const;
    bool isLegato() const;

    // Modulation slots.
    int countActiveModulations() const;
    int findModulationSlot(int destination) const;

    float getCpuLoadPercent() const noexcept { return cpuLoadPercent.load(std::memory_order_relaxed); }
    // The tempo the host's play head gave at the last block, 0 when it gave none. Only the audio
    // thread may ask the play head; the editor reads the tempo here.
    float getHostTempo() const noexcept { return hostTempo.load(std::memory_order_relaxed); }
    const std::vector<juce::RangedAudioParameter*>& getParameterList() const noexcept { return parameterList; }

    // Hands learned-controller values and snapped switch values to the host and closes the undo
    // transaction (33 ms).
    void timerCallback() override;

    static constexpr int numControllers = 128;
    static constexpr int timerPeriodMs = 33;

private:
    class DirtyTracker : public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        explicit DirtyTracker(VastrelAudioProcessor& owner) : processor(owner) {}
        ~DirtyTracker() override = default;
        void parameterChanged(const juce::String& parameterID, float newValue) override;

    private:
        VastrelAudioProcessor& processor;
    };

    void loadInitPreset();
    void handOverPendingHostValues();
    void handOverLearnedValue(int index, float normalisedValue);
    void replaceParameterState(juce::ValueTree tree);
    void restoreMidiLearnMap(const juce::ValueTree& learn);
    void restoreUiState(const juce::ValueTree& ui);
    juce::ValueTree buildMidiLearnTree() const;
    juce::ValueTree buildUiStateTree() const;

    // Audio thread.
    void renderVoice(juce::AudioBuffer<float>& buffer, int from, int to);
    void handleMidiMessage(const juce::MidiMessage& message);
    void perform(const NoteStack::Action& action);
    void handleController(int controller, int value);
    void applyLearnedController(int controller, int value);
    void releaseAllNotes();
    float currentTempo(); // also publishes the host's tempo
    void updateCpuLoad(juce::int64 startTicks, int numSamples);

public:
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;
    Voice voice;

private:
    NoteStack heldNotes;
    std::vector<juce::RangedAudioParameter*> parameterList;
    std::vector<std::atomic<float>*> rawValues;
    std::vector<SwitchParameter*> switches;
    BoundParameter syncTempo, legato;
    std::array<std::atomic<int>, numControllers> midiLearnMap;
    std::atomic<int> learnArmedIndex{-1};
    std::unique_ptr<LearnedValueHandOver> learnedValues; // one per parameter of parameterList
    std::atomic<float> cpuLoadPercent{0.0f};
    std::atomic<float> hostTempo{0.0f};
    juce::CriticalSection presetInfoLock;
    juce::String presetName;
    juce::String presetSource;
    std::atomic<bool> presetDirty{false};
    int activeView = 0;
    std::atomic<bool> loadingState{false};
    std::atomic<bool> resetVoicesRequested{false};
    DirtyTracker dirtyTracker{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VastrelAudioProcessor)
};
} // namespace vastrel
