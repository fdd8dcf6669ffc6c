#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace vastrel::ui
{
// The product's folder in the user's application-data folder (~/.config/Vastrel on Linux); an empty
// file when that folder cannot be determined. The settings file, the themes and the user presets
// live in it.
juce::File productDataFolder();

// ~/.config/Vastrel/Vastrel.settings
juce::File settingsFile();

// ~/.config/Vastrel/Themes
juce::File themesFolder();

// ~/.config/Vastrel/User
juce::File userPresetFolder();

// The per-user settings: one properties file in JUCE's XML form (root "PROPERTIES", one "VALUE" per
// key), read and written through one shared object per process. The editors, the browse views and
// the standalone application's wrapper (which takes it as its juce::PropertySet) all work on the
// same object, so no user's save drops another user's keys.
//
// Another process may save the same file (the standalone next to a host, or two hosts). A save
// therefore never writes this process's whole set of keys blindly: under an inter-process lock it
// reads the file again, applies only the keys this process set or removed since its last load or
// save, writes the result in one replacement and takes the other process's keys into memory.
//
// A file that exists but cannot be read (not XML, another root, too large or too deeply nested) is
// never lost: before the first save replaces it, it is copied beside itself under a name with the
// date and time (Vastrel.settings.2026-12-14_031500.bak), which no later copy ever replaces.
//
// Message thread only, like every user of it.
class SettingsStore : public juce::PropertySet, private juce::Timer
{
public:
    using Ptr = std::shared_ptr<SettingsStore>;

    // A change that is not saved explicitly is saved this long after it.
    static constexpr int autoSaveDelayMs = 3000;

    // Files above these bounds are treated as unreadable.
    static constexpr size_t maxFileBytes = 4u << 20;
    static constexpr int maxXmlDepth = 32;

    // How long a save waits for another process's save to finish before it writes anyway.
    static constexpr int lockTimeoutMs = 2000;

    // Opens the store on a file and reads it; a missing file is an empty store.
    explicit SettingsStore(const juce::File& file);

    // Saves pending changes.
    ~SettingsStore() override;

    // The process's store on settingsFile(): opened by the first caller, shared by every later one,
    // saved and closed when the last holder lets it go. The standalone application holds it for its
    // whole run; in a plug-in the editors and browse views hold it while they exist.
    static Ptr acquire();

    // The process's store while some holder keeps it open, else null (never opens one).
    static Ptr current();

    const juce::File& getFile() const noexcept { return file; }

    // Where a copy of an unreadable file made at `when` goes: beside the file, named after it with
    // the local date and time and ".bak" (Vastrel.settings.2026-12-14_031500.bak). When a copy of
    // the same second is there already, "-2", "-3" ... go before ".bak".
    juce::File backupFileFor(juce::Time when) const;

    // The copy this store made of an unreadable file, or none.
    const juce::File& getKeptCopy() const noexcept { return keptCopy; }

    // False when the file existed at opening but could not be read (its keys are then unknown).
    bool wasReadAtOpen() const noexcept { return readAtOpen; }

    // True when a key was set or removed since the last save.
    bool needsToBeSaved() const;

    // Saves when something changed since the last save; true when nothing needed saving.
    bool saveIfNeeded();

    // Merges this process's changes into the file as it is now on disk and writes it; false when
    // the file could not be written (the changes stay pending and are tried again later).
    bool save();

protected:
    void propertyChanged() override;

private:
    // What a read of the file found.
    struct DiskContent
    {
        bool readable = true;                // false: the file exists but is not a settings file we can read
        juce::StringPairArray values{false}; // keys are case-sensitive
    };

    DiskContent readFile() const;
    bool writeFile(const juce::StringPairArray& values) const;
    bool keepUnreadableFile();
    juce::StringPairArray mergeInto(juce::StringPairArray onDisk);
    void timerCallback() override;

    const juce::File file;
    juce::InterProcessLock processLock;
    juce::StringPairArray lastSynced; // the keys as the file held them after our last load or save
    juce::File keptCopy;
    bool readAtOpen = true;
    bool needsWriting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsStore)
};
} // namespace vastrel::ui
