// The editor's scale steps, the choice of the step that fits the screen, the window constrainer that
// keeps drags on the steps, and the layout grid drawn over the design when VASTREL_DEBUG_GRID or
// Ctrl+Shift+G asks for it.
#include "ui/Editor.h"

#include "ui/ApproximatelyEqual.h"
#include "ui/ThemeColours.h"

#include <algorithm>
#include <cmath>

namespace vastrel::ui
{
float snapScale(float x)
{
    // Infinity would keep the first step (every distance is infinite): it lies above 1.5.
    if (std::isinf(x))
        return x > 0.0f ? Editor::scaleSteps.back() : Editor::scaleSteps.front();

    // Only a strictly smaller distance moves on, so ties stay with the smaller step and NaN
    // (never smaller) with the first.
    float best = Editor::scaleSteps.front();
    float bestDistance = std::abs(x - best);
    for (const float step : Editor::scaleSteps)
    {
        const float distance = std::abs(x - step);
        if (distance < bestDistance)
        {
            best = step;
            bestDistance = distance;
        }
    }
    return best;
}

float scaleForSize(int width, int height)
{
    const float byWidth = static_cast<float>(width) / static_cast<float>(Editor::designWidth);
    const float byHeight = static_cast<float>(height) / static_cast<float>(Editor::designHeight);
    return snapScale((byWidth + byHeight) / 2.0f);
}

namespace
{
// What the window around the editor adds on each side: its title bar and borders, and the frame
// the window manager draws around it (when it reports one).
juce::BorderSize<int> measuredFrame(const juce::Component& editor, const juce::Component& window)
{
    const auto area = window.getLocalArea(&editor, editor.getLocalBounds());
    juce::BorderSize<int> frame(std::max(0, area.getY()), std::max(0, area.getX()),
                                std::max(0, window.getHeight() - area.getBottom()),
                                std::max(0, window.getWidth() - area.getRight()));
    if (auto* peer = window.getPeer())
        if (const auto native = peer->getFrameSizeIfPresent())
            frame = frame.addedTo(*native);
    return frame;
}
} // namespace

ScreenSpace desktopScreenSpace(const juce::Component& editor)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* window = editor.getTopLevelComponent();
    const bool onDesktop = window->isOnDesktop();
    const auto* display =
        onDesktop ? displays.getDisplayForRect(window->getScreenBounds()) : displays.getPrimaryDisplay();
    if (display == nullptr)
        return {};

    // A host that scales the whole editor (its transform) leaves it fewer of its own pixels.
    const auto hostScale = juce::Component::getApproximateScaleFactorForComponent(&editor);
    ScreenSpace space;
    space.workArea = (display->userArea.toFloat() / hostScale).toNearestInt();
    space.frame = onDesktop && window != &editor ? measuredFrame(editor, *window) : Editor::assumedWindowFrame();
    return space;
}

float largestFittingScale(float wanted, const ScreenSpace& space)
{
    const float limit = snapScale(wanted);
    if (space.workArea.isEmpty())
        return limit;

    for (auto step = Editor::scaleSteps.rbegin(); step != Editor::scaleSteps.rend(); ++step)
    {
        const auto window = space.frame.addedTo(Editor::windowSizeFor(*step));
        if (*step <= limit && window.getWidth() <= space.workArea.getWidth() &&
            window.getHeight() <= space.workArea.getHeight())
            return *step;
    }
    // Nothing fits: the smallest step shows the most of the editor.
    return Editor::scaleSteps.front();
}

float largestScaleFittingFrom(const juce::Rectangle<int>& window, const ScreenSpace& space, bool keepsRight,
                              bool keepsBottom)
{
    const auto& area = space.workArea;
    if (area.isEmpty())
        return Editor::scaleSteps.back();

    // The room spans from the kept edges of the window as it stands (its frame included) to the far
    // edges of the work area, and never beyond the work area.
    const auto outer = space.frame.addedTo(window);
    const int left = keepsRight ? area.getX() : outer.getX();
    const int right = keepsRight ? outer.getRight() : area.getRight();
    const int top = keepsBottom ? area.getY() : outer.getY();
    const int bottom = keepsBottom ? outer.getBottom() : area.getBottom();
    const auto room = juce::Rectangle<int>::leftTopRightBottom(left, top, right, bottom).getIntersection(area);
    if (room.isEmpty())
        return Editor::scaleSteps.front();
    return largestFittingScale(Editor::scaleSteps.back(), {room, space.frame});
}

ScreenSpace Editor::currentScreenSpace() const
{
    return screenSpace ? screenSpace(*this) : ScreenSpace{};
}

float Editor::largestFittingStep(float wanted) const
{
    return largestFittingScale(wanted, currentScreenSpace());
}

void Editor::fitToScreenOnDesktop()
{
    if (! fitPendingOnDesktop || getPeer() == nullptr)
        return;
    fitPendingOnDesktop = false;

    // The step chosen at construction fitted the main display and an assumed frame; the window may
    // open on another display, with another frame. The stored choice stays as it is.
    const auto space = currentScreenSpace();
    const auto step = largestFittingScale(chosenScale, space);
    if (! nearlyEqual(step, displayScale))
        showAtScale(step);
    keepWindowInside(space);
}

void Editor::refreshFittingScales()
{
    settingsPanel.setLargestFittingScale(largestFittingStep(scaleSteps.back()));
}

void Editor::chooseScaleInPanel(float step)
{
    // The panel's buttons follow the screen only while it is open; the screen may have changed since
    // they were last told.
    refreshFittingScales();
    if (largestFittingStep(step) < snapScale(step))
        return;
    applyDisplayScale(step);
}

void Editor::keepWindowInside(const ScreenSpace& space)
{
    // Only a window of the toolkit's own (the standalone's) is moved: a host places its windows.
    auto* window = dynamic_cast<juce::ResizableWindow*>(getTopLevelComponent());
    if (window == nullptr || space.workArea.isEmpty())
        return;

    const auto& area = space.workArea;
    const auto outer = space.frame.addedTo(getScreenBounds());
    if (area.contains(outer))
        return;

    const int x = juce::jlimit(area.getX(), std::max(area.getX(), area.getRight() - outer.getWidth()), outer.getX());
    const int y = juce::jlimit(area.getY(), std::max(area.getY(), area.getBottom() - outer.getHeight()), outer.getY());
    window->setTopLeftPosition(window->getPosition() + juce::Point<int>(x - outer.getX(), y - outer.getY()));
}

bool isDebugGridRequested()
{
    const auto value = juce::SystemStats::getEnvironmentVariable("VASTREL_DEBUG_GRID", {}).trim();
    for (const auto* on : {"1", "true", "yes", "on"})
        if (value.equalsIgnoreCase(on))
            return true;
    return false;
}

void Editor::SnapScaleConstrainer::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                               const juce::Rectangle<int>& limits, bool isStretchingTop,
                                               bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    juce::ComponentBoundsConstrainer::checkBounds(bounds, previous, limits, isStretchingTop, isStretchingLeft,
                                                  isStretchingBottom, isStretchingRight);

    // Growing stops where the window would reach past the work area; a window already larger than
    // that (moved partly off the screen) keeps its step.
    const bool keepsRight = isStretchingLeft && ! isStretchingRight;
    const bool keepsBottom = isStretchingTop && ! isStretchingBottom;
    const float roomStep =
        largestScaleFittingFrom(editor.getScreenBounds(), editor.currentScreenSpace(), keepsRight, keepsBottom);
    const float scale =
        std::min(scaleForSize(bounds.getWidth(), bounds.getHeight()), std::max(editor.displayScale, roomStep));
    const int width = juce::roundToInt(static_cast<float>(designWidth) * scale);
    const int height = juce::roundToInt(static_cast<float>(designHeight) * scale);

    // The edge opposite the one being dragged stays where it was.
    if (isStretchingLeft && ! isStretchingRight)
        bounds.setX(previous.getRight() - width);
    if (isStretchingTop && ! isStretchingBottom)
        bounds.setY(previous.getBottom() - height);

    bounds.setSize(width, height);
}

// Twelve columns of 96 px modules with 12 px gutters, eight rows: the grid the cards are placed on.
void Editor::paintLayoutGrid(juce::Graphics& g) const
{
    constexpr int left = 24, top = 24, pitch = 108, module = 96, cell = 44, cellPitch = 52;
    const juce::Rectangle<int> frame(left, top, 1284, 852);

    const juce::Graphics::ScopedSaveState saved(g);
    g.addTransform(juce::AffineTransform::scale(displayScale));

    g.setColour(juce::Colour(0x1fffd24au));
    g.fillRect(frame);

    g.setFont(juce::Font(10.0f));
    for (int row = 0; row < 8; ++row)
    {
        for (int column = 0; column < 12; ++column)
        {
            const int x = left + pitch * column;
            const int y = top + pitch * row;

            g.setColour(juce::Colour(0x5cff499au));
            for (const auto& [dx, dy] :
                 {std::pair{0, 0}, std::pair{cellPitch, 0}, std::pair{0, cellPitch}, std::pair{cellPitch, cellPitch}})
                g.drawRect(juce::Rectangle<int>(x + dx, y + dy, cell, cell), 1);

            g.setColour(juce::Colour(0x8a32e6ffu));
            g.drawRect(juce::Rectangle<int>(x, y, module, module), 2);

            if (row == 0)
            {
                g.setColour(layoutGridColour.withAlpha(static_cast<juce::uint8>(0xb8)));
                g.drawText(juce::String(column + 1), juce::Rectangle<int>(x, y, module, 22),
                           juce::Justification::centred, true);
            }
        }
    }

    g.setColour(juce::Colour(0xb232e6ffu));
    g.drawRect(frame, 2);
}
} // namespace vastrel::ui
