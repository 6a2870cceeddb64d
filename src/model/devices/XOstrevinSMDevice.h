#pragma once

#include "XOstrevinDevice.h"

#include <base/images/XOstrevinPanelImageConfig.h>
#include <base/images/XOstrevinWebFileListConfig.h>

class XProjectContainer;
class XProjectScheduleContainer;
class XProjectThirdPartyControlContainer;
class XProjectWebServerContainer;

//==============================================================================
/**
    The site manager of the second family: it serves the site's web control
    pages, runs the site's schedules and offers chosen DSP parameters to
    third-party controllers under names of the user's choice.

    Its content is three containers, each taken as the first child of its
    class: the web pages (WEB_SERVER), the schedule (SCHEDULER) and the
    third-party control entries (THIRD_PARTY_CONTROL). Saved as
    OSTREVIN_SITE_MASTER_DEVICE with the Pelmor base's attributes.

    Going online, the compile of a bound device writes the web site (folder
    "web" of the data folder, and "project.conf"), "scheduler.conf" and
    "translator.conf" in the data folder, and installs a new, empty web file
    list and panel image list; the push fills a web file list with every file
    and web asset the box serves and queues one load command (20) on the
    site manager's proxy.

    The lists are counted references: a load still running on a proxy thread
    keeps the lists it was given while a later compile installs new ones.

    The static operations are shared with the console device of the
    site-manager kind, which calls them with arrays of its own.

    Message thread only.
*/
class XOstrevinSMDevice : public XOstrevinDevice
{
public:
    /** Block 250 x 120, no lists; device may be null. */
    explicit XOstrevinSMDevice (XPhysicalDevice* device);

    /** Releases the panel image list, then the web file list. */
    ~XOstrevinSMDevice() override;

    //==============================================================================
    /** "\n<OSTREVIN_SITE_MASTER_DEVICE", the card component's body (the
        Pelmor base's attributes, the containers, the points, a configurable
        master card), "\n</OSTREVIN_SITE_MASTER_DEVICE>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** Makes the web-page container (with one page), the third-party control
        container and the schedule container and adds them in that order;
        returns the web-page container. Null, logged, with nothing added when
        one cannot be made. */
    XBaseObject* XcreateDefaultChild() override;

    /** Status 0, message untouched, true: a site manager never blocks a save. */
    bool XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message) override;

    /** One editor per web page, the schedule editor, the third-party list
        editor, in that order; panel type 2 whatever the containers set. A
        missing container adds nothing. True. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** Null: no editor for a single child. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    bool XisSiteManagerDevice() override                            { return true; }

    //==============================================================================
    /** Unbound, or bound to a box that is no site manager: selected false,
        status 1, true. Otherwise new empty lists, modified 0, then the image
        lists of the web pages, the web site, "scheduler.conf" and
        "translator.conf", stopping at the first failure (false; the steps
        report their own failures). False without a project owner or with a
        container missing. targetOnline becomes true for an online box. */
    bool XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                         bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                         juce::String& message, KavrelResultStatus& status) override;

    /** Not bound: the not-mapped message, false. No web-page container:
        "Error getting web server config container", false. Otherwise the
        generic push; when it queued the load, the Pelmor base's push (forceLoad
        false, skipDante as given; its result unused) and true. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    //==============================================================================
    /** @name Shared with the console device */
    /** @{ */
    /** Calls XgenerateImageList of every web page of pages, in array order,
        with imageList; other elements are skipped. */
    static void XgenericGenerateImageList (juce::Array<XBaseObject*>& pages, XOstrevinPanelImageConfig* imageList,
                                           KavrelResultStatus& status, juce::String& message);

    /** Writes the web site of the web pages of pages: in the folder "web" of
        the data folder "index.html" (one button per page), "password.conf"
        (the page passwords, readable by the user only) and "webserver.conf",
        and "project.conf" in the data folder (the project's name and the ids
        of its DSP devices). Every page is compiled against the maps first.

        The page files and the parameter lines of the web widgets are not
        generated by this version: their writers are not part of it, so
        "webserver.conf" holds the frame only, and that is logged as a warning.

        False, logged, when a web file cannot be written (status and message
        untouched); status 2 and "\nError compiling web control page." when a
        page fails to compile. A "project.conf" that cannot be written is
        logged and does not fail the compile. */
    static bool XgenericCompileWebPanels (XProjectContainer* project, XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                          XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                          juce::Array<XBaseObject*>& pages, KavrelResultStatus& status,
                                          juce::String& message);

    /** Writes "scheduler.conf" in the data folder from the schedule entries
        among entries, in array order:

        @code
        <?xml version="1.0" encoding="utf-8" ?>
        <KAVREL>
        <SCHEDULE_LIST>
        <SCHEDULE ...></SCHEDULE>          (one line per entry)
        </SCHEDULE_LIST>
        </KAVREL>
        @endcode

        with no line feed after the last tag. The file is replaced only by a
        complete new one: on failure the old file stays, the reason is logged,
        status becomes 2, the message gets a line, and the result is false. */
    static bool XgenericCompileScheduler (juce::Array<XBaseObject*>& entries, KavrelResultStatus& status,
                                          juce::String& message);

    /** Writes "translator.conf" in the data folder: one DSP line per
        third-party control entry of entries, in array order, between the
        TRANSLATOR_TABLE tags (framed as the scheduler file):

        @code
        <DSP CONTROL_ID="Volume                          " DEV="0x00000A0B0C0D" NAME="GAIN" MT="0" MOD="40000" CH="1" AUX="0" PARAM="2" PRECISION="-1"></DSP>
        @endcode

        CONTROL_ID is the entry name padded with blanks to 32 characters (a
        longer name is kept whole), then escaped like NAME; DEV is the device
        id from ids, upper-case hex of at least 12 digits. Each written entry
        gets that device id stored in its parameter.

        An element that is no entry, or whose device component id is 0 or not
        in ids, fails the compile: status 2, "\nError generating config file."
        appended, false. Any failure keeps the old file; a file that cannot be
        written is logged and also gives status 2 and a message line. */
    static bool XgenericCompile3rdPartyControl (juce::Array<XBaseObject*>& entries, const XDeviceIDMap& ids,
                                                KavrelResultStatus& status, juce::String& message);

    /** Fills a new web file list (carrying webFileList's device id) with the
        six configuration files, the 40 web assets and the two files of every
        web page of pages, and queues load command 20 on the site manager's
        proxy with that list, imageList and name; the new list replaces
        webFileList. The physical device is appended to devices once its kind
        has been accepted.

        Returns false with the not-mapped message for a physical device that
        is no site manager; without a message when there is no web file list
        or image list (never compiled); with "Error Loading Panel Config to
        Device:" and the name when no site-manager proxy takes the command. */
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& name, XPhysicalDevice* physicalDevice,
                                                     juce::Array<XBaseObject*>& pages,
                                                     XOstrevinWebFileListConfig::Ptr& webFileList,
                                                     const XOstrevinPanelImageConfig::Ptr& imageList,
                                                     juce::Array<XPhysicalDevice*>& devices, juce::String& message);

    /** The file name (without ".html") under which a web page is written and
        sent: the page name with every character other than an ASCII letter,
        a digit, "-" or "_" turned into "_", so no page name reaches a local
        or device path unchanged. */
    static juce::String XgetWebPageFileName (const juce::String& pageName);
    /** The file names of the web pages among pages, in order: a name taken by
        an earlier page gets "_2" (or the next free number), so no page's
        files replace another's. */
    static juce::StringArray XgetWebPageFileNames (const juce::Array<XBaseObject*>& pages);
    /** @} */

    //==============================================================================
    /** The first child of each container class, or null. */
    XProjectWebServerContainer* XgetWebServerContainer() const;
    XProjectScheduleContainer* XgetScheduleContainer() const;
    XProjectThirdPartyControlContainer* XgetThirdPartyControlContainer() const;

    XOstrevinWebFileListConfig::Ptr webFileList;        ///< null until the first compile of a bound device
    XOstrevinPanelImageConfig::Ptr panelImageList;      ///< null until the first compile of a bound device

    //==============================================================================
    static constexpr int C_numAllowedXMLNodes = 3;
    static const juce::String C_allowedXMLNode[C_numAllowedXMLNodes];  ///< "WEB_SERVER", "SCHEDULER", "THIRD_PARTY_CONTROL"
    static const juce::String C_elementName;            ///< "OSTREVIN_SITE_MASTER_DEVICE"

    static constexpr int C_numStyleFiles = 24;
    static constexpr int C_numJavascriptFiles = 11;
    static constexpr int C_numCgiFiles = 5;
    static const juce::String C_styleFileList[C_numStyleFiles];
    static const juce::String C_javascriptFileList[C_numJavascriptFiles];
    static const juce::String C_cgiFileList[C_numCgiFiles];

    static const juce::String C_schedulerFileName;      ///< "scheduler.conf"
    static const juce::String C_translatorFileName;     ///< "translator.conf"
    static const juce::String C_projectConfFileName;    ///< "project.conf"
    static const juce::String C_webServerConfFileName;  ///< "webserver.conf"
    static const juce::String C_passwordConfFileName;   ///< "password.conf"
    static const juce::String C_indexFileName;          ///< "index.html"
    static const juce::String C_webFolderName;          ///< "web"
    static const juce::String C_javascriptFolderName;   ///< "javascript"
    static const juce::String C_objectListPrefix;       ///< "XObjectList_"

    static constexpr int C_controlIDWidth = 32;

private:
    JUCE_DECLARE_NON_COPYABLE (XOstrevinSMDevice)
};
