#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace vastrel::ui::widgets
{
// The editor's bottom bar: the MATRIX button, the routing status, the voice count, CPU load with
// the sample rate, and the ready mark. It computes nothing: the editor's timer pushes values in
// through setters that repaint only when a value changed, and the editor decides what MATRIX does.
class StatusFooter : public juce::Component
{
public:
    // A button whose toggle state only the footer sets (clicking does not toggle it).
    class FooterButton : public juce::Button
    {
    public:
        explicit FooterButton(const juce::String& buttonText);
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FooterButton)
    };

    // The five columns (x and width; each is 96 high from the top).
    struct Column
    {
        int x;
        int width;
    };
    static constexpr std::array<Column, 5> columns{{{0, 204}, {216, 420}, {648, 312}, {972, 204}, {1188, 96}}};
    static constexpr int columnHeight = 96;

    // The MATRIX button's place, whatever the footer's size.
    static juce::Rectangle<int> matrixButtonBounds() { return {0, 30, 204, 44}; }

    // Warning colour for the CPU figure from this load (percent) up.
    static constexpr float cpuWarningLoad = 20.0f;

    StatusFooter();
    ~StatusFooter() override;

    // Called after each click of MATRIX, once the button's look has flipped.
    std::function<void()> onMatrixToggled;

    void setStatusText(const juce::String& text);
    void setMatrixOpen(bool open);
    void setVoiceCount(int count);
    void setSampleRate(double hz);
    void setCpuLoad(float percent);

    const juce::String& getStatusText() const noexcept { return statusText; }
    bool isMatrixOpen() const noexcept { return matrixOpen; }
    FooterButton& getMatrixButton() noexcept { return matrixButton; }

    // "48 kHz" for whole kilohertz, else one decimal ("44.1 kHz").
    static juce::String formatSampleRateKhz(double hz);

    // "CPU 3.2%"
    static juce::String formatCpuLoad(float percent);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void matrixClicked();

    double sampleRate = 48000.0;
    int voiceCount = 1;
    float cpuLoad = 0.0f;
    bool matrixOpen = false;
    juce::String statusText{"LFO ready"};
    FooterButton matrixButton{"MATRIX"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StatusFooter)
};
} // namespace vastrel::ui::widgets
