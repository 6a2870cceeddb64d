/*
 * Draws a device as a tile and keeps it in step with two status words, the device's own and a
 * local one. The listener handlers and XobtainDataFromModel read the words, compare them with the
 * last ones seen and, on a change, add or remove child components through xshow; resized then
 * places whatever is showing, while picture, identity rows and online lamp are painted. Menus are
 * built here for derived tiles too, and choices come back through XperformPopupAction or
 * xperformSharedDeviceItem. Requests that need the display, such as locate, delete or open a
 * control window, go out to the listeners through xcallNV.
 */
#include "XNVDeviceGUIComponent.h"

#include "XNVDanteDeviceGUIComponent.h"
#include "XNVDeviceTileActions.h"
#include "XNVOstrevinDeviceGUIComponent.h"
#include "XNVQB770DeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinMaker.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>

namespace
{
    // The kinds without a class of their own show the generic tile.
    constexpr const char* xNVDeviceGUIComponentNames[] =
    {
        "XNVDeviceGUIComponent",
    };

    // The icon row's pictures in row order, with their sizes.
    struct XNVDeviceGUIComponentIconPicture
    {
        // The rows hold addresses, not values: the table is filled once, while the sizes behind
        // the pointers are read at each layout.
        const juce::Image* image;
        const int* width;
        const int* height;
    };

    // icon must lie in 0 to XICON_COUNT - 1; there is no range check.
    XNVDeviceGUIComponentIconPicture xNVDeviceGUIComponentIconPicture (int icon)
    {
        using C = XGUIConstant;
        // The rows are matched to XIcon by position alone. A new icon needs its row at the same
        // place: a row left out at the end stays filled with null pointers, which resized would
        // dereference, and one out of order gives another icon's size.
        static const XNVDeviceGUIComponentIconPicture pictures[XNVDeviceGUIComponent::XICON_COUNT] =
        {
            { &C::C_deviceMuteImageData,       &C::C_deviceMuteImageWidth,       &C::C_deviceMuteImageHeight },
            { &C::C_deviceClockOKImageData,    &C::C_deviceClockOKImageWidth,    &C::C_deviceClockOKImageHeight },
            { &C::C_deviceClockErrorImageData, &C::C_deviceClockErrorImageWidth, &C::C_deviceClockErrorImageHeight },
            { &C::C_warningIconImageData,      &C::C_warningIconImageWidth,      &C::C_warningIconImageHeight },
            { &C::C_warningIconImageData,      &C::C_warningIconImageWidth,      &C::C_warningIconImageHeight },
            { &C::C_errorIconImageData,        &C::C_errorIconImageWidth,        &C::C_errorIconImageHeight },
            { &C::C_warningIconImageData,      &C::C_warningIconImageWidth,      &C::C_warningIconImageHeight },
            { &C::C_errorIconImageData,        &C::C_errorIconImageWidth,        &C::C_errorIconImageHeight },
            { &C::C_heatInfoIconImageData,     &C::C_heatInfoIconImageWidth,     &C::C_heatInfoIconImageHeight },
            { &C::C_heatWarningIconImageData,  &C::C_heatWarningIconImageWidth,  &C::C_heatWarningIconImageHeight },
            { &C::C_heatErrorIconImageData,    &C::C_heatErrorIconImageWidth,    &C::C_heatErrorIconImageHeight },
        };

        return pictures[icon];
    }

}

//==============================================================================
XNVDeviceGUIComponent::XNVDeviceGUIComponent (XComponent* m) : XGUINamedComponent (m)
{
    namePosition = 1;
    showIcon = false;
    // The display places and sizes the tile; the device does not.
    positionFollowsModel = false;
    // Both flags are set to false again in XobjectInitialize, after the base class has run its own
    // initialisation.
    sizeFollowsModel = false;

    identifyButton.setButtonText (XTextTables::XlookupLabel (958));
    identifyButton.setTooltip (XTooltips::XgetText (221));
    identifyButton.addListener (this);

    if (auto* device = XgetPhysicalDevice())
    {
        // Remembers where this tile is registered as a listener. The destructor unregisters
        // through this pointer and not through the model, and XdeviceDestroyedHandler clears it
        // when the device goes first.
        statusDevice = device;
        device->XaddStatusListener (this);

        devicePicture = XloadTilePicture (device->XgetDeviceImageName());
    }
}

// Turns a resource name into a picture no taller than C_pictureHeight. A name such as "abc_png" is
// first tried as "abc_tile_png" and then as it stands; a name without that ending goes straight to
// the second try. An empty or unknown name yields an invalid image, which paint takes as no
// picture.
juce::Image XNVDeviceGUIComponent::XloadTilePicture (const juce::String& name)
{
    auto load = [] (const juce::String& resource)
    {
        int size = 0;
        const char* data = resource.isNotEmpty() ? BinaryData::getNamedResource (resource.toRawUTF8(), size) : nullptr;
        return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
    };

    // The tile's own smaller picture first; the catalogue picture is drawn
    // on the canvas and would push the identity lines under the foot button.
    auto picture = name.endsWith ("_png") ? load (name.dropLastCharacters (4) + "_tile_png") : juce::Image();

    // Reached both when the name has no "_png" ending and when no smaller tile picture exists for
    // it.
    if (! picture.isValid())
        picture = load (name);

    // Only taller pictures are scaled, never smaller ones enlarged. The width shrinks in
    // proportion by integer division, and jmax keeps a very narrow picture at least one pixel
    // wide.
    if (picture.isValid() && picture.getHeight() > C_pictureHeight)
        picture = picture.rescaled (juce::jmax (1, picture.getWidth() * C_pictureHeight / picture.getHeight()), C_pictureHeight,
                                    juce::Graphics::highResamplingQuality);

    return picture;
}

XNVDeviceGUIComponent::~XNVDeviceGUIComponent()
{
    // Null here means there was no device or it has already been destroyed, so there is nothing
    // left to unregister from.
    if (statusDevice != nullptr)
        statusDevice->XremoveStatusListener (this);

    identifyButton.removeListener (this);
    openButton.removeListener (this);

    // A member taken out of the tile keeps the relay in its list; it goes
    // with the tile and hears nothing more.
    for (auto* child : getChildren())
        child->removeMouseListener (&menuRelay);
}

void XNVDeviceGUIComponent::XobjectInitialize()
{
    XGUINamedComponent::XobjectInitialize();
    positionFollowsModel = false;
    sizeFollowsModel = false;
    // All ones stands for "no word seen yet". Any other word read from the device differs from it,
    // so the first read below runs both update methods in full even when the device reports 0.
    lastStatusWord = 0xFFFFFFFFu;
    lastLocalStatusWord = 0xFFFFFFFFu;

    // A new tile shows what its device reports at once, not at its next change.
    if (XgetPhysicalDevice() != nullptr)
        XobtainDataFromModel();
}

XProxyPhysicalDevice* XNVDeviceGUIComponent::XgetPhysicalDevice() const
{
    // Null when the tile has no model or the model is another kind of object; callers test for
    // this each time.
    return dynamic_cast<XProxyPhysicalDevice*> (model);
}

//==============================================================================
juce::uint32 XNVDeviceGUIComponent::xreadStatusWord() const
{
    // Without a device the word reads as 0, that is, no flag set.
    auto* device = XgetPhysicalDevice();
    return device != nullptr ? device->XgetIdentityStatusFlags() : 0;
}

juce::uint32 XNVDeviceGUIComponent::xreadLocalStatusWord() const
{
    auto* device = XgetPhysicalDevice();
    return device != nullptr ? device->XgetIdentityLocalStatusFlags() : 0;
}

// Brings the whole tile up to date from the device: name, both status words, then the locate
// button. The status word goes first, because the local word's update looks at lastStatusWord to
// decide what the shared status label shows.
void XNVDeviceGUIComponent::XobtainDataFromModel()
{
    if (auto* device = XgetPhysicalDevice())
    {
        // A window opened from the tile is titled with the device's name;
        // the display passes a new name on to whoever titled one.
        if (device->compName != shownName)
        {
            // Stored before the listeners are called, so a refresh that one of them sets off finds
            // the name unchanged and does not announce it again.
            shownName = device->compName;
            xcallNV ([device] (XNVDeviceGUIComponentListener& l) { l.XnvComponentRenamedHandler (device); });
        }

        if (const auto word = xreadStatusWord(); word != lastStatusWord)
            xupdateDeviceStatusFlag (word);

        if (const auto word = xreadLocalStatusWord(); word != lastLocalStatusWord)
            xupdateDeviceLocalStatusFlag (word);

        // Called even if no word changed, since the button also depends on the model flag.
        xupdateIdentifyButton();
    }

    XGUINamedComponent::XobtainDataFromModel();
}

// The button shows only on models with the FLASH flag, and gives way while the device is flashing.
// Before the first status word arrives lastStatusWord is all ones, which includes the flashing
// bit, so the button stays hidden until the state is known.
void XNVDeviceGUIComponent::xupdateIdentifyButton()
{
    const bool canFlash = XhasModelFlag ("FLASH");

    xshow (identifyButton, canFlash && (lastStatusWord & XSTATUS_FLASHING) == 0);
}

// Only an XOstrevinPhysicalDevice has model flags. For other devices each flag counts as missing,
// which keeps flag-dependent menu items and the locate button away.
bool XNVDeviceGUIComponent::XhasModelFlag (const juce::String& name) const
{
    auto* device = dynamic_cast<XOstrevinPhysicalDevice*> (model);
    return device != nullptr && device->XgetModelFlag (name);
}

// Shows a child by adding it and hides it by taking it out of the tile, so a hidden one is no
// longer among the children. Both directions can be repeated without effect. Adding a child also
// triggers childrenChanged, which connects it to the menu relay.
void XNVDeviceGUIComponent::xshow (juce::Component& c, bool show)
{
    if (show)
    {
        if (c.getParentComponent() != this)
            addChildComponent (c);

        c.setVisible (true);
    }
    else if (c.getParentComponent() == this)
    {
        // The parent test above matters: a component that was never added, or sits elsewhere, is
        // left alone.
        removeChildComponent (&c);
    }
}

//==============================================================================
void XNVDeviceGUIComponent::xstyleOverlay (juce::Label& overlay, const juce::String& text)
{
    overlay.setText (text, juce::dontSendNotification);
    overlay.setFont (juce::Font (25.0f));
    overlay.setJustificationType (juce::Justification::centred);
    overlay.setColour (juce::Label::textColourId, juce::Colours::lime);
    // Alpha 0x80 is 128 of 255, about half, so the tile stays visible beneath the text.
    overlay.setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    // Clicks reach the tile under the overlay, so its menu still opens.
    overlay.setInterceptsMouseClicks (false, false);
}

void XNVDeviceGUIComponent::xstyleLabel (juce::Label& label, const juce::String& text, const juce::String& tooltip,
                                         juce::Colour background, juce::Colour foreground)
{
    label.setText (text, juce::dontSendNotification);
    label.setTooltip (tooltip);
    label.setColour (juce::Label::backgroundColourId, background);
    label.setColour (juce::Label::textColourId, foreground);
}

void XNVDeviceGUIComponent::xshowIcon (XIcon which, bool show, const juce::Image& image, const juce::String& tooltip)
{
    auto& icon = icons[which];

    if (show)
    {
        // The picture is set once and kept, as an icon slot keeps the same one. The tooltip is set
        // at each call because the amplifier texts change with the status word.
        if (! icon.getImage().isValid())
            icon.setImage (image);

        icon.setTooltip (tooltip);
    }

    xshow (icon, show);
}

// Applies a new status word to the children. An equal word returns at once, so a caller that wants
// the full update repeated must first reset lastStatusWord, as XobjectInitialize does.
void XNVDeviceGUIComponent::xupdateDeviceStatusFlag (unsigned int word)
{
    if (word == lastStatusWord)
        return;

    // Must be stored before the children are handled: xupdateIdentifyButton below reads the
    // flashing bit from lastStatusWord, not from the parameter.
    lastStatusWord = word;
    using C = XGUIConstant;

    // The busy picture is loaded on the first busy word only and reused afterwards.
    if ((word & XSTATUS_BUSY) != 0 && ! busyPicture.getImage().isValid())
    {
        busyPicture.setImage (C::C_deviceBusyImageData);
        busyPicture.setTooltip (XTooltips::XgetText (27));
    }

    xshow (busyPicture, (word & XSTATUS_BUSY) != 0);
    xshowIcon (XICON_MUTED, (word & XSTATUS_MUTED) != 0, C::C_deviceMuteImageData, XTooltips::XgetText (28));

    if ((word & XSTATUS_FLASHING) != 0)
        xstyleOverlay (flashingOverlay, "Flashing");

    xshow (flashingOverlay, (word & XSTATUS_FLASHING) != 0);
    // The button depends on the flashing bit, so it has to follow the overlay here: one appears as
    // the other goes.
    xupdateIdentifyButton();

    if ((word & XSTATUS_FW_RECOVERY) != 0)
        xstyleOverlay (recoveryOverlay, "FW Recovery");

    xshow (recoveryOverlay, (word & XSTATUS_FW_RECOVERY) != 0);

    if ((word & XSTATUS_SAMPLING_ERROR) != 0)
        xstyleLabel (topRightLabel, XTextTables::XlookupLabel (806), XTooltips::XgetText (185),
                     juce::Colours::red, juce::Colours::white);

    xshow (topRightLabel, (word & XSTATUS_SAMPLING_ERROR) != 0);
    xshowIcon (XICON_UPGRADE_FAILED, (word & XSTATUS_UPGRADE_FAILED) != 0, C::C_warningIconImageData, XTooltips::XgetText (217));

    // One line of tooltip per bit set. A word holding 0x84000, for instance, has 0x4000 and
    // 0x80000 set and gives "Amp DC voltage fault" followed by "Amp over temp warning". Whether
    // the icon shows is decided by XSTATUS_AMP_WARNING, not by this text.
    juce::String amp;

    if ((word & 0x4000) != 0)   amp << "Amp DC voltage fault\n";
    if ((word & 0x8000) != 0)   amp << "Amp over current fault\n";
    if ((word & 0x10000) != 0)  amp << "Amp over voltage fault\n";
    if ((word & 0x20000) != 0)  amp << "Amp under voltage fault\n";
    if ((word & 0x80000) != 0)  amp << "Amp over temp warning\n";

    xshowIcon (XICON_AMP_WARNING, (word & XSTATUS_AMP_WARNING) != 0, C::C_warningIconImageData, amp);
    xshowIcon (XICON_TEMP_INFO, (word & XSTATUS_TEMP_INFO) != 0, C::C_heatInfoIconImageData, XTooltips::XgetText (231));
    xshowIcon (XICON_TEMP_WARNING, (word & XSTATUS_TEMP_WARNING) != 0, C::C_heatWarningIconImageData, XTooltips::XgetText (232));
    xshowIcon (XICON_TEMP_CRITICAL, (word & XSTATUS_TEMP_CRITICAL) != 0, C::C_heatErrorIconImageData, XTooltips::XgetText (233));

    juce::String shutdown;

    if ((word & XSTATUS_AMP_TEMP_SHUTDOWN) != 0)   shutdown << "Amp over temp fault. Shutdown!\n";
    if ((word & XSTATUS_AMP_FAULT_SHUTDOWN) != 0)  shutdown << "Amp fault shutdown\n";

    // Here the text itself decides: either shutdown flag makes it non-empty and so shows the icon,
    // and both together give two lines.
    xshowIcon (XICON_AMP_SHUTDOWN, shutdown.isNotEmpty(), C::C_errorIconImageData, shutdown);

    // The status label is shared with "Config. Load Error": a word that does
    // not report loading must not take a showing load error away.
    const bool configError = lastLocalStatusWord != 0xFFFFFFFFu && (lastLocalStatusWord & XLOCAL_CONFIG_ERROR) != 0;

    if ((word & XSTATUS_LOADING) != 0 && ! configError)
    {
        xstyleLabel (statusLabel, XTextTables::XlookupLabel (932), XTooltips::XgetText (219),
                     juce::Colours::white, juce::Colours::grey);
        xshow (statusLabel, true);
    }
    else if (! configError)
    {
        xshow (statusLabel, false);
    }

    // Children just added have no bounds yet, and the icon row closes up when one leaves, so the
    // layout is run after all changes. It places most children only while they are visible, hence
    // last.
    resized();
}

// Applies a new local word: the progress bar and the status label that it shares with the loading
// state. A load error outranks loading, and loading outranks an empty place. Example: loading
// shows label 932, a config error replaces it with 933, and a later word without the error brings
// back 932 if loading is still reported.
void XNVDeviceGUIComponent::xupdateDeviceLocalStatusFlag (unsigned int word)
{
    if (word == lastLocalStatusWord)
        return;

    lastLocalStatusWord = word;
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

    if ((word & XLOCAL_PROGRESS) != 0 && identity != nullptr)
    {
        // Made at the first progress report; later reports show and hide the same bar.
        if (progressBar == nullptr)
        {
            // juce::ProgressBar keeps a reference to progressValue and polls it, so writing the
            // member is enough to move the bar. The member has to live as long as the bar does.
            progressBar = std::make_unique<juce::ProgressBar> (progressValue);
            progressBar->setPercentageDisplay (false);
        }

        // Limited to 0 to 1 because juce::ProgressBar draws a value outside that range as progress
        // of unknown length, not as a filled share.
        progressValue = juce::jlimit (0.0, 1.0, XDeviceID::XreadShared (identity->deviceLocalProgress));
        progressBar->setTextToDisplay (identity->XgetLocalProgressText());
        xshow (*progressBar, true);
    }
    else if (progressBar != nullptr)
    {
        xshow (*progressBar, false);
    }

    if ((word & XLOCAL_CONFIG_ERROR) != 0)
    {
        xstyleLabel (statusLabel, XTextTables::XlookupLabel (933), XTooltips::XgetText (220),
                     juce::Colours::red, juce::Colours::white);
        xshow (statusLabel, true);
    }
    else if ((lastStatusWord & XSTATUS_LOADING) != 0 && lastStatusWord != 0xFFFFFFFFu)
    {
        // Loading is still reported: the shared label goes back to it.
        xstyleLabel (statusLabel, XTextTables::XlookupLabel (932), XTooltips::XgetText (219),
                     juce::Colours::white, juce::Colours::grey);
        xshow (statusLabel, true);
    }
    else
    {
        // Neither the error nor loading is reported, so nothing claims the label. The all-ones
        // start value of lastStatusWord also ends here, as its loading bit means nothing yet.
        xshow (statusLabel, false);
    }

    resized();
}

//==============================================================================
void XNVDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XPhysicalDevice*, bool)
{
    // The lamp is painted from XisProxyOnline at drawing time, so the new state passed in is not
    // needed.
    repaint();
}

void XNVDeviceGUIComponent::XdeviceNetworkTestResultChangedHandler (XPhysicalDevice*)
{
    repaint();
}

void XNVDeviceGUIComponent::XdeviceStatusFlagChangedHandler (XPhysicalDevice*)
{
    if (const auto word = xreadStatusWord(); word != lastStatusWord)
    {
        xupdateDeviceStatusFlag (word);
        // The Dante error picture is painted, not a child.
        repaint();
    }
}

void XNVDeviceGUIComponent::XdeviceLocalStatusFlagChangedHandler (XPhysicalDevice*)
{
    // The word is read again from the device; the handler only says that something may have
    // changed, and an equal word can still come with new progress.
    const auto word = xreadLocalStatusWord();

    if (word != lastLocalStatusWord)
    {
        xupdateDeviceLocalStatusFlag (word);
        repaint();
    }
    else if (progressBar != nullptr && (word & XLOCAL_PROGRESS) != 0)
    {
        // The same word with new progress: only the bar moves.
        auto* device = XgetPhysicalDevice();
        auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;

        if (auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr)
        {
            progressValue = juce::jlimit (0.0, 1.0, XDeviceID::XreadShared (identity->deviceLocalProgress));
            progressBar->setTextToDisplay (identity->XgetLocalProgressText());
        }
    }
}

// Tells whether this computer has an address in the device's subnet, which picks the wording of
// the red ready label. When the proxy, address or mask is missing the answer is true, so the text
// for a foreign subnet appears only after a real comparison. One matching local address is enough;
// an empty list gives false.
bool XNVDeviceGUIComponent::xisOnDeviceSubnet (XPhysicalDevice* device) const
{
    auto* physical = dynamic_cast<XProxyPhysicalDevice*> (device);
    auto* proxy = physical != nullptr ? physical->XgetDeviceProxy() : nullptr;

    if (proxy == nullptr)
        return true;

    const juce::uint8* ip = proxy->XgetDeviceIPAddress();
    const juce::uint8* mask = proxy->XgetDeviceSubnetMaskAddress();

    if (ip == nullptr || mask == nullptr)
        return true;

    for (const auto& text : XSystemSetting::XgetSettings().localAddressList)
    {
        juce::uint8 local[4] {};

        // An entry that cannot be converted is skipped and does not count as a mismatch for the
        // others.
        if (! XUtility::XconvertStringToIPAddress (text, local))
            continue;

        bool same = true;

        // The XOR leaves the differing bits and the mask keeps those of the network part. With
        // mask byte 240, bytes 20 and 30 differ by 10, and 10 & 240 is 0, so they match; 20 and 40
        // differ by 60, and 60 & 240 is 48, so they do not. Mask byte 0 accepts any pair.
        for (int i = 0; i < 4; ++i)
            same = same && ((local[i] ^ ip[i]) & mask[i]) == 0;

        if (same)
            return true;
    }

    return false;
}

// Status 3 gives a yellow label, 2 a red one, and other values take the label away. Status 2 is
// also the one for which xappendDeviceMenu offers XMENU_RESYNC.
void XNVDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XPhysicalDevice* device, int status)
{
    // Name and font need setting once only; text, tooltip and colours are set again below for each
    // state.
    if (! readyLabelMade)
    {
        readyLabelMade = true;
        readyLabel.setName ({});
        readyLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        xstyleLabel (readyLabel, XTextTables::XlookupLabel (784), {}, juce::Colours::yellow, juce::Colours::black);
    }

    if (status == 3)
    {
        xstyleLabel (readyLabel, XTextTables::XlookupLabel (784), XTooltips::XgetText (175),
                     juce::Colours::yellow, juce::Colours::black);
        xshow (readyLabel, true);
    }
    else if (status == 2)
    {
        // The same red state has two texts, depending on whether the device can be matched to one
        // of this computer's subnets.
        if (xisOnDeviceSubnet (device))
            xstyleLabel (readyLabel, XTextTables::XlookupLabel (782), XTooltips::XgetText (174),
                         juce::Colours::red, juce::Colours::white);
        else
            xstyleLabel (readyLabel, XTextTables::XlookupLabel (785), XTooltips::XgetText (176),
                         juce::Colours::red, juce::Colours::white);

        xshow (readyLabel, true);
    }
    else
    {
        xshow (readyLabel, false);
    }

    resized();
}

// Drops the pointer so that the destructor does not call XremoveStatusListener on a device that no
// longer exists. Another device's notice leaves it untouched.
void XNVDeviceGUIComponent::XdeviceDestroyedHandler (XPhysicalDevice* device)
{
    if (statusDevice != nullptr && static_cast<XPhysicalDevice*> (statusDevice) == device)
        statusDevice = nullptr;
}

//==============================================================================
void XNVDeviceGUIComponent::resized()
{
    // Places the children by fixed distances from the tile's edges. Most are placed only while
    // visible, so whoever shows one must call this afterwards, as the update methods do at their
    // end.
    XGUINamedComponent::resized();
    const int w = getWidth(), h = getHeight();

    if (flashingOverlay.isVisible())
        flashingOverlay.setBounds (0, 0, w, h);

    if (recoveryOverlay.isVisible())
        recoveryOverlay.setBounds (0, 0, w, h);

    // Ends 4 pixels left of the space for the Dante icon: the strip starts 100 pixels before it
    // and is 96 wide. topRightLabel and statusLabel both use it, and statusLabel is added
    // independently of the other.
    const juce::Rectangle<int> topRight (w - XGUIConstant::C_danteIconImageWidth - 100, 19, 96, 13);

    if (topRightLabel.isVisible())
        topRightLabel.setBounds (topRight);

    if (statusLabel.isVisible())
        statusLabel.setBounds (topRight);

    if (busyPicture.isVisible())
        busyPicture.setBounds ((w - XGUIConstant::C_deviceBusyImageWidth) / 2, (h - XGUIConstant::C_deviceBusyImageHeight) / 2,
                               XGUIConstant::C_deviceBusyImageWidth, XGUIConstant::C_deviceBusyImageHeight);

    // x moves on only for icons that are showing, so the row has no gaps. With the first and third
    // shown and the first 16 wide, the third starts at 8 + 16 = 24.
    int x = 8;
    const int y = h - XGUIConstant::C_deviceMuteImageHeight - 7;

    for (int i = 0; i < XICON_COUNT; ++i)
    {
        if (! XisShown (icons[i]))
            continue;

        const auto picture = xNVDeviceGUIComponentIconPicture (i);
        icons[i].setBounds (x, y, *picture.width, *picture.height);
        x += *picture.width;
    }

    if (readyLabel.isVisible())
        readyLabel.setBounds (6, 19, 61, 13);

    // Starts right of the online lamp, which paint draws from 5 to 35, and ends 3 pixels before
    // the right edge.
    if (progressBar != nullptr)
        progressBar->setBounds (37, 2, w - 40, 15);

    identifyButton.setBounds (w - 50, h - 30, 40, 20);

    // Keeps 70 pixels free on both sides, clear of the locate button. On a tile 200 wide it runs
    // from 70 to 130, and the locate button starts at 150.
    if (openButton.getParentComponent() == this)
        openButton.setBounds (70, h - 30, w - 140, 20);
}

// Returns caption and value for row 0 to 4, or an empty array without a device or for another
// index. Without a proxy the value stays empty, except for row 3, whose text comes from the device
// itself. Derived tiles override this to change what paint shows.
juce::StringArray XNVDeviceGUIComponent::XgetIdentityLine (int index) const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    static const int captions[] = { 21, 22, 23, 24, 381 };

    if (device == nullptr || index < 0 || index >= 5)
        return {};

    juce::String value;

    switch (index)
    {
        case 0:
            if (proxy != nullptr)
                value = XUtility::XconvertMacAddressToString (proxy->XgetDeviceMacAddress());
            break;

        case 1:
            // The address is followed by how it was assigned and, for a WAN device, by the remote
            // mark.
            if (proxy != nullptr)
                value = XUtility::XconvertIpAddressToString (proxy->XgetDeviceIPAddress()) + " "
                          + XLabelText::XgetText (proxy->XgetDeviceDHCPEnableFlag() ? XLABEL_DHCP_ADDRESS : XLABEL_FIXED_IP_ADDRESS)
                          + (proxy->XisWanBasedDevice() ? " " + XLabelText::XgetText (XLABEL_REMOTE_DEVICE) : juce::String());
            break;

        case 2:
            if (proxy != nullptr)
                value = proxy->XgetDeviceModelDescription();
            break;

        case 3:
            value = device->XgetDeviceVendor();
            break;

        default:
            if (proxy != nullptr)
                value = proxy->XgetDeviceVersionString();
            break;
    }

    return { XTextTables::XlookupLabel (captions[index]), value };
}

// Draws from the back forwards: the base class's part, body, picture, identity rows, then lamp.
// Without a device nothing is drawn, not even the base class's part.
void XNVDeviceGUIComponent::paint (juce::Graphics& g)
{
    auto* device = XgetPhysicalDevice();

    if (device == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    // Has to be set before the base class paints, so that its border comes out transparent.
    borderColour = juce::Colours::transparentBlack;
    XGUINamedComponent::paint (g);
    // Read after the base paint. The value is kept in bodyTop, while top itself moves down past
    // the picture.
    int top = paintOffset;
    bodyTop = top;

    g.setColour (XGUIConstant::C_networkViewDeviceColour);
    g.fillRoundedRectangle (3.0f, (float) top, (float) (w - 6), (float) (h - top - 2), 5.0f);

    if (devicePicture.isValid())
    {
        g.drawImageAt (devicePicture, (w - 6 - devicePicture.getWidth()) / 2, top + 3);

        const bool dante = device->XgetDanteAuxProxy() != nullptr || device->XisDantePhysicalDevice();

        if (dante && XGUIConstant::C_danteIconImageData.isValid())
            g.drawImageAt (XGUIConstant::C_danteIconImageData, w - XGUIConstant::C_danteIconImageData.getWidth() - 3, top + 3);

        // Aligned to the same right edge and height as the Dante icon and drawn after it, so the
        // error picture lies on top.
        if ((xreadStatusWord() & XSTATUS_DANTE_ERROR) != 0 && XGUIConstant::C_danteErrorIconImageData.isValid())
            g.drawImageAt (XGUIConstant::C_danteErrorIconImageData, w - XGUIConstant::C_danteErrorIconImageData.getWidth() - 3, top + 3);

        // Without a picture the rows start directly at the body's top.
        top += devicePicture.getHeight() + 6;
    }

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));

    for (int k = 0; k < 5; ++k)
    {
        // Indexing a juce::StringArray beyond its end gives an empty string, so an override that
        // returns a short or empty array leaves the row blank.
        const auto line = XgetIdentityLine (k);
        const int y = top + 15 * k;
        g.setColour (juce::Colours::lightgrey);
        g.drawText (line[0], 3, y, 90, 15, juce::Justification::centredRight, true);
        g.setColour (juce::Colours::white);
        g.drawText (line[1], 98, y, w - 97, 15, juce::Justification::centredLeft, true);
    }

    const bool online = device->XisProxyOnline();
    g.setColour (online ? juce::Colours::green : juce::Colours::red);
    g.fillRoundedRectangle (5.0f, 3.0f, 30.0f, 13.0f, 5.0f);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (XTextTables::XlookupLabel (online ? 25 : 26), 6, 3, 26, 13, juce::Justification::centred, false);
}

// Draws the open lock once the password is accepted and the closed one until then; a device
// without a password gets neither.
void XNVDeviceGUIComponent::xpaintProtection (juce::Graphics& g)
{
    auto* device = xgetOstrevinDevice();

    // A null device also gives a null proxy, so the first test guards the device call after it.
    if (xgetOstrevinProxy() == nullptr || ! device->XisDeviceHasPassword())
        return;

    const int w = getWidth(), h = getHeight();

    if (device->XisDevicePasswordValid())
    {
        if (XGUIConstant::C_unlockImageData.isValid())
            g.drawImageAt (XGUIConstant::C_unlockImageData, w - XGUIConstant::C_unlockImageWidth - 5,
                           h - XGUIConstant::C_unlockImageHeight - 30);
    }
    else if (XGUIConstant::C_lockImageData.isValid())
    {
        g.drawImageAt (XGUIConstant::C_lockImageData, w - XGUIConstant::C_lockImageWidth - 5,
                       h - XGUIConstant::C_lockImageHeight - 35);
    }
}

// Follows the same conditions as xpaintProtection, so tooltip and lock picture agree as long as
// both are refreshed. The tooltip is cleared when no password is set, or an earlier one would
// remain.
void XNVDeviceGUIComponent::xupdateProtectionTooltip()
{
    auto* device = xgetOstrevinDevice();

    if (device == nullptr)
        return;

    if (xgetOstrevinProxy() == nullptr || ! device->XisDeviceHasPassword())
        setTooltip ({});
    else
        setTooltip (XTooltips::XgetText (device->XisDevicePasswordValid() ? 32 : 26));
}

// Covers everything drawn before it with white at alpha 0xB2, 178 of 255 or about 70 percent, so
// it belongs after the tile's other painting.
void XNVDeviceGUIComponent::xpaintFirmwareUpdateVeil (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white.withAlpha ((juce::uint8) 0xB2));
    g.setColour (juce::Colours::red);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    g.drawFittedText (XTextTables::XlookupLabel (624), getLocalBounds(), juce::Justification::centred, 10);
}

//==============================================================================
void XNVDeviceGUIComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double click counts as choosing the setup item. The call is virtual, so a derived tile
    // opens its own dialog.
    XperformPopupAction (XMENU_SETUP);
    XGUINamedComponent::mouseDoubleClick (e);
}

// JUCE sends a click on a child to that child and not to its parent, so without the relay a right
// click on a label or icon would not reach the tile's menu. This runs at each addition and
// removal, which covers children added by derived tiles as well.
void XNVDeviceGUIComponent::childrenChanged()
{
    XGUINamedComponent::childrenChanged();

    // Adding is idempotent: a child shown again keeps one relay.
    for (auto* child : getChildren())
        child->addMouseListener (&menuRelay, false);
}

void XNVDeviceGUIComponent::XMenuRelay::mouseDown (const juce::MouseEvent& e)
{
    // Only right clicks are passed on; other clicks on a child stay with the child.
    if (! e.mods.isRightButtonDown())
        return;

    // An enabled button keeps its own clicks. A disabled one lets the right click through, so the
    // menu still opens over a greyed foot button.
    if (auto* button = dynamic_cast<juce::Button*> (e.eventComponent); button != nullptr && button->isEnabled())
        return;

    // The position is converted from the child's coordinates to the tile's before the tile handles
    // the click as its own.
    tile.mouseDown (e.getEventRelativeTo (&tile));
}

// Gives the tile its foot button. It starts disabled until xsetOpenButtonState enables it. Being a
// child of the tile is what resized and XperformPopupAction test to see whether the button is
// there.
void XNVDeviceGUIComponent::xinstallOpenButton()
{
    openButton.setButtonText (XTextTables::XlookupLabel (570));
    openButton.setEnabled (false);
    openButton.addListener (this);
    addAndMakeVisible (openButton);
}

void XNVDeviceGUIComponent::xsetOpenButtonState (bool enabled, const juce::String& tooltip)
{
    openButton.setEnabled (enabled);
    openButton.setTooltip (tooltip);
}

// Handles the locate button only. openButton is registered with the same listener and also arrives
// here, but has no action at this level; a tile that installs it handles it in its override.
void XNVDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button == &identifyButton)
    {
        if (auto* device = XgetPhysicalDevice())
            xcallNV ([device] (XNVDeviceGUIComponentListener& l) { l.XnvComponentLocateDeviceRequestHandler (device); });
    }
}

// Asks the listeners to open a control window at the tile's own position. simple selects which of
// the two requests is sent; without a device none is.
void XNVDeviceGUIComponent::xrequestControlWindow (bool simple)
{
    auto* device = XgetPhysicalDevice();

    if (device == nullptr)
        return;

    // The tile takes its place from the display, never from the device.
    const int x = XgetComponentX(), y = XgetComponentY();

    if (simple)
        xcallNV ([device, x, y] (XNVDeviceGUIComponentListener& l) { l.XnvComponentSimpleDeviceOpenControlRequestHandler (device, x, y); });
    else
        xcallNV ([device, x, y] (XNVDeviceGUIComponentListener& l) { l.XnvComponentOpenControlRequestHandler (device, x, y); });
}

void XNVDeviceGUIComponent::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();

    for (auto* name : xNVDeviceGUIComponentNames)
        factory.XregisterClass (name, &XmakeGUITwin<XNVDeviceGUIComponent>);

    // These classes register themselves after the generic names.
    XNVOstrevinDeviceGUIComponent::XregisterClass();
    XNVDanteDeviceGUIComponent::XregisterClass();
    XNVQB770DeviceGUIComponent::XregisterClass();
}

void XNVDeviceGUIComponent::XaddNVComponentListener (XNVDeviceGUIComponentListener* listener)
{
    // Null is ignored and a second registration of the same listener has no effect, so each one is
    // called once per event.
    if (listener != nullptr)
        nvListeners.addIfNotAlreadyThere (listener);
}

void XNVDeviceGUIComponent::XremoveNVComponentListener (XNVDeviceGUIComponentListener* listener)
{
    nvListeners.removeAllInstancesOf (listener);
}

// Makes the device flash if it is the target and stops it if it is not. Given to several tiles
// with one target, it leaves only that device asked to flash, and a null target stops those that
// flash. A command is sent only when the state has to change: target and already flashing, or
// neither, sends nothing.
void XNVDeviceGUIComponent::XsetDeviceFlashingState (XBaseObject* target)
{
    auto* device = dynamic_cast<XOstrevinPhysicalDevice*> (model);
    auto* proxy = device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;

    if (proxy == nullptr)
        return;

    const bool flashing = XisFlashing();
    const bool own = target == static_cast<XBaseObject*> (static_cast<XNamedComponent*> (device));

    if (own && ! flashing)
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_FLASH_PANEL, juce::var (true));
    else if (! own && flashing)
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_FLASH_PANEL, juce::var (false));
}

XOstrevinPhysicalDevice* XNVDeviceGUIComponent::xgetOstrevinDevice() const
{
    return dynamic_cast<XOstrevinPhysicalDevice*> (model);
}

XOstrevinDeviceProxy* XNVDeviceGUIComponent::xgetOstrevinProxy() const
{
    auto* device = xgetOstrevinDevice();
    return device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
}

// Empty when the device, its proxy or the identity is missing.
juce::String XNVDeviceGUIComponent::xgetDeviceName() const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    return identity != nullptr ? identity->deviceName : juce::String();
}

// Carries out the menu items that Ostrevin tiles have in common. True means the id was dealt with,
// false that the caller must handle it. The flash items return true even without a proxy, when no
// command can be sent.
bool XNVDeviceGUIComponent::xperformSharedDeviceItem (XOstrevinPhysicalDevice& device, int id)
{
    switch (id)
    {
        case XMENU_SETUP:
            XNVDeviceTileActions::XopenSetupDialog (device);
            return true;

        case XMENU_FLASH:
        case XMENU_STOP_FLASH:
            // Both items share one command, and the id supplies its argument: true starts the
            // flashing, false stops it.
            if (auto* proxy = xgetOstrevinProxy())
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_FLASH_PANEL, juce::var (id == XMENU_FLASH));
            return true;

        case XMENU_CLEAR_DATA:
            XNVDeviceTileActions::XclearUserData (device, xgetDeviceName());
            return true;

        case XMENU_REBOOT:
            XNVDeviceTileActions::Xreboot (device, xgetDeviceName());
            return true;

        case XMENU_RECONNECT_WAN:
            device.XreconnectWanDevice();
            return true;

        default:
            return false;
    }
}

// Takes the device from menu choice to upgrade: check the firmware type, have a file chosen,
// start. It ends without an upgrade if there is no device, the type is not accepted or no file
// results.
void XNVDeviceGUIComponent::xupdateFirmwareFromChoice (int result, short key, bool takesPelmorImages, const juce::String& logPrefix)
{
    if (xgetOstrevinDevice() == nullptr)
        return;

    const int type = XNVDeviceTileActions::XgetFirmwareType (xgetOstrevinProxy());

    // Relies on XFIRMWARE_PELMOR being the highest accepted type value. That type itself passes
    // only if the caller takes Pelmor images.
    if (type == XFIRMWARE_NONE || type > XFIRMWARE_PELMOR || (type == XFIRMWARE_PELMOR && ! takesPelmorImages))
    {
        XLogger::Xlog (XLOG_DEBUG, logPrefix + (type == XFIRMWARE_NONE ? juce::String ("FW Type NONE. Skip operation")
                                                : type == XFIRMWARE_PELMOR ? juce::String ("Invalid firmware type. Skip operation")
                                                : "Unknow fw type : " + juce::String (type)));
        return;
    }

    juce::File file;

    if (! XNVDeviceTileActions::XchooseFirmwareFile (result, key, type == XFIRMWARE_OSTREVIN_IMAGE ? "*.img" : "*.zip", logPrefix, file))
        return;

    // The chooser may have run a modal loop: read the device again.
    if (auto* device = xgetOstrevinDevice())
        XNVDeviceTileActions::XupgradeFirmware (*device, (KavrelFirmwareType) type, XPELMOR_UPGRADE_CPU, file);
}

bool XNVDeviceGUIComponent::xisFirmwareUpgrading() const
{
    auto* proxy = xgetOstrevinProxy();

    // The question is put through the Pelmor type where the proxy is one, so that class's own
    // method is looked up first; other proxies answer through the general type.
    if (auto* pelmor = dynamic_cast<XPelmorDeviceProxy*> (proxy))
        return pelmor->XisFirmwareUpgrading();

    return proxy != nullptr && proxy->XisFirmwareUpgrading();
}

// Builds the device part of the menu. An item appears only if the model has its flag, where one
// applies, and offers accepts its id; the online state then mostly decides whether it is enabled
// or grey. With no proxy nothing is added. separateFirmware puts a separator before the firmware
// item.
void XNVDeviceGUIComponent::xappendDeviceMenu (juce::PopupMenu& menu, const std::function<bool (int)>& offers, bool separateFirmware)
{
    auto* device = XgetPhysicalDevice();
    auto* anyProxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* ostrevin = dynamic_cast<XOstrevinDeviceProxy*> (anyProxy);

    if (anyProxy == nullptr)
        return;

    auto tx = [] (int label) { return XTextTables::XlookupLabel (label); };
    auto flag = [this] (const char* name) { return XhasModelFlag (name); };
    auto add = [&] (int id, const juce::String& text, bool enabled)
    {
        if (offers (id))
            menu.addItem (id, text, enabled);
    };

    // The main family's proxies answer the login state only through the
    // physical device: their own calls hide the older line's.
    const bool online = anyProxy->XisDeviceOnline();
    // Both login values are false for a proxy that is not an Ostrevin one, so no login items
    // appear for it.
    const bool password = ostrevin != nullptr && device->XisDeviceHasPassword();
    const bool loggedIn = ostrevin != nullptr && device->XisDevicePasswordValid();
    auto* identity = anyProxy->XgetDeviceID();
    // The words are read once, so paired items such as mute and unmute are judged by the same
    // state. A missing identity counts as no flags.
    const juce::uint32 status = identity != nullptr ? XDeviceID::XreadShared (identity->deviceStatusFlag) : 0;
    const juce::uint32 local = identity != nullptr ? XDeviceID::XreadShared (identity->deviceLocalStatusFlag) : 0;
    const bool flashing = (status & XSTATUS_FLASHING) != 0;
    const bool muted = (status & XSTATUS_MUTED) != 0;

    if (password)
    {
        add (XMENU_LOGIN, tx (27), online && ! loggedIn);
        add (XMENU_LOGOUT, tx (28), online && loggedIn);
        menu.addSeparator();
    }

    add (XMENU_SETUP, tx (29), true);
    menu.addSeparator();

    // offers is asked here as well as in add, so that refusing XMENU_MUTE drops the pair and its
    // separator together.
    if (flag ("MUTE") && offers (XMENU_MUTE))
    {
        add (XMENU_MUTE, tx (31), online && ! muted);
        add (XMENU_UNMUTE, tx (32), online && muted);
        menu.addSeparator();
    }

    if (flag ("FLASH"))
    {
        // While online exactly one of the pair is enabled: a flashing device offers stop, another
        // offers start. Offline both are grey.
        add (XMENU_FLASH, tx (33), online && ! flashing);
        add (XMENU_STOP_FLASH, tx (34), online && flashing);
        menu.addSeparator();
    }

    if (flag ("CLEAR_DATA"))
        add (XMENU_CLEAR_DATA, tx (36), online);

    if (flag ("CHECK_CLOCK") && (local & 0x2) != 0)
        add (XMENU_SYNC_CLOCK, tx (684), online);

    if (flag ("FWUPGRADE"))
    {
        // juce::PopupMenu ignores a separator at the start of the menu or directly after another,
        // so optional groups can add theirs without checking their neighbours.
        if (separateFirmware)
            menu.addSeparator();

        add (XMENU_FIRMWARE, tx (30), online);
    }

    if (flag ("FPFWUPGRADE"))
        add (XMENU_FRONT_PANEL_FW, "Front Panel BIOS Upgrade", online);

    if (flag ("IOFWUPGRADE"))
    {
        add (XMENU_IO_CARDS_ALL, tx (985), online);
        add (XMENU_IO_CARD_SINGLE, tx (986), online);
    }

    auto* pelmorIdentity = dynamic_cast<XPelmorDeviceID*> (identity);

    // Needs the model flag, the tile's consent, a Pelmor identity that reports the recovery and
    // the advanced management setting, all at once.
    if (flag ("QUORV_RECOVERY") && offers (XMENU_RECOVERY_BOOT) && pelmorIdentity != nullptr && pelmorIdentity->deviceQuorvRecovery
         && XSystemSetting::XgetSettings().advanceManagement)
    {
        menu.addSeparator();
        add (XMENU_RECOVERY_BOOT, tx (765), online);
    }

    // Offered only while the device is offline, and enabled then, unlike the normal firmware item,
    // which needs it online.
    if (flag ("FWUPGRADE") && ! online && XNVDeviceTileActions::XgetFirmwareType (ostrevin) == XFIRMWARE_OSTREVIN_IMAGE)
        add (XMENU_USB_RECOVERY, tx (678), true);

    if (flag ("CLEAR_DATA") || flag ("FWUPGRADE"))
        menu.addSeparator();

    // Appears only for an online device with ready status 2, so it needs no greyed form.
    if (online && anyProxy->XgetReadyStatus() == 2 && offers (XMENU_RESYNC))
    {
        add (XMENU_RESYNC, tx (783), true);
        menu.addSeparator();
    }

    if (anyProxy->XisWanBasedDevice())
    {
        // Enabled the other way round from most items: reconnecting makes sense only while the
        // device is offline.
        add (XMENU_RECONNECT_WAN, tx (931), ! online);
        menu.addSeparator();
    }

    if (flag ("REMOTE_RST"))
    {
        add (XMENU_REBOOT, tx (37), online);
        menu.addSeparator();
    }
}

// Adds the delete item only when the tile has no device or the device is offline; an online one
// cannot be deleted from this menu. False is returned only for a null menu.
bool XNVDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    auto* device = XgetPhysicalDevice();

    if (device == nullptr || ! device->XisProxyOnline())
    {
        menu->addSeparator();
        menu->addItem (XMENU_DELETE, XTextTables::XlookupLabel (38), true);
    }

    return true;
}

bool XNVDeviceGUIComponent::xprepareSetupPopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    menu->addItem (XMENU_SETUP, XTextTables::XlookupLabel (29), true);
    menu->addSeparator();
    // The class name is needed: derived tiles call this method from their own XpreparePopup, and a
    // virtual call would lead back there without end.
    return XNVDeviceGUIComponent::XpreparePopup (menu);
}

void XNVDeviceGUIComponent::XperformPopupAction (int id)
{
    switch (id)
    {
        case 0:
            // 0 is what juce::PopupMenu gives when the menu is closed without a choice, so no item
            // may use it as its id.
            break;

        case XMENU_OPEN_CONTROL:
            // The foot button's request, for the tiles that carry one.
            if (openButton.getParentComponent() == this)
                buttonClicked (&openButton);
            // The request went through the virtual buttonClicked, so menu item and button click
            // take the same path in a derived tile. Without the button nothing happens.
            break;

        case XMENU_DELETE:
            // The tile does not remove itself; it passes its own pointer and leaves the deletion
            // to the listeners.
            xcallNV ([this] (XNVDeviceGUIComponentListener& l) { l.XnvComponentDeleteRequestHandler (this); });
            break;

        default:
            XGUINamedComponent::XperformPopupAction (id);
            break;
    }
}
