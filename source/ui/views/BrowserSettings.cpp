#include "ui/views/BrowserSettings.h"

namespace vastrel::ui::views::browser
{
// Stand-in until the editor's shared store exists: one object per process, shared by every view.
SettingsHandle acquireSettings()
{
    static std::weak_ptr<juce::PropertiesFile> shared;
    if (auto store = shared.lock())
        return store;

    juce::PropertiesFile::Options options;
    options.applicationName = "Vastrel";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    auto store = std::make_shared<juce::PropertiesFile>(options);
    shared = store;
    return store;
}
} // namespace vastrel::ui::views::browser
