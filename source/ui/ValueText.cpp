#include "ui/ValueText.h"

#include "engine/TempoDivisions.h"

#include <array>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace vastrel::ui
{
namespace
{
const juce::String& unicodeMinusSign()
{
    static const juce::String sign = juce::String::fromUTF8("\xe2\x88\x92"); // U+2212
    return sign;
}

juce::String minusSign(bool unicodeMinus)
{
    return unicodeMinus ? unicodeMinusSign() : juce::String("-");
}

// Fixed-point text with exactly `decimals` digits after the point, as a C++ stream in fixed format
// writes it (the same digits juce::String(double, n) gives for n > 0).
juce::String fixedDecimals(double x, int decimals)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.setf(std::ios::fixed, std::ios::floatfield);
    stream.precision(std::max(0, decimals));
    stream << x;
    return juce::String(stream.str());
}

// Equality within DBL_MIN absolutely or one epsilon relatively: what the parser counts as "the same".
bool nearlyEqual(double a, double b)
{
    const double difference = std::abs(a - b);
    return difference <= std::numeric_limits<double>::min() ||
           difference <= std::numeric_limits<double>::epsilon() * std::max(std::abs(a), std::abs(b));
}

struct UnitSuffix
{
    juce::String text;
    double multiplier;
    UnitKind kind;
};

// Tested in this order, so that "ms" wins over "s" and "khz" over "hz".
const std::array<UnitSuffix, 8>& unitSuffixes()
{
    static const std::array<UnitSuffix, 8> units{{
        {"khz", 1000.0, UnitKind::frequency},
        {"hz", 1.0, UnitKind::frequency},
        {"ms", 0.001, UnitKind::time},
        {"secs", 1.0, UnitKind::time},
        {"sec", 1.0, UnitKind::time},
        {"s", 1.0, UnitKind::time},
        {"db", 1.0, UnitKind::level},
        {juce::String::fromUTF8("\xc2\xa2"), 1.0, UnitKind::cents}, // cents sign
    }};
    return units;
}

// Lower case, U+2212 read as the hyphen, no blanks anywhere: the form every unit test works on.
juce::String normalisedValueText(const juce::String& input)
{
    return input.trim().toLowerCase().replace(unicodeMinusSign(), "-").removeCharacters(" \t\r\n");
}

// A normalised text cut into its number and what the parser reads as its unit: one suffix of the
// list, then "%", then "k".
struct UnitSplit
{
    juce::String whole, number;
    double multiplier = 1.0;
    UnitKind suffixKind = UnitKind::none;
    bool percent = false, kilo = false;

    juce::String unit() const { return whole.substring(number.length()); }
};

UnitSplit splitOffUnit(const juce::String& normalised)
{
    UnitSplit split;
    split.whole = split.number = normalised;
    auto& text = split.number;

    for (const auto& unit : unitSuffixes())
    {
        if (text.endsWithIgnoreCase(unit.text))
        {
            text = text.dropLastCharacters(unit.text.length());
            split.multiplier = unit.multiplier;
            split.suffixKind = unit.kind;
            break;
        }
    }

    split.percent = text.endsWithChar('%');
    if (split.percent)
        text = text.dropLastCharacters(1);

    split.kilo = text.endsWithChar('k');
    if (split.kilo)
        text = text.dropLastCharacters(1);
    return split;
}

struct UnitWord
{
    juce::String text;
    UnitKind kind;
};

// Whole words after the number for the kinds that have no suffix in the parser's list, or words that
// would end in one ("cents" ends in the seconds' "s"). The parser reads all of them as the bare number.
const std::array<UnitWord, 13>& unitWords()
{
    static const std::array<UnitWord, 13> words{{
        {"st", UnitKind::semitones},
        {"semi", UnitKind::semitones},
        {"semis", UnitKind::semitones},
        {"semitone", UnitKind::semitones},
        {"semitones", UnitKind::semitones},
        {"ct", UnitKind::cents},
        {"cent", UnitKind::cents},
        {"cents", UnitKind::cents},
        {juce::String::fromUTF8("\xc2\xb0"), UnitKind::degrees}, // degree sign
        {"deg", UnitKind::degrees},
        {"degs", UnitKind::degrees},
        {"degree", UnitKind::degrees},
        {"degrees", UnitKind::degrees},
    }};
    return words;
}
} // namespace

juce::String unitSuffix(int spaceBeforeUnit, const juce::String& unit)
{
    return spaceBeforeUnit == 1 ? " " + unit : unit;
}

juce::String formatSigned(double x, bool showPlus, bool unicodeMinus, bool plusOnZero)
{
    // The sign is taken before rounding, so -0.04 reads "−0.0".
    if (x < 0.0)
        return minusSign(unicodeMinus) + fixedDecimals(-x, 1);

    const bool plus = showPlus && (x > 0.0 || plusOnZero);
    return (plus ? "+" : "") + fixedDecimals(x, 1);
}

juce::String formatSignedInt(int v, bool showPlus, bool unicodeMinus)
{
    if (v < 0)
        return minusSign(unicodeMinus) + juce::String(-static_cast<juce::int64>(v));

    return (showPlus && v > 0 ? "+" : "") + juce::String(v);
}

juce::String formatTime(double seconds, int decimals, int spaceBeforeUnit, ValueFloor floor)
{
    if (floor.has_value() && seconds < *floor)
        return "0" + unitSuffix(spaceBeforeUnit, "ms");

    // The unit is chosen after rounding: 0.9996 s would read "1000 ms" beside "1.00 s" for 1 s.
    if (seconds < 1.0 && juce::roundToInt(seconds * 1000.0) < 1000)
        return juce::String(juce::roundToInt(seconds * 1000.0)) + unitSuffix(spaceBeforeUnit, "ms");

    return fixedDecimals(seconds, decimals) + unitSuffix(spaceBeforeUnit, "s");
}

juce::String formatDecibels(double x, ValueFloor floor, bool showPlus, bool unicodeMinus, bool plusOnZero)
{
    if (floor.has_value() && x <= *floor)
        return juce::String::fromUTF8("\xe2\x88\x92\xe2\x88\x9e dB"); // "−∞ dB"

    return formatSigned(x, showPlus, unicodeMinus, plusOnZero) + " dB";
}

juce::String formatFrequency(double hz, int decimals)
{
    // The unit is chosen after rounding: 999.6 Hz reads "1.00 kHz", as 1000 Hz does.
    if (std::abs(hz) < 1000.0 && std::abs(juce::roundToInt(hz)) < 1000)
        return juce::String(juce::roundToInt(hz)) + " Hz";

    return fixedDecimals(hz / 1000.0, decimals) + " kHz";
}

juce::String formatSignedHz(double x, bool showPlus, bool unicodeMinus)
{
    return formatSigned(x, showPlus, unicodeMinus, false) + " Hz";
}

juce::String formatWithUnit(double x, const juce::String& unit)
{
    return formatSigned(x, false, true, false) + " " + unit;
}

juce::String formatDegrees(double x, bool showPlus, bool unicodeMinus)
{
    return formatSignedInt(juce::roundToInt(x), showPlus, unicodeMinus) + juce::String::fromUTF8("\xc2\xb0");
}

juce::String formatPercent(double x, int spaceBeforeUnit)
{
    return juce::String(juce::roundToInt(x * 100.0)) + unitSuffix(spaceBeforeUnit, "%");
}

juce::String formatSignedPercent(double x)
{
    return formatSignedInt(juce::roundToInt(x * 100.0), false, true) + "%";
}

juce::String syncDivisionLabel(float normalised)
{
    // The LFO's own index rule, so the text always names the division it plays (0.5 gives "1/8").
    return syncDivisions[static_cast<size_t>(syncDivisionIndex(normalised))].label;
}

std::optional<int> syncDivisionIndexOf(const juce::String& text)
{
    const auto typed = text.removeCharacters(" \t\r\n");
    for (size_t index = 0; index < syncDivisions.size(); ++index)
        if (typed == syncDivisions[index].label)
            return static_cast<int>(index);
    return std::nullopt;
}

ParsedValue parseValueText(const juce::String& input, double min, double max)
{
    const auto split = splitOffUnit(normalisedValueText(input));
    const auto& text = split.number;
    if (text.isEmpty() || text == "+" || text == "-")
        return {};

    // Reads a leading number and ignores the rest ("50cent" reads 50); no digits read as 0.
    auto cursor = text.getCharPointer();
    double number = juce::CharacterFunctions::readDoubleValue(cursor);

    if (nearlyEqual(number, 0.0) && ! text.containsChar('0'))
        return {};

    number *= split.multiplier * (split.kilo ? 1000.0 : 1.0);

    // "%" means a fraction only where the range is itself a fraction; 50% of 0..100 stays 50.
    if (split.percent && min >= -1.0 && max <= 1.0)
        number *= 0.01;

    // The number reader accepts "nan" and "inf" (and "1e999" overflows to inf). NaN would pass
    // every clamp into the parameter and the voice, so no non-finite number is a value.
    if (! std::isfinite(number))
        return {};

    const double clampedNumber = number < min ? min : (number > max ? max : number);
    return {clampedNumber, ! nearlyEqual(clampedNumber, number), true};
}

juce::String typedUnitOf(const juce::String& text)
{
    return splitOffUnit(normalisedValueText(text)).unit();
}

UnitKind unitKindOf(const juce::String& text)
{
    const auto normalised = normalisedValueText(text);
    const auto afterNumber = normalised.substring(normalised.lastIndexOfAnyOf("0123456789.") + 1);
    for (const auto& word : unitWords())
        if (afterNumber == word.text)
            return word.kind;

    const auto split = splitOffUnit(normalised);
    if (split.suffixKind != UnitKind::none)
        return split.suffixKind;
    if (split.percent)
        return UnitKind::percent;
    // "2k" is the short way to type kilohertz.
    return split.kilo ? UnitKind::frequency : UnitKind::none;
}

ParsedValue parseTypedValue(const juce::String& typed, const juce::String& openedText, double min, double max)
{
    const auto kind = unitKindOf(typed);
    if (kind == UnitKind::none)
        return parseValueText(typed + typedUnitOf(openedText), min, max);

    // A unit of another kind is a slip ("250 ms" on a level): read as a number it would land anywhere
    // in the range, so nothing is read.
    if (kind != unitKindOf(openedText))
        return {};
    return parseValueText(typed, min, max);
}

std::optional<double> typedValueToSet(const juce::String& typed, const juce::String& openedText, double min, double max)
{
    // Return on the text as it opened keeps the value: the text shows it rounded.
    if (typed.trim() == openedText.trim())
        return std::nullopt;

    const auto parsed = parseTypedValue(typed, openedText, min, max);
    if (! parsed.valid)
        return std::nullopt;
    return parsed.value;
}
} // namespace vastrel::ui
