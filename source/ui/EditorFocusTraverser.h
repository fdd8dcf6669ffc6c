#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vastrel::ui
{
// A control the keys may reach: it takes the keyboard focus, is enabled and on screen with a size.
bool isTabStop(const juce::Component& component);

// The tab stops of `scope`: itself when it is one, then those inside it in the toolkit's reading
// order (explicit focus order, then top to bottom and left to right within each parent).
std::vector<juce::Component*> tabStopsWithin(juce::Component& scope);

// How the keyboard focus moves inside the editor. Tab and Shift+Tab walk the tab stops of one scope
// (the open overlay, or the whole design), wrapping round at either end; a control outside the
// scope, a hidden one or the editor itself is never stepped on. The toolkit asks a traverser for a
// "default component" whenever a component that takes no focus is clicked, asked for the focus or
// hides the focused control: it then hands the focus to that component's first focusable
// neighbour. Here there is none: the focus stays where it is, or falls to the editor itself, and no
// control takes keys that the user did not send to it.
class EditorFocusTraverser : public juce::ComponentTraverser
{
public:
    using ScopeSource = std::function<juce::Component*()>;

    explicit EditorFocusTraverser(ScopeSource scopeSource) : scope(std::move(scopeSource)) {}

    juce::Component* getDefaultComponent(juce::Component*) override { return nullptr; }
    juce::Component* getNextComponent(juce::Component* current) override { return step(current, +1); }
    juce::Component* getPreviousComponent(juce::Component* current) override { return step(current, -1); }
    std::vector<juce::Component*> getAllComponents(juce::Component* parent) override;

private:
    // The stop after (+1) or before (-1) `current`; the first or the last one when `current` is not
    // a stop of the scope. Null when the scope has no stops.
    juce::Component* step(juce::Component* current, int direction);

    ScopeSource scope;
};
} // namespace vastrel::ui
