#include "XGUIDrawingPicture.h"

#include <base/core/XLogger.h>
#include <base/images/XImageReader.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>
#include <model/drawing/XDrawingPicture.h>
#include <model/drawing/XPictureHeader.h>

const char* const XGUIDrawingPicture::C_blankImageName = "BlankImage_png";

juce::Image XGUIDrawingPicture::Xdecode (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    const auto header = XPictureHeader::XreadHeader (data, size);

    if (header.format == XPictureHeader::XUNKNOWN || ! header.XhasSize())
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIDrawingPicture::Xdecode: not a picture (" + juce::String ((juce::int64) size) + " bytes).");
        return {};
    }

    // A few kilobytes can claim a picture of gigabytes; the decoder would
    // allocate it before finding the data short.
    if ((juce::int64) header.width * (juce::int64) header.height > C_maximumPixels)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIDrawingPicture::Xdecode: picture of " + juce::String (header.width) + " x "
                                   + juce::String (header.height) + " pixels refused.");
        return {};
    }

    // The project's own reader, not the framework's decoders, which do not
    // survive damaged files (and whose GIF decoder reads outside its buffer).
    auto picture = XImageReader::XreadImage (data, size);

    if (! picture.isValid())
        XLogger::Xlog (XLOG_ERROR, "XGUIDrawingPicture::Xdecode: the picture (" + juce::String (XPictureHeader::XextensionOf (header.format))
                                   + ", " + juce::String ((juce::int64) size) + " bytes) does not decode.");

    return picture;
}

juce::Image XGUIDrawingPicture::XdecodeResource (const juce::String& resourceName)
{
    int size = 0;

    if (const char* bytes = BinaryData::getNamedResource (resourceName.toRawUTF8(), size))
        return Xdecode (bytes, (size_t) size);

    return {};
}

bool XGUIDrawingPicture::XreadPictureFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    if (! file.existsAsFile() || file.getSize() > XDrawingPicture::C_maximumPictureBytes)
        return false;

    juce::MemoryBlock read;

    if (! file.loadFileAsData (read) || (juce::int64) read.getSize() > XDrawingPicture::C_maximumPictureBytes
         || ! Xdecode (read.getData(), read.getSize()).isValid())
        return false;

    bytes = std::move (read);
    return true;
}

namespace
{
    /** The explicit reload: the name as picked, then inside the data folder. */
    bool xGUIDrawingPictureReload (XDrawingPicture& picture)
    {
        const auto& name = picture.imageName;

        if (name.isEmpty())
            return false;

        juce::Array<juce::File> candidates;
        candidates.add (juce::File::getCurrentWorkingDirectory().getChildFile (name));

        const auto& settings = XSystemSetting::XgetSettings();

        if (! juce::File::isAbsolutePath (name) && settings.dataFolder.isNotEmpty())
            candidates.add (settings.XgetDataFile (name));

        for (const auto& file : candidates)
        {
            juce::MemoryBlock bytes;

            if (XGUIDrawingPicture::XreadPictureFile (file, bytes))
            {
                picture.XsetImageData (std::move (bytes));
                return true;
            }
        }

        return false;
    }

    bool xGUIDrawingPictureFromResource (XDrawingPicture& picture)
    {
        if (picture.imageName.isEmpty())
            return false;

        int size = 0;
        const auto resourceName = XUtility::XconvertFileNameToResourceName (picture.imageName);

        if (const char* bytes = BinaryData::getNamedResource (resourceName.toRawUTF8(), size))
        {
            picture.XsetImageData (juce::MemoryBlock (bytes, (size_t) size));
            return true;
        }

        return false;
    }
}

void XGUIDrawingPicture::Xrefresh (XDrawingPicture& picture, juce::Image& image,
                                   std::shared_ptr<const juce::MemoryBlock>& decodedFrom)
{
    if (picture.XgetImageData().isEmpty() || picture.imageReloadPending)
    {
        const bool found = (picture.imageReloadPending && xGUIDrawingPictureReload (picture))
                        || xGUIDrawingPictureFromResource (picture);

        // Nothing found: the placeholder, and the model keeps its bytes and
        // its pending reload for the next refresh.
        if (! found)
        {
            decodedFrom.reset();

            if (auto blank = XdecodeResource (C_blankImageName); blank.isValid())
                image = blank;

            return;
        }

        picture.imageReloadPending = false;
    }

    if (decodedFrom != picture.imageData)
    {
        decodedFrom = picture.imageData;
        image = Xdecode (decodedFrom->getData(), decodedFrom->getSize());
    }
}
