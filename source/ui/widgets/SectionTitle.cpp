/*
 * Sets a header up as a bold card title that lets every click through.
 */
#include "ui/widgets/SectionTitle.h"

namespace vastrel::ui::widgets
{
SectionTitle::SectionTitle(const juce::String& titleText)
{
    setTitleRole(roleCardTitle);
    setTitle(titleText);
    setInterceptsMouseClicks(false, false);
}
} // namespace vastrel::ui::widgets
