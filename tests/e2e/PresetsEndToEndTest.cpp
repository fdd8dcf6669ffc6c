// The preset strip of the real standalone, driven like a user: step to the next preset, save it,
// save it under a new name (and decline to replace another preset's file), load it back from the
// file chooser, rename it. Every step is checked on disk and on screen: the strip's first line and
// name are compared with the strip itself, painted here in the same fonts and colours.
//
// Dialogs: the save and replace questions are JUCE alert windows and the menu is JUCE's; the file
// chooser would be the system's own where one is installed (zenity, kdialog), so the program runs
// with VASTREL_JUCE_FILE_CHOOSER=1 and gets JUCE's, whose file name box takes typed keys.
#include "StandaloneSession.h"
#include "support/Snapshot.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/PresetNavStrip.h"

#include <gtest/gtest.h>

namespace
{
using vastrel::e2e::StandaloneSession;
using vastrel::ui::widgets::PresetNavStrip;

// The strip's place in the design space: the header at (24, 24), the strip at (216, 0) in it.
const juce::Point<int> stripOrigin{240, 24};
const auto stripLayout = PresetNavStrip::layoutFor(312, 96);

juce::Point<int> inStrip(juce::Rectangle<int> piece)
{
    return stripOrigin + piece.getCentre();
}

const juce::Point<int> nameArea = inStrip(stripLayout.name);
const juce::Point<int> nextArrow = inStrip(stripLayout.next);
const juce::Point<int> octaveUp{24 + 592 + 22, 24 + 22 + 22};

// The pictures the strip's text makes on the editor's background.
juce::Image expectedStrip(int position, const juce::String& name, bool modified)
{
    PresetNavStrip strip;
    strip.setSize(312, 96);
    strip.setPosition(position, 64);
    strip.setDisplayName(name, modified);
    return vastrel::test::paintIntoImage(312, 96,
                                         [&](juce::Graphics& g)
                                         {
                                             g.fillAll(vastrel::ui::themeColours.bg.ground);
                                             strip.paint(g);
                                         });
}

int differingPixels(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const auto distance = std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                            std::abs(p.getBlue() - q.getBlue())});
            count += distance > 24 ? 1 : 0;
        }
    return count;
}

class PresetsEndToEnd : public ::testing::Test
{
public:
    void SetUp() override
    {
        if (const auto missing = vastrel::e2e::missingPrerequisite(); missing.isNotEmpty())
            GTEST_SKIP() << "end-to-end run skipped: " << missing;
        // The program starts in the "dark" theme; the expected pictures use its colours too.
        vastrel::ui::applyBuiltInTheme("dark");
        session = std::make_unique<StandaloneSession>(juce::StringArray{"VASTREL_JUCE_FILE_CHOOSER=1"});
        ASSERT_TRUE(session->isRunning()) << session->getError();
    }

    // Waits until the strip shows this position, name and mark; on failure both pictures are kept
    // for a look.
    void expectStrip(int position, const juce::String& name, bool modified)
    {
        const auto expected = expectedStrip(position, name, modified);
        juce::Image shown;
        const bool matches = StandaloneSession::waitFor(
            [&]
            {
                session->moveMouseAway();
                const auto editor = session->editorPicture();
                if (! editor.isValid())
                    return false;
                shown = editor.getClippedImage({stripOrigin.x, stripOrigin.y, 312, 96}).createCopy();
                return differingPixels(shown, expected, stripLayout.firstLine) == 0 &&
                       differingPixels(shown, expected, stripLayout.name) == 0;
            },
            5000);

        if (! matches)
        {
            const auto folder =
                juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("vastrel-e2e-failures");
            vastrel::test::writePng(shown, folder.getChildFile("shown.png"));
            vastrel::test::writePng(expected, folder.getChildFile("expected.png"));
            ADD_FAILURE() << "the strip does not show PRESET " << position << " / 64 and \"" << name
                          << (modified ? " *" : "") << "\"; pictures in " << folder.getFullPathName();
        }
    }

    void chooseMenuItem(int item)
    {
        session->click(nameArea, 3);
        juce::StringArray keys;
        for (int i = 0; i < item; ++i)
            keys.add("Down");
        keys.add("Return");
        session->keys(keys);
    }

    juce::File userFile(const juce::String& fileName) const
    {
        return session->getHome().getChildFile(".config/Vastrel/User").getChildFile(fileName);
    }

    static juce::String displayNameIn(const juce::File& file)
    {
        const auto xml = juce::parseXML(file);
        return xml != nullptr ? xml->getStringAttribute("displayName", "(none)") : "(not XML)";
    }

    std::unique_ptr<StandaloneSession> session;
};
} // namespace

TEST_F(PresetsEndToEnd, StepSaveSaveAsLoadAndRename)
{
    expectStrip(1, "init clean", false);

    // Step to the next factory preset, change it, save it under its own name.
    session->click(nextArrow);
    expectStrip(2, "init shape", false);
    session->click(octaveUp);
    expectStrip(2, "init shape", true);

    chooseMenuItem(1); // Save preset
    const auto saved = userFile("init shape.xml");
    ASSERT_TRUE(StandaloneSession::waitFor([&] { return saved.existsAsFile(); }));
    EXPECT_EQ(displayNameIn(saved), "init shape");
    expectStrip(2, "init shape", false);

    // Save it under a new name that is no file name.
    session->click(octaveUp);
    expectStrip(2, "init shape", true);
    chooseMenuItem(2); // Save preset as...
    ASSERT_TRUE(session->waitForWindow("Save preset").isNotEmpty());
    session->type("Deep Bass: 2/B");
    session->keys({"Return"});
    const auto savedAs = userFile("Deep Bass_ 2_B.xml");
    ASSERT_TRUE(StandaloneSession::waitFor([&] { return savedAs.existsAsFile(); }));
    EXPECT_EQ(displayNameIn(savedAs), "Deep Bass: 2/B");
    expectStrip(2, "Deep Bass: 2/B", false);

    // Saving as "init shape" would replace the other preset's file: declined, it stays.
    const auto firstSave = saved.loadFileAsString();
    chooseMenuItem(2);
    ASSERT_TRUE(session->waitForWindow("Save preset").isNotEmpty());
    session->type("init shape");
    session->keys({"Return"});
    ASSERT_TRUE(session->waitForWindow("Replace preset?").isNotEmpty());
    session->keys({"Escape"});
    EXPECT_TRUE(session->waitUntilGone("Replace preset?"));
    EXPECT_EQ(saved.loadFileAsString(), firstSave);
    expectStrip(2, "Deep Bass: 2/B", false);

    // Step on, then load the saved file back through the chooser: the name comes from the file,
    // the factory position stays.
    session->click(nextArrow);
    expectStrip(3, "init reese", false);
    chooseMenuItem(3); // Load preset from file...
    const auto chooser = session->waitForWindow("Load Vastrel preset");
    ASSERT_TRUE(chooser.isNotEmpty());
    session->clickInWindow(chooser, {300, 436}); // the "file:" box along the bottom
    session->type(savedAs.getFileName());
    session->keys({"Return"});
    EXPECT_TRUE(session->waitUntilGone("Load Vastrel preset"));
    expectStrip(3, "Deep Bass: 2/B", false);

    // Rename in place: only the name changes, no file is touched.
    const auto savedAsText = savedAs.loadFileAsString();
    session->click(nameArea);
    session->type("Renamed Bass");
    session->keys({"Return"});
    expectStrip(3, "Renamed Bass", false);

    const auto files = saved.getParentDirectory().findChildFiles(juce::File::findFiles, false, "*");
    EXPECT_EQ(files.size(), 2);
    EXPECT_EQ(savedAs.loadFileAsString(), savedAsText);
}
