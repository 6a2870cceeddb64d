// Project devices as the project file holds them: each child of the root is
// one device element ("DANTE_DEVICE", "GENERIC_DEVICE", "THIRD_PARTY_DEVICE",
// "PELMOR_DSP_DEVICE", "PELMOR_CONTROL_DEVICE", "DRAVO_DEVICE",
// "HALVERCOTT_DSP_DEVICE", "OSTREVIN_DEVICE", "QEVPANEL_MINI_DEVICE",
// "QEVPANEL_PC_DEVICE", "QEVPANEL_TOUCH_DEVICE"), made by the factory from its
// DEF_ID (701002 a Dante device with a custom master card, 950001 a
// controlled model with a generic protocol, 701004 the user-defined device,
// 701001 a processor with roles and a CAN bus, 701003 a control device,
// 701021 a wall controller, 701500 the Halvercott DSP, 700000 a processor of
// the second family, 700110, 700100 and 700104 its mini, PC and touch panels),
// read with its binding attributes, its DEV_ATTR values, its roles,
// passwords, logo and number lists, its points and its children (designs with
// their cards and system modules, panel pages with their controls), then
// saved and read back until the text settles.
//
// Input: an XML document. No device seam is installed, so no id binds and no
// protocol registers.

#include "XFuzzTarget.h"

#include <model/cards/XDeviceIOCard.h>
#include <model/compilable/XCompilableIO.h>
#include <model/container/XBaseContainer.h>
#include <model/container/XModelRegistration.h>
#include <model/devices/XBaseDevice.h>
#include <model/system/XSystemIO.h>
#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <memory>
#include <vector>

namespace
{
    const char* const projectDevicesBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\"><IO/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    const char* const projectDevicesDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"701002\" NAME=\"GENERIC_DANTE\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"701004\" NAME=\"GENERIC_DEVICE\" MANUFACTURER=\"Unknown\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\"/>"
        "<DEFINITION ID=\"950001\" NAME=\"AMP\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CTL_MAP=\"TRUE\""
        " CTL_DRIVER_TYPE=\"0\" CTL_PCOL=\"960001\"/>"
        "<DEFINITION ID=\"701001\" NAME=\"PROC\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" SCHEDULER=\"TRUE\""
        " CONTROLLER=\"TRUE\" CAN=\"TRUE\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"701003\" NAME=\"CTRL\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"701021\" NAME=\"WALL\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"701500\" NAME=\"HALV\" PHYSICAL_MODEL=\"HALV\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"700000\" NAME=\"OSTREVIN\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"700100\" NAME=\"PC\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"700104\" NAME=\"TOUCH\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"700110\" NAME=\"MINI\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "</LIBRARY></KAVREL>";

    /** The shipped DSP module kinds (the designs' modules, cards and system
        modules), loaded once per process: reading the library for every input
        would leave the fuzzer a few inputs a second. Emptied when the process
        ends. */
    struct ShippedModules
    {
        ShippedModules()
        {
            int size = 0;
            const char* shipped = BinaryData::getNamedResource ("KavrelDSPComponentConf_xml", size);
            XfuzzCheck (shipped != nullptr, "the shipped DSP module library is missing");
            XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));
        }

        ~ShippedModules()  { XDefinitionLibraryManager::XcleanupLibraries(); }
    };

    struct ProjectDevicesDefinitions
    {
        ProjectDevicesDefinitions()
        {
            // Only the fixtures are made afresh; the module kinds stay loaded.
            auto& manager = XDefinitionLibraryManager::C_Singleton;
            manager.ioBoardLibrary.XcleanupLibraries();
            manager.pelmorDeviceLibrary.XcleanupLibraries();
            XfuzzCheck (manager.ioBoardLibrary.XloadLibraryText (projectDevicesBoards), "the board definitions do not load");
            XfuzzCheck (manager.pelmorDeviceLibrary.XloadLibraryText (projectDevicesDevices), "the device definitions do not load");
        }

        ~ProjectDevicesDefinitions()
        {
            auto& manager = XDefinitionLibraryManager::C_Singleton;
            manager.ioBoardLibrary.XcleanupLibraries();
            manager.pelmorDeviceLibrary.XcleanupLibraries();
        }
    };

    bool isDeviceKind (int id)
    {
        return id == 701001 || id == 701002 || id == 701003 || id == 701004 || id == 701005 || id == 701021
            || id == 701500 || id == 950001 || id == 700000 || id == 700100 || id == 700104 || id == 700110;
    }

    /** Every device of the document that reads, saved one after the other. */
    juce::String loadAndSave (const juce::XmlElement& root)
    {
        juce::MemoryOutputStream out;
        out << "<PROJECT>";

        for (auto* element : root.getChildIterator())
        {
            const int id = element->getIntAttribute ("DEF_ID", 0);

            if (! isDeviceKind (id))
                continue;

            std::unique_ptr<XBaseObject> device (XBaseObject::XcreateObject ((KavrelObjectID) id, nullptr, nullptr));
            XfuzzCheck (device != nullptr, "the factory made no device of a device id");

            if (! device->XloadXML (element))
                continue;

            auto* base = dynamic_cast<XBaseDevice*> (device.get());
            XfuzzCheck (base != nullptr && base->mappedPhysicalDevice == nullptr, "a device bound without a seam");
            XfuzzCheck (base->controlDeviceIP.isEmpty() || base->controlDeviceID != 0,
                        "a control IP was kept that is no address");
            XfuzzCheck (device->XupdateXML (&out, true, false, false), "writing a device to memory failed");
        }

        out << "\n</PROJECT>";
        XfuzzCheckReadsBack (out, "saved devices do not read back as XML");
        return out.toUTF8();
    }
}

KAVREL_FUZZ_TARGET (ProjectDevices)
{
    XFuzzScope scope;
    XModelRegistration::XregisterClasses();
    static ShippedModules modules;
    ProjectDevicesDefinitions definitions;

    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    const auto first = loadAndSave (*root);
    const auto firstRoot = XfuzzParseXml (first.toRawUTF8(), first.getNumBytesAsUTF8());
    XfuzzCheck (firstRoot != nullptr, "saved devices do not parse");
    const auto second = loadAndSave (*firstRoot);
    const auto secondRoot = XfuzzParseXml (second.toRawUTF8(), second.getNumBytesAsUTF8());
    XfuzzCheck (secondRoot != nullptr, "saved devices do not parse");
    XfuzzCheck (loadAndSave (*secondRoot) == second, "saved devices do not settle");
    return 0;
}
