// The page's background picture: the bytes of a picture file, read from a
// name saved in the project (confined to the project's folder and the data
// folder, links followed) or from a file the user picked.

#include "XControlPanelContainer.h"

#include <model/container/XProjectContainer.h>
#include <model/drawing/XPictureHeader.h>

#include <base/core/XLogger.h>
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

    /** folder/name, its links followed, when folder is an absolute path and
        the file the name reaches lies beneath the folder the system reaches:
        a link inside either folder may lead anywhere. */
    juce::File childOf (const juce::String& folder, const juce::String& name)
    {
        if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
            return {};

        const auto base = XresolveLinks (juce::File (folder));
        const auto file = XresolveLinks (juce::File (folder).getChildFile (name));
        return base != juce::File() && file != juce::File() && file.isAChildOf (base) ? file : juce::File();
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

    const auto notFound = messageText (C_imageNotFoundRow, "Image File Not Found:");
    const auto& dataFolder = XSystemSetting::XgetSettings().dataFolder;

    if (! isConfinedName (backgroundImageName))
    {
        message = notFound + backgroundImageName;
        return false;
    }

    for (const auto& folder : { projectFolderOf (*this), dataFolder })
    {
        const auto file = childOf (folder, backgroundImageName);

        if (file != juce::File() && XloadBackgroundImageDataFromFile (file.getFullPathName(), message))
        {
            backgroundReloadPending = false;
            return true;
        }
    }

    int size = 0;
    const auto resource = XUtility::XconvertFileNameToResourceName (backgroundImageName);
    const auto* data = BinaryData::getNamedResource (resource.toRawUTF8(), size);

    if (data == nullptr || size <= 0)
    {
        message = notFound + dataFolder + "/" + backgroundImageName;
        return false;
    }

    backgroundImageData.replaceAll (data, (size_t) size);
    backgroundReloadPending = false;
    return true;
}

bool XControlPanelContainer::XloadBackgroundImageDataFromFile (const juce::String& path, juce::String& message)
{
    const auto notFound = [&] { message = messageText (C_imageNotFoundRow, "Image File Not Found:") + path; return false; };

    if (path.isEmpty())
        return notFound();

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    if (! file.exists() || file.isDirectory())
        return notFound();

    const auto size = juce::jmax ((juce::int64) 0, file.getSize());

    // Checked before anything is read, so a huge file costs nothing.
    if (size > C_maxImageFileSize)
    {
        message = messageText (C_imageTooLargeRow, "Image File larger than 2M image size limit, size =")
                + juce::String (size);
        return false;
    }

    juce::FileInputStream in (file);
    juce::MemoryBlock bytes;

    if (! in.openedOk() || (size > 0 && in.readIntoMemoryBlock (bytes, (ssize_t) size) != (size_t) size))
    {
        message = messageText (C_imageOpenErrorRow, "Error opening image file :") + path;
        return false;
    }

    // The bytes are saved into the project: any other file would be carried
    // off in it.
    if (! XPictureHeader::XreadHeader (bytes.getData(), bytes.getSize()).XhasSize())
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPanelContainer::XloadBackgroundImageDataFromFile: " + path
                                     + " is no PNG, JPEG or GIF picture");
        message = messageText (C_imageOpenErrorRow, "Error opening image file :") + path;
        return false;
    }

    backgroundImageData = std::move (bytes);
    return true;
}
