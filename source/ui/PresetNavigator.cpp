/*
 * Carries out the navigator's operations. It reads entries from the catalogue and changes the
 * processor's preset through applyState, setPresetInfo and setPresetName. The 1-based factory
 * index lives only in this object, so syncFromPresetSource and syncFactoryIndex recover it from a
 * source string of the form "factory:" plus the entry's xml name. User presets pass through
 * userPresetFileFor, writeUserPresetFile and readUserPresetFile, and their source is "user:" plus
 * the file's full path. label() puts the index, the catalogue count and the processor's name
 * together for the strip.
 */
#include "ui/PresetNavigator.h"

#include "presets/EmbeddedResources.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/UserPresetFiles.h"

namespace vastrel::ui
{
namespace
{
// These prefixes are both written into the source here and parsed back from it, so the two uses
// must stay the same.
const juce::String factoryPrefix{"factory:"};
const juce::String userPrefix{"user:"};
} // namespace

PresetNavigator::PresetNavigator(VastrelAudioProcessor& processorToUse, const presets::Catalogue& catalogueToUse)
    : processor(processorToUse), catalogue(catalogueToUse)
{
}

void PresetNavigator::syncFromPresetSource()
{
    const auto source = processor.getPresetSource();
    // A user source or an empty source leaves the index where it was. For example,
    // "factory:Bass.xml" leads to syncFactoryIndex("Bass.xml").
    if (source.startsWith(factoryPrefix))
        syncFactoryIndex(source.substring(factoryPrefix.length()));
}

const presets::PresetEntry* PresetNavigator::entryAt(int position) const
{
    const auto entries = catalogue.allEntries();
    // Any position outside 1..size gives null, for example 0, or 9 with 8 entries.
    if (position < 1 || position > static_cast<int>(entries.size()))
        return nullptr;
    return entries[static_cast<size_t>(position - 1)];
}

void PresetNavigator::selectFactoryPreset(int position)
{
    const int count = catalogue.entryCount();
    if (count <= 0)
        return;

    // The count is above 0 and the target is clamped into range, so entryAt cannot return null on
    // the next line. For example, 0 becomes 1 and 9 becomes 8 when there are 8 entries.
    const int target = juce::jlimit(1, count, position);
    const auto& entry = *entryAt(target);
    currentFactoryIndex = target;

    if (! entry.available)
    {
        // An unavailable entry still moves the index but clears both the name and the source.
        processor.setPresetInfo({}, {});
        return;
    }

    // Data that cannot be found or parsed leaves the sound, but the identity moves all the same:
    // the strip must not keep naming the preset the user stepped away from.
    if (const auto preset = presets::loadEmbeddedXml(entry.xml))
        processor.applyState(*preset);
    processor.setPresetInfo(entry.displayName, factoryPrefix + entry.xml);
}

void PresetNavigator::syncFactoryIndex(const juce::String& xml)
{
    const auto entries = catalogue.allEntries();
    // The first matching entry wins. When no entry matches, the index stays as it was.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->xml == xml)
        {
            currentFactoryIndex = static_cast<int>(i) + 1;
            return;
        }
}

void PresetNavigator::onBrowserPresetChosen(const juce::String& xml)
{
    syncFactoryIndex(xml);
    const auto* entry = catalogue.findEntry(xml);
    // An xml name the catalogue does not know still sets the source, with an empty name.
    processor.setPresetInfo(entry != nullptr ? entry->displayName : juce::String(), factoryPrefix + xml);
}

void PresetNavigator::renameCurrentPreset(const juce::String& newName)
{
    processor.setPresetName(newName);
}

juce::String PresetNavigator::nameForSaving() const
{
    const auto name = processor.getPresetName();
    return name.isEmpty() ? juce::String("untitled") : name;
}

bool PresetNavigator::wouldReplaceAnotherPreset(const juce::File& folder, const juce::String& name) const
{
    const auto file = userPresetFileFor(folder, name);
    // A file that is the current preset's own source is not treated as a replacement, so saving
    // over it needs no confirmation.
    return file.existsAsFile() && processor.getPresetSource() != userPrefix + file.getFullPathName();
}

juce::Result PresetNavigator::writeUserPreset(const juce::File& folder, const juce::String& name)
{
    const auto file = userPresetFileFor(folder, name);
    auto state = processor.captureState();
    // This returns before any file is touched.
    if (state == nullptr)
        return juce::Result::fail("The current sound could not be captured.");

    if (const auto written = writeUserPresetFile(file, *state, name); written.failed())
        return written;

    // The identity moves only after the write has succeeded, so a failed save keeps the old name
    // and source.
    processor.setPresetInfo(name, userPrefix + file.getFullPathName());
    return juce::Result::ok();
}

juce::Result PresetNavigator::loadUserPresetFile(const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return juce::Result::ok();

    std::unique_ptr<juce::XmlElement> preset;
    // On failure the preset stays unset and nothing is applied.
    if (const auto read = readUserPresetFile(file, processor.apvts, preset); read.failed())
        return read;

    processor.applyState(*preset);
    processor.setPresetInfo(presetNameFromFile(*preset, file), userPrefix + file.getFullPathName());
    return juce::Result::ok();
}

PresetLabel PresetNavigator::label() const
{
    PresetLabel label;
    label.position = currentFactoryIndex;
    // An empty catalogue still shows a count of 1, never 0.
    label.count = juce::jmax(1, catalogue.entryCount());
    label.name = processor.getPresetName();
    if (label.name.isEmpty())
        if (const auto* entry = entryAt(currentFactoryIndex))
            label.name = entry->displayName;
    // A name is required for the mark, so a nameless preset never shows it.
    label.modified = processor.isPresetDirty() && label.name.isNotEmpty();
    return label;
}
} // namespace vastrel::ui
