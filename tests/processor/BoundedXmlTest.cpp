// States and preset files reach JUCE's XML parser only through the bounded reader. Each refused text
// below is one that JUCE's parser mishandles (the fuzzers found most of them): reading past the end
// of the text, looping for ever, overflowing the stack on deep nesting, or giving an element that
// loads one value and saves another.
#include "common/BoundedXml.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string withAttributes(int count)
{
    std::string text = "<PARAMS";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"1\"";
    return text + "/>";
}

// `depth` elements, each inside the one before; the innermost closes itself when asked to.
std::string nested(int depth, bool innermostSelfClosing)
{
    std::string text;
    for (int i = 1; i < depth; ++i)
        text += "<a>";
    text += innermostSelfClosing ? "<a/>" : "<a>x</a>";
    for (int i = 1; i < depth; ++i)
        text += "</a>";
    return text;
}

const int nestingLimit = vastrel::XmlBounds{}.maxDepth;

TEST(BoundedXml, RefusesWhatJuceParsesUnsafely)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"prolog, comment and UTF-8 text",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- saved --><PARAMS name=\"caf\xc3\xa9\">x</PARAMS>", true},
        {"Latin-1 text", "<PARAMS name=\"caf\xe9 noir\"/>", false},
        {"a multi-byte character cut by the end", "<PARAMS name=\"x\"/>\xf1", false},
        {"a document type with entities", "<!DOCTYPE p [<!ENTITY e \"x\">]><PARAMS a=\"&e;\"/>", false},
        {"a repeated attribute", "<PARAMS><PARAM id=\"drive\" value=\"1\" value=\"2\"/></PARAMS>", false},
        {"64 attributes", withAttributes(64), true},
        {"65 attributes", withAttributes(65), false},
        {"nested to the limit", nested(nestingLimit, false), true},
        {"nested to the limit, the innermost closing itself", nested(nestingLimit, true), true},
        {"nested one deeper", nested(nestingLimit + 1, false), false},
        {"nested one deeper, the innermost closing itself", nested(nestingLimit + 1, true), false},
        // Last: without the bound JUCE's parser never returns from this one.
        {"an instruction inside an element, text after it", "<PARAMS> a<?pi x?> b</PARAMS>", false},
    };

    for (const auto& c : cases)
        EXPECT_EQ(vastrel::parseBoundedXml(c.text.data(), c.text.size()) != nullptr, c.accepted) << c.what;
}
} // namespace
