#include "ui/EditorFocusTraverser.h"

#include <algorithm>

namespace vastrel::ui
{
bool isTabStop(const juce::Component& component)
{
    return component.getWantsKeyboardFocus() && component.isShowing() && ! component.getLocalBounds().isEmpty();
}

std::vector<juce::Component*> tabStopsWithin(juce::Component& scope)
{
    // The scope first when it takes keys itself (the browser's list), then its controls in the
    // toolkit's own order, which already leaves out hidden and disabled parents.
    auto stops = juce::KeyboardFocusTraverser().getAllComponents(&scope);
    stops.insert(stops.begin(), &scope);
    stops.erase(std::remove_if(stops.begin(), stops.end(), [](juce::Component* c) { return ! isTabStop(*c); }),
                stops.end());
    return stops;
}

std::vector<juce::Component*> EditorFocusTraverser::getAllComponents(juce::Component* parent)
{
    return parent != nullptr ? tabStopsWithin(*parent) : std::vector<juce::Component*>{};
}

juce::Component* EditorFocusTraverser::step(juce::Component* current, int direction)
{
    auto* within = scope ? scope() : nullptr;
    if (within == nullptr)
        return nullptr;

    const auto stops = tabStopsWithin(*within);
    if (stops.empty())
        return nullptr;

    const auto count = static_cast<int>(stops.size());
    const auto found = std::find(stops.begin(), stops.end(), current);
    if (found == stops.end())
        return direction > 0 ? stops.front() : stops.back();

    const auto index = static_cast<int>(found - stops.begin());
    return stops[static_cast<size_t>((index + direction + count) % count)];
}
} // namespace vastrel::ui
