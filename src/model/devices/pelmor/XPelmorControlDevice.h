#pragma once

#include <model/devices/XPelmorBaseDevice.h>

#include <base/images/XOstrevinPanelConfig.h>

//==============================================================================
/**
    The control device of the Pelmor family: a box (a Pelmor control device or
    a Gliven touch panel) that shows control-panel pages (PELMOR_PANEL) and
    drives the parameters of DSP devices over the network.

    On top of the family's device it keeps the access settings the box
    enforces (three passwords, the master-password timeout in milliseconds,
    -1 for none, and the launch-pad switch), the Lua drivers its controls use
    and the DSP devices (physical ids, one netlist hash each) its controls
    drive. The passwords are free text and are never written to the log.

    @code
    <PELMOR_CONTROL_DEVICE DEF_ID="701003" ... PASSWORD="1&amp;2" ACCESS_TIMEOUT="60000"
        SCREEN_MENU="TRUE" INSTALLED_DRIVERS="4000001 4000007" DSP_DEVICES="12 40" DSP_HASH_0="ab12...">
    <PELMOR_PANEL ...>...</PELMOR_PANEL> ...points...
    </PELMOR_CONTROL_DEVICE>
    @endcode

    Message thread only.
*/
class XPelmorControlDevice : public XPelmorBaseDevice
{
public:
    /** device may be null (offline). */
    explicit XPelmorControlDevice (XPhysicalDevice* device);
    ~XPelmorControlDevice() override;

    //==============================================================================
    /** @name Object and file */
    /** @{ */
    /** Passwords empty, timeout -1, launch pad on, then the family's
        initialisation. The three lists are kept. */
    void XobjectInitialize() override;

    /** The family's clone; then the passwords, the launch-pad switch and the
        timeout into a control device (logged otherwise). */
    void XobjectClone (XBaseObject* target, bool deep) override;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The family's rows, then 69, 173, 174 (passwords), 175 (timeout, with
        the twelve timeout choices) and 200 (launch pad). */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The card rows first; then 69, 173, 174, 175 and 200 are stored as they
        come, mark the device modified and answer true. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;
    /** @} */

    //==============================================================================
    /** @name Pages */
    /** @{ */
    /** A new page "Page 1" (XPelmorControlPanelContainer) added and returned. */
    XBaseObject* XcreateDefaultChild() override;

    /** Compiles every page before a save, in child order, up to the first
        that fails; the outcome is not kept. */
    void XsaveDevicePreProcessing (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                   XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes) override;

    /** Status 0; a control device never blocks a save. */
    bool XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message) override;

    /** One page editor per page, walking the display order from 0 up to the
        first position no page holds; panel type 1. True. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** The editor of one of this device's pages; null, logged, otherwise. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    bool XisPelmorControlDevice() override                          { return true; }
    /** @} */

    //==============================================================================
    /** @name Going online */
    /** @{ */
    /** Bound (selected, targetName the box's identity name, targetOnline its
        online state) only to a control device or touch panel of the main
        family; otherwise status 1 and the compile goes on. modifiedType 0;
        every page compiled in child order (false at the first that fails,
        its reason in message); the installed drivers rebuilt from the Lua
        drivers the pages' controls use, each once, in first-seen order. */
    bool XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                         bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                         juce::String& message, KavrelResultStatus& status) override;

    /** Loads the bound box with the device: its element (pages included) in
        a file of type 3 read into a new panel configuration, the generic
        protocols its controls use beside it, and the installed drivers as
        text, handed to XgenericPushProjectToPhysicalDevice; on success the
        family's Dante push (none with skipDante). Unbound: the not-bound
        message; element not written message 74, not read back message 68.
        The configuration is dropped and no file remains, whatever the
        outcome. forceLoad is not used. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    /** Writes the pages alone (then the editing attributes, when the device
        has them) into target, a control-panel file of type 3 the user keeps.
        False, logged, when it cannot be written; target then keeps what it
        had. */
    bool XexportUniversalControlDesign (const juce::File& target);
    /** @} */

    //==============================================================================
    /** Hands a compiled panel configuration to the box behind a control
        device: a control device of the main family gets command 19 with the
        configuration and deviceName; a touch panel of the main family gets
        command 19 with the configuration, driverIDs (decimal Lua driver ids,
        blank-separated) and deviceName. The configuration's hash is computed
        first. The load is queued with the ready status already at 3 (see
        XPhysicalDevice::XqueueLoadCommand).

        The box is appended to devices only when the load was queued.
        Failures append to message and answer false: any other box (or none)
        the not-bound message; no configuration message 68; no proxy of the
        target's class, or the command refused, message 75. True when the
        load was queued. */
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                     const XOstrevinPanelConfig::Ptr& config,
                                                     juce::Array<XPhysicalDevice*>& devices,
                                                     const juce::String& driverIDs, juce::String& message);

    //==============================================================================
    XOstrevinPanelConfig::Ptr panelConfig;      ///< only while a push runs
    juce::String panelPassword;                 ///< PASSWORD
    juce::String loadPassword;                  ///< LOAD_PASSWORD
    juce::String accessPassword;                ///< ACCESS_PASSWORD
    int accessTimeout = C_noTimeout;            ///< ACCESS_TIMEOUT, milliseconds
    bool showLaunchPad = true;                  ///< SCREEN_MENU
    juce::Array<int> installedDrivers;          ///< INSTALLED_DRIVERS, Lua driver object ids
    juce::Array<juce::int64> dspDevices;        ///< DSP_DEVICES, physical ids
    juce::StringArray dspHashes;                ///< DSP_HASH_<n>, parallel to dspDevices

    static constexpr int C_noTimeout = -1;
    static constexpr int C_blockWidth = 200, C_blockHeight = 300;
    static constexpr int C_numTimeoutChoices = 12;
    static const char* const C_timeoutNames[C_numTimeoutChoices];
    static const int C_timeoutValues[C_numTimeoutChoices];

    static const juce::String C_deviceFileName;         ///< "PelmorControlDevice.xml"
    static constexpr KavrelXMLType C_designXMLType = XML_TYPE_CONTROL_PANEL;

    static const juce::String C_allowedXMLNode[1];      ///< "PELMOR_PANEL"
    static const juce::String C_elementName;            ///< "PELMOR_CONTROL_DEVICE"
    static const juce::String C_passwordTag;            ///< " PASSWORD=\""
    static const juce::String C_loadPasswordTag;        ///< " LOAD_PASSWORD=\""
    static const juce::String C_displayScreenMenuTag;   ///< " SCREEN_MENU=\""
    static const juce::String C_accessPasswordTag;      ///< " ACCESS_PASSWORD=\""
    static const juce::String C_accessTimeoutTag;       ///< " ACCESS_TIMEOUT=\""
    static const juce::String C_installedDriversTag;    ///< " INSTALLED_DRIVERS=\""
    static const juce::String C_dspDevicesTag;          ///< " DSP_DEVICES=\""
    static const juce::String C_dspHashPrefix;          ///< "DSP_HASH_"

private:
    JUCE_DECLARE_NON_COPYABLE (XPelmorControlDevice)
};
