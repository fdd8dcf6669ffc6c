#pragma once

#include "../SheetPages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Keyboard focus needs a window, and the sheet runs without a display. A page that derives from
// FocusablePage sits on a stand-in peer that has no native window but says it has the focus, so
// its controls can be painted in their focused state.
namespace vastrel::sheet
{
class StandInPeer : public juce::ComponentPeer
{
public:
    StandInPeer(juce::Component& owner, int windowStyle) : juce::ComponentPeer(owner, windowStyle) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible(bool) override {}
    void setTitle(const juce::String&) override {}
    void setBounds(const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal(juce::Point<float> position) override
    {
        return position + bounds.getPosition().toFloat();
    }
    juce::Point<float> globalToLocal(juce::Point<float> position) override
    {
        return position - bounds.getPosition().toFloat();
    }
    void setMinimised(bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen(bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon(const juce::Image&) override {}
    bool contains(juce::Point<int> position, bool) const override { return bounds.withZeroOrigin().contains(position); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop(bool) override { return false; }
    void toFront(bool) override {}
    void toBehind(juce::ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}
    void repaint(const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha(float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {}; }

private:
    juce::Rectangle<int> bounds;
};

class FocusablePage : public juce::Component
{
public:
    juce::ComponentPeer* createNewPeer(int styleFlags, void*) override { return new StandInPeer(*this, styleFlags); }

    // Call once the page has its size: from then on its controls can take the focus.
    void putOnStandInPeer()
    {
        setVisible(true);
        addToDesktop(0);
    }

    // Paints the control while it holds the focus and shows that picture in its place.
    void showFocused(juce::Component& control)
    {
        recolourLabels(control);
        control.grabKeyboardFocus();
        const auto area = getLocalArea(&control, control.getLocalBounds());
        focusedPictures.push_back({area, control.createComponentSnapshot(control.getLocalBounds())});
        control.giveAwayKeyboardFocus();
        control.setVisible(false);
    }

    void paintOverChildren(juce::Graphics& g) override
    {
        for (const auto& [area, picture] : focusedPictures)
            g.drawImageAt(picture, area.getX(), area.getY());
    }

private:
    std::vector<std::pair<juce::Rectangle<int>, juce::Image>> focusedPictures;
};
} // namespace vastrel::sheet
