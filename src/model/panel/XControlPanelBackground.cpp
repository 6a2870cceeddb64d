// The page's background picture: the bytes of a picture file, read from a
// name saved in the project (confined to the project's folder and the data
// folder, links followed) or from a file the user picked. Each file is opened
// once, and what was opened is checked: a path swapped for a link, a named
// pipe or a device between a check and the read cannot slip past it, nor
// keep the message thread waiting.

#include "XControlPanelContainer.h"

#include <model/container/XProjectContainer.h>
#include <model/drawing/XPictureHeader.h>

#include <base/core/XLogger.h>
#include <base/native/XRegularFile.h>
#include <base/native/XResolvedFile.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>

namespace
{
    juce::String messageText (int row, const char* english)
    {
        return XUtility::XgetMessage (row, english);
    }

    /** A name read from a file may only name something beneath a folder: no
        absolute path (nor a drive or a leading separator) and no step up. */
    bool isConfinedName (const juce::String& name)
    {
        if (juce::File::isAbsolutePath (name) || name.startsWithChar ('/') || name.startsWithChar ('\\')
            || (name.length() > 1 && name[1] == ':'))
            return false;

        for (const auto& step : juce::StringArray::fromTokens (name, "/\\", {}))
            if (step == "..")
                return false;

        return true;
    }

    /** How reading a picture file went. */
    enum class XPictureRead { loaded, missing, refused };

    /** Reads file (links followed) into bytes when it is a picture of at most
        the page's limit and, with confinedTo given, lies beneath that folder.
        shown names the file in the message of a refusal. */
    XPictureRead readPicture (const juce::File& file, const juce::File& confinedTo, const juce::String& shown,
                              juce::MemoryBlock& bytes, juce::String& message)
    {
        using Refusal = XRegularFile::XRefusal;
        const auto read = XRegularFile::XreadWhole (file, XControlPanelContainer::C_maxImageFileSize, bytes);

        if (read.refusal == Refusal::missing)
        {
            message = messageText (XControlPanelContainer::C_imageNotFoundRow, "Image File Not Found:") + shown;
            return XPictureRead::missing;
        }

        // Links that loop lead nowhere, inside the folder or out of it.
        if (read.refusal == Refusal::linkLoop)
        {
            message = messageText (XControlPanelContainer::C_imageLinkLoopRow, "Image File Is a Link Loop:") + shown;
            return XPictureRead::refused;
        }

        // A link inside the folder may lead anywhere: what was opened counts.
        if (confinedTo != juce::File() && (read.opened == juce::File() || ! read.opened.isAChildOf (confinedTo)))
        {
            message = messageText (XControlPanelContainer::C_imageOutsideRow, "Image File Lies Outside the Project and Data Folders:") + shown;
            bytes.reset();
            return XPictureRead::refused;
        }

        switch (read.refusal)
        {
            case Refusal::none:
                break;

            case Refusal::folder:
                message = messageText (XControlPanelContainer::C_imageNotFoundRow, "Image File Not Found:") + shown;
                return XPictureRead::refused;

            case Refusal::notRegular:
                message = messageText (XControlPanelContainer::C_imageNotRegularRow, "Image File Is Not a Regular File:") + shown;
                return XPictureRead::refused;

            case Refusal::tooLarge:
                message = messageText (XControlPanelContainer::C_imageTooLargeRow, "Image File larger than 2M image size limit, size =")
                        + juce::String (read.size);
                return XPictureRead::refused;

            case Refusal::missing:
            case Refusal::linkLoop:
            case Refusal::unreadable:
                message = messageText (XControlPanelContainer::C_imageOpenErrorRow, "Error opening image file :") + shown;
                return XPictureRead::refused;
        }

        // The bytes are saved into the project: any other file would be carried
        // off in it.
        if (! XPictureHeader::XreadHeader (bytes.getData(), bytes.getSize()).XhasSize())
        {
            XLogger::Xlog (XLOG_ERROR, "XControlPanelContainer::XloadBackgroundImageDataFromFile: " + shown
                                         + " is no PNG, JPEG or GIF picture");
            message = messageText (XControlPanelContainer::C_imageOpenErrorRow, "Error opening image file :") + shown;
            bytes.reset();
            return XPictureRead::refused;
        }

        return XPictureRead::loaded;
    }

    juce::String projectFolderOf (XControlPanelContainer& page)
    {
        if (auto* project = dynamic_cast<XProjectContainer*> (page.XgetContainerProject()))
            if (project->filePath.isNotEmpty() && juce::File::isAbsolutePath (project->filePath))
                return juce::File (project->filePath).getParentDirectory().getFullPathName();

        return {};
    }
}

bool XControlPanelContainer::XloadBackgroundImageDataFromImageName (juce::String& message)
{
    if (backgroundImageName.isEmpty())
    {
        message = messageText (C_noImageNameRow, "No image name specified. Please retry.");
        return false;
    }

    const auto& dataFolder = XSystemSetting::XgetSettings().dataFolder;

    if (! isConfinedName (backgroundImageName))
    {
        message = messageText (C_imageOutsideRow, "Image File Lies Outside the Project and Data Folders:") + backgroundImageName;
        return false;
    }

    // The first file found and refused tells why, when nothing else loads.
    juce::String refusal;

    for (const auto& folder : { projectFolderOf (*this), dataFolder })
    {
        if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
            continue;

        const auto base = XresolveLinks (juce::File (folder));

        if (base == juce::File())
            continue;

        juce::MemoryBlock bytes;
        juce::String why;
        const auto read = readPicture (juce::File (folder).getChildFile (backgroundImageName), base, backgroundImageName, bytes, why);

        if (read == XPictureRead::loaded)
        {
            backgroundImageData = std::move (bytes);
            backgroundReloadPending = false;
            return true;
        }

        if (read == XPictureRead::refused && refusal.isEmpty())
            refusal = why;
    }

    int size = 0;
    const auto resource = XUtility::XconvertFileNameToResourceName (backgroundImageName);
    const auto* data = BinaryData::getNamedResource (resource.toRawUTF8(), size);

    if (data == nullptr || size <= 0)
    {
        message = refusal.isNotEmpty() ? refusal
                                       : messageText (C_imageNotFoundRow, "Image File Not Found:") + dataFolder + "/" + backgroundImageName;
        return false;
    }

    backgroundImageData.replaceAll (data, (size_t) size);
    backgroundReloadPending = false;
    return true;
}

bool XControlPanelContainer::XloadBackgroundImageDataFromFile (const juce::String& path, juce::String& message)
{
    if (path.isEmpty())
    {
        message = messageText (C_imageNotFoundRow, "Image File Not Found:") + path;
        return false;
    }

    juce::MemoryBlock bytes;

    if (readPicture (juce::File::getCurrentWorkingDirectory().getChildFile (path), {}, path, bytes, message) != XPictureRead::loaded)
        return false;

    backgroundImageData = std::move (bytes);
    return true;
}
