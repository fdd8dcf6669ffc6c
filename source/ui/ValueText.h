#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vastrel::ui
{
// Every number the interface shows as text, and the one reader of typed numbers.
// "Rounded to an integer" is juce::roundToInt (halves to the even neighbour); "n decimals" is
// juce::String(x, n): fixed-point, trailing zeros kept. With unicodeMinus set, negative values get
// U+2212 instead of the ASCII hyphen.

// A threshold below (or at) which a formatter shows its floor text; absent when not in force.
using ValueFloor = std::optional<double>;

// " " + unit when spaceBeforeUnit is 1, else the unit alone.
juce::String unitSuffix(int spaceBeforeUnit, const juce::String& unit);

// One decimal; "+" for positive values when showPlus (and for zero too when plusOnZero).
juce::String formatSigned(double x, bool showPlus, bool unicodeMinus, bool plusOnZero);

// Integer digits; "+" for positive values when showPlus, never for zero.
juce::String formatSignedInt(int v, bool showPlus, bool unicodeMinus);

// "250 ms" while the milliseconds round to less than 1000, else seconds with `decimals`.
juce::String formatTime(double seconds, int decimals, int spaceBeforeUnit, ValueFloor floor = std::nullopt);

// "−∞ dB" at or below the floor, else formatSigned + " dB".
juce::String formatDecibels(double x, ValueFloor floor, bool showPlus, bool unicodeMinus, bool plusOnZero);

// "440 Hz" while the hertz round to less than 1000, else kHz with `decimals`.
juce::String formatFrequency(double hz, int decimals);

juce::String formatSignedHz(double x, bool showPlus, bool unicodeMinus);

// formatSigned with the Unicode minus, then a blank and the unit.
juce::String formatWithUnit(double x, const juce::String& unit);

// Whole degrees with "°".
juce::String formatDegrees(double x, bool showPlus, bool unicodeMinus);

// x × 100 as whole percent; negatives keep the ASCII hyphen.
juce::String formatPercent(double x, int spaceBeforeUnit);

// x × 100 as whole percent with the Unicode minus and never a plus.
juce::String formatSignedPercent(double x);

// The tempo division ("1/1" .. "1/32") that a normalised synced LFO rate selects.
juce::String syncDivisionLabel(float normalised);

// The index of the tempo division a typed text names ("1/16", blanks anywhere); nothing for any other
// text.
std::optional<int> syncDivisionIndexOf(const juce::String& text);

struct ParsedValue
{
    double value = 0.0;   // already clamped to the range
    bool clamped = false; // clamping changed the number that was read
    bool valid = false;   // false: the other fields mean nothing
};

// Reads a typed value: blanks anywhere, one unit ("khz", "hz", "ms", "secs", "sec", "s", "db", "¢"),
// then "%" (a fraction only for ranges within -1..1) and "k" (times 1000); U+2212 reads as minus.
// Text that is no number, and any number that is not finite ("nan", "inf", "1e999"), is invalid.
ParsedValue parseValueText(const juce::String& text, double min, double max);

// The kinds of quantity the units of typed and shown values name.
enum class UnitKind
{
    none, // no unit, or a word that names no unit ("120 bpm")
    time,
    frequency,
    level,
    percent,
    semitones,
    cents,
    degrees,
};

// The kind of the unit a text ends in, as typed or as a control shows it, its case aside:
// time "ms", "msec(s)", "millisecond(s)", "s", "sec(s)", "second(s)"; frequency "hz", "hertz",
// "khz", "k", "kilohertz"; level "db", "decibel(s)"; percent "%", "percent"; semitones "st",
// "semi(s)", "semitone(s)"; cents "¢", "ct", "cent(s)"; degrees "°", "deg(s)", "degree(s)".
UnitKind unitKindOf(const juce::String& text);

// The unit among the texts a control shows across its range that is of the kind of the text a field
// opened with but not the same unit, in lower case ("hz" for a cutoff opened on "1.0 kHz", "s" for
// a time opened on "100ms"); empty when the control only ever shows one.
juce::String otherUnitAmong(const juce::String& openedText, const juce::StringArray& textsShown);

// Reads text typed into a field that opened with `openedText`. The whole text must be a number with
// at most one unit after it; anything else ("1,5", "3-", "2 oct") is unreadable. A unit typed must
// be of the opened text's kind ("0.25 s" on "250 ms"); one of another kind, or any unit on a field
// that shows none, makes the text unreadable. A number typed without a unit is read in the unit of
// the opened text (250 on "250 ms" is 250 ms, 50 on "88%" is 50 %), unless only `otherUnit`, the
// field's other unit, brings it into min..max (440 on "20.0 kHz" is 440 Hz).
ParsedValue parseTypedValue(const juce::String& typed, const juce::String& openedText, double min, double max,
                            const juce::String& otherUnit = {});

// The value a typed-value field sets when it commits: nothing for the text it opened with (which
// shows the value rounded, so committing it would move the value) or for text that is no number.
std::optional<double> typedValueToSet(const juce::String& typed, const juce::String& openedText, double min, double max,
                                      const juce::String& otherUnit = {});
} // namespace vastrel::ui
