// The editor's theme and settings operations: the stored theme at construction, built-in themes
// from the settings panel, theme files from the import chooser or a drop, the themes folder.
#include "ui/Editor.h"

#include "ui/ThemeFiles.h"
#include "ui/widgets/TextField.h"

namespace vastrel::ui
{
void Editor::restoreTheme()
{
    // Nothing is written here: a stored name that cannot be shown stays in the file until the user
    // chooses a theme.
    themeName = applyStoredTheme(themeName, settingsStore->getValue("themeJson"));
}

void Editor::selectTheme(const juce::String& key)
{
    applyTheme(applyBuiltInThemeOrDark(key), {});
    showNewTheme();
}

void Editor::applyTheme(const juce::String& name, const juce::String& json)
{
    themeName = name;
    updateOpacity();
    settingsStore->setValue("themeName", name);
    // A built-in theme keeps the last custom theme's text, so choosing "custom" again finds it.
    if (json.isNotEmpty())
        settingsStore->setValue("themeJson", json);
    settingsStore->saveIfNeeded();
    settingsPanel.setTheme(themeName);
}

// Painters read the palette as they paint; labels and text fields keep colours of their own.
void Editor::showNewTheme()
{
    recolourLabels(content);
    widgets::restyleTextFields(content);
    repaint();
}

void Editor::loadThemeFile(const juce::File& file)
{
    juce::String text;
    if (const auto applied = applyThemeFile(file, text); applied.failed())
    {
        // The user asked for this file: a theme that silently stays as it was looks like a fault.
        presetActions.getDialogs().reportProblem("Theme not imported", applied.getErrorMessage());
        return;
    }

    // The store keeps the text itself: the theme survives the file being changed or deleted.
    applyTheme("custom", text);
    showNewTheme();
}

void Editor::chooseThemeJson()
{
    writeCustomThemeTemplate();

    presetActions.getDialogs().chooseThemeFile(themesFolder(),
                                               [safe = juce::Component::SafePointer<Editor>(this)](juce::File chosen)
                                               {
                                                   if (safe != nullptr)
                                                       safe->loadThemeFile(chosen);
                                               });
}

void Editor::revealThemesFolder()
{
    writeCustomThemeTemplate();
    themesFolder().revealToUser();
}

void Editor::writeCustomThemeTemplate()
{
    ui::writeCustomThemeTemplate(themesFolder());
}
} // namespace vastrel::ui
