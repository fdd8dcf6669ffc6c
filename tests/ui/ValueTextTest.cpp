#include "ui/ValueText.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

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
        {"time 0.9996", [] { return formatTime(0.9996, 2, 1); }, "1000 ms"},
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
        {"Hz 999.6", [] { return formatFrequency(999.6, 2); }, "1000 Hz"},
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
