#include "XOstrevinDeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <gui/text/XTextTables.h>
#include <model/devices/XBaseDevice.h>
#include <proxy/XPhysicalDeviceManager.h>

XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent (XComponent* m)
    : XDeviceGUIComponent (m)
{
}

XOstrevinDeviceGUIComponent::~XOstrevinDeviceGUIComponent() = default;

//==============================================================================
void XOstrevinDeviceGUIComponent::xaddModelMapGroup (juce::PopupMenu& menu, const char* logName)
{
    auto* device = XgetDevice();

    if (device == nullptr || ! device->XisSupportConfigMapping())
        return;

    mapCandidates.clearQuick();
    cardMatchFlags.clearQuick();

    if (auto* manager = XPhysicalDeviceManager::XgetExistingInstance())
        manager->XgetDeviceListForModel (device->XgetDevicePhysicalModelName(), mapCandidates);

    juce::PopupMenu sub;
    xfillMapSubmenu (sub, *device, true);
    XLogger::Xlog (XLOG_DEBUG, juce::String (logName) + "->XpreparePopup map candidates : " + juce::String (mapCandidates.size()));
    menu.addSubMenu (XTextTables::XlookupLabel (C_mapMenuLabel), sub);
    menu.addSeparator();
}

bool XOstrevinDeviceGUIComponent::xperformModelMapAction (int id, const char* logName)
{
    if (id == C_noDeviceMenuID)
    {
        XLogger::Xlog (XLOG_DEBUG, juce::String (logName) + "->XperformPopupAction ID pressed : " + juce::String (id));
        return true;
    }

    if (id < C_noDeviceMenuID + 1 || XgetDevice() == nullptr)
        return false;

    if (! xmapCandidate (id, true))
        XLogger::Xlog (XLOG_DEBUG, juce::String (logName) + "->XperformPopupAction Unable to map device : ");

    return true;
}

bool XOstrevinDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu != nullptr && operatingMode != XGUI_MODE_OPERATE)
        xaddModelMapGroup (*menu, "XOstrevinDeviceGUIComponent");

    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XOstrevinDeviceGUIComponent::XperformPopupAction (int id)
{
    if (! xperformModelMapAction (id, "XOstrevinDeviceGUIComponent"))
        XDeviceGUIComponent::XperformPopupAction (id);
}

//==============================================================================
void XOstrevinDSPDeviceGUIComponent::paint (juce::Graphics& g)
{
    XOstrevinDeviceGUIComponent::paint (g);

    if (operatingMode != XGUI_MODE_EDIT || ! thirdPartyHighlight)
        return;

    g.setColour (juce::Colours::white);
    g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
    g.setColour (juce::Colours::red);
    g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
}
