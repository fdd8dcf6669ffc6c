// How much of the message thread the editor costs, measured in a real window:
//
//     xvfb-run -a -s "-screen 0 2560x1600x24" build/bench/VastrelEditorBench [--seconds 10]
//
// For each scale (100 %, 150 %, then 100 % again) it opens the whole editor in a window, reports the time from the
// editor's construction to its first paint, then the message thread's CPU time as a percentage of
// one core over two spans: idle (nothing plays), and playing (a note held, with the LFO sweeping
// the cutoff through slot 1, so the LFO preview and the cutoff knob's live indicator move). An
// audio thread renders the processor in real time throughout, as a host's would.
//
// A JUCE application, so that JUCE handles the X server's errors and no window manager is needed.
#include "processor/VastrelAudioProcessor.h"
#include "ui/Editor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <thread>

namespace
{
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void setRealValue(vastrel::VastrelAudioProcessor& processor, const char* id, float value)
{
    if (auto* parameter = processor.apvts.getParameter(id))
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// Renders the processor block by block at the pace of a 48 kHz device.
class RealTimeAudio
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    explicit RealTimeAudio(vastrel::VastrelAudioProcessor& processorToDrive) : processor(processorToDrive)
    {
        processor.prepareToPlay(sampleRate, blockSize);
        thread = std::thread([this] { run(); });
    }

    ~RealTimeAudio()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

    void noteOn() { pendingNote = 1; }
    void noteOff() { pendingNote = 2; }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double>(blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            const int note = pendingNote.exchange(0);
            if (note == 1)
                midi.addEvent(juce::MidiMessage::noteOn(1, 36, 0.8f), 0);
            else if (note == 2)
                midi.addEvent(juce::MidiMessage::noteOff(1, 36), 0);

            processor.processBlock(buffer, midi);
            midi.clear();

            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
    }

    vastrel::VastrelAudioProcessor& processor;
    std::atomic<bool> running{true};
    std::atomic<int> pendingNote{0};
    std::thread thread;
};

// The editor, noting when it paints first.
class TimedEditor : public vastrel::ui::Editor
{
public:
    using Editor::Editor;

    void paint(juce::Graphics& g) override
    {
        if (firstPaint == 0.0)
            firstPaint = juce::Time::getMillisecondCounterHiRes();
        Editor::paint(g);
    }

    double firstPaint = 0.0;
};

class EditorBench : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "VastrelEditorBench"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String& commandLine) override
    {
        const auto arguments = juce::StringArray::fromTokens(commandLine, true);
        const int index = arguments.indexOf("--seconds");
        if (index >= 0)
            spanSeconds = juce::jmax(1, arguments[index + 1].getIntValue());

        // A settings file of its own: the editor opens at the scale the bench gives it.
        home = juce::File::createTempFile("vastrel-editor-bench");
        home.createDirectory();
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);

        std::cout << "Editor on the message thread (" << spanSeconds << " s per span; audio rendered in real time)\n";
        juce::MessageManager::callAsync([this] { measureScale(0); });
    }

    void shutdown() override
    {
        window = nullptr;
        audio = nullptr;
        processor = nullptr;
        home.deleteRecursively();
    }

private:
    // 100 % twice: the process's first editor also pays for loading the fonts and the first
    // window; the second opening shows the editor's own time to its first paint.
    static constexpr float scales[] = {1.0f, 1.5f, 1.0f};

    void measureScale(size_t scaleIndex)
    {
        if (scaleIndex >= std::size(scales))
        {
            quit();
            return;
        }

        const float scale = scales[scaleIndex];
        window = nullptr;
        audio = nullptr;
        processor = std::make_unique<vastrel::VastrelAudioProcessor>();
        audio = std::make_unique<RealTimeAudio>(*processor);

        {
            vastrel::ui::SettingsStore store(vastrel::ui::settingsFile());
            store.setValue("displayScale", scale);
        }

        const double constructed = juce::Time::getMillisecondCounterHiRes();
        auto editor = std::make_unique<TimedEditor>(*processor);
        auto* timed = editor.get();
        window = std::make_unique<juce::DocumentWindow>("Vastrel", juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar(true);
        window->setContentOwned(editor.release(), true);
        window->setTopLeftPosition(0, 0);
        window->setVisible(true);

        // Wait for the first paint, then let the window settle before the idle span.
        waitFor([timed] { return timed->firstPaint > 0.0; },
                [this, timed, constructed, scale, scaleIndex]
                {
                    result.scale = scale;
                    result.firstPaintMs = timed->firstPaint - constructed;
                    juce::Timer::callAfterDelay(1000, [this, scaleIndex] { measureIdle(scaleIndex); });
                });
    }

    void measureIdle(size_t scaleIndex)
    {
        measureSpan(
            [this, scaleIndex](double idle)
            {
                result.idlePercent = idle;
                startPlaying();
                juce::Timer::callAfterDelay(500,
                                            [this, scaleIndex]
                                            {
                                                measureSpan(
                                                    [this, scaleIndex](double playing)
                                                    {
                                                        result.playingPercent = playing;
                                                        audio->noteOff();
                                                        report();
                                                        firstEditor = false;
                                                        juce::Timer::callAfterDelay(200, [this, scaleIndex]
                                                                                    { measureScale(scaleIndex + 1); });
                                                    });
                                            });
            });
    }

    void startPlaying()
    {
        // The LFO at 2 Hz sweeping the cutoff through slot 1.
        setRealValue(*processor, "lfo1Rate", 2.0f);
        setRealValue(*processor, "lfo1Depth", 1.0f);
        setRealValue(*processor, "mod1Source", 5.0f); // LFO 1
        setRealValue(*processor, "mod1Dest", 1.0f);   // cutoff
        setRealValue(*processor, "mod1Amount", 0.8f);
        setRealValue(*processor, "filterCutoff", 800.0f);
        audio->noteOn();
    }

    // Measures the message thread's CPU time over one span, from the message thread itself.
    void measureSpan(std::function<void(double)> done)
    {
        const double cpuStart = threadCpuSeconds();
        const double wallStart = juce::Time::getMillisecondCounterHiRes();
        juce::Timer::callAfterDelay(spanSeconds * 1000,
                                    [cpuStart, wallStart, done]
                                    {
                                        const double cpu = threadCpuSeconds() - cpuStart;
                                        const double wall =
                                            (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
                                        done(100.0 * cpu / wall);
                                    });
    }

    void waitFor(std::function<bool()> condition, std::function<void()> then)
    {
        if (condition())
        {
            then();
            return;
        }
        juce::Timer::callAfterDelay(5, [this, condition, then] { waitFor(condition, then); });
    }

    void report() const
    {
        std::cout << juce::String::formatted("  %3d %%%s: first paint %6.1f ms after construction; "
                                             "message thread idle %5.2f %%, playing %5.2f %% of one core\n",
                                             juce::roundToInt(result.scale * 100.0f),
                                             firstEditor ? " (first editor)" : "", result.firstPaintMs,
                                             result.idlePercent, result.playingPercent)
                  << std::flush;
    }

    struct Result
    {
        float scale = 1.0f;
        double firstPaintMs = 0.0, idlePercent = 0.0, playingPercent = 0.0;
    };

    int spanSeconds = 10;
    bool firstEditor = true;
    juce::File home;
    Result result;
    std::unique_ptr<vastrel::VastrelAudioProcessor> processor;
    std::unique_ptr<RealTimeAudio> audio;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION(EditorBench)
