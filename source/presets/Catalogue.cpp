/*
 * Reads the preset manifest XML, either the embedded manifest_xml resource or a given text, into
 * categories of preset entries, logging each problem instead of failing. Both constructors hand
 * the parsed root to build, which accepts only a presetManifest root and reads its category
 * children through readCategory. readCategory in turn reads each preset child through readEntry.
 * Each entry is marked available only when its xml file is itself embedded. allEntries and
 * findEntry return pointers into the category vectors, so those pointers stay valid only while
 * categories is not changed.
 */
#include "presets/Catalogue.h"

#include "common/BoundedXml.h"
#include "presets/EmbeddedResources.h"

#include <cstdlib>

namespace vastrel::presets
{
namespace
{
void logProblem(const juce::String& text)
{
    juce::Logger::writeToLog("preset manifest: " + text);
}

// Only the first matching child counts; any later description, signature or preview element of the
// same preset is ignored.
const juce::XmlElement* firstChildTagged(const juce::XmlElement& parent, const juce::String& tag)
{
    for (const auto* child : parent.getChildIterator())
        if (child->hasTagName(tag))
            return child;
    return nullptr;
}

bool readsAsTrue(const juce::String& text)
{
    // Only the first character decides, so "true", "Yes" and "1" read as true, while "false", "no"
    // or "0" read as false.
    const auto first = text[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

// The em dash of the unavailable-entry line, built from UTF-8.
const juce::String emDash = juce::String::fromUTF8("\xe2\x80\x94");
} // namespace

Catalogue::Catalogue()
{
    int size = 0;
    const auto* data = embeddedResource("manifest_xml", size);
    // A missing resource leaves categories empty, and the catalogue still constructs.
    if (data == nullptr || size <= 0)
    {
        logProblem("manifest_xml not embedded in BinaryData");
        return;
    }

    // The parsed tree lives only until this statement ends; build copies strings out and keeps no
    // pointer into it.
    build(parseBoundedXml(data, static_cast<size_t>(size)).get());
}

Catalogue::Catalogue(const juce::String& manifestText)
{
    build(parseBoundedXml(manifestText).get());
}

void Catalogue::build(const juce::XmlElement* root)
{
    if (root == nullptr)
    {
        logProblem("failed to parse embedded manifest_xml");
        return;
    }

    // A wrong root leaves categories empty, just as a parse failure does.
    if (! root->hasTagName("presetManifest"))
    {
        logProblem("root element is '" + root->getTagName() + "', expected 'presetManifest'");
        return;
    }

    // Children other than category elements are skipped without a log line.
    for (const auto* child : root->getChildIterator())
        if (child->hasTagName("category"))
            categories.push_back(readCategory(*child));
}

Category Catalogue::readCategory(const juce::XmlElement& element)
{
    Category category;
    category.id = element.getStringAttribute("id");
    category.name = element.getStringAttribute("name");
    // atoi yields 0 for a missing or non-numeric attribute, and stops at the first non-digit, so
    // "12abc" gives 12.
    category.displayCount = std::atoi(element.getStringAttribute("displayCount").toRawUTF8());

    // A category without id or name is still kept; the problem is only logged.
    if (category.id.isEmpty())
        logProblem("category missing id");
    if (category.name.isEmpty())
        logProblem("category '" + category.id + "' missing name");

    for (const auto* child : element.getChildIterator())
        if (child->hasTagName("preset"))
            category.entries.push_back(readEntry(*child));

    return category;
}

PresetEntry Catalogue::readEntry(const juce::XmlElement& element)
{
    PresetEntry entry;
    entry.xml = element.getStringAttribute("xml");
    entry.displayName = element.getStringAttribute("displayName");
    entry.flagship = element.hasAttribute("flagship") && readsAsTrue(element.getStringAttribute("flagship"));

    if (entry.xml.isEmpty())
        logProblem("entry '" + entry.displayName + "' missing xml attribute");
    if (entry.displayName.isEmpty())
        logProblem("entry with xml='" + entry.xml + "' missing displayName attribute");

    if (const auto* description = firstChildTagged(element, "description"))
        entry.description = description->getAllSubText().trim();

    if (const auto* signature = firstChildTagged(element, "signature"))
    {
        for (const auto* pair : signature->getChildIterator())
            if (pair->hasTagName("pair"))
                entry.signature.push_back({pair->getStringAttribute("label"), pair->getStringAttribute("value")});

        // A signature with no pairs passes; four pairs log "has 4 signature pairs (expected 0 or
        // 6)" but are kept all the same.
        const auto count = entry.signature.size();
        if (count != 0 && count != 6)
            logProblem("'" + entry.displayName + "' has " + juce::String(static_cast<int>(count)) +
                       " signature pairs (expected 0 or " + "6" + ")");
    }

    if (const auto* preview = firstChildTagged(element, "preview"))
        entry.previewSrc = preview->getStringAttribute("src");

    // An empty xml attribute maps to an empty resource name, which embeddedResource refuses, so
    // such an entry is always unavailable.
    entry.available = hasEmbeddedXml(entry.xml);
    if (! entry.available)
        logProblem("referenced xml '" + entry.xml + "' not available " + emDash + " entry '" + entry.displayName +
                   "' marked unavailable");

    return entry;
}

std::vector<const PresetEntry*> Catalogue::allEntries() const
{
    std::vector<const PresetEntry*> entries;
    for (const auto& category : categories)
        for (const auto& entry : category.entries)
            entries.push_back(&entry);
    return entries;
}

int Catalogue::entryCount() const
{
    int count = 0;
    for (const auto& category : categories)
        count += static_cast<int>(category.entries.size());
    return count;
}

// Matches in manifest order, so for a duplicated xml name only the first entry can be found.
const PresetEntry* Catalogue::findEntry(const juce::String& xml) const
{
    for (const auto& category : categories)
        for (const auto& entry : category.entries)
            if (entry.xml == xml)
                return &entry;
    return nullptr;
}
} // namespace vastrel::presets
