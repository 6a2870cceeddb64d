/*
 * Gives the block of an XDravoDevice a one-bit logo and a mapping menu. A picture path entered in
 * the property sheet passes through XreadLogoFile, which checks the file and has XmakeLogoBitmap
 * pack it; the bits and the path are then stored in the device. On painting, XmakeLogoPreview
 * unpacks the bits into an image that is kept until they change. The mapping menu relies on the
 * candidate list of the base class.
 */
#include "XDravoDeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <model/devices/pelmor/XDravoDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

static_assert (XDravoDeviceGUIComponent::C_logoProperty == 208, "the logo's row of the property sheet");
// Logos stored at another size are not drawn, so a change of this constant stops the build.
static_assert (XDravoDeviceGUIComponent::C_logoBytes == 1568, "the controller's logo size");

namespace
{
    constexpr int xDravoNotFoundMessage = 80;
    constexpr int xDravoTooLargeFileMessage = 81;
    constexpr int xDravoCannotOpenMessage = 82;
    constexpr int xDravoTooLargeImageMessage = 476;
}

//==============================================================================
juce::MemoryBlock XDravoDeviceGUIComponent::XmakeLogoBitmap (const juce::Image& image)
{
    // Starts zeroed and only dark pixels set a bit, so the margin around a small picture stays
    // clear.
    juce::MemoryBlock bitmap ((size_t) C_logoBytes, true);
    auto* bytes = static_cast<juce::uint8*> (bitmap.getData());
    // A smaller picture is centred: one 11 pixels narrower than the logo gets 5 clear columns on
    // the left and 6 on the right. The limit keeps the writes inside the block for a larger image,
    // of which only the top left part is used.
    const int w = juce::jmin (image.getWidth(), C_logoSize), h = juce::jmin (image.getHeight(), C_logoSize);
    const int left = (C_logoSize - w) / 2, top = (C_logoSize - h) / 2;

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // The alpha is ignored: the colour channels alone decide.
            const auto brightest = juce::jmax (p.getRed(), p.getGreen(), p.getBlue());

            // One bright channel is enough to leave a pixel clear: (255, 0, 0) sets no bit, (100,
            // 127, 90) does.
            if (brightest <= 127)
            {
                const int column = left + x, row = top + y;
                // The leftmost pixel is the highest bit: column 10 lies in byte 1 of its row with
                // the mask 0x80 >> 2, which is 0x20. XmakeLogoPreview reads the same order, so the
                // two must change together.
                bytes[row * C_logoRowBytes + column / 8] |= (juce::uint8) (0x80 >> (column % 8));
            }
        }
    }

    return bitmap;
}

juce::Image XDravoDeviceGUIComponent::XmakeLogoPreview (const juce::MemoryBlock& bitmap)
{
    if (bitmap.getSize() != (size_t) C_logoBytes)
        return {};

    // Created transparent, so clear bits let the ground filled by paint show through.
    juce::Image picture (juce::Image::ARGB, C_logoSize, C_logoSize, true);
    const auto* bytes = static_cast<const juce::uint8*> (bitmap.getData());

    for (int row = 0; row < C_logoSize; ++row)
        for (int column = 0; column < C_logoSize; ++column)
            if ((bytes[row * C_logoRowBytes + column / 8] & (0x80 >> (column % 8))) != 0)
                picture.setPixelAt (column, row, juce::Colours::black);

    return picture;
}

bool XDravoDeviceGUIComponent::XreadLogoFile (const juce::String& path, juce::MemoryBlock& bitmap, juce::String& error)
{
    // A relative path is taken from the current working directory, an absolute one as it is.
    const juce::File file = path.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (path) : juce::File();

    if (path.isEmpty() || ! file.existsAsFile())
    {
        error = XTextTables::XlookupMessage (xDravoNotFoundMessage) + path;
        return false;
    }

    // Checked before decoding, so that an oversized file is not loaded into memory. A file of
    // exactly the limit passes.
    const auto size = file.getSize();

    if (size > C_maxPictureFileBytes)
    {
        error = XTextTables::XlookupMessage (xDravoTooLargeFileMessage) + juce::String (size);
        return false;
    }

    // A picture the decoder cannot read would become an empty logo that looks
    // like success: it is refused instead.
    const auto image = juce::ImageFileFormat::loadFrom (file);

    if (! image.isValid())
    {
        error = XTextTables::XlookupMessage (xDravoCannotOpenMessage) + path;
        return false;
    }

    if (image.getWidth() > C_logoSize || image.getHeight() > C_logoSize)
    {
        error = XTextTables::XlookupMessage (xDravoTooLargeImageMessage) + juce::String (C_logoSize) + " X " + juce::String (C_logoSize);
        return false;
    }

    // Written only on success; a refused file sets error and leaves bitmap alone.
    bitmap = XmakeLogoBitmap (image);
    return true;
}

//==============================================================================
bool XDravoDeviceGUIComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    // A refusal by the model ends here, before the logo's row is added.
    if (model != nullptr && ! model->XloadPropertyAttributes (list, editing, dragAndDrop))
        return false;

    // Editable exactly when the device's own passwords are.
    if (auto* device = dynamic_cast<XDravoDevice*> (model))
        list.XaddPropertyData (C_logoProperty, ! (editing && dragAndDrop) || device->nonEditable, juce::var (device->logoName));

    return true;
}

bool XDravoDeviceGUIComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (model == nullptr)
        return false;

    // The model is asked first, and an id it accepts does not reach the logo code.
    if (model->XupdatePropertyAttributes (id, value))
        return true;

    auto* device = dynamic_cast<XDravoDevice*> (model);

    if (device == nullptr || id != C_logoProperty)
        return false;

    const auto path = value.toString();

    // Emptying the path of a named logo removes it without reading a file.
    if (path.isEmpty() && device->logoName.isNotEmpty())
    {
        device->logoData.reset();
    }
    else
    {
        juce::MemoryBlock bitmap;
        juce::String error;

        // Returns before the device is touched, so a refused file leaves the former logo and name
        // in place.
        if (! XreadLogoFile (path, bitmap, error))
        {
            XLogger::Xlog (XLOG_WARNING, "XDravoDeviceGUIComponent->XupdatePropertyAttributes : " + error);
            XMessageBox::XshowOkCancelMessage (error);
            return false;
        }

        device->logoData = bitmap;
    }

    // Name and data change together. The block is drawn from logoData alone, so the picture file
    // is not needed again after this.
    device->logoName = path;
    device->XpropagateParentModifiedState (true);
    repaint();
    return true;
}

//==============================================================================
bool XDravoDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* device = XgetDevice();

    if (menu != nullptr && device != nullptr && operatingMode != XGUI_MODE_OPERATE && device->XisSupportConfigMapping())
    {
        mapCandidates.clearQuick();
        cardMatchFlags.clearQuick();

        // The result can be ignored, since xfillMapSubmenu adds the placeholder itself when
        // nothing is found.
        xcollectSeriesCandidates (*device);
        juce::PopupMenu sub;
        // No flags are recorded, which is why the choice is later mapped with needFlag false.
        xfillMapSubmenu (sub, *device, false, true);
        menu->addSubMenu (XTextTables::XlookupLabel (C_mapMenuLabel), sub);
        menu->addSeparator();
    }

    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XDravoDeviceGUIComponent::XperformPopupAction (int id)
{
    // Tested before the range check, because 1000 is below the first candidate id and would
    // otherwise go on to the base.
    if (id == C_noDeviceMenuID)
    {
        XLogger::Xlog (XLOG_DEBUG, "XDravoDeviceGUIComponent->XperformPopupAction ID pressed : " + juce::String (id));
        return;
    }

    if (id < C_firstCandidateMenuID)
        return XDeviceGUIComponent::XperformPopupAction (id);

    if (XgetDevice() != nullptr && ! xmapCandidate (id, false))
        XLogger::Xlog (XLOG_DEBUG, "XDravoDeviceGUIComponent->XperformPopupAction Unable to map device : ");
}

//==============================================================================
void XDravoDeviceGUIComponent::paint (juce::Graphics& g)
{
    XDeviceGUIComponent::paint (g);
    auto* device = dynamic_cast<XDravoDevice*> (model);

    // Only a whole logo is drawn; a block of another size (a hand-edited file) is not read.
    if (device == nullptr || device->logoData.getSize() != (size_t) C_logoBytes)
        return;

    // Compares the bytes, so the image is rebuilt only when the logo has changed and not at every
    // paint.
    if (previewSource != device->logoData)
    {
        previewSource = device->logoData;
        preview = XmakeLogoPreview (previewSource);
    }

    const int w = getWidth(), h = getHeight();
    // A narrow block keeps 15 pixels free on each side: at a width of 120 the area starts at 15
    // and is 90 wide. From 143 on, the logo is centred at its full width.
    const int left = w >= 143 ? (w - C_logoSize) / 2 : 15;
    const int areaWidth = w >= 143 ? C_logoSize : w - 30;
    const int areaHeight = h >= 149 ? C_logoSize : h - 36;

    // The base paint has restored baseColour, so the ground has the normal colour even while the
    // body is drawn as unbound.
    g.setColour (baseColour);
    g.fillRect (left, 18, areaWidth, areaHeight);

    juce::Graphics::ScopedSaveState state (g);
    // The logo is cut at the edge of a small block, not scaled: a width of 100 shows its first 70
    // columns. The lower limit of 0 prevents a negative size, and the saved state lifts the clip
    // again on return.
    g.reduceClipRegion (left, 18, juce::jmax (0, w - 2 * left), juce::jmax (0, h - 36));
    g.drawImageAt (preview, left, 18);
}
