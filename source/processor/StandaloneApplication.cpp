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
        putOnDesktopAnew(*window);
        window->setVisible(true);
    }

    // JUCE's window is on the desktop from its first line on, and asks the window manager for four
    // sizes and places while it builds itself (128 x 128, around the editor with a thin border,
    // centred, with the resize border). Each time the manager reports one of them done, the window
    // takes what the X server holds at that moment as its bounds. A manager slowed down by load
    // reports the first while the later ones still wait: the window takes a size it did not mean
    // to keep, the editor fits itself to it, and the window asks for a size built from that after
    // its own last one, which then stays (the window opens at the corner, at 75 %, or 6 px too small
    // for the editor). A window put on the desktop anew asks only for the bounds it ended with.
    static void putOnDesktopAnew(juce::ResizableWindow& shell)
    {
        shell.removeFromDesktop();
        shell.addToDesktop();
        // The new native window keeps to the sizes the old one did.
        if (auto* peer = shell.getPeer())
            peer->setConstrainer(shell.getConstrainer());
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
