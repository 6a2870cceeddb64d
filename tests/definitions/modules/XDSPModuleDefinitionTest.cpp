/*
 * Loads module definitions from short XML texts and checks what the reader keeps, refuses and
 * logs, from single list tokens up to whole libraries. Each test writes its own XML, so the wanted
 * numbers can be traced from the text beside them without the shipped libraries. Small helpers
 * turn arrays into vectors that one assertion can compare. Tests that expect log messages open an
 * XLogCapture before loading, because it has to be there when the message is written.
 */
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/library/XDefinitionTokenList.h>

#include "KavrelTestSupport.h"
#include "XLoadDefinition.h"

#include <gtest/gtest.h>

namespace
{
    // If given, result receives the id returned by the load, which is 0 for a refused definition.
    // The module object comes back even then, and the test for an invalid base reads its defaults.
    std::unique_ptr<XDSPModuleDefinition> dspModuleDefinitionLoadModule (const juce::String& xml, juce::uint32* result = nullptr)
    {
        return XloadDefinition<XDSPModuleDefinition> (xml, result);
    }

    std::vector<int> dspModuleDefinitionToVector (const juce::Array<int>& values)   { return { values.begin(), values.end() }; }

    // Widens each entry to int, so ids compare and print as numbers and not as characters. The
    // sign is kept.
    std::vector<int> dspModuleDefinitionToVector (const juce::Array<juce::int8>& values)
    {
        std::vector<int> v;
        for (auto x : values)
            v.push_back (x);
        return v;
    }

    // The parameter is a reference to an array of fixed length, so an array of another size does
    // not compile. The vector includes the positions that were left at 0.
    std::vector<int> dspModuleDefinitionToVector (const int (&values)[XDSPModuleResource::C_numMemoryKinds])
    {
        return { std::begin (values), std::end (values) };
    }

    juce::StringArray texts (std::initializer_list<const char*> items)
    {
        juce::StringArray result;
        for (auto* s : items)
            result.add (s);
        return result;
    }

    int dspModuleDefinitionCountOf (const juce::String& text, const juce::String& fragment)
    {
        int n = 0;
        // The search resumes one character after each hit, so overlapping hits count too: "aa" is
        // found twice in "aaa". indexOf returns -1 when nothing is left, which ends the loop.
        for (int i = text.indexOf (fragment); i >= 0; i = text.indexOf (i + 1, fragment))
            ++n;
        return n;
    }
}

// A separator closes the token before it even if that token is empty, and an empty token reads as
// 0. A blank at the start, at the end or doubled thus adds a 0, while an empty text gives no
// values.
TEST (XDefinitionTokenList, EverySeparatorEndsAToken)
{
    struct Case { const char* text; std::vector<int> values; };
    // Tokens are read by their leading number, so "7x" gives 7 and "abc", which has none, gives 0.
    const Case cases[] = {
        { "",             {} },
        { "12 40",        { 12, 40 } },
        { " 12 40",       { 0, 12, 40 } },
        { "12  40",       { 12, 0, 40 } },
        { "12 40 ",       { 12, 40, 0 } },
        { "1\n2\r3\t4",   { 1, 2, 3, 4 } },
        { "7x -3 abc",    { 7, -3, 0 } },
    };

    for (auto& c : cases)
        EXPECT_EQ (dspModuleDefinitionToVector (XDefinitionTokenList::XreadIntegers (c.text)), c.values) << c.text;
}

// Flags are true only for the exact text TRUE: OBSOLETE="true" and SUPPORT_EXPORT_CONFIG="1" both
// read as false.
TEST (XDSPModuleDefinition, ReadsTextsListsAndFlagsExactly)
{
    juce::uint32 result = 0;
    auto module = dspModuleDefinitionLoadModule ("<DEFINITION ID=\"100\" NAME=\"Gain\" SUPPORTED_PROCESSOR=\"(A)(B)\" EXCLUDED_PROCESSOR=\"(C)\""
                              " EXCLUDED_SAMPLING_RATE=\"12\" EXCLUSIVE_MOD_ID=\" 12 40\" OBSOLETE=\"true\" IS_SIGNAL_SOURCE=\"TRUE\""
                              " IS_SIGNAL_OUTPUT=\"TRUE\" IS_USE_AUX=\"TRUE\" IS_MULTI_FREQUENCY=\"TRUE\" DEFINED_PARAM=\"TRUE\""
                              " IS_PHYSICAL_IO=\"TRUE\" IS_NETWORK_IO=\"TRUE\" IS_XIO_NETWORK_IO=\"TRUE\" NO_PRESET=\"TRUE\""
                              " SUPPORT_EXPORT_CONFIG=\"1\"/>", &result);

    EXPECT_EQ (result, 100u);
    EXPECT_EQ (module->XgetSupportedProcessors(), "(A)(B)");
    EXPECT_EQ (module->XgetExcludedProcessors(), "(C)");
    EXPECT_EQ (module->XgetExcludedSamplingRates(), "12");
    // The blank in front of 12 closes an empty token, hence the 0 at the head of the list.
    EXPECT_EQ (dspModuleDefinitionToVector (module->XgetExclusiveModuleIDs()), (std::vector<int> { 0, 12, 40 }));
    EXPECT_FALSE (module->XisObsolete());
    EXPECT_TRUE (module->XisSignalSource());
    EXPECT_TRUE (module->XisSignalOutput());
    EXPECT_TRUE (module->XisUseAux());
    EXPECT_TRUE (module->XisMultiFrequency());
    EXPECT_TRUE (module->XisDefinedParam());
    EXPECT_TRUE (module->XisPhysicalIO());
    EXPECT_TRUE (module->XisNetworkIO());
    EXPECT_TRUE (module->XisXIONetworkIO());
    EXPECT_TRUE (module->XisNoPreset());
    EXPECT_FALSE (module->XisSupportExportConfig());
    EXPECT_EQ (module->XgetNumParameters(), 0);
}

// The first index is the family: 0 is filled from DSP_OSTREVIN_MIPS and 1 from DSP_PELMOR_MIPS,
// with the case of the tag ignored. Memory lists have seven positions, so values beyond the
// seventh are dropped.
TEST (XDSPModuleDefinition, ResourceListsFillThePositionsTheyReach)
{
    auto module = dspModuleDefinitionLoadModule ("<DEFINITION ID=\"1\">"
                              "<DSP_OSTREVIN_MIPS PER_CORE_LIMIT=\"4\" MIPS_BASE=\"10\" MIPS_1_CH=\"20\" MIPS_ADD_CH=\"5\""
                              " SINGLE_MIPS_GROUP=\"2\" SINGLE_DM_GROUP=\"3\" CH_ONLY=\"TRUE\" MIPS_HARDCODE=\"TRUE\""
                              " DM_HARDCODE=\"TRUE\" SINGLE_MIPS=\"TRUE\" SINGLE_DM_BASE=\"1 2 3 4 5 6 7 8 9\""
                              " MEM_BASE=\"1 2 3\" MEM_1_CH=\" 10 20\" MEM_ADD_CH=\"9 9 9 9 9 9 9\"/>"
                              "<dsp_pelmor_mips MIPS_BASE=\"77\" MEM_BASE=\"5 5 5 5\"/>"
                              "<DSP_PELMOR_MIPS MIPS_1_CH=\"8\" MEM_BASE=\"6\"/>"
                              "</DEFINITION>");

    const auto& r = module->XgetResource();
    EXPECT_EQ (r.perCoreLimit[0], 4);
    EXPECT_EQ (r.mipsBase[0], 10);
    EXPECT_EQ (r.mipsFirstChannel[0], 20);
    EXPECT_EQ (r.mipsAddChannel[0], 5);
    EXPECT_EQ (r.singleMipsGroup[0], 2);
    EXPECT_EQ (r.singleMemoryGroup[0], 3);
    EXPECT_TRUE (r.channelOnly[0] && r.mipsHardcode[0] && r.memoryHardcode[0] && r.singleMips[0]);
    EXPECT_EQ (dspModuleDefinitionToVector (r.singleMemoryBase[0]), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (dspModuleDefinitionToVector (r.memoryBase[0]), (std::vector<int> { 1, 2, 3, 0, 0, 0, 0 }));
    // The leading blank uses up position 0 with a 0, which moves 10 to position 1 and 20 to
    // position 2.
    EXPECT_EQ (dspModuleDefinitionToVector (r.memoryFirstChannel[0]), (std::vector<int> { 0, 10, 20, 0, 0, 0, 0 }));
    EXPECT_EQ (dspModuleDefinitionToVector (r.memoryAddChannel[0]), (std::vector<int> { 9, 9, 9, 9, 9, 9, 9 }));

    // A later child of the same family replaces integers and flags, and only the list positions it reaches.
    EXPECT_EQ (r.mipsBase[1], 0);
    // The second PELMOR child gives MIPS_1_CH but no MIPS_BASE, so 8 is stored here while the 77
    // of the first child falls back to 0.
    EXPECT_EQ (r.mipsFirstChannel[1], 8);
    // The first child left 5 in positions 0 to 3. The second reaches position 0 only, so just that
    // entry becomes 6.
    EXPECT_EQ (dspModuleDefinitionToVector (r.memoryBase[1]), (std::vector<int> { 6, 5, 5, 5, 0, 0, 0 }));
    EXPECT_FALSE (r.channelOnly[1]);
}

// Within one child the counts ascend whatever the attribute order, and a later child appends its
// own: 7 and 3 become 3, 7, followed by 1, 32. FRQ_4 is dropped for its lower-case value, FRQ_33
// and DELAY_9 because the names read end at 32 and 8.
TEST (XDSPModuleDefinition, FrequencyAndDelayCountsAscendPerChild)
{
    auto module = dspModuleDefinitionLoadModule ("<DEFINITION ID=\"1\">"
                              "<dsp_frequency FRQ_7=\"TRUE\" FRQ_3=\"TRUE\" FRQ_4=\"true\" FRQ_33=\"TRUE\"/>"
                              "<DSP_DELAY DELAY_8=\"TRUE\" DELAY_1=\"TRUE\" DELAY_9=\"TRUE\"/>"
                              "<DSP_FREQUENCY FRQ_1=\"TRUE\" FRQ_32=\"TRUE\"/>"
                              "</DEFINITION>");

    EXPECT_EQ (dspModuleDefinitionToVector (module->XgetFrequencyCounts()), (std::vector<int> { 3, 7, 1, 32 }));
    EXPECT_EQ (module->XgetFrequencyTexts(), texts ({ "3", "7", "1", "32" }));
    EXPECT_EQ (dspModuleDefinitionToVector (module->XgetDelayCounts()), (std::vector<int> { 1, 8 }));
    EXPECT_EQ (module->XgetDelayTexts(), texts ({ "1", "8" }));
    // Names are stored from index 0, so index 31 belongs to count 32.
    EXPECT_EQ (XDSPModuleDefinition::C_frequencyName[31], "FRQ_32");
    EXPECT_EQ (XDSPModuleDefinition::C_delayName[0], "DELAY_1");
}

// DSP parameters are read before control ones, wherever they stand in the XML, and the first to
// take an id keeps it. That is why ctl9 comes last although it is written first.
TEST (XDSPModuleDefinition, ParametersShareOneIdSpaceDSPFirst)
{
    XLogCapture log;
    auto module = dspModuleDefinitionLoadModule ("<DEFINITION ID=\"1\">"
                              "<CTL_PARAMETER ID=\"9\" NAME=\"ctl9\"/>"
                              "<DSP_PARAMETER ID=\"2\" NAME=\"a\" MIC_PRE_PARAM=\"TRUE\"/>"
                              "<DSP_PARAMETER ID=\"2\" NAME=\"b\"/>"
                              "<DSP_PARAMETER ID=\"200\" NAME=\"c\"/>"
                              "<dsp_parameter ID=\"0\" NAME=\"d\"/>"
                              "<CTL_PARAMETER ID=\"2\" NAME=\"ctl2\"/>"
                              "<CTL_PARAMETER ID=\"258\" NAME=\"ctl258\"/>"
                              "<AW_DSP_PARAMETER ID=\"5\"/>"
                              "</DEFINITION>");

    // Ids are held in a signed byte: 258 becomes 258 - 256 = 2 and meets the id already taken,
    // while 200 becomes -56 and is left out.
    EXPECT_EQ (dspModuleDefinitionToVector (module->XgetParameterIDs()), (std::vector<int> { 2, 0, 9 }));
    EXPECT_EQ (module->XgetNumParameters(), 3);

    auto* first = dynamic_cast<XDSPParameterDefinition*> (module->XgetParameter (2));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->XgetName(), "a");
    EXPECT_TRUE (first->XisMicPreParam());
    EXPECT_NE (dynamic_cast<XCTLParameterDefinition*> (module->XgetParameter (9)), nullptr);
    // The AW_DSP_PARAMETER child is not read by this class, so its id stays unknown and gives
    // null.
    EXPECT_EQ (module->XgetParameter (5), nullptr);

    // The three reports come from b, ctl2 and ctl258. The fragment ends in the digit and would
    // also match an id such as 20, so no other reported id may begin with 2.
    EXPECT_EQ (dspModuleDefinitionCountOf (log.text(), "XDSPModuleDefinition->XloadXML: Duplicate parameter ID :2"), 3);
    EXPECT_TRUE (log.contains ("XDSPModuleDefinition->XloadXML: Duplicate parameter ID :-56"));
}

// A definition without an id is refused before its flags and children are read, and a refused
// definition also ends the loading of its library.
TEST (XDSPModuleDefinition, InvalidBaseReadsNothingAndStopsTheLibraryFile)
{
    XLogCapture log;
    // Starts at 7, so the 0 expected below must have been written by the loader.
    juce::uint32 result = 7;
    auto module = dspModuleDefinitionLoadModule ("<DEFINITION NAME=\"x\" OBSOLETE=\"TRUE\"><DSP_PARAMETER ID=\"1\"/></DEFINITION>", &result);
    EXPECT_EQ (result, 0u);
    EXPECT_FALSE (module->XisObsolete());
    EXPECT_EQ (module->XgetNumParameters(), 0);

    XDSPModuleDefinition nothing;
    EXPECT_EQ (nothing.XloadXML (nullptr), 0u);

    XDSPDefinitionLibrary dsp;
    // A is loaded, B is refused for its missing id, and C is not reached although it is valid. The
    // load returns false, but A stays in the library.
    EXPECT_FALSE (dsp.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"1\" NAME=\"A\"/><DEFINITION NAME=\"B\"/>"
                                        "<DEFINITION ID=\"3\" NAME=\"C\"/></LIBRARY></KAVREL>"));
    EXPECT_EQ (dsp.XgetNumDefinitions(), 1);
    EXPECT_TRUE (log.contains ("XDSPDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));

    XCTLDefinitionLibrary ctl;
    // An explicit id of 0 is refused just like a missing one.
    EXPECT_FALSE (ctl.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"0\"/></LIBRARY></KAVREL>"));
    EXPECT_TRUE (log.contains ("XCTLDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}

TEST (XDSPModuleDefinition, LibrariesHoldModulesByIdAndName)
{
    XCTLDefinitionLibrary ctl;
    ASSERT_TRUE (ctl.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"500\" NAME=\"Logic AND\">"
                                       "<CTL_PARAMETER ID=\"1\"/></DEFINITION></LIBRARY></KAVREL>"));
    // The control library holds its entries as XDSPModuleDefinition objects too, so the same cast
    // works. Lookup by name and by id must return the same object.
    auto* module = dynamic_cast<XDSPModuleDefinition*> (ctl.XgetDefinition (juce::String ("Logic AND")));
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module, ctl.XgetDefinition (500u));
    EXPECT_EQ (module->XgetNumParameters(), 1);
}

// Processors are matched by name against the two texts, sampling rates by index against the
// excluded list.
TEST (XDSPModuleDefinition, ProcessorAndSamplingRateSupport)
{
    struct Case { const char* supported; const char* excluded; const char* processor; bool expected; };
    // With a supported list a processor must be on it, so C fails against "(A)(B)". With an empty
    // list a name passes unless it is excluded, but an empty name is refused. A does not match
    // "(AB)", because the parentheses bound the whole name.
    const Case cases[] = {
        { "(A)(B)", "",    "A",  true },
        { "(A)(B)", "",    "B",  true },
        { "(A)(B)", "(A)", "C",  false },
        { "",       "(C)", "C",  false },
        { "",       "(C)", "D",  true },
        { "",       "",    "E",  true },
        { "",       "",    "",   false },
        { "(AB)",   "",    "A",  false },
    };

    for (auto& c : cases)
    {
        // The first piece is made a juce::String so that + joins text; two plain character
        // pointers cannot be added.
        auto module = dspModuleDefinitionLoadModule (juce::String ("<DEFINITION ID=\"1\" SUPPORTED_PROCESSOR=\"") + c.supported
                                  + "\" EXCLUDED_PROCESSOR=\"" + c.excluded + "\"/>");
        EXPECT_EQ (module->XisModuleSupportByProcessor (c.processor), c.expected) << c.supported << " / " << c.excluded << " / " << c.processor;
    }

    auto none = dspModuleDefinitionLoadModule ("<DEFINITION ID=\"1\"/>");
    // Without the attribute no rate is excluded, so index 2 passes here and fails for the list "1
    // 2" below.
    EXPECT_TRUE (none->XisModuleSupportSamplingRate (2));

    auto excluded = dspModuleDefinitionLoadModule ("<DEFINITION ID=\"1\" EXCLUDED_SAMPLING_RATE=\"1 2\"/>");
    EXPECT_TRUE (excluded->XisModuleSupportSamplingRate (0));
    EXPECT_FALSE (excluded->XisModuleSupportSamplingRate (1));
    EXPECT_FALSE (excluded->XisModuleSupportSamplingRate (2));
}

// The source sets a text, a list, a flag, resources, band counts and one parameter, so each kind
// of field has a value that differs from an empty object.
TEST (XDSPModuleDefinition, CloneCarriesEveryFieldButTheParameters)
{
    auto module = dspModuleDefinitionLoadModule ("<DEFINITION ID=\"42\" NAME=\"EQ\" MANUFACTURER=\"M\" IMAGE=\"eq.png\" SUPPORTED_PROCESSOR=\"(A)\""
                              " EXCLUSIVE_MOD_ID=\"3 4\" IS_USE_AUX=\"TRUE\"><IO G_0_T_0_IN=\"2\"/>"
                              "<DSP_PELMOR_MIPS MIPS_BASE=\"9\" MEM_BASE=\"1 2\"/><DSP_FREQUENCY FRQ_2=\"TRUE\"/>"
                              "<DSP_PARAMETER ID=\"1\"/></DEFINITION>");

    XDSPModuleDefinition clone;
    // The copy is written into an object that the caller has already made.
    module->XcloneObject (&clone);
    EXPECT_EQ (clone.XgetDefinitionID(), 42u);
    EXPECT_EQ (clone.XgetName(), "EQ");
    EXPECT_EQ (clone.XgetManufacturer(), "M");
    EXPECT_EQ (clone.XgetImage(), "eq.png");
    EXPECT_EQ (clone.XgetIOCount (0, 0, 0), 2);
    EXPECT_EQ (clone.XgetSupportedProcessors(), "(A)");
    EXPECT_EQ (dspModuleDefinitionToVector (clone.XgetExclusiveModuleIDs()), (std::vector<int> { 3, 4 }));
    EXPECT_TRUE (clone.XisUseAux());
    EXPECT_EQ (clone.XgetResource().mipsBase[1], 9);
    // The positions that the source list did not reach arrive as 0 as well.
    EXPECT_EQ (dspModuleDefinitionToVector (clone.XgetResource().memoryBase[1]), (std::vector<int> { 1, 2, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (dspModuleDefinitionToVector (clone.XgetFrequencyCounts()), (std::vector<int> { 2 }));
    // The source holds one parameter, so 0 shows that parameters are left behind; code that needs
    // them has to go to the original definition.
    EXPECT_EQ (clone.XgetNumParameters(), 0);
}
