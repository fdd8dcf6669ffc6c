#include "ui/ThemeFiles.h"

#include "ui/BoundedJson.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui
{
namespace
{
constexpr const char* themeGroups[] = {"bg", "border", "text", "accent", "semantic", "source", "control"};

juce::String lowerCaseHex(juce::uint32 rgb)
{
    return "#" + juce::String::toHexString(static_cast<int>(rgb & 0xffffffu)).paddedLeft('0', 6).toLowerCase();
}

// One group's line: `  "bg": { "ground": "#0b0b0a", ... }`.
// JUCE 7's var counts an array as an object too, and the palette's reader would take one as a
// theme with no colours: a theme is a JSON object proper.
bool applyThemeObject(const juce::var& json)
{
    return ! json.isArray() && applyThemeJson(json);
}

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

    applyThemeRecord(darkThemeRecord());
    return "dark";
}

bool applyThemeFile(const juce::File& file, juce::String& text)
{
    const JsonBounds bounds;

    if (! file.existsAsFile() || file.getSize() <= 0 || static_cast<juce::uint64>(file.getSize()) > bounds.maxBytes)
        return false;

    auto fileText = file.loadFileAsString();
    if (! applyThemeObject(parseBoundedJson(fileText, bounds)))
        return false;

    text = std::move(fileText);
    return true;
}

void recolourLabels(juce::Component& root)
{
    if (auto* label = dynamic_cast<juce::Label*>(&root))
    {
        const auto trimmed = label->getText().trim();
        const bool capitals = trimmed == trimmed.toUpperCase();
        label->setColour(juce::Label::textColourId,
                         capitals ? themeColours.text.secondary : themeColours.text.tertiary);
    }

    for (auto* child : root.getChildren())
        recolourLabels(*child);
}
} // namespace vastrel::ui
