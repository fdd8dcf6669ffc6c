/*
 * Tests RouteSwitch, an 88x44 widget bound by parameter ID to the processor's parameter state. In
 * two-state mode it picks one of two sides; in continuous mode it sets a position across the
 * range. Mouse, key and wheel inputs are wrapped as Input callables so that tables can drive them
 * alike and compare the parameter's normalised value afterwards, and GestureCounter checks how
 * writes are grouped into begin/end gestures. Further tests cover choice and float parameters, an
 * unknown parameter ID, label text and updates arriving from another thread. Each case builds a
 * fresh processor so that no state carries over between cases.
 */
#include "ui/widgets/RouteSwitch.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using namespace vastrel::ui::widgets;
using namespace vastrel::test;
using vastrel::VastrelAudioProcessor;

// Each side pairs the label shown on the switch with its tooltip.
const RouteSwitch::Side pre{"Pre", "Drive before the filter"};
const RouteSwitch::Side post{"Post", "Drive after the filter"};

using Input = std::function<bool(RouteSwitch&)>; // returns whether the input was used

Input mouseDownAt(float x)
{
    // Clicks at height 20, inside the 44-pixel height. It always reports the input as used,
    // because a click gives no return value to check.
    return [x](RouteSwitch& s)
    {
        MouseDriver(s).click({x, 20.0f});
        return true;
    };
}

Input key(int code, juce::ModifierKeys mods = {})
{
    // Reports whatever keyPressed returns, so the tables can check which keys the switch handles.
    return [=](RouteSwitch& s) { return s.keyPressed(juce::KeyPress(code, mods, 0)); };
}

Input wheel(float deltaY)
{
    return [=](RouteSwitch& s)
    {
        // Always wheels at the same point inside the switch, so only the delta changes between
        // cases.
        MouseDriver(s).wheel({10.0f, 10.0f}, deltaY);
        return true;
    };
}

} // namespace

TEST(RouteSwitch, TwoStateInputsPickASide)
{
    const struct
    {
        const char* name;
        float start; // normalised
        Input input;
        float expected;
        bool used;
    } cases[] = {
        {"mouse in the left half", 1.0f, mouseDownAt(43.0f), 0.0f, true},
        {"mouse at the middle", 0.0f, mouseDownAt(44.0f), 1.0f, true},
        {"Left", 1.0f, key(juce::KeyPress::leftKey), 0.0f, true},
        {"Down", 1.0f, key(juce::KeyPress::downKey), 0.0f, true},
        {"Up", 0.0f, key(juce::KeyPress::upKey), 1.0f, true},
        {"Right", 0.0f, key(juce::KeyPress::rightKey), 1.0f, true},
        {"Shift+Right", 0.0f, key(juce::KeyPress::rightKey, shiftKey), 0.0f, false},
        {"Alt+Left", 1.0f, key(juce::KeyPress::leftKey, altKey), 1.0f, false},
        {"another key", 0.0f, key('a'), 0.0f, false},
        {"wheel up", 0.0f, wheel(0.5f), 1.0f, true},
        {"wheel down", 1.0f, wheel(-0.5f), 0.0f, true},
        {"horizontal scroll (no vertical delta)", 1.0f, wheel(0.0f), 1.0f, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VastrelAudioProcessor processor;
        setNormalised(processor, "drivePosition", c.start);
        // The two Sides are given as left (0) then right (1), and the display and tooltip follow
        // whichever one is active.
        RouteSwitch routeSwitch(processor.apvts, "drivePosition", RouteSwitch::twoState, pre, post);
        EXPECT_EQ(c.input(routeSwitch), c.used);
        EXPECT_EQ(normalised(processor, "drivePosition"), c.expected);
        EXPECT_EQ(routeSwitch.displayText(), c.expected > 0.5f ? "Post" : "Pre");
        EXPECT_EQ(routeSwitch.getTooltip(), c.expected > 0.5f ? post.tooltip : pre.tooltip);
    }
}

TEST(RouteSwitch, TwoStateOnAThreeChoiceParameterTakesTheMiddleAsTheRightSide)
{
    VastrelAudioProcessor processor;
    RouteSwitch routeSwitch(processor.apvts, "driveMode", RouteSwitch::twoState, pre, post);
    // On a three-choice parameter, whose normalised values are 0, 0.5 and 1, asking for side 1
    // writes the middle choice.
    routeSwitch.setSide(1);
    EXPECT_FLOAT_EQ(normalised(processor, "driveMode"), 0.5f);

    setParameter(processor, "driveMode", 2.0f);
    // The last choice also reads as side 1, so any choice above the first counts as the right
    // side.
    EXPECT_EQ(routeSwitch.activeSide(), 1);
    EXPECT_EQ(routeSwitch.displayText(), "Post");

    // The last choice already counts as side 1: asking for it again writes nothing.
    GestureCounter counter(processor);
    routeSwitch.setSide(1);
    EXPECT_EQ(counter.totalChanges(), 0);

    // A float parameter is split at half its range.
    RouteSwitch onFloat(processor.apvts, "noiseRouting", RouteSwitch::twoState, pre, post);
    // 0.49 is below half the range, so this reads as side 0. Asking for side 1 then writes the top
    // of the range, 1.0.
    setNormalised(processor, "noiseRouting", 0.49f);
    EXPECT_EQ(onFloat.activeSide(), 0);
    onFloat.setSide(1);
    EXPECT_EQ(normalised(processor, "noiseRouting"), 1.0f);
}

TEST(RouteSwitch, ContinuousInputsMoveThePosition)
{
    const struct
    {
        const char* name;
        float start;
        Input input;
        float expected;
        bool used;
    } cases[] = {
        {"mouse at the left edge", 0.5f, mouseDownAt(0.0f), 0.0f, true},
        {"mouse at the last pixel", 0.5f, mouseDownAt(87.0f), 1.0f, true},
        {"mouse past the edge", 0.5f, mouseDownAt(120.0f), 1.0f, true},
        {"mouse in the middle", 0.0f, mouseDownAt(43.5f), 0.5f, true},
        {"Left", 0.5f, key(juce::KeyPress::leftKey), 0.45f, true},
        {"Down at the end", 0.02f, key(juce::KeyPress::downKey), 0.0f, true},
        {"Up", 0.5f, key(juce::KeyPress::upKey), 0.55f, true},
        {"Right at the end", 0.98f, key(juce::KeyPress::rightKey), 1.0f, true},
        {"Shift+Up", 0.5f, key(juce::KeyPress::upKey, shiftKey), 0.5f, false},
        {"wheel up", 0.5f, wheel(0.2f), 0.54f, true},
        {"wheel down", 0.5f, wheel(-0.2f), 0.46f, true},
        {"horizontal scroll (no vertical delta)", 0.5f, wheel(0.0f), 0.54f, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VastrelAudioProcessor processor;
        setNormalised(processor, "noiseRouting", c.start);
        RouteSwitch routeSwitch(processor.apvts, "noiseRouting", RouteSwitch::continuous, pre, post);
        EXPECT_EQ(c.input(routeSwitch), c.used);
        EXPECT_NEAR(normalised(processor, "noiseRouting"), c.expected, 1.0e-6f);
    }
}

TEST(RouteSwitch, ContinuousDragFollowsTheMouseInOneGesture)
{
    VastrelAudioProcessor processor;
    RouteSwitch routeSwitch(processor.apvts, "noiseRouting", RouteSwitch::continuous, pre, post);
    GestureCounter counter(processor);

    MouseDriver mouse(routeSwitch);
    mouse.down({0.0f, 20.0f});
    // x = 43.5 of the 87-pixel span maps to 0.5, and dragging past the left edge clamps to 0.
    mouse.drag({43.5f, 20.0f});
    EXPECT_NEAR(normalised(processor, "noiseRouting"), 0.5f, 1.0e-6f);
    mouse.drag({-30.0f, 20.0f});
    EXPECT_EQ(normalised(processor, "noiseRouting"), 0.0f);
    // Down and drags share one open gesture, which ends only on mouse up.
    EXPECT_EQ(counter.countsFor("noiseRouting").begins, 1);
    EXPECT_EQ(counter.countsFor("noiseRouting").ends, 0);
    mouse.up({-30.0f, 20.0f});
    EXPECT_EQ(counter.countsFor("noiseRouting").ends, 1);
    // Each of the three writes (the down and the two drags) happened while that gesture was open.
    EXPECT_EQ(counter.countsFor("noiseRouting").openAtChange, 3);

    // A two-state switch does not follow drags.
    VastrelAudioProcessor other;
    RouteSwitch twoState(other.apvts, "drivePosition", RouteSwitch::twoState, pre, post);
    // A drag with no mouse down first leaves a two-state parameter unchanged.
    MouseDriver(twoState).drag({80.0f, 20.0f});
    EXPECT_EQ(normalised(other, "drivePosition"), 0.0f);
}

TEST(RouteSwitch, ContinuousLabelsShowTheEndsOrAPercentage)
{
    const struct
    {
        float position;
        const char* text;
        const char* tooltip;
    } cases[] = {
        {0.0f, "Pre", "Drive before the filter"},    {0.004f, "Pre", "Drive before the filter"},
        {0.006f, "1%", "Drive before the filter"},   {0.4949f, "49%", "Drive before the filter"},
        {0.5f, "50%", "Drive after the filter"},     {0.9949f, "99%", "Drive after the filter"},
        {0.9951f, "Post", "Drive after the filter"}, {1.0f, "Post", "Drive after the filter"},
    };
    VastrelAudioProcessor processor;
    RouteSwitch routeSwitch(processor.apvts, "noiseRouting", RouteSwitch::continuous, pre, post);
    for (const auto& c : cases)
    {
        routeSwitch.setPosition(c.position, false);
        EXPECT_EQ(routeSwitch.displayText(), c.text) << c.position;
        EXPECT_EQ(routeSwitch.getTooltip(), c.tooltip) << c.position;
    }
}

TEST(RouteSwitch, WithoutAParameterEveryInputIsHarmless)
{
    VastrelAudioProcessor processor;
    GestureCounter counter(processor);
    for (const int mode : {RouteSwitch::twoState, RouteSwitch::continuous})
    {
        // The ID names no parameter, so every input below must leave the processor untouched and
        // the switch must keep showing the left side.
        RouteSwitch routeSwitch(processor.apvts, "noSuchParameter", mode, pre, post);
        for (const auto& input : {mouseDownAt(80.0f), key(juce::KeyPress::rightKey), wheel(1.0f)})
            input(routeSwitch);
        MouseDriver(routeSwitch).drag({80.0f, 20.0f});
        routeSwitch.setSide(1);
        routeSwitch.setPosition(1.0f, true);
        EXPECT_EQ(routeSwitch.displayText(), "Pre");
        EXPECT_EQ(routeSwitch.getTooltip(), pre.tooltip);
    }
    EXPECT_EQ(counter.totalChanges(), 0);
    EXPECT_EQ(counter.totalBegins(), 0);
}

TEST(RouteSwitch, FollowsTheParameterFromAnyThreadAndPaintsItsInnerBox)
{
    applyPalette({{"accent", "selection", 0xff0000ffu}, {"accent", "primary", 0xffff0000u}});
    VastrelAudioProcessor processor;
    RouteSwitch routeSwitch(processor.apvts, "drivePosition", RouteSwitch::twoState, pre, post);
    EXPECT_EQ(routeSwitch.getBounds(), juce::Rectangle<int>(0, 0, 88, 44));
    EXPECT_EQ(routeSwitch.getTooltip(), pre.tooltip);

    // The write comes from another thread. The switch only marks a refresh as pending and waits
    // for the message loop before it changes its tooltip.
    std::thread([&] { setParameter(processor, "drivePosition", 1.0f); }).join();
    EXPECT_TRUE(routeSwitch.hasPendingRefresh());
    EXPECT_EQ(routeSwitch.getTooltip(), pre.tooltip); // nothing touched off the message thread
    runUntil([&] { return ! routeSwitch.hasPendingRefresh(); });
    EXPECT_EQ(routeSwitch.getTooltip(), post.tooltip);

    // The red outline and the blue inner fill come from the palette overrides set at the start,
    // painted with the switch on the right side.
    const auto image = snapshotComponent(routeSwitch);
    EXPECT_TRUE(isReddish(image.getPixelAt(4, 22)));                              // outline
    EXPECT_TRUE(coloursClose(image.getPixelAt(8, 8), juce::Colour(0xff0000ffu))); // inner fill
}
