#pragma once

#include <gui/dante/XDanteConnectionPanelListener.h>
#include <gui/windows/XScrollWindow.h>
#include <model/container/XBaseContainer.h>
#include <proxy/dante/XDanteHostInterfaces.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class XDanteConnectionDetailContainer;
class XDanteConnectionDetailDevice;
class XDanteOverviewEditor;
class XDanteHorTransmitterEditor;
class XDanteVerReceiverEditor;
class XDanteDetailConnectionEditor;
class XRotatableLabel;

//==============================================================================
/**
    The Dante view: the Dante-capable devices on the network in four areas
    kept in step (the overview column, the transmit-channel header, the
    receive-channel header and the routing grid), the choice of the network
    interface Dante devices are searched on, and a fold for the overview.

    A device is listed while it is online: a Dante device of any maker, or
    one of the maker's devices once a Dante module was paired with it. The
    panel follows every such device the manager holds (those there before
    the panel too) until the manager removes it.

    Message thread, except the two interface reports, which come from the
    Dante thread and take the message-manager lock.
*/
class XDanteConnectionViewPanel : public XBaseContainer,
                                  public XDanteConnectionPanelListener,
                                  public XPhysicalDeviceListener,
                                  public XPhysicalDeviceStatusListener,
                                  public XPhysicalDanteDeviceOnlineListener,
                                  public XScrollWindowListener,
                                  public XDanteCMMNetworkListener,
                                  public juce::Component,
                                  public juce::Button::Listener,
                                  public juce::ComboBox::Listener
{
public:
    XDanteConnectionViewPanel();
    ~XDanteConnectionViewPanel() override;

    //==============================================================================
    void XdanteConnectionPanelComponentReorderedHandler() override;
    void XdeviceAddedHandler (XProxyPhysicalDevice* device) override;
    void XdeviceRemovedHandler (XProxyPhysicalDevice* device) override;
    void XdeviceDanteAddedHandler (XProxyPhysicalDevice* device) override;
    void XdeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online) override;
    void XdeviceDanteDeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online) override;
    /** A Dante device renamed while online (it stays online under its new
        name) is listed again under it, as one found again is: last, its
        channels and routes read anew. Message thread. */
    void XdeviceDanteIdentityChangedHandler (const juce::String& name, const juce::String& vendor, const juce::String& model) override;
    void XscrollWindowResizedHandler (juce::Viewport* window) override;
    void XscrollPositionChangedHandler (juce::Viewport* window, int x, int y) override;

    /** Dante thread (or message thread): select the item of name, silently. */
    void XdanteCMMCurrentPrimaryInterfaceUpdated (const juce::String& name) override;

    /** Dante thread: the combo box lists names. */
    void XdanteCMMAvailableNetworkInterfaceUpdated (const juce::StringArray& names) override;

    void buttonClicked (juce::Button* button) override;
    void resized() override;

    /** The user's choice: asked, then handed to the Dante thread; the answer
        comes back as the completion box or as the failure. */
    void comboBoxChanged (juce::ComboBox* box) override;

    //==============================================================================
    /** The listed devices, in child order. */
    juce::Array<XDanteConnectionDetailDevice*> XgetListedDevices() const;

    /** The 64-bit id of a physical device's identity; 0 without a proxy. */
    static juce::int64 XgetIdentityKey (const XPhysicalDevice* device);

    XDanteConnectionDetailContainer* XgetDeviceContainer() const noexcept { return deviceContainer.get(); }

    //==============================================================================
    /** Layout state. */
    bool minimised = false;
    int overviewWidth = 320;
    int overviewHeight = 0;
    int transmitterHeight = 150;
    int receiverWidth = 150;
    int gridWidth = 0;
    int gridHeight = 0;

    std::unique_ptr<XScrollWindow> overviewWindow;
    std::unique_ptr<XDanteOverviewEditor> overviewEditor;
    std::unique_ptr<juce::Label> overviewHint;
    std::unique_ptr<juce::Label> interfaceLabel;
    std::unique_ptr<juce::Label> detailHint;
    std::unique_ptr<XRotatableLabel> titleLabel;
    std::unique_ptr<juce::ComboBox> interfaceBox;
    std::unique_ptr<XRotatableLabel> transmitLabel;
    std::unique_ptr<juce::ResizableBorderComponent> transmitterResizer;
    std::unique_ptr<juce::ComponentBoundsConstrainer> transmitterLimits;
    std::unique_ptr<XScrollWindow> transmitterWindow;
    std::unique_ptr<XRotatableLabel> receiveLabel;
    std::unique_ptr<juce::ResizableBorderComponent> receiverResizer;
    std::unique_ptr<juce::ComponentBoundsConstrainer> receiverLimits;
    std::unique_ptr<XScrollWindow> receiverWindow;
    std::unique_ptr<XScrollWindow> gridWindow;
    std::unique_ptr<XDanteHorTransmitterEditor> transmitterEditor;
    std::unique_ptr<XDanteVerReceiverEditor> receiverEditor;
    std::unique_ptr<XDanteDetailConnectionEditor> gridEditor;
    std::unique_ptr<XDanteConnectionDetailContainer> deviceContainer;
    std::unique_ptr<juce::DrawablePath> frame;
    std::unique_ptr<juce::ImageButton> minimiseButton;
    std::unique_ptr<juce::ImageButton> resumeButton;

private:
    static bool xisOnline (const XProxyPhysicalDevice& device);
    std::unique_ptr<XScrollWindow> xmakeScrollWindow (juce::Component& shown, bool scrollBars);
    void xbuildListedDevice (XProxyPhysicalDevice& device);
    XDanteConnectionDetailDevice* xfindListed (juce::int64 key) const;
    void xcloseUp();
    void xsetHints (int overviewRow, int detailRow);
    void xreselectPrimary();
    void xshowChoiceResult (bool sent, const juce::String& failure);

    juce::String primaryInterfaceName;       // the last primary the Dante layer reported; message-manager lock

    JUCE_DECLARE_NON_COPYABLE (XDanteConnectionViewPanel)
};
