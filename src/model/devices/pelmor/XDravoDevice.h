#pragma once

#include <model/devices/XPelmorBaseDevice.h>

#include <base/images/XOstrevinPanelConfig.h>

//==============================================================================
/**
    The Dravo wall controller: a wall-mounted device of the Pelmor family with
    one control panel (DRAVO_PANEL) whose controls drive device parameters.

    It keeps two passwords of four digits (or none), a logo (name and image
    bytes, the bytes saved in JUCE's MemoryBlock base-64 form) and the Lua
    drivers its controls use. The four-digit rule applies to edits in the
    property sheet only: a project file's passwords are taken as they stand.
    Passwords are never written to the log.

    Message thread only.
*/
class XDravoDevice : public XPelmorBaseDevice
{
public:
    /** device may be null (offline). */
    explicit XDravoDevice (XPhysicalDevice* device);
    ~XDravoDevice() override;

    //==============================================================================
    /** Passwords and logo emptied, then the family's initialisation; the
        container is 200 x 800. */
    void XobjectInitialize() override;

    /** The family's clone; then passwords and logo into a wall controller
        (logged otherwise). */
    void XobjectClone (XBaseObject* target, bool deep) override;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The family's rows, then 69 and 70 (the two passwords). */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The card rows first; 69 and 70 take an empty text or four digits,
        otherwise the warning "Password must be 4 numeric digits." is shown,
        the password is kept and the answer is false. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    /** The panel read from the template the definition's CHILD names, added
        and returned; null, logged, when that fails. */
    XBaseObject* XcreateDefaultChild() override;

    bool XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message) override;

    /** The panel editor of the first child; panel type 0. False, logged,
        without a panel. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** The panel editor of one of this device's panels; null, logged, otherwise. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    //==============================================================================
    /** Not bound to a wall controller: not selected, status 1, true, with the
        panel left uncompiled and the installed drivers kept. Otherwise
        selected, targetName the box's identity name, modifiedType 0, every
        panel compiled (false at the first that fails, the panel
        configuration dropped, the reason in message), the installed drivers
        rebuilt from the Lua drivers its controls use, each once, in
        first-seen order, and targetOnline set when the box is online (never
        cleared here). */
    bool XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                         bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                         juce::String& message, KavrelResultStatus& status) override;

    /** Loads the bound wall controller with the device: its element (panel
        included, written with the second switch) in a file of type 13 read
        into a new panel configuration, the generic protocols its controls use
        beside it; the box is appended to devices, then its proxy is sent
        command 19 (configuration, installed drivers as text, name) with the
        ready status at 3. On success the family's Dante push (none with
        skipDante).

        Failures append to message and answer false: unbound, or bound to
        another kind of box, the not-bound message; element not written
        message 70; not read back message 68; no wall-controller proxy or the
        load refused message 67 (the box stays in devices). The configuration
        is dropped and no file remains, whatever the outcome. forceLoad is
        not used. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    //==============================================================================
    XOstrevinPanelConfig::Ptr panelConfig;      ///< only while a push runs
    juce::String devicePassword;                ///< PASSWORD
    juce::String controlPassword;               ///< CTRL_PASSWORD
    juce::String logoName;                      ///< LOGO
    juce::MemoryBlock logoData;                 ///< LOGO_DATA
    juce::Array<int> installedDrivers;          ///< INSTALLED_DRIVERS

    static constexpr int C_blockWidth = 200, C_blockHeight = 300;
    static constexpr int C_containerWidth = 200, C_containerHeight = 800;

    static const juce::String C_deviceFileName;     ///< "DravoDevice.xml"
    static constexpr KavrelXMLType C_designXMLType = XML_TYPE_WALL_PANEL;

    static const juce::String C_allowedXMLNode[1];  ///< "DRAVO_PANEL"
    static const juce::String C_elementName;        ///< "DRAVO_DEVICE"
    static const juce::String C_passwordTag;        ///< " PASSWORD=\""
    static const juce::String C_ctrlPasswordTag;    ///< " CTRL_PASSWORD=\""
    static const juce::String C_znbLogoNameTag;     ///< " LOGO=\""
    static const juce::String C_znbLogoDataTag;     ///< " LOGO_DATA=\""
    static const juce::String C_installedDriversTag;    ///< " INSTALLED_DRIVERS=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XDravoDevice)
};

//==============================================================================
/**
    The Quilo wall plate: a Dravo wall controller with a list of allowed child
    elements of its own, holding the same single name "DRAVO_PANEL".

    Message thread only.
*/
class XZNBQuiloDevice : public XDravoDevice
{
public:
    explicit XZNBQuiloDevice (XPhysicalDevice* device);
    ~XZNBQuiloDevice() override = default;

    static const juce::String C_allowedXMLNode[1];  ///< "DRAVO_PANEL"

private:
    JUCE_DECLARE_NON_COPYABLE (XZNBQuiloDevice)
};
