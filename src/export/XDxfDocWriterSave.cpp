#include "XDxfDocWriter.h"

#include <base/core/XLogger.h>
#include <base/images/XImageReader.h>
#include <base/settings/XReportFile.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>

#include <cerrno>
#include <cstring>

namespace
{
    const char* const dxfSectionTemplates[] = { "HEADER_dxf", "CLASSES_dxf", "TABLES_dxf", "BLOCKS_dxf" };
    const char* const dxfObjectsTemplate = "OBJECTS_dxf";
    const juce::String dxfHandSeedLine ("\n9\n$HANDSEED\n5\n");
    constexpr unsigned int dxfFirstHandle = 1000;
    constexpr int dxfMargin = 50;
    constexpr int dxfStreamBufferSize = 32768;

    juce::MemoryBlock dxfResource (const char* name)
    {
        int size = 0;

        if (const char* data = BinaryData::getNamedResource (name, size); data != nullptr && size > 0)
            return { data, (size_t) size };

        return {};
    }

    void dxfWriteLines (juce::OutputStream& stream, const juce::String& text)
    {
        stream.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    /** The header template with its handle seed set to seed. Handles are
        written as decimal digits but read as hexadecimal, so the decimal
        digits of the first free handle read above every handle in the file. */
    juce::String dxfHeaderWithSeed (const juce::MemoryBlock& header, unsigned int seed)
    {
        auto text = header.toString();
        const int start = text.indexOf (dxfHandSeedLine);

        if (start < 0)
            return text;

        const int valueStart = start + dxfHandSeedLine.length();
        const int valueEnd = text.indexOfChar (valueStart, '\n');
        return text.substring (0, valueStart) + juce::String (seed)
               + (valueEnd < 0 ? juce::String() : text.substring (valueEnd));
    }

    /** The bytes of an image: its own block, else the embedded resource of
        its name. */
    juce::MemoryBlock dxfImageBytes (const XDxfDocWriter::ImageInfo& image)
    {
        if (image.data != nullptr)
            return *image.data;

        return dxfResource (image.name.toRawUTF8());
    }

}

//==============================================================================
juce::String XDxfDocWriter::XgetImageFileStem (const juce::String& imageName)
{
    auto stem = imageName.endsWithIgnoreCase (".png") ? imageName.dropLastCharacters (4) : imageName;
    juce::String safe;

    // The name goes into a file path and into a path inside the drawing: no
    // separators, dots or other characters a reader or a shell may take apart.
    for (auto p = stem.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        safe << (kept ? juce::String::charToString (c) : juce::String ("_"));
    }

    return safe.isEmpty() ? juce::String ("image") : safe;
}

bool XDxfDocWriter::XsaveDXF (const juce::Array<XDxfDrawing*>& drawings, const juce::File& target)
{
    auto& writer = C_SingletonDXF;
    C_classDXFInitialized = true;
    unsigned int handle = dxfFirstHandle;

    if (drawings.isEmpty())
        return false;

    // Checked first, so that no work is done and no image folder is made
    // beside a file that cannot be written.
    if (const auto folder = XReportFile::XcheckTarget (target); folder.failed())
    {
        XLogger::Xlog (XLOG_ERROR, "XDxfDocWriter::XsaveDXF: cannot write " + folder.getErrorMessage());
        return false;
    }

    for (auto* name : { "HEADER_dxf", "CLASSES_dxf", "TABLES_dxf", "BLOCKS_dxf", "OBJECTS_dxf" })
    {
        if (dxfResource (name).isEmpty())
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XDxfDocWriter::XsaveDXF: missing section template ") + name);
            return false;
        }
    }

    writer.targetFolder = target.getFullPathName().dropLastCharacters (target.getFileName().length());
    writer.targetBaseName = XUtility::XgetFileName (target);
    writer.imageList.clear();

    // The entities come first, into memory: the header's handle seed can
    // only be known once every handle has been taken.
    juce::MemoryOutputStream entities;

    for (auto* drawing : drawings)
    {
        if (drawing == nullptr)
            continue;

        const auto size = drawing->XgetDxfDrawingSize();
        juce::Point<int> origin (writer.xOffset, dxfMargin);
        juce::Point<int> extent (size);
        writer.drawingWidth = size.x;

        if (! drawing->XprintDXF (&entities, &origin, &extent, handle))
            XLogger::Xlog (XLOG_WARNING, "XDxfDocWriter::XsaveDXF: a drawing was printed in part only");

        writer.xOffset = writer.drawingWidth + origin.x + dxfMargin;
    }

    // One file per distinct name, whatever reduces to the same stem.
    juce::MemoryOutputStream imageDefinitions;
    const auto imageFolder = target.getSiblingFile (writer.targetBaseName + "_images");
    juce::StringArray stems;

    // The drawing names its images as files beside it: one not written
    // leaves a hole in what the user opens, so the drawing is not written
    // either. The pictures written before it stay: each is whole, and a
    // drawing saved there before may name them.
    auto imageFailed = [&] (const juce::String& reason)
    {
        XLogger::Xlog (XLOG_ERROR, "XDxfDocWriter::XsaveDXF: cannot write image file " + reason);
        writer.imageList.clear();
        writer.xOffset = dxfMargin;
        return false;
    };

    for (auto* image : writer.imageList)
    {
        const auto bytes = dxfImageBytes (*image);

        if (bytes.isEmpty())
        {
            XLogger::Xlog (XLOG_ERROR, "XDxfDocWriter::XsaveDXF: no image data for " + image->name);
            continue;
        }

        auto stem = XgetImageFileStem (image->name);

        for (int suffix = 2; stems.contains (stem); ++suffix)
            stem = XgetImageFileStem (image->name) + "_" + juce::String (suffix);

        stems.add (stem);

        // The bytes are a project's: the framework's decoders do not survive
        // damaged (or any GIF) files. An image that does not decode keeps a
        // size of one pixel, so readers that scale by it never divide by zero.
        const auto decoded = XImageReader::XreadImage (bytes.getData(), bytes.getSize());
        const int width = decoded.isValid() ? decoded.getWidth() : 1;
        const int height = decoded.isValid() ? decoded.getHeight() : 1;

        dxfWriteLines (imageDefinitions, "\n0\nIMAGEDEF\n5");
        XwriteInt (&imageDefinitions, (int) image->handle);
        dxfWriteLines (imageDefinitions, "\n100\nAcDbRasterImageDef\n1\n.\\" + writer.targetBaseName + "_images\\" + stem + ".png\n10");
        XwriteInt (&imageDefinitions, width);
        dxfWriteLines (imageDefinitions, "\n20");
        XwriteInt (&imageDefinitions, height);
        dxfWriteLines (imageDefinitions, "\n280\n1");

        if (const auto made = imageFolder.createDirectory(); made.failed())
            return imageFailed (imageFolder.getFullPathName() + ": " + made.getErrorMessage());

        if (const auto written = XReportFile::XwriteFile (imageFolder.getChildFile (stem + ".png"), bytes); written.failed())
            return imageFailed (written.getErrorMessage());
    }

    writer.imageList.clear();
    writer.xOffset = dxfMargin;

    const auto temp = XSystemSetting::XgetSettings().XgetDataFile ("temp_DXFfile.dxf");

    if (temp.exists())
        temp.deleteRecursively();

    if (const auto created = temp.create(); created.failed() || temp.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XsaveDXF: Error creating temp file " + temp.getFullPathName() + ": "
                                       + (created.failed() ? created.getErrorMessage() : juce::String (std::strerror (EISDIR))));
        return false;
    }

    juce::String writeFailure;

    {
        juce::FileOutputStream stream (temp, dxfStreamBufferSize);
        bool written = stream.openedOk();

        if (written)
        {
            dxfWriteLines (stream, dxfHeaderWithSeed (dxfResource (dxfSectionTemplates[0]), handle));

            for (int i = 1; i < 4; ++i)
                written = stream.write (dxfResource (dxfSectionTemplates[i]).getData(),
                                        dxfResource (dxfSectionTemplates[i]).getSize()) && written;

            dxfWriteLines (stream, "\n0\nSECTION\n2\nENTITIES");
            written = stream.write (entities.getData(), entities.getDataSize()) && written;
            XwriteEndsec (&stream);

            const auto objects = dxfResource (dxfObjectsTemplate);
            written = stream.write (objects.getData(), objects.getSize()) && written;
            written = stream.write (imageDefinitions.getData(), imageDefinitions.getDataSize()) && written;
            XwriteEndsec (&stream);
            dxfWriteLines (stream, "\n0\nEOF");
            stream.flush();
        }

        if (! written || ! stream.getStatus().wasOk())
            writeFailure = stream.getStatus().failed() ? stream.getStatus().getErrorMessage() : juce::String ("short write");
    }

    if (writeFailure.isNotEmpty())
    {
        temp.deleteFile();
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XsaveDXF: Error writing temp file " + temp.getFullPathName() + ": " + writeFailure);
        return false;
    }

    if (const auto placed = XReportFile::XplaceFile (temp, target); placed.failed())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XsaveDXF: Error copying temp file to " + placed.getErrorMessage());
        return false;
    }

    return true;
}
