// Host automation arrives on the audio thread, many changes a block. The source cards must only
// hand it to the message thread there, and show the last value once the message thread has run,
// without writing anything back.
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"
#include "ui/widgets/DetuneBar.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SourceUtilityStrip.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using namespace vastrel;
using namespace vastrel::ui::widgets;
using namespace vastrel::test;

// A card under test and the ways to query it, held behind std::function so one loop can drive
// three unlike widgets; component keeps the card alive, and the lambdas hold a raw pointer into
// it.
struct Card
{
    std::unique_ptr<juce::Component> component;
    // True while the card still has a refresh posted to the message thread.
    std::function<bool()> pending;
    std::function<int()> shown; // what the card shows, as a choice index
};

struct Case
{
    const char* name;
    // Builds a fresh card on the given processor, setting any parameter the card depends on before
    // the card exists.
    std::function<Card(VastrelAudioProcessor&)> make;
    const char* id;
    int last; // the index the burst ends on
};

void automateFromAnotherThread(VastrelAudioProcessor& processor, const char* id, int last)
{
    auto* parameter = processor.apvts.getParameter(id);
    // getNumSteps serves as the choice count, so i % choices cycles through every index.
    const int choices = parameter->getNumSteps();
    std::thread audio(
        [parameter, choices, last]
        {
            // 500 writes cycle through the indices, for example 0 to 7 repeated with 8 choices,
            // giving many changes before the final value is set.
            for (int i = 0; i < 500; ++i)
                parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(i % choices)));
            // This last write fixes the value the card must end up showing, whatever the burst
            // ended on.
            parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(last)));
        });
    // Joined before returning, so every write has happened when the test checks pending, but none
    // has yet been handled on the message thread.
    audio.join();
}
} // namespace

TEST(SourceCardsAutomation, BurstsFromTheAudioThreadShowTheirLastValueAndWriteNothingBack)
{
    const Case cases[] = {
        {"oscillator card wave",
         [](VastrelAudioProcessor& processor)
         {
             auto card = std::make_unique<OscCard>(processor, 2);
             auto* raw = card.get();
             return Card{std::move(card), [raw] { return raw->hasPendingWaveSync(); },
                         [raw]
                         {
                             // The first toggled cell is the wave shown; -1 when none is on, which
                             // no case's last can equal.
                             for (int wave = 0; wave < OscCard::waveCount; ++wave)
                                 if (raw->getWaveCell(wave).getToggleState())
                                     return wave;
                             return -1;
                         }};
         },
         "osc2Wave", 7},
        {"detune unit",
         [](VastrelAudioProcessor& processor)
         {
             // The bar is built after this write, so it starts from a detune already set.
             setParameter(processor, "osc2Detune", 40.0f);
             auto card = std::make_unique<DetuneBar>(processor.apvts);
             auto* raw = card.get();
             return Card{std::move(card), [raw] { return raw->hasPendingRebind(); },
                         [raw] { return raw->getBoundDetuneID() == DetuneBar::hertzID ? 1 : 0; }};
         },
         "detuneMode", 1},
        {"sub wave",
         [](VastrelAudioProcessor& processor)
         {
             setParameter(processor, "subMode", 1.0f);
             auto card = std::make_unique<SourceUtilityStrip>(processor);
             auto* raw = card.get();
             return Card{std::move(card), [raw] { return raw->hasPendingSubWaveSync(); },
                         [raw] { return raw->getSubWaveDropdown().getSelectedId() - 2; }};
         },
         "subWave", 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VastrelAudioProcessor processor;
        auto card = c.make(processor);
        GestureCounter gestures(processor);

        automateFromAnotherThread(processor, c.id, c.last);
        // The burst ran off the message thread, so the card can only have posted a refresh, not
        // applied it.
        EXPECT_TRUE(card.pending());
        // Changes counted up to here are the automation's own; any later change would have to come
        // from the card.
        const int automated = gestures.totalChanges();

        // Pumps the message loop until the posted refresh has run.
        runUntil([&] { return ! card.pending(); });
        EXPECT_FALSE(card.pending());
        EXPECT_EQ(card.shown(), c.last);
        EXPECT_EQ(gestures.totalChanges(), automated) << "a refresh wrote a parameter";
        // No gesture may begin, because automation writes without gestures and a refresh must not
        // write at all.
        EXPECT_EQ(gestures.totalBegins(), 0);
    }
}
