// The audio thread as a host drives it while the editor is open: blocks through processBlock on a
// thread of their own, every parameter moved by the host before every block, notes, bend, wheel,
// pressure and a learned controller in the MIDI, and the message thread meanwhile running the
// editor's timers and the refreshes the parameter changes post.
#include "processor/VastrelAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "ui/UiEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using vastrel::VastrelAudioProcessor;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int blockCount = 400;

// Built before the audio thread starts: filling a MIDI buffer allocates.
std::vector<juce::MidiBuffer> makeMidiForEachBlock(int learnedController)
{
    std::vector<juce::MidiBuffer> blocks(static_cast<size_t>(blockCount));
    for (int block = 0; block < blockCount; ++block)
    {
        auto& midi = blocks[static_cast<size_t>(block)];
        const int note = 36 + block % 24;
        if (block % 8 == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, note, static_cast<juce::uint8>(100)), 0);
        if (block % 8 == 5)
            midi.addEvent(juce::MidiMessage::noteOn(1, note + 7, static_cast<juce::uint8>(90)), 17); // legato
        if (block % 8 == 7)
        {
            midi.addEvent(juce::MidiMessage::noteOff(1, note + 7), 40);
            midi.addEvent(juce::MidiMessage::noteOff(1, note), 200);
        }
        midi.addEvent(juce::MidiMessage::pitchWheel(1, (block * 613) % 16384), 64);
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, block % 128), 100);
        midi.addEvent(juce::MidiMessage::channelPressureChange(1, (block * 5) % 128), 150);
        midi.addEvent(juce::MidiMessage::controllerEvent(1, learnedController, (block * 3) % 128), 1);
    }
    return blocks;
}
} // namespace

// Counts what the audio thread takes with operator new: nothing. JUCE's parameter attachments and
// the editor's coalesced refreshes answer a change on the audio thread with an async update, whose
// message object exists beforehand; posting it still takes the Linux message queue's lock and may
// grow the queue's array with realloc, which this count does not see.
TEST(AudioThread, AllocatesNothingWhileTheHostMovesEveryParameterWithTheEditorOpen)
{
    if (! vastrel::test::allocationsCounted())
        GTEST_SKIP() << "a sanitizer build keeps its own allocation functions";

    VastrelAudioProcessor processor;
    processor.prepareToPlay(sampleRate, blockSize);
    const std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    vastrel::test::runPostedMessages(); // the editor's first posted calls have run

    constexpr int learnedController = 21;
    processor.armMidiLearn("filterReso");
    auto midi = makeMidiForEachBlock(learnedController);
    juce::AudioBuffer<float> buffer(2, blockSize);
    std::vector<float> hostValues(static_cast<size_t>(processor.getParameters().size() * blockCount));
    juce::Random random(21);
    for (auto& value : hostValues)
        value = random.nextFloat();

    std::atomic<bool> finished{false};
    std::int64_t audioThreadAllocations = -1;
    std::thread audioThread(
        [&]
        {
            const auto& parameters = processor.getParameters();
            const auto before = vastrel::test::allocationsOnThisThread();
            size_t next = 0;
            for (int block = 0; block < blockCount; ++block)
            {
                for (auto* parameter : parameters)
                    parameter->setValueNotifyingHost(hostValues[next++]);
                processor.processBlock(buffer, midi[static_cast<size_t>(block)]);
            }
            audioThreadAllocations = vastrel::test::allocationsOnThisThread() - before;
            finished = true;
        });

    vastrel::test::runUntil([&] { return finished.load(); });
    audioThread.join();
    vastrel::test::runPostedMessages(); // the refreshes the host's changes posted to the editor have run

    EXPECT_EQ(audioThreadAllocations, 0);
    EXPECT_EQ(processor.getMidiLearnMapping(learnedController), processor.indexOfParameter("filterReso"));
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(channel, i)));
}
