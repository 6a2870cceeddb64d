#pragma once

#include "XOstrevinPanelDevice.h"

#include <base/images/XOstrevinPanelConfig.h>
#include <base/images/XOstrevinPanelImageConfig.h>

//==============================================================================
/**
    The computer panel and the touch panel of the second family: any number
    of pages of one kind, loaded with the device element itself (the panel
    configuration) and the list of the pages' pictures (load command 17).

    The compile makes a new, empty picture list and binds the controls of
    every page; the kind decides whether it also fills the list. The push
    makes a new panel configuration, writes the device element to the design
    file (header type 3), reads it into the configuration and queues the
    load with the configuration, the picture list and the name. The
    configuration is dropped at the end of every push; the kind decides
    whether the picture list is dropped too.

    Message thread only.
*/
class XOstrevinPanelConfigDevice : public XOstrevinPanelDevice
{
public:
    /** What tells the two kinds apart. */
    struct XKind
    {
        const juce::String* pageElement;        ///< the only accepted child element
        const juce::String* designFileName;     ///< "PCPanelDevice.xml", "PanelDevice.xml"
        bool secondFlag, thirdFlag;             ///< writer flags of the design file
        const char* saveLogName;                ///< "<class>::<save operation>"
        bool dropImageList;                     ///< the push drops the picture list too
        KavrelPhysicalDeviceClass physicalClass;
        KavrelProxyClass proxyClass;
        KavrelObjectID editorID;                ///< the page editor's object id
        bool (*isPage) (XBaseObject*);          ///< whether a child is a page of the kind
        const char* editorLogName;              ///< "<class>::XcreateObjectEditor"
        const char* childEditorLogName;         ///< "<class>->XcreateObjectEditorForChild"
    };

    /** No images; device may be null. kind must outlive the device. */
    XOstrevinPanelConfigDevice (XPhysicalDevice* device, const XKind& kind);

    /** Drops the picture list, then the panel configuration. */
    ~XOstrevinPanelConfigDevice() override;

    /** Panel type 1, one page editor per page of the kind in display order
        0, 1, 2 ... up to the first order no child has; true, also when no
        editor was made. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** The page editor of child when it is one of this device's pages of the
        kind (the caller owns it); otherwise logged, null. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    /** Compiles every page against the maps with a status and message of
        its own, so the saved bindings carry the current box ids; stops at
        the first failure, reports nothing. */
    void XsaveDevicePreProcessing (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                                   XDeviceDSPTypeMap& dspTypes) override;

    /** Not bound: the not-bound message, false, images untouched. Otherwise
        a new panel configuration; design not saved message 74, design not
        read back message 68 (each dropping the configuration, and the
        picture list when the kind drops it); then the generic push of the
        kind, the images dropped, and on success the Pelmor base's push
        (forceLoad false). forceLoad is not used. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    /** Calls XgenerateImageList of every page of pages, in order; a page's
        problems add text to message and the loop goes on. */
    static void XgenericGenerateImageList (juce::Array<XBaseObject*>& pages, XOstrevinPanelImageConfig* imageList,
                                           KavrelResultStatus& status, juce::String& message);

    XOstrevinPanelConfig::Ptr panelConfig;          ///< made and dropped by each push
    XOstrevinPanelImageConfig::Ptr panelImageList;  ///< made by each compile

    static constexpr KavrelXMLType C_designXMLType = 3;

protected:
    /** Queues command 17 (config, imageList, name) on a box of physicalClass
        through its proxy of proxyClass, the ready status already at 3, after
        hashing config. Failures append to message and answer false: another
        box (or none) the not-bound message, nothing appended to devices; an
        image missing message 68, nothing appended; no proxy of proxyClass or
        the command refused message 75, the box staying in devices. */
    static bool xgenericPushPanelConfig (const juce::String& name, XPhysicalDevice* physicalDevice,
                                         KavrelPhysicalDeviceClass physicalClass, KavrelProxyClass proxyClass,
                                         const XOstrevinPanelConfig::Ptr& config,
                                         const XOstrevinPanelImageConfig::Ptr& imageList,
                                         juce::Array<XPhysicalDevice*>& devices, juce::String& message);

    KavrelPhysicalDeviceClass xgetPhysicalDeviceClass() const override     { return kind.physicalClass; }

    /** A new empty picture list for the mapped id, modified 0, then every
        page compiled; a failure leaves the new list as it is. Then
        xfillImageList. */
    bool xcompileDeviceSteps (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                              XDeviceDSPTypeMap& dspTypes, KavrelDSPNetlistModifiedType& modifiedType,
                              juce::String& message, KavrelResultStatus& status) override;

    /** After every page compiled: whatever the kind puts into the list. */
    virtual void xfillImageList (KavrelResultStatus& status, juce::String& message) = 0;

private:
    void xdropAfterPush();

    const XKind& kind;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinPanelConfigDevice)
};
