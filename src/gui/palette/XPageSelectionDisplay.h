#pragma once

#include <gui/panels/XTopLevelPanelResizeListener.h>
#include <gui/twins/KavrelGUITypes.h>
#include <gui/widgets/XRotatableLabel.h>
#include <gui/windows/XTreeItems.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XBaseObject;

class XBaseContainer;

//==============================================================================
/** Told of the page strip's requests; the multi-page editor panel changes the
    container and rebuilds the strip. Message thread. */
class XPageSelectionDisplayListener
{
public:
    virtual ~XPageSelectionDisplayListener() = default;

    virtual void XpageSelected (int row, XBaseObject* page) = 0;
    virtual void XpageAddRequest() = 0;
    virtual void XpageRenameRequest() = 0;
    virtual void XpageDeleteRequest() = 0;
    virtual void XpageResizeRequest() = 0;
    virtual void XpageReorder (int insertIndex, XBaseObject* page) = 0;
};

//==============================================================================
/**
    The page strip beside a multi-page editor: the container's named children
    by display order, buttons to add, rename, delete and resize pages (edit
    mode only), page reordering by drag and drop, a right edge the user drags
    (100 to 250 pixels wide) and a minimised form showing a turned title.

    It only shows and reports: every page operation goes to its listeners.
    Owned by its editor panel. Message thread only.
*/
class XPageSelectionDisplay : public XTreeItemListener,
                              public juce::Component,
                              public juce::Button::Listener,
                              public juce::DragAndDropContainer
{
public:
    XPageSelectionDisplay();
    ~XPageSelectionDisplay() override;

    /** Shows the pages of container (not owned; null: none). */
    void XreConstructPageItems (XBaseContainer* container);

    /** Marks page index as the current one, reporting it when it was not. */
    void XselectPageItem (int index);

    /** Edit (0) or operate (1): the page buttons work in edit mode only. */
    void XsetGUIContainerMode (KavrelGUIOperatingMode mode);

    void XtreeItemSelected (int row, const XDragPayload& page) override;
    void XtreeDropped (int insertIndex, const XDragPayload& page) override;
    void XtreeItemDoubleClicked (XTreeLeafItem*, int, const XDragPayload&) override {}

    /** Switches between the strip and its minimised form. */
    void xminimizePanel (bool minimise);

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    /** The type the strip reports to the panel-resize listeners. */
    static constexpr KavrelTopLevelPanelType C_panelType = (KavrelTopLevelPanelType) 2;

    juce::ResizableBorderComponent* XgetBorder() noexcept       { return border.get(); }
    juce::ComponentBoundsConstrainer& XgetSizeLimits() noexcept { return sizeLimits; }
    juce::TreeView& XgetTreeView() noexcept                     { return treeView; }
    XTreeBranchItem& XgetPageRoot() noexcept                    { return pageRoot; }
    bool XisMinimised() const noexcept                          { return minimised; }

    XRotatableLabel titleLabel;
    juce::ImageButton minimiseButton, restoreButton;
    juce::TextButton addButton, deleteButton, renameButton, resizeButton;
    bool arrowsShown = true;

    juce::Array<XTopLevelPanelResizeListener*> panelResizeListeners;   ///< not owned
    juce::Array<XPageSelectionDisplayListener*> pageListeners;        ///< not owned

private:
    void xtellResized();

    juce::ComponentBoundsConstrainer sizeLimits;
    std::unique_ptr<juce::ResizableBorderComponent> border;
    juce::TreeView treeView;
    XTreeBranchItem pageRoot;
    XBaseContainer* pageContainer = nullptr;
    KavrelGUIOperatingMode mode = XGUI_MODE_EDIT;
    bool minimised = false;

    JUCE_DECLARE_NON_COPYABLE (XPageSelectionDisplay)
};
