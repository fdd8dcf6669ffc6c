#include "ui/Editor.h"

#include "ui/ApproximatelyEqual.h"
#include "ui/EditorFocusTraverser.h"
#include "ui/ThemeColours.h"
#include "ui/ThemeFiles.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/LiveComponentRegistry.h"
#include "ui/widgets/TextField.h"

#include <cmath>

namespace vastrel::ui
{
namespace
{
juce::String modulationStatusText(int activeModulations)
{
    if (activeModulations == 0)
        return "No modulations active";
    if (activeModulations == 1)
        return "1 modulation active";
    return juce::String(activeModulations) + " modulations active";
}
} // namespace

Editor::Editor(VastrelAudioProcessor& processorToUse, ScreenSpaceSource screenSpaceSource,
               std::unique_ptr<PresetDialogs> dialogs)
    : juce::AudioProcessorEditor(processorToUse)
    , processor(processorToUse)
    , header(processorToUse)
    , matrix(processorToUse)
    , presetActions(processorToUse, catalogue,
                    dialogs != nullptr ? std::move(dialogs) : std::make_unique<AlertPresetDialogs>(*this))
    , screenSpace(std::move(screenSpaceSource))
{
    setLookAndFeel(&lookAndFeel);
    setWantsKeyboardFocus(true);
    // Tab walks the editor's own controls, never the window's around it nor the editor itself.
    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);

    addAndMakeVisible(content);
    content.addAndMakeVisible(header);
    content.addAndMakeVisible(footer);

    canvas = std::make_unique<EditorCanvas>(processor);
    browser = std::make_unique<EditorBrowser>(processor, catalogue);
    content.addAndMakeVisible(*canvas);
    content.addChildComponent(*browser);
    content.addChildComponent(matrix);
    matrix.onClose = [this] { setOverlay(noOverlay); };

    content.addChildComponent(settingsPanel);
    wireSettingsPanel();

    openSettingsStore();
    restoreTheme();
    updateOpacity();
    // The cards' dropdowns show their text in labels, which keep colour ids: give them the
    // restored theme's colours, as a theme change does.
    recolourLabels(content);
    setShowTooltips(showTooltips); // writes the key back: the file always says what is shown
    debugGridVisible = isDebugGridRequested();

    constrainer.setSizeLimits(999, 675, 1998, 1350);
    constrainer.setFixedAspectRatio(1.48);
    setConstrainer(&constrainer);
    setResizable(true, true);

    // Sized before any window is made around the editor: a window places itself by its size.
    showAtScale(largestFittingStep(chosenScale));

    wireHeaderAndOverlays();

    const auto source = processor.getPresetSource();
    if (source.startsWith("factory:"))
        syncFactoryIndex(source.substring(8));

    lastPresetDirty = processor.isPresetDirty();
    refreshPresetLabel();

    settingsPanel.setTooltipsShown(showTooltips);
    settingsPanel.setTheme(themeName);

    setOverlay(noOverlay);
    startTimer(timerPeriodMs);
}

Editor::~Editor()
{
    stopTimer();
    if (windowKeysHost != nullptr)
        windowKeysHost->removeKeyListener(&windowKeys);
    setLookAndFeel(nullptr);
    matrix::clearEditorHooks(processor, this);
}

void Editor::parentHierarchyChanged()
{
    listenToWindow();

    // A combo box makes its text label anew, in the look-and-feel's default colour, whenever its
    // parents change (the editor going into a window), and it hears of the change after the
    // editor: recolour once everything has heard of it.
    juce::MessageManager::callAsync(
        [editor = juce::Component::SafePointer<Editor>(this)]
        {
            if (editor != nullptr)
                recolourLabels(editor->content);
        });

    // On the desktop the window's own display and frame can be measured, once the window has been
    // sized around the editor (the standalone sizes and places its window after adding the editor).
    if (fitPendingOnDesktop && getPeer() != nullptr)
        juce::MessageManager::callAsync(
            [editor = juce::Component::SafePointer<Editor>(this)]
            {
                if (editor != nullptr)
                    editor->fitToScreenOnDesktop();
            });
}

void Editor::listenToWindow()
{
    auto* window = getTopLevelComponent();
    windowFocus.watchWindow(window);
    if (window == windowKeysHost.getComponent())
        return;

    if (windowKeysHost != nullptr)
        windowKeysHost->removeKeyListener(&windowKeys);
    windowKeysHost = window != this ? window : nullptr;
    if (windowKeysHost != nullptr)
        windowKeysHost->addKeyListener(&windowKeys);
}

void Editor::wireSettingsPanel()
{
    settingsPanel.onClose = [this] { setOverlay(noOverlay); };
    settingsPanel.onScaleSelected = [this](float scale) { chooseScaleInPanel(scale); };
    settingsPanel.onTooltipsChanged = [this](bool shown) { setShowTooltips(shown); };
    settingsPanel.onRevealUserPresets = [this] { openUserPresetFolder(); };
    settingsPanel.onThemeSelected = [this](const juce::String& key) { selectTheme(key); };
    settingsPanel.onImportTheme = [this] { chooseThemeJson(); };
    settingsPanel.onRevealThemes = [this] { revealThemesFolder(); };
    settingsPanel.onThemeFileDropped = [this](const juce::File& file) { loadThemeFile(file); };
}

void Editor::wireHeaderAndOverlays()
{
    header.onBrowse = [this] { showOverlay(browserOverlay, &header.getNavigationStrip().getBrowseButton()); };
    header.onSettings = [this] { showOverlay(settingsOverlay, &header.getSettingsButton()); };
    header.onPrevPreset = [this] { selectFactoryPreset(getCurrentFactoryIndex() - 1); };
    header.onNextPreset = [this] { selectFactoryPreset(getCurrentFactoryIndex() + 1); };
    presetActions.onIdentityChanged = [this] { refreshPresetLabel(); };

    auto& strip = header.getNavigationStrip();
    strip.onRename = [this](const juce::String& name) { renameCurrentPreset(name); };
    strip.onSave = [this] { saveCurrentPreset(false); };
    strip.onSaveAs = [this] { saveCurrentPreset(true); };
    strip.onLoad = [this] { loadPresetFromFile(); };
    strip.onReveal = [this] { openUserPresetFolder(); };

    browser->onClose = [this] { setOverlay(noOverlay); };
    browser->onPresetChosen = [this](const juce::String& xmlName) { onBrowserPresetChosen(xmlName); };

    // A knob's "Reveal in matrix" and a hovered matrix row reach this editor through its processor.
    matrix::setRevealInMatrixHandler(processor, this, [this](int) { setOverlay(matrixOverlay); });
    matrix::setMatrixHighlightHandler(processor, this,
                                      [this](int)
                                      {
                                          if (currentOverlay != matrixOverlay)
                                              repaint();
                                      });

    footer.onMatrixToggled = [this]
    { showOverlay(currentOverlay == matrixOverlay ? noOverlay : matrixOverlay, &footer.getMatrixButton()); };
}

void Editor::openSettingsStore()
{
    settingsStore = SettingsStore::acquire();
    chosenScale = snapScale(static_cast<float>(settingsStore->getDoubleValue("displayScale", 1.0)));
    displayScale = chosenScale;
    showTooltips = settingsStore->getBoolValue("showTooltips", true);
    themeName = settingsStore->getValue("themeName", "dark");
}

juce::Rectangle<int> Editor::windowSizeFor(float scale)
{
    return {juce::roundToInt(static_cast<float>(designWidth) * scale),
            juce::roundToInt(static_cast<float>(designHeight) * scale)};
}

void Editor::setOverlay(int overlay)
{
    showOverlay(overlay, focusedControl());
}

void Editor::showOverlay(int overlay, juce::Component* openedBy)
{
    const int previous = currentOverlay;
    if (overlay != noOverlay)
        rememberOpener(openedBy, previous);
    overlayFocusAwaitsWindow = false;

    if (canvas != nullptr)
        canvas->setVisible(overlay != browserOverlay);
    if (browser != nullptr)
        browser->setVisible(overlay == browserOverlay);
    settingsPanel.setVisible(overlay == settingsOverlay);
    matrix.setVisible(overlay == matrixOverlay);

    if (overlay == settingsOverlay)
    {
        settingsPanel.toFront(false);
        settingsPanel.setScale(displayScale);
        refreshFittingScales();
        settingsPanel.setTooltipsShown(showTooltips);
        settingsPanel.setTheme(themeName);
    }
    else if (overlay == matrixOverlay)
    {
        matrix.toFront(false);
    }

    footer.setVisible(overlay != browserOverlay);
    footer.setMatrixOpen(overlay == matrixOverlay);

    currentOverlay = overlay;
    if (overlay != noOverlay)
        focusOverlay(overlay);
    else if (previous != noOverlay)
        returnFocusFromOverlay();

    settingsPanel.setBounds(settingsPanelBounds());
    repaint();
}

void Editor::rememberOpener(juce::Component* openedBy, int previousOverlay)
{
    // A control inside the overlay being left is hidden with it: no place to come back to.
    if (openedBy != nullptr && liesInOpenOverlay(openedBy))
        openedBy = nullptr;

    // Switching from one overlay to another keeps the control the user left the design from.
    if (previousOverlay == noOverlay || overlayOpener == nullptr)
        overlayOpener = openedBy;
}

juce::Component* Editor::overlayComponent(int overlay) noexcept
{
    switch (overlay)
    {
    case browserOverlay:
        return browser.get();
    case settingsOverlay:
        return &settingsPanel;
    case matrixOverlay:
        return &matrix;
    default:
        return nullptr;
    }
}

bool Editor::liesInOpenOverlay(const juce::Component* component) noexcept
{
    auto* open = overlayComponent(currentOverlay);
    return open != nullptr && (component == open || open->isParentOf(component));
}

juce::Component& Editor::getFocusScope() noexcept
{
    if (auto* open = overlayComponent(currentOverlay))
        return *open;
    return content;
}

juce::Component* Editor::focusedControl() const
{
    // While a menu's window holds the system focus (a knob's "Reveal in matrix"), the control the
    // window gives the focus back to.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr)
        if (auto* peer = getPeer())
            focused = peer->getLastFocusedSubcomponent();
    return focused != this && isParentOf(focused) ? focused : nullptr;
}

bool Editor::windowAwaitsFocus() const
{
    // The window lost the system focus (to a menu's window) and will give it back to the control
    // it last had, inside this editor.
    auto* peer = getPeer();
    return juce::Component::getCurrentlyFocusedComponent() == nullptr && peer != nullptr &&
           isParentOf(peer->getLastFocusedSubcomponent());
}

void Editor::focusOverlay(int overlay)
{
    // A component can take the focus only while it is on screen (not in a headless test).
    auto* target = overlayComponent(overlay);
    if (target == nullptr || ! target->isShowing())
        return;

    // Focus given now would be taken back by the window when it has the system focus again (it
    // restores the knob whose menu opened the matrix): the overlay takes it then.
    if (windowAwaitsFocus())
    {
        overlayFocusAwaitsWindow = true;
        return;
    }

    // A panel that takes no keys itself hands them to its first control.
    if (! target->getWantsKeyboardFocus())
    {
        const auto stops = tabStopsWithin(*target);
        target = stops.empty() ? nullptr : stops.front();
    }
    if (target != nullptr)
        target->grabKeyboardFocus();
}

void Editor::returnFocusFromOverlay()
{
    auto* opener = overlayOpener.getComponent();
    overlayOpener = nullptr;

    // Never the first control of the design, as the toolkit would pick: Return there could load a
    // preset over the user's edits.
    if (opener != nullptr && isParentOf(opener) && isTabStop(*opener))
        opener->grabKeyboardFocus();
    else if (isShowing())
        grabKeyboardFocus();
}

void Editor::focusOfChildComponentChanged(FocusChangeType)
{
    if (! hasKeyboardFocus(true) && juce::Component::getCurrentlyFocusedComponent() == nullptr)
        windowFocus.windowLostKeys();

    if (overlayFocusAwaitsWindow && hasKeyboardFocus(true))
    {
        overlayFocusAwaitsWindow = false;
        focusOverlay(currentOverlay);
    }
}

std::unique_ptr<juce::ComponentTraverser> Editor::createKeyboardFocusTraverser()
{
    return std::make_unique<EditorFocusTraverser>([this] { return &getFocusScope(); });
}

void Editor::moveFocus(int direction)
{
    EditorFocusTraverser traverser([this] { return &getFocusScope(); });
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* next = direction > 0 ? traverser.getNextComponent(focused) : traverser.getPreviousComponent(focused);
    if (next != nullptr)
        next->grabKeyboardFocus();
}

void Editor::applyDisplayScale(float scale)
{
    displayScale = snapScale(scale);
    saveDisplayScale();
    showAtScale(displayScale);
    // A step that fits the screen may still reach past its edge from where the window stands.
    keepWindowInside(currentScreenSpace());
}

void Editor::showAtScale(float step)
{
    // An open value field or rename commits before the scale changes, as the press that picks a
    // scale on the settings panel commits it: a scale key pressed while typing does not leave the
    // field behind.
    const auto size = windowSizeFor(step);
    if (getBounds().withZeroOrigin() != size)
        commitOpenTextField();

    displayScale = step;
    setSize(size.getWidth(), size.getHeight());
    updateContentTransform();
    settingsPanel.setScale(displayScale);
}

void Editor::commitOpenTextField()
{
    // A field commits when it loses the keys, so the one open is the one that holds them. One that
    // has nothing to commit (the search box) stays as it is, and a field of another editor in the
    // same process is none of this one's business.
    auto* field = dynamic_cast<widgets::TextField*>(juce::Component::getCurrentlyFocusedComponent());
    if (field != nullptr && isParentOf(field) && field->onCommitFromOutside)
        field->onCommitFromOutside(); // closes the field
}

void Editor::saveDisplayScale()
{
    storeChosenScale(displayScale);
}

void Editor::storeChosenScale(float step)
{
    chosenScale = step;
    fitPendingOnDesktop = false; // a choice made since the opening is not undone by it
    settingsStore->setValue("displayScale", chosenScale);
    settingsStore->saveIfNeeded();
}

void Editor::updateContentTransform()
{
    content.setBounds(0, 0, designWidth, designHeight);
    content.setTransform(juce::AffineTransform::scale(displayScale));
}

void Editor::setShowTooltips(bool shown)
{
    showTooltips = shown;

    if (shown)
    {
        auto fresh = std::make_unique<juce::TooltipWindow>(this, tooltipDelayMs);
        tooltipWindow = std::move(fresh);
    }
    else
    {
        tooltipWindow.reset();
    }

    settingsStore->setValue("showTooltips", shown);
    settingsStore->saveIfNeeded();
    settingsPanel.setTooltipsShown(shown);
}

bool Editor::stepDisplayScale(int direction)
{
    for (size_t i = 0; i < scaleSteps.size(); ++i)
    {
        const auto target = static_cast<int>(i) + direction;
        if (nearlyEqual(displayScale, scaleSteps[i]) && target >= 0 && target < static_cast<int>(scaleSteps.size()))
        {
            auto step = scaleSteps[static_cast<size_t>(target)];
            // Growing stops at the largest step whose window fits the screen.
            if (direction > 0)
            {
                step = largestFittingStep(step);
                if (step <= displayScale)
                    return false;
            }
            applyDisplayScale(step);
            return true;
        }
    }
    return false;
}

void Editor::resetDisplayScale()
{
    // 100 % becomes the choice; the window shows it as it would open with it: at the largest step
    // up to it that fits the screen.
    storeChosenScale(1.0f);
    showAtScale(largestFittingStep(chosenScale));
    keepWindowInside(currentScreenSpace());
}

bool Editor::windowKeyPressed(const juce::KeyPress& key)
{
    // A key reaches the window while none of its controls holds the keys: its window has the
    // system's focus but has not heard of it yet, or it lies under the pointer in the window that
    // has the focus (the window system hands the keys of a window to its child under the pointer:
    // a host's window around a plug-in's editor, given the focus by the window manager as a menu
    // of the editor's closes). The user types at the editor: the keys go back to the control that
    // had them, as the window gives them back once it hears that it has the focus.
    if (juce::Component::getCurrentlyFocusedComponent() == nullptr)
        if (auto* peer = getPeer())
        {
            auto* control = focusedControl();
            (control != nullptr ? control : this)->grabKeyboardFocus();
            if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
                return peer->handleKeyPress(key);
        }
    return keyPressed(key);
}

bool Editor::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() &&
        currentOverlay != noOverlay)
    {
        setOverlay(noOverlay);
        return true;
    }

    // Here rather than left to the window: the window around the editor may hold the focus itself,
    // and a window walks only its own children.
    if (code == juce::KeyPress::tabKey && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        moveFocus(mods.isShiftDown() ? -1 : +1);
        return true;
    }

    if (! mods.isCtrlDown())
        return false;

    switch (code)
    {
    case '+':
    case '=':
        stepDisplayScale(+1);
        return true;
    case '-':
    case '_':
        stepDisplayScale(-1);
        return true;
    case '0':
        resetDisplayScale();
        return true;
    case 'G':
    case 'g':
        if (! mods.isShiftDown())
            return false;
        debugGridVisible = ! debugGridVisible;
        repaint();
        return true;
    default:
        return false;
    }
}

void Editor::resized()
{
    // A zero size comes before the first real one (and from some hosts while hiding): no scale to
    // read from it.
    if (getWidth() > 0 && getHeight() > 0)
    {
        const float scale = scaleForSize(getWidth(), getHeight());
        if (! nearlyEqual(scale, displayScale))
        {
            displayScale = scale;
            saveDisplayScale();
            settingsPanel.setScale(scale);
        }

        // A host that imposed a size off the four steps is asked for the step's size afterwards. The
        // step in use may be smaller than the stored choice (the screen is small): it is not stored.
        if (getBounds().withZeroOrigin() != windowSizeFor(displayScale))
            juce::MessageManager::callAsync(
                [safe = juce::Component::SafePointer<Editor>(this)]
                {
                    if (safe != nullptr)
                        safe->showAtScale(safe->displayScale);
                });
    }

    updateContentTransform();

    header.setBounds(headerBounds());
    footer.setBounds(footerBounds());
    if (canvas != nullptr)
        canvas->setBounds(canvasBounds());
    if (browser != nullptr)
        browser->setBounds(browserBounds());
    settingsPanel.setBounds(settingsPanelBounds());
    matrix.setBounds(matrixBounds());
}

void Editor::updateOpacity()
{
    // The editor and the canvas fill themselves in bg.ground: with an opaque ground nothing behind
    // them needs painting (the host's or the standalone's window, the editor under the canvas).
    // Checked on every tick too: the palette is shared with other editors of the process.
    const bool solid = themeColours.bg.ground.isOpaque();
    setOpaque(solid);
    if (canvas != nullptr)
        canvas->setOpaque(solid);
}

void Editor::paint(juce::Graphics& g)
{
    // JUCE leaves an opaque child's area out of its parent's painting, but not inside the scaled
    // content: leave out the canvas's whole pixels here, so that a frame of a visualiser on it
    // repaints nothing of the editor.
    if (canvas != nullptr && canvas->isVisible() && canvas->isOpaque())
    {
        const auto area = getLocalArea(canvas.get(), canvas->getLocalBounds().toFloat());
        const auto left = (int)std::ceil(area.getX()), top = (int)std::ceil(area.getY());
        g.excludeClipRegion(
            {left, top, (int)std::floor(area.getRight()) - left, (int)std::floor(area.getBottom()) - top});
    }
    g.fillAll(themeColours.bg.ground);
}

void Editor::paintOverChildren(juce::Graphics& g)
{
    if (debugGridVisible)
        paintLayoutGrid(g);
}

void Editor::timerCallback()
{
    updateOpacity();
    header.refreshTempo();
    matrix::refreshKnobModulationIndicators(processor);
    refreshFooter();
    // The window may have moved to another display, or the display changed, while the panel is open.
    if (currentOverlay == settingsOverlay)
        refreshFittingScales();

    const bool dirty = processor.isPresetDirty();
    if (dirty != lastPresetDirty)
    {
        lastPresetDirty = dirty;
        refreshPresetLabel();
    }
}

void Editor::refreshFooter()
{
    // The footer's setters repaint only for a changed value.
    footer.setSampleRate(processor.getSampleRate());
    footer.setVoiceCount(1);
    footer.setCpuLoad(processor.getCpuLoadPercent());
    footer.setStatusText(modulationStatusText(processor.countActiveModulations()));
}
} // namespace vastrel::ui
