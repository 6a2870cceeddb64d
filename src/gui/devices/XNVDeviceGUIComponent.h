#pragma once

#include "XNVDeviceGUIComponentListener.h"
#include "XNVDeviceTileActions.h"

#include <gui/twins/XGUINamedComponent.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

#include <functional>

class XOstrevinDeviceProxy;
class XOstrevinPhysicalDevice;

//==============================================================================
/**
    The network-view tile of one physical device (its model), 320 by 160
    pixels: the device's name in a bar with the online lamp over its left end,
    the device picture, five identity lines (MAC, IP, model, maker, version),
    and what the device reports about itself: busy, muted, flashing, firmware
    recovery, sampling-rate conflict, failed upgrade, amplifier faults,
    temperature, configuration loading and load errors, and its ready state.

    The tile follows the device as one of its status listeners from
    construction to destruction. Both status words are applied only when they
    differ from the word applied last, so an unchanged report costs nothing.
    Child components are made once and only shown or removed afterwards.

    The Identify button asks the display to locate the device (its front
    panel flashes, every other device's stops). The tiles of processors,
    wall-plate I/O devices and the Halvercott DSP also carry an "Open Device
    Configuration" button asking for the device's control window.

    The base menu offers only the removal of an offline device; the family
    tiles append their items first (XNVOstrevinDeviceGUIComponent).

    Message thread only.
*/
class XNVDeviceGUIComponent : public XGUINamedComponent,
                              public XPhysicalDeviceStatusDetailListener,
                              public juce::Button::Listener
{
public:
    static constexpr int C_tileWidth = 320;
    static constexpr int C_tileHeight = 160;
    /** The tallest device picture that leaves the five identity lines above
        the foot button (name bar 17, picture with 3 above and below, 5 x 15). */
    static constexpr int C_pictureHeight = 32;

    /** The status-word bits the tile shows. */
    enum XStatusBit : juce::uint32
    {
        XSTATUS_BUSY            = 0x1,
        XSTATUS_FLASHING        = 0x2,
        XSTATUS_MUTED           = 0x4,
        XSTATUS_TEMP_CRITICAL   = 0x8,
        XSTATUS_LOADING         = 0x20,
        XSTATUS_FW_RECOVERY     = 0x800,
        XSTATUS_SAMPLING_ERROR  = 0x1000,
        XSTATUS_UPGRADE_FAILED  = 0x2000,
        XSTATUS_AMP_WARNING     = 0xBC000,
        XSTATUS_AMP_TEMP_SHUTDOWN = 0x40000,
        XSTATUS_AMP_FAULT_SHUTDOWN = 0x100000,
        XSTATUS_DANTE_ERROR     = 0x200000,
        XSTATUS_TEMP_INFO       = 0x400000,
        XSTATUS_TEMP_WARNING    = 0x800000
    };

    /** The local status-word bits the tile shows. */
    enum XLocalStatusBit : juce::uint32
    {
        XLOCAL_PROGRESS         = 0x1,
        XLOCAL_CONFIG_ERROR     = 0x40
    };

    /** The icon row, left to right. */
    enum XIcon
    {
        XICON_MUTED = 0, XICON_CLOCK_OK, XICON_CLOCK_ERROR, XICON_FW_OUTDATED, XICON_UPGRADE_FAILED,
        XICON_FW_INCOMPATIBLE, XICON_AMP_WARNING, XICON_AMP_SHUTDOWN, XICON_TEMP_INFO,
        XICON_TEMP_WARNING, XICON_TEMP_CRITICAL,
        XICON_COUNT
    };

    /** The menu item ids, the same in every tile. XMENU_OPEN_CONTROL is the
        configuration button's request; of the menus only the Halvercott
        tile's offers it. */
    enum
    {
        XMENU_LOGIN = 1, XMENU_LOGOUT = 2, XMENU_SETUP = 3, XMENU_FIRMWARE = 4, XMENU_IO_CARDS_ALL = 5,
        XMENU_IO_CARD_SINGLE = 6, XMENU_FRONT_PANEL_FW = 7, XMENU_MUTE = 8, XMENU_UNMUTE = 9,
        XMENU_FLASH = 10, XMENU_STOP_FLASH = 11, XMENU_EXPORT_DESIGN = 12, XMENU_CLEAR_DATA = 13,
        XMENU_REBOOT = 14, XMENU_DELETE = 15, XMENU_USB_RECOVERY = 16, XMENU_SYNC_CLOCK = 17,
        XMENU_FW_RECOVERY = 18, XMENU_RESYNC = 21, XMENU_RECONNECT_WAN = 22, XMENU_RECOVERY_BOOT = 23,
        XMENU_OPEN_CONTROL = 1000
    };

    /** Joins the device's status listeners and loads its picture when model
        is a physical device. */
    explicit XNVDeviceGUIComponent (XComponent* model);

    /** Leaves the device's status listeners (when it still lives). */
    ~XNVDeviceGUIComponent() override;

    /** The tile's device, or null (no model, or the model went). */
    XProxyPhysicalDevice* XgetPhysicalDevice() const;

    /** Appends listener unless null or listed; not owned. */
    void XaddNVComponentListener (XNVDeviceGUIComponentListener* listener);
    void XremoveNVComponentListener (XNVDeviceGUIComponentListener* listener);
    bool XhasNVComponentListener (XNVDeviceGUIComponentListener* listener) const { return nvListeners.contains (listener); }

    /** Locating: on the target's own tile starts its front-panel flashing
        unless it flashes already; on any other tile stops its device's
        flashing when it flashes. Only for devices of the maker's lines with
        their own proxy; the tile's state follows the device's next report. */
    void XsetDeviceFlashingState (XBaseObject* target);

    /** Bit 1 of the status word last applied. */
    bool XisFlashing() const noexcept    { return lastStatusWord != 0xFFFFFFFFu && (lastStatusWord & XSTATUS_FLASHING) != 0; }

    juce::uint32 XgetLastStatusWord() const noexcept        { return lastStatusWord; }
    juce::uint32 XgetLastLocalStatusWord() const noexcept   { return lastLocalStatusWord; }

    //==============================================================================
    /** The named twin's initialisation; the display places and sizes the
        tile, and the first refresh applies the device's words whatever
        they are. */
    void XobjectInitialize() override;

    /** Appends a separator and "Remove Device From Designer" unless the
        device is online. */
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    /** Applies changed status words, the Identify rule, then the named twin's
        refresh. */
    void XobtainDataFromModel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Item 3 first (the family tiles open the setup dialog), then the
        display's double-click request. */
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** Every child the tile shows hands a right click on it to the tile: its
        menu opens over a label, an icon or a greyed button as it does over
        the bare ground. */
    void childrenChanged() override;

    //==============================================================================
    /** @name Device status (message thread) */
    void XdeviceOnlineStatusChangedHandler (XPhysicalDevice*, bool) override;
    void XdeviceReadyStatusChangedHandler (XPhysicalDevice* device, int status) override;
    void XdeviceStatusFlagChangedHandler (XPhysicalDevice*) override;
    void XdeviceLocalStatusFlagChangedHandler (XPhysicalDevice*) override;
    void XdeviceNetworkTestResultChangedHandler (XPhysicalDevice*) override;
    /** The tile forgets the device; the display removes the tile. */
    void XdeviceDestroyedHandler (XPhysicalDevice* device) override;

    /** Shows what word says (overlays, icons, labels and their tooltips);
        nothing when word is the word applied last. */
    virtual void xupdateDeviceStatusFlag (unsigned int word);

    /** The progress bar (bit 0) and "Config. Load Error" (bit 6); nothing
        when word is the word applied last. */
    virtual void xupdateDeviceLocalStatusFlag (unsigned int word);

    //==============================================================================
    /** @name What the tile shows, for its owner and tests */
    /** The icon's component; shown while it is a child of the tile. */
    juce::ImageComponent& XgetIcon (XIcon which)     { return icons[which]; }
    juce::ImageComponent& XgetBusyPicture()          { return busyPicture; }
    juce::Label& XgetReadyLabel()                    { return readyLabel; }
    juce::Label& XgetTopRightLabel()                 { return topRightLabel; }
    juce::Label& XgetStatusLabel()                   { return statusLabel; }
    juce::Label& XgetFlashingOverlay()               { return flashingOverlay; }
    juce::Label& XgetRecoveryOverlay()               { return recoveryOverlay; }
    juce::TextButton& XgetIdentifyButton()           { return identifyButton; }
    /** Null until local status bit 0 was first seen. */
    juce::ProgressBar* XgetProgressBar() const       { return progressBar.get(); }

    /** True when the component is shown on the tile. */
    bool XisShown (const juce::Component& c) const   { return c.getParentComponent() == this && c.isVisible(); }

    /** The five identity lines as painted, caption and value. */
    virtual juce::StringArray XgetIdentityLine (int index) const;

    /** A boolean attribute ("FLASH", "MUTE", "CHECK_CLOCK"...) of the model
        definition the device's proxy caches; false without one, or for a
        device not of the maker's lines. */
    bool XhasModelFlag (const juce::String& name) const;

    /** The first y below the name bar, as last painted. */
    int XgetBodyTop() const noexcept                 { return bodyTop; }

    /** The foot button asking for the control window: a child only of the
        processor, wall-plate and Halvercott tiles, which install it and keep
        its state. */
    juce::TextButton openButton;

    /** The tile picture of an embedded picture name ("device_x_png"): its
        "device_x_tile_png" variant, else the picture itself scaled down to
        C_pictureHeight; invalid when neither exists. */
    static juce::Image XloadTilePicture (const juce::String& name);

    /** Registers every tile class of the network view under its name. */
    static void XregisterClasses();

protected:
    /** "Device Setup..." (item 3), a separator, then the generic items: the
        menu of the tiles whose only operation is their setup dialog. */
    bool xprepareSetupPopup (juce::PopupMenu* menu);

    /** Makes c visible as a child (on first use too) or takes it out. */
    void xshow (juce::Component& c, bool show);

    /** Shows the icon with image (set on first use) and tooltip, or removes it. */
    void xshowIcon (XIcon which, bool show, const juce::Image& image, const juce::String& tooltip);

    /** Sends fn to every tile listener, the last added first. */
    template <typename Fn> void xcallNV (Fn&& fn)
    {
        const auto copy = nvListeners;

        for (int i = copy.size(); --i >= 0;)
            if (nvListeners.contains (copy.getUnchecked (i)))
                fn (*copy.getUnchecked (i));
    }

    /** The device picture (invalid when the device has none). */
    juce::Image devicePicture;

    juce::uint32 lastStatusWord = 0xFFFFFFFFu;
    juce::String shownName;          ///< the device name the tile last showed
    juce::uint32 lastLocalStatusWord = 0xFFFFFFFFu;

    /** The Identify button's request; tiles with a foot button handle it
        first and hand the rest here. */
    void buttonClicked (juce::Button* button) override;

    /** The device menu of the processor and control tiles, in its fixed
        order, with the items offers() accepts and the device's model flags
        and state allow: login, setup, mute, flashing, clearing, clock,
        firmware kinds, recovery boot, USB recovery, re-synchronisation,
        wide-area reconnection, reboot. separateFirmware puts a separator
        before "Firmware update". The base items are the caller's. */
    void xappendDeviceMenu (juce::PopupMenu& menu, const std::function<bool (int)>& offers, bool separateFirmware);

    /** The model as a device of the maker's lines (both derive from the
        older line's), or null. */
    XOstrevinPhysicalDevice* xgetOstrevinDevice() const;
    /** The device's proxy when it is of those lines, else null. */
    XOstrevinDeviceProxy* xgetOstrevinProxy() const;
    /** The name of the proxy's device identity; empty without one. */
    juce::String xgetDeviceName() const;

    /** Carries out the device-menu items every processor and control tile
        handles alike on device: setup, flashing, clearing, reboot and
        wide-area reconnection. False for any other id, which stays the
        caller's. */
    bool xperformSharedDeviceItem (XOstrevinPhysicalDevice& device, int id);

    /** "Export Device Design to File ..." for a model that is a Device: the
        file chooser, then the device's design and presets written to the
        file. The chooser may run a modal loop in which the tile goes, so the
        device is looked up again after it. Nothing for another model. */
    template <class Device>
    void xexportDesignOf()
    {
        if (dynamic_cast<Device*> (model) == nullptr)
            return;

        juce::Component::SafePointer<XNVDeviceGUIComponent> tile (this);

        XNVDeviceTileActions::XexportDesign ([tile] (juce::File& file)
        {
            auto* device = tile != nullptr ? dynamic_cast<Device*> (tile->model) : nullptr;
            return device != nullptr && device->XexportDeviceSchamaticAndPresetToFile (file);
        });
    }
    /** The network update (kind 1) after the version dialog ended with
        result: the model's firmware type decides the pattern ("*.img" for
        the older line's images, "*.zip" else), the version of key's list or
        a chosen file, then the device's upgrade. A type of none, above the
        main family's, or the main family's without takesPelmorImages only
        logs under logPrefix. */
    void xupdateFirmwareFromChoice (int result, short key, bool takesPelmorImages, const juce::String& logPrefix);

    /** True while the device's firmware is being updated, asked of the
        line's own proxy (the main line's hides the older line's call). */
    bool xisFirmwareUpgrading() const;

    /** The veil over the whole tile while the device's firmware is being
        updated, with the warning not to power it off. */
    void xpaintFirmwareUpdateVeil (juce::Graphics& g);

    /** The protection of a device of the maker's lines with a password, as
        every such tile shows it: the open lock once logged in, the shut one
        before, drawn at the tile's right edge; nothing without a password or
        such a proxy. */
    void xpaintProtection (juce::Graphics& g);

    /** The login tooltip that goes with the lock: "Successfully login to
        device already" (tooltip 32) or the locked device's (26); empty
        without a password or such a proxy. */
    void xupdateProtectionTooltip();

    /** Makes the foot button a visible child, "Open Device Configuration",
        disabled until the tile's first state update. */
    void xinstallOpenButton();
    void xsetOpenButtonState (bool enabled, const juce::String& tooltip);

    /** Asks every tile listener, the last added first, for the device's
        control window (simple: the fixed-design window) at the tile. */
    void xrequestControlWindow (bool simple);

private:
    void xupdateIdentifyButton();
    static void xstyleOverlay (juce::Label& overlay, const juce::String& text);
    static void xstyleLabel (juce::Label& label, const juce::String& text, const juce::String& tooltip,
                             juce::Colour background, juce::Colour foreground);
    bool xisOnDeviceSubnet (XPhysicalDevice* device) const;
    juce::uint32 xreadStatusWord() const;
    juce::uint32 xreadLocalStatusWord() const;

    /** Opens the tile's menu for a right click on one of its children; an
        enabled button keeps its own clicks. Message thread. */
    struct XMenuRelay : public juce::MouseListener
    {
        explicit XMenuRelay (XNVDeviceGUIComponent& t) : tile (t) {}
        void mouseDown (const juce::MouseEvent& e) override;
        XNVDeviceGUIComponent& tile;
    };

    XMenuRelay menuRelay { *this };

    juce::Array<XNVDeviceGUIComponentListener*> nvListeners;
    XProxyPhysicalDevice* statusDevice = nullptr;   ///< the device whose list holds the tile
    int bodyTop = 0;

    juce::ImageComponent busyPicture;
    juce::ImageComponent icons[XICON_COUNT];
    juce::Label readyLabel, topRightLabel, statusLabel, flashingOverlay, recoveryOverlay;
    std::unique_ptr<juce::ProgressBar> progressBar;
    double progressValue = 0.0;     ///< the bar's value; a copy, so the bar never reads a replaced identity
    juce::TextButton identifyButton;
    bool readyLabelMade = false;

    JUCE_DECLARE_NON_COPYABLE (XNVDeviceGUIComponent)
};
