#pragma once

#include <model/container/XUndoableContainer.h>

//==============================================================================
/**
    One page of a control panel: an undoable container of widgets and drawing
    objects with a background and an optional page password.

    This build holds what the project file carries of a page and what the
    containers that group pages need: the page attributes (read and written
    below), the page size choices, the COMPONENT child loop and undo. The
    widgets, the property sheet, the background picture files, the editors and
    the panel compile arrive with the control-panel pages themselves.

    Attributes after the named component's, each only when it carries
    something: PASSWORD (escaped), AUTO_LOGOUT and TIMEOUT_LOGOUT ("TRUE", only
    with a password), TIMEOUT_HOME ("TRUE"), TIMEOUT_TIME (not 120), BG_COLOR
    (not empty), BG_IMAGE (escaped), BG_IMAGE_DATA (base 64, unless the image
    name is an embedded resource), SYS ("TRUE").

    The password is the text the device's web server checks the user's entry
    against: it is kept and saved readable, as the file format has it, and
    never written to the log.

    Message thread only.
*/
class XControlPanelContainer : public XUndoableContainer
{
public:
    XControlPanelContainer();
    ~XControlPanelContainer() override = default;

    /** Background "transparentBlack" with no picture, system image flag on;
        then the named initialisation. */
    void XobjectInitialize() override;

    /** The sizable part and name, then (to a page) password, logout and home
        settings, time-out and background. The children are the container
        core's to copy. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The attributes and the COMPONENT children, undo recording suspended. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The named attributes, then the page's (absent: empty, false, 120,
        "transparentBlack"); without a password both logout flags are false. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The attributes and ">", then the children; a page kind wraps this in
        its element. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    juce::String backgroundColour;          ///< BG_COLOR
    juce::MemoryBlock backgroundImageData;  ///< BG_IMAGE_DATA: the picture file's bytes
    juce::String backgroundImageName;       ///< BG_IMAGE
    bool backgroundSystemImage = true;      ///< SYS
    bool backgroundReloadPending = false;   ///< the bytes are stale; not saved
    juce::String password;                  ///< PASSWORD; empty: the page is open
    bool autoLogout = false;                ///< AUTO_LOGOUT
    bool timeoutLogout = false;             ///< TIMEOUT_LOGOUT
    bool timeoutHome = false;               ///< TIMEOUT_HOME
    int timeoutTime = C_defaultTimeout;     ///< TIMEOUT_TIME, seconds

    static constexpr int C_defaultTimeout = 120;
    static constexpr int C_numPageSizes = 3;

    static const juce::String C_allowedXMLNode[1];          ///< "COMPONENT"
    static const juce::String C_allowSizeNames[C_numPageSizes];
    static const int C_allowWidthList[C_numPageSizes];
    static const int C_allowHeightList[C_numPageSizes];

    static const juce::String C_passwordTag;        ///< " PASSWORD=\""
    static const juce::String C_autoLogoutTag;      ///< " AUTO_LOGOUT=\""
    static const juce::String C_timeoutLogoutTag;   ///< " TIMEOUT_LOGOUT=\""
    static const juce::String C_timeoutHomeTag;     ///< " TIMEOUT_HOME=\""
    static const juce::String C_timeoutTimeTag;     ///< " TIMEOUT_TIME=\""
    static const juce::String C_bgColorTag;         ///< " BG_COLOR=\""
    static const juce::String C_imgNameTag;         ///< " BG_IMAGE=\""
    static const juce::String C_imgDataTag;         ///< " BG_IMAGE_DATA=\""
    static const juce::String C_imgLocationTag;     ///< " SYS=\""

protected:
    /** "\n<NAME", XupdateXML, "\n</NAME>": the element of a page kind. */
    bool xupdatePageXML (const juce::String& elementName, juce::OutputStream* stream, bool full, bool second, bool third);

private:
    JUCE_DECLARE_NON_COPYABLE (XControlPanelContainer)
};

//==============================================================================
/** A page of the web panel that the site-manager device serves: WEB_PANEL. */
class XControlPanelWebContainer : public XControlPanelContainer
{
public:
    XControlPanelWebContainer() = default;

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    static constexpr KavrelObjectID C_objectID = 130015;
    static const juce::String C_elementName;    ///< "WEB_PANEL"
};

//==============================================================================
/**
    The page of one controller on a device's CAN bus: CAN_PANEL, with the bus
    id (BUS_ID) and the name of the embedded template it was made from
    (RESOURCE), both always written.
*/
class XControlPanelCANContainer : public XControlPanelContainer
{
public:
    XControlPanelCANContainer();

    /** The page's attributes, then BUS_ID (low 8 bits; absent: 0) and
        RESOURCE (absent: empty). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** Reads the page from the first CAN_PANEL element (any letter case) under
        the root of the embedded XML resource of that name; false, logged, when
        the resource does not parse or holds none. */
    bool XloadContainerXMLFromResource (const char* resourceName) override;

    /** Sets the bus id and ends the page name with " (ID:n)", replacing that
        very suffix where the name already holds it. */
    void XsetCANBusID (juce::uint8 id);

    juce::uint8 busID = 0;                  ///< BUS_ID
    juce::String panelResource;             ///< RESOURCE
    juce::String busIDSuffix;               ///< the suffix last appended; not saved

    static constexpr KavrelObjectID C_objectID = 130024;
    static const juce::String C_allowedXMLNode[1];  ///< "COMPONENT"
    static const juce::String C_elementName;        ///< "CAN_PANEL"
    static const juce::String C_canBusIDTag;        ///< " BUS_ID=\""
    static const juce::String C_panelResourceTag;   ///< " RESOURCE=\""
};
