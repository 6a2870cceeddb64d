#pragma once

#include <model/devices/XOstrevinDevice.h>

class XControlPanelContainer;

//==============================================================================
/**
    What the three wall and desk panels of the second family share (the mini
    panel, the computer panel and the touch panel): a block of 250 x 120 that
    accepts one page element only, the device element written with the Pelmor
    base's attributes, a save validation that never objects, the frame of the
    compile, the design file a push writes and reads back, and the load
    command the push queues.

    The compile frame: a device that is unbound, or bound to a box of another
    kind, is not selected (status 1, true, nothing else touched). Otherwise
    it is selected, targetName becomes the box's identity name, the kind's own
    steps run (xcompileDeviceSteps) and, when they succeed, targetOnline
    becomes true for an online box (never false here).

    The design file is the device's own element in a framed XML file in the
    data folder, named by the mapped device id, "temp_" and the kind's file
    name ("1234temp_PanelDevice.xml", "-5temp_PanelDevice.xml"). It is written
    through a temporary file beside it, readable by the user only, and removed
    again by the push on every path, so neither outlives the push.

    Message thread only.
*/
class XOstrevinPanelDevice : public XOstrevinDevice
{
public:
    /** Block 250 x 120; pageElement (a static text of the kind, not copied)
        becomes the only accepted child element. device may be null. */
    XOstrevinPanelDevice (XPhysicalDevice* device, const juce::String* pageElement);
    ~XOstrevinPanelDevice() override = default;

    /** "\n<" element, the card component's body (the Pelmor base's
        attributes, the pages, the points, a configurable master card),
        "\n</" element ">". The flags reach the pages' controls unchanged. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** Status 0, message untouched, true. */
    bool XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message) override;

    /** The frame above around xcompileDeviceSteps. False only when the steps
        fail. */
    bool XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                         bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                         juce::String& message, KavrelResultStatus& status) override;

    //==============================================================================
    /** The design file of device id and fileName in the data folder. */
    static juce::File XgetDesignFile (juce::int64 id, const juce::String& fileName);

    static constexpr int C_blockWidth = 250;
    static constexpr int C_blockHeight = 120;
    static constexpr KavrelObjectID C_noViewObjectID = 9999999;

protected:
    /** The kind of box this device loads. */
    virtual KavrelPhysicalDeviceClass xgetPhysicalDeviceClass() const = 0;

    /** The kind's element name. */
    virtual const juce::String& xgetElementName() const = 0;

    /** The kind's own compile steps, on a selected device bound to a box of
        its kind. */
    virtual bool xcompileDeviceSteps (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                                      XDeviceDSPTypeMap& dspTypes, KavrelDSPNetlistModifiedType& modifiedType,
                                      juce::String& message, KavrelResultStatus& status) = 0;

    /** Writes the design file: the XML header of type, the device element
        written with (false, second, third), the footer, through a temporary
        file beside file that replaces it only when complete. A failure is
        logged as logName followed by ": Error creating temp file", "Error
        writing header", "Error writing panel XML", "Error writing footer" or
        "Error copying temp file"; the temporary file is gone either way. On
        success the device and its children are marked unmodified. */
    bool xsaveDesignFile (const juce::File& file, KavrelXMLType type, bool second, bool third,
                          const juce::String& logName);

    /** Reads the whole design file into bytes and deletes the file, read or
        not. False when it cannot be opened or read, or is empty. */
    static bool xreadDesignFile (const juce::File& file, juce::MemoryBlock& bytes);

    /** Calls XcompilePanel of every page child in child order; false at the
        first page that fails (the rest are not compiled). */
    static bool xcompilePages (juce::Array<XBaseObject*>& pages, XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                               XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                               KavrelResultStatus& status, juce::String& message);

    /** With its name copied: the compile of every page against the maps with a
        status and message of its own, so the saved bindings carry the current
        box ids; stops at the first failure and reports nothing. */
    void xcompilePagesForSave (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                               XDeviceDSPTypeMap& dspTypes);

    /** Queues command with values on a box already accepted for the push
        (and appended to the pushed devices): only a proxy of proxyClass takes
        it. When it is not queued, appends refusedRow and name. */
    static bool xqueueLoad (XPhysicalDevice* device, KavrelProxyClass proxyClass, int command,
                            const juce::Array<juce::var>& values, int refusedRow, const juce::String& name,
                            juce::String& message);

    /** One editor per page in display order 0, 1, 2 ... up to the first order
        no child has; a child that isPage refuses is skipped. Panel type 1;
        true also when no editor was made. */
    bool xcreatePageEditors (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                             juce::Array<XBaseObject*>& editors, KavrelObjectID editorID,
                             bool (*isPage) (XBaseObject*), const char* what);

    /** The editor of child when it is one of this device's children and
        isPage takes it; otherwise logged as what ": Child not found!", null. */
    XBaseObject* xcreateChildEditor (XBaseObject* editorOwner, XBaseObject* child, KavrelObjectID editorID,
                                     bool (*isPage) (XBaseObject*), const char* what);

private:
    JUCE_DECLARE_NON_COPYABLE (XOstrevinPanelDevice)
};
