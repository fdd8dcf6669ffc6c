/*
 * Stores the refresh callback that runs on the message thread.
 */
#include "ui/widgets/CoalescedRefresh.h"

namespace vastrel::ui::widgets
{
CoalescedRefresh::CoalescedRefresh(std::function<void()> refreshToRun) : refresh(std::move(refreshToRun)) {}
} // namespace vastrel::ui::widgets
