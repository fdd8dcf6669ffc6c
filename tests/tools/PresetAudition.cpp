// Renders factory or user presets through the processor, as a host would, and prints what can be
// judged without listening: level, offset, brightness, pitch, envelope and movement at a low, a
// middle and a high note, at full velocity, with the wheel up, and in a short phrase.
//
//   VastrelPresetAudition <preset.xml | folder>... [--manifest <manifest.xml>] [--wav <folder>]
//       [--previews <folder>] [--spectrograms <folder>] [--sensitivity] [--brief] [--track]
//       [--rate <hz>]
//
// --previews writes the browser's preview PNG of each preset ("<stem>_preview.png"); --sensitivity
// renders each preset again after the parameters it does not hold were moved, which shows whether
// it depends on what was loaded before it; --track prints the middle note's pitch and level every
// 100 ms; --rate renders at another sample rate than 48 kHz.
#include "AuditionAnalysis.h"
#include "WaveformPreview.h"
#include "common/BoundedXml.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/Fft.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>

namespace
{
using namespace vastrel;
using namespace vastrel::audition;

// Loads each preset file into a fresh processor, renders a set of note plans offline at the
// file-wide sampleRate and blockSize, and prints per-render measures followed by one summary line
// with flags. parseOptions runs first and may change sampleRate, which render, phraseEvents, the
// pitch tracking and spectrogramOf all read, so the rate is fixed before any render.
// readCategories maps file names to manifest categories, and auditionPreset then does every render
// for one file. Each render builds its own processor through processorWith, so nothing carries
// from one render to the next except parameters set on purpose through `before`. Spectrogram
// thumbnails pile up in reviewSheet across presets, and main cuts them into sheets after the last
// preset.
double sampleRate = 48000.0; // --rate changes it
constexpr int blockSize = 256;

// Filled only by parseOptions. An empty juce::File in any folder field means that output is not
// written, and auditionPreset compares each against juce::File() before writing.
struct Options
{
    juce::Array<juce::File> presets;
    juce::File manifest;
    juce::File wavFolder, previewFolder, spectrogramFolder;
    bool sensitivity = false;
    bool brief = false;
    bool track = false;
};

struct NoteSet
{
    // MIDI note numbers; mid is also the note that the tracking, the extremes, the phrase, the
    // long hold, the preview and the spectrograms use.
    int low, mid, high;
};

// The notes each category is judged at; the middle one is where the level is aimed.
NoteSet notesFor(const juce::String& category)
{
    // Bass categories and init sit an octave below the default, at C1, C2 and C3 in noteName's
    // naming; "?" from an unlisted file falls through to the default 48, 60, 72.
    if (category.startsWith("bass") || category == "init")
        return {24, 36, 48};
    if (category == "percussion" || category == "fx")
        return {36, 48, 60};
    return {48, 60, 72};
}

juce::String noteName(int note)
{
    // Sharps and octave numbers, with note 60 named in octave 4, so 36 prints as C2.
    return juce::MidiMessage::getMidiNoteName(note, true, true, 4);
}

// Maps each preset's file name, taken from the xml attribute of a manifest grandchild, to the id
// of the category element holding it. When parseBoundedXmlFile yields null the map stays empty and
// every preset reads as category "?"; a file name listed under two categories keeps the later one.
std::map<juce::String, juce::String> readCategories(const juce::File& manifest)
{
    std::map<juce::String, juce::String> categories;
    const auto root = parseBoundedXmlFile(manifest);
    if (root == nullptr)
        return categories;
    for (const auto* category : root->getChildIterator())
        for (const auto* preset : category->getChildIterator())
            categories[preset->getStringAttribute("xml")] = category->getStringAttribute("id");
    return categories;
}

// The `before` values are real values, converted to normalised and set first; the preset is
// applied afterwards, so a preset that holds a parameter overrides the move and one that does not
// keeps it. Ids the processor does not know are skipped.
std::unique_ptr<VastrelAudioProcessor> processorWith(const juce::XmlElement& preset,
                                                     const std::map<juce::String, float>& before = {})
{
    auto processor = std::make_unique<VastrelAudioProcessor>();
    for (const auto& [id, value] : before)
        if (auto* parameter = processor->apvts.getParameter(id))
            parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    processor->applyState(preset);
    return processor;
}

float valueOf(VastrelAudioProcessor& processor, const char* id)
{
    // The real, not normalised, current value. Precondition: id names a parameter of the
    // processor.
    return processor.apvts.getRawParameterValue(id)->load();
}

test::Rendered render(const juce::XmlElement& preset, const std::vector<test::TimedMidi>& events, double seconds,
                      const std::map<juce::String, float>& before = {})
{
    auto processor = processorWith(preset, before);
    test::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    // Length rounds from seconds at the current rate, e.g. 4.6 s at 48 kHz gives 220800 samples.
    settings.numSamples = (int)std::lround(seconds * sampleRate);
    return test::renderOffline(*processor, settings, events);
}

// A bar and a half of eighths around the middle note, with two overlapping pairs for legato.
std::vector<test::TimedMidi> phraseEvents(int mid)
{
    // Semitone offsets from the middle note, one per note of the phrase.
    const int offsets[] = {0, 0, 12, 0, 3, 0, 7, 5, 0, -2, 0, 12, 10, 7, 5, 3};
    std::vector<test::TimedMidi> events;
    // At 48 kHz a step is 12000 samples, so the 16 notes start over 3.75 s.
    const int step = (int)(0.25 * sampleRate);
    for (int i = 0; i < 16; ++i)
    {
        const bool overlaps = i == 4 || i == 12; // held into the next note
        const int start = i * step + 1;
        // Plain notes last 0.8 of a step (9600 samples at 48 kHz); notes 4 and 12 last 1.25 steps
        // (15000), running 3000 samples past the next note's start.
        const int length = overlaps ? step + step / 4 : (int)(0.8 * step);
        events.push_back(test::noteOn(start, mid + offsets[i], 100));
        events.push_back(test::noteOff(start + length, mid + offsets[i]));
    }
    // Each note's on and off were pushed together, so an overlapping note's off comes after the
    // next note's on in the vector; sorting by sample puts every event in time order, and
    // stable_sort keeps pushed order for equal samples.
    std::stable_sort(events.begin(), events.end(),
                     [](const test::TimedMidi& a, const test::TimedMidi& b) { return a.sample < b.sample; });
    return events;
}

double peakOf(const test::Rendered& r)
{
    return std::max(test::peak(r.left), test::peak(r.right));
}

// Energy of the sample-by-sample difference relative to the energy of a, in dB, over the shorter
// left channel's length. Both sums floor at 1e-20, so identical renders give a very low finite
// value rather than minus infinity.
double differenceDb(const test::Rendered& a, const test::Rendered& b)
{
    double difference = 0.0, reference = 0.0;
    for (size_t i = 0; i < a.left.size() && i < b.left.size(); ++i)
    {
        const double dl = (double)a.left[i] - b.left[i], dr = (double)a.right[i] - b.right[i];
        difference += dl * dl + dr * dr;
        reference += (double)a.left[i] * a.left[i] + (double)a.right[i] * a.right[i];
    }
    return 10.0 * std::log10(std::max(difference, 1e-20) / std::max(reference, 1e-20));
}

// Parameters that change the sound, moved away from their defaults where a preset file leaves them
// out (factory files hold every parameter; a user's or an older file may not), so that a file
// whose sound depends on what was loaded before shows it.
std::map<juce::String, float> movedUnheldParameters(const juce::XmlElement& preset)
{
    // Values are real parameter values; processorWith converts them to normalised.
    const std::map<juce::String, float> moves{{"driveMix", 0.0f},    {"drivePosition", 1.0f}, {"subOctave", 4.0f},
                                              {"subSemitone", 7.0f}, {"subFine", 37.0f},      {"subRouting", 1.0f},
                                              {"lfoSyncBpm", 77.0f}, {"lfo1Retrig", 1.0f}};
    std::map<juce::String, float> moved;
    for (const auto& [id, value] : moves)
    {
        bool held = false;
        // A parameter counts as held when any child of the preset carries its id; driveMix counts
        // as held also when driveEnabled is present.
        for (const auto* child : preset.getChildIterator())
            held = held || child->getStringAttribute("id") == id ||
                   (id == "driveMix" && child->getStringAttribute("id") == "driveEnabled");
        if (! held)
            moved[id] = value;
    }
    return moved;
}

// Each column is a 2048-point Hann-windowed FFT of the mono sum (L+R)/2, and each row takes the
// bin nearest its log-spaced frequency, mapping -90 ... 0 dB to brightness and to a hue running
// from 0.7 at silence down to 0 at full level.
juce::Image spectrogramOf(const test::Rendered& r, int width = 600, int height = 300)
{
    constexpr int order = 11, size = 1 << order;
    juce::dsp::FFT fft(order);
    juce::Image image(juce::Image::RGB, width, height, true);
    const size_t total = r.left.size();
    // Twice the FFT size, as performFrequencyOnlyForwardTransform needs for its working space.
    std::vector<float> data(size * 2);
    for (int x = 0; x < width; ++x)
    {
        // Column 0 starts at sample 0 and the last starts short of total - 2048, so every window
        // fits; the render must hold at least 2048 samples.
        const size_t start = (total - (size_t)size) * (size_t)x / (size_t)width;
        std::fill(data.begin(), data.end(), 0.0f);
        for (int n = 0; n < size; ++n)
            data[(size_t)n] = 0.5f * (r.left[start + (size_t)n] + r.right[start + (size_t)n]) *
                              (0.5f - 0.5f * std::cos(6.2831853f * (float)n / size));
        // With true, only the non-negative half of the magnitudes is computed, which is why the
        // bin below is capped at size / 2.
        fft.performFrequencyOnlyForwardTransform(data.data(), true);
        for (int y = 0; y < height; ++y)
        {
            // Log frequency from 20 Hz to 20 kHz, bottom to top.
            const double hz = 20.0 * std::pow(1000.0, (double)(height - 1 - y) / (height - 1));
            // The top row (y = 0) is 20 kHz and the bottom row 20 Hz; at 48 kHz a bin is about
            // 23.4 Hz wide, so 1 kHz picks bin 43.
            const auto bin = std::min<size_t>(size / 2, (size_t)std::lround(hz / (sampleRate / size)));
            // Scaling by 4 / size, with the window's mean gain of 0.5, brings a full-scale sine
            // near 0 dB; the 1e-9 floor avoids log of zero, and jlimit then clamps anything below
            // -90 dB to black.
            const double db = 20.0 * std::log10(std::max(1e-9, 4.0 * data[bin] / size));
            const float level = (float)juce::jlimit(0.0, 1.0, (db + 90.0) / 90.0);
            image.setPixelAt(x, y, juce::Colour::fromHSV(0.7f - 0.7f * level, 0.8f, level, 1.0f));
        }
    }
    return image;
}

// A review sheet: each preset's middle-note spectrogram under its name, four to a row.
struct Sheet
{
    // Cell sizes match the thumbnails auditionPreset makes with spectrogramOf, and label is the
    // height of the name strip above each.
    static constexpr int cellWidth = 300, cellHeight = 150, label = 16, columns = 4;
    std::vector<std::pair<juce::String, juce::Image>> cells;

    void write(const juce::File& file) const
    {
        // Rounds up: 17 cells make 5 rows. With no cells the sheet still gets one row's height.
        const int rows = ((int)cells.size() + columns - 1) / columns;
        juce::Image sheet(juce::Image::RGB, columns * cellWidth, std::max(1, rows) * (cellHeight + label), true);
        juce::Graphics g(sheet);
        g.fillAll(juce::Colours::black);
        g.setFont(13.0f);
        for (size_t i = 0; i < cells.size(); ++i)
        {
            // Cell i sits in column i % 4 and row i / 4, e.g. cell 5 at (300, 166).
            const int x = (int)(i % columns) * cellWidth, y = (int)(i / columns) * (cellHeight + label);
            g.setColour(juce::Colours::white);
            g.drawText(cells[i].first, x + 4, y, cellWidth - 8, label, juce::Justification::centredLeft);
            g.drawImageAt(cells[i].second, x, y + label);
            g.setColour(juce::Colours::grey);
            g.drawRect(x, y + label, cellWidth, cellHeight);
        }
        writePng(sheet, file);
    }
};
// Collects every preset's thumbnail across auditionPreset calls; main splits it into sheets of
// sixteen.
Sheet reviewSheet;

// For one file: three notes, two extremes, the phrase, a keyboard sweep, a long hold and, with
// --sensitivity, one render per unheld parameter; it keeps the loudest peak of all but the
// sensitivity renders and ends with a summary line of mid-note figures and flags. A file that does
// not parse prints one line and nothing else.
void auditionPreset(const juce::File& file, const Options& options, const std::map<juce::String, juce::String>& cats)
{
    const auto preset = parseBoundedXmlFile(file);
    if (preset == nullptr)
    {
        std::cout << "== " << file.getFileName() << ": does not parse\n";
        return;
    }
    const auto stem = file.getFileNameWithoutExtension();
    const auto found = cats.find(file.getFileName());
    // A file not in the manifest gets "?", which chooses the default notes and matches none of the
    // category checks below.
    const juce::String category = found != cats.end() ? found->second : juce::String("?");
    const auto notes = notesFor(category);

    // Never rendered; it is read for parameter values after the preset is applied, and again for
    // lfo1Shape in the sensitivity block.
    auto probe = processorWith(*preset);
    // An octave value of 2 counts as no shift and each step away moves 12 semitones, e.g. 3 gives
    // +12; the expected pitch of every measure adds this shift to the played note.
    const int octaveShift = ((int)valueOf(*probe, "octave") - 2) * 12;
    const bool legato = valueOf(*probe, "legato") > 0.5f;
    std::printf("== %s (%s) octave %+d legato %d glide %.3f\n", stem.toRawUTF8(), category.toRawUTF8(), octaveShift,
                legato ? 1 : 0, valueOf(*probe, "glideTime"));

    double worst = 0.0, midPeak = 0.0, midRms = 0.0;
    juce::StringArray flags;
    const int chosen[] = {notes.low, notes.mid, notes.high};
    const char* labels[] = {"low ", "mid ", "high"};
    test::Rendered midRender;
    NoteMeasures midMeasures, lowMeasures;
    // NotePlan's own defaults; every render copies it and changes only what it needs.
    const NotePlan basePlan;
    for (int k = 0; k < 3; ++k)
    {
        NotePlan plan = basePlan;
        plan.note = chosen[k];
        const auto r = render(*preset, eventsFor(plan, sampleRate), plan.holdSeconds + plan.tailSeconds);
        const auto m = measureNote(r, plan, noteToHz(plan.note + octaveShift));
        worst = std::max(worst, m.peak);
        if (! m.finite)
            flags.addIfNotAlreadyThere("NONFINITE");
        // Absolute DC above 0.002 is about -54 dBFS; SILENT below is a peak under -60 dBFS.
        if (std::abs(m.dc) > 0.002)
            flags.addIfNotAlreadyThere("DC");
        if (m.peak < 1e-3)
            flags.addIfNotAlreadyThere("SILENT");
        if (k == 0)
            lowMeasures = m;
        if (k == 1)
        {
            midPeak = m.peak;
            midRms = m.rms;
            // Kept for the pitch tracking, the preview and the spectrograms, which reuse this
            // render.
            midRender = r;
            midMeasures = m;
        }
        if (! options.brief)
            std::printf("  %s %-4s %s\n", labels[k], noteName(plan.note).toRawUTF8(), describe(m).c_str());
        if (options.wavFolder != juce::File())
            test::writeWav(options.wavFolder.getChildFile(stem + "_" + juce::String(labels[k]).trim() + ".wav"), r);
    }

    if (options.track)
    {
        // Pitch and level of the middle note every 100 ms.
        const auto mono = monoOf(midRender);
        const double expected = noteToHz(notes.mid + octaveShift);
        // Points every 0.1 s from 0 up to about 1.8 s.
        for (double t = 0.0; t < 1.8; t += 0.1)
        {
            const auto start = (size_t)(t * sampleRate);
            // A 2048-sample window searched from expected / 4.5 to expected * 4.5, a little over
            // two octaves either way.
            const double hz = estimatePitch(mono, start, 2048, sampleRate, expected / 4.5, expected * 4.5);
            // Level over up to 4096 samples from the point, cut short at the render's end.
            std::vector<float> part(mono.begin() + (long)start,
                                    mono.begin() + (long)std::min(mono.size(), start + 4096));
            // Cents are 1200 log2(hz / expected), e.g. an octave down prints -1200; 0 is printed
            // when the estimator finds no pitch (hz not above 0).
            std::printf("    t %.1f  pitch %7.1f Hz (%+5.0f c)  level %6.1f dB\n", t, hz,
                        hz > 0 ? 1200.0 * std::log2(hz / expected) : 0.0, test::toDb(test::rms(part)));
        }
    }

    // Full velocity, wheel up, pressure up: the loudest a player can make the middle note.
    struct Extreme
    {
        const char* label;
        int velocity, wheel, pressure;
    };
    // vel127 raises only the velocity; wheel also sets mod wheel and pressure to 127. Both only
    // feed the worst peak and their printed lines.
    for (const auto& extreme : {Extreme{"vel127", 127, -1, -1}, Extreme{"wheel ", 127, 127, 127}})
    {
        NotePlan plan = basePlan;
        plan.note = notes.mid;
        plan.velocity = extreme.velocity;
        plan.modWheel = extreme.wheel;
        plan.pressure = extreme.pressure;
        const auto r = render(*preset, eventsFor(plan, sampleRate), plan.holdSeconds + plan.tailSeconds);
        const auto m = measureNote(r, plan, noteToHz(plan.note + octaveShift));
        worst = std::max(worst, m.peak);
        if (! options.brief)
            std::printf("  %s    %s\n", extreme.label, describe(m).c_str());
    }

    const auto phrase = render(*preset, phraseEvents(notes.mid), 4.6);
    worst = std::max(worst, peakOf(phrase));
    if (! options.brief)
        std::printf(
            "  phrase    pk %6.1f rms %6.1f\n", test::toDb(peakOf(phrase)),
            test::toDb(std::sqrt(0.5 * (std::pow(test::rms(phrase.left), 2) + std::pow(test::rms(phrase.right), 2)))));
    if (options.wavFolder != juce::File())
        test::writeWav(options.wavFolder.getChildFile(stem + "_phrase.wav"), phrase);
    if (options.spectrogramFolder != juce::File())
        writePng(spectrogramOf(phrase, 920, 300),
                 options.spectrogramFolder.getChildFile(stem + "_phrase_spectrogram.png"));

    // The whole keyboard at full velocity: a resonant filter meets the fundamental somewhere.
    {
        double loudest = 0.0;
        int loudestNote = 0;
        // Every fourth note from 24 to 96, 19 in all, held 0.6 s with 0.3 s of tail; only the peak
        // and its note are kept, and a tie keeps the lower note. If every note is silent,
        // loudestNote stays 0.
        for (int note = 24; note <= 96; note += 4)
        {
            NotePlan plan = basePlan;
            plan.note = note;
            plan.velocity = 127;
            plan.holdSeconds = 0.6;
            plan.tailSeconds = 0.3;
            const auto r = render(*preset, eventsFor(plan, sampleRate), plan.holdSeconds + plan.tailSeconds);
            const double level = peakOf(r);
            if (level > loudest)
            {
                loudest = level;
                loudestNote = note;
            }
        }
        worst = std::max(worst, loudest);
        if (! options.brief)
            std::printf("  keyboard  pk %6.1f at %s\n", test::toDb(loudest), noteName(loudestNote).toRawUTF8());
    }

    // A long hold: slow envelopes and LFOs reach their loudest only after seconds.
    {
        NotePlan plan = basePlan;
        plan.note = notes.mid;
        // Textures and fx are held 6 s, others 3 s, each with 2.5 s of tail.
        plan.holdSeconds = (category == "textures" || category == "fx") ? 6.0 : 3.0;
        plan.tailSeconds = 2.5;
        const auto r = render(*preset, eventsFor(plan, sampleRate), plan.holdSeconds + plan.tailSeconds);
        const auto m = measureNote(r, plan, noteToHz(plan.note + octaveShift));
        worst = std::max(worst, m.peak);
        if (! options.brief)
            std::printf("  long      %s\n", describe(m).c_str());
    }

    // 1.0 is 0 dBFS; worst covers every render above, and CLIP and HOT never both appear.
    if (worst >= 1.0)
        flags.add("CLIP");
    else if (worst > 0.944) // above -0.5 dBFS
        flags.add("HOT");
    if (midPeak < 0.25) // below -12 dBFS
        flags.add("QUIET");
    // Octave errors are the estimator's (a sub an octave down wins); other deviations are the preset's.
    const double offOctave = std::remainder(midMeasures.pitchCents, 1200.0);
    if (midMeasures.pitchHz > 0.0 && std::abs(offOctave) > 40.0)
        flags.add("PITCH");

    if (options.sensitivity)
    {
        // One unheld parameter at a time, so that a difference points at its cause.
        NotePlan plan = basePlan;
        plan.note = notes.mid;
        const auto events = eventsFor(plan, sampleRate);
        // The reference render with no parameters moved, using the same events and length as each
        // moved render.
        const auto plain = render(*preset, events, 2.0);
        juce::StringArray differences;
        for (const auto& [id, value] : movedUnheldParameters(*preset))
        {
            const auto moved = render(*preset, events, 2.0, {{id, value}});
            const double diff = differenceDb(plain, moved);
            // Differences above -60 dB are listed; the level figure compares left-channel RMS
            // only.
            if (diff > -60.0)
                differences.add(id + juce::String::formatted(" %.0f dB (level %+.1f dB)", diff,
                                                             test::toDb(test::rms(moved.left)) -
                                                                 test::toDb(test::rms(plain.left))));
            // The fallback tempo is the player's, and an S&H LFO restarted or not draws other
            // random steps of the same kind: neither makes the preset sound wrong.
            const bool randomSteps = id == "lfo1Retrig" && (int)valueOf(*probe, "lfo1Shape") == 3;
            // A difference above -40 dB flags DEPENDS, except for the tempo and the random-step
            // case.
            if (diff > -40.0 && id != "lfoSyncBpm" && ! randomSteps)
                flags.addIfNotAlreadyThere("DEPENDS");
        }
        if (! differences.isEmpty())
            std::printf("  unheld parameters that change the sound: %s\n",
                        differences.joinIntoString(", ").toRawUTF8());
    }

    // What the category promises.
    const bool bass = category.startsWith("bass") || stem == "init_reese" || stem == "init_sub";
    // Weak when the low note's fundamental is below -12 dB or its peak is under half, 6 dB below,
    // the middle note's.
    if (bass && (lowMeasures.fundamentalDb < -12.0 || lowMeasures.peak < 0.5 * midPeak))
        flags.add("WEAKLOW");
    // A lead cuts by its brightness or, high up, by its pitch alone, and holds its level.
    const double leadHz = noteToHz(notes.mid + octaveShift);
    // Low brightness only counts while the fundamental is under 400 Hz, e.g. with no octave shift
    // at note 60 (261.6 Hz) a centroid under about 654 Hz flags; a decay beyond -9 dB flags at any
    // pitch.
    if (category == "leads" &&
        ((midMeasures.centroidHz < 2.5 * leadHz && leadHz < 400.0) || midMeasures.decayDb < -9.0))
        flags.add("DULL-OR-FADES");
    // A pluck must decay by at least 10 dB and reach its attack within 10 ms.
    if (category == "plucks" && (midMeasures.decayDb > -10.0 || midMeasures.attackMs > 10.0))
        flags.add("NO-PLUCK");
    // A hit must reach its attack within 5 ms.
    if (category == "percussion" && (midMeasures.attackMs > 5.0 || midMeasures.levelDb[2] > -20.0))
        flags.add("NO-HIT");
    // Flagged only when all three hold: wobble under 3 dB, centroid range within 30%, and pitch
    // within 100 cents of expected.
    if ((category == "textures" || category == "fx") && midMeasures.wobbleDb < 3.0 &&
        midMeasures.centroidMaxHz < 1.3 * midMeasures.centroidMinHz && std::abs(midMeasures.pitchCents) < 100.0)
        flags.add("STATIC");

    std::printf("  summary %-16s mid %-4s pk %6.1f rms %6.1f worst %6.1f cen %5.0f %s\n", stem.toRawUTF8(),
                noteName(notes.mid).toRawUTF8(), test::toDb(midPeak), test::toDb(midRms), test::toDb(worst),
                midMeasures.centroidHz, flags.joinIntoString(" ").toRawUTF8());

    if (options.previewFolder != juce::File())
    {
        // One period of the measured pitch, or of the expected pitch when none was found.
        const double period =
            midMeasures.pitchHz > 0.0 ? 1.0 / midMeasures.pitchHz : 1.0 / noteToHz(notes.mid + octaveShift);
        // Pads and effects take seconds to unfold: their picture holds the key longer.
        const bool slow = category == "textures" || category == "fx";
        NotePlan plan = basePlan;
        plan.note = notes.mid;
        plan.holdSeconds = slow ? 2.5 : basePlan.holdSeconds;
        plan.tailSeconds = slow ? 2.5 : basePlan.tailSeconds;
        // Other categories reuse midRender, which was rendered with basePlan's own hold and tail.
        const auto pictured =
            slow ? render(*preset, eventsFor(plan, sampleRate), plan.holdSeconds + plan.tailSeconds) : midRender;
        const auto image = drawWaveformPreview(pictured, plan.holdSeconds, period);
        writePng(image, options.previewFolder.getChildFile(stem + "_preview.png"));
    }
    if (options.spectrogramFolder != juce::File())
    {
        writePng(spectrogramOf(midRender), options.spectrogramFolder.getChildFile(stem + "_spectrogram.png"));
        reviewSheet.cells.emplace_back(stem + "  " + noteName(notes.mid),
                                       spectrogramOf(midRender, Sheet::cellWidth, Sheet::cellHeight));
    }
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        // Takes the following argument as a path resolved against the working directory; at the
        // end of argv it yields an empty File, which leaves that output off.
        auto next = [&] { return i + 1 < argc ? cwd.getChildFile(juce::String(argv[++i])) : juce::File(); };
        if (arg == "--manifest")
            options.manifest = next();
        else if (arg == "--wav")
            options.wavFolder = next();
        else if (arg == "--previews")
            options.previewFolder = next();
        else if (arg == "--spectrograms")
            options.spectrogramFolder = next();
        else if (arg == "--sensitivity")
            options.sensitivity = true;
        else if (arg == "--brief")
            options.brief = true;
        else if (arg == "--track")
            options.track = true;
        else if (arg == "--rate" && i + 1 < argc)
            sampleRate = juce::String(argv[++i]).getDoubleValue();
        else
        {
            const auto path = cwd.getChildFile(arg);
            if (path.isDirectory())
            {
                // Only the folder's own .xml files, not subfolders, sorted, with manifest.xml left
                // out.
                auto files = path.findChildFiles(juce::File::findFiles, false, "*.xml");
                files.sort();
                for (const auto& f : files)
                    if (f.getFileName() != "manifest.xml")
                        options.presets.add(f);
            }
            else
                options.presets.add(path);
        }
    }
    // Defaults to manifest.xml one level above the first preset's folder, e.g. presets/bass/a.xml
    // gives presets/manifest.xml.
    if (options.manifest == juce::File() && ! options.presets.isEmpty())
        options.manifest = options.presets.getFirst().getParentDirectory().getSiblingFile("manifest.xml");
    // Output folders are created before any preset writes into them.
    for (auto* folder : {&options.wavFolder, &options.previewFolder, &options.spectrogramFolder})
        if (*folder != juce::File())
            folder->createDirectory();
    return options;
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto options = parseOptions(argc, argv);
    if (options.presets.isEmpty())
    {
        std::cerr << "usage: VastrelPresetAudition <preset.xml | folder>... [--manifest <file>] [--wav <folder>] "
                     "[--previews <folder>] [--spectrograms <folder>] [--sensitivity] [--brief] [--track] "
                     "[--rate <hz>]\n";
        // Exit code 2 when no preset path was given.
        return 2;
    }

    // The processor's constructor logs nothing worth reading here.
    const auto categories = readCategories(options.manifest);
    for (const auto& file : options.presets)
        auditionPreset(file, options, categories);

    // Review sheets of sixteen spectrograms each.
    if (options.spectrogramFolder != juce::File())
        for (size_t first = 0; first < reviewSheet.cells.size(); first += 16)
        {
            Sheet part;
            for (size_t i = first; i < std::min(first + 16, reviewSheet.cells.size()); ++i)
                part.cells.push_back(reviewSheet.cells[i]);
            part.write(options.spectrogramFolder.getChildFile("sheet_" + juce::String((int)(first / 16) + 1) + ".png"));
        }
    return 0;
}
