/*
 * Checks the static name tables that definitions use to recognise numbered XML attributes, then
 * the readers built on them. The first test pins single entries and the index rule, and the second
 * loads small definitions whose attributes lie on and just past the end of a table. The last one
 * covers names of another sort: those taken by Lua drivers, which are shared state that loading a
 * library fills and cleanup empties.
 */
#include <definitions/components/XConnectivityObjectDefinition.h>
#include <definitions/modules/XParameterDefinition.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include "XScopedManagerLibraries.h"

#include "KavrelTestSupport.h"
#include "XLoadDefinition.h"

#include <gtest/gtest.h>

namespace
{
    // The dimension names as one flat table: entry g * 63 + t * 3 + k.
    const juce::String& dimensionName (int i)
    {
        return (&XConnectivityObjectDefinition::C_dimensionName[0][0][0])[i];
    }
}

TEST (XDefinitionNameTables, HoldTheNumberedAttributeNames)
{
    struct Case { const juce::String& entry; const char* text; };
    // The tables count differently: index 0 holds number 1 for groups, frequencies, delays and
    // model types, but number 0 for the string map. The group tables have names up to index 127
    // and blank entries after that.
    const Case cases[] = {
        { dimensionName (0),   "G_0_T_0_IN" },
        { dimensionName (1),   "G_0_T_0_OUT" },
        { dimensionName (2),   "G_0_T_0_INOUT" },
        { dimensionName (3),   "G_0_T_1_IN" },
        { dimensionName (4),   "G_0_T_1_OUT" },
        { dimensionName (63),  "G_1_T_0_IN" },
        { dimensionName (251), "G_3_T_20_INOUT" },
        { XConnectivityObjectDefinition::C_inGroupName[0],    "IN_1" },
        { XConnectivityObjectDefinition::C_inGroupName[127],  "IN_128" },
        { XConnectivityObjectDefinition::C_inGroupName[128],  "" },
        { XConnectivityObjectDefinition::C_inGroupName[255],  "" },
        { XConnectivityObjectDefinition::C_outGroupName[127], "OUT_128" },
        { XConnectivityObjectDefinition::C_outGroupName[128], "" },
        { XParameterDefinition::C_stringMapName[0],   "STR_0" },
        { XParameterDefinition::C_stringMapName[256], "STR_256" },
        { XParameterDefinition::C_policyString[0], "NONE" },
        { XParameterDefinition::C_policyString[5], "CHANNEL_AUX" },
        { XDSPModuleDefinition::C_frequencyName[0],  "FRQ_1" },
        { XDSPModuleDefinition::C_frequencyName[31], "FRQ_32" },
        { XDSPModuleDefinition::C_delayName[0], "DELAY_1" },
        { XDSPModuleDefinition::C_delayName[7], "DELAY_8" },
        { XDeviceModelDefinition::C_modelTypeNames[0],  "T_1" },
        { XDeviceModelDefinition::C_modelTypeNames[15], "T_16" },
        { XOstrevinDeviceDefinition::C_noProcessorString, "NO_PROCESSOR" },
        { XPelmorDeviceDefinition::C_noProcessorString,   "NO_PROCESSOR" },
        { XAWDSPParameterDefinition::C_handleNameTag,     " HANDLE=\"" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.entry, c.text);

    // Every dimension name follows the index rule.
    const char* directions[] = { "IN", "OUT", "INOUT" };

    for (int g = 0; g < 4; ++g)
        for (int t = 0; t < 21; ++t)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ (dimensionName (g * 63 + t * 3 + k),
                           "G_" + juce::String (g) + "_T_" + juce::String (t) + "_" + directions[k]);
}

TEST (XDefinitionNameTables, ReadersStopAtTheEndOfTheirTables)
{
    auto io = XloadDefinition<XConnectivityObjectDefinition> ("<DEFINITION ID=\"1\"><IO IN_128=\"TRUE\" IN_129=\"TRUE\"/></DEFINITION>");
    // IN_129 is a well-formed attribute but has no entry in the table, so it is passed over
    // without failing the load.
    EXPECT_EQ (io->XgetInputGroupSizes(), juce::Array<int> ({ 128 }));

    auto parameter = XloadDefinition<XParameterDefinition> ("<P MAP_STR=\"TRUE\" STR_0=\"a\" STR_2=\"b\" STR_256=\"c\" STR_257=\"d\"/>");
    // STR_257 lies past the last entry and is dropped, which leaves three. The key is the number
    // in the attribute name, so the missing STR_1 does not shift the others and "c" stays at 256.
    EXPECT_EQ (parameter->XgetStringMap().size(), 3);
    EXPECT_EQ (parameter->XgetStringMap()[256], "c");

    auto frequency = XloadDefinition<XDSPModuleDefinition> ("<DEFINITION ID=\"1\"><DSP_FREQUENCY FRQ_32=\"TRUE\" FRQ_33=\"TRUE\"/></DEFINITION>");
    EXPECT_EQ (frequency->XgetFrequencyCounts(), juce::Array<int> ({ 32 }));

    auto model = XloadDefinition<XDeviceModelDefinition> ("<DEFINITION ID=\"1\" T_1=\"first\" T_3=\"third\"/>");
    // Here the gap closes: T_2 is absent, and the third name moves up to the second place in the
    // list.
    EXPECT_EQ (model->XgetModelTypeNames(), juce::StringArray ({ "first", "third" }));

    EXPECT_EQ (XloadDefinition<XOstrevinDeviceDefinition> ("<DEFINITION ID=\"1\"/>")->XgetProcessorName(), "NO_PROCESSOR");
    EXPECT_EQ (XloadDefinition<XPelmorDeviceDefinition> ("<DEFINITION ID=\"1\"/>")->XgetProcessorName(), "NO_PROCESSOR");
    // The fallback name stands in for a missing attribute alone; a PROCESSOR that is present but
    // empty stays empty.
    EXPECT_EQ (XloadDefinition<XPelmorDeviceDefinition> ("<DEFINITION ID=\"1\" PROCESSOR=\"\"/>")->XgetProcessorName(), "");
}

TEST (XDefinitionNameTables, LuaDriverNamesFollowTheLibraryWithoutRegardToCase)
{
    XScopedManagerLibraries libraries;
    ASSERT_TRUE (libraries.manager.luaDeviceDriverLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY><DEFINITION ID=\"4500001\" NAME=\"NewDriver\" DESC=\"My driver\"/></LIBRARY></KAVREL>"));

    EXPECT_TRUE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed ("newdriver"));
    EXPECT_TRUE (XLuaDeviceDriverDefinition::C_descriptionChecker.XisNameUsed ("MY DRIVER"));
    // Compared in upper case, because a result that differed from the taken name just in its case
    // would still clash with it.
    EXPECT_NE (XDefinitionLibraryManager::XgenerateLuaDriverName ("NEWDRIVER").toUpperCase(), "NEWDRIVER");
    // A free name comes back unchanged.
    EXPECT_EQ (XDefinitionLibraryManager::XgenerateLuaDriverName ("Other"), "Other");

    XDefinitionLibraryManager::XcleanupLibraries();
    // The name checkers are static, so a name left behind by cleanup would stay taken for
    // libraries loaded afterwards.
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed ("NewDriver"));
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_descriptionChecker.XisNameUsed ("My driver"));
}
