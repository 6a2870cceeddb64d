/*
 * Gives a project device its default behaviour and manages its binding to at most one physical
 * device. xattach joins the listener lists, and xdetach leaves them and clears both id and
 * pointer; the public map and unmap calls wrap these two and then report to xbindingChanged.
 * Queries about the box are forwarded to the bound device and fall back to a neutral answer when
 * there is none. The control IP and its id are separate state that mapping and unmapping leave
 * alone. The save, compile and push steps are empty or answer true until a device class overrides
 * them.
 */
#include "XBaseDevice.h"

#include <model/component/XComponentPrompt.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/utilities/XUtility.h>

// The array size is fixed by C_numAllowedXMLNodes: a longer list does not compile, while a shorter
// one ends in empty strings that the constructor would still pass on as tags.
const juce::String XBaseDevice::C_allowedXMLNode[C_numAllowedXMLNodes] = {
    "SCHEMATIC", "MINI_PANEL", "TOUCH_PANEL", "PC_PANEL", "WEB_SERVER", "THIRD_PARTY_CONTROL", "SCHEDULER",
    "PELMOR_PANEL", "EXPANABLE_PANEL"
};
const juce::String XBaseDevice::C_deviceDefaultScreenName ("Page 1");

juce::String XBaseDevice::XgetDefaultScreenName()
{
    return XUtility::XgetLabel (C_defaultScreenNameRow, C_deviceDefaultScreenName);
}
const juce::String XBaseDevice::C_kavrelVendorName ("Kavrel");
const juce::String XBaseDevice::C_3rdPartyVendorName ("Unknown");
const juce::String XBaseDevice::C_deviceDefaultImageName ("device_default_png");
const juce::Array<juce::uint64> XBaseDevice::C_emptyAvailableList;

//==============================================================================
XBaseDevice::XBaseDevice (XPhysicalDevice* device)
{
    XsetAllowedTags (C_allowedXMLNode, C_numAllowedXMLNodes);

    if (device != nullptr)
    {
        // Binds directly instead of through XmapPhysicalDevice: the device is already at hand, and
        // a virtual xbindingChanged called from a constructor would reach only this class's empty
        // version.
        xattach (device);
        mappedDeviceID = device->XgetIdentityID();
    }
}

XBaseDevice::~XBaseDevice()
{
    // The derived parts are already destroyed here, so their xbindingChanged could not be reached
    // and only the plain xdetach is used. Without it the physical device would keep a pointer to a
    // deleted listener.
    xdetach();
}

//==============================================================================
void XBaseDevice::xattach (XPhysicalDevice* device)
{
    // Both lists skip a listener they already hold, so binding twice to one
    // box never calls this device twice per notification.
    device->XaddStatusListener (this);

    if (XisDanteCapable (device))
        device->XaddDanteStatusListener (this);

    // The id is left to the caller: the constructor takes it from the device, XmapPhysicalDevice
    // keeps the one it was asked for. Both make sure device is not null before coming here.
    mappedPhysicalDevice = device;
}

void XBaseDevice::xdetach()
{
    if (mappedPhysicalDevice != nullptr)
    {
        mappedPhysicalDevice->XremoveStatusListener (this);

        if (XisDanteCapable (mappedPhysicalDevice))
            mappedPhysicalDevice->XremoveDanteStatusListener (this);
    }

    // Also runs when nothing was bound, so an id that was stored without a device is cleared too.
    mappedDeviceID = 0;
    mappedPhysicalDevice = nullptr;
}

bool XBaseDevice::XmapPhysicalDevice (juce::int64 id)
{
    // The test matters: XunMapPhysicalDevice zeroes mappedDeviceID even when nothing is bound,
    // which would lose a stored id if the search below then finds no device.
    if (mappedPhysicalDevice != nullptr)
        XunMapPhysicalDevice();

    auto* seam = XDeviceSeam::XgetSeam();
    auto* device = seam != nullptr ? seam->XfindPhysicalDevice (id) : nullptr;

    // A missing seam counts as a device not found. If another device was bound before, it is
    // already released and that unbind reported, so the result is an unbound device with id 0.
    if (device == nullptr)
        return false;

    xattach (device);
    mappedDeviceID = id;
    // Reported after both fields are set, so an override sees the new id and pointer together.
    // Replacing a bound device therefore gives two reports, one for the unbind and one for this
    // bind.
    xbindingChanged (XBindingChange::physicalDevice);
    return true;
}

bool XBaseDevice::XunMapPhysicalDevice()
{
    xdetach();
    xbindingChanged (XBindingChange::physicalDevice);
    return true;
}

void XBaseDevice::XdeviceDestroyedHandler (XPhysicalDevice* device)
{
    // Unmapping calls the physical device once more to leave its lists, so this notice has to
    // arrive while that object can still be used. Notices about other devices are ignored.
    if (device != nullptr && device == mappedPhysicalDevice)
        XunMapPhysicalDevice();
}

//==============================================================================
juce::uint64 XBaseDevice::XcontrolDeviceIDOf (const juce::String& ip)
{
    juce::uint8 address[4] {};

    if (! XUtility::XconvertStringToIPAddress (ip, address))
        return 0;

    // Octets 1, 2, 3, 4 give 0x0F00000001020304. The casts come before the shifts because a
    // juce::uint8 is promoted to int, where a first octet of 128 or more would reach the sign bit.
    // The base has its low 32 bits clear, so the sum never carries and is never 0, which keeps 0
    // free for "no address".
    return C_controlDeviceIDBase + (((juce::uint64) address[0] << 24) | ((juce::uint64) address[1] << 16)
                                    | ((juce::uint64) address[2] << 8) | (juce::uint64) address[3]);
}

void XBaseDevice::XappendNotBoundMessage (juce::String& message, const juce::String& name)
{
    // The quotes around name come from the two message rows, so name is passed without them.
    message << XComponentPrompt::XmessageText (C_deviceMessageRow) << name
            << XComponentPrompt::XmessageText (C_notBoundMessageRow) << "\n";
}

void XBaseDevice::XappendDeviceMessage (juce::String& message, int row, const juce::String& name)
{
    message << XComponentPrompt::XmessageText (row) << name << "\n";
}

bool XBaseDevice::XsetControlDeviceID (const juce::String& ip)
{
    // The text is kept even when it is no address, so the device can hold a non-empty
    // controlDeviceIP with control id 0. The change is reported in that case too.
    controlDeviceIP = ip;
    controlDeviceID = XcontrolDeviceIDOf (ip);

    if (controlDeviceID == 0)
        XLogger::Xlog (XLOG_WARNING, "XBaseDevice::XsetControlDeviceID: No IPv4 address: \"" + ip + "\"");

    xbindingChanged (XBindingChange::controlIP);
    return controlDeviceID != 0;
}

bool XBaseDevice::XclearControlDeviceID()
{
    controlDeviceIP.clear();
    controlDeviceID = 0;
    xbindingChanged (XBindingChange::controlIP);
    return true;
}

//==============================================================================
juce::String XBaseDevice::XgetDeviceModel()
{
    return mappedPhysicalDevice != nullptr && mappedPhysicalDevice->XhasProxy()
               ? mappedPhysicalDevice->XgetIdentityModelName()
               : juce::String();
}

bool XBaseDevice::XisOnline()
{
    // The id and the pointer are tested separately because an id can be stored while no device is
    // bound.
    return mappedDeviceID != 0 && mappedPhysicalDevice != nullptr && mappedPhysicalDevice->XhasProxy()
        && mappedPhysicalDevice->XisProxyOnline();
}

bool XBaseDevice::XcheckConfigIPUsed (const juce::String&, juce::String&)
{
    return false;
}

XDeviceGenericParameterID* XBaseDevice::XgetGenericControlDeviceParameter()
{
    return genericControlParameter.get();
}

void XBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int&, int&)
{
}

juce::String XBaseDevice::XgetDeviceImageName()
{
    return mappedPhysicalDevice != nullptr ? mappedPhysicalDevice->XgetDeviceImageName() : C_deviceDefaultImageName;
}

int XBaseDevice::XgetNumIOPoints (int kind, int behaviour)
{
    return mappedPhysicalDevice != nullptr ? mappedPhysicalDevice->XgetNumIOPoints (kind, behaviour) : 0;
}

//==============================================================================
void XBaseDevice::XsaveDevicePreProcessing (XDeviceIDMap&, XDeviceIDMap&, XDeviceParameterMap&, XDeviceDSPTypeMap&)
{
}

bool XBaseDevice::XvalidateDeviceForSave (KavrelResultStatus&, juce::String&)
{
    return true;
}

bool XBaseDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceParameterMap&, XDeviceDSPTypeMap&, bool&,
                                  juce::String&, bool&, KavrelDSPNetlistModifiedType&, juce::String&,
                                  KavrelResultStatus&)
{
    return true;
}

bool XBaseDevice::xselectCompileTarget (bool boxFits, bool& selected, juce::String& targetName,
                                        KavrelResultStatus& status) const
{
    // The false answer means "skip this device", not "compile failed"; targetName is left as it
    // was, and the status is only a warning.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr || ! boxFits)
    {
        selected = false;
        status = XRESULT_WARNING;
        return false;
    }

    selected = true;
    targetName = mappedPhysicalDevice->XgetIdentityName();
    return true;
}

bool XBaseDevice::XpushProjectPreProcessing (KavrelResultStatus&, juce::String&)
{
    return true;
}

bool XBaseDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>&, bool, bool, juce::String&)
{
    return true;
}

bool XBaseDevice::XpushProjectPostProcessing (KavrelResultStatus&, juce::String&)
{
    return true;
}

bool XBaseDevice::XretreveDataFromPhysicalDevice (KavrelResultStatus&, juce::String&)
{
    return true;
}

//==============================================================================
namespace
{
    bool checkInterface (int interface, const char* getter)
    {
        if (interface == 0 || interface == 1)
            return true;

        XLogger::Xlog (XLOG_ERROR, juce::String ("XBaseDevice->") + getter + ": Invalid interface Number "
                                       + juce::String (interface));
        return false;
    }
}

const juce::uint8* XBaseDevice::XgetDanteDeviceIp (int interface)
{
    // The number is checked first, so a wrong interface is logged even while the device is
    // unbound; a valid number on an unbound device gives null silently.
    if (! checkInterface (interface, "XgetDanteDeviceIp") || mappedPhysicalDevice == nullptr)
        return nullptr;

    return mappedPhysicalDevice->XgetDanteDeviceIp (interface);
}

const juce::uint8* XBaseDevice::XgetDanteDeviceSubnetMask (int interface)
{
    if (! checkInterface (interface, "XgetDanteDeviceSubnetMask") || mappedPhysicalDevice == nullptr)
        return nullptr;

    return mappedPhysicalDevice->XgetDanteDeviceSubnetMask (interface);
}

const juce::uint8* XBaseDevice::XgetDanteDeviceGateway (int interface)
{
    if (! checkInterface (interface, "XgetDanteDeviceGateway") || mappedPhysicalDevice == nullptr)
        return nullptr;

    return mappedPhysicalDevice->XgetDanteDeviceGateway (interface);
}

int XBaseDevice::XgetDanteDeviceDHCP (int interface)
{
    if (! checkInterface (interface, "XgetDanteDeviceDHCP") || mappedPhysicalDevice == nullptr)
        return 0;

    return mappedPhysicalDevice->XgetDanteDeviceDHCP (interface);
}
