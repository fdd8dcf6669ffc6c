/*
 * Holds the expected text of the custom-theme template as one string, built from its JSON lines so
 * each line stays readable in the source.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace vastrel::test
{
// The custom-theme template as users receive it in the themes folder, lines joined by line feeds (the
// file has CR LF).
inline juce::String customThemeTemplate()
{
    // Each element is one line of the file without its terminator; adjacent literals are
    // concatenated by the compiler, so a wrapped entry such as the bg line is still one element.
    // joinIntoString puts a single line feed between elements and none after the closing brace.
    return juce::StringArray{
        "{",
        "  \"name\": \"Custom\",",
        "  \"bg\": { \"ground\": \"#0b0b0a\", \"surface\": \"#131617\", \"surface2\": \"#1c2122\", \"panel\": "
        "\"#070808\" },",
        "  \"border\": { \"hair\": \"#556266\", \"focus\": \"#d7ff37\" },",
        "  \"text\": { \"primary\": \"#f2f4e8\", \"secondary\": \"#c5cdd3\", \"tertiary\": \"#97a4ad\", \"disabled\": "
        "\"#586264\" },",
        "  \"accent\": { \"primary\": \"#c8f500\", \"primaryText\": \"#edff77\", \"hero\": \"#d7ff37\", \"selection\": "
        "\"#1a2700\", \"modRing\": \"#55b9ff\", \"ember\": \"#ff7a1a\", \"live\": \"#ff3c77\" },",
        "  \"semantic\": { \"warn\": \"#ffb23e\", \"error\": \"#ff5e6c\" },",
        "  \"source\": { \"velocity\": \"#f2f4e8\", \"key\": \"#a8b2be\", \"modwheel\": \"#39d4ff\", \"aftertouch\": "
        "\"#ff6ac1\", \"lfo1\": \"#c8f500\", \"dcw1\": \"#7ab8ff\", \"dcw2\": \"#b98cff\" },",
        "  \"control\": { \"fill\": \"#1c2122\", \"fillActive\": \"#263032\", \"border\": \"#7a898e\", "
        "\"borderHover\": "
        "\"#c8f500\", \"text\": \"#f2f4e8\", \"value\": \"#c8f500\" }",
        "}",
    }
        .joinIntoString("\n");
}
} // namespace vastrel::test
