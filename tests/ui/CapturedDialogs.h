#pragma once

#include "processor/VastrelAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/PresetDialogs.h"

#include <functional>
#include <memory>

namespace vastrel::test
{
// What the editor asked and told the user, in place of its windows.
struct Conversation
{
    juce::StringArray problems; // "title: message"
    juce::File chooserFolder;
    std::function<void(juce::File)> pendingChoice;
};

class CapturedDialogs : public ui::PresetDialogs
{
public:
    explicit CapturedDialogs(Conversation& toRecord) : conversation(toRecord) {}

    void askForName(const juce::String&, std::function<void(juce::String)>) override {}
    void confirmReplace(const juce::File&, std::function<void()>) override {}
    void chooseFile(const juce::File&, std::function<void(juce::File)>) override {}
    void chooseThemeFile(const juce::File& folder, std::function<void(juce::File)> onChosen) override
    {
        conversation.chooserFolder = folder;
        conversation.pendingChoice = std::move(onChosen);
    }
    void reportProblem(const juce::String& title, const juce::String& message) override
    {
        conversation.problems.add(title + ": " + message);
    }
    void revealFolder(const juce::File&) override {}

private:
    Conversation& conversation;
};

// An editor that sees no screen and whose dialogs the test answers for the user.
inline std::unique_ptr<ui::Editor> openEditorTalkingTo(VastrelAudioProcessor& processor, Conversation& user)
{
    return std::make_unique<ui::Editor>(
        processor, [](const juce::Component&) { return ui::ScreenSpace{}; }, std::make_unique<CapturedDialogs>(user));
}
} // namespace vastrel::test
