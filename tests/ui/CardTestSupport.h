#pragma once

#include "processor/VastrelAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <utility>

// Small helpers for the card tests: presets made on the spot, and bounds read against a table.
namespace vastrel::test
{
// A preset state holding only these parameters (real values), as a preset file holds them; a
// preset load leaves every other parameter as it was.
inline std::unique_ptr<juce::XmlElement> presetWith(std::initializer_list<std::pair<const char*, float>> values)
{
    auto root = std::make_unique<juce::XmlElement>("PARAMS");
    for (const auto& [id, value] : values)
    {
        auto* param = root->createNewChildElement("PARAM");
        param->setAttribute("id", id);
        param->setAttribute("value", value);
    }
    return root;
}

struct ExpectedBounds
{
    const char* what;
    juce::Component* component;
    juce::Rectangle<int> bounds; // in the coordinates of `relativeTo`
};

// Each component's place relative to the card (through its parents, for fields in a grid).
inline void expectBounds(juce::Component& relativeTo, std::initializer_list<ExpectedBounds> table)
{
    for (const auto& row : table)
    {
        ASSERT_NE(row.component, nullptr) << row.what;
        EXPECT_TRUE(relativeTo.isParentOf(row.component)) << row.what << " is not shown on the card";
        const auto actual = relativeTo.getLocalArea(row.component->getParentComponent(), row.component->getBounds());
        EXPECT_EQ(actual.toString(), row.bounds.toString()) << row.what;
    }
}
} // namespace vastrel::test
