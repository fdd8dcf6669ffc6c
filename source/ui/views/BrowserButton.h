#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::views::browser
{
// The browser's own buttons: the list's sort button, the detail panel's LOAD button, its
// favourite star (which toggles itself when clicked) and the browser's close button.
class BrowserButton : public juce::Button
{
public:
    enum Kind
    {
        plainKind = 0,
        loadKind = 1,
        favouriteKind = 2,
        closeKind = 3
    };

    BrowserButton(int kind, const juce::String& buttonText);

    int getKind() const noexcept { return kind; }

    // The five-pointed star of the favourite button, first point straight up, around a centre.
    static juce::Path starPath(juce::Point<float> centre);

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    void paintPlain(juce::Graphics& g, bool highlighted, bool down);
    void paintLoad(juce::Graphics& g, bool highlighted, bool down);
    void paintFavourite(juce::Graphics& g, bool highlighted, bool down);
    void paintClose(juce::Graphics& g, bool highlighted, bool down);

    const int kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowserButton)
};
} // namespace vastrel::ui::views::browser
