/*
 * Holds the process-wide colour palette and the ways of filling it. A table of 32 accessor
 * functions turns a slot number into a reference to one grouped ThemeColours member, and the
 * role-name table and every ThemeRecord list their colours in that same slot order. The palette
 * lives in a function-local static that palette() creates from the start-up palette on first use,
 * and themeColours, themeColourAt and the apply functions all reach that one object.
 * applyThemeRecord copies a record slot by slot, applyBuiltInTheme finds a record by key, and
 * applyThemeJson resets to the dark record before parseThemeColour reads each role from JSON text.
 */
#include "ui/ThemeColours.h"

namespace vastrel::ui
{
namespace
{
// One slot of the palette as a function, so that the role table can walk the grouped record.
using RoleAccessor = juce::Colour& (*)(ThemeColours&);

// Both template arguments are pointers to members: group selects the sub-record inside
// ThemeColours and key selects the colour inside that sub-record. Each instantiation is therefore
// a plain function that fits RoleAccessor.
template <auto group, auto key> juce::Colour& roleIn(ThemeColours& palette)
{
    return (palette.*group).*key;
}

using T = ThemeColours;

// Slot i of this table, themeRoleNames[i] and ThemeRecord::colours[i] must name the same role.
// Adding, removing or moving an entry here without doing the same in the other two makes records
// and theme files fill the wrong colour.
const std::array<RoleAccessor, themeRoleCount> roleAccessors{{
    roleIn<&T::bg, &T::Background::ground>,     roleIn<&T::bg, &T::Background::surface>,
    roleIn<&T::bg, &T::Background::surface2>,   roleIn<&T::bg, &T::Background::panel>,
    roleIn<&T::border, &T::Border::hair>,       roleIn<&T::border, &T::Border::focus>,
    roleIn<&T::text, &T::Text::primary>,        roleIn<&T::text, &T::Text::secondary>,
    roleIn<&T::text, &T::Text::tertiary>,       roleIn<&T::text, &T::Text::disabled>,
    roleIn<&T::accent, &T::Accent::primary>,    roleIn<&T::accent, &T::Accent::primaryText>,
    roleIn<&T::accent, &T::Accent::hero>,       roleIn<&T::accent, &T::Accent::selection>,
    roleIn<&T::accent, &T::Accent::modRing>,    roleIn<&T::accent, &T::Accent::ember>,
    roleIn<&T::accent, &T::Accent::live>,       roleIn<&T::semantic, &T::Semantic::warn>,
    roleIn<&T::semantic, &T::Semantic::error>,  roleIn<&T::source, &T::Source::velocity>,
    roleIn<&T::source, &T::Source::key>,        roleIn<&T::source, &T::Source::modwheel>,
    roleIn<&T::source, &T::Source::aftertouch>, roleIn<&T::source, &T::Source::lfo1>,
    roleIn<&T::source, &T::Source::dcw1>,       roleIn<&T::source, &T::Source::dcw2>,
    roleIn<&T::control, &T::Control::fill>,     roleIn<&T::control, &T::Control::fillActive>,
    roleIn<&T::control, &T::Control::border>,   roleIn<&T::control, &T::Control::borderHover>,
    roleIn<&T::control, &T::Control::text>,     roleIn<&T::control, &T::Control::value>,
}};

// Forces full alpha whatever the top byte held: 0x1C2122 becomes 0xFF1C2122, and so does
// 0x801C2122.
juce::Colour opaque(juce::uint32 rgb)
{
    return juce::Colour(0xff000000u | (rgb & 0x00ffffffu));
}

// Before any theme is applied: the "dark" colours for bg to source, and the control group derived
// from them rather than taken from the record (its fillActive and border differ from "dark").
ThemeColours startUpPalette()
{
    // Default-constructed colours are transparent black; the loop below overwrites every slot.
    ThemeColours palette;
    // The first built-in record supplies the start-up colours, so moving another record to the
    // front changes the start-up palette as well as the fallback that darkThemeRecord gives.
    const auto& dark = builtInThemes.front();
    // Fills all 32 slots, including the control group that the following lines then replace.
    for (size_t slot = 0; slot < roleAccessors.size(); ++slot)
        roleAccessors[slot](palette) = opaque(dark.colours[slot]);

    palette.control.fill = palette.bg.surface2;
    // brighter(0.08) scales the distance to white by 1 / 1.08 and truncates: 1C2122 gives 2C3132.
    palette.control.fillActive = palette.bg.surface2.brighter(0.08f);
    palette.control.border = palette.border.hair;
    palette.control.borderHover = palette.accent.primary;
    palette.control.text = palette.text.primary;
    palette.control.value = palette.accent.primary;
    return palette;
}

// One mutable palette for the process, copied from the start-up palette on the first call.
// themeColours binds to it at start-up, so every later call returns that same object and the apply
// functions change what themeColours shows.
ThemeColours& palette()
{
    static ThemeColours colours = startUpThemeColours();
    return colours;
}

// Maps one character to its hex value 0..15, in upper or lower case; returns -1 for anything else,
// which parseThemeColour then skips.
int hexDigitValue(juce::juce_wchar c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a') + 10;
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A') + 10;
    return -1;
}
} // namespace

// Kept apart from palette(): applying a theme writes only the mutable copy, so this stays the
// start-up palette for the life of the process.
const ThemeColours& startUpThemeColours()
{
    static const ThemeColours colours = startUpPalette();
    return colours;
}

// A const reference to the mutable palette: callers cannot write through it, yet they see every
// theme applied later.
const ThemeColours& themeColours = palette();

// Colours here are 0xAARRGGBB, so the top byte is the alpha: this is white at 0x12 of 0xFF, about
// 7 %.
const juce::Colour overlayHover{0x12ffffffu};
// Black at alpha 0x3D, about 24 %.
const juce::Colour overlayPressed{0x3d000000u};
// C7F500, not the C8F500 of accent.primary.
const juce::Colour overlayToggled{0x1fc7f500u};
// Black at alpha 0x66, 40 %.
const juce::Colour overlayDisabled{0x66000000u};
// Opaque F2F4E8, the dark record's text.primary, written out so later theme changes do not reach
// it.
const juce::Colour layoutGridColour{0xfff2f4e8u};

// The group and key strings are the property names that theme files use and that the template
// writer prints. Matching is exact, so renaming one here makes existing files' value for that role
// ignored, leaving the dark colour.
const std::array<ThemeRoleName, themeRoleCount> themeRoleNames{{
    {"bg", "ground"},      {"bg", "surface"},          {"bg", "surface2"},       {"bg", "panel"},
    {"border", "hair"},    {"border", "focus"},        {"text", "primary"},      {"text", "secondary"},
    {"text", "tertiary"},  {"text", "disabled"},       {"accent", "primary"},    {"accent", "primaryText"},
    {"accent", "hero"},    {"accent", "selection"},    {"accent", "modRing"},    {"accent", "ember"},
    {"accent", "live"},    {"semantic", "warn"},       {"semantic", "error"},    {"source", "velocity"},
    {"source", "key"},     {"source", "modwheel"},     {"source", "aftertouch"}, {"source", "lfo1"},
    {"source", "dcw1"},    {"source", "dcw2"},         {"control", "fill"},      {"control", "fillActive"},
    {"control", "border"}, {"control", "borderHover"}, {"control", "text"},      {"control", "value"},
}};

// clang-format off
const std::array<ThemeRecord, 18> builtInThemes{{
    {"dark",
     "Dark",
     {0x0B0B0A, 0x131617, 0x1C2122, 0x070808,
      0x556266, 0xD7FF37,
      0xF2F4E8, 0xC5CDD3, 0x97A4AD, 0x586264,
      0xC8F500, 0xEDFF77, 0xD7FF37, 0x1A2700, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x1C2122, 0x263032, 0x7A898E, 0xC8F500, 0xF2F4E8, 0xC8F500}},
    {"velvetReactor",
     "Velvet Reactor",
     {0x130018, 0x1F0028, 0x2A0035, 0x0A0010,
      0x7E5E88, 0xD7FF37,
      0xEEE4F2, 0xC8B8D0, 0x988CA5, 0x605068,
      0xBF6BFF, 0xE3C5FF, 0xD89AFF, 0x281245, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x2A0035, 0x3D004D, 0x988CA5, 0xBF6BFF, 0xEEE4F2, 0xBF6BFF}},
    {"limeAfterimage",
     "Lime Afterimage",
     {0x101800, 0x1A2700, 0x253600, 0x080C00,
      0x6E7C2E, 0xD7FF37,
      0xEEF2E2, 0xC8D0AE, 0x98A57E, 0x5E6840,
      0xC8F500, 0xEDFF77, 0xD7FF37, 0x2A3D00, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x253600, 0x344800, 0x98A57E, 0xC8F500, 0xEEF2E2, 0xC8F500}},
    {"dataOrchid",
     "Data Orchid",
     {0x0E0030, 0x18004A, 0x250070, 0x070018,
      0x6E5AB0, 0xD7FF37,
      0xE8E4F2, 0xBDB5D8, 0x8C85AB, 0x554F70,
      0x9B6FFF, 0xCFB5FF, 0xB98CFF, 0x1E0F4A, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x250070, 0x320099, 0x8C85AB, 0x9B6FFF, 0xE8E4F2, 0x9B6FFF}},
    {"bunkerBloom",
     "Bunker Bloom",
     {0x161616, 0x202020, 0x2D2D2D, 0x0D0D0D,
      0x6E6E6E, 0xD7FF37,
      0xEEEEEE, 0xC5C5C5, 0x979797, 0x5E5E5E,
      0xFF6AC1, 0xFFB5DE, 0xFF8FCD, 0x401029, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x2D2D2D, 0x3D3D3D, 0x979797, 0xFF6AC1, 0xEEEEEE, 0xFF6AC1}},
    {"terracottaPulse",
     "Terracotta Pulse",
     {0x1A0807, 0x2A1110, 0x3D1B19, 0x0F0504,
      0x8A4A40, 0xD7FF37,
      0xF2E8E6, 0xD3BBB6, 0xA28B83, 0x685550,
      0xFF8A5C, 0xFFC5A8, 0xFFA77A, 0x44170D, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x3D1B19, 0x4F2520, 0xA28B83, 0xFF8A5C, 0xF2E8E6, 0xFF8A5C}},
    {"halogenMint",
     "Halogen Mint",
     {0x001619, 0x002429, 0x00343C, 0x000E10,
      0x3F8895, 0xD7FF37,
      0xE6F2F0, 0xB0CECC, 0x7E9F9D, 0x4F6E6C,
      0x5EE7C2, 0xB0FFEB, 0x92F4D2, 0x082E26, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x00343C, 0x00444E, 0x7E9F9D, 0x5EE7C2, 0xE6F2F0, 0x5EE7C2}},
    {"saffronStatic",
     "Saffron Static",
     {0x1A1100, 0x261900, 0x382500, 0x0D0800,
      0x7A551E, 0xD7FF37,
      0xF2EDE0, 0xD3C7A5, 0xA59070, 0x6B5840,
      0xFFC857, 0xFFE19E, 0xFFD685, 0x3A2700, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x382500, 0x4A3300, 0xA59070, 0xFFC857, 0xF2EDE0, 0xFFC857}},
    {"cobaltCathedral",
     "Cobalt Cathedral",
     {0x070C1F, 0x101933, 0x1A2A52, 0x03060F,
      0x4A6395, 0xD7FF37,
      0xE6EDF4, 0xB5C0D8, 0x8294B0, 0x505C70,
      0x4F8FFF, 0xB5D0FF, 0x97BBFF, 0x0A1F44, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x1A2A52, 0x243669, 0x8294B0, 0x4F8FFF, 0xE6EDF4, 0x4F8FFF}},
    {"oxbloodTape",
     "Oxblood Tape",
     {0x180408, 0x26060C, 0x380A12, 0x0D0205,
      0x9B3D4D, 0xD7FF37,
      0xF2E8E8, 0xD8B5B5, 0xA88282, 0x6B5050,
      0xE54A5C, 0xFFA8B0, 0xFF7A8A, 0x2D050A, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x380A12, 0x4F0E18, 0xA88282, 0xE54A5C, 0xF2E8E8, 0xE54A5C}},
    {"forestCassette",
     "Forest Cassette",
     {0x081A08, 0x122A12, 0x1F3D1B, 0x040D04,
      0x4D7E45, 0xD7FF37,
      0xE8F2E6, 0xBED5B5, 0x88A582, 0x506850,
      0xA8FF60, 0xD5FFA0, 0xC0FF80, 0x1A3505, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x1F3D1B, 0x2A4F22, 0x88A582, 0xA8FF60, 0xE8F2E6, 0xA8FF60}},
    {"saveIcon",
     "Save Icon",
     {0x0A1428, 0x132238, 0x1F3354, 0x05091A,
      0x6E89B0, 0xD7FF37,
      0xE8F1FB, 0xB8C7DE, 0x8497B5, 0x4F5C76,
      0x4FB5FF, 0xA7D8FF, 0xFFD24A, 0x062046, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x1F3354, 0x2A446E, 0x8FA3C0, 0x4FB5FF, 0xE8F1FB, 0xFF7A1A}},
    {"ombelEra",
     "Ombel Era",
     {0x1A1815, 0x252320, 0x3D3A30, 0x100E0B,
      0x9C9072, 0xD7FF37,
      0xF5EFDD, 0xD2C8AE, 0x9F947A, 0x645A48,
      0xFFAA3A, 0xFFD58A, 0xFF6534, 0x3D2A0A, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x3D3A30, 0x4F4B3F, 0xB0A485, 0xFFAA3A, 0xF5EFDD, 0xFFAA3A}},
    {"vaporPlinth",
     "Vapor Plinth",
     {0x12082A, 0x1E1042, 0x2D1B5C, 0x080018,
      0x7C68C8, 0xD7FF37,
      0xF6E8FF, 0xC8B5E2, 0x9685B5, 0x60547A,
      0xFF7BAA, 0xFFB8D4, 0x7DE3FF, 0x3D0828, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x2D1B5C, 0x3F2980, 0x9E85D6, 0xFF7BAA, 0xF6E8FF, 0xFF7BAA}},
    {"dcwWindow",
     "DCW Window",
     {0x10161A, 0x192026, 0x252D34, 0x070A0D,
      0x6F8088, 0xD7FF37,
      0xE8F0F2, 0xB5C2C8, 0x8898A0, 0x556068,
      0x4DE57A, 0xA0F4B8, 0xE63125, 0x0A2D1A, 0x55B9FF, 0xFF7A1A, 0xFF3C77,
      0xFFB23E, 0xFF5E6C,
      0xF2F4E8, 0xA8B2BE, 0x39D4FF, 0xFF6AC1, 0xC8F500, 0x7AB8FF, 0xB98CFF,
      0x252D34, 0x303A43, 0x8898A0, 0x4DE57A, 0xE8F0F2, 0x4DE57A}},
    {"ombelEraDay",
     "Ombel Era Day",
     {0xE5DAC0, 0xEFE5C9, 0xDDD2B5, 0xFAF6EA,
      0x8A7A55, 0x5F8000,
      0x1F1B14, 0x4D442A, 0x7D6F4F, 0xB5A789,
      0xA65A00, 0x4D2200, 0xC42E1F, 0xFFE9B5, 0x1E5C99, 0xC24A00, 0xB0156D,
      0x8C6A00, 0xB5151E,
      0x2A1F0E, 0x6B5F47, 0x006B8C, 0x9B1A6B, 0x6B7300, 0x1B4F8A, 0x5F2B9C,
      0xDDD2B5, 0xECDDB0, 0x8A7A55, 0xA65A00, 0x1F1B14, 0xA65A00}},
    {"saveIconSticker",
     "Save Icon Sticker",
     {0xECEEF2, 0xF5F6F9, 0xDDE2EA, 0xFCFDFF,
      0x8898B0, 0x0058C9,
      0x0E1828, 0x2D405A, 0x5C6E88, 0x95A2B5,
      0x0073B5, 0x003D6E, 0xE6A500, 0xB8DCF5, 0x1B5C9A, 0xB85100, 0xA4156D,
      0xB07000, 0xC71B25,
      0x1A2438, 0x5C6B85, 0x006A92, 0xB12873, 0x4F7000, 0x143F7A, 0x4C1F92,
      0xDDE2EA, 0xEAEFF5, 0x8898B0, 0x0073B5, 0x0E1828, 0x0073B5}},
    {"vaporDaydream",
     "Vapor Daydream",
     {0xFCE9E0, 0xFEF1ED, 0xF5D6CC, 0xFFFCFB,
      0xB07898, 0xC8156F,
      0x2B1340, 0x5A2D7F, 0x8055A8, 0xB89DCC,
      0xD62A8A, 0x5C0F3A, 0x1FA0CC, 0xFFD8E8, 0x1A85B0, 0xC24A1A, 0xB0156D,
      0xB57000, 0xB81525,
      0x1F1338, 0x6F5588, 0x006D8E, 0xB0156D, 0x6E7800, 0x1B4FA0, 0x5A1B9F,
      0xF5D6CC, 0xFFE5DC, 0xB07898, 0xD62A8A, 0x2B1340, 0xD62A8A}},
}};
// clang-format on

juce::Colour themeColourAt(int slot)
{
    // Slot 32 or -1 gives a default Colour, transparent black, instead of indexing past the table.
    if (slot < 0 || slot >= themeRoleCount)
        return {};
    // Reads the live palette, so the result follows the last applied theme.
    return roleAccessors[static_cast<size_t>(slot)](palette());
}

const ThemeRecord& darkThemeRecord()
{
    // The front of the table; applyThemeJson and every fallback to dark rely on "dark" staying
    // first.
    return builtInThemes.front();
}

void applyThemeRecord(const ThemeRecord& record)
{
    // Overwrites all 32 slots, the control group included. Applying "dark" therefore gives
    // control.fillActive 0x263032 and control.border 0x7A898E, not the derived start-up values
    // 2C3132 and 556266.
    auto& colours = palette();
    for (size_t slot = 0; slot < roleAccessors.size(); ++slot)
        roleAccessors[slot](colours) = opaque(record.colours[slot]);
}

bool applyBuiltInTheme(const juce::String& key)
{
    // A linear search with a case-sensitive exact match on key, never on displayName: "dark"
    // matches, "Dark" does not.
    for (const auto& record : builtInThemes)
    {
        if (key == record.key)
        {
            applyThemeRecord(record);
            return true;
        }
    }

    // Settings written by early versions name the purple theme "untitled".
    if (key == "untitled")
    {
        // Index 1 is "velvetReactor" in the current table; reordering the table changes which
        // theme this gives.
        applyThemeRecord(builtInThemes[1]);
        return true;
    }

    return false;
}

bool applyThemeJson(const juce::var& json, juce::String* error)
{
    if (! json.isObject())
    {
        if (error != nullptr)
            *error = "Theme JSON must be an object.";
        return false;
    }

    // Every role the file leaves out or spells wrong ends as "dark", never as the previous theme.
    applyThemeRecord(darkThemeRecord());

    auto& colours = palette();
    // Each slot keeps its dark colour unless readThemeColour finds a valid value. A JSON object
    // with no usable role still returns true and leaves exactly the dark record.
    for (size_t slot = 0; slot < roleAccessors.size(); ++slot)
        readThemeColour(json, themeRoleNames[slot].group, themeRoleNames[slot].key, roleAccessors[slot](colours));

    return true;
}

void readThemeColour(const juce::var& json, const char* group, const char* key, juce::Colour& role)
{
    // A missing group gives a void var, which is not an object, so the role keeps its colour; a
    // group given as a string or a number is treated the same way.
    const auto& groupValue = json[juce::Identifier(group)];
    if (! groupValue.isObject())
        return;

    // parsed is written only on success, and role only from it, so a rejected value never touches
    // the palette.
    juce::Colour parsed;
    if (parseThemeColour(groupValue[juce::Identifier(key)], parsed))
        role = parsed;
}

bool parseThemeColour(const juce::var& value, juce::Colour& colour)
{
    // toString lets a JSON number through as its decimal text: 123456 reads as hex 0x123456, made
    // opaque. trim drops blanks around the text.
    auto text = value.toString().trim();
    // Only one leading '#' is dropped: "##112233" keeps seven characters and fails the length
    // test.
    if (text.startsWithChar('#'))
        text = text.substring(1);

    const int length = text.length();
    if (length != 6 && length != 8)
        return false;

    // Characters that are not hex digits count toward the length but add no digit ("#zz0000" is black).
    juce::uint32 argb = 0;
    // Eight digits shift in exactly 32 bits, so nothing overflows. Skipped characters shorten the
    // number: "12zz34" gives 0x1234, which becomes opaque 0xFF001234.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (const int digit = hexDigitValue(*p); digit >= 0)
            argb = (argb << 4) | static_cast<juce::uint32>(digit);

    // Six characters are made opaque. Eight keep the alpha from the text, so "80FF0000" is red at
    // about half alpha, which applyThemeRecord never yields.
    colour = length == 6 ? opaque(argb) : juce::Colour(argb);
    return true;
}
} // namespace vastrel::ui
