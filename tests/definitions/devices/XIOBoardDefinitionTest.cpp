#include <definitions/devices/XIOBoardDefinition.h>

#include "KavrelTestSupport.h"
#include "XLoadDefinition.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<XIOBoardDefinition> loadBoard (const juce::String& attributes, juce::uint32* result = nullptr)
    {
        return XloadDefinition<XIOBoardDefinition> ("<DEFINITION ID=\"600001\" NAME=\"Card\"" + attributes + "/>", result);
    }

    std::vector<int> ioBoardDefinitionToVector (const juce::Array<int>& values)   { return { values.begin(), values.end() }; }
}

TEST (XIOBoardDefinition, SelectablePointCounts)
{
    struct Case { const char* attributes; int minimum; int number; std::vector<int> counts; };
    const Case cases[] = {
        { " MIN_NUM_OF_POINTS=\"1\" NUM_OF_POINTS=\"4\"", 1, 4, { 1, 2, 3, 4 } },
        { " MIN_NUM_OF_POINTS=\"4\" NUM_OF_POINTS=\"4\"", 4, 4, {} },
        { " NUM_OF_POINTS=\"8\"",                         8, 8, {} },
        { " MIN_NUM_OF_POINTS=\"0\" NUM_OF_POINTS=\"4\"", 0, 4, {} },
        { " MIN_NUM_OF_POINTS=\"2\"",                     2, 0, {} },
        { " MIN_NUM_OF_POINTS=\"6\" NUM_OF_POINTS=\"8\"", 6, 8, { 6, 7, 8 } },
    };

    for (auto& c : cases)
    {
        auto board = loadBoard (c.attributes);
        EXPECT_EQ (board->XgetMinNumberOfPoints(), c.minimum) << c.attributes;
        EXPECT_EQ (board->XgetNumberOfPoints(), c.number) << c.attributes;
        EXPECT_EQ (ioBoardDefinitionToVector (board->XgetSelectablePointCounts()), c.counts) << c.attributes;

        juce::StringArray texts;
        for (auto n : c.counts)
            texts.add (juce::String (n));
        EXPECT_EQ (board->XgetSelectablePointTexts(), texts) << c.attributes;
    }
}

TEST (XIOBoardDefinition, AttributesAndDefaults)
{
    juce::uint32 result = 0;
    auto plain = loadBoard ("", &result);
    EXPECT_EQ (result, 600001u);
    EXPECT_FALSE (plain->XisIOFixed());
    EXPECT_FALSE (plain->XisMaster());
    EXPECT_EQ (plain->XgetCardModuleID(), 9999999);
    EXPECT_EQ (plain->XgetSupportedSamplingRate(), 4);
    EXPECT_TRUE (plain->XgetAffiliatedCards().isEmpty());
    EXPECT_TRUE (plain->XgetProductCode().isEmpty());

    auto full = loadBoard (" IOFIX=\"TRUE\" MASTER=\"true\" CARD_MODULE_ID=\"\" SUPPORT_RATE=\"1\" SKU=\"KV-AN8\""
                           " AFFELIATES=\"600002  600003\"");
    EXPECT_TRUE (full->XisIOFixed());
    EXPECT_FALSE (full->XisMaster());
    EXPECT_EQ (full->XgetCardModuleID(), 0);
    EXPECT_EQ (full->XgetSupportedSamplingRate(), 1);
    EXPECT_EQ (full->XgetProductCode(), "KV-AN8");
    EXPECT_EQ (ioBoardDefinitionToVector (full->XgetAffiliatedCards()), (std::vector<int> { 600002, 0, 600003 }));

    EXPECT_EQ (ioBoardDefinitionToVector (loadBoard (" AFFELIATES=\"600002 600003\"")->XgetAffiliatedCards()), (std::vector<int> { 600002, 600003 }));
    EXPECT_EQ (loadBoard (" CARD_MODULE_ID=\"65505\"")->XgetCardModuleID(), 65505);
}

TEST (XIOBoardDefinition, HugePointRangeIsRefusedAndLogged)
{
    XLogCapture log;
    auto board = loadBoard (" MIN_NUM_OF_POINTS=\"1\" NUM_OF_POINTS=\"2000000000\"");
    EXPECT_EQ (board->XgetNumberOfPoints(), 2000000000);
    EXPECT_TRUE (board->XgetSelectablePointCounts().isEmpty());
    EXPECT_TRUE (log.contains ("XIOBoardDefinition->XloadXML: Point count range too large for definition ID=600001. No selectable counts!"));
}

TEST (XIOBoardDefinition, LibraryLoadsAndStopsAtAnInvalidDefinition)
{
    XLogCapture log;
    XIOBoardDefinitionLibrary library;
    EXPECT_FALSE (library.XloadLibraryText ("<KAVREL><LIBRARY>"
                                            "<DEFINITION ID=\"600000\" NAME=\"Analog In\" NUM_OF_POINTS=\"8\"><IO G_1_T_0_IN=\"8\"/></DEFINITION>"
                                            "<DEFINITION NAME=\"Broken\"/>"
                                            "<DEFINITION ID=\"600002\" NAME=\"Late\"/>"
                                            "</LIBRARY></KAVREL>"));
    EXPECT_EQ (library.XgetNumDefinitions(), 1);
    auto* board = dynamic_cast<XIOBoardDefinition*> (library.XgetDefinition (juce::String ("Analog In")));
    ASSERT_NE (board, nullptr);
    EXPECT_EQ (board->XgetIOCount (1, 0, 0), 8);
    EXPECT_EQ (library.XgetDefinition (600002u), nullptr);
    EXPECT_TRUE (log.contains ("XIOBoardDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}

TEST (XIOBoardDefinition, CloneCarriesEveryField)
{
    auto board = loadBoard (" IOFIX=\"TRUE\" MASTER=\"TRUE\" CARD_MODULE_ID=\"65510\" MIN_NUM_OF_POINTS=\"2\" NUM_OF_POINTS=\"4\""
                            " SUPPORT_RATE=\"0\" AFFELIATES=\"1 2\" SKU=\"S\" REGION=\"EU\"");
    XIOBoardDefinition clone;
    board->XcloneObject (&clone);
    EXPECT_EQ (clone.XgetDefinitionID(), 600001u);
    EXPECT_EQ (clone.XgetRegion(), "EU");
    EXPECT_TRUE (clone.XisIOFixed() && clone.XisMaster());
    EXPECT_EQ (clone.XgetCardModuleID(), 65510);
    EXPECT_EQ (ioBoardDefinitionToVector (clone.XgetSelectablePointCounts()), (std::vector<int> { 2, 3, 4 }));
    EXPECT_EQ (clone.XgetSelectablePointTexts(), board->XgetSelectablePointTexts());
    EXPECT_EQ (clone.XgetSupportedSamplingRate(), 0);
    EXPECT_EQ (ioBoardDefinitionToVector (clone.XgetAffiliatedCards()), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (clone.XgetProductCode(), "S");
}
