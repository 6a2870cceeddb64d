#pragma once

#include "KavrelDeviceTypes.h"
#include "XDeviceSeam.h"

#include <model/container/XBaseContainer.h>

#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>

#include <memory>

//==============================================================================
/**
    The base of every project device: the object in the project that stands
    for one box on the site. It contains the device's designs and can be bound
    to at most one physical device (reached through XDeviceSeam), through which
    it learns whether the box is online and what it is called, and to which it
    pushes its designs.

    Every getter has a default here; the device classes override what applies
    to them. The binding registers this device as a status listener of the
    physical device and, when that one is Dante-capable, as its Dante listener.

    Control id: 0x0F00000000000000 plus the control IPv4 address as a 32-bit
    number, first octet most significant; 0 while no valid address is set, so
    devices without an address never share one id.

    Message thread only.
*/
class XBaseDevice : public XBaseContainer,
                    public XPhysicalDeviceStatusListener,
                    public XPhysicalDanteDeviceStatusListener
{
public:
    /** Binds to device when it is not null. */
    explicit XBaseDevice (XPhysicalDevice* device);

    /** Unbinds, deletes the generic control parameter; the container part
        deletes the children. */
    ~XBaseDevice() override;

    //==============================================================================
    /** @name Identity and capabilities */
    /** @{ */
    virtual uint16_t XgetDeviceProjectPermID()                      { return 0; }
    /** The bound device's MODEL_NAME; empty when unbound or without proxy. */
    virtual juce::String XgetDeviceModel();
    virtual juce::String XgetDevicePhysicalModelName()              { return {}; }
    virtual juce::String XgetDevicePhysicalProcessorName()          { return {}; }
    virtual bool XisDeviceFixedArchitecture()                       { return true; }
    virtual bool XisDeviceFixedModules()                            { return false; }

    /** A mapped id, a bound physical device with a proxy that is online. */
    virtual bool XisOnline();

    /** Whether ip is this device's control IP; then message tells the user. */
    virtual bool XcheckConfigIPUsed (const juce::String& ip, juce::String& message);
    virtual KavrelObjectID XgetNetworkViewGUIObjectID()             { return C_genericNetworkViewID; }
    /** @} */

    //==============================================================================
    /** @name Binding */
    /** @{ */
    /** Unbinds, then binds to the physical device of id. False (nothing else
        changed, so an id read from a file stays stored) when no such device.
        Each change is reported to xbindingChanged. */
    virtual bool XmapPhysicalDevice (juce::int64 id);

    /** Leaves the physical device's listener lists; id 0, no device. True. */
    virtual bool XunMapPhysicalDevice();

    /** Stores ip and derives the control id; an empty or invalid address
        gives control id 0, is logged and answers false. */
    virtual bool XsetControlDeviceID (const juce::String& ip);

    /** Empties the control IP, control id 0; true. */
    virtual bool XclearControlDeviceID();
    /** @} */

    //==============================================================================
    virtual bool XisDSPDevice()                                     { return false; }
    virtual bool XisSupportImportDesign()                           { return false; }
    virtual bool XisSupportExportDesign()                           { return false; }
    virtual bool XisSupportConfigMapping()                          { return false; }
    virtual bool XisSupportControlMapping()                         { return false; }

    /** The generic control parameter (owned), or null. */
    virtual XDeviceGenericParameterID* XgetGenericControlDeviceParameter();

    /** The descriptions of the device parameters of the device's Lua driver
        or generic protocol, in the order of the parameter's attributes;
        none here. */
    virtual juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter> XgetGenericControlDeviceParamDescription()
    {
        return {};
    }

    /** Which of those parameters is a secret (the password a device's
        greeting is answered with), to be shown hidden; -1 for none. */
    virtual int XgetGenericControlDeviceSecretIndex()              { return -1; }

    /** Refreshes the point labels from the box's Dante channel names; nothing here. */
    virtual void XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs);

    virtual juce::String XgetDeviceVendor()                         { return C_3rdPartyVendorName; }
    /** The bound device's image, else C_deviceDefaultImageName. */
    virtual juce::String XgetDeviceImageName();
    virtual int XgetDSPDeviceType()                                 { return 0; }
    /** The bound device's count; 0 when unbound. */
    virtual int XgetNumIOPoints (int kind, int behaviour);

    virtual juce::uint16 XgetDeviceMaxAudioIO()                     { return 0; }
    virtual juce::uint16 XgetDeviceMaxNetworkAudioIO()              { return 0; }
    virtual juce::uint16 XgetDeviceMaxLogicIO()                     { return 0; }
    virtual juce::uint16 XgetDeviceMaxControlIO()                   { return 0; }
    virtual juce::uint16 XgetDeviceMaxTriggerIO()                   { return 0; }
    virtual juce::uint16 XgetDeviceMaxReservedIO()                  { return 0; }
    virtual juce::uint16 XgetDeviceMaxHWChannel()                   { return 0; }
    virtual juce::uint16 XgetDeviceHWModuleID()                     { return 0; }
    virtual juce::uint16 XgetDeviceMaxCPUChannel()                  { return 0; }
    virtual juce::uint16 XgetDeviceCPUModuleID()                    { return 0; }
    virtual juce::uint16 XgetDeviceMaxSysChannel()                  { return 0; }
    virtual juce::uint16 XgetDeviceSysModuleID()                    { return 0; }

    //==============================================================================
    /** @name Kinds and project roles
        What the project asks of the device classes it treats apart; each is
        answered by the class it names, false (nothing) here. */
    /** @{ */
    /** A processor of the Pelmor family: it may hold the project roles. */
    virtual bool XisPelmorDSPDevice()                               { return false; }
    /** A control device of the Pelmor family: the project compiles it first. */
    virtual bool XisPelmorControlDevice()                           { return false; }
    /** A site manager of the older line (its own device, or a console device
        of that kind): the project schedule then runs there. */
    virtual bool XisSiteManagerDevice()                             { return false; }

    /** Whether the device holds role (SCHEDULE_OPTION, CONTROLLER_OPTION). */
    virtual bool XgetProjectRole (KavrelProjectOptionComponent role)                { juce::ignoreUnused (role); return false; }
    virtual void XsetProjectRole (KavrelProjectOptionComponent role, bool held)     { juce::ignoreUnused (role, held); }
    /** Whether the device's model is able to hold role (its definition's
        SCHEDULER or CONTROLLER flag); false without such a definition. */
    virtual bool XisProjectRoleSupported (KavrelProjectOptionComponent role)        { juce::ignoreUnused (role); return false; }
    /** Made new from the library in this session, not read from a file. */
    virtual bool XisNewDevice()                                     { return false; }

    /** Rebuilds the objects of the control devices associated with this one,
        after the project was read. */
    virtual void XreGenerateAssociatedControlDeviceObject()         {}
    /** Drops controlDevice from the devices associated with this one. */
    virtual void XremoveAssoicatedControlDevice (XBaseDevice* controlDevice)        { juce::ignoreUnused (controlDevice); }

    /** The name the go-online list shows: the device's NAME for the devices
        that carry one; empty here. */
    virtual juce::String XgetDeviceListName()                       { return {}; }
    /** @} */

    //==============================================================================
    /** @name Save, compile and push
        In the order the project and the go-online flow call them. */
    /** @{ */
    virtual void XsaveDevicePreProcessing (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                           XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes);
    virtual bool XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message);

    /** True, outputs untouched, here. A false result stops the project compile. */
    virtual bool XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                                 XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                                 bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                                 juce::String& message, KavrelResultStatus& status);

    virtual bool XpushProjectPreProcessing (KavrelResultStatus& status, juce::String& message);
    virtual bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                               bool skipDante, juce::String& message);
    virtual bool XpushProjectPostProcessing (KavrelResultStatus& status, juce::String& message);
    virtual bool XretreveDataFromPhysicalDevice (KavrelResultStatus& status, juce::String& message);
    /** @} */

    //==============================================================================
    /** Unbinds when device is the bound physical device. */
    void XdeviceDestroyedHandler (XPhysicalDevice* device) override;

    /** @name Dante interfaces 0 and 1 of the bound device
        Null (0 for DHCP) when unbound; another interface number is logged. */
    /** @{ */
    const juce::uint8* XgetDanteDeviceIp (int interface);
    const juce::uint8* XgetDanteDeviceSubnetMask (int interface);
    const juce::uint8* XgetDanteDeviceGateway (int interface);
    int XgetDanteDeviceDHCP (int interface);
    /** @} */

    /** True when device is a Dante physical device or has a Dante proxy. */
    static bool XisDanteCapable (const XPhysicalDevice* device)     { return device != nullptr && device->XisDanteCapable(); }

    //==============================================================================
    juce::int64 mappedDeviceID = 0;                     ///< MAPPED_DEVICE_ID; 0: none
    XPhysicalDevice* mappedPhysicalDevice = nullptr;    ///< not owned; null when unbound
    juce::String controlDeviceIP;                       ///< MAPPED_CONTROL_IP; empty: none
    juce::uint64 controlDeviceID = 0;                   ///< from the control IP; 0: none
    std::unique_ptr<XDeviceGenericParameterID> genericControlParameter;   ///< may be null
    bool cachedOnline = false;                          ///< the state a view showed last

    //==============================================================================
    static constexpr int C_numAllowedXMLNodes = 9;
    static const juce::String C_allowedXMLNode[C_numAllowedXMLNodes];
    static const juce::String C_deviceDefaultScreenName;    ///< "Page 1"

    /** The name a new first page is given: C_deviceDefaultScreenName in the
        interface language (label row C_defaultScreenNameRow), ending in its
        number as the English one does. */
    static juce::String XgetDefaultScreenName();
    static constexpr int C_defaultScreenNameRow = 1189;
    static const juce::String C_kavrelVendorName;           ///< "Kavrel"
    static const juce::String C_3rdPartyVendorName;         ///< "Unknown"
    static const juce::String C_deviceDefaultImageName;     ///< "device_default_png"
    static const juce::Array<juce::uint64> C_emptyAvailableList;

    static constexpr KavrelObjectID C_genericNetworkViewID = 410000;
    static constexpr juce::uint64 C_controlDeviceIDBase = 0x0F00000000000000ull;

    /** The control id of a dotted IPv4 text, or 0 when it is no address. */
    static juce::uint64 XcontrolDeviceIDOf (const juce::String& ip);

    /** Appends what a push or compile reports for a device that is bound to no
        physical device: message row 12, name, message row 15, a line feed. */
    static void XappendNotBoundMessage (juce::String& message, const juce::String& name);

    static constexpr int C_deviceMessageRow = 12;       ///< "Device \""
    static constexpr int C_notBoundMessageRow = 15;     ///< "\" is NOT mapped to a physical device Yet. ..."

    /** Appends the text of message row, name and a line feed. */
    static void XappendDeviceMessage (juce::String& message, int row, const juce::String& name);

    /** Rows of the message table the pushes of panel-loaded devices use. */
    static constexpr int C_netlistLoadErrorRow = 67;    ///< "Error Loading Netlist to Device:"
    static constexpr int C_noCompiledDataRow = 68;      ///< "Cannot obtain compiled data for Device:"
    static constexpr int C_designSaveErrorRow = 70;     ///< "Cannot save design for Device:"
    static constexpr int C_panelSaveErrorRow = 74;      ///< "Cannot save panel configuration for Device:"
    static constexpr int C_panelLoadErrorRow = 75;      ///< "Error Loading Panel Config to Device:"

    /** Registers the device classes of this folder with the object factory. */
    static void XregisterClasses();

protected:
    /** Joins device's listener lists (each once) and stores it. */
    void xattach (XPhysicalDevice* device);

    /** Leaves the bound device's listener lists; id 0, no device. */
    void xdetach();

    /** The first step of XcompileDevice: a device bound to no box, or to a
        box that does not fit (boxFits false), is not selected and gives a
        warning (false: the compile of this device ends there, successfully);
        otherwise it is selected with the box's name as targetName. */
    bool xselectCompileTarget (bool boxFits, bool& selected, juce::String& targetName, KavrelResultStatus& status) const;

    /** What a change of the binding touched. */
    enum class XBindingChange { physicalDevice, controlIP };

    /** Called after every change of the binding: a successful bind, an
        unbind, a set or clear of the control IP. Nothing here; the devices on
        a canvas mark themselves modified so the project asks to be saved. */
    virtual void xbindingChanged (XBindingChange change)        { juce::ignoreUnused (change); }

private:
    JUCE_DECLARE_NON_COPYABLE (XBaseDevice)
};
