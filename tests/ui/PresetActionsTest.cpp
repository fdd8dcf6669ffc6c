#include "ui/PresetActions.h"
#include "presets/Catalogue.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/Parameters.h"

#include <gtest/gtest.h>

namespace
{
using vastrel::VastrelAudioProcessor;
using vastrel::ui::PresetActions;
using namespace vastrel::test;

// The user's answers, and what was asked. Answers wait until the test gives them, as a real dialog
// would, so that the test can also let the editor go first.
struct User
{
    juce::StringArray asked;
    std::function<void(juce::String)> pendingName;
    std::function<void()> pendingReplace;
    std::function<void(juce::File)> pendingFile;
};

class ScriptedDialogs : public vastrel::ui::PresetDialogs
{
public:
    explicit ScriptedDialogs(User& userToAsk) : user(userToAsk) {}

    void askForName(const juce::String& initialName, std::function<void(juce::String)> onNamed) override
    {
        user.asked.add("name:" + initialName);
        user.pendingName = std::move(onNamed);
    }
    void confirmReplace(const juce::File& file, std::function<void()> onConfirmed) override
    {
        user.asked.add("replace:" + file.getFileName());
        user.pendingReplace = std::move(onConfirmed);
    }
    void chooseFile(const juce::File& folder, std::function<void(juce::File)> onChosen) override
    {
        user.asked.add("choose:" + folder.getFileName());
        user.pendingFile = std::move(onChosen);
    }
    void chooseThemeFile(const juce::File& folder, std::function<void(juce::File)>) override
    {
        user.asked.add("theme:" + folder.getFileName());
    }
    void reportProblem(const juce::String& title, const juce::String&) override { user.asked.add("problem:" + title); }
    void revealFolder(const juce::File& folder) override { user.asked.add("reveal:" + folder.getFileName()); }

private:
    User& user;
};

class PresetOperations : public ::testing::Test
{
public:
    ~PresetOperations() override { root.deleteRecursively(); }

    std::unique_ptr<PresetActions> makeActions(const juce::File& userFolder)
    {
        auto made =
            std::make_unique<PresetActions>(processor, catalogue, std::make_unique<ScriptedDialogs>(user), userFolder);
        made->onIdentityChanged = [this] { ++refreshes; };
        return made;
    }

    juce::String asked()
    {
        const auto text = user.asked.joinIntoString(",");
        user.asked.clear();
        return text;
    }

    // Under the run's own HOME: ctest runs these tests side by side, and a shared temporary folder
    // picked by one could be deleted by another while it is in use.
    juce::File root = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("vastrel-actions");
    juce::File folder = root.getChildFile("User");
    VastrelAudioProcessor processor;
    vastrel::presets::Catalogue catalogue;
    User user;
    int refreshes = 0;
    std::unique_ptr<PresetActions> actions = makeActions(folder);
};
} // namespace

TEST_F(PresetOperations, SaveAsAsksForANameStartingFromThePresets)
{
    actions->selectFactoryPreset(5);
    setParameter(processor, "drive", 7.25f);

    actions->saveCurrentPreset(true);
    EXPECT_EQ(asked(), "name:murk line");
    EXPECT_TRUE(folder.isDirectory()); // made before the question, so the user can browse it
    user.pendingName("Lead 2");

    EXPECT_TRUE(folder.getChildFile("Lead 2.xml").existsAsFile());
    EXPECT_EQ(processor.getPresetName(), "Lead 2");
    EXPECT_FALSE(processor.isPresetDirty());
    EXPECT_EQ(asked(), "");

    // A plain save of the preset now goes to its own file without a question.
    setParameter(processor, "drive", 7.75f);
    refreshes = 0;
    actions->saveCurrentPreset(false);
    EXPECT_EQ(asked(), "");
    EXPECT_FALSE(processor.isPresetDirty());
    EXPECT_EQ(refreshes, 1);
}

// The editor refreshes its label on each report: a rename that went unreported would leave the
// old name on screen, and a state without a name would not fall back to the entry's name with its
// mark.
TEST_F(PresetOperations, EveryChangeOfIdentityIsReportedOnce)
{
    actions->selectFactoryPreset(5);
    setParameter(processor, "drive", 7.25f);

    const struct
    {
        const char* operation;
        std::function<void()> perform;
        const char* label;
    } cases[] = {
        {"rename", [&] { actions->renameCurrentPreset("Wide Murk"); }, "Wide Murk *"},
        {"rename to nothing", [&] { actions->renameCurrentPreset({}); }, "murk line *"},
        {"step", [&] { actions->selectFactoryPreset(6); }, "glass reese"},
        {"browser", [&] { actions->onBrowserPresetChosen("murk_line.xml"); }, "murk line"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.operation);
        refreshes = 0;
        c.perform();
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(actions->getNavigator().label().text(), c.label);
    }
}

TEST_F(PresetOperations, SavingOverAnotherPresetsFileAsksFirst)
{
    actions->writeUserPreset(folder, "A/B");
    const auto file = folder.getChildFile("A_B.xml");
    const auto original = file.loadFileAsString();

    actions->selectFactoryPreset(5);
    setParameter(processor, "filterCutoff", 321.0f);

    // Declined: the other preset's file and the current identity stay.
    actions->saveCurrentPreset(true);
    user.pendingName("A:B");
    EXPECT_EQ(asked(), "name:murk line,replace:A_B.xml");
    EXPECT_EQ(file.loadFileAsString(), original);
    EXPECT_EQ(processor.getPresetName(), "murk line");
    EXPECT_TRUE(processor.isPresetDirty());

    // Accepted: replaced, and the preset takes the new name.
    actions->saveCurrentPreset(true);
    user.pendingName("A:B");
    user.pendingReplace();
    EXPECT_NE(file.loadFileAsString(), original);
    EXPECT_EQ(processor.getPresetName(), "A:B");
    EXPECT_FALSE(processor.isPresetDirty());

    // A plain save onto another preset's file asks too.
    actions->selectFactoryPreset(1);
    processor.setPresetName("A/B");
    asked();
    actions->saveCurrentPreset(false);
    EXPECT_EQ(asked(), "replace:A_B.xml");
}

TEST_F(PresetOperations, AFailedSaveIsReportedAndTheMarkStays)
{
    const auto blocker = root.getChildFile("blocker");
    root.createDirectory();
    blocker.replaceWithText("a file where the folder should be");
    actions = makeActions(blocker.getChildFile("User"));

    actions->selectFactoryPreset(5);
    setParameter(processor, "drive", 7.25f);
    ASSERT_TRUE(processor.isPresetDirty());
    actions->saveCurrentPreset(false);

    EXPECT_EQ(asked(), "problem:Preset not saved");
    EXPECT_EQ(processor.getPresetName(), "murk line");
    EXPECT_TRUE(processor.isPresetDirty());
    EXPECT_EQ(actions->getNavigator().label().text(), "murk line *");
}

TEST_F(PresetOperations, LoadingAsksForAFileInTheUserFolder)
{
    actions->writeUserPreset(folder, "Kept");
    const auto saved = folder.getChildFile("Kept.xml");
    actions->selectFactoryPreset(7);
    asked();

    actions->loadPresetFromFile();
    EXPECT_EQ(asked(), "choose:User");
    user.pendingFile(saved);
    EXPECT_EQ(processor.getPresetName(), "Kept");
    EXPECT_EQ(processor.getPresetSource(), "user:" + saved.getFullPathName());
    EXPECT_EQ(actions->getNavigator().getCurrentFactoryIndex(), 7);

    const auto broken = folder.getChildFile("broken.xml");
    broken.replaceWithText("<PARAMS><PARAM id=");
    actions->loadPresetFromFile();
    user.pendingFile(broken);
    EXPECT_EQ(asked(), "choose:User,problem:Preset not loaded");
    EXPECT_EQ(processor.getPresetName(), "Kept");
}

TEST_F(PresetOperations, RevealMakesTheFolderFirst)
{
    actions->openUserPresetFolder();
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(asked(), "reveal:User");

    actions = makeActions(juce::File());
    actions->openUserPresetFolder();
    EXPECT_EQ(asked(), "problem:No user preset folder");
}

TEST_F(PresetOperations, AnAnswerAfterTheEditorWentDoesNothing)
{
    actions->saveCurrentPreset(true);
    actions->loadPresetFromFile();
    const auto name = processor.getPresetName();
    actions.reset();

    user.pendingName("Too late");
    user.pendingFile(folder.getChildFile("Too late.xml"));
    EXPECT_FALSE(folder.getChildFile("Too late.xml").exists());
    EXPECT_EQ(processor.getPresetName(), name);
}
