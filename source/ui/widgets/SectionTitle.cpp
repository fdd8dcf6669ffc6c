#include "ui/widgets/SectionTitle.h"

namespace vastrel::ui::widgets
{
SectionTitle::SectionTitle(const juce::String& titleText)
{
    setTitleRole(1);
    setTitle(titleText);
    setInterceptsMouseClicks(false, false);
}
} // namespace vastrel::ui::widgets
