#pragma once

#include <model/component/XDrawingComponent.h>

//==============================================================================
/**
    An area of a control-panel page in which the panel shows a web page: the
    start address and which navigation controls (a bar with Reload, Back and
    Forward buttons; Home is always on the bar) are shown above it.

    The button flags mean something only while the bar is shown: switching
    the bar off from the property sheet clears them, and while it is off their
    rows show false, read-only. A file may still set them with the bar off;
    they are then kept and written back as read.

    Object id 112105; 300 x 200 when new; not drawn in DXF. Attributes after
    the base: WEB_URL (escaped, when not empty), WEB_MENU, WEB_RELOAD,
    WEB_BACK, WEB_FORWARD (each "TRUE" only when set). Rows 147 "Home URL",
    148 "Show Menu Bar", 151 "Reload Button", 149 "Back Button", 150 "Forward
    Button".

    Message thread only.
*/
class XDrawingWebBrowserComponent : public XDrawingComponent
{
public:
    XDrawingWebBrowserComponent() = default;
    /** Writes nothing: the browser page has no runtime for this object. */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;
    ~XDrawingWebBrowserComponent() override = default;

    void XobjectInitialize() override;

    /** The expandable part, then homeUrl only when target is a web browser
        (logged at ERROR otherwise): the target keeps its own flags. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Takes 147 (always marks modified) and 148 to 151 (false, nothing
        changed, when the value equals the flag). */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    juce::String homeUrl;               ///< the address the Home button opens
    bool showMenuBar = false;
    bool showReloadButton = false;
    bool showBackButton = false;
    bool showForwardButton = false;

    static const juce::String C_WebUrlTag;             ///< " WEB_URL=\""
    static const juce::String C_WebShowMenuTag;        ///< " WEB_MENU=\""
    static const juce::String C_WebShowReloadTag;      ///< " WEB_RELOAD=\""
    static const juce::String C_WebShowBackTag;        ///< " WEB_BACK=\""
    static const juce::String C_WebShowForwardTag;     ///< " WEB_FORWARD=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingWebBrowserComponent)
};
