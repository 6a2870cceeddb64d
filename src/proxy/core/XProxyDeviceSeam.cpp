/*
 * Connects the model's device seam to the physical devices, the definition library, the generic
 * DSP service and the Lua driver host. Both registrations look up a definition by its ID, hand it
 * on with the address and parameter, and on failure append a line to the caller's message and
 * return false. XinstallSeam puts the single instance in place, and its destructor withdraws it.
 */
#include "XProxyDeviceSeam.h"
#include "XDeviceProxy.h"
#include <proxy/physical/XPhysicalDeviceManager.h>

#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <network/services/XGenericDSPService.h>

const char* const XProxyDeviceSeam::C_noGenericProtocol = "Cannot find generic protocol definition : ";
const char* const XProxyDeviceSeam::C_noLuaDriver = "Cannot find Lua driver definition : ";

//==============================================================================
XProxyDeviceSeam::~XProxyDeviceSeam()
{
    // Clears the seam only while this object is the installed one, so a seam set later by someone
    // else stays.
    if (XDeviceSeam::XgetSeam() == this)
        XDeviceSeam::XsetSeam (nullptr);
}

XPhysicalDevice* XProxyDeviceSeam::XfindPhysicalDevice (juce::int64 id)
{
    // None once the shut-down removed the manager.
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    // The cast keeps the bits of the signed ID, so -1 is looked up as 18446744073709551615.
    return manager != nullptr ? manager->XgetDevice ((juce::uint64) id) : nullptr;
}

bool XProxyDeviceSeam::XinitializeGenericProtocolParameter (int protocolID, XDeviceGenericParameterID& parameter)
{
    // Tested before the cast to unsigned, which would turn -1 into 4294967295. On each false
    // return, parameter is left untouched.
    if (protocolID <= 0)
        return false;

    // The cast gives null both when nothing has this ID and when the definition is of another
    // kind.
    const auto* protocol = dynamic_cast<const XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) protocolID));

    if (protocol == nullptr || protocol->XgetProtocolDescription().deviceParameterIDs.isEmpty())
        return false;

    protocol->XgetProtocolDescription().XinitializeDeviceParameterIDData (&parameter);
    return true;
}

bool XProxyDeviceSeam::XregisterGenericProtocolProcessing (const juce::String& address, int protocolID,
                                                           XDeviceGenericParameterID* parameter, juce::String& message)
{
    const auto* protocol = protocolID > 0 ? dynamic_cast<const XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) protocolID))
                                          : nullptr;

    if (protocol == nullptr)
    {
        // Appended, so text already in message stays. For ID 12 the line ends in "definition :
        // 12".
        message << C_noGenericProtocol << juce::String (protocolID) << "\n";
        return false;
    }

    juce::String errorText;

    auto* service = XGenericDSPService::XgetInstance();

    if (service != nullptr && service->XregisterGenericProtocolProcessing (address, &protocol->XgetProtocolDescription(),
                                                                          parameter, errorText))
        return true;

    message << errorText << "\n";
    return false;
}

bool XProxyDeviceSeam::XregisterLuaDeviceDriverProcessing (const juce::String& address, int driverID,
                                                           XDeviceGenericParameterID* parameter, juce::String& message)
{
    auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition ((juce::uint32) driverID);

    if (driver == nullptr)
    {
        message << C_noLuaDriver << juce::String (driverID) << "\n";
        return false;
    }

    // Collects the driver host's text apart from message, which therefore stays unchanged on
    // success.
    juce::String errorText;

    if (XLuaDeviceDriverManager::XgetInstance()->XregisterLuaDeviceDriverProcessing (address, driver, parameter, errorText))
        return true;

    message << errorText << "\n";
    return false;
}

void XProxyDeviceSeam::XinstallSeam()
{
    // Built on the first call and kept until the program ends, so a repeated call sets the same
    // pointer again.
    static XProxyDeviceSeam seam;
    XDeviceSeam::XsetSeam (&seam);
}
