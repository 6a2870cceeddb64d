// Project devices as the project file holds them: each child of the root is
// one device element ("DANTE_DEVICE", "GENERIC_DEVICE", "THIRD_PARTY_DEVICE",
// "PELMOR_DSP_DEVICE", "PELMOR_CONTROL_DEVICE", "DRAVO_DEVICE",
// "HALVERCOTT_DSP_DEVICE"), made by the factory from its DEF_ID (701002 a
// Dante device with a custom master card, 950001 a controlled model with a
// generic protocol, 701004 the user-defined device, 701001 a processor with
// roles and a CAN bus, 701003 a control device, 701021 a wall controller,
// 701500 the Halvercott DSP), read with its binding attributes, its DEV_ATTR
// values, its roles, passwords, logo and number lists and its points, then
// saved and read back until the text settles.
//
// Input: an XML document. No device seam is installed, so no id binds and no
// protocol registers.

#include "XFuzzTarget.h"

#include <model/cards/XDeviceIOCard.h>
#include <model/devices/XBaseDevice.h>
#include <model/system/XSystemIO.h>
#include <definitions/XDefinitionLibraryManager.h>

#include <memory>
#include <vector>

namespace
{
    const char* const boards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\"><IO/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    const char* const devices =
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
        "</LIBRARY></KAVREL>";

    struct Definitions
    {
        Definitions()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
            auto& manager = XDefinitionLibraryManager::C_Singleton;
            XfuzzCheck (manager.ioBoardLibrary.XloadLibraryText (boards), "the board definitions do not load");
            XfuzzCheck (manager.pelmorDeviceLibrary.XloadLibraryText (devices), "the device definitions do not load");
        }

        ~Definitions()  { XDefinitionLibraryManager::XcleanupLibraries(); }
    };

    bool isDeviceKind (int id)
    {
        return id == 701001 || id == 701002 || id == 701003 || id == 701004 || id == 701005 || id == 701021
            || id == 701500 || id == 950001;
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
    XIO::XregisterClasses();
    XSystemIO::XregisterClasses();
    XDeviceIOCard::XregisterClasses();
    XBaseDevice::XregisterClasses();
    Definitions definitions;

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
