#include "XNVQB770DeviceGUIComponent.h"

#include <base/core/XObjectFactory.h>
#include <gui/modal/XModalDialog.h>
#include <gui/setup/qb770/XQB770DeviceSetupDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUITwinMaker.h>

void XNVQB770DeviceGUIComponent::XregisterClass()
{
    XObjectFactory::XgetInstance().XregisterClass ("XNVQB770DeviceGUIComponent", &XmakeGUITwin<XNVQB770DeviceGUIComponent>);
}

bool XNVQB770DeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    return xprepareSetupPopup (menu);
}

void XNVQB770DeviceGUIComponent::XperformPopupAction (int id)
{
    if (id != XMENU_SETUP)
    {
        XNVDeviceGUIComponent::XperformPopupAction (id);
        return;
    }

    auto* dialog = XQB770DeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (dynamic_cast<XQB770PhysicalDevice*> (XgetPhysicalDevice()));
    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (216), true, true, 0);
}

void XNVQB770DeviceGUIComponent::paint (juce::Graphics& g)
{
    XNVDeviceGUIComponent::paint (g);
}

void XNVQB770DeviceGUIComponent::resized()
{
    XNVDeviceGUIComponent::resized();
}
