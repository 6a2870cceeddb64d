#include "XNVDeviceGUIComponent.h"

#include "XNVDanteDeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/XProxyPhysicalDevice.h>

namespace
{
    // The tile kinds of the devices that have a DSP window, and of the
    // fixed-design I/O device that has a simple one.
    bool xNVDeviceGUIComponentIsDSPTile (KavrelObjectID id)
    {
        return id == 410002 || id == 410008 || id == 410013;
    }

    constexpr const char* xNVDeviceGUIComponentNames[] =
    {
        "XNVDeviceGUIComponent", "XNVOstrevinDeviceGUIComponent", "XNVOstrevinDSPDeviceGUIComponent",
        "XNVOstrevinMiniDeviceGUIComponent", "XNVOstrevinTouchDeviceGUIComponent", "XNVOstrevinPCDeviceGUIComponent",
        "XNVOstrevinSMDeviceGUIComponent", "XNVPelmorDSPDeviceGUIComponent",
        "XNVPelmorControlDeviceGUIComponent", "XNVQB770DeviceGUIComponent", "XNVDravoDeviceGUIComponent",
        "XNVPelmorZNBIODeviceGUIComponent", "XNVHalvercottDSPDeviceGUIComponent",
    };

    XBaseObject* xNVDeviceGUIComponentMake (const void* extra)
    {
        auto* model = static_cast<XBaseObject*> (const_cast<void*> (extra));
        return new XNVDeviceGUIComponent (dynamic_cast<XComponent*> (model));
    }
}

XNVDeviceGUIComponent::XNVDeviceGUIComponent (XComponent* m) : XGUINamedComponent (m)
{
    namePosition = 0;
    showIcon = false;
    // The tile's place is the display's; only its size is the device's.
    positionFollowsModel = false;
}

XNVDeviceGUIComponent::~XNVDeviceGUIComponent() = default;

void XNVDeviceGUIComponent::XobtainDataFromModel()
{
    XGUINamedComponent::XobtainDataFromModel();
    xupdateOpenButtonState();
}

void XNVDeviceGUIComponent::parentHierarchyChanged()
{
    XGUINamedComponent::parentHierarchyChanged();
    xupdateOpenButtonState();
}

void XNVDeviceGUIComponent::resized()
{
    XGUINamedComponent::resized();
    openButton.setBounds (70, getHeight() - 30, getWidth() - 140, 20);
}

void XNVDeviceGUIComponent::xupdateOpenButtonState()
{
    // The tile kind is known only once the factory has made the tile.
    if (XgetControlKind() != 0 && openButton.getParentComponent() == nullptr)
    {
        openButton.setButtonText (XTextTables::XlookupLabel (570));
        openButton.addListener (this);
        addAndMakeVisible (openButton);
        resized();
    }

    auto* device = XgetPhysicalDevice();
    const bool online = device != nullptr && device->XisProxyOnline();
    const bool ready = device != nullptr && device->XgetProxyReadyStatus() == (int) XDEVICE_READY;

    openButton.setEnabled (online && ready);
    openButton.setTooltip (XTooltips::XgetText (! online ? 0 : (! ready ? 1 : 4)));
}

void XNVDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button == &openButton)
        xrequestControlWindow();
}

void XNVDeviceGUIComponent::xrequestControlWindow()
{
    auto* device = XgetPhysicalDevice();
    const int x = getX(), y = getY();

    if (device == nullptr)
        return;

    if (XgetControlKind() == 2)
        xcallNV ([device, x, y] (XNVDeviceGUIComponentListener& l) { l.XnvComponentSimpleDeviceOpenControlRequestHandler (device, x, y); });
    else
        xcallNV ([device, x, y] (XNVDeviceGUIComponentListener& l) { l.XnvComponentOpenControlRequestHandler (device, x, y); });
}

void XNVDeviceGUIComponent::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();

    for (auto* name : xNVDeviceGUIComponentNames)
        factory.XregisterClass (name, &xNVDeviceGUIComponentMake);

    XNVDanteDeviceGUIComponent::XregisterClass();
}

XProxyPhysicalDevice* XNVDeviceGUIComponent::XgetPhysicalDevice() const
{
    return dynamic_cast<XProxyPhysicalDevice*> (model);
}

void XNVDeviceGUIComponent::XaddNVComponentListener (XNVDeviceGUIComponentListener* listener)
{
    if (listener != nullptr)
        nvListeners.addIfNotAlreadyThere (listener);
}

void XNVDeviceGUIComponent::XremoveNVComponentListener (XNVDeviceGUIComponentListener* listener)
{
    nvListeners.removeAllInstancesOf (listener);
}

template <typename Fn>
void XNVDeviceGUIComponent::xcallNV (Fn&& fn)
{
    const auto copy = nvListeners;

    for (int i = copy.size(); --i >= 0;)
        if (nvListeners.contains (copy.getUnchecked (i)))
            fn (*copy.getUnchecked (i));
}

void XNVDeviceGUIComponent::XsetDeviceFlashingState (XBaseObject* device)
{
    auto* own = XgetPhysicalDevice();
    auto* proxy = own != nullptr ? own->XgetDeviceProxy() : nullptr;

    if (own != nullptr && device == static_cast<XBaseObject*> (own))
    {
        if (flashing)
            return;

        flashing = proxy != nullptr && proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_FLASH_PANEL, juce::var (true));
    }
    else if (flashing)
    {
        if (proxy != nullptr)
            proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_FLASH_PANEL, juce::var (false));

        flashing = false;
    }
    else
    {
        return;
    }

    repaint();
}

int XNVDeviceGUIComponent::XgetControlKind() const
{
    if (xNVDeviceGUIComponentIsDSPTile (objectID))
        return 1;

    return objectID == 410012 ? 2 : 0;
}

bool XNVDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* device = XgetPhysicalDevice();

    if (menu == nullptr || device == nullptr)
        return false;

    const bool online = device->XisProxyOnline();
    menu->addItem (XMENU_LOCATE, XTextTables::XlookupLabel (flashing ? 34 : 33), online);

    menu->addSeparator();
    menu->addItem (XMENU_DELETE, XTextTables::XlookupLabel (38), ! online);
    return true;
}

void XNVDeviceGUIComponent::XperformPopupAction (int id)
{
    auto* device = XgetPhysicalDevice();

    switch (id)
    {
        case 0:
            break;

        case XMENU_LOCATE:
            // A second choice while flashing stops it: the display tells every
            // flashing tile of another device to stop.
            xcallNV ([device, this] (XNVDeviceGUIComponentListener& l)
                     { l.XnvComponentLocateDeviceRequestHandler (flashing ? nullptr : device); });
            break;

        case XMENU_OPEN_CONTROL:
            xrequestControlWindow();
            break;

        case XMENU_DELETE:
            xcallNV ([this] (XNVDeviceGUIComponentListener& l) { l.XnvComponentDeleteRequestHandler (this); });
            break;

        default:
            XLogger::Xlog (XLOG_ERROR, "XNVDeviceGUIComponent::XperformPopupAction: invalid menu id " + juce::String (id));
            break;
    }
}

void XNVDeviceGUIComponent::paint (juce::Graphics& g)
{
    auto* device = XgetPhysicalDevice();
    const bool online = device != nullptr && device->XisProxyOnline();
    auto area = getLocalBounds().toFloat().reduced (1.5f);

    g.setColour (online ? juce::Colour (0xfff7f9fc) : juce::Colour (0xffe6e6e6));
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (selected ? juce::Colour (0xff2f6fd6) : juce::Colour (0xff9a9a9a));
    g.drawRoundedRectangle (area, 8.0f, selected ? 3.0f : 1.0f);

    g.setColour (online ? juce::Colour (0xff2e9e44) : juce::Colour (0xff9a9a9a));
    g.fillEllipse (14.0f, 16.0f, 12.0f, 12.0f);

    if (flashing)
    {
        g.setColour (juce::Colour (0xffe0a000));
        g.drawEllipse (10.0f, 12.0f, 20.0f, 20.0f, 2.0f);
    }

    if (device == nullptr)
        return;

    juce::String address;

    if (auto* proxy = device->XgetDeviceProxy())
        address = proxy->XgetDeviceIPAddressString();

    g.setColour (online ? juce::Colours::black : juce::Colour (0xff707070));
    g.setFont (juce::Font (17.0f, juce::Font::bold));
    g.drawText (device->compName, 36, 10, getWidth() - 46, 24, juce::Justification::centredLeft, true);
    g.setFont (juce::Font (14.0f));
    g.drawText (device->XgetIdentityModelName(), 16, 48, getWidth() - 32, 20, juce::Justification::centredLeft, true);
    g.drawText (address, 16, 72, getWidth() - 32, 20, juce::Justification::centredLeft, true);
    g.drawText (juce::String::toHexString ((juce::int64) device->XgetIdentityID()).paddedLeft ('0', 16).toUpperCase(),
                16, 96, getWidth() - 32, 20, juce::Justification::centredLeft, true);
}
