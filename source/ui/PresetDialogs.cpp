#include "ui/PresetDialogs.h"
#include "ui/QuotedText.h"

namespace vastrel::ui
{
namespace
{
// An alert over one editor. JUCE's modal state holds back the input of every other component of
// the process, which in a host includes the windows of the plug-in's other instances; this one
// lets through whatever lies outside the editor it covers. JUCE asks only the topmost modal
// component, so that one answers for every open alert of this kind: an editor stays held back
// while any alert over it is open.
class EditorAlertWindow : public juce::AlertWindow
{
public:
    EditorAlertWindow(const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon,
                      juce::Component& editorToCover)
        : juce::AlertWindow(title, message, icon, &editorToCover), editor(editorToCover)
    {
    }

    bool canModalEventBeSentToComponent(const juce::Component* target) override
    {
        const auto& modal = *juce::ModalComponentManager::getInstance();
        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (const auto* alert = dynamic_cast<const EditorAlertWindow*>(modal.getModalComponent(i)))
                if (alert->covers(target))
                    return false;
        return true;
    }

private:
    bool covers(const juce::Component* target) const { return target == &editor || editor.isParentOf(target); }

    juce::Component& editor;
};
} // namespace

AlertPresetDialogs::AlertPresetDialogs(juce::Component& parentToCover) : parent(parentToCover) {}

AlertPresetDialogs::~AlertPresetDialogs()
{
    // A window left open would outlive the look-and-feel it paints with. Deleting it cancels its
    // modal state; the cancel reaches no callback (they run for answers only).
    for (auto& window : windows)
        delete window.getComponent();
}

juce::AlertWindow& AlertPresetDialogs::openWindow(const juce::String& title, const juce::String& message,
                                                  juce::MessageBoxIconType icon)
{
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](const auto& w) { return w == nullptr; }),
                  windows.end());

    auto* window = new EditorAlertWindow(title, message, icon, parent);
    window->setLookAndFeel(&parent.getLookAndFeel());
    windows.emplace_back(window);
    return *window;
}

void AlertPresetDialogs::show(juce::AlertWindow& window, std::function<void(int)> onResult)
{
    window.enterModalState(true, juce::ModalCallbackFunction::create(std::move(onResult)), true);
}

void AlertPresetDialogs::askForName(const juce::String& initialName, std::function<void(juce::String)> onNamed)
{
    auto& window = openWindow("Save preset", "Name your preset", juce::MessageBoxIconType::NoIcon);
    window.addTextEditor("name", initialName, "Preset name:", false);
    window.addButton("Save", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window.addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    // The window is deleted after its callback, so the callback may still read its field.
    show(window,
         [safeWindow = juce::Component::SafePointer<juce::AlertWindow>(&window),
          onNamed = std::move(onNamed)](int result)
         {
             if (result != 1 || safeWindow == nullptr)
                 return;
             const auto name = safeWindow->getTextEditorContents("name").trim();
             if (name.isNotEmpty())
                 onNamed(name);
         });

    // A modal window gives the focus to its first button; the name is what the user types.
    if (auto* field = window.getTextEditor("name"))
    {
        // All of the name is selected as the dialog opens, so that typing replaces it; the toolkit
        // would select it anew each time the field has the keys again, after its own menu held them
        // (a click on a greyed item) too.
        field->setSelectAllWhenFocused(false);
        field->selectAll();
        field->addKeyListener(&nameChords);
        field->setExplicitFocusOrder(1);
        field->grabKeyboardFocus();
    }
}

void AlertPresetDialogs::confirmReplace(const juce::File& file, std::function<void()> onConfirmed)
{
    auto& window = openWindow("Replace preset?",
                              "The user folder already holds " + quoted(file.getFileName()) +
                                  ", saved from another preset. Replace it?",
                              juce::MessageBoxIconType::WarningIcon);
    window.addButton("Replace", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window.addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
    show(window,
         [onConfirmed = std::move(onConfirmed)](int result)
         {
             if (result == 1)
                 onConfirmed();
         });
}

void AlertPresetDialogs::reportProblem(const juce::String& title, const juce::String& message)
{
    auto& window = openWindow(title, message, juce::MessageBoxIconType::WarningIcon);
    window.addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey), juce::KeyPress(juce::KeyPress::escapeKey));
    show(window, [](int) {});
}

bool AlertPresetDialogs::wantsJuceFileChooser()
{
    return juce::SystemStats::getEnvironmentVariable("VASTREL_JUCE_FILE_CHOOSER", {}).trim() == "1";
}

void AlertPresetDialogs::chooseFile(const juce::File& folder, std::function<void(juce::File)> onChosen)
{
    launchChooser("Load Vastrel preset", folder, "*.xml", std::move(onChosen));
}

void AlertPresetDialogs::chooseThemeFile(const juce::File& folder, std::function<void(juce::File)> onChosen)
{
    launchChooser("Import Vastrel theme", folder, "*.json", std::move(onChosen));
}

void AlertPresetDialogs::launchChooser(const juce::String& title, const juce::File& folder, const juce::String& pattern,
                                       std::function<void(juce::File)> onChosen)
{
    // Held by its own completion callback, so it lives until the dialog is done.
    auto chooser = std::make_shared<juce::FileChooser>(title, folder, pattern, ! wantsJuceFileChooser());
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [chooser, onChosen = std::move(onChosen)](const juce::FileChooser& done)
                         {
                             const auto file = done.getResult();
                             if (file != juce::File())
                                 onChosen(file);
                         });
}

void AlertPresetDialogs::revealFolder(const juce::File& folder)
{
    folder.revealToUser();
}
} // namespace vastrel::ui
