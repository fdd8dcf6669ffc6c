// A small VST3 host made with JUCE's own hosting, for the end-to-end checks of the plug-in in a
// host's window: each instance of the plug-in in a window of its own whose content is the plug-in's
// editor, as JUCE-based hosts show a plug-in.
//
//     VastrelJuceWindowHost <bundle.vst3> [--instances N]
//
// Window N is titled "Vastrel in a JUCE host N". What the plug-in tells its host goes to standard
// output, a line each, flushed at once:
//     instance N: begin <parameter name>
//     instance N: <parameter name> = <value text>
//     instance N: end <parameter name>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
void say(const juce::String& line)
{
    std::printf("%s\n", line.toRawUTF8());
    std::fflush(stdout);
}

// One instance of the plug-in and the window that shows its editor.
class HostWindow : public juce::DocumentWindow, private juce::AudioProcessorListener
{
public:
    HostWindow(std::unique_ptr<juce::AudioPluginInstance> instanceToShow, int number, std::function<void()> onClose)
        : juce::DocumentWindow("Vastrel in a JUCE host " + juce::String(number), juce::Colours::black,
                               juce::DocumentWindow::closeButton)
        , instance(std::move(instanceToShow))
        , prefix("instance " + juce::String(number) + ": ")
        , closed(std::move(onClose))
    {
        instance->addListener(this);
        setUsingNativeTitleBar(true);
        setContentOwned(instance->createEditorIfNeeded(), true);
        setTopLeftPosition(40 + (number - 1) * (getWidth() + 40), 40);
        setVisible(true);
    }

    ~HostWindow() override
    {
        clearContentComponent(); // the editor goes before its instance
        instance->removeListener(this);
    }

    void closeButtonPressed() override { closed(); }

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        if (auto* parameter = parameterAt(index))
            say(prefix + parameter->getName(64) + " = " + parameter->getText(value, 64));
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        if (auto* parameter = parameterAt(index))
            say(prefix + "begin " + parameter->getName(64));
    }

    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        if (auto* parameter = parameterAt(index))
            say(prefix + "end " + parameter->getName(64));
    }

    juce::AudioProcessorParameter* parameterAt(int index) const
    {
        const auto& parameters = instance->getParameters();
        return juce::isPositiveAndBelow(index, parameters.size()) ? parameters[index] : nullptr;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String prefix;
    std::function<void()> closed;
};

class JuceWindowHost : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "VastrelJuceWindowHost"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        const auto arguments = getCommandLineParameterArray();
        const auto instances =
            arguments.contains("--instances") ? arguments[arguments.indexOf("--instances") + 1].getIntValue() : 1;
        if (arguments.isEmpty() || instances < 1)
            return fail("usage: VastrelJuceWindowHost <bundle.vst3> [--instances N]");

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(
            types, juce::File::getCurrentWorkingDirectory().getChildFile(arguments[0]).getFullPathName());
        if (types.isEmpty())
            return fail("no plug-in in " + arguments[0]);

        for (int number = 1; number <= instances; ++number)
        {
            juce::String error;
            auto instance = format.createInstanceFromDescription(*types.getFirst(), 48000.0, 256, error);
            if (instance == nullptr)
                return fail("the plug-in did not load: " + error);
            windows.push_back(std::make_unique<HostWindow>(std::move(instance), number, [] { quit(); }));
        }
        say("host ready");
    }

    void shutdown() override { windows.clear(); }

private:
    void fail(const juce::String& message)
    {
        std::fprintf(stderr, "%s\n", message.toRawUTF8());
        setApplicationReturnValue(1);
        quit();
    }

    std::vector<std::unique_ptr<HostWindow>> windows;
};
} // namespace

START_JUCE_APPLICATION(JuceWindowHost)
