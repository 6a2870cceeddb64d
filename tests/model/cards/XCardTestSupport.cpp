/*
 * Loads a small library of IO boards and devices from XML text and builds devices on it for the
 * card tests. An XCardScope must exist first, because it registers the card classes and fills the
 * global definition libraries. XmakeCardDevice then gives an initialised device, and
 * XloadCardDevice goes on to read an element into one. The device notes its slot hooks as strings,
 * and the helpers at the end turn point lists into string arrays, so tests can compare plain text.
 * The point counter swaps entries in the global object factory and adds up in one variable shared
 * by the whole process.
 */
#include "XCardTestSupport.h"

#include <model/cards/XDeviceIOCard.h>
#include <model/system/XSystemIO.h>
#include <base/core/XObjectFactory.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    // The number after G_3_T_ is the point kind, not the card kind that indexes a card's count
    // arrays: G_3_T_5_OUT="2" on MASTER_8 ends up as two outputs of XCARD_IO_LOGIC. The suffix in
    // names such as G_3_T_4_IN_0 counts points from zero, so _0 labels the first input. Tests
    // compare these counts and labels literally, so a change here must be carried into them.
    const char* const cardTestSupportBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\" DESC=\"Custom\"><IO/></DEFINITION>"
        "<DEFINITION ID=\"600001\" NAME=\"MASTER_8\" DESC=\"Master 8\" IOFIX=\"TRUE\">"
        "<IO G_3_T_4_IN=\"8\" G_3_T_4_OUT=\"8\" G_3_T_5_OUT=\"2\" G_3_T_4_IN_0=\"Mic 1\" G_3_T_4_IN_1=\"Mic 2\""
        " G_3_T_4_IN_2=\"Mic 3\" G_3_T_4_IN_3=\"Mic 4\" G_3_T_4_IN_4=\"Mic 5\" G_3_T_4_IN_5=\"Mic 6\""
        " G_3_T_4_IN_6=\"Mic 7\" G_3_T_4_IN_7=\"Mic 8\"/></DEFINITION>"
        "<DEFINITION ID=\"600002\" NAME=\"AIN4\" DESC=\"Analog In 4\" CARD_MODULE_ID=\"65505\" NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_4_IN=\"4\" G_3_T_4_IN_0=\"Line L\"/></DEFINITION>"
        "<DEFINITION ID=\"600003\" NAME=\"AOUT4\" DESC=\"Analog Out 4\" CARD_MODULE_ID=\"65506\" SUPPORT_RATE=\"0\">"
        "<IO G_3_T_4_OUT=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600004\" NAME=\"LOG8\" DESC=\"Logic 8\" CARD_MODULE_ID=\"65507\" SUPPORT_RATE=\"1\">"
        "<IO G_3_T_5_IN=\"8\"/></DEFINITION>"
        "<DEFINITION ID=\"600005\" NAME=\"BIG200\" DESC=\"Big 200\" CARD_MODULE_ID=\"65508\">"
        "<IO G_3_T_4_IN=\"200\"/></DEFINITION>"
        "<DEFINITION ID=\"600100\" NAME=\"DANTE_2_8\" DESC=\"Dante 2-8\" CARD_MODULE_ID=\"65510\""
        " MIN_NUM_OF_POINTS=\"2\" NUM_OF_POINTS=\"8\"><IO G_3_T_2_IN=\"8\" G_3_T_2_OUT=\"8\"/></DEFINITION>"
        "<DEFINITION ID=\"600101\" NAME=\"DANTE_64\" DESC=\"Dante 64\" CARD_MODULE_ID=\"65511\" SUPPORT_RATE=\"0\""
        " MIN_NUM_OF_POINTS=\"0\" NUM_OF_POINTS=\"64\"><IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"64\"/></DEFINITION>"
        "<DEFINITION ID=\"600102\" NAME=\"DANTE_16\" DESC=\"Dante 16\" CARD_MODULE_ID=\"65512\""
        " MIN_NUM_OF_POINTS=\"16\" NUM_OF_POINTS=\"16\"><IO G_3_T_2_IN=\"16\" G_3_T_2_OUT=\"16\"/></DEFINITION>"
        "<DEFINITION ID=\"600103\" NAME=\"NETLOG\" DESC=\"Net Logic\" MIN_NUM_OF_POINTS=\"1\" NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_3_IN=\"4\" G_3_T_3_OUT=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600104\" NAME=\"NETCTL\" DESC=\"Net Control\" MIN_NUM_OF_POINTS=\"2\" NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_7_IN=\"4\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // Devices refer to boards by NAME, not by ID, with several names separated by spaces, so
    // renaming a board above means renaming it here too. Slot numbers in attribute names start at
    // zero: IOCARD_3 is the fourth slot. The NO_SUCH_ names must stay absent from the boards, or
    // DEV_UNKNOWN loses its purpose.
    const char* const cardTestSupportDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"701500\" NAME=\"DEV_SLOTS\" DESC=\"Slots\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\" SLOT_TYPE=\"AIN4 AOUT4 LOG8 BIG200\" IOCARD_3=\"LOG8\""
        " DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DANTE_2_8 DANTE_64\" NETWORK_GPIO_AVAILABLE=\"TRUE\""
        " NETWORK_LOGIC_TYPE=\"NETLOG\" NETWORK_VOLTAGE_TYPE=\"NETCTL\" MAX_ANALOG_IN=\"8\" MAX_ANALOG_OUT=\"4\"/>"
        "<DEFINITION ID=\"701501\" NAME=\"DEV_FIXED\" DESC=\"Fixed\" MASTER_IO_CARD=\"MASTER_8\""
        " DANTE_DEFAULT_TYPE=\"DANTE_64 DANTE_16\"/>"
        "<DEFINITION ID=\"701502\" NAME=\"DEV_BARE\" DESC=\"Bare\"/>"
        "<DEFINITION ID=\"701503\" NAME=\"DEV_UNKNOWN\" DESC=\"Unknown\" MASTER_IO_CARD=\"NO_SUCH_MASTER\""
        " IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\" IOCARD_1=\"NO_SUCH_CARD\" NETWORK_GPIO_AVAILABLE=\"TRUE\""
        " NETWORK_LOGIC_TYPE=\"NO_SUCH_LOGIC\"/>"
        "</LIBRARY></KAVREL>";

    // Kept at file level because the factory takes plain function pointers, which can't carry a
    // counter of their own.
    int pointsMade = 0;

    // Each instantiation is a separate function with the signature the factory expects. The caller
    // owns the new point.
    template <class Point>
    XBaseObject* countedPoint (const XObjectExtra&)
    {
        ++pointsMade;
        return new Point();
    }
}

//==============================================================================
void XFixtureCardDevice::XobjectInitialize()
{
    // The base is initialised first, so the device tags set here are the last ones applied.
    XCardConnectivityComponent::XobjectInitialize();
    xsetAllowedTags (XIO::C_DeviceAllowedInputIO, XIO::C_DeviceAllowedOutputIO, XIO::C_DeviceAllowedInputOutputIO,
                     XIO::C_numDeviceAllowedIO);
}

juce::String XFixtureCardDevice::XsaveElement()
{
    XRecordingOutputStream out;
    // The && chain stops at the first step that fails. The failure is then reported, but the text
    // written so far is still returned.
    EXPECT_TRUE (XXMLUtility::XappendText (&out, "\n<DEVICE") && XupdateXML (&out, true, false, false)
                 && XXMLUtility::XappendText (&out, "\n</DEVICE>"));
    return out.text();
}

// Replaces the base hook without calling it. The slot is noted exactly as received, so the
// arguments 2, 65505 and 4 give "slot 2 65505 4".
void XFixtureCardDevice::xpostCardSlotChangedAction (unsigned int slot, KavrelObjectID cardModuleID, int pointCount)
{
    hooks.add ("slot " + juce::String (slot) + " " + juce::String ((int) cardModuleID) + " " + juce::String (pointCount));
}

// There is no slot number in this and the two network hooks; the leading word alone tells the
// entries apart. All four append to one list, so their order of calls can be checked as well.
void XFixtureCardDevice::xpostDanteCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount)
{
    hooks.add ("dante " + juce::String ((int) cardModuleID) + " " + juce::String (pointCount));
}

void XFixtureCardDevice::xpostNetworkLogicCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount)
{
    hooks.add ("logic " + juce::String ((int) cardModuleID) + " " + juce::String (pointCount));
}

void XFixtureCardDevice::xpostNetworkControlCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount)
{
    hooks.add ("control " + juce::String ((int) cardModuleID) + " " + juce::String (pointCount));
}

//==============================================================================
XCardScope::XCardScope()
{
    XDeviceIOCard::XregisterClasses();
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    // A failed load is reported without ending the constructor, since googletest's fatal
    // assertions can't be used in one. Later failures in the same test may just follow from this
    // one.
    EXPECT_TRUE (manager.ioBoardLibrary.XloadLibraryText (cardTestSupportBoards));
    EXPECT_TRUE (manager.pelmorDeviceLibrary.XloadLibraryText (cardTestSupportDevices));
}

std::unique_ptr<XFixtureCardDevice> XmakeCardDevice (KavrelObjectID kind, int rate)
{
    auto device = std::make_unique<XFixtureCardDevice>();
    // The kind and rate are set before XobjectInitialize, so that initialisation already sees the
    // values the test asked for.
    device->objectID = kind;
    device->rate = rate;
    device->XobjectInitialize();
    return device;
}

std::unique_ptr<XFixtureCardDevice> XloadCardDevice (const juce::String& text, KavrelObjectID kind, bool expected)
{
    auto device = XmakeCardDevice (kind);
    auto element = XparseElement (text);
    // The device is returned even when the load is refused, so a test can pass expected as false
    // and then look at what the device holds. The element is freed on return.
    EXPECT_EQ (device->XloadXML (element.get()), expected) << text;
    return device;
}

void XsetMasterAudioInputs (XCardConnectivityComponent& device, int count)
{
    // The arrays are indexed by card kind and start at zero, so only audio inputs get a count. The
    // call below takes in-outs before outputs.
    int inputs[XDeviceIOCard::C_numCardIOTypes] {}, inOuts[XDeviceIOCard::C_numCardIOTypes] {},
        outputs[XDeviceIOCard::C_numCardIOTypes] {};
    inputs[XCARD_IO_AUDIO] = count;
    device.XsetCustomMasterCardConfig (inputs, inOuts, outputs);
}

//==============================================================================
XPointCreationCounter::XPointCreationCounter()
{
    // The member factoryBefore is constructed before this body runs, so it is in place before the
    // entries below are replaced. The reset also clears the total of a counter that is still
    // alive, so use one at a time.
    pointsMade = 0;
    auto& factory = XObjectFactory::XgetInstance();
    // Only points the factory makes under these five names are counted; one created directly with
    // new is not.
    factory.XregisterClass ("XSystemAudioIO", &countedPoint<XSystemAudioIO>);
    factory.XregisterClass ("XSystemLogicIO", &countedPoint<XSystemLogicIO>);
    factory.XregisterClass ("XSystemNetworkAudioIO", &countedPoint<XSystemNetworkAudioIO>);
    factory.XregisterClass ("XSystemNetworkLogicIO", &countedPoint<XSystemNetworkLogicIO>);
    factory.XregisterClass ("XSystemNetworkControlIO", &countedPoint<XSystemNetworkControlIO>);
}

int XPointCreationCounter::count() const
{
    return pointsMade;
}

juce::StringArray XdescribePoints (const juce::Array<XIO*>& points)
{
    juce::StringArray described;

    // A null entry is kept as "null" rather than skipped, so positions in the result match those
    // in the point list.
    for (auto* point : points)
        described.add (point == nullptr ? juce::String ("null")
                                        : juce::String (point->ioPointType) + "/" + juce::String (point->ioInOut) + "/"
                                              + juce::String (point->ioCardSlot));

    return described;
}

juce::StringArray XbaseLabelsOf (const juce::Array<XIO*>& points)
{
    juce::StringArray labels;

    for (auto* point : points)
        labels.add (point == nullptr ? juce::String ("null") : point->ioBaseLabel);

    return labels;
}
