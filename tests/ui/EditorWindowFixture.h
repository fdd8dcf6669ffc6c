#pragma once

#include "EditorFixture.h"
#include "UiEvents.h"
#include "WindowInput.h"

#include <memory>

namespace vastrel::test
{
// An editor in a window of its own (as a host's window or the standalone's holds it), with the
// window's keyboard focus. Skips without an X server.
class EditorInWindow : public EditorFixture
{
public:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (! hasDisplay())
            GTEST_SKIP() << "the keyboard focus of a window needs an X server";
        show(openEditor());
        window.addToDesktop(0, windowParent());
        window.setVisible(true);
        ASSERT_TRUE(waitForWindowFocus(window));
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        editor.reset();
        EditorFixture::TearDown();
    }

    // Puts `newEditor` in the window in place of the one there, which goes.
    void show(std::unique_ptr<ui::Editor> newEditor)
    {
        if (editor != nullptr)
            window.removeChildComponent(editor.get());
        editor = std::move(newEditor);
        window.addAndMakeVisible(*editor);
        window.setSize(editor->getWidth(), editor->getHeight());
    }

    // The native window to open the editor's window in: none, a window of its own on the desktop.
    virtual void* windowParent() { return nullptr; }

    juce::Component window;
    std::unique_ptr<ui::Editor> editor;
    WindowInput input{window};
};
} // namespace vastrel::test
