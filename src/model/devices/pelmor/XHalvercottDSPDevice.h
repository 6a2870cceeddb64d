#pragma once

#include <model/connectivity/XModuleConnectivityComponent.h>
#include <model/devices/XBaseDevice.h>

class XDSPCompilableComponent;

//==============================================================================
/**
    The device part of the Halvercott DSP: a module-connectivity block (its IO
    points follow its definition like a DSP module's) joined with the device
    base, which carries the binding to a physical device. The processor is
    only controlled live, so compile, validation and push are the device
    base's, which do nothing and succeed.

    Message thread only.
*/
class XHalvercottBasedDevice : public XModuleConnectivityComponent,
                               public XBaseDevice
{
public:
    explicit XHalvercottBasedDevice (XPhysicalDevice* device);
    ~XHalvercottBasedDevice() override = default;

    /** The module-connectivity attributes, then MAPPED_DEVICE_ID (signed
        64-bit, 0 when absent) and MAPPED_CONTROL_IP (as read). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The module-connectivity attributes, then MAPPED_DEVICE_ID when not 0
        and MAPPED_CONTROL_IP (escaped) when set. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The device's own COMP_ID. */
    unsigned short XgetAssociatedDeviceProjectID() override         { return componentID; }

    /** The definition's CONF_MAP; false without a Pelmor definition. */
    bool XisSupportConfigMapping() override;

    /** The definition's PHYSICAL_MODEL; empty without a Pelmor definition. */
    juce::String XgetDevicePhysicalModelName() override;

    /** The first schematic child's hardware, core-1 system and CPU modules
        (each may be null); three nulls without a schematic first child. */
    void XgetSystemModules (XDSPCompilableComponent*& hardware, XDSPCompilableComponent*& system,
                            XDSPCompilableComponent*& cpu);

protected:
    /** A bind or unbind (the control IP stays) marks the device modified; a
        change of the control IP does not. */
    void xbindingChanged (XBindingChange change) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XHalvercottBasedDevice)
};

//==============================================================================
/**
    The Halvercott DSP in the project (object ids 701500 and 701501): its
    element HALVERCOTT_DSP_DEVICE and its default design.

    @code
    <HALVERCOTT_DSP_DEVICE DEF_ID="701500" ... MAPPED_DEVICE_ID="-5" MAPPED_CONTROL_IP="10.0.0.1">
    <SCHEMATIC ...>...</SCHEMATIC> ...points...
    </HALVERCOTT_DSP_DEVICE>
    @endcode

    Message thread only.
*/
class XHalvercottDSPDevice : public XHalvercottBasedDevice
{
public:
    explicit XHalvercottDSPDevice (XPhysicalDevice* device);
    ~XHalvercottDSPDevice() override = default;

    /** The module-connectivity initialisation only. */
    void XobjectInitialize() override;

    /** The module-connectivity clone; the target keeps its own binding. A
        target of another class is logged. */
    void XobjectClone (XBaseObject* target, bool deep) override;

    /** The element; then binds the id read when it is above 0. The result of
        the reading. */
    bool XloadXML (juce::XmlElement* element) override;
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The module-connectivity rows. True. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The schematic the definition's CHILD names, added; null, logged,
        when it cannot be read. Nothing else is placed. */
    XBaseObject* XcreateDefaultChild() override;

    static const juce::String C_elementName;        ///< "HALVERCOTT_DSP_DEVICE"
    static constexpr int C_blockWidth = 200, C_blockHeight = 300;

private:
    JUCE_DECLARE_NON_COPYABLE (XHalvercottDSPDevice)
};
