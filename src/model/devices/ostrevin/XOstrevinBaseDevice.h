#pragma once

#include <model/connectivity/XModuleConnectivityComponent.h>
#include <model/devices/XBaseDevice.h>

class XOstrevinDeviceDefinition;

//==============================================================================
/**
    The base of the older line's devices whose block takes its points from
    the model definition (a module-style block, no option cards): it joins
    the module connectivity component with the device base and adds what
    these devices share: the binding attributes of the project file
    (MAPPED_DEVICE_ID, MAPPED_CONTROL_IP), the answers of the device
    definition, the manufacturer and model rows, the bill-of-materials row,
    the device picture of the DXF drawing, the Dante output label check, the
    editors of the designs and the Dante share of every push.

    Every answer that needs the model first checks that the definition is an
    XOstrevinDeviceDefinition; without one the answer is the last-resort value
    each getter documents.

    MAPPED_CONTROL_IP is written escaped and taken on reading only when it is
    a dotted IPv4 address; anything else is logged and dropped, so the control
    id is then 0.

    Only subclasses are ever made. Message thread only.
*/
class XOstrevinBaseDevice : public XModuleConnectivityComponent,
                            public XBaseDevice
{
public:
    /** device may be null. */
    explicit XOstrevinBaseDevice (XPhysicalDevice* device);
    ~XOstrevinBaseDevice() override = default;

    //==============================================================================
    /** @name Object */
    /** @{ */
    /** The module initialisation, then the device point tags. */
    void XobjectInitialize() override;

    /** The module clone; a target that is no XOstrevinBaseDevice is logged. */
    void XobjectClone (XBaseObject* target, bool deep) override;

    /** The module attributes, MAPPED_DEVICE_ID (0 when absent) and
        MAPPED_CONTROL_IP (a text that is no IPv4 address is logged and
        dropped). True. The subclass binds once the whole element is read. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The module attributes, then MAPPED_DEVICE_ID (signed, only when not 0)
        and MAPPED_CONTROL_IP (escaped, only when set). */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The module rows, then 20 (manufacturer) and 42 (model): the model's,
        read-only; for a model of the maker "Unknown", or without a model,
        the own texts (those of the model where they are empty), editable. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The named component's drawing, then the device's picture inside the
        block. True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** The row's manufacturer and model (the own texts where set), then the
        component's numbering; a null row is logged. */
    void XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                       bool newItem, int& itemCounter, int& subCounter) override;

    /** The connectivity propagation, then every component child. True. */
    bool XpropagateChildModifiedState (bool modified) override;

    /** Refuses an empty or duplicate label of a Dante output (rows 224 and
        225); otherwise the connectivity check decides. */
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                      juce::String& newLabel, juce::String& message) override;

    /** The design editors of the first child: a schematic (220001), a mini
        page (220005), PC pages (220004) or touch and control pages (220011)
        in display order. False, logged, for no child or another first child. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** The editor of child, one of this device's designs; null, logged,
        otherwise. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    /** @} */

    //==============================================================================
    /** @name Answers of the device definition */
    /** @{ */
    uint16_t XgetDeviceProjectPermID() override                 { return componentID; }
    unsigned short XgetAssociatedDeviceProjectID() override     { return componentID; }
    juce::String XgetDeviceListName() override                  { return compName; }
    /** NAME; without a model, the bound box's MODEL_NAME. */
    juce::String XgetDeviceModel() override;
    juce::String XgetDevicePhysicalModelName() override;
    juce::String XgetDevicePhysicalProcessorName() override;
    /** True without a model. */
    bool XisDeviceFixedArchitecture() override;
    bool XisSupportImportDesign() override;
    bool XisSupportExportDesign() override;
    bool XisSupportConfigMapping() override;
    bool XisSupportControlMapping() override;
    int XgetDSPDeviceType() override;
    juce::uint16 XgetDeviceMaxAudioIO() override;
    juce::uint16 XgetDeviceMaxNetworkAudioIO() override;
    juce::uint16 XgetDeviceMaxLogicIO() override;
    juce::uint16 XgetDeviceMaxReservedIO() override;
    juce::uint16 XgetDeviceMaxHWChannel() override;
    juce::uint16 XgetDeviceHWModuleID() override;
    juce::uint16 XgetDeviceMaxCPUChannel() override;
    juce::uint16 XgetDeviceCPUModuleID() override;
    juce::uint16 XgetDeviceMaxSysChannel() override;
    juce::uint16 XgetDeviceSysModuleID() override;

    /** The model's counts of audio (4), Dante (2) and logic (5) points by
        direction; any other question goes to the bound box (0 unbound). */
    int XgetNumIOPoints (int kind, int behaviour) override;

    /** The definition when it is a model of this line, else null. */
    const XOstrevinDeviceDefinition* XgetOstrevinDefinition() const;
    /** @} */

    /** Rows 233, ip, 234, the name and 235 when ip is this device's control IP. */
    bool XcheckConfigIPUsed (const juce::String& ip, juce::String& message) override;

    //==============================================================================
    /** @name Dante part of a push (XOstrevinBaseDeviceDante.cpp)
        Each needs a bound, Dante-capable box. */
    /** @{ */
    /** Mutes the box's transmit channels of the modelled Dante outputs. True. */
    bool XpushProjectPreProcessing (KavrelResultStatus& status, juce::String& message) override;

    /** Writes the transmit labels, receive names and subscriptions; the
        channels beyond the modelled points are cleared. True. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    /** Unmutes what the pre-processing muted. True. */
    bool XpushProjectPostProcessing (KavrelResultStatus& status, juce::String& message) override;

    /** The point labels from the box's channel names; a non-Dante box is logged. */
    void XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs) override;
    /** @} */

    static constexpr KavrelObjectID C_editorOwnerViewID = 9999999;

protected:
    /** Every change of the binding marks the device modified. */
    void xbindingChanged (XBindingChange) override              { XpropagateParentModifiedState (true); }

private:
    JUCE_DECLARE_NON_COPYABLE (XOstrevinBaseDevice)
};
