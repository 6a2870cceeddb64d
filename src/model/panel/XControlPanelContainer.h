#pragma once

#include <model/container/XUndoableContainer.h>
#include <model/devices/KavrelDeviceTypes.h>

class XOstrevinMiniPanelConfig;
class XOstrevinPanelImageConfig;

//==============================================================================
/**
    One page of a control panel: an undoable container of control widgets and
    drawing objects on a canvas of a fixed size, with a background (a colour
    name, or a picture whose bytes travel inside the project file), an optional
    page password with automatic logout and return-to-home time-outs, and the
    hooks through which a device's compile turns the page into device data.

    No object of this class itself is built; every page kind is a subclass
    (XControlPanelPages.h, XControlPanelMiniContainer.h,
    XControlPanelCANContainer.h, XExpandableControlPanelContainer.h) that names
    its element and sets its sizes and paste bit.

    Attributes after the named component's, each only when it carries
    something: PASSWORD (escaped), AUTO_LOGOUT and TIMEOUT_LOGOUT ("TRUE", only
    with a password), TIMEOUT_HOME ("TRUE"), TIMEOUT_TIME (not 120), BG_COLOR
    (escaped, not empty), BG_IMAGE (escaped), BG_IMAGE_DATA (base 64, unless
    the image name is an embedded resource), SYS ("TRUE").

    The password is the text the devices and the web export check the user's
    entry against: it is kept and saved readable, as the file format has it,
    shown masked by the property sheet and never written to the log. Checking
    it and honouring the logout and time-outs is the operate display's job.

    Ownership: the page owns its children (through the container core) and its
    picture bytes.

    Message thread only.
*/
class XControlPanelContainer : public XUndoableContainer
{
public:
    XControlPanelContainer();

    /** Frees the undo buffer, then the container core deletes the children. */
    ~XControlPanelContainer() override;

    //==============================================================================
    /** @name Life cycle and persistence */
    /** @{ */
    /** Background "transparentBlack" with no picture, system image flag on,
        no reload pending; then the named initialisation. */
    void XobjectInitialize() override;

    /** The sizable part and name, then (to a page) password, logout and home
        settings, time-out and background. The children are the container
        core's to copy (XcontainerClone); a kind's own fields are not copied. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The attributes and the COMPONENT children (and EDIT_ATTR), undo
        recording suspended. False as soon as either step fails. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The named attributes, then the page's (absent: empty, false, 120,
        "transparentBlack", false); without a password both logout flags are
        false. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The attributes and ">", then the children; a page kind wraps this in
        its element (xupdatePageXML). False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;
    /** @} */

    //==============================================================================
    /** @name Property rows */
    /** @{ */
    /** The named rows less the geometry, colour, id and name rows; then 70
        (password), 152 and 153 with a password, 209 when a time-out applies,
        and 201. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Rows 70, 152, 153, 201 and 209 (below 1 stores 120); removing the
        password clears both logout flags. True, the page marked modified,
        when the row was the page's. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;
    /** @} */

    //==============================================================================
    /** @name Editors and display */
    /** @{ */
    /** Appends the page's editor (object id 220008, owner holder, this page as
        the page edited) to editors; kind becomes 0. False, with nothing
        appended, when the factory has no editor class (no user interface). */
    bool XcreateObjectEditor (XBaseObject* holder, KavrelEditingPanelType& kind,
                              juce::Array<XBaseObject*>& editors) override;

    /** The page's editor (as above) when child is one of this page's children;
        otherwise logged and null. The caller owns the result. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* holder, XBaseObject* child) override;

    /** The operate-mode display of the page (object id 215000), or null when
        the factory has none. The caller owns the result. */
    virtual XBaseObject* XcreateControlDisplay (XBaseObject* holder);
    /** @} */

    //==============================================================================
    /** @name Device compile */
    /** @{ */
    /** Binds every control widget child, in child order, to the physical
        devices of the maps. Always true; status and message are untouched. */
    virtual bool XcompilePanel (const XDeviceIDMap& projectToPhysical, const XDeviceIDMap& allDevices,
                                const XDeviceParameterMap& genericDevices, const XDeviceDSPTypeMap& deviceTypes,
                                KavrelResultStatus& status, juce::String& message);

    /** Hands the background and every picture of the children (image objects,
        page buttons, control buttons) to config in child order and renames
        them "PanelImage_"n; their system flags are set. A named picture without
        bytes keeps its name and raises a warning (message 84 and the name). */
    void XgenerateImageList (XOstrevinPanelImageConfig* config, KavrelResultStatus& status, juce::String& message);

    /** Points every maker binding of DSP type 1 of every DSP-bound control
        child at the given project device and physical device. */
    void XupdatePelmorControlObjectTargetDeviceID (juce::uint16 projectDeviceID, juce::int64 physicalDeviceID);

    /** Whether pages held by owner may hold controls of main-family control
        objects: the PELMOR_CTL flag of the owner device's definition (for a
        site manager's page list, of the device holding it), true for a Lua
        driver container, false otherwise. */
    static bool XisSupportPelmorControlElement (XBaseObject* holder);
    /** @} */

    //==============================================================================
    /** @name Background picture */
    /** @{ */
    /** Fills the background bytes from backgroundImageName, a name read from a
        file: it resolves inside the project folder, then inside the data
        folder, then as an embedded resource. An empty name gives message 83;
        an absolute name, one that climbs with "..", and one whose file (links
        followed) lies outside its folder give message C_imageOutsideRow and
        the name; a file found but refused gives its reason as
        XloadBackgroundImageDataFromFile does; a name found nowhere gives
        message 80 and the name. Clears the reload flag on success. The bytes
        are unchanged on failure. Reads files: the message thread waits. */
    bool XloadBackgroundImageDataFromImageName (juce::String& message);

    /** Reads one picture file the user picked (used as picked; relative to the
        working directory) into the background bytes. The file is opened once
        without waiting and what was opened is checked. Missing file or
        folder: message 80 and the path; links that loop: message
        C_imageLinkLoopRow and the path; a named pipe, a device or a socket:
        message C_imageNotRegularRow and the path; above 2,097,152 bytes:
        message 81 and the size; unreadable, or no PNG, JPEG or GIF picture:
        message 82 and the path. The bytes are unchanged on failure. */
    bool XloadBackgroundImageDataFromFile (const juce::String& path, juce::String& message);
    /** @} */

    //==============================================================================
    juce::String backgroundColour;          ///< BG_COLOR: a colour name, or empty
    juce::MemoryBlock backgroundImageData;  ///< BG_IMAGE_DATA: the picture file's bytes
    juce::String backgroundImageName;       ///< BG_IMAGE: file path or resource name
    bool backgroundSystemImage = true;      ///< SYS
    bool backgroundReloadPending = false;   ///< the bytes are stale; not saved
    juce::String password;                  ///< PASSWORD; empty: the page is open
    bool autoLogout = false;                ///< AUTO_LOGOUT
    bool timeoutLogout = false;             ///< TIMEOUT_LOGOUT
    bool timeoutHome = false;               ///< TIMEOUT_HOME
    int timeoutTime = C_defaultTimeout;     ///< TIMEOUT_TIME, seconds

    //==============================================================================
    static constexpr int C_defaultTimeout = 120;
    static constexpr int C_numPageSizes = 3;
    static constexpr juce::int64 C_maxImageFileSize = 2097152;
    static constexpr KavrelObjectID C_editorObjectID = 220008;
    static constexpr KavrelObjectID C_displayObjectID = 215000;
    static constexpr KavrelObjectID C_noViewObjectID = 9999999;

    /** Rows of the message table the page uses. */
    static constexpr int C_internalErrorRow = 71;       ///< "Internal Error. Code="
    static constexpr int C_miniBufferFullRow = 76;      ///< "Error Loading Mini Control object into buffer"
    static constexpr int C_imageNotFoundRow = 80;       ///< "Image File Not Found:"
    static constexpr int C_imageTooLargeRow = 81;       ///< "Image File larger than 2M image size limit, size ="
    static constexpr int C_imageOpenErrorRow = 82;      ///< "Error opening image file :"
    static constexpr int C_noImageNameRow = 83;         ///< "No image name specified. Please retry."
    static constexpr int C_emptyImageRow = 84;          ///< "Empty Image detected. Image name:"
    static constexpr int C_imageNotRegularRow = 560;    ///< "Image File Is Not a Regular File:"
    static constexpr int C_imageOutsideRow = 561;       ///< "Image File Lies Outside the Project and Data Folders:"
    static constexpr int C_imageLinkLoopRow = 565;      ///< "Image File Is a Link Loop:"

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

    /** Registers every page kind with the factory. Message thread, at start-up. */
    static void XregisterClasses();

protected:
    /** Offers count page sizes from the kind's static tables (not owned) and
        takes the first for the page. */
    void xofferPageSizes (int count, const juce::String* names, const int* widths, const int* heights) noexcept
    {
        containerWidth = widths[0];
        containerHeight = heights[0];
        numPageSizes = count;
        pageSizeNames = names;
        pageSizeWidths = widths;
        pageSizeHeights = heights;
    }

    /** "\n<NAME", XupdateXML, "\n</NAME>": the element of a page kind. */
    bool xupdatePageXML (const juce::String& elementName, juce::OutputStream* stream, bool full, bool second, bool third);

    /** Reads the page from the first element named elementName (any letter
        case) under the root of the embedded XML resource; false, logged with
        the kind's own lines, when the resource does not parse or holds none. */
    bool xloadPageFromResource (const char* resourceName, const juce::String& elementName, const juce::String& className);

    /** Rows 154 and 155 (background colour and picture name as text). */
    void xaddBackgroundRows (XPropertyDataList& list, bool editing, bool dragAndDrop);

    /** Applies rows 154 and 155 and tells the container listeners; false for
        any other id. */
    bool xupdateBackgroundRows (KavrelPropertyID id, juce::var& value);

    /** The read-only mark of every row of this page. */
    bool xrowsReadOnly (bool editing, bool dragAndDrop) const;

    /** The editor of this page from the factory, initialised, or null. */
    XBaseObject* xcreatePageEditor (XBaseObject* holder);

private:
    JUCE_DECLARE_NON_COPYABLE (XControlPanelContainer)
};

// Whoever holds pages holds them by kind; the kinds come with the page.
#include "XControlPanelPages.h"
