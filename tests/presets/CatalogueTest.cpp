/*
 * Tests the preset catalogue: a default-constructed Catalogue reads the embedded manifest, and one
 * built from text reads that text, grouping preset entries into categories and marking each entry
 * available or not by whether its XML resource is embedded. Problems are reported through
 * juce::Logger, so each test installs a CapturedLog before building a Catalogue and compares the
 * captured lines exactly. The checks cover the shipped manifest's contents, the messages for each
 * malformed input, the reading of the flagship attribute, the unit spelling of signature values,
 * and lookup by file name.
 */
#include "presets/Catalogue.h"
#include "presets/EmbeddedResources.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
using vastrel::presets::Catalogue;

// fromUTF8 reads the escaped byte sequences below as UTF-8, so each multi-byte sequence becomes
// one character.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// Collects every line written through juce::Logger while it is installed.
class CapturedLog : public juce::Logger
{
public:
    // The destructor resets the logger to none rather than restoring an earlier one, so only one
    // CapturedLog should be live at a time.
    CapturedLog() { juce::Logger::setCurrentLogger(this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger(nullptr); }

    juce::StringArray lines;

private:
    void logMessage(const juce::String& message) override { lines.add(message); }
};

// manifest("<x/>") gives the XML declaration, then <presetManifest
// version="1"><x/></presetManifest>; a different root lets a test try a wrong root element.
juce::String manifest(const juce::String& body, const juce::String& root = "presetManifest")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + " version=\"1\">" + body + "</" + root + ">";
}

const vastrel::presets::PresetEntry& onlyEntry(const Catalogue& catalogue)
{
    return *catalogue.allEntries().at(0);
}

TEST(Catalogue, ShippedManifestListsEveryFactoryPresetWithoutComplaint)
{
    // The log is declared first so it catches the messages written while the catalogue is
    // constructed.
    CapturedLog log;
    const Catalogue catalogue;
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.joinIntoString("\n");

    struct ExpectedCategory
    {
        const char* id;
        const char* name;
        int displayCount;
        const char* first;
    };
    // The counts add to 4+10+7+8+7+5+7+5+5+3+3 = 64, matching the entry count checked below.
    const ExpectedCategory expected[] = {
        {"init", "INIT", 4, "init_clean.xml"},
        {"bass-reese", "BASS \xc2\xb7 REESE", 10, "murk_line.xml"},
        {"bass-sub", "BASS \xc2\xb7 SUB", 7, "foundation_sine.xml"},
        {"bass-mid", "BASS \xc2\xb7 MID", 8, "square_bite.xml"},
        {"bass-motion", "BASS \xc2\xb7 MOTION", 7, "pulse_well.xml"},
        {"bass-resonant", "BASS \xc2\xb7 RESONANT", 5, "acid_runner.xml"},
        {"leads", "LEADS", 7, "clean_ribbon.xml"},
        {"plucks", "PLUCKS", 5, "glass_tine.xml"},
        {"textures", "TEXTURES", 5, "tide_bed.xml"},
        {"percussion", "PERCUSSION", 3, "root_kick.xml"},
        {"fx", "FX", 3, "lift_shaft.xml"},
    };
    ASSERT_EQ(catalogue.categories.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const auto& category = catalogue.categories[i];
        EXPECT_EQ(category.id, expected[i].id);
        EXPECT_EQ(category.name, utf8(expected[i].name));
        EXPECT_EQ(category.displayCount, expected[i].displayCount);
        // This is an ASSERT so that front() is never called on an empty list.
        ASSERT_EQ((int)category.entries.size(), expected[i].displayCount) << category.id;
        EXPECT_EQ(category.entries.front().xml, expected[i].first);
    }

    EXPECT_EQ(catalogue.entryCount(), 64);
    const auto entries = catalogue.allEntries();
    ASSERT_EQ(entries.size(), 64u);

    std::set<juce::String> named;
    int flagships = 0;
    for (const auto* entry : entries)
    {
        // For "murk_line.xml" the stem is "murk_line", so the expected display name is "murk line"
        // and the preview is "murk_line_preview.png".
        const auto stem = entry->xml.upToLastOccurrenceOf(".xml", false, false);
        EXPECT_TRUE(entry->available) << entry->xml;
        EXPECT_EQ(entry->displayName, stem.replaceCharacter('_', ' '));
        EXPECT_EQ(entry->previewSrc, stem + "_preview.png");
        EXPECT_TRUE(entry->description.contains(utf8(" \xc2\xb7 "))) << entry->xml;
        // Flagship entries carry exactly six signature pairs and all other entries carry none.
        EXPECT_EQ(entry->signature.size(), entry->flagship ? 6u : 0u) << entry->xml;
        for (const auto& pair : entry->signature)
            EXPECT_TRUE(pair.label.isNotEmpty() && pair.value.isNotEmpty()) << entry->xml;
        flagships += entry->flagship ? 1 : 0;
        named.insert(entry->xml);
    }
    EXPECT_EQ(flagships, 8);

    // Every embedded preset is named once, and nothing else is embedded besides the manifest,
    // the six fonts and the icon.
    EXPECT_EQ(named.size(), 64u);
    // 72 is the 64 presets plus the manifest, six fonts and one icon; the loop checks that each
    // embedded XML other than the manifest is named exactly once.
    EXPECT_EQ(BinaryData::namedResourceListSize, 72);
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String file = BinaryData::originalFilenames[i];
        if (file.endsWith(".xml") && file != "manifest.xml")
        {
            EXPECT_EQ(named.count(file), 1u) << file;
        }
    }
}

TEST(Catalogue, ReportsEachManifestProblemOnceAndKeepsWhatItCan)
{
    // This separator joins the two halves of every "not available" message.
    const auto dash = utf8(" \xe2\x80\x94 ");
    struct Case
    {
        const char* what;
        juce::String text;
        juce::StringArray expectedLines;
        std::function<void(const Catalogue&)> check;
    };
    // Each case gives the exact log lines in order, so a problem reported twice or in another
    // order fails. The mixed-case cases show that tag names match regardless of letter case, and
    // the remaining cases show that entries and categories are kept even when a message is logged.
    const Case cases[] = {
        {"text that does not parse",
         manifest("<category id=\"a\" name=\"A\">"),
         {"preset manifest: failed to parse embedded manifest_xml"},
         [](const Catalogue& c) { EXPECT_TRUE(c.categories.empty()); }},
        {"another root element",
         manifest("<category id=\"a\" name=\"A\"/>", "presetList"),
         {"preset manifest: root element is 'presetList', expected 'presetManifest'"},
         [](const Catalogue& c) { EXPECT_TRUE(c.categories.empty()); }},
        {"the root in other letter case",
         manifest("<CATEGORY id=\"a\" name=\"A\"><Preset xml=\"init_clean.xml\" displayName=\"x\"/></CATEGORY>",
                  "PRESETMANIFEST"),
         {},
         [](const Catalogue& c) { EXPECT_EQ(c.entryCount(), 1); }},
        {"a category without id",
         manifest("<category name=\"A\"/><category id=\"b\" name=\"B\"/>"),
         {"preset manifest: category missing id"},
         [](const Catalogue& c) { EXPECT_EQ(c.categories.size(), 2u); }},
        {"a category without name",
         manifest("<category id=\"a\" displayCount=\"3\"/>"),
         {"preset manifest: category 'a' missing name"},
         [](const Catalogue& c) { EXPECT_EQ(c.categories.at(0).displayCount, 3); }},
        {"an entry without xml",
         manifest("<category id=\"a\" name=\"A\"><preset displayName=\"lost\"/></category>"),
         {"preset manifest: entry 'lost' missing xml attribute",
          "preset manifest: referenced xml '' not available" + dash + "entry 'lost' marked unavailable"},
         [](const Catalogue& c) { EXPECT_FALSE(onlyEntry(c).available); }},
        {"an entry without display name",
         manifest("<category id=\"a\" name=\"A\"><preset xml=\"init_clean.xml\"/></category>"),
         {"preset manifest: entry with xml='init_clean.xml' missing displayName attribute"},
         [](const Catalogue& c) { EXPECT_TRUE(onlyEntry(c).available); }},
        {"three signature pairs",
         manifest("<category id=\"a\" name=\"A\"><preset xml=\"init_clean.xml\" displayName=\"three\"><signature>"
                  "<pair label=\"A\" value=\"1\"/><pair label=\"B\" value=\"2\"/><PAIR label=\"C\" value=\"3\"/>"
                  "</signature></preset></category>"),
         {"preset manifest: 'three' has 3 signature pairs (expected 0 or 6)"},
         [](const Catalogue& c)
         {
             // An ASSERT inside the lambda returns only from the lambda, which skips the reads at
             // index 2 when fewer pairs were kept.
             ASSERT_EQ(onlyEntry(c).signature.size(), 3u);
             EXPECT_EQ(onlyEntry(c).signature[2].label, "C");
             EXPECT_EQ(onlyEntry(c).signature[2].value, "3");
         }},
        {"a file name with '-', which the resource names drop",
         manifest("<category id=\"a\" name=\"A\"><preset xml=\"init-clean.xml\" displayName=\"dash\"/></category>"),
         {"preset manifest: referenced xml 'init-clean.xml' not available" + dash + "entry 'dash' marked unavailable"},
         [](const Catalogue& c) { EXPECT_FALSE(onlyEntry(c).available); }},
        {"a missing resource",
         manifest("<category id=\"a\" name=\"A\"><preset xml=\"gone.xml\" displayName=\"gone\"/></category>"),
         {"preset manifest: referenced xml 'gone.xml' not available" + dash + "entry 'gone' marked unavailable"},
         [](const Catalogue& c)
         {
             EXPECT_EQ(c.entryCount(), 1);
             EXPECT_FALSE(onlyEntry(c).available);
         }},
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        // A fresh log for each case keeps lines from carrying over between cases.
        CapturedLog log;
        const Catalogue catalogue(testCase.text);
        // StringArray equality compares count and order, so an extra or repeated message fails the
        // check.
        EXPECT_EQ(log.lines, testCase.expectedLines) << log.lines.joinIntoString("\n");
        testCase.check(catalogue);
    }
}

// The detail panel shows the flagships' signature figures as the manifest has them: their units
// are spelled as every other value of the interface spells them ("700 Hz", "1.6 kHz", "8 dB post",
// "60 ms", "1.2 s").
TEST(Catalogue, SignatureFiguresSpellTheirUnitsAsTheInterfaceDoes)
{
    // indexOf with ignoreCase set finds "KHZ" as "kHz", and the EXPECT then rejects the spelling;
    // for example "1.6 KHZ" splits into "1.6" and "KHZ", which matches index 1 and fails.
    const juce::StringArray units{"Hz", "kHz", "dB", "ms", "s"};
    const Catalogue catalogue;
    std::set<juce::String> unitsShown;
    for (const auto* entry : catalogue.allEntries())
        for (const auto& pair : entry->signature)
            for (const auto& word : juce::StringArray::fromTokens(pair.value, " ", ""))
                if (const int unit = units.indexOf(word, true); unit >= 0)
                {
                    EXPECT_EQ(word, units[unit]) << entry->xml << " " << pair.label << ": " << pair.value;
                    unitsShown.insert(units[unit]);
                }
    // Each unit must appear at least once; otherwise its spelling check never ran.
    EXPECT_EQ(unitsShown.size(), size_t(units.size())) << "a unit no figure shows is checked nowhere";
}

TEST(Catalogue, FlagshipIsReadFromTheFirstLetterOfTheAttribute)
{
    // Only the first character is read: 't', '1' or 'y' in either case means true. An empty value,
    // a missing attribute, or a leading space means false.
    const std::pair<const char*, bool> cases[] = {
        {" flagship=\"true\"", true},   {" flagship=\"1\"", true},
        {" flagship=\"T\"", true},      {" flagship=\"yes\"", true},
        {" flagship=\"Y\"", true},      {" flagship=\"false\"", false},
        {" flagship=\"0\"", false},     {" flagship=\"no\"", false},
        {" flagship=\"\"", false},      {"", false},
        {" flagship=\" true\"", false},
    };
    for (const auto& [attribute, flagship] : cases)
    {
        CapturedLog log;
        const Catalogue catalogue(manifest("<category id=\"a\" name=\"A\"><preset xml=\"init_clean.xml\""
                                           " displayName=\"x\"" +
                                           juce::String(attribute) + "/></category>"));
        EXPECT_EQ(onlyEntry(catalogue).flagship, flagship) << attribute;
        // No form of the attribute, true or false, is logged as a problem.
        EXPECT_TRUE(log.lines.isEmpty());
    }
}

TEST(Catalogue, EntryLookupIsExactAndUnknownResourcesAreAbsent)
{
    const Catalogue catalogue;
    ASSERT_FALSE(catalogue.categories.empty());
    // findEntry returns a pointer into the catalogue's own storage and needs the exact,
    // case-sensitive name with its extension.
    EXPECT_EQ(catalogue.findEntry("init_clean.xml"), &catalogue.categories.front().entries.front());
    EXPECT_EQ(catalogue.findEntry("INIT_CLEAN.XML"), nullptr);
    EXPECT_EQ(catalogue.findEntry("init_clean"), nullptr);

    int size = -1;
    // Starting size at -1 shows that getNamedResource writes 0 for an unknown name or a null name.
    // Resource names end in "_xml" where the file ends in ".xml".
    EXPECT_EQ(BinaryData::getNamedResource("no_such_preset_xml", size), nullptr);
    EXPECT_EQ(size, 0);
    size = -1;
    EXPECT_EQ(BinaryData::getNamedResource(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_NE(BinaryData::getNamedResource("init_clean_xml", size), nullptr);
    EXPECT_GT(size, 0);

    // hasEmbeddedXml takes the file name with its extension, so neither the stem alone nor an
    // empty name is found.
    EXPECT_TRUE(vastrel::presets::hasEmbeddedXml("init_clean.xml"));
    EXPECT_FALSE(vastrel::presets::hasEmbeddedXml(""));
    EXPECT_FALSE(vastrel::presets::hasEmbeddedXml("init_clean"));
    EXPECT_EQ(vastrel::presets::loadEmbeddedXml("no_such_preset.xml"), nullptr);
}
} // namespace
