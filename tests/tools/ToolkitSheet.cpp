// Writes PNG sheets of the interface's pieces in one theme, for reviewing them by eye:
//   VastrelToolkitSheet [--page <name> | --page all] [--theme <built-in key | theme.json>]
//                       [--scale <factor>] [--out <file.png | folder>]
// Each page lives in its own file under sheet/. One page writes one file; with "all" (the
// default) every page lands in the output folder as toolkit-sheet-<page>-<theme>.png.
#include "SheetPages.h"
#include "support/Snapshot.h"
#include "ui/BoundedJson.h"
#include "ui/ThemeColours.h"

#include <iostream>

namespace
{
using namespace vastrel::ui;

bool applyTheme(const juce::String& theme)
{
    // A built-in key wins over a file with the same name.
    if (applyBuiltInTheme(theme))
        return true;

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(theme);
    // Otherwise the name is a path from the working directory; a missing file or a JSON that
    // applyThemeJson rejects fails.
    return file.existsAsFile() && applyThemeJson(parseBoundedJsonFile(file));
}

juce::String argumentAfter(const juce::StringArray& arguments, const juce::String& name, const juce::String& fallback)
{
    const int index = arguments.indexOf(name);
    // The value after the first occurrence of name; a missing flag, or one given last, yields the
    // fallback.
    return index >= 0 && index + 1 < arguments.size() ? arguments[index + 1] : fallback;
}

void printUsage(const std::vector<vastrel::sheet::Page>& pages)
{
    std::cout << "VastrelToolkitSheet [--page <name> | all] [--theme <built-in key | theme.json>] [--scale <factor>]\n"
                 "                    [--out <file.png | folder>]\nPages:";
    for (const auto& page : pages)
        std::cout << " " << page.name;
    std::cout << "\nThemes:";
    for (const auto& record : builtInThemes)
        std::cout << " " << record.key;
    std::cout << "\n";
}

bool writePage(const vastrel::sheet::Page& page, const juce::File& out, float scale)
{
    // A fresh component for each page, so pages share no instance; it is destroyed after its
    // snapshot.
    auto component = page.create();
    vastrel::sheet::recolourLabels(*component);
    if (! vastrel::test::writeComponentPng(*component, out, scale))
    {
        std::cerr << "Could not write " << out.getFullPathName() << "\n";
        return false;
    }
    std::cout << out.getFullPathName() << "\n";
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));

    const auto pages = vastrel::sheet::registeredPages();
    if (arguments.contains("--help"))
    {
        printUsage(pages);
        return 0;
    }

    const auto pageName = argumentAfter(arguments, "--page", "all");
    const auto theme = argumentAfter(arguments, "--theme", "dark");
    // A value that is not a number reads as 0 and is rejected below.
    const auto scale = argumentAfter(arguments, "--scale", "1").getFloatValue();
    const auto here = juce::File::getCurrentWorkingDirectory();
    // Output names use the theme's stem, so "dark" stays "dark" and "themes/x.json" gives "x".
    const auto themeName = here.getChildFile(theme).getFileNameWithoutExtension();

    // Created before any theme is applied or any page built.
    const juce::ScopedJuceInitialiser_GUI juce;
    if (! applyTheme(theme))
    {
        std::cerr << "Unknown theme or unreadable theme file: " << theme << "\n";
        return 1;
    }
    if (scale <= 0.0f)
    {
        std::cerr << "The scale must be above 0.\n";
        return 1;
    }

    const auto fileNameFor = [&](const juce::String& page)
    { return "toolkit-sheet-" + page + "-" + themeName + ".png"; };

    if (pageName == "all")
    {
        // With all, --out names a folder; with one page it names the file, defaulting to the
        // page's name in the working directory.
        const auto folder = here.getChildFile(argumentAfter(arguments, "--out", "."));
        bool written = true;
        for (const auto& page : pages)
            written = writePage(page, folder.getChildFile(fileNameFor(page.name)), scale) && written;
        return written ? 0 : 1;
    }

    // The first page whose name matches exactly, case included, is written.
    for (const auto& page : pages)
        if (page.name == pageName)
            return writePage(page, here.getChildFile(argumentAfter(arguments, "--out", fileNameFor(page.name))), scale)
                       ? 0
                       : 1;

    std::cerr << "Unknown page: " << pageName << "\n";
    printUsage(pages);
    return 1;
}
