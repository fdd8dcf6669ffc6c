#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The toolkit sheet is a set of pages, each a component that shows one group of the interface's
// pieces. A page registers itself from its own file (tests/tools/sheet/), so that the groups
// grow apart without touching each other:
//     const vastrel::sheet::PageRegistration knobsPage{"knobs", [] { return std::make_unique<KnobsPage>(); }};
// A page sizes itself in its constructor and owns whatever it needs (a processor included).
namespace vastrel::sheet
{
using PageFactory = std::function<std::unique_ptr<juce::Component>()>;

struct Page
{
    juce::String name;
    PageFactory create;
};

struct PageRegistration
{
    PageRegistration(const char* name, PageFactory create);
};

// Every registered page, sorted by name.
std::vector<Page> registeredPages();

// Text from UTF-8 bytes (a juce::String made from a const char* is ASCII only).
inline juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// The editor recolours every label after a theme change (combo boxes show their text in one); the
// look-and-feel itself sets no colour ids. The sheet does it too, so that it shows what the editor
// shows: on every page once it is built, and on a control before a page takes its picture.
void recolourLabels(juce::Component& component);

// One line of text in a text role, for a page's own captions.
void drawLabel(juce::Graphics& g, int role, juce::Colour colour, const juce::String& text, juce::Rectangle<int> area,
               juce::Justification justification = juce::Justification::centredLeft);
} // namespace vastrel::sheet
