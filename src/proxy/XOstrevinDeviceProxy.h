#pragma once

#include <base/XDeviceID.h>

#include <juce_core/juce_core.h>

#include <memory>

class XObjectDefinition;

//==============================================================================
/**
    The device proxies the USB recovery builds its temporary device on: the
    Ostrevin proxy and its Pelmor-family descendants.

    This build has no device protocols: a proxy holds its identity and its
    definition and nothing more. Booting a device into recovery or diagnostic
    mode needs the serial protocol, which is not here, so it is refused.

    Message thread.
*/
class XOstrevinDeviceProxy
{
public:
    /** Takes ownership of identity. */
    explicit XOstrevinDeviceProxy (XDeviceID* identity);
    virtual ~XOstrevinDeviceProxy();

    void XobjectInitialize() {}

    /** The definition the proxy's device is built on; not owned. */
    void XsetDeviceDefinitionCache (XObjectDefinition* definition) noexcept   { definitionCache = definition; }
    XObjectDefinition* XgetDeviceDefinitionCache() const noexcept             { return definitionCache; }

    XDeviceID* XgetDeviceID() const noexcept                                  { return identity.get(); }

private:
    std::unique_ptr<XDeviceID> identity;
    XObjectDefinition* definitionCache = nullptr;
};

//==============================================================================
class XPelmorDeviceProxy : public XOstrevinDeviceProxy
{
public:
    using XOstrevinDeviceProxy::XOstrevinDeviceProxy;

    /** Boots the device on portPath into recovery or diagnostic mode kind. False
        (logged): the serial protocol is not part of this build. */
    bool XbootDeviceIntoRecoveryMode (const juce::String& portPath, int kind);
};

class XPelmorZNBIODeviceProxy : public XPelmorDeviceProxy
{
public:
    using XPelmorDeviceProxy::XPelmorDeviceProxy;
};

class XZNBQuiloDeviceProxy : public XPelmorDeviceProxy
{
public:
    using XPelmorDeviceProxy::XPelmorDeviceProxy;
};
