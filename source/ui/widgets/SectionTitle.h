#pragma once

#include "ui/widgets/SectionHeader.h"

namespace vastrel::ui::widgets
{
// A card's title: a header in the bold card-title role that lets every click through to the card.
class SectionTitle : public SectionHeader
{
public:
    explicit SectionTitle(const juce::String& titleText);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SectionTitle)
};
} // namespace vastrel::ui::widgets
