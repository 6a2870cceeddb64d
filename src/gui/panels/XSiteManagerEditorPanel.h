#pragma once

#include "XMultiPageEditorPanel.h"

#include <gui/titlebars/XTabSelectionTitleBar.h>

class XBaseContainer;
class XBaseObject;
class XSchedulerEditor;
class XSM3rdPartyControlEditor;

//==============================================================================
/**
    The child editor window of a site-manager device: a row of three tabs
    under the title bar, "Web Server Page Editor", "System Scheduler Editor"
    and "3rd Party Control Elements", each showing its editor in the panel and
    its palette tree in the component library (control panel, schedule, none).

    The web-server tab is the multi-page panel with its page strip; the
    other tabs hide the strip. The panel owns every editor it was given: the
    page editors (through its base), the schedule editor and the third-party
    editor.

    Message thread only.
*/
class XSiteManagerEditorPanel : public XMultiPageEditorPanel,
                                public XTabSelectionTitleBarListener
{
public:
    /** A child window of parent, on the web-server tab, without editors. */
    explicit XSiteManagerEditorPanel (XBaseTitleBarPanel* parent);

    /** Leaves the hosted editor, then deletes the editors and the tab bar. */
    ~XSiteManagerEditorPanel() override;

    /** Takes the editors the device built: control-panel editors become the
        pages, the schedule and third-party editors their tabs; anything else
        is deleted. Logged and nothing taken when device is no site manager. */
    void XsetSiteManagerEditors (XBaseObject* owner, juce::Array<XBaseObject*>& editors, XBaseContainer* device);

    /** The tab bar's choice: shows that tab's editor and palette tree. */
    void XtitleBarSelectionChanged (int index, const juce::String& name) override;

    /** The base's layout with the strip, the tab row under the title bar,
        and the hosted list editor sized to the rows it shows. */
    void resized() override;

    /** Wide enough for the lists of the other tabs as well. */
    juce::Point<int> XgetWantedWindowSize (double scale) const override;

    //==============================================================================
    static constexpr int C_tabRowHeight = 25;
    static constexpr int C_scheduleWidth = 1050;
    static constexpr int C_thirdPartyWidth = 950;

    int selectedTab = 0;
    juce::Label tabBackground;
    std::unique_ptr<XTabSelectionTitleBar> tabBar;
    XSchedulerEditor* scheduleEditor = nullptr;             ///< owned
    XSM3rdPartyControlEditor* thirdPartyEditor = nullptr;   ///< owned

private:
    /** The component library shows the tree of the selected tab. */
    void xshowPaletteTree();

    JUCE_DECLARE_NON_COPYABLE (XSiteManagerEditorPanel)
};
