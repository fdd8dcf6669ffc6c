#include "processor/VastrelAudioProcessor.h"
#include "support/OfflineRender.h"
#include "support/Parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace
{
using vastrel::VastrelAudioProcessor;
using namespace vastrel::test;

struct ParameterChangeRecorder : juce::AudioProcessorListener
{
    std::vector<std::pair<int, float>> changes;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back(index, value);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

struct ParameterStateRecorder : juce::AudioProcessorValueTreeState::Listener
{
    juce::StringArray ids;
    void parameterChanged(const juce::String& id, float) override { ids.add(id); }
};

juce::AudioProcessor::BusesLayout outputLayout(const juce::AudioChannelSet& set)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add(set);
    return layout;
}

struct FixedTempoPlayHead : juce::AudioPlayHead
{
    juce::Optional<double> bpm;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        return info;
    }
};
} // namespace

TEST(Processor, GivesItsFixedAnswers)
{
    VastrelAudioProcessor processor;
    EXPECT_EQ(processor.getName(), "Vastrel");
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_FALSE(processor.supportsMPE());
    EXPECT_FALSE(processor.isMidiEffect());
    EXPECT_TRUE(processor.hasEditor());
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    processor.setCurrentProgram(3);
    processor.changeProgramName(0, "renamed");
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getProgramName(0), "Default");

    EXPECT_EQ(processor.getBusCount(true), 0);
    ASSERT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Out");
    EXPECT_EQ(processor.getBus(false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE(processor.getBus(false, 0)->isEnabledByDefault());

    // The 2x oversampler's delay, whole host samples, is reported once prepared.
    EXPECT_EQ(processor.getLatencySamples(), 0);
    for (double rate : {44100.0, 48000.0, 96000.0})
    {
        processor.prepareToPlay(rate, 512);
        EXPECT_EQ(processor.getLatencySamples(), 3) << rate;
    }
}

TEST(Processor, AcceptsMonoAndStereoOutputOnly)
{
    VastrelAudioProcessor processor;
    const std::pair<juce::AudioChannelSet, bool> cases[] = {
        {juce::AudioChannelSet::stereo(), true},         {juce::AudioChannelSet::mono(), true},
        {juce::AudioChannelSet::disabled(), false},      {juce::AudioChannelSet::quadraphonic(), false},
        {juce::AudioChannelSet::create5point1(), false}, {juce::AudioChannelSet::discreteChannels(3), false},
    };
    for (const auto& [set, accepted] : cases)
        EXPECT_EQ(processor.isBusesLayoutSupported(outputLayout(set)), accepted) << set.getDescription();
}

TEST(Processor, DirtyFlagFollowsEditsButNotPresetBookkeeping)
{
    VastrelAudioProcessor processor;
    EXPECT_FALSE(processor.isPresetDirty());

    setParameter(processor, "drive", 6.0f);
    EXPECT_TRUE(processor.isPresetDirty());

    processor.setPresetName("renamed");
    EXPECT_TRUE(processor.isPresetDirty());
    EXPECT_EQ(processor.getPresetName(), "renamed");

    processor.setPresetInfo("bass", "user:/tmp/bass.xml");
    EXPECT_FALSE(processor.isPresetDirty());
    EXPECT_EQ(processor.getPresetName(), "bass");
    EXPECT_EQ(processor.getPresetSource(), "user:/tmp/bass.xml");

    // Loading a preset changes many parameters without marking anything.
    setParameter(processor, "drive", 12.0f);
    auto preset = processor.captureState();
    setParameter(processor, "drive", 3.0f);
    processor.applyState(*preset);
    EXPECT_FLOAT_EQ(rawValue(processor, "drive"), 12.0f);
    EXPECT_FALSE(processor.isPresetDirty());
}

TEST(Processor, ModulationSlotQueries)
{
    VastrelAudioProcessor processor;
    EXPECT_EQ(processor.countActiveModulations(), 1); // velocity -> amp
    EXPECT_EQ(processor.findModulationSlot(3), 1);
    EXPECT_EQ(processor.findModulationSlot(1), 0);

    // A destination without a source is neither counted nor found.
    setParameter(processor, "mod2Dest", 1.0f);
    EXPECT_EQ(processor.countActiveModulations(), 1);
    EXPECT_EQ(processor.findModulationSlot(1), 0);

    // Two slots on one destination: the lower-numbered one is found.
    setParameter(processor, "mod2Source", 5.0f);
    setParameter(processor, "mod4Source", 2.0f);
    setParameter(processor, "mod4Dest", 1.0f);
    EXPECT_EQ(processor.countActiveModulations(), 3);
    EXPECT_EQ(processor.findModulationSlot(1), 2);

    // Only the destination code is compared: destination "off" with a live source is found.
    setParameter(processor, "mod3Source", 4.0f);
    EXPECT_EQ(processor.findModulationSlot(0), 3);
    EXPECT_EQ(processor.countActiveModulations(), 3);
}

TEST(Processor, UndoHistoryStaysBoundedUnderLongAutomation)
{
    VastrelAudioProcessor processor;
    auto* cutoff = processor.apvts.getParameter("filterCutoff");
    auto* drive = processor.apvts.getParameter("drive");

    for (int flush = 0; flush < 20000; ++flush)
    {
        const float value = (flush % 100) / 100.0f;
        cutoff->setValueNotifyingHost(value);
        drive->setValueNotifyingHost(1.0f - value);
        processor.apvts.copyState(); // flushes the parameter values into the tree
        if (flush % 8 == 0)
            processor.timerCallback(); // the 33 ms timer runs about every eighth flush of a busy host
    }

    EXPECT_LT(processor.undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 100000);
}

// A host may write any value to an on/off parameter. It reads back what the switch means, at once,
// and the processor's timer tells it that value once, so that the host's own view of the switch
// follows; an exact 0 or 1 is not echoed.
TEST(Switches, ReportWhatTheyMeanAndTellTheHostOnce)
{
    VastrelAudioProcessor processor;
    ParameterChangeRecorder host;
    processor.addListener(&host);

    const std::pair<float, float> writtenAndMeant[] = {{0.3f, 0.0f},  {0.7f, 1.0f}, {0.5f, 1.0f},
                                                       {0.49f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const char* id : {"syncOsc1", "syncOsc2", "driveAutoMakeup", "filterEnabled", "legato"})
    {
        for (const auto& [written, meant] : writtenAndMeant)
        {
            SCOPED_TRACE(juce::String(id) + " written " + juce::String(written));
            setNormalised(processor, id, written);
            EXPECT_EQ(normalised(processor, id), meant);
            EXPECT_EQ(rawValue(processor, id), meant);

            host.changes.clear();
            processor.timerCallback();
            if (written == meant)
            {
                EXPECT_TRUE(host.changes.empty());
            }
            else
            {
                ASSERT_EQ(host.changes.size(), 1u);
                EXPECT_EQ(host.changes[0].first, processor.indexOfParameter(id));
                EXPECT_EQ(host.changes[0].second, meant);
            }

            host.changes.clear();
            processor.timerCallback();
            EXPECT_TRUE(host.changes.empty());
        }
    }
    processor.removeListener(&host);
}

TEST(BlockProcessing, HandsNotesControllersAndPressureToTheVoice)
{
    VastrelAudioProcessor processor;
    const RenderSettings settings{48000.0, 64, 64};
    renderOffline(processor, settings, {});

    struct Case
    {
        const char* what;
        std::vector<TimedMidi> events;
        int currentNote;
    };
    const Case cases[] = {
        {"note-on sounds", {noteOn(0, 60)}, 60},
        {"note-on with velocity 0 releases",
         {noteOn(0, 60), {10, juce::MidiMessage::noteOn(2, 60, (juce::uint8)0)}},
         -1},
        {"all notes off releases", {noteOn(0, 60), noteOn(1, 64), controller(2, 123, 0)}, -1},
        {"all sound off releases", {noteOn(0, 60), controller(2, 120, 0)}, -1},
        {"all notes off empties the stack", {noteOn(0, 60), controller(1, 123, 0), noteOn(2, 64), noteOff(3, 64)}, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        renderMore(processor, settings, c.events);
        EXPECT_EQ(processor.voice.getCurrentNote(), c.currentNote);
        renderMore(processor, settings, {controller(0, 123, 0)});
    }

    // Any channel; pressure and the unlearned mod wheel go straight to the voice.
    renderMore(processor, settings, {{0, juce::MidiMessage::channelPressureChange(16, 64)}, controller(0, 1, 127)});
    EXPECT_FLOAT_EQ(processor.voice.getAftertouch(), 64.0f / 127.0f);
    EXPECT_FLOAT_EQ(processor.voice.getModWheel(), 1.0f);
}

TEST(BlockProcessing, TempoComesFromTheHostWhenItHasOne)
{
    VastrelAudioProcessor processor;
    const RenderSettings settings{48000.0, 64, 64};
    setParameter(processor, "lfoSyncBpm", 90.0f);
    renderOffline(processor, settings, {});
    EXPECT_FLOAT_EQ(processor.voice.getHostTempo(), 90.0f);

    FixedTempoPlayHead head;
    processor.setPlayHead(&head);
    renderMore(processor, settings, {});
    EXPECT_FLOAT_EQ(processor.voice.getHostTempo(), 90.0f); // a position without a tempo

    head.bpm = 300.0; // the host's own tempo is not clamped
    renderMore(processor, settings, {});
    EXPECT_FLOAT_EQ(processor.voice.getHostTempo(), 300.0f);

    head.bpm = std::numeric_limits<double>::infinity(); // no tempo an LFO could follow
    renderMore(processor, settings, {});
    EXPECT_FLOAT_EQ(processor.voice.getHostTempo(), 90.0f);
    processor.setPlayHead(nullptr);
}

TEST(MidiLearn, ArmsByParameterIdAndDisarmsOnUnknownIds)
{
    VastrelAudioProcessor processor;
    processor.armMidiLearn("filterCutoff");
    EXPECT_TRUE(processor.isLearnArmedFor("filterCutoff"));
    EXPECT_FALSE(processor.isLearnArmedFor("drive"));

    processor.armMidiLearn("noSuchParameter");
    EXPECT_FALSE(processor.isLearnArmedFor("filterCutoff"));
    EXPECT_FALSE(processor.isLearnArmedFor("noSuchParameter"));

    processor.armMidiLearn("drive");
    processor.cancelMidiLearn();
    EXPECT_FALSE(processor.isLearnArmedFor("drive"));
}

TEST(MidiLearn, LearnedControllerMovesItsParameterAndReachesHostListenersAndState)
{
    VastrelAudioProcessor processor;
    ParameterChangeRecorder host;
    ParameterStateRecorder listener;
    processor.addListener(&host);
    processor.apvts.addParameterListener("filterCutoff", &listener);

    const RenderSettings settings{48000.0, 64, 64};
    renderOffline(processor, settings, {});

    processor.armMidiLearn("filterCutoff");
    setParameter(processor, "filterCutoff", 500.0f);
    processor.setPresetInfo("preset", "factory:preset.xml");
    processor.apvts.copyState(); // the parameter state's own timer would have stored 500 by now
    host.changes.clear();
    listener.ids.clear();

    renderMore(processor, settings, {controller(10, 74, 127)});

    const int cutoffIndex = processor.indexOfParameter("filterCutoff");
    EXPECT_EQ(processor.getMidiLearnMapping(74), cutoffIndex);
    EXPECT_FALSE(processor.isLearnArmedFor("filterCutoff"));
    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), 20000.0f); // at once, on the audio thread
    EXPECT_TRUE(host.changes.empty());                              // the host hears of it later

    processor.timerCallback();
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].first, cutoffIndex);
    EXPECT_FLOAT_EQ(host.changes[0].second, 1.0f);
    EXPECT_FLOAT_EQ(rawValue(processor, "filterCutoff"), 20000.0f);

    // Not lost: the parameter state's listeners, the dirty flag and the saved state all see it.
    EXPECT_TRUE(listener.ids.contains("filterCutoff"));
    EXPECT_TRUE(processor.isPresetDirty());
    const auto saved = processor.captureState();
    EXPECT_FLOAT_EQ(static_cast<float>(saved->getChildByAttribute("id", "filterCutoff")->getDoubleAttribute("value")),
                    20000.0f);

    // The same value again changes nothing and tells nobody but the host.
    processor.setPresetInfo("preset", "factory:preset.xml");
    listener.ids.clear();
    renderMore(processor, settings, {controller(0, 74, 127)});
    processor.timerCallback();
    EXPECT_TRUE(listener.ids.isEmpty());
    EXPECT_FALSE(processor.isPresetDirty());

    processor.apvts.removeParameterListener("filterCutoff", &listener);
    processor.removeListener(&host);
}

// The timer hands a learned value to the host while the audio thread may store a newer one. Here
// the audio thread runs in the middle of a hand-over, from a listener that the parameter calls
// before the parameter state stores the handed-over value: the newer controller value may wait
// for the next tick, but the parameter never goes back to the older one.
TEST(MidiLearn, HandOverNeverPutsBackAnOlderValue)
{
    VastrelAudioProcessor processor;
    const RenderSettings settings{48000.0, 64, 64};
    renderOffline(processor, settings, {});
    processor.armMidiLearn("drive");
    renderMore(processor, settings, {controller(0, 20, 32)});

    auto controllerValueOfDrive = [&processor]
    { return juce::roundToInt(rawValue(processor, "drive") / 24.0f * 127.0f); };
    std::vector<int> seen;
    struct AudioThreadMidway : juce::AudioProcessorParameter::Listener
    {
        std::function<void()> once;
        void parameterValueChanged(int, float) override
        {
            if (auto run = std::exchange(once, nullptr))
                run();
        }
        void parameterGestureChanged(int, bool) override {}
    } midway;
    midway.once = [&]
    {
        renderMore(processor, settings, {controller(0, 20, 96)});
        seen.push_back(controllerValueOfDrive());
    };
    auto* drive = processor.apvts.getParameter("drive");
    drive->addListener(&midway);

    processor.timerCallback(); // hands 32 over; the audio thread takes 96 midway
    seen.push_back(controllerValueOfDrive());
    processor.timerCallback();
    seen.push_back(controllerValueOfDrive());
    drive->removeListener(&midway);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << seen[0] << " " << seen[1] << " " << seen[2];
    EXPECT_EQ(seen.back(), 96);
    EXPECT_FLOAT_EQ(drive->getValue(), 96.0f / 127.0f); // the host has the newest value
}

TEST(MidiLearn, ModWheelDrivesBothItsMappingAndTheVoiceAndAllNotesOffIsNeverLearned)
{
    VastrelAudioProcessor processor;
    const RenderSettings settings{48000.0, 64, 64};
    renderOffline(processor, settings, {});

    processor.armMidiLearn("drive");
    renderMore(processor, settings, {controller(0, 123, 10), controller(1, 120, 10)});
    EXPECT_TRUE(processor.isLearnArmedFor("drive"));
    EXPECT_EQ(processor.getMidiLearnMapping(123), -1);

    renderMore(processor, settings, {controller(0, 1, 127)});
    EXPECT_EQ(processor.getMidiLearnMapping(1), processor.indexOfParameter("drive"));
    EXPECT_FLOAT_EQ(rawValue(processor, "drive"), 24.0f);
    EXPECT_FLOAT_EQ(processor.voice.getModWheel(), 1.0f);

    // A new learn on a controller replaces its old parameter.
    processor.armMidiLearn("filterReso");
    renderMore(processor, settings, {controller(0, 1, 0)});
    EXPECT_EQ(processor.getMidiLearnMapping(1), processor.indexOfParameter("filterReso"));
    EXPECT_FLOAT_EQ(rawValue(processor, "filterReso"), 0.0f);
    EXPECT_FLOAT_EQ(rawValue(processor, "drive"), 24.0f);
}
