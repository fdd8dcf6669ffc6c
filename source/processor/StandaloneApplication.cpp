// The standalone program's application object. JUCE's own one keeps its settings in a file of its
// own (~/.config/Vastrel.settings on Linux); this one hands JUCE's standalone window the process's
// one settings store instead, so that the audio setup, the window position and the plug-in state sit
// in the same file as the editor's settings and favourites, and no save by one drops the other's keys.
// Everything else (options menu, audio and MIDI settings, state files) is JUCE's standalone window.
//
// Linked into the standalone only: the build defines JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP for the
// standalone's wrapper, which then calls juce_CreateApplication below.
#include "ui/SettingsStore.h"

#include <juce_core/system/juce_TargetPlatform.h>

#if JucePlugin_Build_Standalone

#include <juce_audio_plugin_client/utility/juce_CheckSettingMacros.h>
#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>
#include <juce_audio_plugin_client/utility/juce_IncludeSystemHeaders.h>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace vastrel
{
class StandaloneApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return juce::CharPointer_UTF8(JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String&) override
    {
        settings = ui::SettingsStore::acquire();

        const auto background =
            juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
        // The window uses the store without owning it: the store outlives the window.
        window =
            std::make_unique<juce::StandaloneFilterWindow>(getApplicationName(), background, settings.get(), false);
        window->setVisible(true);
    }

    void shutdown() override
    {
        window = nullptr; // stores the window position and the state into the store
        if (settings != nullptr)
            settings->saveIfNeeded();
        settings = nullptr;
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay(100,
                                        []
                                        {
                                            if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                app->systemRequestedQuit();
                                        });
        }
        else
        {
            quit();
        }
    }

private:
    ui::SettingsStore::Ptr settings;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
} // namespace vastrel

JUCE_CREATE_APPLICATION_DEFINE(vastrel::StandaloneApplication)

#endif
