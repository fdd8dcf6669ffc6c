// The processor's audio-thread side: block processing, the monophonic note stack, controllers
// and MIDI learn. Nothing here allocates, locks or throws.
#include "processor/VastrelAudioProcessor.h"

namespace vastrel
{

namespace
{
constexpr int allSoundOff = 120;
constexpr int allNotesOff = 123;
constexpr int modWheelController = 1;
constexpr float defaultTempo = 120.0f;
} // namespace

void VastrelAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Keeps denormal floats from slowing the voice's arithmetic for the whole block.
    const juce::ScopedNoDenormals noDenormals;
    // Taken before any work, so the measured load covers clearing, MIDI handling and rendering.
    const auto startTicks = juce::Time::getHighResolutionTicks();

    buffer.clear();

    // exchange consumes the request, so one request releases notes once even if it is set again
    // during this block.
    if (resetVoicesRequested.exchange(false))
        releaseAllNotes();

    // The tempo is set once per block, before any sample is rendered.
    voice.setHostTempo(currentTempo());

    const int numSamples = buffer.getNumSamples();
    int rendered = 0;

    // Rendering is split at each event so that it takes effect at its own sample: with events at 0
    // and 100 in a 512-sample block, nothing is rendered before the first, samples 0 to 100 before
    // the second, and 100 to 512 after the loop.
    for (const auto metadata : midi)
    {
        // Positions outside the block are clamped; an event earlier than what is already rendered
        // is applied without re-rendering.
        const int position = juce::jlimit(0, numSamples, metadata.samplePosition);
        if (position > rendered)
        {
            renderVoice(buffer, rendered, position);
            rendered = position;
        }
        handleMidiMessage(metadata.getMessage());
    }

    if (rendered < numSamples)
        renderVoice(buffer, rendered, numSamples);

    updateCpuLoad(startTicks, numSamples);
}

void VastrelAudioProcessor::renderVoice(juce::AudioBuffer<float>& buffer, int from, int to)
{
    voice.renderBlock(buffer, from, to - from);
}

float VastrelAudioProcessor::currentTempo()
{
    // The parameter is read within its range; a host's tempo is taken as it comes, unless it is
    // not a number the LFO could run at.
    float tempo = syncTempo.raw != nullptr ? syncTempo.read() : defaultTempo;
    // Stays 0 when the host reports no usable tempo, so the stored hostTempo of 0 means the
    // parameter or default is in use.
    float fromHost = 0.0f;

    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite(*bpm))
                tempo = fromHost = static_cast<float>(*bpm);

    hostTempo.store(fromHost, std::memory_order_relaxed);
    return tempo;
}

void VastrelAudioProcessor::handleMidiMessage(const juce::MidiMessage& message)
{
    // With JUCE's defaults a note-on of velocity 0 is not isNoteOn but isNoteOff, so it releases
    // the note.
    if (message.isNoteOn())
        perform(heldNotes.press(message.getNoteNumber(), message.getVelocity() / 127.0f, isLegato()));
    else if (message.isNoteOff())
        perform(heldNotes.release(message.getNoteNumber(), voice.getCurrentNote()));
    else if (message.isController())
        handleController(message.getControllerNumber(), message.getControllerValue());
    else if (message.isPitchWheel())
        voice.setPitchBend((static_cast<float>(juce::jlimit(0, 16383, message.getPitchWheelValue())) - 8192.0f) /
                           8192.0f * 2.0f);
    else if (message.isChannelPressure())
        voice.setAftertouch(juce::jlimit(0.0f, 1.0f, message.getChannelPressureValue() / 127.0f));
}

void VastrelAudioProcessor::perform(const NoteStack::Action& action)
{
    using Action = NoteStack::Action;
    // An action of kind none changes nothing in the voice.
    if (action.kind == Action::start)
        voice.noteOn(action.note, action.velocity, action.legato);
    else if (action.kind == Action::release)
        voice.noteOff();
}

void VastrelAudioProcessor::releaseAllNotes()
{
    // The stack is emptied first, so later note-offs for keys still down find nothing to return
    // to.
    heldNotes.clear();
    voice.noteOff();
}

void VastrelAudioProcessor::handleController(int controller, int value)
{
    // These two controllers are handled before the range check and are never learnt.
    if (controller == allNotesOff || controller == allSoundOff)
    {
        releaseAllNotes();
        return;
    }

    // Keeps the index inside midiLearnMap.
    if (controller < 0 || controller >= numControllers)
        return;

    const int armed = learnArmedIndex.load(std::memory_order_relaxed);
    // The first controller arriving while learn is armed takes the parameter and disarms learn;
    // its value is applied at once below.
    if (armed >= 0 && armed < static_cast<int>(parameterList.size()))
    {
        midiLearnMap[static_cast<size_t>(controller)].store(armed, std::memory_order_relaxed);
        learnArmedIndex.store(-1, std::memory_order_relaxed);
    }

    applyLearnedController(controller, value);

    // The mod wheel keeps its own role even when it is also learnt to a parameter.
    if (controller == modWheelController)
        voice.setModWheel(juce::jlimit(0.0f, 1.0f, value / 127.0f));
}

void VastrelAudioProcessor::applyLearnedController(int controller, int value)
{
    const int index = midiLearnMap[static_cast<size_t>(controller)].load(std::memory_order_relaxed);
    // An index of -1 or out of range means the controller is unmapped.
    if (index < 0 || index >= static_cast<int>(parameterList.size()))
        return;

    auto* parameter = parameterList[static_cast<size_t>(index)];
    auto* raw = rawValues[static_cast<size_t>(index)];
    if (parameter == nullptr || raw == nullptr)
        return;

    // A value of 64 gives 0.504 normalised, which on a 0..24 linear range becomes about 12.09.
    const float normalised = juce::jlimit(0.0f, 1.0f, value / 127.0f);
    const auto& range = parameter->getNormalisableRange();
    const float newValue = range.snapToLegalValue(range.convertFrom0to1(normalised));
    // post returns false while a hand-over for this parameter is under way; the raw value is then
    // left to that hand-over.
    if (learnedValues->post(static_cast<size_t>(index), parameter->convertTo0to1(newValue)))
        raw->store(newValue, std::memory_order_relaxed);
}

void VastrelAudioProcessor::updateCpuLoad(juce::int64 startTicks, int numSamples)
{
    const double sampleRate = getSampleRate();
    // Without a sample rate there is no block duration to divide by.
    if (sampleRate <= 0.0 || numSamples <= 0)
        return;

    const double elapsed = juce::Time::highResolutionTicksToSeconds(juce::Time::getHighResolutionTicks() - startTicks);
    const double blockSeconds = numSamples / sampleRate;
    // Elapsed time as a percentage of the block's real duration.
    const double load = elapsed / blockSeconds * 100.0;
    // One-pole smoothing weighted by the block length: 512 samples at 48 kHz last 10.67 ms, so a 1
    // ms block reads 9.4 % and moves the shown value 1.07 % of the way there.
    const double smoothing = juce::jlimit(0.005, 0.5, blockSeconds);
    const float previous = cpuLoadPercent.load(std::memory_order_relaxed);
    cpuLoadPercent.store(static_cast<float>(previous + (load - previous) * smoothing), std::memory_order_relaxed);
}

//==============================================================================
// MIDI learn, message thread.
int VastrelAudioProcessor::indexOfParameter(const juce::String& parameterID) const
{
    // A linear search; -1 when no parameter has the ID.
    for (size_t i = 0; i < parameterList.size(); ++i)
        if (parameterList[i] != nullptr && parameterList[i]->paramID == parameterID)
            return static_cast<int>(i);
    return -1;
}

void VastrelAudioProcessor::armMidiLearn(const juce::String& parameterID)
{
    // An unknown ID stores -1, which disarms learn just as cancelMidiLearn does.
    learnArmedIndex.store(indexOfParameter(parameterID), std::memory_order_relaxed);
}

void VastrelAudioProcessor::cancelMidiLearn()
{
    learnArmedIndex.store(-1, std::memory_order_relaxed);
}

bool VastrelAudioProcessor::isLearnArmedFor(const juce::String& parameterID) const
{
    const int index = indexOfParameter(parameterID);
    // The index >= 0 test keeps an unknown ID from matching a disarmed -1.
    return index >= 0 && index == learnArmedIndex.load(std::memory_order_relaxed);
}

int VastrelAudioProcessor::getMidiLearnMapping(int controller) const
{
    if (controller < 0 || controller >= numControllers)
        return -1;
    return midiLearnMap[static_cast<size_t>(controller)].load(std::memory_order_relaxed);
}

bool VastrelAudioProcessor::isLegato() const
{
    return legato.readSwitch();
}
} // namespace vastrel
