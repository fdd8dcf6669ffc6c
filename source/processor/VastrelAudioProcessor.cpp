#include "processor/VastrelAudioProcessor.h"

#include "presets/Catalogue.h"
#include "presets/EmbeddedResources.h"
#include "ui/Editor.h"

namespace vastrel
{

namespace
{
const juce::String initPresetFile{"init_clean.xml"};
const juce::String initPresetFallbackName{"init clean"};
// Hosts list the one program by this name (and a VST3 validator fails a program without one).
const juce::String programName{"Default"};
} // namespace

VastrelAudioProcessor::VastrelAudioProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Out", juce::AudioChannelSet::stereo(), true))
    , apvts(*this, &undoManager, "PARAMS", createParameterLayout())
    , voice(bindVoiceParameters(apvts))
{
    for (auto& entry : midiLearnMap)
        entry.store(-1, std::memory_order_relaxed);

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        parameterList.push_back(ranged);
        rawValues.push_back(ranged != nullptr ? apvts.getRawParameterValue(ranged->paramID) : nullptr);
        if (auto* onOff = dynamic_cast<SwitchParameter*>(parameter))
            switches.push_back(onOff);
    }

    syncTempo = bindParameter(apvts, "lfoSyncBpm");
    legato = bindParameter(apvts, "legato");
    learnedValues = std::make_unique<LearnedValueHandOver>(parameterList.size());

    for (auto* parameter : parameterList)
        if (parameter != nullptr)
            apvts.addParameterListener(parameter->paramID, &dirtyTracker);

    loadInitPreset();
    startTimer(timerPeriodMs);
}

VastrelAudioProcessor::~VastrelAudioProcessor()
{
    stopTimer();

    for (auto* parameter : parameterList)
        if (parameter != nullptr)
            apvts.removeParameterListener(parameter->paramID, &dirtyTracker);
}

void VastrelAudioProcessor::DirtyTracker::parameterChanged(const juce::String&, float)
{
    if (! processor.loadingState.load(std::memory_order_acquire))
        processor.presetDirty.store(true, std::memory_order_relaxed);
}

//==============================================================================
const juce::String VastrelAudioProcessor::getName() const
{
    return "Vastrel";
}

void VastrelAudioProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    voice.prepare(sampleRate, samplesPerBlock);

    const int latency = voice.getLatencySamples();
    if (latency != getLatencySamples())
        setLatencySamples(latency);

    heldNotes.clear();
}

void VastrelAudioProcessor::releaseResources() {}

double VastrelAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool VastrelAudioProcessor::acceptsMidi() const
{
    return true;
}
bool VastrelAudioProcessor::producesMidi() const
{
    return false;
}
bool VastrelAudioProcessor::supportsMPE() const
{
    return false;
}
bool VastrelAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* VastrelAudioProcessor::createEditor()
{
    return new ui::Editor(*this);
}

bool VastrelAudioProcessor::hasEditor() const
{
    return true;
}

// Presets are not exposed to hosts as programs.
int VastrelAudioProcessor::getNumPrograms()
{
    return 1;
}
int VastrelAudioProcessor::getCurrentProgram()
{
    return 0;
}
void VastrelAudioProcessor::setCurrentProgram(int) {}
const juce::String VastrelAudioProcessor::getProgramName(int)
{
    return programName;
}
void VastrelAudioProcessor::changeProgramName(int, const juce::String&) {}

bool VastrelAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}

//==============================================================================
juce::String VastrelAudioProcessor::getPresetName() const
{
    const juce::ScopedLock lock(presetInfoLock);
    return presetName;
}

juce::String VastrelAudioProcessor::getPresetSource() const
{
    const juce::ScopedLock lock(presetInfoLock);
    return presetSource;
}

void VastrelAudioProcessor::setPresetName(const juce::String& name)
{
    const juce::ScopedLock lock(presetInfoLock);
    presetName = name;
}

void VastrelAudioProcessor::setPresetInfo(const juce::String& name, const juce::String& source)
{
    {
        const juce::ScopedLock lock(presetInfoLock);
        presetName = name;
        presetSource = source;
    }
    presetDirty.store(false, std::memory_order_relaxed);
}

void VastrelAudioProcessor::loadInitPreset()
{
    auto preset = presets::loadEmbeddedXml(initPresetFile);
    if (preset == nullptr)
        return;

    applyState(*preset);

    auto name = initPresetFallbackName;
    const presets::Catalogue catalogue;
    if (const auto* entry = catalogue.findEntry(initPresetFile))
        name = entry->displayName;

    setPresetInfo(name, "factory:" + initPresetFile);
}

//==============================================================================
void VastrelAudioProcessor::timerCallback()
{
    handOverPendingHostValues();
    for (auto* onOff : switches)
        onOff->reportSnappedValueToHost();

    // Host automation flushes into the parameter tree through the undo manager; closing the
    // transaction here lets the manager drop old history instead of growing one transaction
    // for ever.
    undoManager.beginNewTransaction();
}

// Also run before any save, so that a state taken within 33 ms of a controller move holds it.
void VastrelAudioProcessor::handOverPendingHostValues()
{
    learnedValues->handOver(
        [this](size_t index, float normalisedValue)
        {
            if (index < parameterList.size() && parameterList[index] != nullptr)
                handOverLearnedValue(static_cast<int>(index), juce::jlimit(0.0f, 1.0f, normalisedValue));
        });
}

void VastrelAudioProcessor::handOverLearnedValue(int index, float normalisedValue)
{
    auto* parameter = parameterList[static_cast<size_t>(index)];
    auto* raw = rawValues[static_cast<size_t>(index)];
    const float target = parameter->convertFrom0to1(normalisedValue);
    const bool changesParameter = parameter->convertFrom0to1(parameter->getValue()) != target;

    // The audio thread has already stored the learned value as the raw value, so the parameter
    // state would compare equal, skip its listeners and never write its tree. Offsetting the
    // stored value by a millionth (inaudible, and overwritten by the call below) makes the host
    // notification reach the listeners, the dirty flag and the saved state like any other change.
    if (changesParameter && raw != nullptr)
        raw->store(target + std::max(std::abs(target), 1.0f) * 1.0e-6f, std::memory_order_relaxed);

    parameter->setValueNotifyingHost(normalisedValue);
}

} // namespace vastrel

// Both deliverables obtain the processor here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vastrel::VastrelAudioProcessor();
}
