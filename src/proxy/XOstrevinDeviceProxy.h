#pragma once

#include <atomic>

#include "XDeviceProxy.h"

#include <base/firmware/XKavrelFirmware.h>

#include <juce_core/juce_core.h>

class XObjectDefinition;

//==============================================================================
/**
    The device proxies the USB recovery builds its temporary device on: the
    Ostrevin proxy and its Pelmor-family descendants.

    This build has no device protocols: a proxy holds its identity and its
    definition and nothing more. Booting a device into recovery or diagnostic
    mode and loading firmware over USB need the serial protocol, which is not
    here, so both are refused.

    Message thread.
*/
class XOstrevinDeviceProxy : public XDeviceProxy
{
public:
    /** Takes ownership of identity. */
    explicit XOstrevinDeviceProxy (XDeviceID* identity);
    ~XOstrevinDeviceProxy() override;


    /** The definition the proxy's device is built on; not owned. */
    void XsetDeviceDefinitionCache (XObjectDefinition* definition) noexcept   { definitionCache = definition; }
    XObjectDefinition* XgetDeviceDefinitionCache() const noexcept             { return definitionCache; }

    /** Sends firmware, checked and bound to its serial port, to the device.
        False with errorText set: the serial protocol is not part of this build. */
    virtual bool XloadUSBFirmwareFile (XKavrelFirmware::Ptr firmware, juce::String& errorText);

    /** The error text of a USB load this build cannot start. */
    static const char* const C_usbLoadNotAvailable;

private:
    XObjectDefinition* definitionCache = nullptr;
};
