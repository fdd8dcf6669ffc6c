#pragma once

#include "presets/Catalogue.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/EditorWindowFocus.h"
#include "ui/Header.h"
#include "ui/LookAndFeel.h"
#include "ui/PresetActions.h"
#include "ui/SettingsStore.h"
#include "ui/views/BrowseView.h"
#include "ui/views/SingleCanvasView.h"
#include "ui/widgets/MatrixSlideOut.h"
#include "ui/widgets/SettingsPanel.h"
#include "ui/widgets/StatusFooter.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace vastrel::ui
{
// The parts of the window, by the names the editor and its tests use.
using EditorHeader = Header;
using EditorCanvas = views::SingleCanvasView;
using EditorMatrix = widgets::MatrixSlideOut;
using EditorBrowser = views::BrowseView;

// The scale step nearest to x (ties go to the smaller step; NaN gives 0.75).
float snapScale(float x);

// The step for a window of this size: snapScale of the mean of the two factors.
float scaleForSize(int width, int height);

// VASTREL_DEBUG_GRID is "1", "true", "yes" or "on" (any case, blanks around ignored).
bool isDebugGridRequested();

// The room the editor's window has on screen: the work area of the display it lies on (or will open
// on) and the frame its window adds around the editor. An empty work area means no screen is known.
struct ScreenSpace
{
    juce::Rectangle<int> workArea;
    juce::BorderSize<int> frame;
};

// Where an editor finds its screen space.
using ScreenSpaceSource = std::function<ScreenSpace(const juce::Component& editor)>;

// The desktop's answer: the display that holds the editor's window once it is on the desktop, else
// the main display, in the editor's own pixels; the window's measured frame once the editor sits in
// a window of its own on the desktop, else Editor::assumedWindowFrame. No display, no work area.
ScreenSpace desktopScreenSpace(const juce::Component& editor);

// The largest scale step up to `wanted` whose window fits into the space's work area; 0.75 when none
// does; `wanted` (snapped to a step) when the work area is unknown.
float largestFittingScale(float wanted, const ScreenSpace& space);

// The largest step whose window fits the room a drag leaves it on screen: from the edges the drag
// keeps in place (the window's left and top, or its right and bottom when those are dragged) to the
// work area's far edges. `window` is the editor's screen bounds; 0.75 when nothing fits; 1.5 when
// the work area is unknown.
float largestScaleFittingFrom(const juce::Rectangle<int>& window, const ScreenSpace& space, bool keepsRight,
                              bool keepsBottom);

// The plug-in's window: one design of 1332 x 900 shown at 75, 100, 125 or 150 %, with the header,
// the synth canvas, the status footer and three overlays (browser, settings, matrix).
class Editor : public juce::AudioProcessorEditor, public juce::DragAndDropContainer, public juce::Timer
{
public:
    static constexpr int designWidth = 1332;
    static constexpr int designHeight = 900;
    // The window snaps to the scales the settings panel offers.
    static constexpr auto scaleSteps = widgets::SettingsPanel::scaleSteps;
    static constexpr int timerPeriodMs = 50;
    static constexpr int tooltipDelayMs = 500;

    // What a window is taken to add around the editor while it cannot be measured (before the
    // editor is in a window on the desktop, and in a host, whose frame the editor cannot see): the
    // standalone's title bar and border, 8 x 34 px at every scale.
    static juce::BorderSize<int> assumedWindowFrame() { return {30, 4, 4, 4}; }

    // The editor's size at a scale: the design's, rounded to whole pixels.
    static juce::Rectangle<int> windowSizeFor(float scale);

    enum Overlay
    {
        noOverlay = 0,
        browserOverlay = 1,
        settingsOverlay = 2,
        matrixOverlay = 3
    };

    // The children's places in the design space.
    static juce::Rectangle<int> headerBounds() { return {24, 24, 1284, 96}; }
    static juce::Rectangle<int> footerBounds() { return {24, 780, 1284, 96}; }
    static juce::Rectangle<int> canvasBounds() { return {24, 132, 1284, 636}; }
    static juce::Rectangle<int> browserBounds() { return {24, 0, 1284, 900}; }
    static juce::Rectangle<int> settingsPanelBounds() { return {888, 132, 420, 636}; }
    static juce::Rectangle<int> matrixBounds() { return {24, 308, 1284, 460}; }

    // Keeps window drags on the four sizes, and a drag that grows the window on the screen: it grows
    // no further than the largest step whose window fits between the edges it keeps and the work
    // area's far edges (a window already larger keeps its step).
    class SnapScaleConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit SnapScaleConstrainer(const Editor& owner) : editor(owner) {}

        void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                         const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                         bool isStretchingBottom, bool isStretchingRight) override;

    private:
        const Editor& editor;
    };

    // The window opens at the stored scale step, or at the largest smaller one whose window fits
    // the screen space; the stored step is kept for a larger screen. The questions and messages go
    // to alert windows over this editor unless other dialogs are given (tests stand in for the user).
    explicit Editor(VastrelAudioProcessor& processor, ScreenSpaceSource screenSpace = desktopScreenSpace,
                    std::unique_ptr<PresetDialogs> dialogs = nullptr);
    ~Editor() override;

    // Opens an overlay (1 to 3) or closes the open one (0). An overlay opened while none is open
    // remembers the control that had the keyboard focus; closing it gives the focus back there.
    void setOverlay(int overlay);
    void applyDisplayScale(float scale);
    void saveDisplayScale();
    void updateContentTransform();
    void setShowTooltips(bool shown);

    // Themes and settings (EditorThemes.cpp).
    void restoreTheme();
    void selectTheme(const juce::String& key);
    void applyTheme(const juce::String& name, const juce::String& json);
    void loadThemeFile(const juce::File& file);
    void chooseThemeJson();
    void revealThemesFolder();
    void writeCustomThemeTemplate();

    // Presets and preset navigation (EditorPresets.cpp).
    void selectFactoryPreset(int position);
    void syncFactoryIndex(const juce::String& xmlName);
    void refreshPresetLabel();
    void saveCurrentPreset(bool saveAs);
    void writeUserPreset(const juce::File& folder, const juce::String& name);
    void renameCurrentPreset(const juce::String& newName);
    void loadPresetFromFile();
    void loadUserPresetFile(const juce::File& file);
    void openUserPresetFolder();
    void onBrowserPresetChosen(const juce::String& xmlName);

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    void timerCallback() override;
    void parentHierarchyChanged() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;

    // State and parts, for the tests and the tools.
    int getCurrentOverlay() const noexcept { return currentOverlay; }
    float getDisplayScale() const noexcept { return displayScale; }
    float getChosenScale() const noexcept { return chosenScale; }
    bool areTooltipsShown() const noexcept { return showTooltips; }
    bool isDebugGridVisible() const noexcept { return debugGridVisible; }
    const juce::String& getThemeName() const noexcept { return themeName; }
    int getCurrentFactoryIndex() const noexcept { return presetActions.getNavigator().getCurrentFactoryIndex(); }
    PresetActions& getPresetActions() noexcept { return presetActions; }
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    juce::Component& getContent() noexcept { return content; }
    EditorHeader& getHeader() noexcept { return header; }
    widgets::StatusFooter& getFooter() noexcept { return footer; }
    widgets::SettingsPanel& getSettingsPanel() noexcept { return settingsPanel; }
    EditorMatrix& getMatrix() noexcept { return matrix; }
    EditorCanvas* getCanvas() noexcept { return canvas.get(); }
    EditorBrowser* getBrowser() noexcept { return browser.get(); }
    SettingsStore& getSettingsStore() noexcept { return *settingsStore; }
    // The control the focus goes back to when the open overlay closes (null: the editor itself).
    juce::Component* getOverlayOpener() const noexcept { return overlayOpener.getComponent(); }
    // What Tab walks: the open overlay, or the whole design.
    juce::Component& getFocusScope() noexcept;

private:
    // Hands the shortcuts to the editor when the window around it holds the keyboard focus itself
    // (the standalone's window takes it when it is activated): keys reach a component and its
    // parents only, never the children of the focused one.
    class WindowKeyForwarder : public juce::KeyListener
    {
    public:
        explicit WindowKeyForwarder(Editor& owner) : editor(owner) {}
        bool keyPressed(const juce::KeyPress& key, juce::Component*) override { return editor.windowKeyPressed(key); }

    private:
        Editor& editor;
    };

    void listenToWindow();
    bool windowKeyPressed(const juce::KeyPress& key);
    void showOverlay(int overlay, juce::Component* openedBy);
    void rememberOpener(juce::Component* openedBy, int previousOverlay);
    juce::Component* overlayComponent(int overlay) noexcept;
    bool liesInOpenOverlay(const juce::Component* component) noexcept;
    juce::Component* focusedControl() const;
    bool windowAwaitsFocus() const;
    void focusOverlay(int overlay);
    void returnFocusFromOverlay();
    void moveFocus(int direction);
    void wireSettingsPanel();
    void wireHeaderAndOverlays();
    void openSettingsStore();
    void paintLayoutGrid(juce::Graphics& g) const;
    void showAtScale(float step);
    void commitOpenTextField();
    void storeChosenScale(float step);
    void chooseScaleInPanel(float step);
    void refreshFittingScales();
    ScreenSpace currentScreenSpace() const;
    float largestFittingStep(float wanted) const;
    void fitToScreenOnDesktop();
    void keepWindowInside(const ScreenSpace& space);
    bool stepDisplayScale(int direction);
    void resetDisplayScale();
    void refreshFooter();
    void updateOpacity();
    void showNewTheme();

    VastrelAudioProcessor& processor;
    LookAndFeel lookAndFeel;
    presets::Catalogue catalogue;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    juce::Component content;
    EditorHeader header;
    widgets::StatusFooter footer;
    widgets::SettingsPanel settingsPanel;
    EditorMatrix matrix;
    std::unique_ptr<EditorCanvas> canvas;
    std::unique_ptr<EditorBrowser> browser;
    int currentOverlay = noOverlay;
    PresetActions presetActions; // holds the factory position
    bool lastPresetDirty = false;
    float displayScale = 1.0f;
    float chosenScale = 1.0f;        // the step the user chose, as stored; displayScale may be smaller
    bool fitPendingOnDesktop = true; // until the window's own screen and frame are known or a step is chosen
    ScreenSpaceSource screenSpace;
    bool showTooltips = true;
    bool debugGridVisible = false;
    juce::String themeName{"dark"};
    SettingsStore::Ptr settingsStore;
    SnapScaleConstrainer constrainer{*this};
    WindowKeyForwarder windowKeys{*this};
    juce::Component::SafePointer<juce::Component> windowKeysHost;
    EditorWindowFocus windowFocus{*this};
    juce::Component::SafePointer<juce::Component> overlayOpener;
    bool overlayFocusAwaitsWindow = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Editor)
};
} // namespace vastrel::ui
