#include "ui/widgets/CoalescedRefresh.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/Parameters.h"
#include "ui/widgets/RouteSwitch.h"
#include "ui/widgets/SegToggle.h"
#include "ui/widgets/ValueChip.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace vastrel::ui::widgets;
using namespace vastrel::test;
using vastrel::VastrelAudioProcessor;

struct RefreshedComponent : juce::Component
{
    explicit RefreshedComponent(int& counter) : refresh([&counter] { ++counter; }) {}
    CoalescedRefresh refresh;
};

void requestFromThreads(CoalescedRefresh& refresh, int threads, int requestsEach)
{
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&]
            {
                for (int i = 0; i < requestsEach; ++i)
                    refresh.request();
            });
    for (auto& worker : workers)
        worker.join();
}
} // namespace

TEST(CoalescedRefresh, ManyRequestsFromOtherThreadsRunOneRefresh)
{
    int refreshes = 0;
    RefreshedComponent component(refreshes);

    requestFromThreads(component.refresh, 4, 2000);
    EXPECT_TRUE(component.refresh.isPending());
    EXPECT_EQ(refreshes, 0); // nothing runs on the calling threads

    runUntil([&] { return refreshes > 0; });
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(component.refresh.isPending());

    // Once delivered, the next change posts again.
    requestFromThreads(component.refresh, 1, 10);
    runUntil([&] { return refreshes > 1; });
    EXPECT_EQ(refreshes, 2);
}

TEST(CoalescedRefresh, ARefreshPendingForADestroyedComponentDoesNothing)
{
    int refreshes = 0;
    auto component = std::make_unique<RefreshedComponent>(refreshes);
    requestFromThreads(component->refresh, 1, 3);
    component.reset();
    runPostedMessages(); // the dropped refresh, which must do nothing
    EXPECT_EQ(refreshes, 0);
}

TEST(CoalescedRefresh, ControlsDestroyedWithARefreshInFlightAreLeftAlone)
{
    // Each control is made, sees a host change from the audio thread, and is destroyed before the
    // message thread runs its refresh. Run under AddressSanitizer, a stale refresh shows as a
    // use after free.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<juce::Component>(VastrelAudioProcessor&)>>>
        controls{
            {"driveMode",
             [](VastrelAudioProcessor& p)
             {
                 return std::make_unique<SegToggle>(
                     dynamic_cast<juce::AudioParameterChoice&>(*p.apvts.getParameter("driveMode")),
                     juce::StringArray{"SOFT", "DIODE", "FOLD"});
             }},
            {"noiseRouting",
             [](VastrelAudioProcessor& p)
             {
                 return std::make_unique<RouteSwitch>(p.apvts, "noiseRouting", RouteSwitch::continuous,
                                                      RouteSwitch::Side{"A", "a"}, RouteSwitch::Side{"B", "b"});
             }},
            {"lfo1Sync",
             [](VastrelAudioProcessor& p) { return std::make_unique<ValueChip>(p.apvts, "lfo1Rate", "RATE"); }},
        };

    for (const auto& [id, make] : controls)
    {
        SCOPED_TRACE(id);
        VastrelAudioProcessor processor;
        auto control = make(processor);
        std::thread([&, id = id] { setParameter(processor, id, 1.0f); }).join();
        control.reset();
        runPostedMessages(); // the dropped refresh, which must do nothing
        // The parameter keeps working after its control is gone.
        setParameter(processor, id, 0.0f);
        EXPECT_EQ(rawValue(processor, id), 0.0f);
    }
}
