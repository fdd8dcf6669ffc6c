#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vastrel::presets
{
struct SignaturePair
{
    juce::String label;
    juce::String value;
};

struct PresetEntry
{
    juce::String xml;
    juce::String displayName;
    bool flagship = false;
    juce::String description;
    std::vector<SignaturePair> signature;
    juce::String previewSrc;
    bool available = false;
};

struct Category
{
    juce::String id;
    juce::String name;
    int displayCount = 0;
    std::vector<PresetEntry> entries;
};

// The factory presets by category, as the embedded manifest lists them. Problems in the
// manifest are logged as lines beginning "preset manifest: " and never stop the program.
class Catalogue
{
public:
    Catalogue();

    // Builds from a manifest text instead of the embedded one (the same rules and log lines).
    explicit Catalogue(const juce::String& manifestText);

    std::vector<const PresetEntry*> allEntries() const;
    int entryCount() const;
    const PresetEntry* findEntry(const juce::String& xml) const;

    std::vector<Category> categories;

private:
    // Null when the text did not parse.
    void build(const juce::XmlElement* root);
    static Category readCategory(const juce::XmlElement& element);
    static PresetEntry readEntry(const juce::XmlElement& element);
};
} // namespace vastrel::presets
