/*
 * Runs the same load and failure checks over four definition libraries through a table of
 * factories, then tests the mini panel's own size, connectivity and cloning. Each table row can
 * build a fresh library and recognise its definition class, so the loops work through the base
 * library interface alone. The mini panel tests skip the library and hand a parsed element
 * directly to XloadXML, whose result is the ID, or 0 on failure.
 */
#include <definitions/components/XEditorDefinitionLibrary.h>
#include <definitions/components/XIODefinitionLibrary.h>
#include <definitions/components/XLinkDefinitionLibrary.h>
#include <definitions/devices/XMiniPanelDefinitionLibrary.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // One row of the table: the class name serves both as failure text and as the prefix of the
    // expected log line.
    struct XSmallLibraryCase
    {
        const char* className;
        std::function<std::unique_ptr<XObjectDefinitionLibrary>()> make;
        // Tells whether a definition looked up through the base pointer has the class that belongs
        // to this library.
        std::function<bool (XObjectDefinition*)> isOwnKind;
    };

    // Both lambdas capture nothing and depend on the template arguments alone, so a row can be
    // copied freely and each call of make yields an empty library.
    template <class Library, class Definition>
    XSmallLibraryCase smallCase (const char* className)
    {
        return { className,
                 [] { return std::unique_ptr<XObjectDefinitionLibrary> (new Library()); },
                 [] (XObjectDefinition* d) { return dynamic_cast<Definition*> (d) != nullptr; } };
    }

    std::vector<XSmallLibraryCase> smallLibraries()
    {
        return { smallCase<XEditorDefinitionLibrary, XEditorDefinition> ("XEditorDefinitionLibrary"),
                 smallCase<XIODefinitionLibrary, XIODefinition> ("XIODefinitionLibrary"),
                 smallCase<XLinkDefinitionLibrary, XLinkDefinition> ("XLinkDefinitionLibrary"),
                 smallCase<XMiniPanelDefinitionLibrary, XMiniPanelDefinition> ("XMiniPanelDefinitionLibrary") };
    }
}

TEST (XSmallDefinitionLibraries, LoadTheirKindIgnoringPaletteAttributes)
{
    for (const auto& c : smallLibraries())
    {
        auto library = c.make();
        ASSERT_TRUE (library->XloadLibraryText ("<KAVREL><LIBRARY>"
                                                "<DEFINITION ID=\"220000\" NAME=\"Project Editor\" DESC=\"d\" CAT1=\"c1\" CAT2=\"c2\""
                                                " HIDDEN=\"TRUE\" DISPLAY_ORDER=\"3\" IMAGE=\"img\" DRAG_CUR=\"cur\"/>"
                                                "</LIBRARY></KAVREL>")) << c.className;

        auto* definition = library->XgetDefinition (220000u);
        ASSERT_NE (definition, nullptr) << c.className;
        EXPECT_TRUE (c.isOwnKind (definition)) << c.className;
        // Lookup by name must return the very object found by ID, not an equal copy.
        EXPECT_EQ (library->XgetDefinition (juce::String ("Project Editor")), definition) << c.className;
        EXPECT_EQ (definition->XgetDescription(), "d");
        EXPECT_EQ (definition->XgetCategory1(), "c1");
        EXPECT_EQ (definition->XgetCategory2(), "c2");
        EXPECT_TRUE (definition->XisHidden());
    }
}

TEST (XSmallDefinitionLibraries, DefinitionWithoutIDIsLoggedAndStopsTheFile)
{
    for (const auto& c : smallLibraries())
    {
        XLogCapture log;
        auto library = c.make();

        // The entry without an ID ends the load: A stays, B is refused and C is never reached,
        // hence a count of 1 and no definition 3.
        EXPECT_FALSE (library->XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"1\" NAME=\"A\"/>"
                                                 "<DEFINITION NAME=\"B\"/><DEFINITION ID=\"3\" NAME=\"C\"/>"
                                                 "</LIBRARY></KAVREL>")) << c.className;
        EXPECT_EQ (library->XgetNumDefinitions(), 1) << c.className;
        EXPECT_EQ (library->XgetDefinition (3u), nullptr) << c.className;
        EXPECT_TRUE (log.contains (juce::String (c.className)
                                   + "->xloadComponentDefinition: Invalid definition detected!! Skipping definition!")) << c.className;
    }
}

TEST (XMiniPanelDefinition, ReadsWidthAndHeightLikeAtoi)
{
    struct Case { const char* attributes; int width; int height; };
    // Parsing takes the leading number and ignores the rest, so "400px" gives 400, " -5" gives -5
    // and "wide" gives 0. Attribute names are case-sensitive: "width" is not read.
    const Case cases[] = {
        { "",                                  0,   0 },
        { "WIDTH=\"200\" HEIGHT=\"400px\"",    200, 400 },
        { "WIDTH=\"wide\" HEIGHT=\" -5\"",     0,   -5 },
        { "width=\"9\"",                       0,   0 },
    };

    for (const auto& c : cases)
    {
        auto element = juce::parseXML (juce::String ("<DEFINITION ID=\"210000\" ") + c.attributes + "/>");
        XMiniPanelDefinition panel;
        EXPECT_EQ (panel.XloadXML (element.get()), 210000u);
        EXPECT_EQ (panel.XgetWidth(), c.width) << c.attributes;
        EXPECT_EQ (panel.XgetHeight(), c.height) << c.attributes;
    }
}

TEST (XMiniPanelDefinition, ReadsConnectivityAndClonesEveryField)
{
    auto element = juce::parseXML ("<DEFINITION ID=\"210001\" NAME=\"Mini\" WIDTH=\"3\" HEIGHT=\"4\" DRAG_TYPE=\"panel\">"
                                   "<IO G_0_T_6_IN=\"2\" G_0_T_6_IN_1=\"Knob 2\"/></DEFINITION>");
    XMiniPanelDefinition panel;
    ASSERT_EQ (panel.XloadXML (element.get()), 210001u);
    // The arguments are group, type and direction, matching G_0_T_6_IN with 0 for the input side.
    EXPECT_EQ (panel.XgetIOCount (0, 6, 0), 2);
    EXPECT_EQ (panel.XgetDragType(), "panel");

    XMiniPanelDefinition copy;
    panel.XcloneObject (&copy);
    EXPECT_EQ (copy.XgetName(), "Mini");
    EXPECT_EQ (copy.XgetWidth(), 3);
    EXPECT_EQ (copy.XgetHeight(), 4);
    // Label numbers count from 0, so the suffix _1 names the second of the two inputs.
    EXPECT_EQ (copy.XgetIOLabel (0, 6, 0, 1), "Knob 2");
}

TEST (XMiniPanelDefinition, InvalidBaseReadsNoSize)
{
    auto element = juce::parseXML ("<DEFINITION NAME=\"Mini\" WIDTH=\"3\"/>");
    XMiniPanelDefinition panel;
    // Without an ID the base load returns 0 and the panel's own attributes are not read, so
    // WIDTH="3" leaves the width at 0.
    EXPECT_EQ (panel.XloadXML (element.get()), 0u);
    EXPECT_EQ (panel.XgetWidth(), 0);
}
