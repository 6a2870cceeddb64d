/*
 * Manages the picture behind an image object: its bytes, its name and its flags. Bytes arrive from
 * a path, from a name looked up in given folders, or from text in an XML element, and each route
 * checks the size limit before memory is reserved for them. They are held in a shared block that
 * is replaced as a whole. For DXF output the picture is first entered in the shared writer's image
 * list, which reuses an entry of the same name and content, and then placed by reference to that
 * entry.
 */
#include "XDrawingPicture.h"

#include "XPictureHeader.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>

namespace
{
    // An empty picture is an empty block, not a null pointer. The code below follows imageData
    // without a null test and relies on this.
    std::shared_ptr<const juce::MemoryBlock> emptyBlock()
    {
        return std::make_shared<const juce::MemoryBlock>();
    }

    juce::String notFound (const juce::String& name)
    {
        return XUtility::XgetMessage (XDrawingPicture::C_notFoundMessageRow, "Image File Not Found:") + name;
    }

    /** A name from a file that leaves the folders it is looked up in. */
    bool leavesItsFolder (const juce::String& name)
    {
        // The last two tests catch Windows forms on other platforms too, where "C:logo.png" or a
        // leading backslash does not count as an absolute path.
        if (juce::File::isAbsolutePath (name) || name.startsWithChar ('\\')
            || (name.length() >= 2 && name[1] == ':'))
            return true;

        // Both separators split the name, and only a whole part equal to ".." counts: "a/../b.png"
        // is refused, "a..b.png" is accepted.
        for (const auto& part : juce::StringArray::fromTokens (name, "/\\", {}))
            if (part == "..")
                return true;

        return false;
    }
}

XDrawingPicture::XDrawingPicture() : imageData (emptyBlock()) {}

void XDrawingPicture::XsetImageData (juce::MemoryBlock bytes)
{
    // A new block replaces the old one and the old bytes are never edited, so anyone still sharing
    // the earlier block keeps a consistent picture.
    imageData = std::make_shared<const juce::MemoryBlock> (std::move (bytes));
}

void XDrawingPicture::XclearImageData()
{
    imageData = emptyBlock();
}

//==============================================================================
bool XDrawingPicture::XloadImageDataFromFile (const juce::String& path, juce::String& error)
{
    if (path.isEmpty())
    {
        error = notFound (path);
        return false;
    }

    // A relative path is taken from the current working directory; getChildFile returns an
    // absolute path as it is.
    return xreadPictureFile (juce::File::getCurrentWorkingDirectory().getChildFile (path), path, error);
}

bool XDrawingPicture::XloadImageDataFromName (const juce::String& name, const juce::Array<juce::File>& folders,
                                              juce::String& error)
{
    // Checked before any folder is touched. The caller sees the ordinary not-found message, and
    // the log records the refusal.
    if (name.isEmpty() || leavesItsFolder (name))
    {
        XLogger::Xlog (XLOG_ERROR, "XDrawingPicture::XloadImageDataFromName: Picture name outside its folders refused: " + name);
        error = notFound (name);
        return false;
    }

    for (const auto& folder : folders)
    {
        if (! folder.isDirectory())
            continue;

        const auto file = folder.getChildFile (name);

        // The first folder that has the file decides the result. If reading it fails there, the
        // later folders are not tried.
        if (file.existsAsFile() && file.isAChildOf (folder))
            return xreadPictureFile (file, name, error);
    }

    error = notFound (name);
    return false;
}

bool XDrawingPicture::xreadPictureFile (const juce::File& file, const juce::String& shownName, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = notFound (shownName);
        return false;
    }

    const auto size = juce::jmax ((juce::int64) 0, file.getSize());

    // The limit is tested before the buffer is allocated, and a file of exactly the maximum size
    // is still accepted. Passing it also makes the casts of size to int below harmless.
    if (size > C_maximumPictureBytes)
    {
        error = XUtility::XgetMessage (C_tooLargeMessageRow, "Image File larger than 2M image size limit, size =")
              + juce::String (size);
        return false;
    }

    juce::FileInputStream in (file);
    juce::MemoryBlock bytes ((size_t) size);

    // A file that changed size since it was measured is not the file that was checked.
    if (in.failedToOpen() || in.read (bytes.getData(), (int) size) != (int) size || ! in.isExhausted())
    {
        error = XUtility::XgetMessage (C_cannotOpenMessageRow, "Error opening image file :") + shownName;
        return false;
    }

    // Reached only after a complete read, so each failure above leaves the previous picture in
    // place. The name and the reload flag are not touched here and remain the caller's business.
    XsetImageData (std::move (bytes));
    return true;
}

//==============================================================================
void XDrawingPicture::XdecodePictureText (const juce::String& text, juce::MemoryBlock& out)
{
    // Cleared first, so empty or refused text leaves out empty instead of holding earlier bytes.
    out.reset();

    if (text.isEmpty())
        return;

    // JUCE sizes the block from the count in front of the dot before it reads
    // a character, so the count is checked first.
    const auto dot = text.indexOfChar ('.');
    const auto count = text.substring (0, dot < 0 ? text.length() : dot).trim();

    // No dot, or a dot in first place, is refused. Ten digits are at most 9999999999, which fits
    // the 64-bit value, so the comparison with the limit cannot be fooled by overflow. The
    // digits-only test also rules out a minus sign.
    if (dot <= 0 || ! count.containsOnly ("0123456789") || count.length() > 10
        || count.getLargeIntValue() > C_maximumPictureBytes)
    {
        XLogger::Xlog (XLOG_ERROR, "XDrawingPicture::XdecodePictureText: Picture data refused, byte count "
                                       + count.substring (0, 20));
        return;
    }

    // A failed decode is only logged; out is not cleared again afterwards.
    if (! out.fromBase64Encoding (text))
        XLogger::Xlog (XLOG_ERROR, "XDrawingPicture::XdecodePictureText: Picture data does not decode completely");
}

juce::MemoryBlock XDrawingPicture::XreadPictureText (const juce::XmlElement* element, const juce::String& tag)
{
    juce::MemoryBlock bytes;

    // A missing attribute gives an empty block without logging anything.
    if (const auto* text = XComponentXML::XfindValue (element, tag))
        XdecodePictureText (*text, bytes);

    return bytes;
}

bool XDrawingPicture::XisEmbeddedResource (const juce::String& name)
{
    int size = 0;
    // Only the presence of the resource matters; the size is required by the call and then
    // ignored.
    return name.isNotEmpty() && BinaryData::getNamedResource (name.toRawUTF8(), size) != nullptr;
}

//==============================================================================
void XDrawingPicture::xinitializePicture()
{
    imageName.clear();
    systemImage = true;
    imageReloadPending = false;
}

bool XDrawingPicture::xwritePicture (juce::OutputStream* stream, const juce::String& nameTag,
                                     const juce::String& dataTag, const juce::String& systemTag) const
{
    // The base-64 alphabet needs no escaping, and the text can be large.
    return (imageName.isEmpty() || XComponentXML::XwriteText (stream, nameTag, imageName))
        && (imageData->isEmpty() || XisEmbeddedResource (imageName)
            || XComponentXML::XwriteRaw (stream, dataTag, imageData->toBase64Encoding()))
        && (! systemImage || XComponentXML::XwriteFlag (stream, systemTag));
}

void XDrawingPicture::xreadPicture (const juce::XmlElement* element, const juce::String& nameTag,
                                    const juce::String& dataTag, const juce::String& systemTag)
{
    imageName = XComponentXML::XreadText (element, nameTag, {});
    // The text is JUCE's own form, a byte count, a dot and then the characters, matching
    // toBase64Encoding in xwritePicture. Standard Base64 without that count is refused.
    XsetImageData (XreadPictureText (element, dataTag));
    systemImage = XComponentXML::XreadFlag (element, systemTag);
}

//==============================================================================
XDxfDocWriter::ImageInfo& XDrawingPicture::XregisterDxfPicture (unsigned int& handle) const
{
    auto& writer = XDxfDocWriter::C_SingletonDXF;
    // The format and pixel size come from the bytes themselves, so the extension follows the real
    // content and not the one in imageName.
    const auto header = XPictureHeader::XreadHeader (imageData->getData(), imageData->getSize());
    const auto baseName = imageName.isEmpty() ? juce::String()
                        : XUtility::XgetFileName (juce::File::getCurrentWorkingDirectory().getChildFile (imageName));
    const juce::String extension (XPictureHeader::XextensionOf (header.format));

    auto sameBytes = [this] (const XDxfDocWriter::ImageInfo& image)
    {
        // Comparing pointers first avoids a byte comparison when the same block is registered
        // again. An entry without data never matches by content.
        return image.data == imageData.get() || (image.data != nullptr && *image.data == *imageData);
    };

    auto nameTaken = [&writer] (const juce::String& name) -> XDxfDocWriter::ImageInfo*
    {
        for (auto* image : writer.imageList)
            if (image->name == name)
                return image;

        return nullptr;
    };

    auto name = baseName + extension;

    // Ends at a free name or at an entry with the same content. With base name "logo" and
    // extension ".png", a second, different picture becomes "logo_2.png" and a third "logo_3.png".
    // Equal bytes under different base names still get separate entries.
    for (int suffix = 2;; ++suffix)
    {
        auto* existing = nameTaken (name);

        if (existing == nullptr)
            break;

        if (sameBytes (*existing))
            return *existing;

        name = baseName + "_" + juce::String (suffix) + extension;
    }

    auto& image = *writer.XaddImage (name, handle);
    // The entry borrows the block and does not own it. This picture must stay alive and keep its
    // bytes until the writer has finished with the entry.
    image.data = imageData.get();
    image.pixelWidth = header.width;
    image.pixelHeight = header.height;
    return image;
}

void XDrawingPicture::XwriteDxfPicture (juce::OutputStream* stream, unsigned int& handle,
                                        juce::Point<int> topLeft, int width) const
{
    // Registration comes first because XwriteImage needs the list entry; drawing the same picture
    // again finds that entry and adds no second one.
    const auto& image = XregisterDxfPicture (handle);
    XDxfDocWriter::XwriteImage (stream, handle, topLeft, width, image);
}
