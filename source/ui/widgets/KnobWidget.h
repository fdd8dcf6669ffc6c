#pragma once

#include "ui/widgets/TypedValueField.h"
#include "ui/widgets/ValueFormatter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace vastrel::ui::widgets
{
// 0 small, 1 normal, 2 large, 3 hero; any other number behaves as 1.
using KnobSize = int;

// The four diameters of a knob size, in pixels.
struct KnobGeometry
{
    int dial;
    int valueArc;
    int body;
    int modRing;
};

KnobGeometry knobGeometryFor(KnobSize size);

// The component size (width x height) a knob of this size gives itself.
juce::Point<int> knobComponentSizeFor(KnobSize size);

// The rotary control of the cards: a dial with value arc and pointer, caption and value rows, an
// optional modulation ring that shows and drags the depth of the slot aimed at the knob, a context
// menu, an inline value editor, and a drop target for modulation sources. It knows no parameter:
// an owner binds it (makeSliderAttachment) and installs its modulation and MIDI-learn callbacks
// (wireKnob). Every edit reaches the attachment inside a slider drag notification, so each is one
// host gesture. Message thread only.
class KnobWidget : public juce::Slider, public juce::DragAndDropTarget
{
public:
    // Called with true when the menu offered "Cancel MIDI learn" and the user picked it, with false
    // when it offered "MIDI learn": the intent stays what the user saw even when the learn state
    // changed while the menu was open.
    using MidiLearnToggle = std::function<void(bool cancelRequested)>;

    explicit KnobWidget(KnobSize size = 1, bool isBipolar = false, bool startsWithModulation = false);
    ~KnobWidget() override;

    void setLabel(const juce::String& text);
    void setTooltipText(const juce::String& text);
    void setValueFormatter(ValueFormatter formatter);
    // Reads typed text the parser does not (a tempo division); nothing hands the text to the parser.
    void setTypedTextReader(std::function<std::optional<double>(const juce::String&)> reader);

    void setMenuExtender(std::function<void(juce::PopupMenu&)> extender);
    void setSourceDropHandler(std::function<bool(int sourceIndex)> handler);
    // `isArmed`, when given, is asked each time the menu opens, so its text follows the processor.
    void setMidiLearnCallback(MidiLearnToggle toggle, std::function<bool()> isArmed = {});
    void setRevealInMatrixCallback(std::function<void()> reveal);
    void setModulationSources(const juce::StringArray& names, std::function<void(int sourceIndex)> modulateFromSource);
    void setModulationInfoCallbacks(std::function<juce::String()> text, std::function<void()> remove);
    void setModulationDepthCallbacks(std::function<float()> depth, std::function<void()> beginGesture,
                                     std::function<void(float)> setDepthValue, std::function<void()> endGesture);

    void setAcceptsSourceDrops();
    void setCentreDetent(double widthInValueUnits);
    void setHasModulation(bool shouldShowModulation);
    void setLiveModulationPosition(double position);
    void setLearnArmed(bool armed);
    void startMatrixPulse();

    // Called by the editor's periodic refresh: ends a matrix pulse whose time is up and repaints
    // when the modulation depth moved (host automation, the matrix rows). Repaints nothing else.
    void refreshTimedState(juce::uint32 nowMs = juce::Time::getMillisecondCounter());

    void enterEditMode();
    void exitEditMode(bool commit);
    void showContextMenu();
    juce::PopupMenu buildContextMenu();
    void handleMenuResult(int itemId);
    bool hitsModulationRing(juce::Point<float> point) const;

    // Read-outs for owners and tests.
    KnobSize getSizeKind() const { return sizeKind; }
    bool isBipolar() const { return bipolar; }
    bool getHasModulation() const { return hasModulation; }
    bool isLearnArmed() const { return learnArmed; }
    bool isRingDragging() const { return ringDragging; }
    bool isDragHovering() const { return dragHover; }
    bool isMatrixPulseShowing(juce::uint32 nowMs = juce::Time::getMillisecondCounter()) const;
    bool acceptsDrops() const { return acceptsSourceDrops; }
    double getLiveModulationPosition() const { return liveModulationPosition; }
    float getPulsePhase() const { return pulsePhase; }
    const juce::String& getCaption() const { return caption; }
    juce::String getValueText() const;
    // The typed-value box while it is open; it may lie in an ancestor, as it can be wider than the knob.
    TypedValueField* getInlineEditor() const { return inlineEditor.get(); }

    // Sets a value as one host gesture (the attachment begins and ends it around the change).
    // Values that are not finite are refused; the slider clamps the rest to its range.
    void setValueAsGesture(double newValue);

    // The layout that paint, hit testing and the inline editor share.
    struct Layout
    {
        float dialSide;            // v: the side of the dial square
        float scale;               // s = v / dial
        juce::Point<float> centre; // c
        float valueArcDiameter, bodyDiameter, ringDiameter;
        juce::Rectangle<int> captionRow, valueRow;
    };
    Layout computeLayout() const;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;

    double snapValue(double attemptedValue, DragMode dragMode) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    static constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
    static constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;
    static constexpr int learnPulseIntervalMs = 33;
    static constexpr juce::uint32 matrixPulseLengthMs = 1000;
    static constexpr float ringHitBand = 5.0f;
    // With Shift a drag moves the value this much of what the same travel moves without it.
    static constexpr float fineDragFactor = 0.1f;

private:
    class PulseTimer : public juce::Timer
    {
    public:
        explicit PulseTimer(KnobWidget& owner) : knob(owner) {}
        void timerCallback() override;

    private:
        KnobWidget& knob;
    };

    // Commits or cancels through the editor's listener, which tolerates the editor being deleted
    // inside its own callback (onReturnKey and friends would not).
    class EditorListener : public juce::TextEditor::Listener
    {
    public:
        explicit EditorListener(KnobWidget& owner) : knob(owner) {}
        void textEditorReturnKeyPressed(juce::TextEditor&) override;
        void textEditorEscapeKeyPressed(juce::TextEditor&) override;
        void textEditorFocusLost(juce::TextEditor&) override;

    private:
        KnobWidget& knob;
    };

    void handleMenuPick(int itemId, bool learnItemCancels);
    void syncLearnArmedFromQuery();
    void setFineDrag(const juce::MouseEvent& e);
    juce::MouseEvent withScaledTravel(const juce::MouseEvent& e);
    void applyDepthFromDrag(const juce::MouseEvent& e);
    void endRingDrag();
    float currentDepth() const;
    juce::Colour valueArcColour() const;
    void paintModulation(juce::Graphics& g, const Layout& layout);
    void paintDial(juce::Graphics& g, const Layout& layout);
    void paintRows(juce::Graphics& g, const Layout& layout);
    void placeInlineEditor();
    std::optional<double> typedValue(const TypedValueField& field) const;

    KnobSize sizeKind;
    bool bipolar;
    bool hasModulation;
    bool hovered = false, pressed = false, ringDragging = false, fineDrag = false;
    bool learnArmed = false;
    bool acceptsSourceDrops = false;
    bool detentEnabled = false;
    bool dragHover = false;
    bool matrixPulse = false;
    juce::uint32 pulseUntilMs = 0;
    float pulsePhase = 0.0f;
    float ringStartDepth = 0.0f;
    int ringStartY = 0;
    double liveModulationPosition = 0.0;
    double detentWidth = 0.5;
    juce::String caption;
    ValueFormatter valueFormatter = formatTwoDecimals;
    std::function<std::optional<double>(const juce::String&)> typedTextReader;
    std::function<void(juce::PopupMenu&)> menuExtender;
    std::function<bool(int)> sourceDropHandler;
    juce::StringArray modulationSourceNames;
    std::function<void(int)> modulateFrom;
    std::function<juce::String()> modulationText;
    std::function<void()> removeModulation;
    std::function<float()> getDepth;
    std::function<void()> beginDepthGesture, endDepthGesture;
    std::function<void(float)> setDepth;
    MidiLearnToggle midiLearnToggle;
    std::function<bool()> learnArmedQuery;
    std::function<void()> revealInMatrix;
    std::unique_ptr<TypedValueField> inlineEditor;
    PulseTimer pulseTimer{*this};
    EditorListener editorListener{*this};

    // Set while the current press went to the slider's own handling; a press the knob took itself
    // (Alt-click, ring drag, right click) must not let later drag events move the value.
    bool sliderPressActive = false;
    // The slider reads a drag as the distance from the press: the pointer's travel is handed to it
    // summed move by move, each move scaled by the Shift state of its own event, so that pressing
    // or releasing Shift mid-drag changes the pace from there on and never jumps the value.
    float lastPointerY = 0.0f;
    float scaledPointerY = 0.0f;
    // The depth last painted, so that the periodic refresh repaints only when it moved.
    float shownDepth = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KnobWidget)
};
} // namespace vastrel::ui::widgets
