/*
 * Builds the toolbar of the network view, keeps a display of device tiles laid out beneath it, and
 * carries out what the buttons ask for. The display reports selection changes, which enable the
 * create button, and its tiles supply the devices each action works on. Actions that show message
 * boxes carry 64-bit device ids rather than pointers across them and ask the physical device
 * manager for the device again afterwards. Layout runs from the panel's size to the scroll
 * window's, then to the display, so a display must be set before there is anything to flow.
 */
#include "XNetworkViewPanel.h"

#include "XControlPanel.h"
#include "XEditorPanel.h"
#include "XNetworkViewDisplay.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/BinaryData.h>
#include <gui/devices/XNVDeviceGUIComponent.h>
#include <gui/dialogs/devices/XConsoleWanDeviceDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/windows/XScrollWindow.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinDeviceProxyManager.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyProcessorPool.h>

namespace
{
    /** Whether the device definition asks for the device clock to be checked. */
    bool xNetworkViewPanelChecksClock (XObjectDefinition* definition)
    {
        // A null definition fails both casts and ends at false, so callers may pass a proxy's
        // definition without testing it first.
        if (auto* pelmor = dynamic_cast<XPelmorDeviceDefinition*> (definition))
            return pelmor->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_CLOCK);

        if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (definition))
            return ostrevin->XgetFlagByName ("CHECK_CLOCK");

        return false;
    }

    /** The 64-bit id a tile stands for: 0 without a device or a proxy. */
    juce::uint64 xNetworkViewPanelDeviceId (XNVDeviceGUIComponent& tile)
    {
        auto* device = tile.XgetPhysicalDevice();
        // The proxy is tested before the identity is read. Zero therefore means "no device" to the
        // callers, which skip the manager lookup for it.
        return device != nullptr && device->XhasProxy() ? (juce::uint64) device->XgetIdentityID() : 0;
    }

    // A bit mask within the identity status flags, to be tested with &: flags 0x06 contain it,
    // flags 0x05 do not.
    constexpr juce::uint32 xNetworkViewPanelClockDiffers = 0x02;
}

XNetworkViewPanel::XNetworkViewPanel() : XBaseTitleBarPanel (nullptr, TITLE_BAR_NONE)
{
    // Buttons are placed at y 2 with height 30, so they end at 32 and fit in the 34 reserved here.
    contentTopInset = C_toolbarHeight;
    struct Row { juce::TextButton* button; int label; int tooltip; };
    // Each row pairs a button with its row in the label table and its row in the tooltip table, in
    // that order.
    const Row rows[] = { { &createButton, 172, 5 }, { &removeOfflineButton, 347, 6 },
                         { &syncClockButton, 764, 42 }, { &searchRemoteButton, 929, 218 } };

    for (const auto& row : rows)
    {
        row.button->setButtonText (XTextTables::XlookupLabel (row.label));
        row.button->setTooltip (XTooltips::XgetText (row.tooltip));
        row.button->addListener (this);
        addAndMakeVisible (row.button);
    }

    // Nothing is selected yet; XupdateCreateButtonStateHandler enables it once the display reports
    // a selection.
    createButton.setEnabled (false);
    removeOfflineButton.setColour (juce::TextButton::buttonColourId, juce::Colours::pink);

    int size = 0;

    // Without the image resource the refresh button is never added to the panel, and the other
    // four work as usual.
    if (auto* data = BinaryData::getNamedResource ("RefreshButton_png", size))
    {
        auto image = juce::ImageCache::getFromMemory (data, size);
        refreshButton.setImages (false, true, true,
                                 image, 0.7f, juce::Colours::transparentBlack,
                                 image, 1.0f, juce::Colours::transparentBlack,
                                 image, 0.7f, juce::Colours::transparentBlack);
        refreshButton.setTooltip (XTooltips::XgetText (23));
        refreshButton.addListener (this);
        addAndMakeVisible (refreshButton);
    }
}

XNetworkViewPanel::~XNetworkViewPanel()
{
    // Done while the panel is still whole, since the maps holding the windows and what they show
    // are destroyed only after this body.
    xcloseAllControlWindows();
    networkViewListeners.clear();

    if (display != nullptr)
        display->XremoveDisplayListener (this);
}

//==============================================================================
void XNetworkViewPanel::XsetDisplay (XNetworkViewDisplay* newDisplay)
{
    // The old display must be left before the scroll window takes the new one, because the scroll
    // window owns the old one and may delete it then.
    if (display != nullptr)
        display->XremoveDisplayListener (this);

    display = newDisplay;

    if (display != nullptr && XgetScrollWindow() != nullptr)
    {
        display->XaddDisplayListener (this);
        XgetScrollWindow()->setViewedComponent (display, true);

        // The header stays in view beside the buttons; the tiles' first row
        // then starts near the top of the scroll window.
        addAndMakeVisible (display->headerLabel);
        // Replaces the default of 35 and has to be set before the layout below uses it.
        display->topMargin = 10;
        xlayOutDisplay();
    }
}

void XNetworkViewPanel::XaddNetworkViewListener (XNetworkViewPanelListener* listener)
{
    if (listener != nullptr)
        networkViewListeners.addIfNotAlreadyThere (listener);
}

void XNetworkViewPanel::XremoveNetworkViewListener (XNetworkViewPanelListener* listener)
{
    networkViewListeners.removeAllInstancesOf (listener);
}

void XNetworkViewPanel::resized()
{
    const int w = getWidth();
    // The base class goes first because xlayOutDisplay reads the scroll window's size.
    XBaseTitleBarPanel::resized();
    xlayOutDisplay();

    // The offsets chain from the right edge: at width 1000 the buttons start at 538, 668, 768, 868
    // and 968, each where the one before ends, leaving 2 pixels at the right. A changed width must
    // be carried into the offsets to its left and into the header's width.
    createButton.setBounds (w - 462, 2, 130, 30);
    syncClockButton.setBounds (w - 332, 2, 100, 30);
    searchRemoteButton.setBounds (w - 232, 2, 100, 30);
    removeOfflineButton.setBounds (w - 132, 2, 100, 30);
    refreshButton.setBounds (w - 32, 2, 30, 30);

    for (auto& window : dspWindows)
        window.second->XupdateMaximumPanelSize();
}

void XNetworkViewPanel::xlayOutDisplay()
{
    // A resize can come before any display has been set.
    if (display == nullptr)
        return;

    // The tiles flow in what the scroll window shows, not in the whole panel.
    const auto* view = XgetScrollWindow();
    display->availableWidth = view != nullptr ? view->getWidth() : getWidth();
    display->availableHeight = view != nullptr ? view->getHeight() : getHeight();
    display->xlayoutChild();

    // Only a header adopted by XsetDisplay is placed here. It runs from 20 to the create button:
    // at width 1000 it is 518 wide and ends at 538. Below 482 the width is held at 0 instead of
    // going negative.
    if (display->headerLabel.getParentComponent() == this)
        display->headerLabel.setBounds (20, 2, juce::jmax (0, getWidth() - 482), C_toolbarHeight - 4);
}

void XNetworkViewPanel::XupdateCreateButtonStateHandler (bool anySelected)
{
    createButton.setEnabled (anySelected);
}

//==============================================================================
void XNetworkViewPanel::buttonClicked (juce::Button* button)
{
    if (button == &createButton)
        xcreateProject();
    else if (button == &removeOfflineButton)
        xremoveOfflineDevices();
    else if (button == &syncClockButton)
        xsyncClocks();
    else if (button == &searchRemoteButton)
        xsearchRemoteDevice();
    else if (button == &refreshButton)
    {
        // Offline editing has no interface to ask on.
        if (! XSystemSetting::XgetSettings().offlineMode)
            XOstrevinDeviceProxyManager::XrequestDeviceInformation();
    }
}

void XNetworkViewPanel::xcreateProject()
{
    if (display == nullptr || display->XgetSelection().isEmpty())
        return;

    juce::Array<long long> ids;

    // Ids follow the order of selection. The cast keeps the bits, so an id with its top bit set
    // arrives negative.
    for (auto* tile : display->XgetSelection())
        ids.add ((long long) xNetworkViewPanelDeviceId (*tile));

    // A handler may add or remove listeners, so the walk uses a copy and calls only those still
    // registered. The latest added is told first.
    const auto copy = networkViewListeners;

    for (int i = copy.size(); --i >= 0;)
        if (networkViewListeners.contains (copy.getUnchecked (i)))
            copy.getUnchecked (i)->XcreateNewProjectHandler (ids);
}

void XNetworkViewPanel::xremoveOfflineDevices()
{
    if (display == nullptr || ! XMessageBox::XshowYesCancelMessage (XTextTables::XlookupMessage (115)))
        return;

    // The boxes below run nested loops in which devices may come and go: the
    // walk keeps ids (and the names the tiles show) and finds each device
    // again after every box.
    juce::Array<juce::uint64> ids;
    // Runs parallel to ids: both are filled together, so one index serves both.
    juce::StringArray names;

    for (auto* tile : display->XgetTiles())
    {
        auto* device = tile->XgetPhysicalDevice();

        // A tile without a device counts as offline too and is listed with id 0.
        if (device == nullptr || ! device->XisProxyOnline())
        {
            ids.add (xNetworkViewPanelDeviceId (*tile));
            names.add (tile->XgetComponentName());
        }
    }

    auto* manager = XPhysicalDeviceManager::XgetInstance();

    for (int i = 0; i < ids.size(); ++i)
    {
        const auto id = ids[i];
        auto* device = id != 0 ? manager->XgetDevice (id) : nullptr;

        // A device that came online while an earlier box was open is kept.
        if (device != nullptr && device->XisProxyOnline())
            continue;

        if (! manager->XremoveOfflinePhysicalDevice (id))
            XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (30) + names[i]);
    }
}

void XNetworkViewPanel::xsyncClocks()
{
    if (display == nullptr)
        return;

    // This answer covers the whole run; each device that qualifies is still asked about separately
    // below.
    if (! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (259) + "All Devices -> "
                                             + XUtility::XformatTime (juce::Time::getCurrentTime())
                                             + XTextTables::XlookupMessage (36)))
        return;

    juce::Array<juce::uint64> ids;

    for (auto* tile : display->XgetTiles())
        ids.add (xNetworkViewPanelDeviceId (*tile));

    auto* manager = XPhysicalDeviceManager::XgetInstance();

    for (auto id : ids)
    {
        // Looked up anew for every device: a box before it may have let it go.
        auto* device = id != 0 ? manager->XgetDevice (id) : nullptr;
        auto* proxy = device != nullptr && device->XisMakerFamilyDevice()
                          ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;

        // The null test must stay first: a non-null proxy also guarantees the device read in the
        // last condition. Devices whose clock flag is clear are passed over without a question.
        if (proxy == nullptr || ! proxy->XisDeviceOnline() || ! xNetworkViewPanelChecksClock (proxy->XgetDeviceDefinitionCache())
             || (device->XgetIdentityStatusFlags() & xNetworkViewPanelClockDiffers) == 0)
            continue;

        const auto name = device->XgetIdentityName();

        // Cancelling skips this device only, and the loop goes on to the next.
        if (! XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (397) + name + " -> "
                                                                + XUtility::XformatTime (juce::Time::getCurrentTime())
                                                                + XTextTables::XlookupMessage (398)))
            continue;

        // Both pointers are fetched again, as the device may have gone while the box was open.
        device = manager->XgetDevice (id);
        proxy = device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;

        if (proxy == nullptr)
            continue;

        XOstrevinPhysicalDevice::XsynchroniseDeviceClockAndReset (proxy);
    }
}

void XNetworkViewPanel::xsearchRemoteDevice()
{
    auto* dialog = XConsoleWanDeviceDialog::XgetInstance();

    if (auto* screen = dialog->C_wanScreen)
        screen->XprepareScreen();

    // Joined before the dialog is displayed, so a result reported during that call still reaches
    // the listener.
    if (remoteSearchResultListener != nullptr)
        XModalDialog::XaddDialogResultListener (remoteSearchResultListener);

    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (929), true, false, C_remoteSearchDialogId);
}
