/*
 * Connects theme sources to the palette: stored settings, theme files and built-in keys all go
 * through the ThemeColours apply functions, with the dark record as the fallback. applyThemeFile
 * checks the file on disk, reads it through readBoundedJson and applies only a JSON object,
 * handing back the text to store; applyStoredTheme later reparses that text under the same bounds.
 * The user template is printed from the dark record and the role-name table.
 */
#include "ui/ThemeFiles.h"

#include "ui/BoundedJson.h"
#include "ui/QuotedText.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui
{
namespace
{
// The template's print order. Each string must match a group in themeRoleNames, and "control" must
// stay last, since it is the one line written without a trailing comma.
constexpr const char* themeGroups[] = {"bg", "border", "text", "accent", "semantic", "source", "control"};

juce::String lowerCaseHex(juce::uint32 rgb)
{
    // The mask keeps the cast positive, and paddedLeft restores leading zeros: 0x070808 prints as
    // "70808" and comes out "#070808".
    return "#" + juce::String::toHexString(static_cast<int>(rgb & 0xffffffu)).paddedLeft('0', 6).toLowerCase();
}

// JUCE 7's var counts an array as an object too, and the palette's reader would take one as a
// theme with no colours: a theme is a JSON object proper.
bool applyThemeObject(const juce::var& json)
{
    return ! json.isArray() && applyThemeJson(json);
}

juce::String tooLargeText(const JsonBounds& bounds)
{
    // Integer division rounds down to whole kilobytes.
    return "it is larger than " + juce::String(static_cast<juce::int64>(bounds.maxBytes / 1024)) + " KB.";
}

// JUCE's "3:14: error: Expected ':'" as "line 3, column 14: Expected ':'".
juce::String readableParserError(const juce::String& error)
{
    const juce::String marker = ": error: ";
    const auto place = error.upToFirstOccurrenceOf(marker, false, false);
    // Without the marker, upToFirstOccurrenceOf returns the whole text, which the contains test
    // catches. A place holding anything but digits and colons also keeps JUCE's text unchanged.
    if (! error.contains(marker) || ! place.containsOnly("0123456789:"))
        return error;

    return "line " + place.upToFirstOccurrenceOf(":", false, false) + ", column " +
           place.fromFirstOccurrenceOf(":", false, false) + ": " + error.fromFirstOccurrenceOf(marker, false, false);
}

// One group's line: `  "bg": { "ground": "#0b0b0a", ... }`.
juce::String templateGroupLine(const char* group)
{
    juce::StringArray pairs;
    const auto& dark = darkThemeRecord();

    for (size_t slot = 0; slot < themeRoleNames.size(); ++slot)
        if (juce::String(themeRoleNames[slot].group) == group)
            pairs.add("\"" + juce::String(themeRoleNames[slot].key) + "\": \"" + lowerCaseHex(dark.colours[slot]) +
                      "\"");

    return "  \"" + juce::String(group) + "\": { " + pairs.joinIntoString(", ") + " }";
}
} // namespace

juce::String customThemeTemplateText()
{
    juce::StringArray lines{"{", "  \"name\": \"Custom\","};

    for (const auto* group : themeGroups)
        lines.add(templateGroupLine(group) + (juce::String(group) == "control" ? "" : ","));

    lines.add("}");
    return lines.joinIntoString("\n");
}

bool writeCustomThemeTemplate(const juce::File& folder)
{
    if (folder == juce::File() || folder.exists())
        return false;

    if (! folder.createDirectory())
        return false;

    // 8-bit text, no byte-order mark, CR LF, written through a temporary file beside the target.
    return folder.getChildFile(customThemeTemplateName).replaceWithText(customThemeTemplateText());
}

juce::String applyBuiltInThemeOrDark(const juce::String& key)
{
    // Returns the key as given, so "untitled" comes back unchanged although velvetReactor is
    // applied; applyStoredTheme maps it instead.
    if (applyBuiltInTheme(key))
        return key;

    applyThemeRecord(darkThemeRecord());
    return "dark";
}

juce::String applyStoredTheme(const juce::String& storedName, const juce::String& storedJson)
{
    if (applyBuiltInTheme(storedName))
        return storedName == "untitled" ? juce::String("velvetReactor") : storedName;

    // The stored text came from a file once and is read back from the settings file: the same
    // bounds as a theme file.
    if (storedName == "custom" && applyThemeObject(parseBoundedJson(storedJson)))
        return "custom";

    // This is the dark record, not the start-up palette: control.fillActive becomes 0x263032.
    applyThemeRecord(darkThemeRecord());
    return "dark";
}

juce::Result applyThemeFile(const juce::File& file, juce::String& text)
{
    const JsonBounds bounds;
    const auto theFile = "The file " + quoted(file.getFileName());
    const auto notATheme = [&](const juce::String& why)
    { return juce::Result::fail(theFile + " is not a theme: " + why); };

    // Checked before existsAsFile, which is false for a folder and would otherwise report the
    // folder as missing.
    if (file.isDirectory())
        return juce::Result::fail(quoted(file.getFileName()) + " is a folder, not a theme file.");
    if (! file.existsAsFile())
        return juce::Result::fail(theFile + " does not exist.");

    const auto size = file.getSize();
    // The size is checked on disk before loading, so an oversized file is never read into memory.
    if (size <= 0)
        return notATheme("it is empty.");
    if (static_cast<juce::uint64>(size) > bounds.maxBytes)
        return notATheme(tooLargeText(bounds));

    // Read as juce::File::loadFileAsString reads, which says nothing when the read fails.
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes))
        return juce::Result::fail(theFile + " could not be read.");
    auto fileText = juce::String::createStringFromData(bytes.getData(), static_cast<int>(bytes.getSize()));

    const auto reading = readBoundedJson(fileText, bounds);
    switch (reading.problem)
    {
    case BoundedJsonReading::tooLarge:
        return notATheme(tooLargeText(bounds));
    case BoundedJsonReading::tooDeep:
        return notATheme("it is nested more than " + juce::String(bounds.maxDepth) + " levels deep.");
    case BoundedJsonReading::notJson:
        return notATheme("it is not JSON (" + readableParserError(reading.parserError) + ").");
    case BoundedJsonReading::none:
        break;
    }

    // An array passes readBoundedJson but is refused here, so the palette is touched only when the
    // value is an object.
    if (! applyThemeObject(reading.value))
        return notATheme("its JSON is not an object.");

    // text is written only on success, so the caller's previous text survives every failure.
    text = std::move(fileText);
    return juce::Result::ok();
}

void recolourLabels(juce::Component& root)
{
    if (auto* label = dynamic_cast<juce::Label*>(&root))
    {
        const auto trimmed = label->getText().trim();
        // Text with no lower-case letters counts as capitals: "75%" and an empty label get
        // text.secondary, while "Cutoff" gets text.tertiary.
        const bool capitals = trimmed == trimmed.toUpperCase();
        label->setColour(juce::Label::textColourId,
                         capitals ? themeColours.text.secondary : themeColours.text.tertiary);
    }

    for (auto* child : root.getChildren())
        recolourLabels(*child);
}
} // namespace vastrel::ui
