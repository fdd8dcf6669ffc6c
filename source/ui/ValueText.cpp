#include "ui/ValueText.h"

#include "engine/TempoDivisions.h"

#include <array>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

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
};

// Tested in this order, so that "ms" wins over "s" and "khz" over "hz".
const std::array<UnitSuffix, 8>& unitSuffixes()
{
    static const std::array<UnitSuffix, 8> units{{
        {"khz", 1000.0},
        {"hz", 1.0},
        {"ms", 0.001},
        {"secs", 1.0},
        {"sec", 1.0},
        {"s", 1.0},
        {"db", 1.0},
        {juce::String::fromUTF8("\xc2\xa2"), 1.0}, // cents sign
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
    juce::String number;
    double multiplier = 1.0;
    bool percent = false, kilo = false;
};

UnitSplit splitOffUnit(const juce::String& normalised)
{
    UnitSplit split;
    split.number = normalised;
    auto& text = split.number;

    for (const auto& unit : unitSuffixes())
    {
        if (text.endsWithIgnoreCase(unit.text))
        {
            text = text.dropLastCharacters(unit.text.length());
            split.multiplier = unit.multiplier;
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
    double multiplier; // to the parameter's own unit (seconds, hertz); a percent's depends on the range
};

// Every spelling of a unit that a typed value may end in, matched whole without regard to case.
const std::vector<UnitWord>& unitWords()
{
    static const std::vector<UnitWord> words = []
    {
        std::vector<UnitWord> all;
        const auto add = [&all](UnitKind kind, double multiplier, std::initializer_list<const char*> spellings)
        {
            for (const auto* spelling : spellings)
                all.push_back({juce::String::fromUTF8(spelling), kind, multiplier});
        };
        add(UnitKind::time, 0.001, {"ms", "msec", "msecs", "millisecond", "milliseconds"});
        add(UnitKind::time, 1.0, {"s", "sec", "secs", "second", "seconds"});
        add(UnitKind::frequency, 1.0, {"hz", "hertz"});
        add(UnitKind::frequency, 1000.0, {"khz", "k", "kilohertz"});
        add(UnitKind::level, 1.0, {"db", "decibel", "decibels"});
        add(UnitKind::percent, 1.0, {"%", "percent"});
        add(UnitKind::semitones, 1.0, {"st", "semi", "semis", "semitone", "semitones"});
        add(UnitKind::cents, 1.0, {"\xc2\xa2", "ct", "cent", "cents"});                // cents sign
        add(UnitKind::degrees, 1.0, {"\xc2\xb0", "deg", "degs", "degree", "degrees"}); // degree sign
        return all;
    }();
    return words;
}

const UnitWord* findUnitWord(const juce::String& word)
{
    for (const auto& unit : unitWords())
        if (word.equalsIgnoreCase(unit.text))
            return &unit;
    return nullptr;
}

// The unit a control's text ends in: the word after its last digit ("−∞ dB" has one too).
const UnitWord* unitAtEndOf(const juce::String& text)
{
    static const juce::String numberCharacters = juce::String::fromUTF8("0123456789.\xe2\x88\x9e");
    const auto trimmed = text.trim();
    return findUnitWord(trimmed.substring(trimmed.lastIndexOfAnyOf(numberCharacters) + 1).trim());
}

// What one of a unit typed stands for in the parameter's own unit. "%" makes a fraction only where
// the range is itself one: 50 % of 0..100 stays 50.
double scaleOf(const UnitWord* unit, double min, double max)
{
    if (unit == nullptr)
        return 1.0;
    if (unit->kind == UnitKind::percent)
        return min >= -1.0 && max <= 1.0 ? 0.01 : 1.0;
    return unit->multiplier;
}

// A typed number and the unit typed after it, if any.
struct TypedNumber
{
    double number = 0.0;
    const UnitWord* unit = nullptr;
};

bool isDecimalDigit(juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// Reads the whole of a typed text: blanks, a sign, a number (digits with at most one point, then an
// optional exponent), blanks, at most one unit word, blanks. Anything else, a comma or a second word
// among it, makes the text unreadable: read in part it would land far from what was meant ("1,5" as
// 1, "250 msec" as 250 s). U+2212 reads as the minus sign.
std::optional<TypedNumber> readTypedNumber(const juce::String& typed)
{
    const auto text = typed.replace(unicodeMinusSign(), "-");
    auto p = text.getCharPointer();
    const auto skipBlanks = [&p]
    {
        while (juce::CharacterFunctions::isWhitespace(*p))
            ++p;
    };
    const auto takeDigits = [&p](juce::String& into)
    {
        while (isDecimalDigit(*p))
            into += *p++;
    };

    skipBlanks();
    juce::String numeral;
    if (*p == '+' || *p == '-')
    {
        numeral += *p++;
        skipBlanks();
    }

    juce::String digits;
    takeDigits(digits);
    if (*p == '.')
    {
        digits += *p++;
        takeDigits(digits);
    }
    if (! digits.containsAnyOf("0123456789"))
        return std::nullopt;
    numeral += digits;

    // An exponent only where digits follow the "e": "2e" is a word, and no unit.
    if (*p == 'e' || *p == 'E')
    {
        auto exponentStart = p;
        juce::String exponent("e");
        ++p;
        if (*p == '+' || *p == '-')
            exponent += *p++;
        if (isDecimalDigit(*p))
        {
            takeDigits(exponent);
            numeral += exponent;
        }
        else
        {
            p = exponentStart;
        }
    }

    skipBlanks();
    const auto word = juce::String(p).trimEnd();
    const auto* unit = word.isEmpty() ? nullptr : findUnitWord(word);
    if (word.isNotEmpty() && unit == nullptr)
        return std::nullopt;

    auto numeralText = numeral.getCharPointer();
    return TypedNumber{juce::CharacterFunctions::readDoubleValue(numeralText), unit};
}

// The parameters keep their ranges as floats: the bottom of an envelope time, 0.001f, is
// 0.0010000000475 as a double, and 1 ms typed lies at that end, not below it. A reading within a
// float's precision of an end counts as in range.
double floatPrecisionAt(double end)
{
    return std::abs(end) * static_cast<double>(std::numeric_limits<float>::epsilon());
}

bool liesInRange(double x, double min, double max)
{
    return x >= min - floatPrecisionAt(min) && x <= max + floatPrecisionAt(max);
}

ParsedValue clampedToRange(double number, double min, double max)
{
    // No parameter may receive infinity or NaN.
    if (! std::isfinite(number))
        return {};
    const double clampedNumber = number < min ? min : (number > max ? max : number);
    return {clampedNumber, ! liesInRange(number, min, max), true};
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
    // every clamp into the parameter and the voice: the clamp refuses every non-finite number.
    return clampedToRange(number, min, max);
}

UnitKind unitKindOf(const juce::String& text)
{
    const auto* unit = unitAtEndOf(text);
    return unit != nullptr ? unit->kind : UnitKind::none;
}

juce::String otherUnitAmong(const juce::String& openedText, const juce::StringArray& textsShown)
{
    const auto* opened = unitAtEndOf(openedText);
    if (opened == nullptr)
        return {};
    for (const auto& text : textsShown)
        if (const auto* unit = unitAtEndOf(text);
            unit != nullptr && unit->kind == opened->kind && unit->multiplier != opened->multiplier)
            return unit->text;
    return {};
}

ParsedValue parseTypedValue(const juce::String& typed, const juce::String& openedText, double min, double max,
                            const juce::String& otherUnit)
{
    const auto read = readTypedNumber(typed);
    if (! read.has_value())
        return {};

    const auto* shown = unitAtEndOf(openedText);
    if (read->unit != nullptr)
    {
        // A unit of another kind is a slip ("250 ms" on a level): read as a number it would land
        // anywhere in the range, so nothing is read.
        if (shown == nullptr || read->unit->kind != shown->kind)
            return {};
        return clampedToRange(read->number * scaleOf(read->unit, min, max), min, max);
    }

    // A bare number that only the field's other unit brings into range was meant in that unit:
    // "440" on a cutoff showing "20.0 kHz" is 440 Hz, not 440 kHz held at the top.
    const double inShownUnit = read->number * scaleOf(shown, min, max);
    if (const auto* other = findUnitWord(otherUnit);
        other != nullptr && shown != nullptr && other->kind == shown->kind && ! liesInRange(inShownUnit, min, max))
    {
        const double inOtherUnit = read->number * scaleOf(other, min, max);
        if (liesInRange(inOtherUnit, min, max))
            return clampedToRange(inOtherUnit, min, max);
    }
    return clampedToRange(inShownUnit, min, max);
}

std::optional<double> typedValueToSet(const juce::String& typed, const juce::String& openedText, double min, double max,
                                      const juce::String& otherUnit)
{
    // Return on the text as it opened keeps the value: the text shows it rounded.
    if (typed.trim() == openedText.trim())
        return std::nullopt;

    const auto parsed = parseTypedValue(typed, openedText, min, max, otherUnit);
    if (! parsed.valid)
        return std::nullopt;
    return parsed.value;
}
} // namespace vastrel::ui
