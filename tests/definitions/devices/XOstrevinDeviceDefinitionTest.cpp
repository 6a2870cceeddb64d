#include <definitions/devices/XOstrevinDeviceDefinitionLibrary.h>
#include <definitions/devices/XDeviceModelDefinitionLibrary.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<XOstrevinDeviceDefinition> loadDeviceXML (const juce::String& xml)
    {
        auto element = juce::parseXML (xml);
        auto device = std::make_unique<XOstrevinDeviceDefinition>();
        device->XloadXML (element.get());
        return device;
    }

    std::unique_ptr<XOstrevinDeviceDefinition> loadDevice (const juce::String& attributes)
    {
        auto element = juce::parseXML ("<DEFINITION " + attributes + "/>");
        auto device = std::make_unique<XOstrevinDeviceDefinition>();
        device->XloadXML (element.get());
        return device;
    }

    std::vector<int> ostrevinDeviceDefinitionMemoryOf (const XOstrevinDeviceDefinition& d)
    {
        std::vector<int> values;
        for (int i = 0; i < XOstrevinDeviceDefinition::C_numMemoryKinds; ++i)
            values.push_back (d.XgetMaxMemory (i));
        return values;
    }

    /** Registers a device model library for the scope, as start-up does. */
    struct XScopedModelLibrary
    {
        explicit XScopedModelLibrary (const juce::String& definitions)
        {
            XDefinitionLibraryManager::XcleanupLibraries();
            models.XloadLibraryText ("<KAVREL><LIBRARY>" + definitions + "</LIBRARY></KAVREL>");
        }
        ~XScopedModelLibrary()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
        }
        XDeviceModelDefinitionLibrary& models = XDefinitionLibraryManager::C_Singleton.deviceModelLibrary;
    };
}

TEST (XOstrevinDeviceDefinition, ConstructsWithItsDefaults)
{
    XOstrevinDeviceDefinition device;
    EXPECT_TRUE (device.XgetProcessorName().isEmpty());
    EXPECT_EQ (device.XgetControlProtocol(), 9999999);
    EXPECT_EQ (device.XgetCompileType(), 0);
    EXPECT_EQ (device.XgetFirmwareType(), XFIRMWARE_NONE);
    ASSERT_EQ (device.XgetSamplingRates().size(), 1);
    EXPECT_EQ (device.XgetSamplingRates()[0], 0);
    EXPECT_EQ (device.XgetDeviceModelDefinition(), nullptr);
}

TEST (XOstrevinDeviceDefinition, ReadsBootIDAsHex)
{
    struct Case { const char* text; int expected; };
    const Case cases[] = { { "0x202A", 8234 }, { "202a", 8234 }, { "0x2020", 8224 }, { "12345", 9029 }, { "xyz", 0 }, { "none", 14 } };

    for (const auto& c : cases)
        EXPECT_EQ ((int) loadDevice (juce::String ("ID=\"200000\" BOOT_ID=\"") + c.text + "\"")->XgetBootID(), c.expected) << c.text;
}

TEST (XOstrevinDeviceDefinition, MapsCompileAndFirmwareTypes)
{
    struct Case { const char* text; int expected; };
    const Case compileCases[] = { { "OSTREVIN_DSP", 1 }, { "OSTREVIN_TOUCH", 2 }, { "OSTREVIN_MINI", 3 }, { "OSTREVIN_PC", 4 },
                                  { "OSTREVIN_SITE_MANAGER", 5 }, { "PELMOR_CONTROL", 6 }, { "PELMOR_DSP", 7 },
                                  { "ostrevin_site_manager", 0 }, { "", 0 } };
    for (const auto& c : compileCases)
        EXPECT_EQ (loadDevice (juce::String ("ID=\"1\" COMPILE_TYPE=\"") + c.text + "\"")->XgetCompileType(), c.expected) << c.text;

    const Case firmwareCases[] = { { "Ostrevin_img", 1 }, { "Ostrevin_zip", 2 }, { "Android_zip", 3 }, { "Pelmor_xfw", 4 },
                                   { "pelmor_xfw", 0 }, { "", 0 } };
    for (const auto& c : firmwareCases)
        EXPECT_EQ ((int) loadDevice (juce::String ("ID=\"1\" FWTYPE=\"") + c.text + "\"")->XgetFirmwareType(), c.expected) << c.text;
}

TEST (XOstrevinDeviceDefinition, ReadsControlProtocolAndProcessorDefaults)
{
    EXPECT_EQ (loadDevice ("ID=\"1\"")->XgetControlProtocol(), 9999999);
    EXPECT_EQ (loadDevice ("ID=\"1\" CTL_PCOL=\"\"")->XgetControlProtocol(), 0);
    EXPECT_EQ (loadDevice ("ID=\"1\" CTL_PCOL=\"12\"")->XgetControlProtocol(), 12);
    EXPECT_EQ (loadDevice ("ID=\"1\"")->XgetProcessorName(), "NO_PROCESSOR");
    EXPECT_EQ (loadDevice ("ID=\"1\" PROCESSOR=\"\"")->XgetProcessorName(), "");
    EXPECT_EQ (ostrevinDeviceDefinitionMemoryOf (*loadDevice ("ID=\"1\" MAX_PM=\"900\"")), (std::vector<int> { 0, 0, 900, 0, 0, 0, 0 }));
    EXPECT_EQ (ostrevinDeviceDefinitionMemoryOf (*loadDevice ("ID=\"1\" MAX_DM=\"1\" MAX_PM=\"2\" MAX_EM=\"3\"")), (std::vector<int> { 1, 0, 2, 0, 0, 0, 3 }));
}

TEST (XOstrevinDeviceDefinition, ReadsEveryAttribute)
{
    auto d = loadDevice ("ID=\"200001\" NAME=\"OST-1\" PROCESSOR=\"SHARC\" PHYSICAL_MODEL=\"PM\" CHILD=\"Child_xml\""
                         " NUM_IN=\"8\" NUM_OUT=\"9\" NUM_NET_IN=\"10\" NUM_NET_OUT=\"11\" NUM_LOG_IN=\"12\" NUM_LOG_OUT=\"65549\""
                         " MAX_MIPS=\"400\" MAX_IO=\"20\" MAX_NETWORK_IO=\"21\" MAX_RESERVED_IO=\"22\" MAX_LOGIC_IO=\"23\""
                         " HW_MOD_ID=\"30\" MAX_HW_CHNL=\"31\" HW_MOD_DEF=\"32\" HW_PANEL_NAME=\"HW\""
                         " SYS_MOD_ID=\"40\" MAX_SYS_CHNL=\"41\" SYS_MOD_DEF=\"42\" SYS_PANEL_NAME=\"SYS\""
                         " CPU_MOD_ID=\"50\" MAX_CPU_CHNL=\"51\" CPU_MOD_DEF=\"52\" CPU_PANEL_NAME=\"CPU\""
                         " CHECK_SCHEMATIC=\"TRUE\" DANTE=\"TRUE\" FIXED_MODS=\"true\" FIXED_ARCHI=\"TRUE\""
                         " DEVICE_CHILD_DRAG_TYPE=\"DT\" BASE_NAME=\"Base\" HIDE_MIPS=\"TRUE\" EXPORT_DSG=\"TRUE\""
                         " PELMOR_CTL=\"TRUE\" CONF_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"3\" DSP_D_TYPE=\"6\"");

    EXPECT_EQ (d->XgetDefinitionID(), 200001u);
    EXPECT_EQ (d->XgetProcessorName(), "SHARC");
    EXPECT_EQ (d->XgetPhysicalModel(), "PM");
    EXPECT_EQ (d->XgetChild(), "Child_xml");
    EXPECT_EQ (d->XgetNumAudioInputs(), 8);
    EXPECT_EQ (d->XgetNumAudioOutputs(), 9);
    EXPECT_EQ (d->XgetNumNetworkInputs(), 10);
    EXPECT_EQ (d->XgetNumNetworkOutputs(), 11);
    EXPECT_EQ (d->XgetNumLogicInputs(), 12);
    EXPECT_EQ (d->XgetNumLogicOutputs(), 13);      // low 16 bits of 65549
    EXPECT_EQ (d->XgetMaxMIPS(), 400);
    EXPECT_EQ (d->XgetMaxAudioIO(), 20);
    EXPECT_EQ (d->XgetMaxNetworkIO(), 21);
    EXPECT_EQ (d->XgetMaxReservedIO(), 22);
    EXPECT_EQ (d->XgetMaxLogicIO(), 23);
    EXPECT_EQ (d->XgetHardwareModuleID(), 30);
    EXPECT_EQ (d->XgetMaxHardwareChannels(), 31);
    EXPECT_EQ (d->XgetHardwareModuleDef(), 32);
    EXPECT_EQ (d->XgetHardwarePanelName(), "HW");
    EXPECT_EQ (d->XgetSystemModuleID(), 40);
    EXPECT_EQ (d->XgetMaxSystemChannels(), 41);
    EXPECT_EQ (d->XgetSystemModuleDef(), 42);
    EXPECT_EQ (d->XgetSystemPanelName(), "SYS");
    EXPECT_EQ (d->XgetCPUModuleID(), 50);
    EXPECT_EQ (d->XgetMaxCPUChannels(), 51);
    EXPECT_EQ (d->XgetCPUModuleDef(), 52);
    EXPECT_EQ (d->XgetCPUPanelName(), "CPU");
    EXPECT_TRUE (d->XgetDeviceFlag (XOstrevinDeviceDefinition::XFLAG_CHECK_SCHEMATIC));
    EXPECT_TRUE (d->XgetDeviceFlag (XOstrevinDeviceDefinition::XFLAG_DANTE));
    EXPECT_TRUE (d->XgetFlagByName ("FIXED_ARCHI"));
    EXPECT_FALSE (d->XgetDeviceFlag (XOstrevinDeviceDefinition::XFLAG_FIXED_MODS));   // "true" is not "TRUE"
    EXPECT_FALSE (d->XgetDeviceFlag (XOstrevinDeviceDefinition::XFLAG_CHECK_MINI));
    EXPECT_EQ (d->XgetDeviceChildDragType(), "DT");
    EXPECT_EQ (d->XgetBaseName(), "Base");
    EXPECT_TRUE (d->XgetCapability (XOstrevinDeviceDefinition::XCAP_HIDE_MIPS));
    EXPECT_TRUE (d->XgetFlagByName ("EXPORT_DSG"));
    EXPECT_FALSE (d->XgetFlagByName ("IMPORT_DSG"));
    EXPECT_TRUE (d->XgetCapability (XOstrevinDeviceDefinition::XCAP_PELMOR_CTL));
    EXPECT_TRUE (d->XisConfigurationMapping());
    EXPECT_FALSE (d->XisControlMapping());
    EXPECT_EQ (d->XgetControlDriverType(), 3);
    EXPECT_EQ (d->XgetDSPDeviceType(), 6);
    EXPECT_FALSE (d->XgetFlagByName ("UNKNOWN"));
}

TEST (XOstrevinDeviceDefinition, ResolvesTheDeviceModelOfItsBootID)
{
    XScopedModelLibrary scope ("<DEFINITION ID=\"120001\" NAME=\"Family\" BOOT_ID=\"0x202A\"/>");
    XLogCapture log;

    auto found = loadDevice ("ID=\"200002\" BOOT_ID=\"202A\"");
    EXPECT_EQ (found->XgetDeviceModelDefinition(), scope.models.XgetDeviceModelDefinition (0x202A));
    EXPECT_NE (found->XgetDeviceModelDefinition(), nullptr);

    auto missing = loadDevice ("ID=\"200003\" BOOT_ID=\"0x10\"");
    EXPECT_EQ (missing->XgetDefinitionID(), 200003u);
    EXPECT_EQ (missing->XgetDeviceModelDefinition(), nullptr);
    EXPECT_TRUE (log.contains ("XOstrevinDeviceDefinition->XloadXML: cannot locate BootID for device= 200003 ID=16"));

    loadDevice ("ID=\"200004\"");
    EXPECT_FALSE (log.contains ("device= 200004"));
}

TEST (XOstrevinDeviceDefinition, InvalidBaseReadsNothingOfItsOwn)
{
    auto d = loadDevice ("NAME=\"X\" PROCESSOR=\"P\" CTL_PCOL=\"1\"");
    EXPECT_EQ (d->XgetDefinitionID(), 0u);
    EXPECT_TRUE (d->XgetProcessorName().isEmpty());
    EXPECT_EQ (d->XgetControlProtocol(), 9999999);
}

TEST (XOstrevinDeviceDefinition, CloneCopiesEveryField)
{
    XScopedModelLibrary scope ("<DEFINITION ID=\"120001\" NAME=\"Family\" BOOT_ID=\"7\"/>");
    auto d = loadDeviceXML ("<DEFINITION ID=\"200005\" NAME=\"N\" PROCESSOR=\"P\" BOOT_ID=\"7\" COMPILE_TYPE=\"OSTREVIN_PC\" MAX_PM=\"5\""
                         " NUM_IN=\"2\" SYS_PANEL_NAME=\"S\" MUTE=\"TRUE\" NEED_INIT=\"TRUE\" FWTYPE=\"Android_zip\" CTL_MAP=\"TRUE\""
                         " CTL_PCOL=\"4\"><IO G_0_T_0_IN=\"2\"/></DEFINITION");
    XOstrevinDeviceDefinition copy;
    d->XcloneObject (&copy);

    EXPECT_EQ (copy.XgetDefinitionID(), 200005u);
    EXPECT_EQ (copy.XgetProcessorName(), "P");
    EXPECT_EQ (copy.XgetBootID(), 7);
    EXPECT_EQ (copy.XgetCompileType(), 4);
    EXPECT_EQ (copy.XgetMaxMemory (2), 5);
    EXPECT_EQ (copy.XgetNumAudioInputs(), 2);
    EXPECT_EQ (copy.XgetSystemPanelName(), "S");
    EXPECT_TRUE (copy.XgetCapability (XOstrevinDeviceDefinition::XCAP_MUTE));
    EXPECT_TRUE (copy.XgetDeviceFlag (XOstrevinDeviceDefinition::XFLAG_NEED_INIT));
    EXPECT_EQ (copy.XgetFirmwareType(), XFIRMWARE_ANDROID_ZIP);
    EXPECT_TRUE (copy.XisControlMapping());
    EXPECT_EQ (copy.XgetControlProtocol(), 4);
    EXPECT_EQ (copy.XgetDeviceModelDefinition(), d->XgetDeviceModelDefinition());
    EXPECT_EQ (copy.XgetSamplingRates().size(), 1);
    EXPECT_EQ (copy.XgetIOCount (0, 0, 0), 2);
}

TEST (XOstrevinDeviceDefinitionLibrary, InvalidDefinitionStopsTheFile)
{
    XLogCapture log;
    XOstrevinDeviceDefinitionLibrary devices;

    EXPECT_FALSE (devices.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"200000\" NAME=\"A\"/>"
                                            "<DEFINITION ID=\"0\" NAME=\"B\"/><DEFINITION ID=\"200002\" NAME=\"C\"/>"
                                            "</LIBRARY></KAVREL>"));

    EXPECT_EQ (devices.XgetNumDefinitions(), 1);
    EXPECT_NE (dynamic_cast<XOstrevinDeviceDefinition*> (devices.XgetDefinition (200000u)), nullptr);
    EXPECT_TRUE (log.contains ("XOstrevinDeviceDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}
