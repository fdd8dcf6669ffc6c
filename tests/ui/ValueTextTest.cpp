#include "ui/ValueText.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace
{
using namespace vastrel::ui;

// The tables spell the characters beyond ASCII as "~" (U+2212 minus), "<inf>" (∞), "<deg>" (°) and
// "<c>" (¢); "-" is the ASCII hyphen.
juce::String withUnicode(const char* text)
{
    return juce::String(text)
        .replace("~", juce::String::fromUTF8("\xe2\x88\x92"))
        .replace("<inf>", juce::String::fromUTF8("\xe2\x88\x9e"))
        .replace("<deg>", juce::String::fromUTF8("\xc2\xb0"))
        .replace("<c>", juce::String::fromUTF8("\xc2\xa2"));
}
} // namespace

TEST(ValueText, FormattersWriteDigitsSignsAndUnitsExactly)
{
    struct Case
    {
        const char* name;
        std::function<juce::String()> format;
        const char* expected;
    };
    const Case cases[] = {
        {"signed 0", [] { return formatSigned(0.0, false, true, false); }, "0.0"},
        {"signed 0 plus", [] { return formatSigned(0.0, true, true, false); }, "0.0"},
        {"signed 0 plus on zero", [] { return formatSigned(0.0, true, true, true); }, "+0.0"},
        {"signed 2.5 plus", [] { return formatSigned(2.5, true, false, false); }, "+2.5"},
        {"signed 12", [] { return formatSigned(12.0, false, false, false); }, "12.0"},
        {"signed -0.04 unicode", [] { return formatSigned(-0.04, false, true, false); }, "~0.0"},
        {"signed -3.25 hyphen", [] { return formatSigned(-3.25, true, false, false); }, "-3.2"},
        {"int 0 plus", [] { return formatSignedInt(0, true, true); }, "0"},
        {"int 7 plus", [] { return formatSignedInt(7, true, true); }, "+7"},
        {"int -7 unicode", [] { return formatSignedInt(-7, true, true); }, "~7"},
        {"int -7 hyphen", [] { return formatSignedInt(-7, false, false); }, "-7"},
        {"time 0.25", [] { return formatTime(0.25, 2, 1); }, "250 ms"},
        {"time 0.9994", [] { return formatTime(0.9994, 2, 1); }, "999 ms"},
        {"time 0.9996", [] { return formatTime(0.9996, 2, 1); }, "1.00 s"},
        {"time exactly one second", [] { return formatTime(1.0, 2, 1); }, "1.00 s"},
        {"time 1.5", [] { return formatTime(1.5, 2, 1); }, "1.50 s"},
        {"time floor", [] { return formatTime(0.0005, 2, 1, 0.001); }, "0 ms"},
        {"time at floor", [] { return formatTime(0.001, 2, 1, 0.001); }, "1 ms"},
        {"time no space ms", [] { return formatTime(0.25, 2, 0); }, "250ms"},
        {"time no space s", [] { return formatTime(1.5, 2, 0); }, "1.50s"},
        {"dB floor", [] { return formatDecibels(-90.0, -90.0, false, true, false); }, "~<inf> dB"},
        {"dB above floor", [] { return formatDecibels(-89.96, -90.0, false, true, false); }, "~90.0 dB"},
        {"dB plus", [] { return formatDecibels(6.0, -90.0, true, true, false); }, "+6.0 dB"},
        {"dB no floor", [] { return formatDecibels(-120.0, std::nullopt, true, true, true); }, "~120.0 dB"},
        {"dB zero plus", [] { return formatDecibels(0.0, std::nullopt, true, true, true); }, "+0.0 dB"},
        {"Hz 440", [] { return formatFrequency(440.0, 2); }, "440 Hz"},
        {"Hz 999.4", [] { return formatFrequency(999.4, 2); }, "999 Hz"},
        {"Hz 999.6", [] { return formatFrequency(999.6, 2); }, "1.00 kHz"},
        {"Hz 999.99 one decimal", [] { return formatFrequency(999.99, 1); }, "1.0 kHz"},
        {"Hz -999.6", [] { return formatFrequency(-999.6, 2); }, "-1.00 kHz"},
        {"kHz 1000", [] { return formatFrequency(1000.0, 2); }, "1.00 kHz"},
        {"kHz 12340", [] { return formatFrequency(12340.0, 2); }, "12.34 kHz"},
        {"kHz -1500", [] { return formatFrequency(-1500.0, 2); }, "-1.50 kHz"},
        {"signed Hz", [] { return formatSignedHz(-2.5, false, true); }, "~2.5 Hz"},
        {"signed Hz plus", [] { return formatSignedHz(2.5, true, true); }, "+2.5 Hz"},
        {"with unit", [] { return formatWithUnit(-12.0, withUnicode("<c>")); }, "~12.0 <c>"},
        {"degrees 90.5", [] { return formatDegrees(90.5, false, true); }, "90<deg>"},
        {"degrees 91.5", [] { return formatDegrees(91.5, false, true); }, "92<deg>"},
        {"degrees -45", [] { return formatDegrees(-45.0, false, true); }, "~45<deg>"},
        {"percent", [] { return formatPercent(0.5, 0); }, "50%"},
        {"percent space", [] { return formatPercent(0.5, 1); }, "50 %"},
        {"percent negative", [] { return formatPercent(-0.25, 0); }, "-25%"},
        {"signed percent negative", [] { return formatSignedPercent(-0.25); }, "~25%"},
        {"signed percent positive", [] { return formatSignedPercent(0.25); }, "25%"},
        {"sync 0", [] { return syncDivisionLabel(0.0f); }, "1/1"},
        {"sync 1", [] { return syncDivisionLabel(1.0f); }, "1/32"},
        {"sync 0.5", [] { return syncDivisionLabel(0.5f); }, "1/8"},
        {"sync 0.3", [] { return syncDivisionLabel(0.3f); }, "1/4"},
        {"sync below", [] { return syncDivisionLabel(-3.0f); }, "1/1"},
        {"sync above", [] { return syncDivisionLabel(7.0f); }, "1/32"},
        {"sync NaN", [] { return syncDivisionLabel(std::numeric_limits<float>::quiet_NaN()); }, "1/1"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(c.format(), withUnicode(c.expected)) << c.name;
}

TEST(ValueText, ParserReadsUnitsScalesAndClamps)
{
    struct Case
    {
        const char* text;
        double min, max;
        double value;
        bool clamped;
    };
    const Case cases[] = {
        {"2k", 20, 20000, 2000, false},
        {"2 kHz", 20, 20000, 2000, false},
        {"2KHZ", 20, 20000, 2000, false},
        {"2000hz", 20, 20000, 2000, false},
        {"  1.5 k  ", 20, 20000, 1500, false},
        {"50", 20, 20000, 50, false},
        {"5", 20, 20000, 20, true},
        {"0", 20, 20000, 20, true},
        {"1e9", 20, 20000, 20000, true},
        {"50%", -1, 1, 0.5, false},
        {"~25 %", -1, 1, -0.25, false},
        {"150%", -1, 1, 1, true},
        {"50%", 0, 100, 50, false},
        {"250ms", 0.001, 10, 0.25, false},
        {"2s", 0.001, 10, 2, false},
        {"2 sec", 0.001, 10, 2, false},
        {"2secs", 0.001, 10, 2, false},
        {"~3 dB", -90, 12, -3, false},
        {"-3db", -90, 12, -3, false},
        {"+3", -90, 12, 3, false},
        {"50 cents", -100, 100, 50, false},
        {"~12 <c>", -100, 100, -12, false},
        {"1,5", -10, 10, 1, false}, // the reader stops at the comma
        {"0.0", -10, 10, 0, false},
    };

    for (const auto& c : cases)
    {
        const auto parsed = parseValueText(withUnicode(c.text), c.min, c.max);
        ASSERT_TRUE(parsed.valid) << c.text;
        EXPECT_DOUBLE_EQ(parsed.value, c.value) << c.text;
        EXPECT_EQ(parsed.clamped, c.clamped) << c.text;
    }
}

TEST(ValueText, ParserRefusesTextThatIsNoFiniteNumber)
{
    for (const char* text :
         {"",    "   ", "abc",  "k",    "%",   "+",    "-",    "~",        "hz",    "ms",     "k%",    "e5",
          "nan", "NaN", "-nan", "nan%", "inf", "-inf", "~inf", "infinity", "1e999", "-1e999", "1e308k"})
    {
        EXPECT_FALSE(parseValueText(withUnicode(text), -1.0e300, 1.0e300).valid) << text;
        EXPECT_FALSE(parseValueText(withUnicode(text), 20.0, 20000.0).valid) << text;
    }
}

// A value near a unit step reads in the unit its rounded digits call for: never "1000 ms" or
// "1000 Hz", and once a sweep upwards has reached the larger unit it stays there.
TEST(ValueText, UnitsStepAfterRounding)
{
    struct Case
    {
        const char* name;
        std::function<juce::String(double)> format;
        double from, to, step;
        const char* largerUnit;
    };
    const Case cases[] = {
        {"time, 2 decimals", [](double s) { return formatTime(s, 2, 1); }, 0.998, 1.002, 1.0e-6, " s"},
        {"time, 1 decimal, no space", [](double s) { return formatTime(s, 1, 0); }, 0.998, 1.002, 1.0e-6, "s"},
        {"time with a floor", [](double s) { return formatTime(s, 2, 1, 0.0005); }, 0.998, 1.002, 1.0e-6, " s"},
        {"Hz, 2 decimals", [](double hz) { return formatFrequency(hz, 2); }, 998.0, 1002.0, 1.0e-3, " kHz"},
        {"Hz, 1 decimal", [](double hz) { return formatFrequency(hz, 1); }, 998.0, 1002.0, 1.0e-3, " kHz"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool larger = false;
        for (double x = c.from; x <= c.to; x += c.step)
        {
            const auto text = c.format(x);
            ASSERT_FALSE(text.startsWith("1000")) << x << " reads " << text;
            const bool inLargerUnit = text.endsWith(c.largerUnit) && ! text.endsWith("ms");
            ASSERT_TRUE(inLargerUnit || ! larger) << x << " falls back to " << text;
            larger = inLargerUnit;
        }
        EXPECT_TRUE(larger);
    }
}

// Every spelling of every unit, once, as typed or as a control shows it.
TEST(ValueText, EachUnitNamesItsKindOfQuantity)
{
    const std::pair<const char*, UnitKind> cases[] = {
        {"250 ms", UnitKind::time},
        {"250 msec", UnitKind::time},
        {"20 MSECS", UnitKind::time},
        {"1 millisecond", UnitKind::time},
        {"250 milliseconds", UnitKind::time},
        {"1.50 s", UnitKind::time},
        {"2 sec", UnitKind::time},
        {"2SECS", UnitKind::time},
        {"1 second", UnitKind::time},
        {"2 Seconds", UnitKind::time},
        {"440 Hz", UnitKind::frequency},
        {"440 hertz", UnitKind::frequency},
        {"1.0 kHz", UnitKind::frequency},
        {"2k", UnitKind::frequency},
        {"2 kilohertz", UnitKind::frequency},
        {"~<inf> dB", UnitKind::level},
        {"-3db", UnitKind::level},
        {"-3 decibel", UnitKind::level},
        {"-3 Decibels", UnitKind::level},
        {"88%", UnitKind::percent},
        {"50 %", UnitKind::percent},
        {"50 percent", UnitKind::percent},
        {"+3 st", UnitKind::semitones},
        {"1 semi", UnitKind::semitones},
        {"12 semis", UnitKind::semitones},
        {"1 semitone", UnitKind::semitones},
        {"-5 Semitones", UnitKind::semitones},
        {"~12.0 <c>", UnitKind::cents},
        {"+12 ct", UnitKind::cents},
        {"1 cent", UnitKind::cents},
        {"50 cents", UnitKind::cents},
        {"90<deg>", UnitKind::degrees},
        {"45 deg", UnitKind::degrees},
        {"10 degs", UnitKind::degrees},
        {"1 degree", UnitKind::degrees},
        {"45 degrees", UnitKind::degrees},
        {"0.50", UnitKind::none},
        {"1/8", UnitKind::none},
        {"120 bpm", UnitKind::none},
        {"2 oct", UnitKind::none},
        {"OFF", UnitKind::none},
        {"", UnitKind::none},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(unitKindOf(withUnicode(text)), kind) << text;
}

// A control that shows its values in two units across its range has the other one to offer.
TEST(ValueText, AControlsOtherUnitIsTheOneOfTheSameKindItAlsoShows)
{
    struct Case
    {
        const char* opened;
        juce::StringArray shown;
        const char* other;
    };
    const Case cases[] = {
        {"20.0 kHz", {"20 Hz", "999 Hz", "1.0 kHz", "20.0 kHz"}, "hz"},
        {"440 Hz", {"20 Hz", "1.0 kHz"}, "khz"},
        {"1.50 s", {"1 ms", "999 ms", "1.00 s"}, "ms"},
        {"100ms", {"1ms", "1.0s", "4.0s"}, "s"},
        {"1.00 Hz", {"0.05 Hz", "20.0 Hz"}, ""},             // one unit only
        {"~6.0 dB", {"~<inf> dB", "~6.0 dB", "0.0 dB"}, ""}, // one unit only
        {"120", {"40.0", "120"}, ""},                        // no unit at all
        {"1/8", {"1/1", "1/32"}, ""},                        // divisions
        {"50%", {"0%", "1.0 kHz"}, ""},                      // a unit of another kind
    };
    for (const auto& c : cases)
    {
        juce::StringArray shown;
        for (const auto& text : c.shown)
            shown.add(withUnicode(text.toRawUTF8()));
        EXPECT_TRUE(otherUnitAmong(withUnicode(c.opened), shown).equalsIgnoreCase(c.other)) << c.opened;
    }
}

// A number typed without a unit is read in the unit of the text the field opened with, or in the
// field's other unit where only that one brings it into range; a unit typed, in any of its
// spellings, wins when it is of the same kind; a unit of another kind, text left over after the
// number or unit, or text that is no number, is refused, whatever the field showed.
TEST(ValueText, ATypedNumberIsReadInTheUnitTheFieldOpenedWith)
{
    struct Case
    {
        const char* opened;
        const char* typed;
        double min, max;
        std::optional<double> value; // nothing: refused
        const char* otherUnit = "";  // the other unit the field shows across its range
    };
    const Case cases[] = {
        // time, stored in seconds
        {"250 ms", "250", 0, 2, 0.25},
        {"250 ms", "1.5 s", 0, 2, 1.5},
        {"250 ms", "2k", 0, 2, std::nullopt}, // "k" is short for kilohertz, no time
        {"1.50 s", "2", 0, 4, 2},
        {"1.50 s", "20ms", 0, 4, 0.02},
        {"5ms", "20", 0.001, 4, 0.02},
        {"4.0s", "0.5", 0.001, 4, 0.5},
        // frequency, stored in Hz
        {"1.0 kHz", "2", 20, 20000, 2000},
        {"1.0 kHz", "440 Hz", 20, 20000, 440},
        {"1.0 kHz", "2k", 20, 20000, 2000},
        {"1.0 kHz", "99", 20, 20000, 20000}, // the field shows no other unit
        {"440 Hz", "880", 20, 20000, 880},
        {"12.5 Hz", "3", 0.05, 20, 3},
        // decibels
        {"~6.0 dB", "~12", -60, 6, -12},
        {"~<inf> dB", "-30", -90, 0, -30},
        {"0.0 dB", "+3", -60, 6, 3},
        {"6.0 dB", "12 dB", 0, 24, 12},
        // percent of a fraction
        {"88%", "50", 0, 1, 0.5},
        {"88 %", "25 %", 0, 1, 0.25},
        {"88%", "0.5", 0, 1, 0.005},
        {"~25%", "~50", -1, 1, -0.5},
        // semitones
        {"+3 st", "-7", -12, 12, -7},
        {"+3 st", "-7st", -12, 12, -7},
        {"+12.0 st", "5.5 st", -48, 48, 5.5},
        // cents
        {"~12.0 <c>", "25", -50, 50, 25},
        {"0.0 <c>", "~5 <c>", -50, 50, -5},
        {"+12 ct", "-30 ct", -100, 100, -30},
        {"~12.0 <c>", "50 cents", -50, 50, 50},
        // degrees
        {"90<deg>", "~45", -180, 180, -45},
        {"90<deg>", "45 deg", -180, 180, 45},
        // no unit at all
        {"120", "98.5", 40, 240, 98.5},
        {"0.50", "0.25", 0, 1, 0.25},
        // a unit of another kind than the field's
        {"~90.0 dB", "250 ms", -120, 0, std::nullopt},
        {"~90.0 dB", "50%", -120, 0, std::nullopt},
        {"~90.0 dB", "2k", -120, 0, std::nullopt},
        {"250 ms", "~3 dB", 0, 2, std::nullopt},
        {"250 ms", "1 Hz", 0, 2, std::nullopt},
        {"1.0 kHz", "2 secs", 20, 20000, std::nullopt},
        {"1.0 kHz", "50 %", 20, 20000, std::nullopt},
        {"88%", "3 dB", 0, 1, std::nullopt},
        {"+3 st", "50 cents", -12, 12, std::nullopt},
        {"~12.0 <c>", "2 st", -50, 50, std::nullopt},
        {"90<deg>", "45 Hz", -180, 180, std::nullopt},
        {"0.50", "0.5 s", 0, 1, std::nullopt},
        {"0.50", "50%", 0, 1, std::nullopt},
        {"0.50", "1 st", 0, 1, std::nullopt},
        {"120", "120 ms", 40, 240, std::nullopt},
        // every spelling of time and frequency, by its multiplier
        {"1.50 s", "250 msec", 0.001, 4, 0.25},
        {"1.50 s", "250 MSECS", 0.001, 4, 0.25},
        {"1.50 s", "1 millisecond", 0.001, 4, 0.001},
        {"1.50 s", "250 milliseconds", 0.001, 4, 0.25},
        {"100ms", "1 second", 0.001, 4, 1},
        {"100ms", "2 seconds", 0.001, 4, 2},
        {"500 Hz", "440 hertz", 20, 20000, 440},
        {"500 Hz", "2 kilohertz", 20, 20000, 2000},
        {"500 Hz", "1e3", 20, 20000, 1000},
        {"500 Hz", "2E3", 20, 20000, 2000, "kHz"},
        {"250 ms", "1e-1 s", 0, 2, 0.1},
        // the other spellings of the other kinds
        {"~6.0 dB", "-3 decibels", -60, 6, -3},
        {"~6.0 dB", "~3 decibel", -60, 6, -3},
        {"88%", "50 percent", 0, 1, 0.5},
        {"+3 st", "1 semi", -12, 12, 1},
        {"+3 st", "-2 semitone", -12, 12, -2},
        {"~12.0 <c>", "1 cent", -50, 50, 1},
        {"90<deg>", "10 degs", -180, 180, 10},
        {"90<deg>", "1 degree", -180, 180, 1},
        {"90<deg>", "~45 degrees", -180, 180, -45},
        // blanks around the sign, the number and the unit
        {"~6.0 dB", "  - 3  dB  ", -60, 6, -3},
        {"1.0 kHz", "2 K", 20, 20000, 2000},
        // a bare number in the shown unit, or in the other one where only that one fits the range
        {"20.0 kHz", "440", 20, 20000, 440, "Hz"},
        {"1.0 kHz", "99", 20, 20000, 99, "Hz"},
        {"1.0 kHz", "2", 20, 20000, 2000, "Hz"},
        {"500 Hz", "1.5", 20, 20000, 1500, "kHz"},
        {"500 Hz", "30", 20, 20000, 30, "kHz"},
        {"500 Hz", "0.01", 20, 20000, 20, "kHz"},     // neither fits: the shown unit, clamped
        {"1.0 kHz", "30000", 20, 20000, 20000, "Hz"}, // neither fits
        {"1.50 s", "250", 0.001, 4, 0.25, "ms"},
        {"1.50 s", "2", 0.001, 4, 2, "ms"},
        {"100ms", "0.5", 0.001, 4, 0.5, "s"},
        {"100ms", "2", 0.001, 4, 0.002, "s"},
        // the ends of a range as a parameter holds them, in floats: 0.001f lies a hair above 1 ms,
        // and a reading at either end is in range, not a cue for the other unit
        {"5ms", "1", 0.001f, 4, 0.001f, "s"},
        {"1.50 s", "1", 0.001f, 4, 1, "ms"},
        {"1.50 s", "2", 0, 2, 2, "ms"},
        {"1.5s", "4", 0.001f, 4, 4, "ms"},
        {"12.5 Hz", "30", 0.05, 20, 20},
        {"1.00 Hz", "0.01", 0.05, 20, 0.05},
        // just below the bottom in the shown unit is out of range: the bottom's own precision
        // decides, not the top's, so the other unit reads it
        {"500 Hz", "19.999", 20, 20000, 19999, "kHz"},
        {"5ms", "0.9996", 0.001f, 4, 0.9996, "s"},
        // text left over, or a comma, wherever it stands
        {"+3 st", "1,5", -12, 12, std::nullopt},
        {"~12.0 <c>", "1,5", -50, 50, std::nullopt},
        {"~6.0 dB", "~3,5", -60, 6, std::nullopt},
        {"~6.0 dB", "1,000", -60, 6, std::nullopt},
        {"1.50 s", "1,5 s", 0.001, 4, std::nullopt},
        {"1.0 kHz", "1,5k", 20, 20000, std::nullopt},
        {"~6.0 dB", "3-", -60, 6, std::nullopt},
        {"~6.0 dB", "0x10", -60, 6, std::nullopt},
        {"~6.0 dB", "1 000", -60, 6, std::nullopt},
        {"~6.0 dB", "3 dB dB", -60, 6, std::nullopt},
        {"+12.0 st", "2 oct", -48, 48, std::nullopt},
        {"1.0 kHz", "1 octave", 20, 20000, std::nullopt},
        {"1.0 kHz", "2 k hz", 20, 20000, std::nullopt},
        {"1.50 s", "250 mse", 0.001, 4, std::nullopt},
        {"1.50 s", "2e", 0.001, 4, std::nullopt},
        {"3.00 Hz", "1/16", 0.05, 20, std::nullopt},
        {"120", "1.2.3", 40, 240, std::nullopt},
        {"120", "--3", 40, 240, std::nullopt},
        {"~12.0 <c>", "inf", -50, 50, std::nullopt},
        {"~12.0 <c>", "1e999", -50, 50, std::nullopt},
        // garbage
        {"250 ms", "abc", 0, 2, std::nullopt},
        {"250 ms", "", 0, 2, std::nullopt},
        {"250 ms", "ms", 0, 2, std::nullopt},
        {"1.0 kHz", "k", 20, 20000, std::nullopt},
        {"88%", "%", 0, 1, std::nullopt},
        {"+3 st", "st", -12, 12, std::nullopt},
        {"~<inf> dB", "~<inf> dB", -90, 0, std::nullopt},
        {"~12.0 <c>", "nan", -50, 50, std::nullopt},
        {"120", ".", 40, 240, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.opened) + " then " + c.typed + " (other unit '" + c.otherUnit + "')");
        const auto parsed = parseTypedValue(withUnicode(c.typed), withUnicode(c.opened), c.min, c.max, c.otherUnit);
        EXPECT_EQ(parsed.valid, c.value.has_value());
        if (parsed.valid && c.value.has_value())
        {
            EXPECT_NEAR(parsed.value, *c.value, std::abs(*c.value) * 1.0e-12);
        }
    }
}

// Committing the text a field opened with sets nothing: it shows the value rounded.
TEST(ValueText, TheTextAFieldOpenedWithSetsNothing)
{
    EXPECT_EQ(typedValueToSet("250 ms", "250 ms", 0.0, 2.0), std::nullopt);
    EXPECT_EQ(typedValueToSet(" 250 ms ", "250 ms", 0.0, 2.0), std::nullopt);
    EXPECT_EQ(typedValueToSet("abc", "250 ms", 0.0, 2.0), std::nullopt);
    EXPECT_NEAR(typedValueToSet("250", "250 ms", 0.0, 2.0).value_or(-1.0), 0.25, 1.0e-12);
    EXPECT_NEAR(typedValueToSet("251 ms", "250 ms", 0.0, 2.0).value_or(-1.0), 0.251, 1.0e-12);
}

TEST(ValueText, TypedDivisionsNameTheirIndex)
{
    EXPECT_EQ(syncDivisionIndexOf("1/1"), std::optional<int>(0));
    EXPECT_EQ(syncDivisionIndexOf(" 1 / 16 "), std::optional<int>(7));
    EXPECT_EQ(syncDivisionIndexOf("1/32"), std::optional<int>(9));
    EXPECT_EQ(syncDivisionIndexOf("1/5"), std::nullopt);
    EXPECT_EQ(syncDivisionIndexOf("16"), std::nullopt);
}
