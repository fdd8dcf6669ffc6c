/*
 * Saves and loads user presets as XML files in one folder. userPresetFileFor turns a preset name
 * into a file directly inside the folder, and writeUserPresetFile stamps the name into the state
 * as displayName and writes it through a temporary file. readUserPresetFile checks the size, the
 * XML bounds and that at least one PARAM id is a known parameter; presetNameFromFile reads the
 * stored name back, falling back to the file stem.
 */
#include "ui/UserPresetFiles.h"

#include "common/BoundedXml.h"
#include "ui/PresetFileName.h"
#include "ui/QuotedText.h"

namespace vastrel::ui
{
namespace
{
const juce::Identifier displayNameAttribute{"displayName"};

juce::String quotedPath(const juce::File& file)
{
    return quoted(file.getFullPathName());
}

bool holdsParameters(const juce::XmlElement& preset, const juce::AudioProcessorValueTreeState& parameters)
{
    // Returns true on the first PARAM child whose id is a known parameter; a file whose PARAM ids
    // are all unknown, or that has none, is refused.
    for (const auto* child : preset.getChildWithTagNameIterator("PARAM"))
        if (parameters.getParameter(child->getStringAttribute("id")) != nullptr)
            return true;
    return false;
}

juce::String megabytes(size_t bytes)
{
    return juce::String(static_cast<double>(bytes) / (1024.0 * 1024.0), 0) + " MB";
}

// The temporary file is written and flushed completely before it replaces the target: a partial
// write (a full disk) must neither replace a good file nor pass for a saved preset.
juce::Result writeThroughTemporary(const juce::File& file, const juce::String& text)
{
    // The hidden temporary file sits beside the target; on any early return the TemporaryFile
    // destructor deletes it, and the target stays as it was.
    const juce::TemporaryFile temporary(file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out(temporary.getFile());
        if (out.failedToOpen())
            return out.getStatus();

        const auto utf8 = text.toRawUTF8();
        const auto size = text.getNumBytesAsUTF8();
        // write can fail while the stream status still reads ok, hence the generic message.
        if (! out.write(utf8, size))
            return out.getStatus().failed() ? out.getStatus() : juce::Result::fail("write failed");
        // Flushing first makes a failure in buffered data show in the status before the target is
        // replaced.
        out.flush();
        if (out.getStatus().failed())
            return out.getStatus();
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail("the file could not be replaced");
    return juce::Result::ok();
}
} // namespace

juce::File userPresetFileFor(const juce::File& folder, const juce::String& name)
{
    // An empty folder path yields an invalid File, which writeUserPresetFile reports as having no
    // folder to save into.
    if (folder.getFullPathName().isEmpty())
        return {};

    // The sanitised stem holds no separator and never starts with '.', so the child lies directly
    // in the folder; checked all the same, since a file outside it would be written without asking.
    const auto file = folder.getChildFile(sanitisePresetFileName(name) + ".xml");
    return file.getParentDirectory() == folder ? file : juce::File();
}

juce::Result writeUserPresetFile(const juce::File& file, juce::XmlElement& state, const juce::String& name)
{
    if (file.getFullPathName().isEmpty())
        return juce::Result::fail("There is no user preset folder to save into.");

    const auto folder = file.getParentDirectory();
    // createDirectory also succeeds when the folder already exists.
    if (const auto created = folder.createDirectory(); created.failed())
        return juce::Result::fail("The folder " + quotedPath(folder) +
                                  " could not be created: " + created.getErrorMessage());

    // Changes the caller's element: the displayName attribute is added or replaced before
    // serialising.
    state.setAttribute(displayNameAttribute, name);
    if (const auto written = writeThroughTemporary(file, state.toString()); written.failed())
        return juce::Result::fail("The preset could not be written to " + quotedPath(file) + ": " +
                                  written.getErrorMessage());
    return juce::Result::ok();
}

juce::Result readUserPresetFile(const juce::File& file, const juce::AudioProcessorValueTreeState& parameters,
                                std::unique_ptr<juce::XmlElement>& preset)
{
    // Cleared first, so preset is null after every failure.
    preset.reset();
    const XmlBounds bounds;
    const auto name = quoted(file.getFileName());

    if (! file.existsAsFile())
        return juce::Result::fail("The file " + name + " does not exist.");

    const auto size = file.getSize();
    if (size <= 0)
        return juce::Result::fail("The file " + name + " is empty.");
    if (static_cast<juce::uint64>(size) > bounds.maxBytes)
        return juce::Result::fail("The file " + name + " is larger than " + megabytes(bounds.maxBytes) +
                                  ": it is not a preset.");

    juce::MemoryBlock contents;
    if (! file.loadFileAsData(contents))
        return juce::Result::fail("The file " + name + " could not be read.");

    auto parsed = parseBoundedXml(static_cast<const char*>(contents.getData()), contents.getSize(), bounds);
    if (parsed == nullptr)
        return juce::Result::fail("The file " + name + " is not a preset: it is not readable XML.");
    if (! holdsParameters(*parsed, parameters))
        return juce::Result::fail("The file " + name + " is not a preset: it holds no Vastrel parameters.");

    preset = std::move(parsed);
    return juce::Result::ok();
}

juce::String presetNameFromFile(const juce::XmlElement& preset, const juce::File& file)
{
    // Falls back to the file stem: "Warm Pad.xml" without the attribute gives "Warm Pad".
    if (preset.hasAttribute(displayNameAttribute.toString()))
        return preset.getStringAttribute(displayNameAttribute);
    return file.getFileNameWithoutExtension();
}
} // namespace vastrel::ui
