#pragma once

// An editor in a window, as a user's keys and pointer reach it, with the text fields that the focus
// tests open and type into.
#include "EditorWindowFixture.h"
#include "MenuInput.h"
#include "WindowSystemEvents.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "support/RepaintCounter.h"
#include "ui/EditorFocusTraverser.h"
#include "ui/Header.h"
#include "ui/SettingsStore.h"
#include "ui/views/BrowseViewImpl.h"
#include "ui/widgets/AmpEnvelopePanel.h"
#include "ui/widgets/BipolarBar.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/RouteSwitch.h"
#include "ui/widgets/ValueChip.h"
#include "ui/widgets/VoiceFilterPanel.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vastrel::test
{
using vastrel::VastrelAudioProcessor;
using vastrel::ui::Editor;

// What a stray key could destroy: every parameter, the preset's name and the modified mark.
struct EditState
{
    std::vector<float> values;
    juce::String name, shownName;
    bool dirty = false;
};

inline EditState editStateOf(VastrelAudioProcessor& processor, Editor& editor)
{
    EditState state;
    for (auto* parameter : processor.getParameters())
        state.values.push_back(parameter->getValue());
    state.name = processor.getPresetName();
    state.shownName = editor.getHeader().getNavigationStrip().getDisplayedName();
    state.dirty = processor.isPresetDirty();
    return state;
}

// What differs between two states, one item a line; empty when nothing does.
inline juce::String differences(VastrelAudioProcessor& processor, const EditState& before, const EditState& after)
{
    juce::StringArray lines;
    const auto& parameters = processor.getParameters();
    for (size_t i = 0; i < before.values.size() && i < after.values.size(); ++i)
        if (before.values[i] != after.values[i])
            lines.add(parameters[static_cast<int>(i)]->getName(64) + ": " + juce::String(before.values[i]) + " -> " +
                      juce::String(after.values[i]));
    if (before.name != after.name || before.shownName != after.shownName || before.dirty != after.dirty)
        lines.add("preset " + before.shownName + " -> " + after.shownName);
    return lines.joinIntoString("\n");
}

inline juce::String describe(const juce::Component* component)
{
    if (component == nullptr)
        return "nothing";
    const auto title = component->getTitle().isNotEmpty() ? component->getTitle() : component->getName();
    return juce::String(typeid(*component).name()) + " \"" + title + "\"";
}

// A tab stop as the tables below know it: its accessible title, else its name, else its kind.
inline std::string stopLabel(const juce::Component& component)
{
    if (component.getTitle().isNotEmpty())
        return component.getTitle().toStdString();
    if (component.getName().isNotEmpty())
        return component.getName().toStdString();
    if (dynamic_cast<const vastrel::ui::views::BrowseView*>(&component) != nullptr)
        return "BrowseView";
    if (dynamic_cast<const juce::TextEditor*>(&component) != nullptr)
        return "TextEditor";
    if (dynamic_cast<const vastrel::ui::widgets::BipolarBar*>(&component) != nullptr)
        return "BipolarBar";
    if (dynamic_cast<const vastrel::ui::widgets::RouteSwitch*>(&component) != nullptr)
        return "RouteSwitch";
    return std::string("unnamed ") + typeid(component).name();
}

inline juce::Component* focused()
{
    return juce::Component::getCurrentlyFocusedComponent();
}

// The keys that reach a window because nothing inside it used them, as long as this lives. Heard
// before the window's own listeners, and left to them.
class KeysReachingWindow : public juce::KeyListener
{
public:
    explicit KeysReachingWindow(juce::Component& window) : watched(&window) { window.addKeyListener(this); }

    ~KeysReachingWindow() override
    {
        if (watched != nullptr)
            watched->removeKeyListener(this);
    }

    bool keyPressed(const juce::KeyPress& key, juce::Component*) override
    {
        heard.add(key.getTextDescription());
        return false;
    }

    juce::StringArray heard;

private:
    juce::Component::SafePointer<juce::Component> watched;
};

// An editor in a window, as a user's keys and pointer reach it.
class EditorFocus : public EditorInWindow
{
public:
    vastrel::ui::EditorCanvas& canvas() { return *editor->getCanvas(); }
    juce::Component& gear() { return editor->getHeader().getSettingsButton(); }
    juce::Component& browseButton() { return editor->getHeader().getNavigationStrip().getBrowseButton(); }
    juce::Component& matrixButton() { return editor->getFooter().getMatrixButton(); }
    vastrel::ui::widgets::KnobWidget& dcwKnob() { return canvas().getOscCard(1).getDcwKnob(); }

    juce::Component* legatoToggle()
    {
        for (auto* child : editor->getHeader().getChildren())
            if (child->getName() == "LEGATO")
                return child;
        return nullptr;
    }

    // The knob's menu item as a user picks it with the mouse: the press focuses the knob, the
    // menu's window takes the system focus and gives it back when it closes.
    void revealInMatrixFrom(vastrel::ui::widgets::KnobWidget& knob)
    {
        input.click(knob);
        auto* peer = window.getPeer();
        peer->handleFocusLoss();
        knob.handleMenuResult(7);
        peer->handleFocusGain();
    }

    // A text field of the window, as the tests open it and type into it: a control's value field,
    // the preset name's rename, the browser's search box, the save-as dialog's name.
    struct TextFieldCase
    {
        juce::String name;
        std::function<void()> open;                   // from the state the field starts on
        std::function<juce::TextEditor*()> openField; // none once it is closed
        juce::String typed;
        // What the field sets: as it was before the typing, and as the typed text sets it. The
        // search box sets its list as each key is typed, so for it the two are one.
        std::function<bool()> showsStart, showsTyped;
        std::function<juce::String()> state; // what the field sets, for a failure's message
        juce::Component* keysAfter;          // where a commit leaves the keys
        bool commitsBeforeAScaleStep = true; // false: nothing to commit, it stays open with its text
    };

    TextFieldCase valueField(const char* name, std::function<void()> open,
                             std::function<vastrel::ui::widgets::TypedValueField*()> openField, const char* parameterID,
                             float start, const char* typed, float expected, juce::Component* keysAfter)
    {
        const auto parameterIs = [this, parameterID](float value) -> std::function<bool()>
        {
            return [this, parameterID, value]
            { return std::abs(rawValue(processor, parameterID) - value) <= std::abs(value) * 1.0e-4f + 1.0e-5f; };
        };
        return {name,
                [this, parameterID, start, open]
                {
                    setParameter(processor, parameterID, start);
                    editor->getHeader().refreshTempo();
                    open();
                },
                [openField]() -> juce::TextEditor* { return openField(); },
                typed,
                parameterIs(start),
                parameterIs(expected),
                [this, parameterID]
                { return juce::String(parameterID) + " = " + juce::String(rawValue(processor, parameterID)); },
                keysAfter};
    }

    // A value field of every kind: knobs (one with its box in the card), chips of a card and of the
    // header, the drive thumbnail and the tempo display.
    std::vector<TextFieldCase> valueFields()
    {
        using vastrel::ui::widgets::VoiceFilterPanel;
        auto* level = &canvas().getOscCard(1).getLevelKnob();
        auto* cutoff = &canvas().getFilterCard().getKnob(VoiceFilterPanel::cutoffKnob);
        auto* semi = &canvas().getOscCard(1).getSemiChip();
        auto* thumbnail = &canvas().getDriveCard().getThumbnail();
        auto* tempo = &editor->getHeader().getTempoDisplay();
        auto* glide = headerChip(*editor, "glideTime");
        auto* master = headerChip(*editor, "outputGain");
        if (glide == nullptr || master == nullptr)
        {
            ADD_FAILURE() << "the header's GLIDE or MASTER chip is missing";
            return {};
        }
        return {
            valueField(
                "OSC 1 LEVEL knob", [level] { level->enterEditMode(); }, [level] { return level->getInlineEditor(); },
                "osc1Level", -6.0f, "-12", -12.0f, level),
            valueField(
                "CUTOFF knob, its box in the card", [cutoff] { cutoff->enterEditMode(); },
                [cutoff] { return cutoff->getInlineEditor(); }, "filterCutoff", 1000.0f, "440", 440.0f, cutoff),
            valueField(
                "SEMI chip", [semi] { semi->beginInlineEdit(); }, [semi] { return semi->getInlineEditor(); },
                "osc1Semitone", 3.0f, "5", 5.0f, semi),
            valueField(
                "drive thumbnail", [thumbnail] { thumbnail->openValueEditor(); },
                [thumbnail] { return thumbnail->getValueEditor(); }, "drive", 6.0f, "12", 12.0f, editor.get()),
            valueField(
                "GLIDE chip", [glide] { glide->beginInlineEdit(); }, [glide] { return glide->getInlineEditor(); },
                "glideTime", 0.25f, "100", 0.1f, glide),
            valueField(
                "MASTER chip", [master] { master->beginInlineEdit(); }, [master] { return master->getInlineEditor(); },
                "outputGain", -6.0f, "-3", -3.0f, master),
            valueField(
                "tempo display", [tempo] { tempo->beginEdit(); }, [tempo] { return tempo->getInlineEditor(); },
                "lfoSyncBpm", 120.0f, "98.5", 98.5f, tempo),
        };
    }

    // Every kind of field that closes on a click outside it, opened as a user opens it: a knob's
    // box by a click and Return and by its menu's "Enter value..." picked with the mouse, a chip's,
    // the drive curve's and the tempo's by a double-click, and the rename by a click on the name.
    std::vector<TextFieldCase> fieldsOpenedAsUsersOpenThem()
    {
        using vastrel::ui::widgets::VoiceFilterPanel;
        auto* cutoff = &canvas().getFilterCard().getKnob(VoiceFilterPanel::cutoffKnob);
        auto* level = &canvas().getOscCard(1).getLevelKnob();
        auto* thumbnail = &canvas().getDriveCard().getThumbnail();
        auto* tempo = &editor->getHeader().getTempoDisplay();
        auto* glide = headerChip(*editor, "glideTime");
        if (glide == nullptr)
        {
            ADD_FAILURE() << "the header's GLIDE chip is missing";
            return {};
        }
        return {
            valueField(
                "CUTOFF knob, by a click and Return",
                [this, cutoff]
                {
                    input.click(*cutoff);
                    input.key(juce::KeyPress::returnKey);
                },
                [cutoff] { return cutoff->getInlineEditor(); }, "filterCutoff", 1000.0f, "440", 440.0f, cutoff),
            valueField(
                "OSC 1 LEVEL knob, by its menu's Enter value...",
                [this, level]
                {
                    const auto menu = rightClickForMenu(input, *level);
                    ASSERT_TRUE(menu.has_value()) << "no menu";
                    EXPECT_TRUE(pickWithTheMouse(*menu, "Enter value...", window));
                },
                [level] { return level->getInlineEditor(); }, "osc1Level", -6.0f, "-12", -12.0f, level),
            valueField(
                "GLIDE chip, by a double-click", [this, glide] { input.doubleClick(*glide); },
                [glide] { return glide->getInlineEditor(); }, "glideTime", 0.25f, "100", 0.1f, glide),
            valueField(
                "drive curve, by a double-click", [this, thumbnail] { input.doubleClick(*thumbnail); },
                [thumbnail] { return thumbnail->getValueEditor(); }, "drive", 6.0f, "12", 12.0f, editor.get()),
            valueField(
                "tempo, by a double-click", [this, tempo] { input.doubleClick(*tempo); },
                [tempo] { return tempo->getInlineEditor(); }, "lfoSyncBpm", 120.0f, "98.5", 98.5f, tempo),
            presetNameField(),
        };
    }

    // The rename opens on a click on the preset's name, all of it selected; a commit leaves the keys
    // with the editor.
    TextFieldCase presetNameField()
    {
        auto& strip = editor->getHeader().getNavigationStrip();
        const auto nameIs = [this](const char* name) -> std::function<bool()>
        { return [this, name] { return processor.getPresetName() == name; }; };
        return {"preset name",
                [this, &strip]
                {
                    editor->renameCurrentPreset("murk line");
                    input.click(strip,
                                vastrel::ui::widgets::PresetNavStrip::layoutFor(strip.getWidth(), strip.getHeight())
                                    .name.getCentre()
                                    .toFloat());
                },
                [&strip]() -> juce::TextEditor* { return strip.getRenameEditor(); },
                "bass one",
                nameIs("murk line"),
                nameIs("bass one"),
                [this] { return "preset name " + processor.getPresetName().quoted(); },
                editor.get()};
    }

    // The search box, clicked in the open browser. Its list follows each key; it has nothing to
    // commit and keeps the keys.
    TextFieldCase searchBoxField()
    {
        auto& box = editor->getBrowser()->getImpl().getList().getSearchBox();
        const auto listsAcidRunnerAlone = [this] { return listedPresets() == "acid runner"; };
        return {"browser's search box",
                [this, &box]
                {
                    editor->setOverlay(Editor::browserOverlay);
                    box.setText({}, juce::sendNotification);
                    input.click(box);
                },
                [this, &box]() -> juce::TextEditor*
                {
                    const bool open = editor->getCurrentOverlay() == Editor::browserOverlay && box.isShowing() &&
                                      box.hasKeyboardFocus(false);
                    return open ? &box : nullptr;
                },
                "acid",
                listsAcidRunnerAlone,
                listsAcidRunnerAlone,
                [this] { return "listed: " + listedPresets(); },
                &box,
                false};
    }

    // The name of "Save preset as…", asked for in a window of its own; Return saves the preset under
    // it in the user folder.
    TextFieldCase saveAsNameField()
    {
        const auto userPresets = []
        { return userPresetFolder().findChildFiles(juce::File::findFiles, false, "*.xml"); };
        return {"save-as dialog's name",
                [this]
                {
                    userPresetFolder().deleteRecursively();
                    editor->getHeader().getNavigationStrip().handleMenuResult(
                        vastrel::ui::widgets::PresetNavStrip::saveAsItem);
                    runPostedMessages(); // the field's opening text arrives once more
                    if (auto* field = saveAsDialogField())
                        takeSystemFocus(*field);
                },
                [] { return saveAsDialogField(); },
                "abc",
                [userPresets] { return userPresets().isEmpty(); },
                {}, // what a Return saves is the dialog's own test's table
                [userPresets]
                {
                    juce::StringArray names;
                    for (const auto& file : userPresets())
                        names.add(file.getFileName());
                    return "user presets: " + names.joinIntoString(", ");
                },
                nullptr};
    }

    // Every field the window's scale keys reach: the value fields, the rename and the search box.
    std::vector<TextFieldCase> windowTextFields()
    {
        auto fields = valueFields();
        fields.push_back(presetNameField());
        fields.push_back(searchBoxField());
        return fields;
    }

    static juce::TextEditor* saveAsDialogField()
    {
        auto* dialog = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
        return dialog != nullptr ? dialog->getTextEditor("name") : nullptr;
    }

    static juce::File userPresetFolder() { return vastrel::ui::userPresetFolder(); }

    // The browser's list, its presets' names in order.
    juce::String listedPresets()
    {
        juce::StringArray names;
        for (const auto* entry : editor->getBrowser()->getImpl().getList().getEntries())
            names.add(entry != nullptr ? entry->displayName : "<null>");
        return names.joinIntoString(", ");
    }

    // Starts from the design with nothing open, opens the field from its start and types its text
    // by the keys. Null when the field did not open with the keys or did not take the text.
    juce::TextEditor* openAndType(const TextFieldCase& field)
    {
        closeEverything();
        field.open();
        // A field sets its opening text once more when a posted message arrives, over anything
        // typed before: a user cannot type that fast.
        runPostedMessages();
        auto* typing = field.openField();
        if (typing == nullptr || ! typing->hasKeyboardFocus(false))
            return nullptr;
        input.type(field.typed);
        runPostedMessages(); // the search box's list follows its text through a posted message
        return typing->getText() == field.typed ? typing : nullptr;
    }

    // The field tells of its keys and of its focus loss through posted messages.
    static bool fieldCloses(const std::function<juce::TextEditor*()>& openField)
    {
        return runUntil([&openField] { return openField() == nullptr; });
    }

    // Back to the design with nothing open and the keys on the editor.
    void closeEverything()
    {
        input.key(juce::KeyPress::escapeKey); // an open value box
        input.key(juce::KeyPress::escapeKey); // an overlay
        editor->setOverlay(Editor::noOverlay);
        editor->grabKeyboardFocus();
    }

    // The scope of the keys holds the focus: the open overlay, or the design.
    bool focusIsWhereTheUserLooks()
    {
        auto& scope = editor->getFocusScope();
        return focused() == &scope || scope.isParentOf(focused());
    }
};

// Where the editor's window lies: in a window of its own on the desktop, as the standalone shows
// it, or inside a host's window, as a host shows a plug-in: a window of this process that the
// toolkit did not make (JUCE-based hosts and the rest alike: the plug-in's toolkit is its own).
enum class WindowAround
{
    nothing,
    aHostsWindow,
};

inline std::string nameOf(const ::testing::TestParamInfo<WindowAround>& info)
{
    return info.param == WindowAround::nothing ? "InAWindowOfItsOwn" : "InsideAHostsWindow";
}

// The focus tests wherever the editor's window lies. Inside a host's window the window manager
// gives the host's window the system's focus at each press, before the press reaches the editor's
// window (as openbox does at each click on a window it manages, and the toolkit then hears of the
// loss first); another editor beside this one lies in a host's window of its own too.
class EditorFocusInEitherWindow : public EditorFocus, public ::testing::WithParamInterface<WindowAround>
{
public:
    void TearDown() override
    {
        EditorFocus::TearDown();
        for (const auto host : hostWindows)
            SecondXConnection::get().closeWindow(host);
        hostWindows.clear();
    }

    void* windowParent() override
    {
        if (! insideAHostsWindow())
            return nullptr;
        return reinterpret_cast<void*>(openHostWindow(input, window, {0, 0, editor->getWidth(), editor->getHeight()}));
    }

    bool insideAHostsWindow() const { return GetParam() == WindowAround::aHostsWindow; }

    // Another instance's editor in a window of its own, beside this one's (showBeside).
    struct OtherEditor
    {
        VastrelAudioProcessor processor;
        std::unique_ptr<Editor> editor = openEditorOf(processor);
        juce::Component window;
        WindowInput input{window};

        ~OtherEditor() { window.removeFromDesktop(); }
    };

    std::unique_ptr<OtherEditor> openEditorBeside()
    {
        auto other = std::make_unique<OtherEditor>();
        other->window.addAndMakeVisible(*other->editor);
        other->window.setSize(other->editor->getWidth(), other->editor->getHeight());
        showBeside(other->window, other->input);
        return other;
    }

    // Shows `otherWindow` (holding another editor) beside this editor's window, as a host shows a
    // second instance's, and has `otherInput` bring its presses as the window manager lets them
    // reach it: a window of its own comes to the front with the system's focus first.
    void showBeside(juce::Component& otherWindow, WindowInput& otherInput)
    {
        const auto area = otherWindow.getBounds().withPosition(window.getScreenBounds().getRight() + 8, 0);
        if (insideAHostsWindow())
        {
            otherWindow.setTopLeftPosition(0, 0);
            otherWindow.addToDesktop(0, reinterpret_cast<void*>(openHostWindow(otherInput, otherWindow, area)));
        }
        else
        {
            otherWindow.setBounds(area);
            otherWindow.addToDesktop(0);
            otherInput.beforeEachPress = [&otherWindow] { otherWindow.getPeer()->toFront(true); };
        }
        otherWindow.setVisible(true);
    }

    // The host's windows, in the order they were opened.
    std::vector<unsigned long> hostWindows;

private:
    // A press on the window inside: the window manager gives the host's window the focus, the
    // toolkit hears the loss, then takes the press, bringing its window to the front first.
    unsigned long openHostWindow(WindowInput& pressesFor, juce::Component& windowInside, juce::Rectangle<int> area)
    {
        const auto host = SecondXConnection::get().openWindowWithTheFocus(area);
        hostWindows.push_back(host);
        pressesFor.beforeEachPress = [host, &windowInside]
        {
            SecondXConnection::get().giveFocusTo(host);
            handleWindowSystemEventsBeforePostedMessages();
            if (auto* peer = windowInside.getPeer())
                peer->toFront(true);
        };
        return host;
    }
};
} // namespace vastrel::test
