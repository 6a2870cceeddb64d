#pragma once

#include "XBaseDevice.h"

#include <model/cards/XCardConnectivityComponent.h>

#include <base/images/XOstrevinPanelConfig.h>

//==============================================================================
/**
    The common base of the devices placed on the system canvas with ports and
    option-card slots: it joins the card component with the device base and
    adds what these devices share: the binding attributes of the project file
    (MAPPED_DEVICE_ID, MAPPED_CONTROL_IP), the answers of the device definition,
    the manufacturer and model rows, the bill-of-materials row, the Dante
    output label check, the control-IP check, the compile of a device without
    a DSP design and the Dante share of every push.

    MAPPED_CONTROL_IP is written escaped and taken on reading only when it is
    a dotted IPv4 address; anything else is logged and dropped.

    Message thread only.
*/
class XPelmorBaseDevice : public XCardConnectivityComponent,
                          public XBaseDevice
{
public:
    explicit XPelmorBaseDevice (XPhysicalDevice* device);
    ~XPelmorBaseDevice() override = default;

    //==============================================================================
    /** @name Object */
    /** @{ */
    /** Sets the rebind-on-load flag, the card initialisation, then the device
        point tags. */
    void XobjectInitialize() override;

    /** The card clone; a target that is no XPelmorBaseDevice is logged. */
    void XobjectClone (XBaseObject* target, bool deep) override;

    /** The card reading; then, with the rebind-on-load flag and a stored id
        above 0, binds that id. The card reading's result. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The card attributes, MAPPED_DEVICE_ID and MAPPED_CONTROL_IP (a text
        that is no IPv4 address is logged and dropped). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The card attributes, then MAPPED_DEVICE_ID (signed, only when not 0)
        and MAPPED_CONTROL_IP (escaped, only when set). */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The card rows, then 20 (manufacturer) and 42 (model). */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The row's manufacturer, model and option text, then the component's
        numbering; a null row is logged. */
    void XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                       bool newItem, int& itemCounter, int& subCounter) override;

    /** The card component's drawing, then, for a device with configuration
        mapping, its binding below the block: "Mac : " and the bound box's
        MAC address, or "Mac : Not Mapped". True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** NAME. */
    juce::String XgetDeviceListName() override                      { return compName; }

    /** The connectivity propagation, then every component child. True. */
    bool XpropagateChildModifiedState (bool modified) override;

    /** Refuses an empty or duplicate label of a Dante output; else the
        connectivity check decides. */
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                      juce::String& newLabel, juce::String& message) override;
    bool XtriggerConnectivityComponentLabelChange (bool, XComponent*, XComponent*, bool, juce::String&) override   { return true; }
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent*, XComponent*, juce::String&) override   { return true; }
    /** @} */

    //==============================================================================
    /** @name Answers of the device definition */
    /** @{ */
    uint16_t XgetDeviceProjectPermID() override                 { return componentID; }
    unsigned short XgetAssociatedDeviceProjectID() override     { return componentID; }
    juce::String XgetDeviceModel() override;
    juce::String XgetDevicePhysicalModelName() override;
    juce::String XgetDevicePhysicalProcessorName() override;
    bool XisDeviceFixedArchitecture() override;
    bool XisDeviceFixedModules() override;
    bool XisSupportImportDesign() override;
    bool XisSupportExportDesign() override;
    bool XisSupportConfigMapping() override;
    bool XisSupportControlMapping() override;
    int XgetDSPDeviceType() override;
    juce::uint16 XgetDeviceMaxHWChannel() override;
    juce::uint16 XgetDeviceMaxSysChannel() override;
    juce::uint16 XgetDeviceMaxCPUChannel() override;
    juce::uint16 XgetDeviceMaxAudioIO() override;
    juce::uint16 XgetDeviceMaxNetworkAudioIO() override;
    juce::uint16 XgetDeviceMaxReservedIO() override;
    juce::uint16 XgetDeviceMaxLogicIO() override;
    juce::uint16 XgetDeviceMaxControlIO() override;
    juce::uint16 XgetDeviceMaxTriggerIO() override;
    juce::uint16 XgetDeviceHWModuleID() override;
    juce::uint16 XgetDeviceSysModuleID() override;
    juce::uint16 XgetDeviceCPUModuleID() override;
    KavrelObjectID XgetNetworkViewGUIObjectID() override;
    juce::String XgetDeviceImageName() override;
    /** The card component's own count, not the bound device's. */
    int XgetNumIOPoints (int kind, int behaviour) override;
    /** @} */

    /** Rows 233, ip, 234, the name and 235 when ip is this device's control IP. */
    bool XcheckConfigIPUsed (const juce::String& ip, juce::String& message) override;

    //==============================================================================
    /** @name Compile and push of a device without a DSP design */
    /** @{ */
    bool XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                         bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                         juce::String& message, KavrelResultStatus& status) override;

    /** Mutes the Dante transmit channels of a Dante-capable bound box. */
    bool XpushProjectPreProcessing (KavrelResultStatus& status, juce::String& message) override;

    /** Writes the Dante labels, names and subscriptions unless skipDante. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    /** Unmutes the Dante transmit channels. */
    bool XpushProjectPostProcessing (KavrelResultStatus& status, juce::String& message) override;

    void XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs) override;
    /** @} */

    //==============================================================================
    /** The option text of the bill of materials: the slot cards counted by
        label ("2 x (A), 1 x (B)"), then the Dante option card. */
    juce::String XgetBOMOptionText() const;

    bool rebindOnLoad = false;      ///< set by XobjectInitialize; loading binds the stored id

    static const juce::String C_unknownManufacturer;    ///< "Unknown"
    static const juce::String C_dxfMappedPrefix;        ///< "Mac : "
    static const juce::String C_dxfNotMapped;           ///< "Not Mapped"
    static constexpr unsigned int C_dxfMappedColour = 0x5A5A5A;
    static constexpr unsigned int C_dxfNotMappedColour = 0xB85252;

protected:
    /** Every change of the binding marks the device modified. */
    void xbindingChanged (XBindingChange) override              { XpropagateParentModifiedState (true); }

    /** Writes the device's element: a line feed, "<" and tag, the card
        component's body (attributes, pages, points, a configurable master
        card), the DEV_ATTR elements of parameters when given, then a line feed
        and the end tag. False at the first failed write. */
    bool xwriteDeviceElement (juce::OutputStream* stream, const juce::String& tag, bool full, bool second,
                              bool third, XDeviceGenericParameterID* parameters);

    /** The panel configuration a push loads a box with, for the mapped id:
        the device element (writer switches second and third) written as a
        framed file of type into the data folder's "<id>temp_" + fileName
        (see XPanelConfigFiles), read back into the panel buffer and hashed;
        the file is removed and the children are unmodified. Not written
        (logged as logName ": ..."): saveFailedRow and the name appended to
        message; not read back: row 68 and the name; null either way. */
    XOstrevinPanelConfig::Ptr xwritePanelConfig (const juce::String& fileName, KavrelXMLType type, bool second,
                                                 bool third, const juce::String& logName, int saveFailedRow,
                                                 juce::String& message);

private:
    JUCE_DECLARE_NON_COPYABLE (XPelmorBaseDevice)
};
