#include "ui/widgets/CoalescedParameterListener.h"
#include "VisualiserTestSupport.h"
#include "processor/VastrelAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
using vastrel::ui::widgets::CoalescedParameterListener;

void automate(vastrel::VastrelAudioProcessor& processor, const char* id, int changes)
{
    auto* parameter = processor.apvts.getParameter(id);
    for (int i = 0; i < changes; ++i)
        parameter->setValueNotifyingHost((float)(i % 100) / 100.0f);
}
} // namespace

TEST(CoalescedParameterListener, ABurstOfChangesOnTheAudioThreadRefreshesOnceOnTheMessageThread)
{
    vastrel::VastrelAudioProcessor processor;
    int refreshes = 0;
    bool onMessageThread = true;
    CoalescedParameterListener listener(processor.apvts, {"drive", "driveMode"},
                                        [&]
                                        {
                                            ++refreshes;
                                            onMessageThread =
                                                onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
                                        });

    std::thread audio(
        [&]
        {
            automate(processor, "drive", 500);
            automate(processor, "driveMode", 3);
        });
    audio.join();
    EXPECT_TRUE(listener.isRefreshPending());
    vastrel::test::runUntil([&] { return refreshes > 0; });
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(onMessageThread);
    EXPECT_FALSE(listener.isRefreshPending());

    // The next change after the refresh posts again; an ID it does not watch does not.
    automate(processor, "filterCutoff", 10);
    vastrel::test::runPostedMessages(); // anything it posted, which must be nothing
    EXPECT_EQ(refreshes, 1);
    automate(processor, "drive", 2);
    vastrel::test::runUntil([&] { return refreshes > 1; });
    EXPECT_EQ(refreshes, 2);
}

TEST(CoalescedParameterListener, ARefreshStillPendingWhenTheListenerGoesDoesNothing)
{
    vastrel::VastrelAudioProcessor processor;
    int refreshes = 0;
    {
        CoalescedParameterListener listener(processor.apvts, {"drive"}, [&] { ++refreshes; });
        automate(processor, "drive", 3);
        EXPECT_TRUE(listener.isRefreshPending());
    }
    vastrel::test::runPostedMessages(); // the dropped refresh, which must do nothing
    {
        // The usual order: the component owns the listener and both go before the call runs.
        struct Owner : juce::Component
        {
            Owner(juce::AudioProcessorValueTreeState& state, int& count)
                : listener(state, {"drive"}, [&count] { ++count; })
            {
            }
            CoalescedParameterListener listener;
        };
        auto owner = std::make_unique<Owner>(processor.apvts, refreshes);
        automate(processor, "drive", 3);
        owner.reset();
        automate(processor, "drive", 3);    // no longer registered
        vastrel::test::runPostedMessages(); // the dropped refresh, which must do nothing
    }
    EXPECT_EQ(refreshes, 0);
}
