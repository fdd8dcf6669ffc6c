/*
 * Tests the settings store on a file kept in a fresh temporary folder per test. The tests cover
 * round trips in the format JUCE's PropertiesFile reads, and a backup of an unreadable file made
 * only when it is first overwritten. They also check timestamped backup names that take a numeric
 * suffix when taken, saves that merge each store's own changes into what the file holds at that
 * moment, no write when nothing changed, and one shared store per process through acquire. A store
 * saves pending changes in its destructor, which several tests rely on to seed the file.
 */
#include "ui/SettingsStore.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace
{
using vastrel::ui::SettingsStore;

// A settings file of its own in a fresh folder for every test.
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only names an unused path; createDirectory turns it into the test's
        // folder, which TearDown deletes with everything in it.
        folder = juce::File::createTempFile("settings-store");
        ASSERT_TRUE(folder.createDirectory());
        file = folder.getChildFile("Vastrel.settings");
    }

    void TearDown() override { folder.deleteRecursively(); }

    // The file as JUCE's own properties reader sees it.
    juce::String readBack(const juce::String& key) const
    {
        juce::PropertiesFile::Options options;
        // A negative delay keeps this reader from ever saving on its own, so reading back cannot
        // alter the file. The default "<absent>" tells a missing key from an empty value.
        options.millisecondsBeforeSaving = -1;
        juce::PropertiesFile reader(file, options);
        return reader.getValue(key, "<absent>");
    }

    // The copies of unreadable settings files kept beside the file.
    juce::Array<juce::File> keptCopies() const
    {
        // The search is not recursive and matches the settings file's name followed by any stamp
        // and .bak.
        return folder.findChildFiles(juce::File::findFiles, false, file.getFileName() + ".*.bak");
    }

    static std::string bytesOf(const juce::File& copy)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE(copy.loadFileAsData(bytes));
        return bytes.toString().toStdString();
    }

    juce::File folder;
    juce::File file;
};

TEST_F(SettingsStoreTest, FoldersLieInTheProductFolderOfTheUsersConfiguration)
{
    const auto config = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config");
    EXPECT_EQ(vastrel::ui::settingsFile(), config.getChildFile("Vastrel/Vastrel.settings"));
    EXPECT_EQ(vastrel::ui::themesFolder(), config.getChildFile("Vastrel/Themes"));
    EXPECT_EQ(vastrel::ui::userPresetFolder(), config.getChildFile("Vastrel/User"));
}

TEST_F(SettingsStoreTest, KeysRoundTripInTheFormatJuceReads)
{
    auto audioSetup = juce::parseXML("<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\"/>");
    {
        SettingsStore store(file);
        // A file that does not exist yet still counts as read at open.
        EXPECT_TRUE(store.wasReadAtOpen());
        store.setValue("displayScale", 1.25);
        store.setValue("showTooltips", false);
        store.setValue("themeJson", "{ \"bg\": { \"ground\": \"#112233\" } }");
        store.setValue("audioSetup", audioSetup.get());
        store.setValue("fav_murk_line.xml", true);
        // Keys differing only in case stay separate entries and read back with different values.
        store.setValue("Fav_Murk_Line.xml", false); // keys are case-sensitive
        EXPECT_TRUE(store.needsToBeSaved());
        ASSERT_TRUE(store.save());
        EXPECT_FALSE(store.needsToBeSaved());
        // The removal is left unsaved here so that the destructor is the only thing that can
        // persist it.
        store.removeValue("showTooltips");
        // The destructor saves the removal.
    }

    SettingsStore reopened(file);
    EXPECT_DOUBLE_EQ(reopened.getDoubleValue("displayScale"), 1.25);
    EXPECT_FALSE(reopened.containsKey("showTooltips"));
    EXPECT_EQ(reopened.getValue("themeJson"), "{ \"bg\": { \"ground\": \"#112233\" } }");
    EXPECT_TRUE(reopened.getBoolValue("fav_murk_line.xml"));
    EXPECT_FALSE(reopened.getBoolValue("Fav_Murk_Line.xml", true));
    auto setupBack = reopened.getXmlValue("audioSetup");
    ASSERT_NE(setupBack, nullptr);
    EXPECT_TRUE(setupBack->isEquivalentTo(audioSetup.get(), false));

    // readBack confirms that JUCE's own reader parses what the store wrote.
    EXPECT_EQ(readBack("displayScale"), "1.25");
    EXPECT_EQ(readBack("showTooltips"), "<absent>");
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsKeptAsABackupBeforeItIsReplaced)
{
    std::string deep;
    // The string holds 200000 nested tags; the substr of 300 characters keeps 100 of them.
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    const std::string cases[] = {
        "not a settings file",
        "<?xml version=\"1.0\"?><OTHER><VALUE name=\"fav_a.xml\" val=\"1\"/></OTHER>",
        "<PROPERTIES><VALUE name=\"unterminated\"",
        "<PROPERTIES>" + deep.substr(0, 3 * 100), // deeper than any settings file
        "<PROPERTIES>" + deep,                    // would overflow the stack of an unbounded parser
    };

    for (const auto& text : cases)
    {
        SCOPED_TRACE(text.substr(0, 60));
        file.deleteFile();
        for (const auto& copy : keptCopies())
            copy.deleteFile();
        ASSERT_TRUE(file.replaceWithData(text.data(), text.size()));

        SettingsStore store(file);
        EXPECT_FALSE(store.wasReadAtOpen());
        // Opening an unreadable file leaves it untouched; only the save that overwrites it first
        // copies it away.
        EXPECT_TRUE(keptCopies().isEmpty()) << "nothing is copied before a save";

        store.setValue("displayScale", 1.5);
        ASSERT_TRUE(store.save());

        ASSERT_EQ(keptCopies().size(), 1);
        EXPECT_EQ(store.getKeptCopy(), keptCopies()[0]);
        // The copy holds the original bytes exactly, even for input the parser rejected.
        EXPECT_EQ(bytesOf(store.getKeptCopy()), text);
        EXPECT_EQ(readBack("displayScale"), "1.5");

        // The file is readable again: a second save leaves the copy as it is and makes no other.
        store.setValue("displayScale", 0.75);
        // Once the file is readable again, this save makes no new copy and leaves the first one
        // unchanged.
        ASSERT_TRUE(store.save());
        ASSERT_EQ(keptCopies().size(), 1);
        EXPECT_EQ(bytesOf(keptCopies()[0]), text);
    }
}

TEST_F(SettingsStoreTest, EveryCorruptStartKeepsItsOwnCopy)
{
    // Two starts in a row, most likely within one second.
    const std::string corrupt[] = {"not a settings file", "<PROPERTIES><VALUE name=\"unterminated\""};
    for (const auto& text : corrupt)
    {
        // Each round writes a fresh corrupt file, so each store's save keeps its own copy. Two
        // copies exist even if both stamps fall in the same second, told apart by the -N suffix.
        ASSERT_TRUE(file.replaceWithData(text.data(), text.size()));
        SettingsStore store(file);
        store.setValue("displayScale", 1.5);
        ASSERT_TRUE(store.save());
    }

    const auto copies = keptCopies();
    ASSERT_EQ(copies.size(), 2);
    std::set<std::string> kept;
    for (const auto& copy : copies)
    {
        kept.insert(bytesOf(copy));
        EXPECT_TRUE(std::regex_match(copy.getFileName().toStdString(),
                                     std::regex(R"(Vastrel\.settings\.\d{4}-\d\d-\d\d_\d{6}(-\d+)?\.bak)")))
            << copy.getFileName();
    }
    EXPECT_EQ(kept, std::set<std::string>(std::begin(corrupt), std::end(corrupt)));

    // Copies made within one second take the next free number.
    const SettingsStore store(file);
    // juce::Time takes a zero-based month, so the backup name shows it one higher.
    const juce::Time when(2026, 11, 14, 3, 15, 0, 0, true);
    const auto first = store.backupFileFor(when);
    EXPECT_EQ(first.getFileName(), "Vastrel.settings.2026-12-14_031500.bak");
    // backupFileFor only picks a name; creating that file is what moves the next call on, to -2
    // and then -3. The unsuffixed name counts as the first, so there is no -1.
    ASSERT_TRUE(first.create());
    const auto second = store.backupFileFor(when);
    EXPECT_EQ(second.getFileName(), "Vastrel.settings.2026-12-14_031500-2.bak");
    ASSERT_TRUE(second.create());
    EXPECT_EQ(store.backupFileFor(when).getFileName(), "Vastrel.settings.2026-12-14_031500-3.bak");
}

TEST_F(SettingsStoreTest, AMissingOrEmptyFileIsAnEmptyStoreWithoutBackup)
{
    // A missing file and a zero-byte file are both accepted as readable, give an empty store, and
    // get no backup.
    for (const bool empty : {false, true})
    {
        file.deleteFile();
        if (empty)
        {
            ASSERT_TRUE(file.create());
        }

        SettingsStore store(file);
        EXPECT_TRUE(store.wasReadAtOpen());
        EXPECT_EQ(store.getAllProperties().size(), 0);
        store.setValue("showTooltips", true);
        ASSERT_TRUE(store.save());
        EXPECT_TRUE(keptCopies().isEmpty());
    }
}

// Two stores on one file stand in for two processes (the standalone and a host): each save merges
// its own changes into what the file holds at that moment.
TEST_F(SettingsStoreTest, TwoWritersOfOneFileKeepEachOthersKeys)
{
    {
        // The seed's destructor writes these three keys before the two stores below open the file.
        SettingsStore seed(file);
        seed.setValue("fav_shared.xml", true);
        seed.setValue("windowX", 10);
        seed.setValue("lastStateFile", "/tmp/state.xml");
    }

    SettingsStore standalone(file);
    SettingsStore host(file);

    standalone.setValue("audioSetup", "<DEVICESETUP deviceType=\"JACK\"/>");
    standalone.setValue("windowX", 40);
    ASSERT_TRUE(standalone.save());

    host.setValue("displayScale", 1.5);
    host.setValue("fav_murk_line.xml", true);
    host.removeValue("lastStateFile");
    // The host's save reads the file first, so the standalone's audioSetup and windowX come in
    // alongside the host's own changes, including the removal.
    ASSERT_TRUE(host.save());

    // The host's save took the standalone's keys into memory too.
    EXPECT_EQ(host.getIntValue("windowX"), 40);

    standalone.setValue("themeName", "halogenMint");
    // The standalone still holds lastStateFile in memory but never changed it, so its save does
    // not bring back the key the host removed.
    ASSERT_TRUE(standalone.save());

    EXPECT_EQ(readBack("audioSetup"), "<DEVICESETUP deviceType=\"JACK\"/>");
    EXPECT_EQ(readBack("windowX"), "40");
    EXPECT_EQ(readBack("displayScale"), "1.5");
    EXPECT_EQ(readBack("fav_murk_line.xml"), "1");
    EXPECT_EQ(readBack("fav_shared.xml"), "1");
    EXPECT_EQ(readBack("themeName"), "halogenMint");
    EXPECT_EQ(readBack("lastStateFile"), "<absent>") << "a key one writer removed stays removed";

    // A key both change: the later save wins.
    host.setValue("themeName", "dark");
    // themeName was last written by the standalone, and the host's later value replaces it.
    ASSERT_TRUE(host.save());
    EXPECT_EQ(readBack("themeName"), "dark");
}

TEST_F(SettingsStoreTest, SavingWithNothingChangedLeavesTheFileAlone)
{
    {
        SettingsStore store(file);
        store.setValue("displayScale", 1.0);
    }
    const auto written = file.getLastModificationTime();
    SettingsStore other(file);
    other.setValue("displayScale", 1.0); // the same value: no change
    // Setting the time back an hour makes any rewrite show up as a changed modification time.
    ASSERT_TRUE(file.setLastModificationTime(written - juce::RelativeTime::hours(1)));
    EXPECT_FALSE(other.needsToBeSaved());
    // With nothing pending, saveIfNeeded reports success without touching the file.
    EXPECT_TRUE(other.saveIfNeeded());
    EXPECT_EQ(file.getLastModificationTime(), written - juce::RelativeTime::hours(1));
}

TEST(SettingsStoreProcess, OneStoreServesEveryHolderUntilTheLastLetsGo)
{
    // acquire hands out shared ownership of one store on settingsFile(), which is the user's real
    // file, hence the key removed at the end.
    auto first = SettingsStore::acquire();
    auto second = SettingsStore::acquire();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->getFile(), vastrel::ui::settingsFile());

    first->setValue("fav_process.xml", true);
    first.reset();
    // The pending change survives a store whose last holder has let go, so reacquiring must read
    // it back from the file.
    second.reset(); // the last holder: pending changes are saved

    auto reopened = SettingsStore::acquire();
    EXPECT_TRUE(reopened->getBoolValue("fav_process.xml"));
    // The removal is saved when reopened, the only holder, goes out of scope at the end of the
    // test.
    reopened->removeValue("fav_process.xml");
}
} // namespace
