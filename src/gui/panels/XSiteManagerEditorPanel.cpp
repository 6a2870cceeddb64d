/*
 * Shows one of three tabs' editors at a time in the single editor slot inherited from the base
 * panel. XsetSiteManagerEditors() sorts a mixed list of editors into web pages, one schedule
 * editor and one third-party editor; a tab click then swaps the hosted one and brings up the
 * matching palette tree. selectedTab ties these steps together: it picks the editor, the tree and
 * whether the page strip is seen. resized() runs after each swap, because the list editors get
 * their height from the panel and their row count.
 */
#include "XSiteManagerEditorPanel.h"

#include "XTopLevelSidePanel.h"

#include <base/core/XLogger.h>
#include <gui/editor/XControlPanelEditor.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/sitemanager/XListEditorFrame.h>
#include <gui/sitemanager/XSM3rdPartyControlEditor.h>
#include <gui/sitemanager/XSchedulerEditor.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/devices/XOstrevinSMDevice.h>

namespace
{
    // The values serve as tab indexes, as indexes into xSiteManagerTabTree and as the order of the
    // names given to the tab bar, so all three must change together.
    enum XSiteManagerTab { xSiteManagerWebTab = 0, xSiteManagerScheduleTab, xSiteManagerThirdPartyTab };

    /** The palette tree each tab shows in the component library. */
    const KavrelSelectionPanelTreeItems xSiteManagerTabTree[] = { XSELECTION_CONTROL_PANEL, XSELECTION_SCHEDULE, XSELECTION_NONE };

    /** A list editor laid out for the height the panel has and its rows: its
        container at width by the larger of both, its table at its rows. */
    template <class Editor>
    void xSiteManagerFitListEditor (Editor& editor, XBaseContainer* container, int width, int available)
    {
        // Set before the null check, so an editor without a container still learns the height it
        // has.
        editor.viewHeight = available;

        if (container == nullptr)
            return;

        // With 500 pixels available, rows of 300 give a container of 500 and a table of 300; rows
        // of 800 make both 800, and the list has to scroll.
        const int rowsHeight = XListEditorFrame::XscreenHeight (container->children.size());
        container->XsetContainerSize (width, juce::jmax (rowsHeight, available));
        editor.table.setBounds (0, 0, width, rowsHeight);
    }
}

XSiteManagerEditorPanel::XSiteManagerEditorPanel (XBaseTitleBarPanel* parent)
    : XMultiPageEditorPanel (parent)
{
    contentTopInset = C_tabRowHeight;

    tabBackground.setColour (juce::Label::backgroundColourId, XGUIConstant::C_editorColour);
    // Added before the tab bar, so it lies behind it; resized() gives both the same bounds.
    addAndMakeVisible (tabBackground);

    juce::Array<juce::String> names { XLabelText::XgetText (XLABEL_WEB_SERVER_PAGE_EDITOR),
                                      XLabelText::XgetText (XLABEL_SYSTEM_SCHEDULER_EDITOR),
                                      XLabelText::XgetText (XLABEL_3RD_PARTY_CONTROL_ELEMENTS) };
    tabBar = std::make_unique<XTabSelectionTitleBar> (names, XGUIConstant::C_editorColour);
    addAndMakeVisible (*tabBar);
    tabBar->XaddTabSelectionListener (this);
}

XSiteManagerEditorPanel::~XSiteManagerEditorPanel()
{
    // The slot is emptied first, so the panel no longer hosts an editor when it is deleted below.
    XclearEditor();
    delete scheduleEditor;
    scheduleEditor = nullptr;
    delete thirdPartyEditor;
    thirdPartyEditor = nullptr;
    tabBar->listeners.removeFirstMatchingValue (this);
    tabBar.reset();
}

void XSiteManagerEditorPanel::XsetSiteManagerEditors (XBaseObject* owner, juce::Array<XBaseObject*>& editors, XBaseContainer* device)
{
    auto* siteManager = dynamic_cast<XOstrevinSMDevice*> (device);

    if (siteManager == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSiteManagerEditorPanel::XsetSiteManagerEditors. Invalid container object! Abort.");

        // The editors are deleted even though none is kept: the caller must not use them after
        // this call, whatever its outcome.
        for (auto* made : editors)
            delete made;

        editors.clearQuick();
        return;
    }

    juce::Array<XBaseObject*> pages;

    for (auto* made : editors)
    {
        // The first schedule and the first third-party editor win. A further one, also from a
        // later call, fails its null test and falls through to the delete.
        if (auto* page = dynamic_cast<XControlPanelEditor*> (made))
            pages.add (page);
        else if (auto* schedule = dynamic_cast<XSchedulerEditor*> (made); schedule != nullptr && scheduleEditor == nullptr)
            scheduleEditor = schedule;
        else if (auto* list = dynamic_cast<XSM3rdPartyControlEditor*> (made); list != nullptr && thirdPartyEditor == nullptr)
            thirdPartyEditor = list;
        else
            delete made;
    }

    editors.clearQuick();

    XBaseContainer* webPages = nullptr;

    // The first web-server container is used; without one the base gets a null pointer.
    for (auto* child : siteManager->children)
        if (auto* web = dynamic_cast<XProjectWebServerContainer*> (child); web != nullptr && webPages == nullptr)
            webPages = web;

    XsetMultiPageEditors (owner, pages, webPages);

    // The pages took the panel's one editor slot; another tab shows its own again.
    if (selectedTab == xSiteManagerScheduleTab)
        xenableEditor (scheduleEditor);
    else if (selectedTab == xSiteManagerThirdPartyTab)
        xenableEditor (thirdPartyEditor);

    // Only logged: the layout below still runs with the editors there are.
    if (scheduleEditor == nullptr || thirdPartyEditor == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XSiteManagerEditorPanel::XsetSiteManagerEditors. Not all editors are available! Abort.");

    resized();
}

void XSiteManagerEditorPanel::XtitleBarSelectionChanged (int index, const juce::String&)
{
    // selectedTab indexes xSiteManagerTabTree, so a value outside 0 to 2 must not get through.
    if (index < xSiteManagerWebTab || index > xSiteManagerThirdPartyTab)
        return;

    // Choosing the current tab again leaves editor and layout alone, but still sets the palette
    // tree below.
    if (index != selectedTab)
    {
        selectedTab = index;
        stripShown = index == xSiteManagerWebTab;

        if (stripShown)
        {
            xswitchEditor (currentPage);
            contentLeftInset = xstripInset();
        }
        else
        {
            // The two editor types differ, so both pointers are converted to the base type the
            // conditional needs.
            xenableEditor (index == xSiteManagerScheduleTab ? (XBaseEditor*) scheduleEditor : (XBaseEditor*) thirdPartyEditor);
            contentLeftInset = 0;
        }

        pageStrip.setVisible (stripShown);
        // Comes after the swap and the new inset, so that the incoming list editor is fitted to
        // its rows.
        resized();
    }

    xshowPaletteTree();
}

void XSiteManagerEditorPanel::xshowPaletteTree()
{
    if (auto* palette = XComponentSelectionPanel::XgetInstance()->XgetPalette())
        palette->XsetSelectionTree (xSiteManagerTabTree[selectedTab]);
}

void XSiteManagerEditorPanel::resized()
{
    XMultiPageEditorPanel::resized();

    const int t = XgetTitleBarHeight (XgetTitleBarKind());
    const int w = getWidth(), h = getHeight();

    if (tabBar != nullptr)
    {
        // With a width of 800 and a title bar of 20, the row spans x 2 to 798 and y 22 to 47.
        tabBar->setBounds (2, t + 2, w - 4, C_tabRowHeight);
        tabBackground.setBounds (2, t + 2, w - 4, C_tabRowHeight);
    }

    // The tab row ends at t + 27 and 2 pixels stay free at the bottom: a height of 600 with a
    // title bar of 20 leaves 551.
    const int available = h - t - 29;
    auto* hosted = XgetEditor();

    // Without this return, an empty slot would equal a missing schedule editor, and the null
    // pointer would be dereferenced below. A page editor matches neither branch and keeps the
    // base's layout.
    if (hosted == nullptr)
        return;

    if (hosted == scheduleEditor)
        xSiteManagerFitListEditor (*scheduleEditor, scheduleEditor->XgetListContainer(), scheduleEditor->table.XgetFrameWidth(), available);
    else if (hosted == thirdPartyEditor)
        xSiteManagerFitListEditor (*thirdPartyEditor, thirdPartyEditor->XgetListContainer(), thirdPartyEditor->table.XgetFrameWidth(), available);
}

juce::Point<int> XSiteManagerEditorPanel::XgetWantedWindowSize (double scale) const
{
    // A list longer than the window scrolls: its bar stands beside the rows.
    auto size = XMultiPageEditorPanel::XgetWantedWindowSize (scale);
    const int frame = 4 + (XgetScrollWindow() != nullptr ? XgetScrollWindow()->getScrollBarThickness() : 0);
    // The lists are as wide as their columns' headings need, the widths
    // here the least.
    const int schedule = scheduleEditor != nullptr ? scheduleEditor->table.XgetFrameWidth() : C_scheduleWidth;
    const int thirdParty = thirdPartyEditor != nullptr ? thirdPartyEditor->table.XgetFrameWidth() : C_thirdPartyWidth;
    // Only the width is raised. Lists of 1050 and 950 with a bar of 8 need 1050 + 12 = 1062, so a
    // base width of 900 grows to 1062 while 1200 stays.
    size.x = juce::jmax (size.x, juce::jmax (schedule, thirdParty) + frame);
    return size;
}
