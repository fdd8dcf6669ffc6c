// The FILTER, DRIVE and LFO cards: where their children go, what their knobs read and where they
// are wired, the filter card's bypassed look, and every card edit path against a host-like
// listener (balanced gestures for the user's edits, nothing written back for the host's).
#include "CardTestSupport.h"
#include "VisualiserTestSupport.h"
#include "presets/EmbeddedResources.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/LiveComponentRegistry.h"
#include "ui/widgets/VoiceFilterPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>
#include <tuple>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using namespace vastrel::ui::widgets;
using R = juce::Rectangle<int>;

struct Cards : ::testing::Test
{
    // The processor is declared before the three cards, so it is built first and its state exists
    // when each card's initialiser reads processor.apvts.
    VastrelAudioProcessor processor;
    // All three cards share the one processor's parameter state, so a parameter written through
    // any path reaches each card that shows it.
    VoiceFilterPanel filter{processor.apvts, processor};
    DriveCard drive{processor.apvts, processor};
    LfoCard lfo{processor.apvts, processor};

    // The cards' controls and the parameters they show, in real units (choices as indices).
    struct Control
    {
        // A parameter ID in the processor's state; parameterValue looks it up and expects it to
        // exist.
        const char* id;
        // Reads what the control currently displays, in the same units that parameterValue
        // returns, so the two can be compared directly.
        std::function<double()> shown;
    };
    // The list is rebuilt on each call, and its readers hold references to widgets owned by the
    // cards. It is only usable while the fixture lives.
    std::vector<Control> controls()
    {
        // The inner closure captures the knob by reference, so each call reads the knob's value at
        // that moment.
        const auto knob = [](KnobWidget& k) { return [&k] { return k.getValue(); }; };
        // Dropdown IDs start at 1 while a choice parameter's real value is its index from 0. A
        // selected ID of 3 therefore reads as 2.0.
        const auto choice = [](ChoiceDropdown& d) { return [&d] { return (double)d.getSelectedId() - 1.0; }; };
        return {
            {"filterCutoff", knob(filter.getKnob(VoiceFilterPanel::cutoffKnob))},
            {"filterReso", knob(filter.getKnob(VoiceFilterPanel::resoKnob))},
            {"filterEnvAmount", knob(filter.getKnob(VoiceFilterPanel::envKnob))},
            {"filterAttack", knob(filter.getEnvelopeEditor().getKnobRow().getKnob(0))},
            {"filterSustain", knob(filter.getEnvelopeEditor().getKnobRow().getKnob(2))},
            {"filterModel", choice(filter.getModelChoice())},
            {"filterEnabled", [this] { return filter.isActive() ? 1.0 : 0.0; }},
            {"drive", knob(drive.getKnob(DriveCard::amountKnob))},
            {"driveMix", knob(drive.getKnob(DriveCard::mixKnob))},
            {"driveMode", choice(drive.getModeChoice())},
            {"lfo1Rate", knob(lfo.getKnob(LfoCard::rateKnob))},
            {"lfo1Depth", knob(lfo.getKnob(LfoCard::depthKnob))},
            {"lfo1Shape", choice(lfo.getShapeChoice())},
            {"lfo1Sync", choice(lfo.getModeChoice())},
        };
    }

    // Converts the stored normalised value through the parameter's own range. A four-item choice
    // stored as 2/3 reads as 2, and a log cutoff reads in Hz.
    double parameterValue(const char* id)
    {
        auto* parameter = processor.apvts.getParameter(id);
        return parameter->convertFrom0to1(parameter->getValue());
    }

    // Each tolerance scales with the value, with a floor of 1. A cutoff near 12000 Hz may differ
    // by 1.2 Hz, while a 0..1 value may differ by only 1e-4.
    void expectControlsShowTheParameters()
    {
        for (const auto& control : controls())
        {
            const double expected = parameterValue(control.id);
            EXPECT_NEAR(control.shown(), expected, 1.0e-4 * std::max(1.0, std::abs(expected))) << control.id;
        }
    }

    // What the test waits for before it looks: the refreshes and the filter's poll have run.
    bool controlsShowTheParameters()
    {
        // Uses exactly the same tolerance as expectControlsShowTheParameters. A runUntil that
        // waits on this predicate then stops only when those expectations would pass.
        for (const auto& control : controls())
        {
            const double expected = parameterValue(control.id);
            if (std::abs(control.shown() - expected) > 1.0e-4 * std::max(1.0, std::abs(expected)))
                return false;
        }
        return true;
    }
};

// Imitates a host automating from its audio thread: many writes that each notify listeners off the
// message thread, ending on the given normalised value.
void setNormalisedFromAnotherThread(juce::RangedAudioParameter& parameter, float last)
{
    std::thread audio(
        [&parameter, last]
        {
            // i % 10 / 10 cycles 0.0, 0.1, … 0.9, thirty times over. The final value is always
            // written separately afterwards.
            for (int i = 0; i < 300; ++i)
                parameter.setValueNotifyingHost(static_cast<float>(i % 10) / 10.0f);
            parameter.setValueNotifyingHost(last);
        });
    // Joining means every value, including the last, is stored when this returns. Work the
    // listeners posted to the message thread may still be waiting to run.
    audio.join();
}
} // namespace

TEST_F(Cards, ChildrenSitAtTheirPlacesOnTheCanvasAndInOtherSizes)
{
    // The filter's model dropdown is as wide as its items want, but at most a third of the 440 px
    // left of the enable dot.
    const int e = std::min(filter.getModelChoice().getIdealWidth(), 146);
    filter.setSize(528, 312);
    // At 528 wide, the dot sits at 480 and ends 20 px from the edge. The model dropdown ends at
    // 460, a 20 px gap before the dot. The title runs from 20 to 452 - e, leaving 8 px before the
    // dropdown.
    expectBounds(filter,
                 {
                     {"title", &filter.getTitleComponent(), R(20, 8, 432 - e, 22)},
                     {"model", &filter.getModelChoice(), R(460 - e, 12, e, 22)},
                     {"enable dot", &filter.getEnableDot(), R(480, 8, 28, 22)},
                     {"response strip", &filter.getResponseStrip(), R(16, 62, 172, 126)},
                     {"knob row", &filter.getKnobRow(), R(0, 216, 204, 96)},
                     {"CUTOFF", &filter.getKnob(VoiceFilterPanel::cutoffKnob), R(22, 216, 52, 96)},
                     {"RESO", &filter.getKnob(VoiceFilterPanel::resoKnob), R(130, 216, 52, 96)},
                     {"envelope", &filter.getEnvelopeEditor(), R(232, 62, 280, 234)},
                     {"ENV beside the envelope knobs", &filter.getKnob(VoiceFilterPanel::envKnob), R(232, 208, 52, 88)},
                     {"envelope knobs", &filter.getEnvelopeEditor().getKnobRow(), R(292, 208, 220, 88)},
                 });
    // Too narrow for the header: title and dropdown shrink to nothing, never below.
    filter.setSize(60, 312);
    // At 60 wide the dot is still 20 px from the right edge (x 12, 28 wide). The title and
    // dropdown collapse to zero width at x 20 rather than going negative.
    expectBounds(filter, {{"narrow title", &filter.getTitleComponent(), R(20, 8, 0, 22)},
                          {"narrow model", &filter.getModelChoice(), R(20, 12, 0, 22)},
                          {"narrow dot", &filter.getEnableDot(), R(12, 8, 28, 22)}});

    // The drive card is 420 high on the canvas: its mode field grows to 96 and ends at 312.
    ASSERT_EQ(drive.getBounds(), R(0, 0, 204, 420));
    // These bounds are checked at the card's initial 204 by 420 size, before any resize.
    expectBounds(drive, {
                            {"title", &drive.getTitleComponent(), R(20, 8, 164, 22)},
                            {"thumbnail", &drive.getThumbnail(), R(16, 46, 172, 34)},
                            {"knob row", &drive.getKnobRow(), R(0, 108, 204, 96)},
                            {"AMOUNT", &drive.getKnob(DriveCard::amountKnob), R(22, 108, 52, 96)},
                            {"MIX", &drive.getKnob(DriveCard::mixKnob), R(130, 108, 52, 96)},
                            {"MODE field", &drive.getModeField(), R(16, 216, 172, 96)},
                            {"mode dropdown", &drive.getModeChoice(), R(32, 268, 140, 44)},
                        });
    // Even though the card is 420 high, every child must end by 312.
    for (auto* child : drive.getChildren())
        EXPECT_LE(child->getBottom(), 312) << "below the canvas' edge: " << child->getTitle();
    drive.setSize(220, 312);
    // At 220 wide, the mode field is the card's width less 32 (188), and it drops to one 80 px
    // row.
    expectBounds(drive, {{"wider, one row high", &drive.getModeField(), R(16, 216, 188, 80)}});

    ASSERT_EQ(lfo.getBounds(), R(0, 0, 204, 312));
    // The title's width of 102 equals 156 minus the 54 px mode dropdown. The dropdown ends at 184,
    // 20 px from the right edge.
    expectBounds(lfo, {
                          {"title", &lfo.getTitleComponent(), R(20, 8, 102, 22)},
                          {"mode", &lfo.getModeChoice(), R(130, 12, 54, 22)},
                          {"preview", &lfo.getPreview(), R(16, 62, 172, 126)},
                          {"knob row", &lfo.getKnobRow(), R(8, 216, 88, 88)},
                          {"RATE", &lfo.getKnob(LfoCard::rateKnob), R(8, 216, 38, 88)},
                          {"DEPTH", &lfo.getKnob(LfoCard::depthKnob), R(58, 216, 38, 88)},
                          {"shape", &lfo.getShapeChoice(), R(104, 216, 84, 44)},
                          {"source chip", &lfo.getSourceChip(), R(104, 268, 84, 36)},
                      });
    lfo.setSize(96, 400);
    // Narrowed to 96 wide, the knob row keeps x 8, so it is 80 wide. It grows to 96 high in the
    // taller card.
    expectBounds(lfo, {{"narrow and tall", &lfo.getKnobRow(), R(8, 216, 80, 96)}});

    // The LFO's mode dropdown is never wider than 54 px, whatever its items.
    for (const auto& [ideal, width] : {std::pair{30, 30}, {54, 54}, {56, 54}, {400, 54}})
    {
        // layoutFor is static, so widths can be tried without building a card. An ideal of 56 is
        // capped at 54, placing the mode at x 130 and leaving a 102 px title.
        const auto layout = LfoCard::layoutFor(204, 312, ideal);
        EXPECT_EQ(layout.modeChoice, R(184 - width, 12, width, 22)) << ideal;
        EXPECT_EQ(layout.title, R(20, 8, 156 - width, 22)) << ideal;
    }
}

TEST_F(Cards, KnobsReadTheirValuesInTheirUnits)
{
    // The text is the knob's value read by its card's formatter (set here without reaching the
    // parameter: a float parameter cannot hold 1000 Hz exactly on its logarithmic range).
    struct Case
    {
        double value;
        KnobWidget* knob;
        const char* text;
    };
    auto& cutoff = filter.getKnob(VoiceFilterPanel::cutoffKnob);
    auto& env = filter.getKnob(VoiceFilterPanel::envKnob);
    auto& rate = lfo.getKnob(LfoCard::rateKnob);
    // The cases straddle rounding edges. 999.4 rounds to "999 Hz", but 999.6 would round to 1000
    // and so switches to kHz. Likewise, 9.996 Hz drops to three significant figures as "10.0 Hz".
    const Case cases[] = {
        {999.4, &cutoff, "999 Hz"},
        {999.6, &cutoff, "1.0 kHz"},
        {1000.0, &cutoff, "1.0 kHz"},
        {12340.0, &cutoff, "12.3 kHz"},
        {0.5, &filter.getKnob(VoiceFilterPanel::resoKnob), "50 %"},
        // The envelope amount moves the cutoff in semitones, never in decibels.
        {12.0, &env, "+12.0 st"},
        {0.0, &env, "0.0 st"},
        {-6.0, &env, "-6.0 st"},
        {6.0, &drive.getKnob(DriveCard::amountKnob), "6.0 dB"},
        {0.5, &drive.getKnob(DriveCard::mixKnob), "50 %"},
        {0.35, &lfo.getKnob(LfoCard::depthKnob), "35 %"},
        {1.0, &rate, "1.00 Hz"},
        {9.994, &rate, "9.99 Hz"},
        {9.996, &rate, "10.0 Hz"},
        {12.5, &rate, "12.5 Hz"},
    };
    for (const auto& c : cases)
    {
        // dontSendNotification leaves the parameter untouched. Only the knob's formatter is
        // exercised.
        c.knob->setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(c.knob->getValueText(), c.text) << c.knob->getCaption() << " at " << c.value;
    }

    // Synced, RATE names the division its position picks, as the voice reads it.
    setParameter(processor, "lfo1Sync", 1.0f);
    auto* rateParameter = processor.apvts.getParameter("lfo1Rate");
    // Each normalised position goes through the rate parameter's range to a Hz value on the knob.
    // Once synced, the knob's text names the division the voice would use for that value.
    for (const auto& [position, text] : {std::pair{0.0f, "1/1"}, {1.0f, "1/32"}, {0.5f, "1/8"}, {0.3f, "1/4"}})
    {
        rate.setValue(rateParameter->convertFrom0to1(position), juce::dontSendNotification);
        EXPECT_EQ(rate.getValueText(), text) << "position " << position;
    }
}

// Builds its own minimal states instead of the processor, so the rate formatter sees states with
// and without a sync parameter.
TEST(LfoCardRate, WithoutASyncChoiceRateAlwaysReadsInHertz)
{
    auto withRate = [](std::unique_ptr<juce::RangedAudioParameter> sync)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{"lfo1Rate", 1}, "rate",
                                                               juce::NormalisableRange<float>(0.05f, 20.0f), 1.0f));
        if (sync != nullptr)
            layout.add(std::move(sync));
        // BareParameterState owns the parameter state built from the layout. The unique_ptr keeps
        // it alive for the rest of the test.
        return std::make_unique<BareParameterState>(std::move(layout));
    };
    auto none = withRate(nullptr);
    // Without any sync parameter, the rate is formatted in Hz with two decimals.
    EXPECT_EQ(LfoCard::formatRate(none->get(), 2.0), "2.00 Hz");
    // A sync parameter that is not a choice does not count either.
    auto notChoice = withRate(BareParameterState::unitParameter("lfo1Sync", 1.0f));
    EXPECT_EQ(LfoCard::formatRate(notChoice->get(), 2.0), "2.00 Hz");
}

TEST_F(Cards, CaptionsTitlesAndModulationWiring)
{
    for (const auto& [knob, caption, bipolar] :
         {std::tuple{&filter.getKnob(VoiceFilterPanel::cutoffKnob), "CUTOFF", false},
          {&filter.getKnob(VoiceFilterPanel::resoKnob), "RESO", false},
          {&filter.getKnob(VoiceFilterPanel::envKnob), "ENV", true},
          {&drive.getKnob(DriveCard::amountKnob), "AMOUNT", false},
          {&drive.getKnob(DriveCard::mixKnob), "MIX", false},
          {&lfo.getKnob(LfoCard::rateKnob), "RATE", false},
          {&lfo.getKnob(LfoCard::depthKnob), "DEPTH", false}})
    {
        EXPECT_EQ(knob->getCaption(), caption);
        EXPECT_EQ(knob->isBipolar(), bipolar) << caption;
        // The knobs carry no tooltip of their own; their captions label them.
        EXPECT_TRUE(knob->getTooltip().isEmpty()) << caption;
    }

    // Every modulatable knob is wired to its destination; MIX to none.
    std::map<juce::String, int> wired;
    // Entries are keyed by parameter ID. A repeated ID would keep only its last destination.
    for (const auto& entry : ui::matrix::liveComponentsOf(processor))
        wired[entry.parameterID] = entry.destination;
    const std::map<juce::String, int> expected{{"filterCutoff", 1},     {"drive", 2},     {"filterReso", 14},
                                               {"filterEnvAmount", 15}, {"lfo1Rate", 17}, {"lfo1Depth", 18}};
    // Map equality also fails on any extra entry, so a wired MIX knob would fail here. The
    // destination numbers are compared exactly as they stand.
    EXPECT_EQ(wired, expected);

    for (const auto& [dropdown, title] :
         {std::pair<ChoiceDropdown*, const char*>{&filter.getModelChoice(), "Filter model"},
          {&drive.getModeChoice(), "Drive mode"},
          {&lfo.getShapeChoice(), "LFO shape"},
          {&lfo.getModeChoice(), "LFO mode"}})
        EXPECT_EQ(dropdown->getComboBox().getTooltip(), title);
    // getItemText takes a 0-based index, so this is the model list's fourth item.
    EXPECT_EQ(filter.getModelChoice().getComboBox().getItemText(3), "PHASE");
    EXPECT_EQ(filter.getEnableDot().getTitle(), "Filter enable");
    // The enable dot's tooltip is read through TooltipClient. The ASSERT stops the test before a
    // null pointer would be used.
    auto* dotTooltip = dynamic_cast<juce::TooltipClient*>(&filter.getEnableDot());
    ASSERT_NE(dotTooltip, nullptr);
    EXPECT_EQ(dotTooltip->getTooltip(), "Enable filter.");
    EXPECT_EQ(lfo.getSourceChip().getSourceKey(), "lfo1");
    EXPECT_EQ(lfo.getSourceChip().getTitle(), "LFO");
}

TEST_F(Cards, FilterOffDimsEverythingButTheEnableDotWithinItsPoll)
{
    juce::Component* const dimmed[] = {&filter.getResponseStrip(), &filter.getEnvelopeEditor(),
                                       &filter.getModelChoice(), &filter.getKnobRow()};
    const auto expectLook = [&](float alpha, const char* action)
    {
        for (auto* target : dimmed)
            EXPECT_FLOAT_EQ(target->getAlpha(), alpha);
        EXPECT_FLOAT_EQ(filter.getEnableDot().getAlpha(), 1.0f);
        EXPECT_EQ(filter.getTitleComponent().getActionText(), action);
        // ENV sits inside the envelope editor, so it dims with it.
        EXPECT_EQ(filter.getKnob(VoiceFilterPanel::envKnob).getParentComponent(), &filter.getEnvelopeEditor());
    };
    expectLook(1.0f, "");

    // (14, 11) is the centre of the dot's 28 by 22 bounds.
    MouseDriver(filter.getEnableDot()).click({14.0f, 11.0f});
    // The click writes the parameter at once. The card's look changes only on its poll, which is
    // why the test waits next.
    ASSERT_EQ(rawValue(processor, "filterEnabled"), 0.0f);
    runUntil([this] { return ! filter.isActive(); });
    EXPECT_FALSE(filter.isActive());
    // Off means 0.4 alpha on every dimmed child and a BYPASSED action text in the title. The dot
    // itself stays at full alpha so it can still be found and clicked.
    expectLook(0.4f, "BYPASSED");

    // The host switches it on again; the card follows on its own poll.
    setParameter(processor, "filterEnabled", 1.0f);
    // No click is involved here. Only the poll brings the card back.
    runUntil([this] { return filter.isActive(); });
    expectLook(1.0f, "");
}

TEST_F(Cards, FilterPollRepaintsOnlyWhenTheSwitchMoved)
{
    RepaintCounter repaints(filter);
    // Five ticks with the switch unchanged must cause no repaint.
    for (int tick = 0; tick < 5; ++tick)
        filter.timerCallback();
    EXPECT_EQ(repaints.count(), 0);
    setParameter(processor, "filterEnabled", 0.0f);
    // One tick after the switch changes is enough to repaint.
    filter.timerCallback();
    EXPECT_GE(repaints.count(), 1);
    repaints.reset();
    // A further tick with the switch unchanged repaints nothing, so the poll compares against the
    // value it saw last.
    filter.timerCallback();
    EXPECT_EQ(repaints.count(), 0);
}

TEST(FilterCard, StartsFromTheSwitchAsItFindsIt)
{
    // Switched off while no editor was open: the next card starts bypassed.
    VastrelAudioProcessor processor;
    // The switch is turned off before the card exists.
    setParameter(processor, "filterEnabled", 0.0f);
    VoiceFilterPanel card(processor.apvts, processor);
    EXPECT_FALSE(card.isActive());
    // The card is already dimmed at construction, without a poll tick.
    EXPECT_FLOAT_EQ(card.getResponseStrip().getAlpha(), 0.4f);

    // A state without the switch keeps the card active.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // This state holds only a cutoff and no filterEnabled parameter.
    layout.add(BareParameterState::unitParameter("filterCutoff"));
    BareParameterState bare(std::move(layout));
    // The card reads the bare state while still taking the real processor as its second argument.
    VoiceFilterPanel withoutSwitch(bare.get(), processor);
    // Even after a poll finds no switch, the card stays active with its dot on.
    withoutSwitch.timerCallback();
    EXPECT_TRUE(withoutSwitch.isActive());
    EXPECT_TRUE(withoutSwitch.getEnableDot().isOn());
}

TEST_F(Cards, DriveCardNeverDims)
{
    for (const auto& [id, value] : {std::pair{"drive", 0.0f}, {"driveMix", 0.0f}, {"filterEnabled", 0.0f}})
        setParameter(processor, id, value);
    // No condition exists to wait on, so the test pumps for a fixed time and then checks that
    // nothing dimmed.
    pumpMessages(50); // a fixed time: nothing is to dim it
    EXPECT_TRUE(drive.isActive());
    EXPECT_TRUE(drive.getTitleComponent().getActionText().isEmpty());
    for (auto* child : drive.getChildren())
        EXPECT_FLOAT_EQ(child->getAlpha(), 1.0f);
}

TEST_F(Cards, SyncModeBurstsRepaintRateOnceAndNeverAfterTheCardWentAway)
{
    auto& rate = lfo.getKnob(LfoCard::rateKnob);
    RepaintCounter repaints(rate);
    // A 301-write burst ends on 1.0, the synced position.
    setNormalisedFromAnotherThread(*processor.apvts.getParameter("lfo1Sync"), 1.0f);
    // The burst only marks a refresh as pending. No repaint happens on the writing thread.
    EXPECT_TRUE(lfo.isRateRefreshPending());
    EXPECT_EQ(repaints.count(), 0) << "touched on the audio thread";

    runUntil([this] { return ! lfo.isRateRefreshPending(); });
    EXPECT_FALSE(lfo.isRateRefreshPending());
    // The whole burst collapses into a single repaint of RATE.
    EXPECT_EQ(repaints.count(), 1);
    EXPECT_EQ(rate.getValueText(), "1/8") << "1 Hz lies at the middle of the rate's travel";

    // A refresh still on its way when the card goes finds nothing to touch.
    auto doomed = std::make_unique<LfoCard>(processor.apvts, processor);
    setNormalisedFromAnotherThread(*processor.apvts.getParameter("lfo1Sync"), 0.0f);
    ASSERT_TRUE(doomed->isRateRefreshPending());
    // The card goes away while its refresh is still queued.
    doomed.reset();
    // Delivers the queued refresh. The test passes if delivering it to the destroyed card does not
    // crash.
    runPostedMessages();
}

TEST_F(Cards, EveryEditPathOfTheCardsIsABalancedGesture)
{
    const auto dragKnob = [](KnobWidget& knob)
    {
        MouseDriver mouse(knob);
        // Pressing at the knob's own computed centre keeps the press on the dial, whatever the
        // knob's size.
        const auto centre = knob.computeLayout().centre;
        mouse.down(centre);
        // Up, then down past the start: a knob at either end of its range moves too.
        mouse.drag(centre.translated(0.0f, -40.0f));
        mouse.drag(centre.translated(0.0f, 40.0f));
        mouse.up(centre.translated(0.0f, 40.0f));
    };
    const auto typeInto = [](KnobWidget& knob, const char* text)
    {
        knob.enterEditMode();
        knob.getInlineEditor()->setText(text);
        // Passing true commits the typed text to the knob.
        knob.exitEditMode(true);
    };
    const auto pick = [](ChoiceDropdown& dropdown, int id)
    { dropdown.getComboBox().setSelectedId(id, juce::sendNotificationSync); };

    struct Path
    {
        const char* what;
        const char* id;
        std::function<void()> edit;
    };
    const Path paths[] = {
        {"drag CUTOFF", "filterCutoff", [&] { dragKnob(filter.getKnob(VoiceFilterPanel::cutoffKnob)); }},
        {"type RESO", "filterReso", [&] { typeInto(filter.getKnob(VoiceFilterPanel::resoKnob), "40%"); }},
        {"drag ENV", "filterEnvAmount", [&] { dragKnob(filter.getKnob(VoiceFilterPanel::envKnob)); }},
        {"reset ENV", "filterEnvAmount",
         [&] {
             // Alt-click on ENV is the reset path. (26, 26) lies inside the knob.
             MouseDriver(filter.getKnob(VoiceFilterPanel::envKnob)).click({26.0f, 26.0f}, altKey);
         }},
        {"drag decay knob", "filterDecay", [&] { dragKnob(filter.getEnvelopeEditor().getKnobRow().getKnob(1)); }},
        {"pick a model", "filterModel", [&] { pick(filter.getModelChoice(), 3); }},
        {"click the enable dot", "filterEnabled",
         [&] {
             MouseDriver(filter.getEnableDot()).click({14.0f, 11.0f});
         }},
        {"drag AMOUNT", "drive", [&] { dragKnob(drive.getKnob(DriveCard::amountKnob)); }},
        {"type MIX", "driveMix", [&] { typeInto(drive.getKnob(DriveCard::mixKnob), "25 %"); }},
        {"drag the drive curve", "drive",
         [&] {
             // An upward drag on the drive thumbnail edits the drive amount.
             dragAcross(drive.getThumbnail(), {80.0f, 20.0f}, {80.0f, 2.0f});
         }},
        {"pick a drive mode", "driveMode", [&] { pick(drive.getModeChoice(), 2); }},
        {"drag RATE", "lfo1Rate", [&] { dragKnob(lfo.getKnob(LfoCard::rateKnob)); }},
        {"key up DEPTH", "lfo1Depth",
         [&] { lfo.getKnob(LfoCard::depthKnob).keyPressed(juce::KeyPress(juce::KeyPress::upKey)); }},
        {"pick a shape", "lfo1Shape", [&] { pick(lfo.getShapeChoice(), 4); }},
        {"pick sync", "lfo1Sync", [&] { pick(lfo.getModeChoice(), 2); }},
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.what);
        // A fresh counter per path means each path's counts are its own.
        GestureCounter gestures(processor);
        path.edit();
        const auto counts = gestures.countsFor(path.id);
        EXPECT_GE(counts.begins, 1);
        EXPECT_GE(counts.changes, 1);
        // Every change on this parameter must have arrived while a gesture was open.
        EXPECT_EQ(counts.openAtChange, counts.changes) << "a change outside its gesture";
        EXPECT_TRUE(gestures.balanced());
    }
}

TEST_F(Cards, HostAutomationAndPresetLoadsMoveEveryControlWithoutWritingBack)
{
    // Created before the automation, so the totals below cover both the automation and the preset
    // load.
    GestureCounter gestures(processor);
    // The host automates every parameter the cards show, many changes each, from its audio thread.
    const std::pair<const char*, float> finalValues[] = {
        {"filterCutoff", 0.3f},  {"filterReso", 0.7f},         {"filterEnvAmount", 0.25f}, {"filterAttack", 0.6f},
        {"filterSustain", 0.2f}, {"filterModel", 2.0f / 3.0f}, {"filterEnabled", 0.0f},    {"drive", 0.5f},
        {"driveMix", 0.25f},     {"driveMode", 1.0f},          {"lfo1Rate", 0.8f},         {"lfo1Depth", 0.6f},
        {"lfo1Shape", 1.0f},     {"lfo1Sync", 1.0f},
    };
    for (const auto& [id, value] : finalValues)
        setNormalisedFromAnotherThread(*processor.apvts.getParameter(id), value);
    const int automated = gestures.totalChanges();
    // Recorded so the one extra change to the switch, made after the automation, can be told
    // apart.
    const int switchChanges = gestures.countsFor("filterEnabled").changes;

    // Waits both for the controls and for that extra switch change, which arrives after the burst.
    runUntil([&]
             { return controlsShowTheParameters() && gestures.countsFor("filterEnabled").changes > switchChanges; });
    expectControlsShowTheParameters();
    // The one change more is the processor's: the switch was written values between off and on,
    // and its timer tells the host once what the switch now stands for.
    EXPECT_EQ(gestures.countsFor("filterEnabled").changes, switchChanges + 1);
    // Apart from that single change, nothing was written. No card echoed the automation back to
    // the host.
    EXPECT_EQ(gestures.totalChanges(), automated + 1) << "a control wrote back";

    // A preset load changes most of them at once, on the message thread.
    const auto preset = presets::loadEmbeddedXml("acid_runner.xml");
    ASSERT_NE(preset, nullptr);
    // Applied on the message thread, unlike the automation above.
    processor.applyState(*preset);
    const int loaded = gestures.totalChanges();
    runUntil([this] { return controlsShowTheParameters(); });
    expectControlsShowTheParameters();
    // The automation left the switch off, so this checks the card followed the preset load back to
    // active.
    EXPECT_TRUE(filter.isActive());
    EXPECT_EQ(gestures.totalChanges(), loaded) << "a control wrote back";
    // No gesture was opened since the counter was created, by either the automation or the preset
    // load.
    EXPECT_EQ(gestures.totalBegins(), 0);
}
