/*
 * Gives a system component's block its picture, colours and popup entries for copying, deleting
 * and restacking. Initialisation sets up connectivity first, then takes the picture name from the
 * model and decodes the embedded image into the block. The popup works in two steps tied together
 * by the menu ids: one method appends the entries, another turns the chosen id into a request to
 * the block's listeners, which do the work.
 */
#include "XGUISystemComponent.h"

#include <definitions/library/BinaryData.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/system/XSystemComponent.h>

namespace
{
    constexpr int xGUISystemComponentCopyLabel = 87;
    constexpr int xGUISystemComponentDeleteLabel = 89;
    constexpr int xGUISystemComponentTopLabel = 438;
    constexpr int xGUISystemComponentBackLabel = 439;
}

XGUISystemComponent::XGUISystemComponent (XComponent* m)
    : XGUIModuleConnectivityComponent (m)
{
    xsetSizeLimits (80, 60, 300, 500);
}

XGUISystemComponent::~XGUISystemComponent() = default;

//==============================================================================
bool XGUISystemComponent::XloadBlockPicture (XGUIComponent& block, const juce::String& name)
{
    if (name.isEmpty())
        return false;

    int size = 0;
    const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);

    if (data == nullptr || size <= 0)
        return false;

    // The cache finds an image by its data, so blocks showing the same picture can share one
    // decoded image.
    auto picture = juce::ImageCache::getFromMemory (data, size);

    if (! picture.isValid())
        return false;

    // Written only after every check has passed, so a failed load leaves the block's previous icon
    // fields untouched.
    block.iconImage = picture;
    block.iconWidth = picture.getWidth();
    block.iconHeight = picture.getHeight();
    return true;
}

void XGUISystemComponent::XappendCommonEntries (juce::PopupMenu& menu)
{
    menu.addItem (C_copyID, XTextTables::XlookupLabel (xGUISystemComponentCopyLabel));
    menu.addItem (C_deleteID, XTextTables::XlookupLabel (xGUISystemComponentDeleteLabel));
    menu.addSeparator();
    menu.addItem (C_moveToTopID, XTextTables::XlookupLabel (xGUISystemComponentTopLabel));
    menu.addItem (C_moveToBackID, XTextTables::XlookupLabel (xGUISystemComponentBackLabel));
}

bool XGUISystemComponent::XperformCommonEntry (XGUIComponent& block, int id)
{
    // Stays null only on the default path, which returns before the listeners are called. The
    // lambda copies this pointer, so it needs nothing from the block while the calls run.
    void (XGUIComponentListener::*request)() = nullptr;

    switch (id)
    {
        case C_deleteID:     request = &XGUIComponentListener::XguiComponentDeleteRequestHandler; break;
        case C_copyID:       request = &XGUIComponentListener::XguiComponentCopyRequestHandler; break;
        case C_moveToTopID:  request = &XGUIComponentListener::XguiComponentMoveToTopRequestHandler; break;
        case C_moveToBackID: request = &XGUIComponentListener::XguiComponentMoveToBackRequestHandler; break;
        default:             return false;
    }

    // A display may delete the block (and so its listener list) while it
    // handles the request: nothing of the block is touched afterwards.
    XcallListenersLastFirst (block.listeners, [request] (XGUIComponentListener& l) { (l.*request)(); });
    return true;
}

//==============================================================================
void XGUISystemComponent::XobjectInitialize()
{
    XGUIConnectivityComponent::XobjectInitialize();
    labelColour = juce::Colours::white;

    // A model of another type fails the cast and the block simply gets no icon.
    if (showIcon)
        if (auto* component = dynamic_cast<XSystemComponent*> (model))
            XloadBlockPicture (*this, component->XgetImageName());

    borderColour = juce::Colours::black;
    baseColour = XGUIConstant::C_systemModuleDefualtBaseColour;
}

bool XGUISystemComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu != nullptr && operatingMode != XGUI_MODE_OPERATE && editingEnabled)
    {
        menu->addSeparator();
        XappendCommonEntries (*menu);
    }

    return true;
}

void XGUISystemComponent::XperformPopupAction (int id)
{
    // Common ids are tried first, so 40 to 43 never reach the base class. After a true result this
    // block may already be deleted, so no member may be used from here on.
    if (! XperformCommonEntry (*this, id))
        XGUIComponent::XperformPopupAction (id);
}
