#include <definitions/devices/XDeviceModelDefinitionLibrary.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include "XScopedManagerLibraries.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const juce::String invalidLine ("XDeviceModelDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");

    juce::String deviceModelDefinitionLibrary (const juce::String& definitions)
    {
        return "<KAVREL><LIBRARY>" + definitions + "</LIBRARY></KAVREL>";
    }

    std::unique_ptr<XDeviceModelDefinition> loadModel (const juce::String& attributes)
    {
        auto element = juce::parseXML ("<DEFINITION " + attributes + "/>");
        auto model = std::make_unique<XDeviceModelDefinition>();
        model->XloadXML (element.get());
        return model;
    }
}

TEST (XDeviceModelDefinition, ParsesBootIDAsHexDigitsKeepingLow16Bits)
{
    struct Case { const char* text; int expected; };
    const Case cases[] = { { "0x202A", 8234 }, { "202a", 8234 }, { "0X202a", 8234 }, { "12345", 0x2345 },
                           { "", 0 }, { "zz", 0 }, { "20-2A", 8234 }, { "FFFFFFFFFFFFFFFFFFFF1", 0xFFF1 } };

    for (const auto& c : cases)
        EXPECT_EQ ((int) XUtility::XparseHexBootID (c.text), c.expected) << c.text;
}

TEST (XDeviceModelDefinition, ReadsEveryAttribute)
{
    auto model = loadModel ("ID=\"120001\" NAME=\"Model A\" MANUFACTURER=\"Kavrel\" CPU_FW=\"1_2_3\" ANALOG_FW=\"4:5\""
                            " PANEL_FW=\"6\" BOOT_ID=\"0x202A\" PROXY_ID=\"70001\" NV_GUI=\"-3\" T_1=\"A-8\" T_3=\"A-16\""
                            " T_2=\"\" IO_BOARD_T_0=\"150001\" IO_BOARD_T_22=\"150022\" IO_BOARD_T_23=\"9\"");

    EXPECT_EQ (model->XgetDefinitionID(), 120001u);
    EXPECT_EQ (model->XgetManufacturer(), "Kavrel");
    EXPECT_EQ (model->XgetCPUFirmware(), "1_2_3");
    EXPECT_EQ (model->XgetAnalogFirmware(), "4:5");
    EXPECT_EQ (model->XgetPanelFirmware(), "6");
    EXPECT_EQ (model->XgetBootID(), 8234);
    EXPECT_EQ (model->XgetProxyID(), 70001);
    EXPECT_EQ (model->XgetNetworkViewID(), -3);
    EXPECT_EQ (model->XgetModelTypeNames(), juce::StringArray ({ "A-8", "A-16" }));
    EXPECT_EQ (model->XgetIOBoardForCardType (0), 150001);
    EXPECT_EQ (model->XgetIOBoardForCardType (1), 0);
    EXPECT_EQ (model->XgetIOBoardForCardType (22), 150022);
    EXPECT_EQ (model->XgetIOBoardForCardType (23), 0);
}

TEST (XDeviceModelDefinition, InvalidBaseReadsNothingOfItsOwn)
{
    auto model = loadModel ("NAME=\"No id\" BOOT_ID=\"0x10\" T_1=\"X\"");

    EXPECT_EQ (model->XgetDefinitionID(), 0u);
    EXPECT_EQ (model->XgetBootID(), 0);
    EXPECT_TRUE (model->XgetModelTypeNames().isEmpty());
}

TEST (XDeviceModelDefinition, CloneCopiesEveryField)
{
    auto model = loadModel ("ID=\"5\" NAME=\"M\" OEM=\"O\" CPU_FW=\"1\" BOOT_ID=\"ab\" PROXY_ID=\"2\" NV_GUI=\"3\" T_2=\"Q\" IO_BOARD_T_4=\"44\"");
    XDeviceModelDefinition copy;
    model->XcloneObject (&copy);

    EXPECT_EQ (copy.XgetDefinitionID(), 5u);
    EXPECT_EQ (copy.XgetOEM(), "O");
    EXPECT_EQ (copy.XgetCPUFirmware(), "1");
    EXPECT_EQ (copy.XgetBootID(), 0xAB);
    EXPECT_EQ (copy.XgetProxyID(), 2);
    EXPECT_EQ (copy.XgetNetworkViewID(), 3);
    EXPECT_EQ (copy.XgetModelTypeNames(), juce::StringArray ({ "Q" }));
    EXPECT_EQ (copy.XgetIOBoardForCardType (4), 44);
}

TEST (XDeviceModelDefinitionLibrary, IndexesByBootIDAndKeepsTheFirstOfADuplicate)
{
    XLogCapture log;
    XDeviceModelDefinitionLibrary models;

    ASSERT_TRUE (models.XloadLibraryText (deviceModelDefinitionLibrary (
        "<DEFINITION ID=\"1\" NAME=\"First\" BOOT_ID=\"0x202A\"/>"
        "<DEFINITION ID=\"2\" NAME=\"Second\" BOOT_ID=\"202a\"/>"
        "<DEFINITION ID=\"3\" NAME=\"Zero\"/>")));

    ASSERT_NE (models.XgetDeviceModelDefinition (8234), nullptr);
    EXPECT_EQ (models.XgetDeviceModelDefinition (8234)->XgetName(), "First");
    EXPECT_NE (models.XgetDefinition (2u), nullptr);
    EXPECT_NE (models.XgetDefinition (juce::String ("Second")), nullptr);
    EXPECT_TRUE (log.contains ("XDeviceModelDefinitionLibrary::xloadComponentDefinition: try to add in duplicate boot ID=8234"));

    // An absent boot id is 0 and is indexed like any other.
    ASSERT_NE (models.XgetDeviceModelDefinition (0), nullptr);
    EXPECT_EQ (models.XgetDeviceModelDefinition (0)->XgetName(), "Zero");
    EXPECT_EQ (models.XgetDeviceModelDefinition (1), nullptr);
}

TEST (XDeviceModelDefinitionLibrary, DuplicateIDNeverReachesTheBootIndex)
{
    XLogCapture log;
    XDeviceModelDefinitionLibrary models;

    ASSERT_TRUE (models.XloadLibraryText (deviceModelDefinitionLibrary (
        "<DEFINITION ID=\"1\" NAME=\"First\" BOOT_ID=\"1\"/>"
        "<DEFINITION ID=\"1\" NAME=\"Again\" BOOT_ID=\"2\"/>")));

    EXPECT_EQ (models.XgetNumDefinitions(), 1);
    EXPECT_EQ (models.XgetDeviceModelDefinition (2), nullptr);
    EXPECT_TRUE (log.contains ("try to add in duplicate definition id=1"));
}

TEST (XDeviceModelDefinitionLibrary, InvalidDefinitionStopsTheFile)
{
    XLogCapture log;
    XDeviceModelDefinitionLibrary models;

    EXPECT_FALSE (models.XloadLibraryText (deviceModelDefinitionLibrary (
        "<DEFINITION ID=\"1\" NAME=\"A\" BOOT_ID=\"1\"/>"
        "<DEFINITION NAME=\"No id\" BOOT_ID=\"2\"/>"
        "<DEFINITION ID=\"3\" NAME=\"C\" BOOT_ID=\"3\"/>")));

    EXPECT_EQ (models.XgetNumDefinitions(), 1);
    EXPECT_EQ (models.XgetDeviceModelDefinition (2), nullptr);
    EXPECT_EQ (models.XgetDeviceModelDefinition (3), nullptr);
    EXPECT_TRUE (log.contains (invalidLine));
}

TEST (XDeviceModelDefinitionLibrary, RemovingAndCleaningEmptyTheBootIndex)
{
    XDeviceModelDefinitionLibrary models;
    ASSERT_TRUE (models.XloadLibraryText (deviceModelDefinitionLibrary ("<DEFINITION ID=\"1\" NAME=\"A\" BOOT_ID=\"7\"/>"
                                                   "<DEFINITION ID=\"2\" NAME=\"B\" BOOT_ID=\"8\"/>")));

    models.xremoveDefinition (models.XgetDeviceModelDefinition (7));
    EXPECT_EQ (models.XgetDeviceModelDefinition (7), nullptr);
    EXPECT_NE (models.XgetDeviceModelDefinition (8), nullptr);

    models.XcleanupLibraries();
    EXPECT_EQ (models.XgetDeviceModelDefinition (8), nullptr);
}

TEST (XDeviceModelDefinitionLibrary, RegisteredLibraryAnswersTheBootIDLookup)
{
    XScopedManagerLibraries libraries;
    EXPECT_EQ (XDeviceModelDefinitionLibrary::XfindRegisteredDeviceModel (0x2020), nullptr);

    auto& models = libraries.manager.deviceModelLibrary;
    ASSERT_TRUE (models.XloadLibraryText (deviceModelDefinitionLibrary ("<DEFINITION ID=\"1\" NAME=\"A\" BOOT_ID=\"0x2020\"/>")));
    EXPECT_EQ (XDeviceModelDefinitionLibrary::XfindRegisteredDeviceModel (0x2020), models.XgetDeviceModelDefinition (0x2020));
    EXPECT_EQ (XDefinitionLibraryManager::XgetDeviceModelDefinition (0x2020), models.XgetDeviceModelDefinition (0x2020));
}
