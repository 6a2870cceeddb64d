/*
 * Backs the device fixture with data held in memory: the scope's constructor registers the device
 * classes, then loads one library text of device models and one of protocols into the shared
 * library manager. Tests can then make a device by its model ID. XsaveDevice goes the other way
 * and turns a device into text for comparison.
 */
#include "XDeviceTestSupport.h"

#include <model/devices/XBaseDevice.h>

#include <base/parameters/XDeviceGenericParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    const char* const models =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"701004\" NAME=\"GENERIC_DEVICE\" DESC=\"User device\" MANUFACTURER=\"Unknown\""
        " MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\"/>"
        "<DEFINITION ID=\"701002\" NAME=\"GENERIC_DANTE\" DESC=\"Dante device\" MANUFACTURER=\"Unknown\""
        " MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950001\" NAME=\"AMP_2\" DESC=\"Amp 2\" MANUFACTURER=\"Acme\""
        " MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"0\" CTL_PCOL=\"960001\"/>"
        "<DEFINITION ID=\"950002\" NAME=\"PROJ_LUA\" DESC=\"Projector\" MANUFACTURER=\"Acme\""
        " MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4000001\"/>"
        "<DEFINITION ID=\"950003\" NAME=\"EVIL_CHILD\" DESC=\"Evil\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " CHILD=\"../Settings.xml\"/>"
        "<DEFINITION ID=\"950004\" NAME=\"PANEL_CHILD\" DESC=\"Panel\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " CHILD=\"panel.xml\"/>"
        "<DEFINITION ID=\"950005\" NAME=\"SITE_BOX\" DESC=\"Site box\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " PELMOR_CTL=\"TRUE\"/>"
        "</LIBRARY></KAVREL>";

    // The ID here must match CTL_PCOL of model 950001, which refers to it.
    const char* const protocols =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"960001\" NAME=\"ACME_PROTOCOL\" DESC=\"Acme protocol\"/>"
        "</LIBRARY></KAVREL>";
}

XDeviceScope::XDeviceScope()
{
    XBaseDevice::XregisterClasses();
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    // An ASSERT_ macro returns from its function and cannot be used in a constructor, so a library
    // that fails to load is recorded as a failure and the test body still runs.
    EXPECT_TRUE (manager.pelmorDeviceLibrary.XloadLibraryText (models));
    EXPECT_TRUE (manager.genericProtocolLibrary.XloadLibraryText (protocols));
}

XDeviceScope::~XDeviceScope() = default;

juce::String XsaveDevice (XBaseObject& device)
{
    XRecordingOutputStream out;
    // The text is returned even after a failed write, so the caller can still print what was
    // written.
    EXPECT_TRUE (device.XupdateXML (&out, true, false, false));
    return out.text();
}
