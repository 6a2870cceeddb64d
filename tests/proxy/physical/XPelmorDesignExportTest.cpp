// The ".sxml" export of a processor's running design: the design copy a
// proxy hands over, written as a schematic file with every preset slot the
// processor holds, and read back.

#include <XPelmorProxyTestSupport.h>

#include <definitions/library/BinaryData.h>
#include <model/container/XModelRegistration.h>
#include <model/dsp/XModulePreset.h>
#include <model/schematic/XSchematicContainer.h>
#include <proxy/physical/XDSPPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <base/images/XDSPKavrelSchematic.h>
#include <base/images/XDSPPelmorPreset.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

namespace
{
    constexpr juce::uint64 xDesignExportDevice = 0x001A2B3C4D60;

    /** The shipped design of the XLR wall plate: its CPU is component 1,
        its analog hardware component 2. */
    juce::MemoryBlock xDesignExportSchematic()
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource ("VekXLR_Schematic_xml", size);
        return juce::MemoryBlock (data, (size_t) juce::jmax (0, size));
    }

    /** Preset p as the processor holds it: pairs separated by ";", the list
        closed by a carriage return, no zero byte. Slot 5 starts with a target
        nothing decodes; slot 7 is cut before its closing carriage return, so
        its last value (which may be cut short) is not taken; slot 9 is empty
        on the device. */
    std::string xDesignExportPresetText (int p)
    {
        const auto text = "/DSP/PelmorAnalog/2/0/" + std::to_string (p % 2) + "/0/2:" + std::to_string (p - 100) + ";"
                        + "/DSP/PelmorCPU/1/3/0/0/5:" + std::to_string (p * 3);

        if (p == 5)
            return "/XYZ/Bad/1:4;" + text + "\r";

        return p == 7 ? text : text + "\r";
    }

    XPelmorDesignCopy xDesignExportCopy()
    {
        XPelmorDesignCopy copy;
        copy.schematic = xDesignExportSchematic();
        copy.presetDeviceID = xDesignExportDevice;

        for (int p = 0; p < XPelmorDesignCopy::C_presetCount; ++p)
        {
            const auto text = xDesignExportPresetText (p);
            copy.hasPreset[(size_t) p] = p != 9;

            if (p != 9)
                copy.presetText[(size_t) p].replaceAll (text.data(), text.size());
        }

        return copy;
    }

    /** The module presets a written file holds. */
    int xDesignExportPresetCount (const juce::String& text)
    {
        int presets = 0;

        for (auto& line : juce::StringArray::fromLines (text))
            presets += line.startsWith ("<PRESET DEF_ID=\"230000\" ID=\"") ? 1 : 0;

        return presets;
    }

    class XPelmorDesignExportTest : public XPelmorProxyTest
    {
    protected:
        void SetUp() override
        {
            XPelmorProxyTest::SetUp();
            XModelRegistration::XregisterClasses();
        }

        XTestFolder folder;
        XLogCapture log { XLOG_DEBUG };
    };
}

//==============================================================================
TEST_F (XPelmorDesignExportTest, TheFileHoldsTheDesignWithEveryPresetTheDeviceHolds)
{
    auto file = folder.file ("hall.sxml");
    ASSERT_TRUE (XPelmorDSPPhysicalDevice::XexportDesign (xDesignExportCopy(), xDesignExportDevice, file));
    const auto text = file.loadFileAsString();

    // The design's own lines stay as the device held them.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n"
                                  "  <KAVREL_HEADER XML_TYPE=\"1\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"0\"></KAVREL_HEADER>\n"));
    EXPECT_TRUE (text.endsWith ("</SYS_COMP_CORE2>\n</SCHEMATIC></KAVREL>"));

    // Each value in the preset of its module, by the module's component id.
    const char* const expected[] = {
        "<COMPONENT DEF_ID=\"65517\" COMP_ID=\"1\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" "
        "TEXT_COLOR=\"white\" NAME=\"PelmorCPU\" CH_OFFSET_DONE=\"TRUE\" NUM_IN=\"2\" DSP_TYPE=\"1\" NUM_FRQ=\"0\" CORE=\"0\" MIPS=\"0\" "
        "Memory=\"0 0 0 0 0 0 0 \">\n",
        "<PRESET DEF_ID=\"230000\" ID=\"0\">\n<DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"5\" V=\"0\"></DSP_V>\n</PRESET>\n"
        "<PRESET DEF_ID=\"230000\" ID=\"1\">\n<DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"5\" V=\"3\"></DSP_V>\n</PRESET>\n",
        "<PRESET DEF_ID=\"230000\" ID=\"8\">\n<DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"5\" V=\"24\"></DSP_V>\n</PRESET>\n"
        "<PRESET DEF_ID=\"230000\" ID=\"10\">\n<DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"5\" V=\"30\"></DSP_V>\n</PRESET>\n",
        "<PRESET DEF_ID=\"230000\" ID=\"199\">\n<DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"5\" V=\"597\"></DSP_V>\n</PRESET>\n</COMPONENT>\n</CPU_COMP>\n",
        "<PRESET DEF_ID=\"230000\" ID=\"0\">\n<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"2\" V=\"-100\"></DSP_V>\n</PRESET>\n",
        "<PRESET DEF_ID=\"230000\" ID=\"5\">\n<DSP_V MT=\"0\" C=\"1\" A=\"0\" P=\"2\" V=\"-95\"></DSP_V>\n</PRESET>\n",
        "<PRESET DEF_ID=\"230000\" ID=\"7\">\n<DSP_V MT=\"0\" C=\"1\" A=\"0\" P=\"2\" V=\"-93\"></DSP_V>\n</PRESET>\n",
        "<PRESET DEF_ID=\"230000\" ID=\"199\">\n<DSP_V MT=\"0\" C=\"1\" A=\"0\" P=\"2\" V=\"99\"></DSP_V>\n</PRESET>\n</COMPONENT>\n</HW_COMP>\n",
    };

    for (auto* part : expected)
        EXPECT_TRUE (text.contains (part)) << part;

    // Two modules in 199 slots but for slot 7's cut value, and the current
    // values of four modules.
    EXPECT_EQ (xDesignExportPresetCount (text), 2 * 199 - 1 + 4);
    EXPECT_FALSE (text.contains ("ID=\"9\">"));
    EXPECT_TRUE (log.contains ("Cannot decode target : /XYZ/Bad/1"));
}

TEST_F (XPelmorDesignExportTest, TheFileReloadsWithAllItsPresets)
{
    auto file = folder.file ("hall.sxml");
    ASSERT_TRUE (XPelmorDSPPhysicalDevice::XexportDesign (xDesignExportCopy(), xDesignExportDevice, file));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    XSchematicContainer reloaded;
    reloaded.XobjectInitialize();
    ASSERT_TRUE (reloaded.XloadContainerXMLFromDataBuffer (static_cast<unsigned char*> (bytes.getData()), (unsigned int) bytes.getSize()));

    auto* cpu = reloaded.XfindModuleByComponentID (1);
    auto* analog = reloaded.XfindModuleByComponentID (2);
    ASSERT_NE (cpu, nullptr);
    ASSERT_NE (analog, nullptr);
    int slots = 0;

    for (int p = 0; p < XPelmorDesignCopy::C_presetCount; ++p)
    {
        SCOPED_TRACE (p);
        auto* cpuPreset = cpu->XgetPreset (p);
        auto* analogPreset = analog->XgetPreset (p);

        if (p == 9)
        {
            EXPECT_EQ (cpuPreset, nullptr);
            EXPECT_EQ (analogPreset, nullptr);
            continue;
        }

        ASSERT_NE (analogPreset, nullptr);
        auto* analogValue = analogPreset->XgetValue (XModuleValue::XmakeKey (0, (juce::uint8) (p % 2), 0, 2));
        ASSERT_NE (analogValue, nullptr);
        EXPECT_EQ ((int) analogValue->value, p - 100);
        ++slots;

        if (p == 7)
        {
            EXPECT_EQ (cpuPreset, nullptr);
            continue;
        }

        ASSERT_NE (cpuPreset, nullptr);
        auto* cpuValue = cpuPreset->XgetValue (XModuleValue::XmakeKey (3, 0, 0, 5));
        ASSERT_NE (cpuValue, nullptr);
        EXPECT_EQ ((int) cpuValue->value, p * 3);
    }

    EXPECT_EQ (slots, 199);
}

TEST_F (XPelmorDesignExportTest, AProcessorExportsTheDesignItsProxyLastReadByThePresetsLengths)
{
    // What an online check left in the proxy's cache files: the design and
    // every slot but 9, written as the device holds them.
    {
        XDSPKavrelSchematic schematic;
        schematic.XsetDeviceID (xDesignExportDevice, "Hall", XDSPKavrelSchematic::C_defaultPowerOnPreset);
        const auto bytes = xDesignExportSchematic();
        std::memcpy (schematic.XcreateSchematicBuffer ((juce::uint32) bytes.getSize()), bytes.getData(), bytes.getSize());
        schematic.XgenerateHash();
        ASSERT_TRUE (schematic.XwriteToCacheFile());

        XDSPPelmorPreset presets;
        presets.XinitializePresetHeader (xDesignExportDevice);

        for (int p = 0; p < XPelmorDesignCopy::C_presetCount; ++p)
        {
            if (p == 9)
                continue;

            const auto slot = (juce::uint16) p;
            ASSERT_TRUE (presets.XenablePreset (slot, "Preset " + juce::String (p), false));
            ASSERT_TRUE (presets.XwriteNextPresetValue (slot, "/DSP/PelmorAnalog/2/0/" + juce::String (p % 2) + "/0/2", p - 100));
            ASSERT_TRUE (presets.XwriteNextPresetValue (slot, "/DSP/PelmorCPU/1/3/0/0/5", p * 3));
        }

        presets.XgenerateAllHash();
        ASSERT_TRUE (presets.XwriteToCacheFile());
    }

    auto* identity = new XPelmorDeviceID (brask (xDesignExportDevice));
    identity->deviceModelName = "PELMOR_BRASK";
    XPelmorDSPDeviceProxy proxy (identity);
    proxy.XsetDeviceDefinitionCache (dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition ("PELMOR_BRASK")));

    // The copy holds each slot's pairs by the lengths the slot declares.
    XPelmorDesignCopy copy;
    ASSERT_TRUE (proxy.XcopyCachedDesign (copy));
    EXPECT_EQ (copy.schematic, xDesignExportSchematic());
    EXPECT_EQ (copy.presetDeviceID, xDesignExportDevice);
    EXPECT_FALSE (copy.hasPreset[9]);
    EXPECT_TRUE (copy.hasPreset[199]);
    EXPECT_EQ (copy.presetText[0].toString(), juce::String ("/DSP/PelmorAnalog/2/0/0/0/2:-100;/DSP/PelmorCPU/1/3/0/0/5:0\r"));
    EXPECT_EQ (copy.presetText[199].toString(), juce::String ("/DSP/PelmorAnalog/2/0/1/0/2:99;/DSP/PelmorCPU/1/3/0/0/5:597\r"));

    XPelmorDSPPhysicalDevice device (&proxy);
    auto file = folder.file ("read back.sxml");
    ASSERT_TRUE (device.XexportDeviceSchamaticAndPresetToFile (file));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("<PRESET DEF_ID=\"230000\" ID=\"198\">\n<DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"5\" V=\"594\"></DSP_V>\n</PRESET>\n"));
    EXPECT_TRUE (text.contains ("<PRESET DEF_ID=\"230000\" ID=\"199\">\n<DSP_V MT=\"0\" C=\"1\" A=\"0\" P=\"2\" V=\"99\"></DSP_V>\n</PRESET>\n"));
    EXPECT_FALSE (text.contains ("ID=\"9\">"));

    EXPECT_EQ (xDesignExportPresetCount (text), 2 * 199 + 4);
}
