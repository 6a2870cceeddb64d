#include "XPageSelectionDisplay.h"

#include <base/core/XListenerList.h>
#include <definitions/library/BinaryData.h>
#include <gui/text/XLabelText.h>
#include <base/core/XDisplayOrder.h>
#include <gui/twins/XGUIConstant.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XBaseContainer.h>

namespace
{
    juce::Image xPageSelectionImage (const char* name)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (name, size);
        return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
    }

    void xPageSelectionSetArrow (juce::ImageButton& button, const char* name)
    {
        const auto image = xPageSelectionImage (name);
        button.setImages (false, true, true, image, 1.0f, {}, image, 0.8f, {}, image, 0.8f, {});
        button.setSize (20, 20);
    }
}

XPageSelectionDisplay::XPageSelectionDisplay()
    : titleLabel (XGUIConstant::C_objectSelectionTitleBackgroundColour, XGUIConstant::C_objectSelectionTitleTextColour)
{
    // The strip stays wholly on screen while its edge is dragged.
    sizeLimits.setMinimumWidth (100);
    sizeLimits.setMaximumWidth (250);
    sizeLimits.setMinimumOnscreenAmounts (0x0fffffff, 0x0fffffff, 0x0fffffff, 0x0fffffff);
    border = std::make_unique<juce::ResizableBorderComponent> (this, &sizeLimits);
    border->setBorderThickness ({ 0, 0, 0, 3 });
    addAndMakeVisible (*border);

    treeView.setRootItemVisible (false);
    treeView.setIndentSize (0);
    addAndMakeVisible (treeView);
    pageRoot.name = XLabelText::XgetGuardedText ((XLabelTextID) 375);
    pageRoot.style = 0;
    pageRoot.acceptsDrops = true;
    pageRoot.listeners.add (this);
    treeView.setRootItem (&pageRoot);

    titleLabel.text = XLabelText::XgetGuardedText ((XLabelTextID) 372);
    titleLabel.rotation = 1;
    titleLabel.fontHeight = 20.0f;
    addChildComponent (titleLabel);

    xPageSelectionSetArrow (minimiseButton, "LeftArrowIcon_png");
    xPageSelectionSetArrow (restoreButton, "RightArrowIcon_png");
    addAndMakeVisible (minimiseButton);
    addChildComponent (restoreButton);

    addButton.setButtonText (XLabelText::XgetGuardedText ((XLabelTextID) 373));
    deleteButton.setButtonText (XLabelText::XgetGuardedText ((XLabelTextID) 89));
    renameButton.setButtonText (XLabelText::XgetGuardedText ((XLabelTextID) 374));
    resizeButton.setButtonText (XLabelText::XgetGuardedText ((XLabelTextID) 422));

    for (juce::Button* b : { (juce::Button*) &minimiseButton, (juce::Button*) &restoreButton, (juce::Button*) &addButton,
                             (juce::Button*) &deleteButton, (juce::Button*) &renameButton, (juce::Button*) &resizeButton })
    {
        b->addListener (this);

        if (b != &restoreButton)
            addAndMakeVisible (b);
    }
}

XPageSelectionDisplay::~XPageSelectionDisplay()
{
    treeView.setRootItem (nullptr);
    panelResizeListeners.clear();
    pageListeners.clear();
}

void XPageSelectionDisplay::XreConstructPageItems (XBaseContainer* container)
{
    pageContainer = container;
    pageRoot.clearSubItems();

    if (container != nullptr)
    {
        XvisitInDisplayOrder (container->children, [this] (XBaseObject& page)
        {
            if (auto* named = dynamic_cast<XNamedComponent*> (&page))
            {
                auto* item = new XTreeLeafItem (10, DRAG_TYPE_PAGE);
                item->name = named->compName;
                item->payload = &page;
                item->colour = XGUIConstant::C_objectSelectionTextColour;
                item->disabledColour = XGUIConstant::C_objectSelectionTextDisabledColour;
                item->listeners.add (this);
                pageRoot.addSubItem (item);
            }
        });
    }

    pageRoot.setOpen (true);
    const bool any = pageRoot.getNumSubItems() > 0;
    renameButton.setEnabled (any);
    resizeButton.setEnabled (any);
    deleteButton.setEnabled (any);
}

void XPageSelectionDisplay::XselectPageItem (int index)
{
    if (index < 0 || index >= pageRoot.getNumSubItems())
        return;

    auto* item = pageRoot.getSubItem (index);
    const bool was = item->isSelected();

    for (int i = 0; i < pageRoot.getNumSubItems(); ++i)
        if (i != index)
            pageRoot.getSubItem (i)->setSelected (false, false, juce::dontSendNotification);

    // A leaf reports its own selection through XtreeItemSelected.
    item->setSelected (true, false, was ? juce::dontSendNotification : juce::sendNotification);
}

void XPageSelectionDisplay::XsetGUIContainerMode (KavrelGUIOperatingMode newMode)
{
    mode = newMode;
    const bool edit = mode == XGUI_MODE_EDIT;
    const bool any = pageContainer != nullptr && ! pageContainer->children.isEmpty();
    renameButton.setEnabled (any && edit);
    resizeButton.setEnabled (any && edit);
    deleteButton.setEnabled (any && edit);
    addButton.setEnabled (edit);
}

void XPageSelectionDisplay::XtreeItemSelected (int row, const XDragPayload& payload)
{
    auto* page = payload.Xget<XBaseObject>();
    XcallListenersLastFirst (pageListeners, [row, page] (XPageSelectionDisplayListener& l) { l.XpageSelected (row, page); });
}

void XPageSelectionDisplay::XtreeDropped (int insertIndex, const XDragPayload& payload)
{
    auto* page = payload.Xget<XBaseObject>();
    XcallListenersLastFirst (pageListeners, [insertIndex, page] (XPageSelectionDisplayListener& l) { l.XpageReorder (insertIndex, page); });
}

void XPageSelectionDisplay::buttonClicked (juce::Button* button)
{
    if (button == &minimiseButton)
        xminimizePanel (true);
    else if (button == &restoreButton)
        xminimizePanel (false);
    else if (mode != XGUI_MODE_EDIT)
        return;
    else if (button == &addButton)
        XcallListenersLastFirst (pageListeners, [] (XPageSelectionDisplayListener& l) { l.XpageAddRequest(); });
    else if (button == &renameButton)
        XcallListenersLastFirst (pageListeners, [] (XPageSelectionDisplayListener& l) { l.XpageRenameRequest(); });
    else if (button == &deleteButton)
        XcallListenersLastFirst (pageListeners, [] (XPageSelectionDisplayListener& l) { l.XpageDeleteRequest(); });
    else if (button == &resizeButton)
        XcallListenersLastFirst (pageListeners, [] (XPageSelectionDisplayListener& l) { l.XpageResizeRequest(); });
}

void XPageSelectionDisplay::xminimizePanel (bool minimise)
{
    if (minimise == minimised)
        return;

    minimised = minimise;
    minimiseButton.setVisible (! minimised);
    restoreButton.setVisible (minimised);
    titleLabel.setVisible (minimised);

    for (juce::Component* c : { (juce::Component*) &addButton, (juce::Component*) &renameButton,
                                (juce::Component*) &resizeButton, (juce::Component*) &deleteButton })
        c->setVisible (! minimised);

    xtellResized();
}

void XPageSelectionDisplay::xtellResized()
{
    XcallListenersLastFirst (panelResizeListeners, [] (XTopLevelPanelResizeListener& l) { l.XtopLevelPanelResizedHandler (C_panelType); });
}

void XPageSelectionDisplay::resized()
{
    const int w = getWidth(), h = getHeight(), t = w / 3;

    treeView.setBounds (0, 40, w - 3, h - 40);
    border->setBounds (0, 0, w, h);

    if (arrowsShown)
    {
        minimiseButton.setBounds (w - 20, 0, 20, 20);
        restoreButton.setBounds (w - 20, 0, 20, 20);
        // Laid out unturned; the label turns itself a quarter about its origin.
        titleLabel.setBounds (-20, 0, h - 20, w);
        resizeButton.setBounds (0, 0, w - 20, 20);
        addButton.setBounds (0, 20, t, 20);
        deleteButton.setBounds (t, 20, t, 20);
        renameButton.setBounds (2 * t, 20, t, 20);
    }
    else
    {
        // Three to a row, a third of the strip each, cut "New Panel" and
        // "Settings": two share the first row, the third has the second.
        addButton.setBounds (0, 0, w / 2, 20);
        deleteButton.setBounds (w / 2, 0, w - w / 2, 20);
        renameButton.setBounds (0, 20, w, 20);
    }

    xtellResized();
}

void XPageSelectionDisplay::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_objectSelectionBackgroundColour);
}
