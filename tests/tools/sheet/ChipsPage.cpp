// Value chips bound to the parameters of a processor the page owns: units, labels beside and above
// the value, states (hover, dragging, focused, disabled, typing), a modulation source dragged over
// them and the underline a routed source leaves.
#include "SampleRowsPage.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/UiEvents.h"
#include "ui/widgets/ValueChip.h"

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::test::mouseEventAt;

class ChipsPage : public vastrel::sheet::SampleRowsPage
{
public:
    ChipsPage()
    {
        // Children added below pick up this look-and-feel through the page, and the destructor
        // clears it again before the member goes away.
        setLookAndFeel(&lookAndFeel);
        // These values are set before any chip exists, so each chip starts out showing them;
        // setReal takes them in each parameter's own units.
        setReal("osc1Semitone", 3.0f);
        setReal("osc1Fine", -12.0f);
        setReal("glideTime", 0.25f);
        setReal("outputGain", -6.0f);
        setReal("filterCutoff", 1234.0f);
        setReal("filterModel", 1.0f);
        setReal("lfo1Sync", 1.0f);

        addUnits();
        addStates();
        addLayouts();
        addModulation();

        // The focus pictures are taken only after finishRows has run.
        finishRows();
        for (auto* chip : focused)
            showFocused(*chip);
        // Last, so that it keeps the focus: a chip while a value is typed.
        typing->beginInlineEdit();
        // The typing sample shows exactly this text in its inline editor, with the caret after the
        // last character.
        typing->getInlineEditor()->setText("1.5 kHz");
        typing->getInlineEditor()->moveCaretToEnd();
    }

    ~ChipsPage() override
    {
        // The samples are deleted here, in the body, so every chip goes while the processor its
        // apvts belongs to and the look-and-feel still exist.
        deleteSamples();
        setLookAndFeel(nullptr);
    }

private:
    // Converts a value in the parameter's own units to 0..1 with convertTo0to1 and sets it with
    // host notification; the id must name an existing parameter, since the lookup result is used
    // unchecked.
    void setReal(const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }

    // Builds a chip bound to the parameter id, hands it to add under the caption and returns it so
    // the caller can configure it further; an empty label gives a chip with no label text.
    ValueChip& chip(const juce::String& caption, const char* id, const char* label)
    {
        return add(caption, std::make_unique<ValueChip>(processor.apvts, id, label));
    }

    void addUnits()
    {
        startRow("Units");
        chip("semitones", "osc1Semitone", "SEMI");
        chip("cents", "osc1Fine", "FINE");
        chip("time, display name", "glideTime", "GLIDE").setDisplayName("Glide amount");
        chip("decibels", "outputGain", "VOL").setDisplayName("Master volume");
        chip("floor", "noiseLevel", "");
        chip("frequency", "filterCutoff", "");
        // lfo1Sync is set to 1 in the constructor, which is what makes this a synced rate.
        chip("synced rate", "lfo1Rate", "RATE");
        chip("choice", "filterModel", "");
        chip("on/off", "legato", "");
        chip("percent", "noiseRouting", "");
    }

    void addStates()
    {
        startRow("States");
        chip("idle", "osc1Semitone", "SEMI");
        auto& hovered = chip("hover", "osc1Semitone", "SEMI");
        hovered.mouseEnter(mouseEventAt(hovered, {40.0f, 20.0f}));
        auto& dragged = chip("dragging", "osc1Semitone", "SEMI");
        dragged.mouseEnter(mouseEventAt(dragged, {40.0f, 20.0f}));
        // The chip is entered before it is pressed, so the dragging sample also carries the hover
        // state, both at (40, 20) in chip coordinates.
        dragged.mouseDown(mouseEventAt(dragged, {40.0f, 20.0f}));
        focused.push_back(&chip("focused", "osc1Semitone", "SEMI"));
        chip("disabled", "osc1Semitone", "SEMI").setEnabled(false);
        // Kept so the constructor can start the inline edit after everything else.
        typing = &chip("typing", "filterCutoff", "");
        chip("no arrows", "osc1Semitone", "SEMI").hideStepArrows();
        // No parameter has this id, so this chip shows the unbound state.
        chip("unbound", "noSuchParameter", "SEMI");
    }

    void addLayouts()
    {
        startRow("Layouts");
        chip("two rows", "filterCutoff", "CUTOFF");
        chip("one row, 120 px", "filterCutoff", "CUT").setSize(120, 44);
        chip("low: value only", "filterCutoff", "CUTOFF").setSize(87, 30);
        // The formatter ignores the value and always returns this long text, so the sample shows
        // how the chip fits an oversized value.
        chip("shrunk value", "glideTime", "").setFormatter([](double) { return juce::String("12345.678 ms"); });
        chip("narrow", "osc1Fine", "").setSize(52, 30);
    }

    void addModulation()
    {
        startRow("Modulation");
        auto& hover = chip("source over it", "noiseLevel", "NOISE");
        // A drag that enters but is never dropped: the description names the source, with no
        // source component and an empty position.
        hover.itemDragEnter({"lfo1", nullptr, {}});
        for (const auto* key : {"lfo1", "velocity", "dcw1Env"})
        {
            const char* ids[] = {"noiseLevel", "filterCutoff", "osc1DcwDepth"};
            // Picks the target for each key: lfo1 goes to noiseLevel, velocity to filterCutoff and
            // dcw1Env to osc1DcwDepth.
            const int index = juce::String(key) == "lfo1" ? 0 : juce::String(key) == "velocity" ? 1 : 2;
            auto& routed = chip(juce::String(key) + " routed", ids[index], "");
            routed.itemDropped({key, nullptr, {}});
        }
        auto& refused = chip("no slot for it", "glideTime", "GLIDE");
        // The same kind of drop as above, but on glideTime, as the sample for a source with no
        // slot.
        refused.itemDropped({"lfo1", nullptr, {}});
    }

    LookAndFeel lookAndFeel;
    vastrel::VastrelAudioProcessor processor;
    std::vector<juce::Component*> focused;
    // Null until addStates runs; the constructor dereferences it, so addStates must come before
    // the inline edit.
    ValueChip* typing = nullptr;
};

const vastrel::sheet::PageRegistration chipsPage{"chips", [] { return std::make_unique<ChipsPage>(); }};
} // namespace
