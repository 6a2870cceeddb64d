#pragma once

#include "XEditorPanel.h"
#include "XTopLevelPanelResizeListener.h"

#include <gui/modal/XModalDialog.h>
#include <gui/palette/XPageSelectionDisplay.h>

class XBaseContainer;
class XBaseObject;
class XCANControllerContainer;

//==============================================================================
/**
    The editor panel of a paged container (control pages, web-server pages,
    CAN-bus panels, Lua control pages): a page strip down the left side and
    the editor of the selected page right of it.

    Page editor i edits child i of the container, and the children's display
    order runs the same way; every page operation keeps the three in step.
    Add, rename and resize ask through modal dialogs and do their work when
    the answer arrives (XmodalDialogResultCallback); the current page and the
    container are read again then.

    The panel owns the page editors (the base never deletes them). Message
    thread only.
*/
class XMultiPageEditorPanel : public XEditorPanel,
                              public XPageSelectionDisplayListener,
                              public XTopLevelPanelResizeListener,
                              public XModalDialogResultListener
{
public:
    /** A child window of parent with a plain title bar. */
    explicit XMultiPageEditorPanel (XBaseTitleBarPanel* parent);

    /** A top-level panel with a title bar of kind (the Lua driver panel). */
    XMultiPageEditorPanel (XBaseTitleBarPanel* parent, KavrelTitleBarTypes kind);

    /** Leaves the strip's lists, detaches the hosted editor and deletes the page editors. */
    ~XMultiPageEditorPanel() override;

    //==============================================================================
    /** Takes the editors of the container's pages (ownership passes; editors
        is emptied), deleting any earlier ones, builds their views, rebuilds
        the strip and selects the first page. owner is handed to the container
        when it makes the editor of a new page; container is not owned. */
    void XsetMultiPageEditors (XBaseObject* owner, juce::Array<XBaseObject*>& editors, XBaseContainer* container);

    /** Hosts the editor of page index (none for an invalid index). */
    void xswitchEditor (int index);

    /** The strip, then every page editor that is not hosted, then the base. */
    void XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceKey, XDeviceGenericParameterID* parameterId) override;

    /** The base's layout right of the strip, and the strip down the left. */
    void resized() override;

    /** The base's, with the strip beside the page while it shows. */
    juce::Point<int> XgetWantedWindowSize (double scale) const override;

    //==============================================================================
    /** @name Requests of the page strip (message thread) */
    /** @{ */
    void XpageSelected (int index, XBaseObject* item) override;
    void XpageAddRequest() override;
    void XpageRenameRequest() override;
    void XpageDeleteRequest() override;
    void XpageResizeRequest() override;
    void XpageReorder (int index, XBaseObject* page) override;
    /** @} */

    /** The strip was minimised, restored or widened by its edge: the panel follows. */
    void XtopLevelPanelResizedHandler (KavrelTopLevelPanelType type) override;

    /** The answers of the page dialogs (ids 100 to 104); result 0 is Ok. */
    void XmodalDialogResultCallback (int dialogId, int result) override;

    //==============================================================================
    /** The page edited by page editor index, or null. */
    XBaseObject* XgetPage (int index) const;

    int XgetCurrentPage() const noexcept                             { return currentPage; }
    const juce::Array<XBaseObject*>& XgetPageEditors() const noexcept { return pageEditors; }
    XBaseContainer* XgetPagedContainer() const noexcept               { return container; }
    XPageSelectionDisplay& XgetPageStrip() noexcept                   { return pageStrip; }
    bool XisCANController() const noexcept                            { return canController; }

    enum DialogIds
    {
        C_renameDialogId = 100,
        C_resizeDialogId = 101,
        C_addDialogId = 102,
        C_addCANPanelDialogId = 103,
        C_canPanelSettingsDialogId = 104
    };

    static constexpr int C_defaultStripWidth = 140;
    static constexpr int C_minimisedStripWidth = 20;
    static const juce::String C_defaultCANPanelName;    ///< "Panel 1"

protected:
    XPageSelectionDisplay pageStrip;
    int stripWidth = C_defaultStripWidth;
    bool stripMinimised = false;
    int currentPage = -1;
    bool stripShown = true;      ///< the tabbed subclasses clear it while another tab shows

    /** The left inset the strip takes while shown: 20 minimised, else its width. */
    int xstripInset() const noexcept { return stripMinimised ? C_minimisedStripWidth : stripWidth; }

private:
    void xinitializeMultiPagePanel();
    bool xisValidPage (int index) const noexcept;
    void xadaptStripForCANController();
    void xdeleteCurrentPage();
    void xrenamePage (bool canSettings);
    void xaddPage (bool canPanel);
    void xresizePages();
    void xinstallNewPageEditor (XBaseObject* page);

    /** The free name for wanted; empty when the user refused the one offered. */
    juce::String xfreeNameFor (const juce::String& wanted) const;
    void xshowNameDialog (int dialogId, const juce::String& name);

    juce::Array<XBaseObject*> pageEditors;      ///< owned
    XBaseContainer* container = nullptr;        ///< not owned
    XBaseObject* ownerObject = nullptr;         ///< not owned
    bool canController = false;

    JUCE_DECLARE_NON_COPYABLE (XMultiPageEditorPanel)
};
