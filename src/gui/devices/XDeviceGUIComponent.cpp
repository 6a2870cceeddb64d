/*
 * Draws a device's block with its status lines, and builds and carries out the menu that binds the
 * device to a discovered one. A subclass's menu code has xcollectSeriesCandidates fill
 * mapCandidates, xfillMapSubmenu turns the list into items whose ids carry the index, and
 * xmapCandidate turns the chosen id back into that index. The list must therefore stay unchanged
 * from the showing of the menu to the choice. The binding itself is kept in the model device and
 * read again at each paint.
 */
#include "XDeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/system/XGUISystemComponent.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <model/cards/XCardConnectivityComponent.h>
#include <model/devices/XBaseDevice.h>
#include <proxy/core/XDeviceProxy.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

namespace
{
    // "Mac : ", "Control IP : " and "Not Defined" in the interface language.
    juce::String xDeviceGUIMacPrefix()          { return XLabelText::XgetText ((XLabelTextID) 1194); }
    juce::String xDeviceGUIControlIPPrefix()    { return XLabelText::XgetText ((XLabelTextID) 1195); }
    juce::String xDeviceGUINotDefined()         { return XLabelText::XgetText ((XLabelTextID) 1196); }

    // The address belongs to the proxy, so a device without one gives an empty text.
    juce::String xDeviceGUIMacOf (const XProxyPhysicalDevice& device)
    {
        auto* proxy = device.XgetDeviceProxy();
        return proxy != nullptr ? XUtility::XconvertMacAddressToString (proxy->XgetDeviceMacAddress()) : juce::String();
    }
}

XDeviceGUIComponent::XDeviceGUIComponent (XComponent* m)
    : XGUICardConnectivityComponent (m)
{
    xsetSizeLimits (100, 70, 300, 800);
    extraMinimumHeight = 0;
}

XDeviceGUIComponent::~XDeviceGUIComponent()
{
    associatedProcessors.clear();
    mapCandidates.clear();
    cardMatchFlags.clear();
    readBackCandidates.clear();
}

XBaseDevice* XDeviceGUIComponent::XgetDevice() const
{
    // Null both without a model and for a model of another type, so callers test the result before
    // use.
    return dynamic_cast<XBaseDevice*> (model);
}

bool XDeviceGUIComponent::XisDeviceBound (const XBaseDevice& device)
{
    // The id alone is not enough: a device with mappedDeviceID set but no mappedPhysicalDevice
    // counts as unbound and is neither ticked in the menu nor painted as bound.
    return device.mappedDeviceID != 0 && device.mappedPhysicalDevice != nullptr;
}

juce::String XDeviceGUIComponent::XgetBoundMacText (const XBaseDevice& device)
{
    auto* bound = dynamic_cast<XProxyPhysicalDevice*> (device.mappedPhysicalDevice);
    return bound != nullptr ? xDeviceGUIMacOf (*bound) : juce::String();
}

//==============================================================================
void XDeviceGUIComponent::xupdateAdditionalMinimumHeight()
{
    // The two status lines stand 10 pixels apart, so showing both costs 10 more than the reserved
    // height: with reservedHeight 20 the result is 30, and 20 with only one of them. Without a
    // device the former value stays.
    if (auto* device = XgetDevice())
        extraMinimumHeight = reservedHeight
                           + (device->XisSupportConfigMapping() && device->XisSupportControlMapping() ? 10 : 0);
}

void XDeviceGUIComponent::XobjectInitialize()
{
    xupdateAdditionalMinimumHeight();
    XGUICardConnectivityComponent::XobjectInitialize();
    labelColour = juce::Colours::black;

    if (auto* device = XgetDevice(); device != nullptr && showIcon)
        XGUISystemComponent::XloadBlockPicture (*this, device->XgetDeviceImageName());

    borderColour = juce::Colours::black;
    baseColour = XGUIConstant::C_deviceDefaultBaseColour;
    mappableHighlight = true;
}

void XDeviceGUIComponent::XobtainDataFromModel()
{
    // Worked out again before the base reads the model, because the device's mapping support
    // decides how much height the lines need.
    xupdateAdditionalMinimumHeight();
    XGUICardConnectivityComponent::XobtainDataFromModel();
}

//==============================================================================
void XDeviceGUIComponent::xdrawStatusLine (juce::Graphics& g, int y, const juce::String& text, juce::Colour colour)
{
    // A text wider than the block is shortened with an ellipsis instead of running over the edge.
    g.setColour (colour);
    g.drawText (text, 0, y, getWidth(), C_statusLineHeight, juce::Justification::centred, true);
}

void XDeviceGUIComponent::paint (juce::Graphics& g)
{
    auto* device = XgetDevice();

    // During a move only the base's picture is drawn, without status lines or the unbound colour.
    if (moveInProgress || device == nullptr)
        return XGUICardConnectivityComponent::paint (g);

    const bool configMapping = device->XisSupportConfigMapping();
    const bool controlMapping = device->XisSupportControlMapping();
    const bool ipDefined = device->controlDeviceIP.isNotEmpty();
    const bool bound = mappableHighlight && XisDeviceBound (*device);

    // The base paints with baseColour, so the member is swapped for the call and put back at once.
    // Without the restore the grey would stay after the device is bound, and subclasses that fill
    // with baseColour after this paint would use it too.
    if (mappableHighlight && configMapping && ! bound)
    {
        const auto normal = baseColour;
        baseColour = XGUIConstant::C_deviceMappableBaseColour.withAlpha ((juce::uint8) 0x99);
        XGUICardConnectivityComponent::paint (g);
        baseColour = normal;
    }
    else
    {
        XGUICardConnectivityComponent::paint (g);
    }

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeSmall));
    const int h = getHeight();

    if (configMapping)
    {
        if (bound)
            xdrawStatusLine (g, h - 15, xDeviceGUIMacPrefix() + XgetBoundMacText (*device), juce::Colours::grey);
        else
            xdrawStatusLine (g, h - 15, xDeviceGUIMacPrefix() + XLabelText::XgetText (XLABEL_NOT_MAPPED), juce::Colours::brown);
    }

    if (controlMapping)
    {
        // The address line gives way to the MAC line: in a block 100 high it stands at 75 above
        // the MAC line at 85, or at 85 itself when the device has no MAC line.
        const int y = configMapping ? h - 25 : h - 15;

        if (ipDefined)
            xdrawStatusLine (g, y, xDeviceGUIControlIPPrefix() + device->controlDeviceIP, juce::Colours::grey);
        else
            xdrawStatusLine (g, y, xDeviceGUIControlIPPrefix() + xDeviceGUINotDefined(), juce::Colours::brown);
    }
}

//==============================================================================
bool XDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu != nullptr && operatingMode != XGUI_MODE_OPERATE && editingEnabled)
        XGUISystemComponent::XappendCommonEntries (*menu);

    return true;
}

void XDeviceGUIComponent::XperformPopupAction (int id)
{
    if (! XGUISystemComponent::XperformCommonEntry (*this, id))
        XGUIComponent::XperformPopupAction (id);
}

//==============================================================================
XDeviceGUIComponent::XCandidate XDeviceGUIComponent::XlookupCandidate (juce::int64 id)
{
    // The id is set before any lookup, so a failed one still returns the id asked for, with found
    // false and empty texts.
    XCandidate candidate;
    candidate.id = id;

    auto* manager = XPhysicalDeviceManager::XgetExistingInstance();

    if (manager == nullptr)
        return candidate;

    // Names, MACs and online flags are copied while the map is locked; the
    // menu is built from the copies once the lock is released.
    const juce::ScopedLock sl (manager->XgetDeviceLock());

    if (auto* device = manager->XgetDevice ((juce::uint64) id))
    {
        candidate.found = true;
        candidate.name = device->XgetIdentityName();
        candidate.mac = xDeviceGUIMacOf (*device);

        if (auto* proxy = device->XgetDeviceProxy())
            candidate.modelDescription = proxy->XgetDeviceModelDescription();

        // With a proxy its online state decides; the device's own flag counts only when there is
        // no proxy.
        candidate.online = device->XhasProxy() ? device->XisProxyOnline() : device->XisDeviceOnline();
    }

    return candidate;
}

juce::PopupMenu::Item XDeviceGUIComponent::XcandidateItem (int itemID, const XCandidate& candidate, bool withModel,
                                                          bool ticked, const juce::String& note)
{
    // An offline candidate "Amp" with the model description "M8" reads "Amp (M8) [OFF]" when
    // withModel is set, and "Amp [OFF]" when it is not.
    juce::PopupMenu::Item item;
    item.itemID = itemID;
    item.text = candidate.name + (withModel ? " (" + candidate.modelDescription + ")" : juce::String())
              + (candidate.online ? juce::String() : juce::String (" [OFF]"))
              + (note.isNotEmpty() ? " " + note : juce::String());
    item.shortcutKeyDescription = "<" + candidate.mac + ">";
    item.isTicked = ticked;
    return item;
}

void XDeviceGUIComponent::xfillMapSubmenu (juce::PopupMenu& sub, const XBaseDevice& device, bool recordFound, bool withModel)
{
    const bool bound = XisDeviceBound (device);
    int listed = 0;

    for (int i = 0; i < mapCandidates.size(); ++i)
    {
        const auto candidate = XlookupCandidate (mapCandidates.getUnchecked (i));

        // Recorded before the skip below, so that flag i belongs to candidate i. If the second of
        // three is gone the flags are 1, 0, 1; adding them after the skip would shift the third.
        // The flags are appended, so the caller clears them first.
        if (recordFound)
            cardMatchFlags.add (candidate.found ? 1 : 0);

        if (! candidate.found)
            continue;

        // The id is built from the position in mapCandidates, not from the count of listed items.
        // A skipped candidate leaves a gap in the ids, and xmapCandidate still finds the right
        // entry.
        sub.addItem (XcandidateItem (C_firstCandidateMenuID + i, candidate, withModel,
                                     bound && candidate.id == device.mappedDeviceID));
        ++listed;
    }

    // Counts what was listed and not the size of mapCandidates, so a list of devices that have all
    // gone also gets the placeholder.
    if (listed == 0)
        sub.addItem (C_noDeviceMenuID, XTextTables::XlookupLabel (C_noDeviceLabel), false, false);
}

bool XDeviceGUIComponent::xcollectSeriesCandidates (XBaseDevice& device)
{
    // Both arrays are emptied together because they share one index.
    mapCandidates.clearQuick();
    cardMatchFlags.clearQuick();
    juce::StringArray models;

    if (auto* cards = dynamic_cast<XCardConnectivityComponent*> (&device))
        if (const auto* definition = cards->XgetDeviceDefinition())
            models = definition->XgetSeriesModels();

    // Reached with an empty list when the device has no card connectivity, no definition or no
    // series in it.
    if (models.isEmpty())
        models.add (device.XgetDevicePhysicalModelName());

    auto* manager = XPhysicalDeviceManager::XgetExistingInstance();
    bool found = false;

    // The query stands left of the "or" so that it runs for each model. With found on the left,
    // the first hit would end the queries and the other models of the series would be missing from
    // the menu.
    for (const auto& name : models)
        found = manager != nullptr && manager->XgetDeviceListForModel (name, mapCandidates) || found;

    return found;
}

bool XDeviceGUIComponent::xmapCandidate (int id, bool needFlag)
{
    auto* device = XgetDevice();
    const int index = id - C_firstCandidateMenuID;

    // With needFlag the menu must have been filled with recordFound; otherwise cardMatchFlags is
    // empty and every choice is refused.
    if (device == nullptr || id < C_firstCandidateMenuID || index >= mapCandidates.size()
        || (needFlag && index >= cardMatchFlags.size()))
        return false;

    const auto chosen = mapCandidates.getUnchecked (index);

    if (XisDeviceBound (*device) && chosen == device->mappedDeviceID)
        device->XunMapPhysicalDevice();
    else
        device->XmapPhysicalDevice (chosen);

    // Body colour and MAC line depend on the binding. The true below says that the id named a
    // candidate, not how the mapping call went.
    repaint();
    return true;
}
