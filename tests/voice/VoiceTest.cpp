#include "support/Fft.h"
#include "voice/VoiceFixture.h"

namespace
{
using vastrel::VastrelAudioProcessor;
using namespace vastrel::test;

class Voice : public VoiceFixture
{
protected:
    double pitchOf(const std::vector<float>& signal, size_t from, size_t to)
    {
        return Spectrum(slice(signal, from, to), 48000.0).dominantFrequency(20.0);
    }
};
} // namespace

TEST_F(Voice, PlaysInTuneThroughOctaveSemitoneFineAndBend)
{
    struct Case
    {
        const char* what;
        const char* id;
        float value;
        double expectedHz;
    };
    const Case cases[] = {
        {"A4", nullptr, 0.0f, 440.0},
        {"octave +1", "octave", 3.0f, 880.0},
        {"octave -2", "octave", 0.0f, 110.0},
        {"osc 1 up a fifth", "osc1Semitone", 7.0f, 440.0 * std::pow(2.0, 7.0 / 12.0)},
        {"osc 1 fine +50 cents", "osc1Fine", 50.0f, 440.0 * std::pow(2.0, 0.5 / 12.0)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        VastrelAudioProcessor fresh;
        if (c.id != nullptr)
            setParameter(fresh, c.id, c.value);
        const auto out = renderOffline(fresh, {48000.0, 256, 40000}, {noteOn(0, 69)});
        EXPECT_NEAR(Spectrum(slice(out.left, 4000, 40000), 48000.0).dominantFrequency(20.0), c.expectedHz,
                    c.expectedHz * 0.001);
    }

    // Pitch bend: 16383 is just under +2 semitones.
    const auto bent = render(40000, {noteOn(0, 69), {0, juce::MidiMessage::pitchWheel(1, 16383)}});
    EXPECT_NEAR(pitchOf(bent.left, 4000, 40000), 440.0 * std::pow(2.0, 1.999756 / 12.0), 0.5);
}

TEST_F(Voice, PitchBendMapsTheFullWheelToTwoSemitones)
{
    render(64);
    const std::pair<int, float> cases[] = {{0, -2.0f}, {8192, 0.0f}, {16383, 1.999756f}};
    for (const auto& [wheel, semitones] : cases)
    {
        renderOn(64, {{0, juce::MidiMessage::pitchWheel(1, wheel)}});
        EXPECT_NEAR(processor.voice.getPitchBend(), semitones, 1.0e-6f) << wheel;
    }
}

TEST_F(Voice, RenderIsDeterministicAndIndependentOfBlockSize)
{
    set("oscDrift", 0.7f); // random sources must be reseeded at prepare
    set("noiseLevel", -20.0f);
    set("noiseColour", 1.0f);
    set("lfo1Shape", 3.0f);
    set("lfo1Depth", 1.0f);
    set("mod2Source", 5.0f);
    set("mod2Dest", 1.0f);
    set("mod2Amount", 0.3f);
    set("filterCutoff", 2000.0f);
    const std::vector<TimedMidi> notes = {noteOn(0, 45), noteOff(9000, 45), noteOn(12000, 50), noteOff(20000, 50)};

    const auto first = render(24000, notes, 256);
    const auto again = render(24000, notes, 256);
    EXPECT_EQ(first.left, again.left);
    EXPECT_EQ(first.right, again.right);

    for (int blockSize : {32, 100, 1024})
    {
        const auto other = render(24000, notes, blockSize);
        EXPECT_EQ(first.left, other.left) << blockSize;
        EXPECT_EQ(first.right, other.right) << blockSize;
    }
}

TEST_F(Voice, SplitsBlocksAtEventsAndClampsTheirPositions)
{
    render(64);
    const auto straight = renderOn(512, {noteOn(0, 57)});

    // Controllers that change nothing cut the block into spans; the sound must not notice.
    render(64);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 57, (juce::uint8)100), -30); // handled at sample 0
    for (int position : {1, 77, 77, 300, 511})
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 2, 5), position);
    juce::AudioBuffer<float> buffer(2, 512);
    processor.processBlock(buffer, midi);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(buffer.getSample(0, i), straight.left[(size_t)i]) << i;

    // An event beyond the block is handled at its end: nothing of the note sounds in this block.
    render(64);
    juce::MidiBuffer late;
    late.addEvent(juce::MidiMessage::noteOn(1, 57, (juce::uint8)100), 5000);
    processor.processBlock(buffer, late);
    EXPECT_EQ(buffer.getMagnitude(0, 512), 0.0f);
    EXPECT_EQ(processor.voice.getCurrentNote(), 57);
}

TEST_F(Voice, StartsFromZeroAndEndsInExactSilence)
{
    set("ampRelease", 0.05f);
    const auto out = render(24000, {noteOn(100, 48), noteOff(9600, 48)});
    EXPECT_EQ(out.left[100], 0.0f);
    EXPECT_GT(peak(slice(out.left, 100, 9600)), 0.1);
    // 50 ms release at 48 kHz, then the next block renders nothing at all.
    for (size_t i = 9600 + 2400 + 512; i < out.left.size(); ++i)
        ASSERT_EQ(out.left[i], 0.0f) << i;
}

TEST_F(Voice, MonoOutputFoldsBothSidesTogether)
{
    set("osc2Level", 0.0f);
    set("osc2Detune", 30.0f);
    set("stereoWidth", 1.0f);
    const std::vector<TimedMidi> notes = {noteOn(0, 40)};
    const auto stereo = render(4800, notes, 256, 2);
    const auto mono = render(4800, notes, 256, 1);
    ASSERT_NE(stereo.left, stereo.right);
    for (size_t i = 0; i < mono.left.size(); ++i)
        ASSERT_NEAR(mono.left[i], (stereo.left[i] + stereo.right[i]) * 0.7071068f, 1.0e-6f) << i;
}

TEST_F(Voice, GlidesOnlyBetweenSoundingNotes)
{
    set("glideTime", 0.3f);
    // From silence the first note starts at its own pitch.
    const auto first = render(9600, {noteOn(0, 57)});
    EXPECT_NEAR(pitchOf(first.left, 1000, 9600), 220.0, 2.0);

    // A second note glides from the first along 69 - 12 e^(-t / 0.3 s) in note numbers: one time
    // constant in, at note 69 - 12/e, it sounds 341.0 Hz (measured over 43 ms around that moment).
    const auto second = renderOn(19200, {noteOn(0, 69)});
    EXPECT_NEAR(Spectrum(slice(second.left, 14400 - 1024, 14400 + 1024), 48000.0).refinedFrequency(20.0), 341.0, 3.4);
}

TEST_F(Voice, LegatoNoteFromSilenceStartsNothing)
{
    render(64);
    processor.voice.noteOn(60, 1.0f, true);
    const auto out = renderOn(2048);
    EXPECT_EQ(peak(out.left), 0.0);
}

TEST_F(Voice, RetriggerDuringAZeroSustainReleaseCarriesOnFromItsLevel)
{
    // A note-on re-applies the envelope settings. A releasing envelope must take them from the
    // level it has reached: dropping to silence first would cut the sound dead (a click) before
    // the new attack rises again.
    for (int phaseMode = 0; phaseMode < 3; ++phaseMode)
    {
        SCOPED_TRACE(phaseMode);
        VastrelAudioProcessor fresh;
        setParameter(fresh, "phaseMode", (float)phaseMode);
        setParameter(fresh, "ampAttack", 0.2f);
        setParameter(fresh, "ampDecay", 2.0f);
        setParameter(fresh, "ampSustain", 0.0f);
        setParameter(fresh, "ampRelease", 1.0f);

        const auto out =
            renderOffline(fresh, {48000.0, 256, 19200}, {noteOn(0, 48), noteOff(9600, 48), noteOn(14400, 48)});
        const double beforeRetrigger = rms(slice(out.left, 14400 - 480, 14400));
        const double afterRetrigger = rms(slice(out.left, 14400 + 240, 14400 + 720)); // past the 3 ms declick
        EXPECT_GT(beforeRetrigger, 0.05);
        EXPECT_GT(afterRetrigger, 0.9 * beforeRetrigger);
    }
}

TEST_F(Voice, ReleaseEditedWhileReleasingNeitherStopsNorStretches)
{
    set("ampSustain", 0.0f);
    set("ampDecay", 2.0f);
    set("ampRelease", 0.5f);
    const auto held = render(9600, {noteOn(0, 48), noteOff(4800, 48)});
    EXPECT_GT(rms(slice(held.left, 9000, 9600)), 0.01);

    set("ampRelease", 0.25f); // edited 100 ms into a 500 ms release
    const auto released = renderOn(24000);
    EXPECT_GT(rms(slice(released.left, 0, 480)), 0.5 * rms(slice(held.left, 9120, 9600)));
    // The rest falls at the slope of the new time from the level the note-off left: silent well
    // before the old release would have ended.
    EXPECT_EQ(peak(slice(released.left, 14400, 24000)), 0.0);
}

TEST_F(Voice, MidNoteChangesOfOrderModelAndRoutingFadeWithoutClicks)
{
    set("drive", 12.0f);
    set("filterCutoff", 800.0f);
    set("filterReso", 0.5f);
    set("subLevel", -6.0f);
    set("subOctave", 2.0f);

    struct Change
    {
        const char* id;
        float value;
    };
    const Change changes[] = {{"drivePosition", 1.0f},
                              {"filterModel", 3.0f},
                              {"filterModel", 1.0f},
                              {"subRouting", 1.0f},
                              {"driveMode", 2.0f}};

    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.id);
        VastrelAudioProcessor fresh;
        for (auto* id : {"drive", "filterCutoff", "filterReso", "subLevel", "subOctave"})
            fresh.apvts.getParameter(id)->setValueNotifyingHost(processor.apvts.getParameter(id)->getValue());

        const RenderSettings settings{48000.0, 256, 9600};
        const auto before = renderOffline(fresh, settings, {noteOn(0, 36)});
        setParameter(fresh, change.id, change.value);
        const auto after = renderMore(fresh, settings, {});

        const float steady = std::max(largestStep(before.left, 4800), largestStep(after.left, 4800));
        std::vector<float> joined(before.left.end() - 512, before.left.end());
        joined.insert(joined.end(), after.left.begin(), after.left.begin() + 2048);
        // Equal-power weights add up to as much as sqrt 2 on the two coherent paths mid-fade, so
        // the fade may swell a little; a cut or a state jump would show many times larger.
        EXPECT_LE(largestStep(joined), steady * 1.5f);
        EXPECT_GT(rms(slice(after.left, 0, 480)), 0.3 * rms(slice(before.left, 4800, 9600))); // no gap
    }
}

TEST_F(Voice, ExtremeModulationStaysFiniteAndBounded)
{
    for (int slot = 1; slot <= 4; ++slot)
    {
        const auto n = juce::String(slot);
        set(("mod" + n + "Source").toRawUTF8(), 1.0f);
        set(("mod" + n + "Dest").toRawUTF8(), slot == 4 ? 7.0f : 1.0f); // three on cutoff, one on pitch
        set(("mod" + n + "Amount").toRawUTF8(), 1.0f);
    }
    set("filterReso", 1.0f);
    set("filterCutoff", 20000.0f);
    set("drive", 24.0f);
    set("osc1Wave", 9.0f);
    set("osc1DcwDepth", 1.0f);
    set("outputGain", 6.0f);

    for (int model = 0; model < 4; ++model)
    {
        set("filterModel", (float)model);
        const auto out = render(9600, {noteOn(0, 127, 127)});
        for (float x : out.left)
            ASSERT_TRUE(std::isfinite(x));
        EXPECT_LT(peak(out.left), 8.0) << model;
    }
}

TEST_F(Voice, OctaveShiftClampsTheTargetNoteTo127)
{
    set("octave", 4.0f); // "+2"
    const auto out = render(40000, {noteOn(0, 120)});
    const double note127 = 440.0 * std::pow(2.0, (127 - 69) / 12.0);
    EXPECT_NEAR(pitchOf(out.left, 4000, 40000), note127, note127 * 0.001);
}

// A second, non-legato note while the first sounds: only "per" resets the phases, and its restarted
// 3 ms declick shows as a dip to near silence over the first cycle of a high note.
TEST_F(Voice, OnlyPhaseModePerResetsAtANoteThatFollowsASoundingOne)
{
    const std::pair<float, bool> cases[] = {{0.0f, false}, {1.0f, false}, {2.0f, true}}; // free, first, per
    for (const auto& [phaseMode, resets] : cases)
    {
        SCOPED_TRACE(phaseMode);
        VastrelAudioProcessor fresh;
        setParameter(fresh, "phaseMode", phaseMode);
        constexpr int second = 12000;
        const auto out = renderOffline(fresh, {48000.0, 256, 16000}, {noteOn(0, 96), noteOn(second, 98)});

        float steady = 0.0f, afterSecond = 0.0f;
        for (int i = second - 2000; i < second; ++i)
            steady = std::max(steady, std::abs(out.left[(size_t)i]));
        for (int i = second; i < second + 24; ++i) // about one cycle of note 98
            afterSecond = std::max(afterSecond, std::abs(out.left[(size_t)i]));

        ASSERT_GT(steady, 0.05f);
        if (resets)
            EXPECT_LT(afterSecond, 0.25f * steady);
        else
            EXPECT_GT(afterSecond, 0.6f * steady);
    }
}

// Velocity 0 with vel→drive at 1 scales the drive to 0 dB: the same samples as no drive at all.
TEST_F(Voice, VelocityZeroWithFullVelocityToDriveRemovesTheDrive)
{
    auto renderAtVelocityZero = [](float driveDb, float velocityToDrive)
    {
        VastrelAudioProcessor fresh;
        setParameter(fresh, "driveMix", 1.0f);
        setParameter(fresh, "drive", driveDb);
        setParameter(fresh, "velToDrive", velocityToDrive);
        const RenderSettings settings{48000.0, 256, 4800};
        renderOffline(fresh, settings, {});
        fresh.voice.noteOn(48, 0.0f, false); // a MIDI note-on cannot carry velocity 0
        return renderMore(fresh, settings, {}).left;
    };

    const auto scaledAway = renderAtVelocityZero(24.0f, 1.0f);
    EXPECT_EQ(scaledAway, renderAtVelocityZero(0.0f, 1.0f));
    EXPECT_NE(scaledAway, renderAtVelocityZero(24.0f, 0.0f)) << "the drive itself changes the sound";
}
