#include "EditorFixture.h"
#include "UiEvents.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"
#include "ui/Header.h"
#include "ui/TextStyles.h"
#include "ui/ValueText.h"
#include "ui/views/SingleCanvasView.h"
#include "ui/widgets/AmpEnvelopePanel.h"
#include "ui/widgets/DetuneBar.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SourceUtilityStrip.h"
#include "ui/widgets/ValueChip.h"
#include "ui/widgets/VoiceFilterPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using namespace vastrel::test;
using TransportBpmDisplay = Header::TransportBpmDisplay;
using TypedFieldInEditor = EditorFixture;
using vastrel::VastrelAudioProcessor;

juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// Eight times closer than the fields sample their controls' travel.
constexpr int travelSteps = 4096;

// One control with a typed-value field, as the tests drive it.
struct FieldUnderTest
{
    juce::String name;
    std::function<juce::String(double proportion)> textAt; // the control's text along its travel
    std::function<TypedValueField*()> open;
    std::function<void()> close; // without committing
};

// The controls under `root` that the user can reach: visible, inside visible parents.
template <typename Control> void collect(juce::Component& root, std::vector<Control*>& found)
{
    for (auto* child : root.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (auto* control = dynamic_cast<Control*>(child))
            found.push_back(control);
        collect(*child, found);
    }
}

FieldUnderTest knobField(KnobWidget& knob)
{
    return {"knob " + knob.getCaption(),
            [&knob](double proportion)
            {
                const double kept = knob.getValue();
                knob.setValue(knob.proportionOfLengthToValue(proportion), juce::dontSendNotification);
                const auto text = knob.getValueText();
                knob.setValue(kept, juce::dontSendNotification);
                return text;
            },
            [&knob]
            {
                knob.enterEditMode();
                return knob.getInlineEditor();
            },
            [&knob] { knob.exitEditMode(false); }};
}

FieldUnderTest chipField(ValueChip& chip)
{
    return {"chip " + chip.getParameterID(),
            [&chip](double proportion) { return chip.displayTextAt(static_cast<float>(proportion)); },
            [&chip]
            {
                chip.beginInlineEdit();
                return chip.getInlineEditor();
            },
            [&chip] { chip.getInlineEditor()->onEscapeKey(); }};
}

FieldUnderTest driveField(DriveThumbnail& thumbnail, juce::RangedAudioParameter& drive)
{
    return {"drive thumbnail",
            [&drive](double proportion)
            { return formatDriveAmount(drive.convertFrom0to1(static_cast<float>(proportion))); },
            [&thumbnail]
            {
                thumbnail.openValueEditor();
                return thumbnail.getValueEditor();
            },
            [&thumbnail]
            {
                thumbnail.getValueEditor()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
                // The editor hands its keys on asynchronously.
                runUntil([&thumbnail] { return thumbnail.getValueEditor() == nullptr; });
            }};
}

FieldUnderTest tempoField(TransportBpmDisplay& display)
{
    return {"tempo",
            [](double proportion)
            {
                return TransportBpmDisplay::formatTempo(
                    TransportBpmDisplay::minTempo +
                    proportion * (TransportBpmDisplay::maxTempo - TransportBpmDisplay::minTempo));
            },
            [&display]
            {
                display.beginEdit();
                return display.getInlineEditor();
            },
            [&display] { display.cancelEdit(); }};
}

// Every typed-value field of the editor: each knob and value chip, the drive thumbnail, the tempo.
std::vector<FieldUnderTest> fieldsOf(Editor& editor, VastrelAudioProcessor& processor)
{
    std::vector<KnobWidget*> knobs;
    std::vector<ValueChip*> chips;
    std::vector<DriveThumbnail*> thumbnails;
    std::vector<TransportBpmDisplay*> tempos;
    collect(editor.getContent(), knobs);
    collect(editor.getContent(), chips);
    collect(editor.getContent(), thumbnails);
    collect(editor.getContent(), tempos);

    std::vector<FieldUnderTest> fields;
    for (auto* knob : knobs)
        fields.push_back(knobField(*knob));
    for (auto* chip : chips)
        fields.push_back(chipField(*chip));
    for (auto* thumbnail : thumbnails)
        fields.push_back(driveField(*thumbnail, *processor.apvts.getParameter("drive")));
    for (auto* tempo : tempos)
        fields.push_back(tempoField(*tempo));
    return fields;
}

// The text the control shows that is widest in the value font.
juce::String longestText(const FieldUnderTest& field)
{
    const auto font = fontForRole(roleValue);
    juce::String longest;
    float widest = -1.0f;
    for (int step = 0; step <= travelSteps; ++step)
    {
        const auto text = field.textAt(static_cast<double>(step) / travelSteps);
        if (const float width = glyphArrangementWidth(font, text); width > widest)
        {
            widest = width;
            longest = text;
        }
    }
    return longest;
}

// The field shows the text whole with the caret after it: JUCE has not scrolled the text's start
// out of view, and the caret ends inside the border.
void expectShowsWhole(TypedValueField& field, const juce::String& text)
{
    field.setText(text, false);
    field.moveCaretToEnd();
    const auto border = field.getBorder();
    const auto shown = field.getTextBounds({0, text.length()}).getBounds();
    const auto caret = field.getCaretRectangleForCharIndex(text.length());
    EXPECT_EQ(shown.getX(), border.getLeft() + field.getLeftIndent()) << "its start scrolled away";
    EXPECT_LE(caret.getRight(), field.getWidth() - border.getRight()) << "the caret is cut";
    EXPECT_GE(field.getHeight() - border.getTopAndBottom(), static_cast<int>(std::ceil(field.getFont().getHeight())));
}
} // namespace

// At every scale each field of the editor shows the longest text its control can show, sign and
// unit included, with the caret after it; it opens on the text the control shows, all selected,
// takes that text typed anew, and lies inside the window.
TEST_F(TypedFieldInEditor, EveryFieldShowsTheLongestTextOfItsControlWhole)
{
    auto editor = openEditor();
    auto fields = fieldsOf(*editor, processor);
    ASSERT_GE(fields.size(), 40u);

    std::vector<juce::String> longest;
    for (const auto& field : fields)
        longest.push_back(longestText(field));

    for (const float scale : Editor::scaleSteps)
    {
        editor->applyDisplayScale(scale);
        for (size_t i = 0; i < fields.size(); ++i)
        {
            const auto& field = fields[i];
            SCOPED_TRACE(field.name + " at " + juce::String(scale) + ": " + longest[i]);
            auto* typed = field.open();
            ASSERT_NE(typed, nullptr);

            const auto opened = typed->getText();
            EXPECT_EQ(typed->getHighlightedRegion(), juce::Range<int>(0, opened.length()));
            const auto inWindow = editor->getLocalArea(typed->getParentComponent(), typed->getBounds());
            EXPECT_TRUE(editor->getLocalBounds().contains(inWindow)) << inWindow.toString();

            typed->setText({}, false);
            typed->insertTextAtCaret(opened);
            EXPECT_EQ(typed->getText(), opened) << "the input filter refuses some of the text it opened with";

            expectShowsWhole(*typed, longest[i]);
            field.close();
        }
    }
}

// A knob of every size, alone in a card, shows the longest text of a wide formatter whole: its box
// reaches past a knob narrower than the text.
TEST(TypedField, KnobsOfEverySizeShowTheLongestTextWhole)
{
    juce::Component card;
    card.setSize(600, 200);
    const auto level = [](double dB) { return formatDecibels(dB, std::nullopt, true, true, false); };
    std::vector<std::unique_ptr<KnobWidget>> knobs;
    for (KnobSize size = 0; size < 4; ++size)
    {
        auto knob = std::make_unique<KnobWidget>(size);
        knob->setRange(-120.0, 6.0);
        knob->setValueFormatter(level);
        knob->setTopLeftPosition(20 + 120 * size, 20);
        card.addAndMakeVisible(*knob);
        knobs.push_back(std::move(knob));
    }
    for (auto& knob : knobs)
    {
        SCOPED_TRACE("size " + juce::String(knob->getSizeKind()));
        knob->enterEditMode();
        auto* box = knob->getInlineEditor();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getText(), level(knob->getValue()));
        expectShowsWhole(*box, level(-120.0));
        knob->exitEditMode(false);
        EXPECT_EQ(card.getNumChildComponents(), 4);
    }
}

// Each kind of field opens on the value as its control shows it and reads a number typed without a
// unit in that unit; a unit typed wins; text that is no number, or the text as it opened, changes
// nothing and opens no gesture.
TEST_F(TypedFieldInEditor, TypedTextIsReadInTheUnitTheFieldOpenedWith)
{
    auto editor = openEditor();
    auto& canvas = *editor->getCanvas();
    auto& header = editor->getHeader();
    std::vector<ValueChip*> headerChips;
    collect(header, headerChips);
    ASSERT_EQ(headerChips.size(), 2u);
    std::vector<TransportBpmDisplay*> tempos;
    collect(header, tempos);
    ASSERT_EQ(tempos.size(), 1u);

    auto& filter = canvas.getFilterCard();
    auto& lfo = canvas.getLfoCard();
    const auto cutoff = knobField(filter.getKnob(VoiceFilterPanel::cutoffKnob));
    const auto envAmount = knobField(filter.getKnob(VoiceFilterPanel::envKnob));
    const auto ampAttack = knobField(canvas.getAmpEnvelopeCard().getEditor().getKnobRow().getKnob(0));
    const auto ampSustain = knobField(canvas.getAmpEnvelopeCard().getEditor().getKnobRow().getKnob(2));
    const auto level = knobField(canvas.getOscCard(1).getLevelKnob());
    const auto dcw = knobField(canvas.getOscCard(1).getDcwKnob());
    const auto detune = knobField(canvas.getDetuneBar().getDetuneKnob());
    const auto rate = knobField(lfo.getKnob(LfoCard::rateKnob));
    const auto reso = knobField(filter.getKnob(VoiceFilterPanel::resoKnob));
    const auto phase = knobField(canvas.getDetuneBar().getPhaseKnob());
    const auto glide = chipField(*headerChips[0]);
    const auto master = chipField(*headerChips[1]);
    const auto semi = chipField(canvas.getOscCard(1).getSemiChip());
    const auto fine = chipField(canvas.getOscCard(1).getFineChip());
    const auto noise = chipField(canvas.getSourceStrip().getNoiseLevelChip());
    const auto sub = chipField(canvas.getSourceStrip().getSubLevelChip());
    const auto drive = driveField(canvas.getDriveCard().getThumbnail(), *processor.apvts.getParameter("drive"));
    const auto tempo = tempoField(*tempos[0]);

    struct Case
    {
        const FieldUnderTest& field;
        const char* parameterID;
        float start;
        const char* opened;
        const char* typed;
        std::optional<float> expected; // nothing: the start stays, without a gesture
    };
    const Case cases[] = {
        // time
        {ampAttack, "ampAttack", 0.005f, "5ms", "20", 0.02f},
        {ampAttack, "ampAttack", 0.005f, "5ms", "1 s", 1.0f},
        {glide, "glideTime", 0.25f, "250 ms", "100", 0.1f},
        {glide, "glideTime", 1.5f, "1.50 s", "0.5", 0.5f},
        {glide, "glideTime", 0.25f, "250 ms", "1.5 s", 1.5f},
        // frequency
        {cutoff, "filterCutoff", 1000.0f, "1.0 kHz", "2", 2000.0f},
        {cutoff, "filterCutoff", 1000.0f, "1.0 kHz", "500 Hz", 500.0f},
        {cutoff, "filterCutoff", 440.0f, "440 Hz", "2k", 2000.0f},
        {rate, "lfo1Rate", 1.0f, "1.00 Hz", "3", 3.0f},
        // decibels
        {level, "osc1Level", -6.0f,
         "\xe2\x88\x92"
         "6.0 dB",
         "-12", -12.0f},
        {master, "outputGain", -6.0f, "-6.0 dB", "3", 3.0f},
        {noise, "noiseLevel", -90.0f, "\xe2\x88\x92\xe2\x88\x9e dB", "-30", -30.0f},
        {drive, "drive", 6.0f, "6.0 dB", "12", 12.0f},
        // percent
        {dcw, "osc1DcwDepth", 0.88f, "88%", "50", 0.5f},
        {ampSustain, "ampSustain", 0.5f, "50 %", "25 %", 0.25f},
        // semitones
        {semi, "osc1Semitone", 3.0f, "+3 st", "-7", -7.0f},
        {semi, "osc1Semitone", 3.0f, "+3 st", "-7st", -7.0f},
        {envAmount, "filterEnvAmount", 12.0f, "+12.0 st", "-5.5", -5.5f},
        // cents
        {fine, "osc1Fine", -12.0f,
         "\xe2\x88\x92"
         "12.0 \xc2\xa2",
         "25", 25.0f},
        {detune, "osc2Detune", 12.0f, "+12 ct", "-30", -30.0f},
        // tempo, without a unit
        {tempo, "lfoSyncBpm", 120.0f, "120", "98.5", 98.5f},
        {tempo, "lfoSyncBpm", 120.0f, "120", "300", 240.0f},
        // a unit of the field's own kind, however it is written
        {ampAttack, "ampAttack", 0.005f, "5ms", "0.25 s", 0.25f},
        {glide, "glideTime", 0.25f, "250 ms", "2 secs", 2.0f},
        {cutoff, "filterCutoff", 440.0f, "440 Hz", "2 kHz", 2000.0f},
        {level, "osc1Level", -6.0f,
         "\xe2\x88\x92"
         "6.0 dB",
         "-3dB", -3.0f},
        {sub, "subLevel", -90.0f,
         "\xe2\x88\x92"
         "90.0 dB",
         "-3 dB", -3.0f},
        {master, "outputGain", -6.0f, "-6.0 dB",
         "\xe2\x88\x92"
         "12 db",
         -12.0f},
        {drive, "drive", 6.0f, "6.0 dB", "12dB", 12.0f},
        {dcw, "osc1DcwDepth", 0.88f, "88%", "50%", 0.5f},
        {semi, "osc1Semitone", 3.0f, "+3 st", "12 st", 12.0f},
        {semi, "osc1Semitone", 3.0f, "+3 st", "-5 semitones", -5.0f},
        {envAmount, "filterEnvAmount", 12.0f, "+12.0 st", "-7 semis", -7.0f},
        {fine, "osc1Fine", -12.0f,
         "\xe2\x88\x92"
         "12.0 \xc2\xa2",
         "50 cents", 50.0f},
        {fine, "osc1Fine", -12.0f,
         "\xe2\x88\x92"
         "12.0 \xc2\xa2",
         "-7ct", -7.0f},
        {detune, "osc2Detune", 12.0f, "+12 ct", "5 \xc2\xa2", 5.0f},
        {detune, "osc2Detune", 12.0f, "+12 ct", "-20 cent", -20.0f},
        {phase, "osc2PhaseOffset", 90.0f, "+90\xc2\xb0", "45 deg", 45.0f},
        // a unit's long spellings, in every kind of field
        {ampAttack, "ampAttack", 0.1f, "100ms", "250 msec", 0.25f},
        {cutoff, "filterCutoff", 500.0f, "500 Hz", "2 kilohertz", 2000.0f},
        {semi, "osc1Semitone", 3.0f, "+3 st", "1 semi", 1.0f},
        {drive, "drive", 6.0f, "6.0 dB", "12 decibels", 12.0f},
        {glide, "glideTime", 0.25f, "250 ms", "1 second", 1.0f},
        {glide, "glideTime", 1.5f, "1.50 s", "250 milliseconds", 0.25f},
        {master, "outputGain", -6.0f, "-6.0 dB", "-3 decibels", -3.0f},
        {phase, "osc2PhaseOffset", 90.0f, "+90\xc2\xb0", "45 degrees", 45.0f},
        // a bare number that only the field's other unit brings into range
        {cutoff, "filterCutoff", 20000.0f, "20.0 kHz", "440", 440.0f},
        {cutoff, "filterCutoff", 1000.0f, "1.0 kHz", "99", 99.0f},
        {cutoff, "filterCutoff", 500.0f, "500 Hz", "1.5", 1500.0f},
        {ampAttack, "ampAttack", 0.1f, "100ms", "0.5", 0.5f},
        // a bare number at an end of the range stays in the shown unit
        {ampAttack, "ampAttack", 0.005f, "5ms", "1", 0.001f},
        {glide, "glideTime", 1.5f, "1.50 s", "2", 2.0f},
        {glide, "glideTime", 1.5f, "1.50 s", "250", 0.25f},
        {rate, "lfo1Rate", 1.0f, "1.00 Hz", "0.01", 0.05f}, // RATE shows hertz only
        // text left over after the number or its unit, and a comma, in every kind of field
        {ampAttack, "ampAttack", 0.1f, "100ms", "250 mse", std::nullopt},
        {ampAttack, "ampAttack", 0.1f, "100ms", "1,5 s", std::nullopt},
        {cutoff, "filterCutoff", 500.0f, "500 Hz", "1 octave", std::nullopt},
        {cutoff, "filterCutoff", 500.0f, "500 Hz", "1,5k", std::nullopt},
        {envAmount, "filterEnvAmount", 12.0f, "+12.0 st", "2 oct", std::nullopt},
        {semi, "osc1Semitone", 3.0f, "+3 st", "5-", std::nullopt},
        {semi, "osc1Semitone", 3.0f, "+3 st", "1,5", std::nullopt},
        {fine, "osc1Fine", -12.0f,
         "\xe2\x88\x92"
         "12.0 \xc2\xa2",
         "1,5", std::nullopt},
        {sub, "subLevel", -90.0f,
         "\xe2\x88\x92"
         "90.0 dB",
         "-3,5", std::nullopt},
        {drive, "drive", 6.0f, "6.0 dB", "0x10", std::nullopt},
        {drive, "drive", 6.0f, "6.0 dB", "1,5", std::nullopt},
        {glide, "glideTime", 0.25f, "250 ms", "2 oct", std::nullopt},
        {glide, "glideTime", 0.25f, "250 ms", "0,5", std::nullopt},
        {master, "outputGain", -6.0f, "-6.0 dB", "3-", std::nullopt},
        {master, "outputGain", -6.0f, "-6.0 dB", "1,5", std::nullopt},
        {rate, "lfo1Rate", 3.0f, "3.00 Hz", "1/16", std::nullopt}, // a division only while synced
        {tempo, "lfoSyncBpm", 120.0f, "120", "100 bpm", std::nullopt},
        // a unit of another kind, in every kind of field: a slip, not a value
        {sub, "subLevel", -90.0f,
         "\xe2\x88\x92"
         "90.0 dB",
         "250 ms", std::nullopt},
        {sub, "subLevel", -90.0f,
         "\xe2\x88\x92"
         "90.0 dB",
         "50%", std::nullopt},
        {noise, "noiseLevel", -90.0f, "\xe2\x88\x92\xe2\x88\x9e dB", "2 kHz", std::nullopt},
        {master, "outputGain", -6.0f, "-6.0 dB", "2k", std::nullopt},
        {master, "outputGain", -6.0f, "-6.0 dB", "1 sec", std::nullopt},
        {level, "osc1Level", -6.0f,
         "\xe2\x88\x92"
         "6.0 dB",
         "3 st", std::nullopt},
        {drive, "drive", 6.0f, "6.0 dB", "250 ms", std::nullopt},
        {drive, "drive", 6.0f, "6.0 dB", "40%", std::nullopt},
        {drive, "drive", 6.0f, "6.0 dB", "100 Hz", std::nullopt},
        {cutoff, "filterCutoff", 1000.0f, "1.0 kHz", "250 ms", std::nullopt},
        {cutoff, "filterCutoff", 1000.0f, "1.0 kHz", "-3 dB", std::nullopt},
        {cutoff, "filterCutoff", 1000.0f, "1.0 kHz", "50%", std::nullopt},
        {rate, "lfo1Rate", 1.0f, "1.00 Hz", "2 s", std::nullopt},
        {ampAttack, "ampAttack", 0.005f, "5ms", "2 kHz", std::nullopt},
        {ampAttack, "ampAttack", 0.005f, "5ms", "-6 dB", std::nullopt},
        {glide, "glideTime", 0.25f, "250 ms", "100 Hz", std::nullopt},
        {glide, "glideTime", 0.25f, "250 ms", "50%", std::nullopt},
        {glide, "glideTime", 0.25f, "250 ms", "3 secs", 2.0f}, // time all the same: clamped, not refused
        {dcw, "osc1DcwDepth", 0.88f, "88%", "2 s", std::nullopt},
        {dcw, "osc1DcwDepth", 0.88f, "88%", "-3 dB", std::nullopt},
        {ampSustain, "ampSustain", 0.5f, "50 %", "1 kHz", std::nullopt},
        {semi, "osc1Semitone", 3.0f, "+3 st", "5 Hz", std::nullopt},
        {semi, "osc1Semitone", 3.0f, "+3 st", "2 s", std::nullopt},
        {semi, "osc1Semitone", 3.0f, "+3 st", "50%", std::nullopt},
        {semi, "osc1Semitone", 3.0f, "+3 st", "7 cents", std::nullopt},
        {envAmount, "filterEnvAmount", 12.0f, "+12.0 st", "-3 dB", std::nullopt},
        {fine, "osc1Fine", -12.0f,
         "\xe2\x88\x92"
         "12.0 \xc2\xa2",
         "10 ms", std::nullopt},
        {fine, "osc1Fine", -12.0f,
         "\xe2\x88\x92"
         "12.0 \xc2\xa2",
         "3 dB", std::nullopt},
        {detune, "osc2Detune", 12.0f, "+12 ct", "5 Hz", std::nullopt},
        {phase, "osc2PhaseOffset", 90.0f, "+90\xc2\xb0", "45 Hz", std::nullopt},
        {reso, "filterReso", 0.25f, "25 %", "0.5 dB", std::nullopt},
        {reso, "filterReso", 0.25f, "25 %", "0.5 s", std::nullopt},
        {reso, "filterReso", 0.25f, "25 %", "50%", 0.5f},
        // any unit on a field that shows none
        {tempo, "lfoSyncBpm", 120.0f, "120", "120 ms", std::nullopt},
        {tempo, "lfoSyncBpm", 120.0f, "120", "98 Hz", std::nullopt},
        {tempo, "lfoSyncBpm", 120.0f, "120", "100%", std::nullopt},
        {tempo, "lfoSyncBpm", 120.0f, "120", "90 dB", std::nullopt},
        // garbage, and the text as it opened, in every kind of field
        {cutoff, "filterCutoff", 1000.0f, "1.0 kHz", "abc", std::nullopt},
        {cutoff, "filterCutoff", 1000.0f, "1.0 kHz", "k", std::nullopt},
        {ampAttack, "ampAttack", 0.0053f, "5ms", "5ms", std::nullopt},
        {semi, "osc1Semitone", 3.0f, "+3 st", "abc", std::nullopt},
        {semi, "osc1Semitone", 3.0f, "+3 st", "-", std::nullopt},
        {noise, "noiseLevel", -90.0f, "\xe2\x88\x92\xe2\x88\x9e dB", "\xe2\x88\x92\xe2\x88\x9e dB", std::nullopt},
        {drive, "drive", 6.0f, "6.0 dB", "abc", std::nullopt},
        {drive, "drive", 6.0f, "6.0 dB", "dB", std::nullopt},
        {tempo, "lfoSyncBpm", 120.0f, "120", ".", std::nullopt},
        {tempo, "lfoSyncBpm", 120.0f, "120", "", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field.name + ": '" + utf8(c.opened) + "' then '" + utf8(c.typed) + "'");
        setParameter(processor, c.parameterID, c.start);
        editor->getHeader().refreshTempo();
        runPostedMessages(); // the refreshes the change posted
        const float before = rawValue(processor, c.parameterID);
        GestureCounter gestures(processor);

        auto* typed = c.field.open();
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->getText(), utf8(c.opened));
        typed->setText(utf8(c.typed));
        typed->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        runPostedMessages(); // the editor hands its keys on asynchronously

        const float expected = c.expected.value_or(before);
        EXPECT_NEAR(rawValue(processor, c.parameterID), expected, std::abs(expected) * 1.0e-4f + 1.0e-5f);
        EXPECT_EQ(gestures.countsFor(c.parameterID).begins, c.expected.has_value() ? 1 : 0);
        EXPECT_TRUE(gestures.balanced());
    }
}

// Typed on CUTOFF, 1000 Hz lands a hair below (the range is stored in floats) and reads in kHz as
// 2000 Hz does; in sync mode RATE opens on its division and takes a division typed, and running
// free it refuses a division, which names no rate.
TEST_F(TypedFieldInEditor, CutoffReadsAThousandHertzTypedInKilohertzAndRateTakesADivisionOnlyWhileSynced)
{
    auto editor = openEditor();
    auto& canvas = *editor->getCanvas();
    auto& cutoff = canvas.getFilterCard().getKnob(VoiceFilterPanel::cutoffKnob);
    for (const auto& [typed, shown] : {std::pair{"1000", "1.0 kHz"}, std::pair{"2000", "2.0 kHz"}})
    {
        setParameter(processor, "filterCutoff", 440.0f);
        cutoff.enterEditMode();
        cutoff.getInlineEditor()->setText(juce::String(typed) + " Hz");
        cutoff.exitEditMode(true);
        EXPECT_EQ(cutoff.getValueText(), shown) << typed;
    }

    auto& rate = canvas.getLfoCard().getKnob(LfoCard::rateKnob);
    setParameter(processor, "lfo1Sync", 1.0f);
    setNormalised(processor, "lfo1Rate", 5.0f / 9.0f);
    runUntil([&] { return ! canvas.getLfoCard().isRateRefreshPending(); });
    rate.enterEditMode();
    EXPECT_EQ(rate.getInlineEditor()->getText(), "1/8");
    rate.getInlineEditor()->setText("1/16");
    rate.exitEditMode(true);
    EXPECT_EQ(rate.getValueText(), "1/16");
    EXPECT_EQ(syncDivisionLabel(normalised(processor, "lfo1Rate")), "1/16");

    setParameter(processor, "lfo1Sync", 0.0f);
    setParameter(processor, "lfo1Rate", 3.0f);
    runUntil([&] { return ! canvas.getLfoCard().isRateRefreshPending(); });
    rate.enterEditMode();
    EXPECT_EQ(rate.getInlineEditor()->getText(), "3.00 Hz");
    rate.getInlineEditor()->setText("1/16");
    rate.exitEditMode(true);
    EXPECT_NEAR(rawValue(processor, "lfo1Rate"), 3.0f, 1.0e-4f);
}

// A box wider than its knob lies in the knob's card, after every knob: Tab and Shift+Tab still go
// on from the knob being edited, and leaving the box commits it.
TEST(TypedField, TabLeavesForTheNeighboursOfTheControl)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the keyboard focus of a window needs an X server";

    // Knobs too narrow for their box, which then lies in the card, and knobs wide enough to hold it.
    for (const int knobWidth : {52, 140})
    {
        SCOPED_TRACE("knobs " + juce::String(knobWidth) + " px wide");
        juce::Component card;
        card.setSize(40 + 3 * (knobWidth + 8), 120);
        std::vector<std::unique_ptr<KnobWidget>> knobs;
        for (int i = 0; i < 3; ++i)
        {
            auto knob = std::make_unique<KnobWidget>(0);
            knob->setRange(-120.0, 6.0);
            knob->setValueFormatter([](double dB) { return formatDecibels(dB, std::nullopt, true, true, false); });
            knob->setBounds(20 + (knobWidth + 8) * i, 10, knobWidth, 96);
            card.addAndMakeVisible(*knob);
            knobs.push_back(std::move(knob));
        }
        card.addToDesktop(0);
        card.setVisible(true);
        ASSERT_TRUE(takeSystemFocus(*knobs[1]));
        auto* peer = card.getPeer();

        struct Case
        {
            juce::ModifierKeys mods;
            KnobWidget* lands;
            double typed;
        };
        const Case cases[] = {{{}, knobs[2].get(), -6.0}, {shiftKey, knobs[0].get(), -12.0}};
        for (const auto& c : cases)
        {
            auto& edited = *knobs[1];
            edited.grabKeyboardFocus();
            edited.enterEditMode();
            ASSERT_NE(edited.getInlineEditor(), nullptr);
            ASSERT_EQ(edited.getInlineEditor()->getParentComponent() == &card, knobWidth == 52);
            ASSERT_TRUE(edited.getInlineEditor()->hasKeyboardFocus(false));

            edited.getInlineEditor()->setText(juce::String(c.typed));
            peer->handleKeyPress(juce::KeyPress(juce::KeyPress::tabKey, c.mods, 0));
            // The box tells of its focus loss through a posted message.
            runUntil([&] { return edited.getInlineEditor() == nullptr && c.lands->hasKeyboardFocus(false); });
            EXPECT_TRUE(c.lands->hasKeyboardFocus(false));
            EXPECT_EQ(edited.getInlineEditor(), nullptr);
            EXPECT_DOUBLE_EQ(edited.getValue(), c.typed);
        }
        card.removeFromDesktop();
    }
}
