/*
 * Tests the saved-state blob: a four-byte magic, a four-byte little-endian length, one line of XML
 * text and a trailing zero byte. It also tests how restoring handles bad blobs, round trips, the
 * MIDI-learn map, preset fields, legacy values and foreign roots. blobFromText and stateText build
 * blobs by hand, restore feeds them to setStateInformation, and savedXml reads a save back with
 * getXmlFromBinary. learn arms a parameter and then renders one block carrying controller value
 * 64, so the mapping is made on the render path and also moves the parameter. The fixture renders
 * one block in its constructor, so each test starts from a prepared processor.
 */
#include "processor/VastrelAudioProcessor.h"
#include "support/OfflineRender.h"
#include "support/Parameters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using vastrel::VastrelAudioProcessor;
using namespace vastrel::test;

// declaredLength and magic let a case lie about the header. The length is byte-swapped only on
// big-endian machines, so it is always stored little-endian. The length leaves out the zero byte
// appended last, so ten characters of text make a 19-byte blob with length 10.
juce::MemoryBlock blobFromText(const std::string& text, std::optional<juce::uint32> declaredLength = {},
                               const char* magic = "VC2!")
{
    juce::MemoryBlock blob;
    blob.append(magic, 4);
    const auto length =
        juce::ByteOrder::swapIfBigEndian(declaredLength.value_or(static_cast<juce::uint32>(text.size())));
    blob.append(&length, 4);
    blob.append(text.data(), text.size());
    blob.append("", 1);
    return blob;
}

std::string stateText(const std::string& children, const char* root = "PARAMS")
{
    // Wraps the children in the XML declaration and a root element, PARAMS by default, as a save
    // would.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + root + ">" + children + "</" + root + ">";
}

void restore(VastrelAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
}

std::unique_ptr<juce::XmlElement> savedXml(VastrelAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    return juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
}

void learn(VastrelAudioProcessor& processor, const char* id, int controller)
{
    processor.armMidiLearn(id);
    // One 32-sample block with controller value 64 at sample 0: the armed learn takes the
    // controller and also sets the parameter from it.
    renderMore(processor, {48000.0, 32, 32}, {vastrel::test::controller(0, controller, 64)});
}

class PluginState : public ::testing::Test
{
protected:
    // Renders one block so that each test starts from a prepared processor.
    PluginState() { renderOffline(processor, {48000.0, 32, 32}, {}); }
    VastrelAudioProcessor processor;
};
} // namespace

TEST_F(PluginState, BlobIsWrittenInTheWrapperFormWithOneLineOfXml)
{
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    const auto* bytes = static_cast<const char*>(blob.getData());

    // More than the nine bytes of header and terminator, so at least one byte of text is present.
    ASSERT_GT(blob.getSize(), 9u);
    EXPECT_EQ(std::string(bytes, 4), "VC2!");
    const auto length = juce::ByteOrder::littleEndianInt(bytes + 4);
    // The stored length counts only the text, leaving out the eight header bytes and the trailing
    // zero.
    EXPECT_EQ(length, blob.getSize() - 9);
    EXPECT_EQ(bytes[blob.getSize() - 1], '\0');
    const std::string text(bytes + 8, length);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(PluginState, BadBlobsChangeNothingAtAll)
{
    setParameter(processor, "drive", 7.0f);
    learn(processor, "filterReso", 20);
    processor.setPresetInfo("kept", "factory:kept.xml");
    // Changed after setPresetInfo so that the dirty flag is set; each bad blob must then leave the
    // value, name, dirty flag and learn map exactly as they are.
    setParameter(processor, "drive", 8.0f); // dirty

    const auto good = stateText("<PARAM id=\"drive\" value=\"3\"/><UISTATE presetName=\"other\"/>");
    std::string deep;
    // 40000 unclosed nested elements make the deep-nesting case.
    for (int i = 0; i < 40000; ++i)
        deep += "<a>";

    // header only declares five bytes and carries none; top bit set declares a length past the
    // signed 32-bit range; truncated xml cuts the good text in half.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"empty", juce::MemoryBlock()},
        {"header only", juce::MemoryBlock("VC2!\x05\x00\x00\x00", 8)},
        {"wrong magic", blobFromText(good, {}, "VC1!")},
        {"zero length", blobFromText(good, 0u)},
        {"top bit set", blobFromText(good, 0x80000010u)},
        {"not xml", blobFromText("this is not xml")},
        {"truncated xml", blobFromText(good.substr(0, good.size() / 2))},
        {"deep nesting", blobFromText("<PARAMS>" + deep)},
    };

    // Every case runs against the same processor, so a case that changed anything would also show
    // up in the cases after it.
    for (const auto& [name, blob] : cases)
    {
        SCOPED_TRACE(name);
        restore(processor, blob);
        EXPECT_FLOAT_EQ(rawValue(processor, "drive"), 8.0f);
        EXPECT_EQ(processor.getPresetName(), "kept");
        EXPECT_TRUE(processor.isPresetDirty());
        EXPECT_EQ(processor.getMidiLearnMapping(20), processor.indexOfParameter("filterReso"));
    }

    // A length field beyond the data reads what is there.
    restore(processor, blobFromText(good, static_cast<juce::uint32>(good.size() + 1000)));
    // The good text's parameter and its UISTATE presetName are both applied, so the stated length
    // does not stop the read.
    EXPECT_FLOAT_EQ(rawValue(processor, "drive"), 3.0f);
    EXPECT_EQ(processor.getPresetName(), "other");
}

TEST_F(PluginState, RoundTripCarriesParametersMidiLearnAndPresetFields)
{
    setParameter(processor, "filterCutoff", 1234.0f);
    setParameter(processor, "osc1Wave", 5.0f);
    learn(processor, "drive", 74);
    learn(processor, "filterReso", 3);
    processor.setPresetInfo("murk line", "factory:murk_line.xml");
    setParameter(processor, "osc2Level", -12.0f); // modified after the load

    juce::MemoryBlock blob;
    processor.getStateInformation(blob);

    // A separate processor, so everything it holds must have come from the blob.
    VastrelAudioProcessor restored;
    restore(restored, blob);
    EXPECT_NEAR(rawValue(restored, "filterCutoff"), 1234.0f, 0.01f);
    EXPECT_FLOAT_EQ(rawValue(restored, "osc1Wave"), 5.0f);
    EXPECT_FLOAT_EQ(rawValue(restored, "osc2Level"), -12.0f);
    EXPECT_FLOAT_EQ(rawValue(restored, "drive"), 24.0f * 64.0f / 127.0f); // learned at controller value 64
    EXPECT_EQ(restored.getMidiLearnMapping(74), restored.indexOfParameter("drive"));
    EXPECT_EQ(restored.getMidiLearnMapping(3), restored.indexOfParameter("filterReso"));
    // A controller that was never learned maps to -1.
    EXPECT_EQ(restored.getMidiLearnMapping(5), -1);
    EXPECT_EQ(restored.getPresetName(), "murk line");
    EXPECT_EQ(restored.getPresetSource(), "factory:murk_line.xml");
    // Still dirty, because osc2Level changed after setPresetInfo and the flag is part of the saved
    // state.
    EXPECT_TRUE(restored.isPresetDirty());

    // The learn map and preset fields are written fresh, once, after the parameters.
    const auto xml = savedXml(restored);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PARAMS");
    const int count = xml->getNumChildElements();
    EXPECT_EQ(xml->getChildElement(count - 1)->getTagName(), "UISTATE");
    EXPECT_EQ(xml->getChildElement(count - 2)->getTagName(), "MIDILEARN");
    // Controller 3 comes first although it was learned after 74, so the map is not written in
    // learn order.
    EXPECT_EQ(xml->getChildElement(count - 2)->getChildElement(0)->getIntAttribute("cc"), 3);
    // 90 parameters plus MIDILEARN and UISTATE: restoring left no second copy of either.
    EXPECT_EQ(count, 90 + 2);
}

// The learn map is written as one child per controller: however many there are, a save and a
// restore give back exactly those, to the same processor and to a fresh one.
TEST_F(PluginState, LearnedControllersSurviveASaveAndARestoreWhateverTheirNumber)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, int>> learned; // parameter ID, controller
    };
    const Case cases[] = {
        {"none", {}},
        {"one", {{"drive", 74}}},
        {"two", {{"drive", 74}, {"filterReso", 3}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VastrelAudioProcessor saved;
        renderOffline(saved, {48000.0, 32, 32}, {});
        // One slot per controller number from 0 to 127, with -1 for unmapped.
        std::vector<int> expected(128, -1);
        for (const auto& [id, controller] : c.learned)
        {
            learn(saved, id, controller);
            expected[static_cast<size_t>(controller)] = saved.indexOfParameter(id);
        }

        juce::MemoryBlock blob;
        saved.getStateInformation(blob);
        const auto xml = juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
        ASSERT_NE(xml, nullptr);
        const auto* written = xml->getChildByName("MIDILEARN");
        // With nothing learned the MIDILEARN child may be missing entirely, and that counts as
        // zero entries.
        EXPECT_EQ(written != nullptr ? written->getNumChildElements() : 0, static_cast<int>(c.learned.size()));

        VastrelAudioProcessor fresh;
        // Restoring into the processor that wrote the blob must not double any entry, and the
        // fresh processor shows that the map comes from the blob alone.
        for (auto* restored : {&saved, &fresh})
        {
            restore(*restored, blob);
            for (int controller = 0; controller < 128; ++controller)
                EXPECT_EQ(restored->getMidiLearnMapping(controller), expected[static_cast<size_t>(controller)])
                    << "controller " << controller << (restored == &fresh ? " in a fresh processor" : "");
        }
    }
}

TEST_F(PluginState, SavingWritesOnlyWhatExists)
{
    // An empty name and source must leave their attributes out, not write them empty.
    processor.setPresetInfo({}, {});
    const auto xml = savedXml(processor);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getChildByName("MIDILEARN"), nullptr);
    const auto* ui = xml->getChildByName("UISTATE");
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->hasAttribute("presetName"));
    EXPECT_FALSE(ui->hasAttribute("presetSource"));
    EXPECT_EQ(ui->getStringAttribute("presetDirty"), "0");
    EXPECT_EQ(ui->getStringAttribute("activeView"), "0");
}

TEST_F(PluginState, RestoreRebuildsTheLearnMapAndPresetFieldsFromWhatTheBlobHolds)
{
    learn(processor, "drive", 10);
    processor.setPresetInfo("before", "factory:before.xml");
    setParameter(processor, "drive", 5.0f);

    // The MIDILEARN children cover a controller above 127, an unknown parameter, a wrong tag, a
    // missing cc and a repeated cc 13. The blob has no UISTATE, so the preset fields are rebuilt
    // as empty.
    restore(processor, blobFromText(stateText("<PARAM id=\"drive\" value=\"2\"/>"
                                              "<MIDILEARN><MAP cc=\"200\" param=\"drive\"/>"
                                              "<MAP cc=\"11\" param=\"noSuchParameter\"/>"
                                              "<OTHER cc=\"12\" param=\"drive\"/>"
                                              "<MAP param=\"drive\"/>"
                                              "<MAP cc=\"13\" param=\"drive\"/><MAP cc=\"13\" param=\"filterReso\"/>"
                                              "</MIDILEARN>")));

    EXPECT_FLOAT_EQ(rawValue(processor, "drive"), 2.0f);
    // Controller 10 was learned before the restore and is gone, so the old map is cleared rather
    // than merged.
    for (int cc : {10, 11, 12})
        EXPECT_EQ(processor.getMidiLearnMapping(cc), -1) << cc;
    EXPECT_EQ(processor.getMidiLearnMapping(13), processor.indexOfParameter("filterReso")); // later entry wins
    // With no UISTATE in the blob, the old name and source are not kept.
    EXPECT_EQ(processor.getPresetName(), juce::String());
    EXPECT_EQ(processor.getPresetSource(), juce::String());
    EXPECT_FALSE(processor.isPresetDirty());

    // Neither extra child stays in the parameter state.
    const auto xml = processor.captureState();
    EXPECT_EQ(xml->getChildByName("MIDILEARN"), nullptr);
    EXPECT_EQ(xml->getChildByName("UISTATE"), nullptr);
}

TEST_F(PluginState, RestoreReleasesTheVoiceAtTheNextBlock)
{
    renderMore(processor, {48000.0, 32, 32}, {noteOn(0, 60)});
    EXPECT_EQ(processor.voice.getCurrentNote(), 60);

    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    restore(processor, blob);
    // Restoring alone does not release the held note; the release waits for the next rendered
    // block.
    EXPECT_EQ(processor.voice.getCurrentNote(), 60);

    renderMore(processor, {48000.0, 32, 32}, {});
    EXPECT_EQ(processor.voice.getCurrentNote(), -1);
}

TEST_F(PluginState, MigrationTurnsLegacyValuesIntoCurrentParameters)
{
    struct Case
    {
        const char* name;
        std::string children;
        const char* id;
        float expected;
    };
    // A legacy stereoMode or driveEnabled sets the new parameter only when the blob lacks that
    // parameter. NaN, infinity and 1e39, which is above the single-precision maximum, fall back to
    // the default. 7 is clamped to the top of the 0 to 1 range.
    const Case cases[] = {
        {"wide becomes full width", R"(<PARAM id="stereoMode" value="0"/>)", "stereoWidth", 1.0f},
        {"mono becomes zero width", R"(<PARAM id="stereoMode" value="1"/>)", "stereoWidth", 0.0f},
        {"own width is kept", R"(<PARAM id="stereoMode" value="0"/><PARAM id="stereoWidth" value="0.3"/>)",
         "stereoWidth", 0.3f},
        {"drive off becomes dry", R"(<PARAM id="driveEnabled" value="0"/>)", "driveMix", 0.0f},
        {"drive on becomes wet", R"(<PARAM id="driveEnabled" value="1"/>)", "driveMix", 1.0f},
        {"own mix is kept", R"(<PARAM id="driveEnabled" value="0"/><PARAM id="driveMix" value="0.5"/>)", "driveMix",
         0.5f},
        {"nan falls back to the default", R"(<PARAM id="filterCutoff" value="nan"/>)", "filterCutoff", 20000.0f},
        {"infinity falls back", R"(<PARAM id="filterCutoff" value="inf"/>)", "filterCutoff", 20000.0f},
        {"beyond single precision falls back", R"(<PARAM id="filterCutoff" value="1e39"/>)", "filterCutoff", 20000.0f},
        {"out of range is clamped", R"(<PARAM id="filterReso" value="7"/>)", "filterReso", 1.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VastrelAudioProcessor fresh;
        // Non-default starting values, so that falling back to the default can be told apart from
        // leaving the value untouched.
        setParameter(fresh, "stereoWidth", 0.6f);
        setParameter(fresh, "driveMix", 0.6f);
        setParameter(fresh, "filterCutoff", 800.0f);
        restore(fresh, blobFromText(stateText(c.children)));
        EXPECT_NEAR(rawValue(fresh, c.id), c.expected, 1.0e-5f);
    }

    // Children that name no parameter are left alone and written again by later saves.
    restore(processor, blobFromText(stateText(R"(<PARAM id="driveEnabled" value="nan"/>)")));
    const auto xml = processor.captureState();
    const auto* legacy = xml->getChildByAttribute("id", "driveEnabled");
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->getStringAttribute("value"), "nan");
}

TEST_F(PluginState, PresetsLeaveParametersTheyDoNotHoldAndForeignRootsAreAccepted)
{
    setParameter(processor, "subOctave", 3.0f);
    learn(processor, "drive", 21);
    processor.setPresetInfo("name", "factory:name.xml");

    // Holds only drive under a root with its own tag and attribute.
    const auto preset = juce::parseXML(R"(<FOREIGN version="2"><PARAM id="drive" value="9"/></FOREIGN>)");
    processor.applyState(*preset);
    EXPECT_FLOAT_EQ(rawValue(processor, "drive"), 9.0f);
    // Parameters the preset does not hold keep their values, and the learn map and preset name
    // stay as they are.
    EXPECT_FLOAT_EQ(rawValue(processor, "subOctave"), 3.0f);
    EXPECT_EQ(processor.getMidiLearnMapping(21), processor.indexOfParameter("drive"));
    EXPECT_EQ(processor.getPresetName(), "name");

    const auto xml = savedXml(processor);
    // The applied root's tag and attributes are what later saves write.
    EXPECT_EQ(xml->getTagName(), "FOREIGN");
    EXPECT_EQ(xml->getStringAttribute("version"), "2");
}
