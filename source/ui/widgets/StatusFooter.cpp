/*
 * Draws the footer's five fixed columns and keeps the values they show. Each setter stores its
 * value and repaints only when what is drawn would change, so the editor can push values on every
 * tick. paint lays captions and values into the column table from the header, measured from the
 * footer's top. The MATRIX button flips the open flag itself, updates its look without
 * notification and only then calls onMatrixToggled. setMatrixOpen lets the editor set the same
 * flag without that callback.
 */
#include "ui/widgets/StatusFooter.h"

#include "ui/ApproximatelyEqual.h"
#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

namespace vastrel::ui::widgets
{
namespace
{
// A column always runs from the footer's top down columnHeight pixels, whatever height the footer
// actually has.
juce::Rectangle<int> columnArea(const StatusFooter::Column& column)
{
    return {column.x, 0, column.width, StatusFooter::columnHeight};
}

// The 22 px caption row 8 px below a column's top.
void drawFooterCaption(juce::Graphics& g, juce::Rectangle<int> column, const juce::String& text,
                       juce::Justification justification)
{
    // Clamping keeps the row inside a short column: in a 20 px column the caption starts at 8 and
    // gets 12 px, not 22. In a full 96 px column it spans 8 to 30.
    const int top = std::min(column.getHeight(), 8);
    const auto row = juce::Rectangle<int>(column.getX(), column.getY() + top, column.getWidth(),
                                          std::min(column.getHeight() - top, 22));
    g.setColour(themeColours.text.tertiary);
    g.setFont(fontForRole(roleSmallCaption));
    g.drawText(styledText(roleSmallCaption, text), row, justification, true);
}

// The 44 px value row 30 px below a column's top.
void drawFooterValue(juce::Graphics& g, juce::Rectangle<int> column, const juce::String& text, juce::Colour colour,
                     juce::Justification justification)
{
    // Clamped the same way. In a 96 px column the value row spans 30 to 74, the same band the
    // MATRIX button occupies in the first column.
    const int top = std::min(column.getHeight(), 30);
    const auto row = juce::Rectangle<int>(column.getX(), column.getY() + top, column.getWidth(),
                                          std::min(column.getHeight() - top, 44));
    g.setColour(colour);
    g.setFont(fontForRole(roleSectionHeader));
    g.drawText(styledText(roleSectionHeader, text), row, justification, true);
}
} // namespace

StatusFooter::FooterButton::FooterButton(const juce::String& buttonText) : juce::Button(buttonText)
{
    setButtonText(buttonText);
    // Clicks never toggle the state: matrixClicked and setMatrixOpen set it from matrixOpen, so
    // the look follows the flag.
    setClickingTogglesState(false);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void StatusFooter::FooterButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const bool toggled = getToggleState();
    paintControlBox(g, getLocalBounds().toFloat(), highlighted, down, toggled, hasKeyboardFocus(false), isEnabled());

    // Selected text takes the accent's text colour; otherwise it takes the secondary text colour.
    g.setColour(toggled ? themeColours.accent.primaryText : themeColours.text.secondary);
    g.setFont(fontForRole(roleSmallCaption));
    g.drawText(styledText(roleSmallCaption, getButtonText()), getLocalBounds(), juce::Justification::centred, true);
}

StatusFooter::StatusFooter()
{
    addAndMakeVisible(matrixButton);
    matrixButton.onClick = [this] { matrixClicked(); };
}

StatusFooter::~StatusFooter() = default;

void StatusFooter::matrixClicked()
{
    // The flag flips before the callback, so onMatrixToggled reads the new state through
    // isMatrixOpen(). dontSendNotification keeps the button's own state-change listeners quiet.
    matrixOpen = ! matrixOpen;
    matrixButton.setToggleState(matrixOpen, juce::dontSendNotification);
    repaint();

    // The callback runs last. If it calls setMatrixOpen with the new state, that returns early
    // because the flag already matches.
    if (onMatrixToggled)
        onMatrixToggled();
}

void StatusFooter::setStatusText(const juce::String& text)
{
    // An unchanged text returns at once, so pushing the same status every tick costs no repaint.
    if (text == statusText)
        return;
    statusText = text;
    repaint();
}

void StatusFooter::setMatrixOpen(bool open)
{
    if (open == matrixOpen)
        return;
    matrixOpen = open;
    matrixButton.setToggleState(open, juce::dontSendNotification);
    repaint();
}

void StatusFooter::setVoiceCount(int count)
{
    if (count == voiceCount)
        return;
    voiceCount = count;
    repaint();
}

void StatusFooter::setSampleRate(double hz)
{
    if (nearlyEqual(hz, sampleRate))
        return;
    sampleRate = hz;
    repaint();
}

void StatusFooter::setCpuLoad(float percent)
{
    // The smoothed load moves a little with every audio block: only a change of what the footer
    // shows (the rounded figure or the warning colour) is worth a repaint.
    const bool shownChanges =
        formatCpuLoad(percent) != formatCpuLoad(cpuLoad) || (percent >= cpuWarningLoad) != (cpuLoad >= cpuWarningLoad);
    // The load is stored even without a repaint, so the next call compares against the latest
    // value. For example, 3.21 then 3.22 both read "CPU 3.2%" and below 20, so there is no
    // repaint.
    cpuLoad = percent;
    if (shownChanges)
        repaint();
}

juce::String StatusFooter::formatSampleRateKhz(double hz)
{
    // For 48000 Hz, khz is 48 and matches its rounding, giving "48 kHz". For 44100 Hz, khz is 44.1
    // against a rounding of 44, giving "44.1 kHz".
    const double khz = hz / 1000.0;
    const double whole = std::round(khz);

    if (nearlyEqual(khz, whole))
        return juce::String(static_cast<juce::int64>(whole)) + " kHz";

    return juce::String(khz, 1) + " kHz";
}

juce::String StatusFooter::formatCpuLoad(float percent)
{
    return "CPU " + juce::String(percent, 1) + "%";
}

void StatusFooter::resized()
{
    // The button's place is fixed and does not scale with the footer.
    matrixButton.setBounds(matrixButtonBounds());
}

void StatusFooter::paint(juce::Graphics& g)
{
    // A 1 px hairline along the footer's top edge.
    g.setColour(themeColours.border.hair);
    g.fillRect(0, 0, getWidth(), 1);

    const auto left = juce::Justification::centredLeft;
    const auto right = juce::Justification::centredRight;

    // This column draws only a caption; the MATRIX button fills its value row.
    const auto matrix = columnArea(columns[0]);
    drawFooterCaption(g, matrix, "MOD MATRIX", left);

    const auto routing = columnArea(columns[1]);
    drawFooterCaption(g, routing, "ROUTING", left);
    drawFooterValue(g, routing, statusText, themeColours.text.secondary, left);

    const auto voice = columnArea(columns[2]);
    drawFooterCaption(g, voice, "VOICE", left);
    // A zero voice count greys out, and any active voice shows in the live colour.
    drawFooterValue(g, voice, juce::String(voiceCount),
                    voiceCount > 0 ? themeColours.accent.live : themeColours.text.disabled, left);

    // The colour follows the load itself, not its rounded text: 19.96 reads 20.0 and is not a warning.
    const auto system = columnArea(columns[3]);
    drawFooterCaption(g, system, "SYSTEM", right);
    drawFooterValue(g, system, formatCpuLoad(cpuLoad),
                    cpuLoad >= cpuWarningLoad ? themeColours.semantic.warn : themeColours.text.secondary, right);

    // The sample rate sits just under the CPU value row, which ends at 74, with the same clamping
    // as the other rows.
    const int rateTop = std::min(columnHeight, 74);
    g.setColour(themeColours.text.tertiary);
    g.setFont(fontForRole(roleSmallCaption));
    g.drawText(formatSampleRateKhz(sampleRate),
               juce::Rectangle<int>(system.getX(), rateTop, system.getWidth(), std::min(columnHeight - rateTop, 22)),
               right, true);

    const auto status = columnArea(columns[4]);
    drawFooterCaption(g, status, "STATUS", right);
    // STATUS always reads READY; no setter changes it.
    drawFooterValue(g, status, "READY", themeColours.text.tertiary, right);
}
} // namespace vastrel::ui::widgets
