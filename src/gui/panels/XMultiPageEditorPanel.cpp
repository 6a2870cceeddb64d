/*
 * Hosts one page editor at a time beside a page strip and carries out the strip's requests on the
 * editor array and the container's children, which run in parallel. A selection in the strip comes
 * back through XpageSelected and ends in xswitchEditor, which sets the hosted editor and
 * currentPage together. Add, rename and resize only open a shared dialog; the work starts in
 * XmodalDialogResultCallback, which has the answer read back from the dialog instance. After a
 * change to the pages' names, number or order, the strip's items are rebuilt before a page is
 * selected again.
 */
#include "XMultiPageEditorPanel.h"

#include <base/core/XListenerList.h>
#include <gui/dialogs/devices/XAsyncCANPanelConfigDialog.h>
#include <gui/dialogs/project/XAsyncControlPageSizeDialog.h>
#include <gui/dialogs/common/XAsyncUserInputDialog.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <model/component/XComponent.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XBaseContainer.h>
#include <model/container/XCANControllerContainer.h>
#include <model/container/XNamedContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/panel/XControlPanelCANContainer.h>

const juce::String XMultiPageEditorPanel::C_defaultCANPanelName ("Panel 1");

namespace
{
    /** The CAN page's name as the user typed it: without the " (ID:n)" its bus id added. */
    juce::String xMultiPageCANBaseName (const XControlPanelCANContainer& page, const juce::String& name)
    {
        // With bus id 5, "Panel 1 (ID:5)" gives "Panel 1", while a name ending in another id's
        // suffix is returned whole. The settings dialog is filled with this shorter name.
        const auto suffix = " (ID:" + juce::String ((int) page.busID) + ")";
        return name.endsWith (suffix) ? name.dropLastCharacters (suffix.length()) : name;
    }

    /** The name (and, from the CAN panel dialog, its resource and bus id) the
        user gave; an empty name is refused with a warning. */
    bool xMultiPageReadAnswer (bool fromCANDialog, juce::String& name, juce::String& resource, juce::uint8& busId)
    {
        // Both dialogs are shared instances that still hold the answer after closing. On the plain
        // path resource and busId are not written, so the callers initialise them to empty and 0.
        if (fromCANDialog)
            XAsyncCANPanelConfigDialog::XgetInstance()->XgetResult (name, resource, busId);
        else
            name = XAsyncUserInputDialog::XgetInstance()->enteredText;

        if (name.isNotEmpty())
            return true;

        XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_NEW_PAGE_NAME_CANNOT_BE_EMPTY));
        return false;
    }

    void xMultiPageMarkModified (XBaseObject* object)
    {
        // An object that is null or no XComponent is passed over, so callers may hand in the
        // result of a failed cast.
        if (auto* component = dynamic_cast<XComponent*> (object))
            component->XpropagateParentModifiedState (true);
    }
}

//==============================================================================
XMultiPageEditorPanel::XMultiPageEditorPanel (XBaseTitleBarPanel* parent)
    : XEditorPanel (parent)
{
    xinitializeMultiPagePanel();
}

XMultiPageEditorPanel::XMultiPageEditorPanel (XBaseTitleBarPanel* parent, KavrelTitleBarTypes kind)
    : XEditorPanel (parent, kind)
{
    xinitializeMultiPagePanel();
}

void XMultiPageEditorPanel::xinitializeMultiPagePanel()
{
    // Reserves the strip's width from the start; resized() replaces it with the real inset while
    // the strip shows.
    contentLeftInset = C_defaultStripWidth;

    // The page editors are this panel's: the base must never delete the hosted one.
    ownsEditor = false;

    // The height of 200 only lasts until resized() gives the strip its bounds.
    pageStrip.setSize (C_defaultStripWidth, 200);
    pageStrip.panelResizeListeners.addIfNotAlreadyThere (this);
    pageStrip.pageListeners.addIfNotAlreadyThere (this);
    addAndMakeVisible (pageStrip);
}

XMultiPageEditorPanel::~XMultiPageEditorPanel()
{
    // The panel can be destroyed while one of its dialogs is still open, so it leaves the callback
    // list before anything else is torn down.
    XModalDialog::C_callbackListener.remove (this);
    pageStrip.panelResizeListeners.removeAllInstancesOf (this);
    pageStrip.pageListeners.removeAllInstancesOf (this);

    // The hosted editor is one of pageEditors, so it is detached before the loop below deletes it.
    XclearEditor();

    for (auto* made : pageEditors)
        delete made;

    pageEditors.clear();
    container = nullptr;
    ownerObject = nullptr;
    currentPage = -1;

    // The strip's items point at pages the container may delete first.
    pageStrip.XreConstructPageItems (nullptr);
}

//==============================================================================
void XMultiPageEditorPanel::XsetMultiPageEditors (XBaseObject* owner, juce::Array<XBaseObject*>& editors, XBaseContainer* newContainer)
{
    // The same order as in the destructor: the old hosted editor is detached first, because the
    // loop below deletes it.
    XclearEditor();

    for (auto* made : pageEditors)
        delete made;

    pageEditors.clear();
    pageEditors.addArray (editors);
    // Emptying the caller's array leaves this panel as the one holder of the pointers, so they are
    // not deleted twice.
    editors.clearQuick();

    // An entry that is no XBaseEditor gets no view and cannot be hosted, but it keeps its place in
    // the array so that the indices still match the children.
    for (auto* made : pageEditors)
        if (auto* page = dynamic_cast<XBaseEditor*> (made))
            page->XinstantiateContainerGUIComponent();

    container = newContainer;
    ownerObject = owner;
    currentPage = 0;
    canController = dynamic_cast<XCANControllerContainer*> (container) != nullptr;

    if (canController)
        xadaptStripForCANController();

    pageStrip.XreConstructPageItems (container);

    // A strip that already shows item 0 selected stays quiet: switch directly then.
    currentPage = -1;
    pageStrip.XselectPageItem (0);

    // Still -1 means that no XpageSelected call switched the page. With no editors at all,
    // xswitchEditor (0) finds no valid page and currentPage stays -1.
    if (currentPage == -1)
        xswitchEditor (0);

    resized();
}

void XMultiPageEditorPanel::xadaptStripForCANController()
{
    // A CAN controller's strip offers add, delete and settings, without arrows, minimising or
    // resizing. Hiding buttons does not by itself trigger a layout, hence the direct call of
    // resized() below.
    pageStrip.arrowsShown = false;
    pageStrip.minimiseButton.setVisible (false);
    pageStrip.restoreButton.setVisible (false);
    pageStrip.resizeButton.setVisible (false);
    pageStrip.resized();

    pageStrip.addButton.setButtonText (XLabelText::XgetText (XLABEL_NEW_PANEL));
    pageStrip.deleteButton.setButtonText (XLabelText::XgetText (XLABEL_DELETE));
    pageStrip.renameButton.setButtonText (XLabelText::XgetText (XLABEL_SETTINGS));
}

bool XMultiPageEditorPanel::xisValidPage (int index) const noexcept
{
    // Tests the editor array, not the container's children; a null entry counts as invalid too.
    return juce::isPositiveAndBelow (index, pageEditors.size()) && pageEditors.getUnchecked (index) != nullptr;
}

XBaseObject* XMultiPageEditorPanel::XgetPage (int index) const
{
    // Looks in the container's children, not in pageEditors: the same index gives the model here
    // and its editor there. The bounds are checked separately because the two lists can differ in
    // length for a moment, as during a delete.
    if (container == nullptr || ! juce::isPositiveAndBelow (index, container->children.size()))
        return nullptr;

    return container->children.getUnchecked (index);
}

//==============================================================================
void XMultiPageEditorPanel::XpageSelected (int index, XBaseObject*)
{
    // The item itself is not needed, since strip items, children and editors share one index.
    xswitchEditor (index);
}

void XMultiPageEditorPanel::xswitchEditor (int index)
{
    // The hosted editor is cleared only when it belongs to currentPage; some other hosted editor
    // is not touched by this step. Setting currentPage to -1 means that an invalid index leaves no
    // page current.
    if (juce::isPositiveAndBelow (currentPage, pageEditors.size())
        && dynamic_cast<XBaseEditor*> (pageEditors.getUnchecked (currentPage)) == XgetEditor())
    {
        XclearEditor();
        currentPage = -1;
    }

    if (xisValidPage (index))
    {
        if (auto* page = dynamic_cast<XBaseEditor*> (pageEditors.getUnchecked (index)))
        {
            xenableEditor (page);
            currentPage = index;
        }
    }

    // A transform belongs to one component, so the zoom is applied again after each switch. An
    // editorScale of 1.5 draws the page at one and a half times its size.
    if (auto* hosted = XgetEditor(); hosted != nullptr && XgetEditingAttributes() != nullptr)
    {
        const auto zoom = (float) XgetEditingAttributes()->editorScale;
        hosted->setTransform (juce::AffineTransform::scale (zoom, zoom));
    }
}

//==============================================================================
void XMultiPageEditorPanel::xshowNameDialog (int dialogId, const juce::String& name)
{
    // Registered anew for each dialog, because XmodalDialogResultCallback takes the panel off the
    // list with every answer.
    XModalDialog::XaddDialogResultListener (this);

    auto* dialog = XAsyncUserInputDialog::XgetInstance();
    dialog->XsetDialogSize (0, 0, 0, (int) XLookAndFeel::C_fontSizeLarge);
    // xMultiPageReadAnswer later takes the name from enteredText, so it starts out equal to the
    // text shown in the editor.
    dialog->enteredText = name;
    dialog->editor.setText (name, false);
    dialog->promptLabel.setText (XLabelText::XgetText (XLABEL_PLEASE_ENTER_NEW_PAGE_NAME), juce::dontSendNotification);
    // Character 0 shows the text unmasked, whatever an earlier use of this shared dialog had set.
    dialog->editor.setPasswordCharacter (0);

    // dialogId comes back with the answer and is what tells an add from a rename, since both use
    // this same dialog.
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText (XLABEL_RENAME_PAGE), false, true, dialogId);
}

void XMultiPageEditorPanel::XpageAddRequest()
{
    if (container == nullptr)
        return;

    // Nothing is created yet: the container only proposes a free name here, and xaddPage makes the
    // page once the answer is in.
    if (! canController)
    {
        xshowNameDialog (C_addDialogId, container->XobtainAvailableName (XBaseDevice::XgetDefaultScreenName()));
        return;
    }

    auto* controller = dynamic_cast<XCANControllerContainer*> (container);

    if (controller == nullptr)
        return;

    // The check warns the user itself when all sixteen bus ids are taken.
    if (! XAsyncCANPanelConfigDialog::XcheckFreeBusIDForNewPage (*controller))
        return;

    auto name = container->XobtainAvailableName (C_defaultCANPanelName);
    XModalDialog::XaddDialogResultListener (this);
    auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
    // The null page marks a new panel; XpageRenameRequest passes the existing page in its place.
    dialog->XsetupDialog (controller, nullptr, name);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText (XLABEL_RENAME_PAGE), false, true, C_addCANPanelDialogId);
}

void XMultiPageEditorPanel::XpageRenameRequest()
{
    if (! xisValidPage (currentPage))
        return;

    auto* page = XgetPage (currentPage);

    // A CAN page has a bus id besides its name, so its rename request opens the panel dialog
    // instead of the plain name prompt.
    if (canController)
    {
        auto* canPage = dynamic_cast<XControlPanelCANContainer*> (page);
        auto* controller = dynamic_cast<XCANControllerContainer*> (container);

        if (canPage == nullptr || controller == nullptr)
            return;

        auto name = xMultiPageCANBaseName (*canPage, canPage->compName);
        XModalDialog::XaddDialogResultListener (this);
        auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
        dialog->XsetupDialog (controller, canPage, name);
        XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText (XLABEL_RENAME_PAGE), false, true, C_canPanelSettingsDialogId);
        return;
    }

    if (auto* named = dynamic_cast<XNamedComponent*> (page))
        xshowNameDialog (C_renameDialogId, named->compName);
}

void XMultiPageEditorPanel::XpageDeleteRequest()
{
    // The cast also proves that container is not null, which xdeleteCurrentPage relies on without
    // a check of its own.
    if (! xisValidPage (currentPage) || dynamic_cast<XComponent*> (container) == nullptr)
        return;

    auto* named = dynamic_cast<XNamedComponent*> (XgetPage (currentPage));

    if (named == nullptr)
        return;

    // This question returns its answer directly, so unlike add and rename the delete needs no
    // dialog id and no callback.
    if (! XMessageBox::XshowChoiceMessage (XLiteral::XgetText (XLITERAL_ARE_YOU_SURE_YOU_WANT_TO_120) + named->compName,
                                           XLABEL_YES_81, XLABEL_NO))
        return;

    xdeleteCurrentPage();
}

void XMultiPageEditorPanel::xdeleteCurrentPage()
{
    // The index and the page are taken first, because the steps below reset currentPage and shift
    // the arrays. The editor is detached and deleted before its page leaves the container, so it
    // never outlives the page it edits.
    const int deleted = currentPage;
    auto* page = XgetPage (deleted);

    XclearEditor();
    delete pageEditors.removeAndReturn (deleted);
    // After the removal the old index would name the next page's editor, so it is dropped before
    // the strip selects again and xswitchEditor compares against it.
    currentPage = -1;

    if (page != nullptr)
        container->XremoveChild (page);

    container->XreArrangeChildDisplayOrder();
    pageStrip.XreConstructPageItems (container);

    // Deleting page 2 selects page 1; deleting page 0 selects the page that moved up into its
    // place. When the last page goes, nothing is selected and currentPage stays -1.
    if (! pageEditors.isEmpty())
        pageStrip.XselectPageItem (deleted > 0 ? deleted - 1 : 0);

    xMultiPageMarkModified (dynamic_cast<XComponent*> (container));
}

void XMultiPageEditorPanel::XpageResizeRequest()
{
    if (! xisValidPage (currentPage))
        return;

    auto* page = dynamic_cast<XNamedContainer*> (XgetPage (currentPage));

    if (page == nullptr)
        return;

    XModalDialog::XaddDialogResultListener (this);
    auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
    // The dialog is filled from the current page alone, yet xresizePages applies the answer to the
    // size of every page that has one.
    dialog->XsetupDialog (page->numPageSizes, page->pageSizeNames, page->pageSizeWidths, page->pageSizeHeights,
                          page->allowCustomPageSize, page->containerWidth, page->containerHeight);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText (XLABEL_RESIZE_CONTROL_PAGE), false, true, C_resizeDialogId);
}

void XMultiPageEditorPanel::XpageReorder (int index, XBaseObject* page)
{
    if (container == nullptr || dynamic_cast<XComponent*> (container) == nullptr)
        return;

    // The move below works on the current page: a page dragged without being
    // selected first becomes the current one, so the dropped page is the one moved.
    const int dropped = container->children.indexOf (page);

    // Selecting goes through the strip and XpageSelected to xswitchEditor, which updates
    // currentPage. If it did not arrive at the dropped page, the move is given up rather than made
    // on the wrong one.
    if (dropped >= 0 && dropped != currentPage)
    {
        pageStrip.XselectPageItem (dropped);

        if (currentPage != dropped)
            return;
    }

    const int count = pageEditors.size();

    // index is a position in the order before the move. The lists must have equal lengths, because
    // the same two indices are used on both below.
    if (index < 0 || index >= count || currentPage < 0 || currentPage >= count || index == currentPage
        || container->children.size() != count)
        return;

    auto* moved = container->children.getUnchecked (currentPage);

    // Opens a gap at index and puts the moved page into it. With pages A, B, C, D at 0 to 3,
    // moving A to index 2 gives B 1, A 2, C 3, D 4, which is the order B, A, C, D.
    for (auto* child : container->children)
        if (child != moved && child->displayOrder >= index)
            ++child->displayOrder;

    moved->displayOrder = index;

    // Taking the page out shifts the later ones down by one, so a move to the right lands one
    // lower: A from 0 to index 2 ends at 1, matching the display orders above. An index just after
    // the page itself leaves it where it is.
    const int target = juce::jlimit (0, count - 1, currentPage < index ? index - 1 : index);
    // Both arrays get the same move, which keeps editor i with child i. currentPage then follows
    // the moved page, so the hosted editor still belongs to it when the strip selects it again.
    pageEditors.move (currentPage, target);
    container->children.move (currentPage, target);
    currentPage = target;

    container->XreArrangeChildDisplayOrder();
    xMultiPageMarkModified (dynamic_cast<XComponent*> (container));
    pageStrip.XreConstructPageItems (container);
    pageStrip.XselectPageItem (target);
}

//==============================================================================
void XMultiPageEditorPanel::XmodalDialogResultCallback (int dialogId, int result)
{
    // One answer per request: the panel registers again before its next dialog.
    XModalDialog::C_callbackListener.remove (this);

    // Ids outside 100 to 104 are not this panel's, and any result but 0 leaves the pages
    // unchanged.
    if (dialogId < C_renameDialogId || dialogId > C_canPanelSettingsDialogId || result != 0)
        return;

    switch (dialogId)
    {
        case C_renameDialogId:              xrenamePage (false); break;
        case C_canPanelSettingsDialogId:    xrenamePage (true); break;
        case C_resizeDialogId:              xresizePages(); break;
        case C_addDialogId:                 xaddPage (false); break;
        case C_addCANPanelDialogId:         xaddPage (true); break;
        default:                            break;
    }
}

juce::String XMultiPageEditorPanel::xfreeNameFor (const juce::String& wanted) const
{
    // The user is asked only when the container had to change the name. A refusal returns an empty
    // string, which both callers treat as a cancel; without a container the wanted name is
    // returned as it is.
    const auto free = container != nullptr ? container->XobtainAvailableName (wanted) : wanted;

    if (free != wanted
        && ! XMessageBox::XshowYesNoMessage (XLiteral::XgetText (XLITERAL_NEW_NAME_ALREADY_IN_USE_SUGGEST) + free))
        return {};

    return free;
}

void XMultiPageEditorPanel::xrenamePage (bool canSettings)
{
    if (! xisValidPage (currentPage))
        return;

    // The page is looked up again here instead of being carried over from the request, since the
    // answer comes later.
    auto* page = XgetPage (currentPage);
    auto* named = dynamic_cast<XNamedComponent*> (page);
    auto* canPage = dynamic_cast<XControlPanelCANContainer*> (page);

    if (named == nullptr || (canSettings && canPage == nullptr))
        return;

    juce::String wanted, resource;
    juce::uint8 busId = 0;

    if (! xMultiPageReadAnswer (canSettings, wanted, resource, busId))
        return;

    // An unchanged name is refused only for a plain rename: in the CAN settings the user may want
    // to change just the bus id.
    if (! canSettings && wanted == named->compName)
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_NEW_PAGE_NAME_IS_THE_SAME));
        return;
    }

    const auto name = xfreeNameFor (wanted);

    if (name.isEmpty())
        return;

    // The name goes in before the bus id is set, and XsetCANBusID below is called even when the id
    // stays the same.
    named->XreplaceName (name);

    if (canSettings)
    {
        // Another panel's id is never taken over; the page keeps its own then.
        if (busId != canPage->busID && XAsyncCANPanelConfigDialog::XisBusIDUsed (*dynamic_cast<XCANControllerContainer*> (container), busId))
            busId = canPage->busID;

        canPage->XsetCANBusID (busId);
    }

    xMultiPageMarkModified (page);
    // The rebuilt items show the new name; the page is then selected again in the new list.
    pageStrip.XreConstructPageItems (container);
    pageStrip.XselectPageItem (currentPage);
}

void XMultiPageEditorPanel::xresizePages()
{
    auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
    // Copied out of the shared dialog before the loop starts to change pages.
    const int width = dialog->width, height = dialog->height;

    // Goes through all pages, not just the current one. A page that is no XNamedContainer has no
    // size to set and is skipped.
    for (int i = 0; i < pageEditors.size(); ++i)
    {
        if (auto* page = dynamic_cast<XNamedContainer*> (XgetPage (i)))
        {
            page->XsetContainerSize (width, height);
            xMultiPageMarkModified (XgetPage (i));
        }
    }

    resized();
}

void XMultiPageEditorPanel::xaddPage (bool canPanel)
{
    juce::String wanted, resource;
    juce::uint8 busId = 0;

    if (! xMultiPageReadAnswer (canPanel, wanted, resource, busId))
        return;

    const auto name = xfreeNameFor (wanted);

    // An empty name means that the user refused the one offered, so no page is created in that
    // case.
    if (name.isNotEmpty() && dynamic_cast<XComponent*> (container) != nullptr)
    {
        XBaseObject* page = nullptr;
        auto* controller = dynamic_cast<XCANControllerContainer*> (container);

        if (! canPanel)
        {
            page = container->XcreateDefaultChild();
        }
        else if (ownerObject != nullptr && controller != nullptr)
        {
            // Two panels on one bus id would answer as one device: an id taken
            // since the dialog offered it gives way to the lowest free one.
            if (XAsyncCANPanelConfigDialog::XisBusIDUsed (*controller, busId))
                busId = XAsyncCANPanelConfigDialog::XfindFreeBusID (*controller);

            // With no id left no page is made, and the check is called just for the warning it
            // shows.
            if (busId != XAsyncCANPanelConfigDialog::C_noFreeBusID)
                page = controller->XcreateSpecificChild (resource, name, busId);
            else
                XAsyncCANPanelConfigDialog::XcheckFreeBusIDForNewPage (*controller);
        }

        if (page != nullptr)
        {
            xMultiPageMarkModified (dynamic_cast<XComponent*> (container));

            // The new page takes the size of the page now current, so that it matches its
            // neighbours. Without a valid current page it keeps the size it was created with.
            auto* current = dynamic_cast<XNamedContainer*> (xisValidPage (currentPage) ? XgetPage (currentPage) : nullptr);

            if (auto* newPage = dynamic_cast<XNamedContainer*> (page); newPage != nullptr && current != nullptr)
                newPage->XsetContainerSize (current->containerWidth, current->containerHeight);

            // A new page always carries the name the user typed (or accepted).
            if (! canPanel)
                if (auto* named = dynamic_cast<XNamedComponent*> (page))
                    named->XreplaceName (name);

            xinstallNewPageEditor (page);
        }
    }

    resized();
}

void XMultiPageEditorPanel::xinstallNewPageEditor (XBaseObject* page)
{
    // The container makes the editor that fits the child. Only an XBaseEditor can be hosted, so
    // anything else is deleted at once and not added.
    auto* made = container->XcreateObjectEditorForChild (ownerObject, page);
    auto* pageEditor = dynamic_cast<XBaseEditor*> (made);

    if (pageEditor == nullptr)
    {
        delete made;
        return;
    }

    pageEditor->XinstantiateContainerGUIComponent();
    // XsetPanelOperatingMode reaches only editors that exist when it runs, so a new one is brought
    // to the panel's present mode by hand.
    pageEditor->XsetGUIContainerMode (XgetOperatingMode());
    pageEditor->XsetEditingState (XgetOperatingMode() == XGUI_MODE_EDIT);
    // Appended at the end, matching the new page as the container's last child, which is also the
    // index selected below.
    pageEditors.add (pageEditor);
    container->XreArrangeChildDisplayOrder();
    pageStrip.XreConstructPageItems (container);
    pageStrip.XselectPageItem (container->children.size() - 1);
}

//==============================================================================
void XMultiPageEditorPanel::XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceKey,
                                                    XDeviceGenericParameterID* parameterId)
{
    pageStrip.XsetGUIContainerMode (mode);

    for (int i = 0; i < pageEditors.size(); ++i)
    {
        // The current page's editor is left to the base class call at the end.
        if (i == currentPage)
            continue;

        if (auto* page = dynamic_cast<XBaseEditor*> (pageEditors.getUnchecked (i)))
        {
            page->XsetGUIContainerMode (mode);
            page->XsetEditingState (mode == XGUI_MODE_EDIT);
        }
    }

    XEditorPanel::XsetPanelOperatingMode (mode, deviceKey, parameterId);
}

void XMultiPageEditorPanel::resized()
{
    // Must come before the base layout, which places the editor by this inset. While the strip is
    // hidden the inset is left as it was set elsewhere.
    if (stripShown)
        contentLeftInset = xstripInset();

    XEditorPanel::resized();

    const int t = XgetTitleBarHeight (XgetTitleBarKind());
    pageStrip.setVisible (stripShown);

    // The strip starts 2 pixels below the title bar and top inset and ends 2 above the lower edge:
    // height 600 with a title bar of 24 and no inset gives y 26 and height 572. A panel too low
    // for that gives height 0, not a negative one.
    if (stripShown)
        pageStrip.setBounds (2, t + contentTopInset + 2, contentLeftInset, juce::jmax (0, getHeight() - t - contentTopInset - 4));
}

juce::Point<int> XMultiPageEditorPanel::XgetWantedWindowSize (double scale) const
{
    // Until the first layout the inset does not hold the strip yet.
    auto size = XEditorPanel::XgetWantedWindowSize (scale);

    // Adds only what the inset lacks: a strip of 180 against an inset of 140 adds 40, and after
    // resized() the difference is 0.
    if (stripShown)
        size.x += xstripInset() - contentLeftInset;

    return size;
}

void XMultiPageEditorPanel::XtopLevelPanelResizedHandler (KavrelTopLevelPanelType type)
{
    // A hidden strip keeps its width: the tab that hid it set the inset, not the user.
    if (type != XPageSelectionDisplay::C_panelType || ! stripShown)
        return;

    // Only a real change leads to a new layout. resized() sets the strip to the inset's width, so
    // a notification caused by that layout finds nothing different and the calls end. stripWidth
    // is not touched while minimised, so restoring brings the earlier width back.
    if (pageStrip.XisMinimised() != stripMinimised)
    {
        stripMinimised = pageStrip.XisMinimised();
        resized();
    }
    else if (! stripMinimised && pageStrip.getWidth() != contentLeftInset && pageStrip.getWidth() > 0)
    {
        stripWidth = pageStrip.getWidth();
        resized();
    }
}
