#pragma once

#include "XOstrevinPanelDevice.h"

#include <base/images/XDSPKavrelSchematic.h>
#include <base/images/XOstrevinMiniPanelConfig.h>

//==============================================================================
/**
    A mini wall panel of the second family: one mini page (MINI_PANEL, read
    from the template its model's definition names in CHILD), saved as
    QEVPANEL_MINI_DEVICE.

    The compile turns the page into a new control table and a new, empty
    design image; the push writes the device element to the design file
    "<id>temp_PanelSchematic.xml" (header type 6, writer flags false, false),
    reads it into the design image and queues load command 18 with the table,
    the design, the name and the force flag. Every push, whatever its outcome,
    drops both images, so each push needs a compile before it.

    The static operations are shared with the console device, which holds
    mini panels of its own.

    Message thread only.
*/
class XOstrevinMiniDevice : public XOstrevinPanelDevice
{
public:
    /** No images; device may be null. */
    explicit XOstrevinMiniDevice (XPhysicalDevice* device);

    /** Drops the design image, then the control table. */
    ~XOstrevinMiniDevice() override;

    //==============================================================================
    /** A mini page (object 130008) read from the embedded template the
        model's CHILD names, added and returned. Null, logged, with nothing
        added, when the page, the definition or the template is missing or
        the template does not read. */
    XBaseObject* XcreateDefaultChild() override;

    /** Panel type 0 and the mini page editor (220005) of the first child when
        that is a mini page: true. Otherwise logged, panel type 0, false. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** The mini page editor of child when it is one of this device's mini
        pages (the caller owns it); otherwise logged, null. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    /** Not bound: both images dropped, the not-bound message, false. Then,
        each failure dropping both images: no compiled images message 68,
        design not saved message 70, design not read back message 68; then
        the generic push, both images dropped, and on success the Pelmor
        base's push (forceLoad false). forceLoad is not used: a mini panel
        load is always forced. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    //==============================================================================
    /** @name Shared with the console device */
    /** @{ */
    /** Compiles every mini page of children, in order, into config; false at
        the first page that fails. A box that is no mini panel (or none): the
        not-bound message for name, false, status untouched. True for a list
        without mini pages, config untouched. */
    static bool XgenericCompileMiniDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                           XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                           juce::Array<XBaseObject*>& children, const juce::String& name,
                                           XPhysicalDevice* physicalDevice, XOstrevinMiniPanelConfig* config,
                                           KavrelResultStatus& status, juce::String& message);

    /** Queues load command 18 (config, design, name, true) on the box's mini
        panel proxy, the ready status already at 3, after hashing config.
        Failures append to message and answer false: a box that is no mini
        panel (or none) the not-bound message, nothing appended to devices;
        an image missing message 68, nothing appended; no mini panel proxy or
        the command refused message 67, the box staying in devices. */
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& name, XPhysicalDevice* physicalDevice,
                                                     const XOstrevinMiniPanelConfig::Ptr& config,
                                                     const XDSPKavrelSchematic::Ptr& design,
                                                     juce::Array<XPhysicalDevice*>& devices, juce::String& message);
    /** @} */

    XOstrevinMiniPanelConfig::Ptr miniPanelConfig;      ///< made by the compile, dropped by the push
    XDSPKavrelSchematic::Ptr panelDesign;               ///< made by the compile, filled by the push

    //==============================================================================
    static const juce::String C_allowedXMLNode[1];      ///< "MINI_PANEL"
    static const juce::String C_elementName;            ///< "QEVPANEL_MINI_DEVICE"
    static const juce::String C_designFileName;         ///< "PanelSchematic.xml"
    static constexpr KavrelXMLType C_designXMLType = 6;
    static constexpr KavrelObjectID C_pageObjectID = 130008;
    static constexpr KavrelObjectID C_editorObjectID = 220005;

protected:
    KavrelPhysicalDeviceClass xgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::ostrevinMini; }
    const juce::String& xgetElementName() const override                { return C_elementName; }

    /** A new table (0xFF, nothing used) and design image for the mapped id,
        modified 0, then the pages; a failure drops both images. */
    bool xcompileDeviceSteps (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                              XDeviceDSPTypeMap& dspTypes, KavrelDSPNetlistModifiedType& modifiedType,
                              juce::String& message, KavrelResultStatus& status) override;

private:
    void xdropImages();

    JUCE_DECLARE_NON_COPYABLE (XOstrevinMiniDevice)
};
