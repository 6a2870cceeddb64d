#pragma once

#include "XPelmorBaseDevice.h"

class XGenericProtocolDescription;

//==============================================================================
/**
    A networked device whose audio is not designed here: the generic Dante
    device, Dante devices of other makers and the third-party models operated
    over a generic protocol or a Lua driver. Its points are its Dante inputs
    and outputs and one network point per Dante interface, from a custom
    master card; its children are its model's panel pages. The push registers
    the device's control protocol for its control IP.

    It is online only while bound to a physical device whose proxy is online.

    Saved as DANTE_DEVICE, with the generic control parameter's DEV_ATTR
    elements. Message thread only.
*/
class XDanteDevice : public XPelmorBaseDevice
{
public:
    /** Block 250 x 120; device may be null. */
    explicit XDanteDevice (XPhysicalDevice* device);
    ~XDanteDevice() override = default;

    //==============================================================================
    /** The base's initialisation; the master card's Dante counts are offered. */
    void XobjectInitialize() override;

    /** The base's reading and binding, then the generic control parameter's
        values from the DEV_ATTR children. The base's result. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The base's attribute reading; true whatever it gave. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<DANTE_DEVICE", the body, the DEV_ATTR elements, "\n</DANTE_DEVICE>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    KavrelObjectID XgetNetworkViewGUIObjectID() override        { return C_danteNetworkViewID; }

    //==============================================================================
    /** Rebuilds the points: inputs and outputs Dante points and interfaces
        network points (negative: the bound box's interface count, 0 unbound). */
    virtual void XsetNumOfDanteInputOutput (int interfaces, int inputs, int outputs);

    /** The pages of the model's panel file, embedded resource or Lua driver;
        the last page added, or null. */
    XBaseObject* XcreateDefaultChild() override;

    /** A bound physical device whose proxy is online. */
    bool XisOnline() override;

    /** Made on first request from the model's generic protocol or Lua driver;
        null (and tried again next time) while it has no device parameter. */
    XDeviceGenericParameterID* XgetGenericControlDeviceParameter() override;

    /** The device parameters the model's Lua driver or generic protocol
        lists; none without a control protocol or when it is not installed.
        They do not depend on the parameter's existence. */
    juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter> XgetGenericControlDeviceParamDescription() override;

    /** The generic protocol's password parameter (AUTH_PARAM_ID), -1 for a
        Lua driver or a protocol without one. */
    int XgetGenericControlDeviceSecretIndex() override;

    /** An operate-mode display per page, by display order 0, 1, 2... up to the
        first order no child holds. True. */
    bool XcreateObjectControlPanel (XBaseObject* owner, juce::Array<XBaseObject*>& panels,
                                    juce::StringArray& names) override;

    juce::String XgetDeviceVendor() override                    { return C_3rdPartyVendorName; }

    //==============================================================================
    void XdeviceDanteIdentityChangedHandler (const juce::String&, const juce::String&, const juce::String&) override {}
    void XdeviceDanteInterfaceChangedHandler (int) override {}
    void XdeviceDanteInterfaceOnlineStatusChangedHandler (int, bool) override {}

    /** New channel counts: the points are rebuilt, then a change message. */
    void XdeviceDanteNumberIOChangedHandler (int inputs, int outputs) override;

    //==============================================================================
    bool XpushProjectPreProcessing (KavrelResultStatus& status, juce::String& message) override;
    bool XpushProjectPostProcessing (KavrelResultStatus& status, juce::String& message) override;

    /** The base's Dante push, then the control protocol's registration for
        the control IP; false only when the registration refused. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    //==============================================================================
    static constexpr KavrelObjectID C_danteNetworkViewID = 410007;
    static constexpr int C_noProtocol = 9999999;
    static constexpr int C_genericProtocolDriver = 0;
    static constexpr int C_luaDriver = 1;
    static constexpr int C_firstLuaDriverID = 4000000;
    static constexpr int C_numLuaDriverIDs = 2000000;
    static constexpr int C_luaDriverXMLType = 15;
    static constexpr int C_displayObjectID = 215000;

    static const juce::String C_elementName;            ///< "DANTE_DEVICE"
    static constexpr int C_numKnownVendorLogos = 9;
    static const juce::String C_danteKnownVendorLogo[C_numKnownVendorLogos];

private:
    /** The model's generic protocol (CTL_DRIVER_TYPE 0), or null. */
    const XGenericProtocolDescription* xgenericProtocol();

    XBaseObject* xcreatePanelFilePages (const juce::String& child);
    XBaseObject* xcreateLuaDriverPages (int driverID);

    JUCE_DECLARE_NON_COPYABLE (XDanteDevice)
};
