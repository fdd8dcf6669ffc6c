#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vastrel::ui
{
// The 32 colour roles every painter reads, grouped as in a theme file: group.key (bg.surface2,
// accent.modRing, control.fillActive ...). Members are in slot order, the order of a ThemeRecord.
struct ThemeColours
{
    struct Background
    {
        juce::Colour ground, surface, surface2, panel;
    };
    struct Border
    {
        juce::Colour hair, focus;
    };
    struct Text
    {
        juce::Colour primary, secondary, tertiary, disabled;
    };
    struct Accent
    {
        juce::Colour primary, primaryText, hero, selection, modRing, ember, live;
    };
    struct Semantic
    {
        juce::Colour warn, error;
    };
    struct Source
    {
        juce::Colour velocity, key, modwheel, aftertouch, lfo1, dcw1, dcw2;
    };
    struct Control
    {
        juce::Colour fill, fillActive, border, borderHover, text, value;
    };

    Background bg;
    Border border;
    Text text;
    Accent accent;
    Semantic semantic;
    Source source;
    Control control;
};

constexpr int themeRoleCount = 32;

// The process-wide palette, shared by every editor of the process. It changes only through
// applyThemeRecord, applyBuiltInTheme and applyThemeJson, on the message thread; painters read it at
// paint time so a theme change shows at their next repaint.
extern const ThemeColours& themeColours;

// The palette as static initialisation sets it: the "dark" colours with the control group derived
// from them (its fillActive and border differ from the "dark" record).
const ThemeColours& startUpThemeColours();

// Washes drawn over a role colour; fixed at start-up, no theme changes them.
extern const juce::Colour overlayHover;
extern const juce::Colour overlayPressed;
extern const juce::Colour overlayToggled;
extern const juce::Colour overlayDisabled;

// The editor's layout grid keeps the start-up text colour whatever theme is applied.
extern const juce::Colour layoutGridColour;

// A role's names in a theme file: the group object and the property inside it.
struct ThemeRoleName
{
    const char* group;
    const char* key;
};

// The 32 roles in slot order.
extern const std::array<ThemeRoleName, themeRoleCount> themeRoleNames;

// The palette's colour in a slot (0..31); transparent black outside.
juce::Colour themeColourAt(int slot);

struct ThemeRecord
{
    const char* key;                                  // stored in the settings
    const char* displayName;                          // shown in the theme list
    std::array<juce::uint32, themeRoleCount> colours; // 0xRRGGBB in slot order
};

// The 18 built-in themes; the order is the settings panel's list order.
extern const std::array<ThemeRecord, 18> builtInThemes;

// The "dark" record, which also stands in for every role a theme file leaves out.
const ThemeRecord& darkThemeRecord();

// Copies the record's 32 colours into the palette, each made opaque.
void applyThemeRecord(const ThemeRecord& record);

// Applies the built-in theme with exactly this key ("untitled" gives "velvetReactor");
// false, and nothing changes, when there is none.
bool applyBuiltInTheme(const juce::String& key);

// Replaces the palette from a parsed theme: the "dark" record first, then every role the JSON sets
// validly. A value that is not an object leaves the palette alone and returns false with
// "Theme JSON must be an object." in `error` (when given).
bool applyThemeJson(const juce::var& json, juce::String* error = nullptr);

// Sets `role` from json[group][key] when that holds a valid colour text, else leaves it alone.
void readThemeColour(const juce::var& json, const char* group, const char* key, juce::Colour& role);

// Reads "#RRGGBB", "RRGGBB", "#AARRGGBB" or "AARRGGBB" (the "#" optional, blanks around ignored);
// false, and `colour` untouched, for any other length.
bool parseThemeColour(const juce::var& value, juce::Colour& colour);
} // namespace vastrel::ui
