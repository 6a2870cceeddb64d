/*
 * Shows Dante devices as a connection matrix: an overview at the left, transmitters across the
 * top, receivers down the side and the grid between them. The four editors share one device
 * container, which the panel fills and empties as devices are added, removed, renamed or change
 * their online state. After such a change xcloseUp puts the rows in order and refreshes the matrix
 * editors. The layout is computed from three stored sizes, which resized scroll windows update,
 * and scrolling the grid moves both headers. The network interface box works by name and asks
 * before a choice is sent.
 */
#include "XDanteConnectionViewPanel.h"

#include <base/core/XLogger.h>
#include <definitions/library/BinaryData.h>
#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <gui/dante/XDanteViewEditors.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XMouseMoveEventFilter.h>
#include <gui/widgets/XRotatableLabel.h>
#include <model/system/XDanteConnectionDetailContainer.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

namespace
{
    // Keeps a resized area wholly inside the panel.
    constexpr int xDanteConnectionViewPanelAllOnScreen = 0xFFFFFFF;

    std::unique_ptr<juce::Label> xDanteConnectionViewPanelHint (int row, juce::Justification justification)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
        label->setText (XTextTables::XlookupLabel (row), juce::dontSendNotification);
        label->setColour (juce::Label::textColourId, juce::Colours::grey);
        label->setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        label->setJustificationType (justification);
        return label;
    }

    std::unique_ptr<juce::ImageButton> xDanteConnectionViewPanelArrow (const char* name, const char* resource)
    {
        auto button = std::make_unique<juce::ImageButton> (name);
        int size = 0;

        // If the resource is not found, the button stays without an image but keeps its size.
        if (auto* data = BinaryData::getNamedResource (resource, size))
        {
            auto image = juce::ImageCache::getFromMemory (data, size);
            // The first argument stops setImages from resizing the button, so the size is set
            // separately below. The image is drawn at full opacity normally and at 0.8 under the
            // mouse or pressed.
            button->setImages (false, true, true,
                               image, 1.0f, juce::Colours::transparentBlack,
                               image, 0.8f, juce::Colours::transparentBlack,
                               image, 0.8f, juce::Colours::transparentBlack);
        }

        button->setSize (20, 20);
        return button;
    }

    std::unique_ptr<XRotatableLabel> xDanteConnectionViewPanelTurnable (int row, int rotation, juce::Colour back, juce::Colour text)
    {
        auto label = std::make_unique<XRotatableLabel> (back, text);
        // 0 leaves the text level and 1 gives it a quarter turn; resized() has to allow for the
        // turn when it places such a label.
        label->rotation = rotation;
        label->text = XTextTables::XlookupLabel (row);
        label->fontHeight = 13.0f;
        label->lineHeight = 15;
        return label;
    }
}

XDanteConnectionViewPanel::XDanteConnectionViewPanel()
{
    // Built before the editors, which take a plain pointer to it, and released after them in the
    // destructor.
    deviceContainer = std::make_unique<XDanteConnectionDetailContainer>();

    overviewEditor = std::make_unique<XDanteOverviewEditor> (deviceContainer.get());
    overviewEditor->XinstantiateContainerGUIComponent();
    overviewEditor->XaddPanelListener (this);

    overviewWindow = xmakeScrollWindow (*overviewEditor, true);

    transmitLabel = xDanteConnectionViewPanelTurnable (181, 0, XGUIConstant::C_danteViewTransmitLabelBackgroundColour,
                                                       XGUIConstant::C_danteViewTransmitLabelTextColour);
    addAndMakeVisible (*transmitLabel);

    transmitterEditor = std::make_unique<XDanteHorTransmitterEditor> (deviceContainer.get());
    transmitterEditor->XinstantiateContainerGUIComponent();

    transmitterWindow = xmakeScrollWindow (*transmitterEditor, false);

    receiveLabel = xDanteConnectionViewPanelTurnable (182, 1, XGUIConstant::C_danteViewReceiveLabelBackgroundColour,
                                                      XGUIConstant::C_danteViewReceiveLabelTextColour);
    addAndMakeVisible (*receiveLabel);

    receiverEditor = std::make_unique<XDanteVerReceiverEditor> (deviceContainer.get());
    receiverEditor->XinstantiateContainerGUIComponent();

    receiverWindow = xmakeScrollWindow (*receiverEditor, false);

    gridEditor = std::make_unique<XDanteDetailConnectionEditor> (deviceContainer.get());
    gridEditor->XinstantiateContainerGUIComponent();
    // The grid takes plain pointers to both headers, so they have to be built before this call.
    gridEditor->XsetHeaderEditors (transmitterEditor.get(), receiverEditor.get());

    gridWindow = xmakeScrollWindow (*gridEditor, true);

    receiverLimits = std::make_unique<juce::ComponentBoundsConstrainer>();
    // The width can be dragged between 50 and 600 pixels. The height has no drag handle, so its
    // limits are set wide.
    receiverLimits->setSizeLimits (50, 10, 600, 8192);
    receiverLimits->setMinimumOnscreenAmounts (xDanteConnectionViewPanelAllOnScreen, xDanteConnectionViewPanelAllOnScreen,
                                               xDanteConnectionViewPanelAllOnScreen, xDanteConnectionViewPanelAllOnScreen);
    receiverResizer = std::make_unique<juce::ResizableBorderComponent> (receiverWindow.get(), receiverLimits.get());
    // The order is top, left, bottom, right, so only the right edge is a handle, 3 pixels wide. A
    // drag resizes receiverWindow itself, and XscrollWindowResizedHandler then stores the width
    // and lays out the rest.
    receiverResizer->setBorderThickness ({ 0, 0, 0, 3 });
    addAndMakeVisible (*receiverResizer);

    transmitterLimits = std::make_unique<juce::ComponentBoundsConstrainer>();
    // The same arrangement for the other axis: the bottom edge is the handle and the height runs
    // from 50 to 600 pixels.
    transmitterLimits->setSizeLimits (10, 50, 8192, 600);
    transmitterLimits->setMinimumOnscreenAmounts (xDanteConnectionViewPanelAllOnScreen, xDanteConnectionViewPanelAllOnScreen,
                                                  xDanteConnectionViewPanelAllOnScreen, xDanteConnectionViewPanelAllOnScreen);
    transmitterResizer = std::make_unique<juce::ResizableBorderComponent> (transmitterWindow.get(), transmitterLimits.get());
    transmitterResizer->setBorderThickness ({ 0, 0, 3, 0 });
    addAndMakeVisible (*transmitterResizer);

    // Both hints start with the text for an empty device list; xbuildListedDevice replaces it with
    // the first row.
    overviewHint = xDanteConnectionViewPanelHint (189, juce::Justification::centredLeft);
    addAndMakeVisible (*overviewHint);
    detailHint = xDanteConnectionViewPanelHint (189, juce::Justification::centredLeft);
    addAndMakeVisible (*detailHint);

    minimiseButton = xDanteConnectionViewPanelArrow ("Minimize", "LeftArrowIcon_png");
    minimiseButton->addListener (this);
    addAndMakeVisible (*minimiseButton);

    resumeButton = xDanteConnectionViewPanelArrow ("Resume", "RightArrowIcon_png");
    resumeButton->addListener (this);
    // Added without being shown: this button and the title label appear once the overview is
    // minimised.
    addChildComponent (*resumeButton);

    titleLabel = xDanteConnectionViewPanelTurnable (180, 1, XGUIConstant::C_danteViewTitleBackgroundColour,
                                                    XGUIConstant::C_danteViewTitleTextColour);
    addChildComponent (*titleLabel);

    frame = std::make_unique<juce::DrawablePath>();
    frame->setFill (juce::Colours::transparentBlack);
    frame->setStrokeFill (juce::Colours::grey);
    frame->setStrokeThickness (2.0f);
    addAndMakeVisible (*frame);

    interfaceBox = std::make_unique<juce::ComboBox> (juce::String());
    interfaceBox->addListener (this);
    addAndMakeVisible (*interfaceBox);

    interfaceLabel = std::make_unique<juce::Label> (juce::String(), XTextTables::XlookupMessage (420));
    interfaceLabel->setColour (juce::Label::textColourId, juce::Colours::grey);
    interfaceLabel->setJustificationType (juce::Justification::centredRight);
    interfaceLabel->setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    addAndMakeVisible (*interfaceLabel);

    // Registered after interfaceBox exists, because the updates fill it and select in it.
    XDanteHostInterfaces::XaddListener (this);

    // The devices the manager holds already are listed as if announced now.
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    manager->XgetAddedListeners().XaddListener (this);
    manager->XgetRemovedListeners().XaddListener (this);

    // Each device goes through the normal handler, so the search for an existing row and the
    // joining of listeners apply here too.
    for (auto id : manager->XgetDeviceIds())
        if (auto* device = manager->XgetDevice (id))
            XdeviceAddedHandler (device);
}

std::unique_ptr<XScrollWindow> XDanteConnectionViewPanel::xmakeScrollWindow (juce::Component& shown, bool scrollBars)
{
    auto window = std::make_unique<XScrollWindow>();
    window->listeners.add (this);
    // With false the window does not delete the editor, which stays owned by the panel's own
    // pointer.
    window->setViewedComponent (&shown, false);

    // The headers follow the grid only: no bars, no scrolling of their own.
    if (! scrollBars)
        window->setScrollBarsShown (false, false, false, false);

    addAndMakeVisible (*window);
    return window;
}

XDanteConnectionViewPanel::~XDanteConnectionViewPanel()
{
    // Null means there is no manager, and so no manager or device list to leave.
    if (auto* manager = XPhysicalDeviceManager::XgetExistingInstance())
    {
        manager->XgetAddedListeners().XremoveListener (this);
        manager->XgetRemovedListeners().XremoveListener (this);

        for (auto id : manager->XgetDeviceIds())
        {
            if (auto* device = manager->XgetDevice (id))
            {
                // Both lists are left for every device, whichever of the two XdeviceAddedHandler
                // joined.
                device->XremoveStatusListener (this);
                device->XremoveDanteStatusListener (this);
            }
        }
    }

    XDanteHostInterfaces::XremoveListener (this);

    // The editors go before the container they point to.
    transmitterEditor.reset();
    receiverEditor.reset();
    gridEditor.reset();
    overviewEditor.reset();
    deviceContainer.reset();

    delete XMouseMoveEventFilter::C_Singleton;
    // Cleared after the delete so that no dangling pointer stays behind in the static member.
    XMouseMoveEventFilter::C_Singleton = nullptr;

    resumeButton.reset();
    minimiseButton.reset();
    frame.reset();
    gridWindow.reset();
    receiverWindow.reset();
    receiverLimits.reset();
    receiverResizer.reset();
    receiveLabel.reset();
    transmitterWindow.reset();
    transmitterLimits.reset();
    transmitterResizer.reset();
    transmitLabel.reset();
    interfaceBox.reset();
    titleLabel.reset();
    detailHint.reset();
    interfaceLabel.reset();
    overviewHint.reset();
    overviewWindow.reset();
}

//==============================================================================
juce::int64 XDanteConnectionViewPanel::XgetIdentityKey (const XPhysicalDevice* device)
{
    // Rows are matched to devices by this key. It is 0 for a null device and for one without a
    // proxy.
    return device != nullptr && device->XhasProxy() ? device->XgetIdentityID() : 0;
}

bool XDanteConnectionViewPanel::xisOnline (const XProxyPhysicalDevice& device)
{
    // Where a proxy exists, its state decides; the device's own state counts only without one.
    return device.XhasProxy() ? device.XisProxyOnline() : device.XisDeviceOnline();
}

juce::Array<XDanteConnectionDetailDevice*> XDanteConnectionViewPanel::XgetListedDevices() const
{
    // Builds a fresh list in the container's order, which does not follow later changes to the
    // rows.
    juce::Array<XDanteConnectionDetailDevice*> listed;

    for (auto* child : deviceContainer->children)
        if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
            listed.add (device);

    return listed;
}

XDanteConnectionDetailDevice* XDanteConnectionViewPanel::xfindListed (juce::int64 key) const
{
    for (auto* child : deviceContainer->children)
    {
        if (child == nullptr)
            break;

        // Compares the key of the mapped device and not the row's name, so a renamed device still
        // finds its old row.
        if (auto* listed = dynamic_cast<XDanteConnectionDetailDevice*> (child))
            if (XgetIdentityKey (listed->mappedPhysicalDevice) == key)
                return listed;
    }

    return nullptr;
}

void XDanteConnectionViewPanel::xsetHints (int overviewRow, int detailRow)
{
    overviewHint->setText (XTextTables::XlookupLabel (overviewRow), juce::dontSendNotification);
    detailHint->setText (XTextTables::XlookupLabel (detailRow), juce::dontSendNotification);
}

// The caller first makes sure that the device has no row and calls xcloseUp afterwards. Leaving
// that call out here lets several rows be rebuilt with a single refresh.
void XDanteConnectionViewPanel::xbuildListedDevice (XProxyPhysicalDevice& device)
{
    auto* listed = new XDanteConnectionDetailDevice (&device);
    listed->objectID = XDanteConnectionDetailDevice::C_objectID;
    listed->owner = nullptr;
    listed->XobjectInitialize();
    listed->guiObjectID = XDanteConnectionDetailDevice::C_guiObjectID;

    int inputs = 0, outputs = 0;
    listed->XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);

    // The counts found with the channel names come first. Only if both are 0 are the device's own
    // figures used, with negative ones raised to 0: reported counts of -1 and 8 become 0 and 8,
    // while 4 and 0 from the names stay as they are.
    if (inputs == 0 && outputs == 0)
    {
        inputs = juce::jmax (0, device.XgetDanteNumOfInput());
        outputs = juce::jmax (0, device.XgetDanteNumOfOutput());
    }

    listed->XsetNumOfDanteInputOutput (-1, inputs, outputs);

    const auto danteName = device.XgetDanteDeviceName();
    listed->XsetName (danteName);
    // Kept so that XdeviceDanteIdentityChangedHandler can spot a rename by comparing it with the
    // device's current name.
    listed->danteDeviceName = danteName;
    // A Dante device shows its Dante name alone. Another device shows its identity name with the
    // Dante name in brackets on a second line, such as Stage Left above (AMP-12).
    listed->headerLabel = device.XisDantePhysicalDevice() ? danteName : device.XgetIdentityName() + "\n(" + danteName + ")";

    deviceContainer->XaddChild (listed);
    xsetHints (177, 184);
    // Listing a device again creates a new row object, so the setup dialog is handed the new one.
    XDanteDeviceSetupDialog::XdeviceListedAgain (listed);
}

void XDanteConnectionViewPanel::xcloseUp()
{
    // The order has to be settled before the refresh, or the matrix editors would be refreshed
    // with the old one.
    deviceContainer->XreArrangeChildDisplayOrder();
    XdanteConnectionPanelComponentReorderedHandler();
}

//==============================================================================
void XDanteConnectionViewPanel::XdeviceAddedHandler (XProxyPhysicalDevice* device)
{
    if (device == nullptr)
        return;

    // Two sorts of device are listed: Dante devices and others with an aux proxy. They report
    // through different listener lists, so XdeviceRemovedHandler makes the same distinction.
    if (device->XisDantePhysicalDevice())
    {
        // Only an online device gets a row, but the listener below is added either way. An offline
        // device is therefore listed later, when it reports that it is online.
        if (xisOnline (*device) && xfindListed (XgetIdentityKey (device)) == nullptr)
            xbuildListedDevice (*device);

        device->XaddDanteStatusListener (this);
    }
    else if (device->XgetDanteAuxProxy() != nullptr)
    {
        if (xisOnline (*device) && xfindListed (XgetIdentityKey (device)) == nullptr)
            xbuildListedDevice (*device);

        device->XaddStatusListener (this);
    }
    else
    {
        return;
    }

    xcloseUp();
}

void XDanteConnectionViewPanel::XdeviceDanteAddedHandler (XProxyPhysicalDevice* device)
{
    // Unlike XdeviceAddedHandler, this makes no online test: an aux proxy is enough for a row.
    if (device == nullptr || device->XgetDanteAuxProxy() == nullptr)
        return;

    // One row per device, however often the pairing is reported.
    if (xfindListed (XgetIdentityKey (device)) == nullptr)
        xbuildListedDevice (*device);

    device->XaddStatusListener (this);
    xcloseUp();
}

void XDanteConnectionViewPanel::XdeviceRemovedHandler (XProxyPhysicalDevice* device)
{
    if (device == nullptr)
        return;

    // The search uses the device's identity, so the device must still be able to give it at this
    // point.
    auto* listed = xfindListed (XgetIdentityKey (device));

    if (listed == nullptr)
        return;

    deviceContainer->XremoveChild (listed);

    if (device->XisDantePhysicalDevice())
        device->XremoveDanteStatusListener (this);
    else
        device->XremoveStatusListener (this);

    // With the last row gone, both hints return to the text for an empty list.
    if (deviceContainer->children.isEmpty())
        xsetHints (189, 189);

    xcloseUp();
}

void XDanteConnectionViewPanel::XdeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online)
{
    auto* physical = dynamic_cast<XProxyPhysicalDevice*> (device);

    if (physical == nullptr)
        return;

    auto* listed = xfindListed (XgetIdentityKey (physical));

    // Acts only where row and state disagree, so a repeated report changes nothing. Going offline
    // removes the row but leaves the listeners joined, which lets the device come back.
    if (listed != nullptr && ! online)
    {
        deviceContainer->XremoveChild (listed);
        xcloseUp();
    }
    else if (listed == nullptr && online)
    {
        // Takes the full path for a new device, which tests the online state again before it
        // builds the row.
        XdeviceAddedHandler (physical);
    }
}

void XDanteConnectionViewPanel::XdeviceDanteDeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online)
{
    // Dante devices report through their own listener list; both lists follow the same rule.
    XdeviceOnlineStatusChangedHandler (device, online);
}

void XDanteConnectionViewPanel::XdeviceDanteIdentityChangedHandler (const juce::String&, const juce::String&, const juce::String&)
{
    // The device's listeners are being told: the rows change after the walk.
    juce::Component::SafePointer<XDanteConnectionViewPanel> panel (this);

    juce::MessageManager::callAsync ([panel]
    {
        // The pointer turns null if the panel is deleted before this message is handled.
        if (panel == nullptr)
            return;

        // Collected first, because replacing rows changes the list being walked. The handler's
        // arguments are not used: each Dante device whose name differs from the one stored in its
        // row counts as renamed.
        juce::Array<XProxyPhysicalDevice*> renamed;

        for (auto* child : panel->deviceContainer->children)
            if (auto* listed = dynamic_cast<XDanteConnectionDetailDevice*> (child))
                if (auto* physical = dynamic_cast<XProxyPhysicalDevice*> (listed->mappedPhysicalDevice))
                    if (physical->XisDantePhysicalDevice() && physical->XgetDanteDeviceName() != listed->danteDeviceName)
                        renamed.add (physical);

        for (auto* physical : renamed)
        {
            // The row is replaced, not edited, so its labels, channel names and counts are all
            // read again.
            if (auto* listed = panel->xfindListed (XgetIdentityKey (physical)))
                panel->deviceContainer->XremoveChild (listed);

            panel->xbuildListedDevice (*physical);
        }

        if (! renamed.isEmpty())
            panel->xcloseUp();
    });
}

void XDanteConnectionViewPanel::XdanteConnectionPanelComponentReorderedHandler()
{
    if (transmitterEditor != nullptr)
        transmitterEditor->XguiComponentParentContainerRepaintRequestHandler();

    if (receiverEditor != nullptr)
        receiverEditor->XguiComponentParentContainerRepaintRequestHandler();

    if (gridEditor != nullptr)
        gridEditor->XguiComponentParentContainerRepaintRequestHandler();
}

//==============================================================================
void XDanteConnectionViewPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // The stored overviewWidth is left alone while minimised, so resuming brings back the old
    // width.
    const int O = minimised ? 20 : overviewWidth;
    const int T = transmitterHeight, R = receiverWidth;

    overviewHeight = H - 20;
    // The 15 pixels are the strip of the turned receive label. With W 1000, O 200 and R 150 the
    // grid starts at x 365 and is 635 wide, ending at 1000; minimised, O is 20 and the grid is 815
    // wide.
    gridWidth = W - (R + O) - 15;
    gridHeight = H - T - 15;
    const int GW = gridWidth, GH = gridHeight;

    if (frame != nullptr)
    {
        // Draws the right edge of the overview, the line below the top strip, and the bottom and
        // right edges of the corner that holds detailHint.
        juce::Path path;
        path.startNewSubPath ((float) O, 0.0f);
        path.lineTo ((float) O, (float) H);
        path.startNewSubPath ((float) O, 20.0f);
        path.lineTo ((float) W, 20.0f);
        path.startNewSubPath ((float) O, (float) (T + 35));
        path.lineTo ((float) (O + 15 + R), (float) (T + 35));
        path.startNewSubPath ((float) (O + 15 + R), 20.0f);
        path.lineTo ((float) (O + 15 + R), (float) (T + 35));
        frame->setPath (path);
    }

    // Null members are skipped, so a layout can run with only some of them present.
    auto place = [] (auto& member, int x, int y, int w, int h) { if (member != nullptr) member->setBounds (x, y, w, h); };

    // Resizing a scroll window can call XscrollWindowResizedHandler from within this layout. The
    // sizes set here equal the stored ones, so that handler finds no difference and starts no
    // second layout.
    place (overviewWindow, 0, 30, O, H - 20);
    place (transmitLabel, O + R + 15, 20, GW, 15);
    place (transmitterWindow, O + R + 15, 35, GW, T);
    // Shares the window's bounds, so that its handle lies on the window's bottom edge.
    place (transmitterResizer, O + R + 15, 35, GW, T);

    if (transmitterEditor != nullptr)
        transmitterEditor->XsetContainerSize (GW, T);

    // Turned a quarter turn about the parent's origin, so given where the turn
    // lands them: they cover x O to O + 15, y T + 35 down GH.
    place (receiveLabel, -35 - T, O, GH, 15);
    place (receiverWindow, O + 15, T + 35, R, GH);
    place (receiverResizer, O + 15, T + 35, R, GH);

    if (receiverEditor != nullptr)
        receiverEditor->XsetContainerSize (R, GH);

    place (gridWindow, O + R + 15, T + 35, GW, GH);
    place (detailHint, O, 20, R + 15, T + 15);
    place (minimiseButton, O - 20, 0, 20, 20);
    place (resumeButton, 0, 0, 20, 20);
    place (overviewHint, 10, 2, overviewWidth - 10, 30);
    place (interfaceBox, W - 153, 0, 150, 18);
    // Ends at W - 160, which leaves 7 pixels before the box at W - 153.
    place (interfaceLabel, W - GW, 0, GW - 160, 20);
    place (titleLabel, -20, 0, H, 20);    // turned: x 0 to 20, y 20 to H + 20

    // Comes after the window has been placed, because the visible width depends on its new bounds.
    if (overviewEditor != nullptr && overviewWindow != nullptr)
        overviewEditor->XsetContainerSize (overviewWindow->getMaximumVisibleWidth(), 0);
}

void XDanteConnectionViewPanel::buttonClicked (juce::Button* button)
{
    // The flag has to change before resized() runs, since both the layout and the resize handler
    // read it. A click that does not fit the current state is ignored.
    if (button == minimiseButton.get() && ! minimised)
    {
        minimised = true;
        minimiseButton->setVisible (false);
        resumeButton->setVisible (true);
    }
    else if (button == resumeButton.get() && minimised)
    {
        minimised = false;
        minimiseButton->setVisible (true);
        resumeButton->setVisible (false);
    }
    else
    {
        return;
    }

    if (titleLabel != nullptr)
        titleLabel->setVisible (minimised);

    if (overviewHint != nullptr)
        overviewHint->setVisible (! minimised);

    resized();
}

void XDanteConnectionViewPanel::XscrollWindowResizedHandler (juce::Viewport* window)
{
    // While minimised the window is 20 pixels wide, and storing that would lose the width to
    // resume with.
    if (window == overviewWindow.get() && ! minimised)
    {
        if (window->getWidth() != overviewWidth)
        {
            overviewWidth = window->getWidth();
            resized();
        }
    }
    else if (window == receiverWindow.get())
    {
        // Dragging the border from 150 to 180 stores 180, and the new layout makes the grid 30
        // pixels narrower. The comparison ends the cycle, since the layout sets the same width
        // again.
        if (window->getWidth() != receiverWidth)
        {
            receiverWidth = window->getWidth();
            receiverEditor->XsetContainerSize (window->getWidth(), window->getHeight());
            resized();
        }
    }
    else if (window == transmitterWindow.get())
    {
        // Works like the receiver case, with the height as the dragged size.
        if (window->getHeight() != transmitterHeight)
        {
            transmitterHeight = window->getHeight();
            transmitterEditor->XsetContainerSize (window->getWidth(), window->getHeight());
            resized();
        }
    }
}

void XDanteConnectionViewPanel::XscrollPositionChangedHandler (juce::Viewport* window, int x, int y)
{
    if (window == nullptr || window != gridWindow.get())
        return;

    // Moving the shown components directly keeps the headers from telling
    // scroll changes of their own.
    if (receiverWindow != nullptr)
        if (auto* shown = receiverWindow->getViewedComponent())
            shown->setTopLeftPosition (0, -y);

    if (transmitterWindow != nullptr)
        if (auto* shown = transmitterWindow->getViewedComponent())
            shown->setTopLeftPosition (-x, 0);
}

//==============================================================================
void XDanteConnectionViewPanel::XdanteCMMAvailableNetworkInterfaceUpdated (const juce::StringArray& names)
{
    // Lets the box be changed when the update arrives on another thread. The lock is not gained if
    // that thread is told to exit while waiting, and the update is then dropped.
    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

    if (! lock.lockWasGained() || interfaceBox == nullptr)
        return;

    // Losing a selection sends its change message asynchronously, so comboBoxChanged runs once the
    // list is filled again. It finds nothing selected and picks the stored primary interface.
    interfaceBox->clear();

    // IDs start at 1 because a ComboBox uses 0 for no selection.
    for (int i = 0; i < names.size(); ++i)
        interfaceBox->addItem (names[i], i + 1);
}

void XDanteConnectionViewPanel::XdanteCMMCurrentPrimaryInterfaceUpdated (const juce::String& name)
{
    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

    if (! lock.lockWasGained() || interfaceBox == nullptr)
        return;

    // Stored even if the list does not hold the name yet, so that xreselectPrimary can find it
    // after a later list update.
    primaryInterfaceName = name;

    for (int i = 0; i < interfaceBox->getNumItems(); ++i)
    {
        if (interfaceBox->getItemText (i) == name)
        {
            // Sent without notification, or comboBoxChanged would ask the user to confirm a
            // selection that the user did not make.
            interfaceBox->setSelectedId (interfaceBox->getItemId (i), juce::dontSendNotification);
            break;
        }
    }
}

void XDanteConnectionViewPanel::xreselectPrimary()
{
    // A copy, because the called method takes a reference and assigns to this same member.
    const auto primary = primaryInterfaceName;
    XdanteCMMCurrentPrimaryInterfaceUpdated (primary);
}

void XDanteConnectionViewPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box == nullptr)
        return;

    const auto chosen = box->getText();

    // Reached when the list was cleared as well as when nothing usable is chosen, so no question
    // is asked here.
    if (box->getSelectedItemIndex() < 0 || chosen.isEmpty())
    {
        xreselectPrimary();
        return;
    }

    // Declining puts the box back to the stored primary interface, and nothing is sent.
    if (! XMessageBox::XshowYesNoMessage (XTextTables::XlookupMessage (421) + chosen + XTextTables::XlookupMessage (422)))
    {
        xreselectPrimary();
        return;
    }

    // The kit's configuration client belongs to the Dante thread; the choice
    // travels by name, since the list may have changed during the question.
    juce::Component::SafePointer<juce::Component> self (this);

    XDanteHostInterfaces::XchoosePrimaryInterface (chosen, [self] (bool sent, const juce::String& failure)
    {
        // The answer may come on another thread, so the message box is opened from the message
        // thread. The pointer is checked there, as the panel may be gone by then.
        juce::MessageManager::callAsync ([self, sent, failure]
        {
            if (auto* panel = dynamic_cast<XDanteConnectionViewPanel*> (self.getComponent()))
                panel->xshowChoiceResult (sent, failure);
        });
    });
}

void XDanteConnectionViewPanel::xshowChoiceResult (bool sent, const juce::String& failure)
{
    // The failure text is shown as received, and only when the choice was not sent.
    if (sent)
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (423));
    else
        XMessageBox::XshowWarningMessage (failure);
}
