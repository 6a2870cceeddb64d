/*
 * Turns the XML list of design templates into shared entries and answers queries about them. A
 * load resolves each entry's two cache paths, checks that the files exist, decodes the preview and
 * only then publishes the finished list through the download-list state. Queries work on a
 * snapshot of that list, so they need no lock while they loop. Each entry guards its own flag and
 * image with stateLock, while the download marks sit in the shared state, keyed by design file
 * path. Where both locks are needed, the marks' lock is taken first.
 */
#include "XDSPDesignInfo.h"

#include <base/images/XCacheFileName.h>
#include <base/images/XImageReader.h>
#include "XDownloadedListFile.h"
#include "KavrelBaseData.h"
#include <base/core/XLogger.h>
#include "XSystemSetting.h"

#include <algorithm>
#include <utility>

const juce::String XDSPDesignInfo::C_fileName ("DSPTemplateList.xml");

// Tag names are compared ignoring case when the list is read, but attribute names must match
// exactly; a missing attribute reads as an empty string.
const juce::String XDSPDesignInfo::C_designListTag ("DESIGN_LIST");
const juce::String XDSPDesignInfo::C_designTag ("DESIGN");
const juce::String XDSPDesignInfo::C_versionAttribute ("DESIGN_TEMPLATE_VERSION");
const juce::String XDSPDesignInfo::C_nameAttribute ("NAME");
const juce::String XDSPDesignInfo::C_descAttribute ("DESC");
const juce::String XDSPDesignInfo::C_designLocationAttribute ("DESIGN_CACHE_LOCATION");
const juce::String XDSPDesignInfo::C_downloadURLAttribute ("DESIGN_DOWNLOAD_URL");
const juce::String XDSPDesignInfo::C_imageLocationAttribute ("IMAGE_CACHE_LOCATION");
const juce::String XDSPDesignInfo::C_supportedModelAttribute ("SUPPORTED_MODEL");

namespace
{
    const juce::String dspDesignInfoLoadContext ("XDSPDesignInfo::XloadDesignListFromFile: ");

    // Entries keep no link to the list they came from. Reaching the marks through this one
    // instance lets an entry of a replaced list and its successor for the same file see the same
    // mark.
    XDSPDesignInfo& dspDesignInfoTheInfo() { return XSystemSetting::C_Singleton.designInfo; }
}

//==============================================================================
XDSPDesignDesc::XDSPDesignDesc (const juce::String& n, const juce::String& d,
                                const juce::String& design, const juce::String& img,
                                const juce::String& url, const juce::String& models, int i)
    : name (n), description (d), designFile (design), imageFile (img),
      downloadURL (url), supportedModels (models), index (i)
{
}

bool XDSPDesignDesc::XfitsModel (const juce::String& model) const
{
    // The parentheses keep one model's name from matching inside a longer one: with "(M10)(M100)",
    // the model "M10" matches its own item, while "M1" matches nothing. The comparison is
    // case-sensitive.
    return model.isEmpty() || supportedModels.contains ("(" + model + ")");
}

bool XDSPDesignDesc::XisCached() const
{
    const juce::ScopedLock sl (stateLock);
    return cached;
}

void XDSPDesignDesc::XsetCached (bool isCached)
{
    const juce::ScopedLock sl (stateLock);
    cached = isCached;
}

bool XDSPDesignDesc::XisDownloading() const              { return XDSPDesignInfo::XisDownloading (*this); }
bool XDSPDesignDesc::XsetDownloading (bool downloading)  { return XDSPDesignInfo::XsetDownloading (*this, downloading); }

bool XDSPDesignDesc::XisImageLoaded() const
{
    const juce::ScopedLock sl (stateLock);
    return imageLoaded;
}

juce::Image XDSPDesignDesc::XgetImage() const
{
    // juce::Image is a counted handle, so the copy stays usable after the entry drops its own.
    // Both share pixels, so painting on the returned image would alter the entry's preview.
    const juce::ScopedLock sl (stateLock);
    return image;
}

juce::Image XDSPDesignDesc::xplaceholderImage()
{
    // Decoded afresh each time, so no two entries share pixels a caller might paint on.
    return juce::ImageFileFormat::loadFrom (KavrelBaseData::TemplateNotLoaded_png,
                                            (size_t) KavrelBaseData::TemplateNotLoaded_pngSize);
}

void XDSPDesignDesc::XloadImageDataFromFile()
{
    const juce::ScopedLock sl (stateLock);

    // This also holds for a file that was read but did not decode: its null image stays, and the
    // file is not read again until XclearCacheFiles resets the flag.
    if (imageLoaded)
        return;

    const juce::File file (imageFile);
    juce::MemoryBlock data;

    if (imageFile.isNotEmpty() && file.existsAsFile() && file.loadFileAsData (data))
    {
        // Not juce::ImageCache::getFromMemory: it keys its cache by the buffer's
        // address, and this buffer's address is reused by the next file read.
        // Not the framework's decoders either: they do not survive a damaged file.
        image = XImageReader::XreadImage (data.getData(), data.getSize());
        imageLoaded = true;
        return;
    }

    image = xplaceholderImage();
    // Leaving the flag false is what makes the next call look for the file again, for example
    // after a download has stored it.
    imageLoaded = false;
}

void XDSPDesignDesc::XclearCacheFiles()
{
    // The download mark is checked and the files deleted under the mark's lock,
    // so no download can start on these files in between.
    dspDesignInfoTheInfo().state.unlessDownloading (designFile, [this]
    {
        // Taken inside the marks' lock. Code that already holds stateLock must not ask for a
        // download mark, or two threads could each wait for the other's lock.
        const juce::ScopedLock sl (stateLock);

        const juce::File design (designFile);

        if (design.existsAsFile())
            design.deleteFile();

        cached = false;

        const juce::File img (imageFile);

        if (img.existsAsFile())
            img.deleteFile();

        // With the flag cleared, the next load goes back to the file and, finding none, shows the
        // placeholder instead of the null image set here.
        imageLoaded = false;
        image = juce::Image();
    });
}

//==============================================================================
XDSPDesignInfo::XDSPDesignInfo() = default;

XDSPDesignInfo::~XDSPDesignInfo() = default;

void XDSPDesignInfo::XloadDesignListFromFile()
{
    auto& settings = XSystemSetting::XgetSettings();

    settings.designInfo.state.reload (settings.XgetDataFile (C_fileName), dspDesignInfoLoadContext,
                                      [&settings] (const juce::XmlElement& root)
    {
        juce::Array<const juce::XmlElement*> designLists;

        for (auto* child : root.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (C_designListTag))
                designLists.add (child);

        // A list written with DESIGN_LIST as its root element holds the designs directly.
        if (designLists.isEmpty() && root.getTagName().equalsIgnoreCase (C_designListTag))
            designLists.add (&root);

        const auto cacheFolder = settings.XgetDataFile (XSystemSetting::C_designTemplateFolder);
        auto newList = std::make_shared<XDSPDesignArray>();

        for (auto* designList : designLists)
        {
            // Runs once per list, so the last one decides the version, even when it lacks the
            // attribute and so stores an empty text.
            settings.designListVersion = designList->getStringAttribute (C_versionAttribute);

            for (auto* design : designList->getChildIterator())
            {
                if (! design->getTagName().equalsIgnoreCase (C_designTag))
                    continue;

                const auto name = design->getStringAttribute (C_nameAttribute);
                const auto designName = design->getStringAttribute (C_designLocationAttribute);
                const auto imageName = design->getStringAttribute (C_imageLocationAttribute);
                const auto designFile = XresolveCacheFile (cacheFolder, designName);
                const auto imageFile = XresolveCacheFile (cacheFolder, imageName);

                // A default juce::File stands for a refused name. One refused name drops the whole
                // entry, so no entry exists with only one usable path.
                if (designFile == juce::File() || imageFile == juce::File())
                {
                    XLogger::Xlog (XLOG_ERROR, dspDesignInfoLoadContext + "Refused cache file names \"" + designName
                                                 + "\", \"" + imageName + "\" of " + name);
                    continue;
                }

                // The index counts accepted entries only: if the second of three designs is
                // refused, the others get 0 and 1. It therefore equals the position in newList.
                XDSPDesignDescPtr desc (new XDSPDesignDesc (name,
                                                            design->getStringAttribute (C_descAttribute),
                                                            designFile.getFullPathName(),
                                                            imageFile.getFullPathName(),
                                                            design->getStringAttribute (C_downloadURLAttribute),
                                                            design->getStringAttribute (C_supportedModelAttribute),
                                                            (int) newList->size()));
                // Set without stateLock because no other thread can reach the entry before the
                // list is published.
                desc->cached = designFile.existsAsFile() && imageFile.existsAsFile();
                desc->XloadImageDataFromFile();
                newList->push_back (std::move (desc));
            }
        }

        return newList;
    });
}

void XDSPDesignInfo::XcleanupList()
{
    // Publishes an empty list rather than null, since readers dereference the snapshot unchecked.
    // Download marks are kept.
    state.publish (std::make_shared<const XDSPDesignArray>());
}

//==============================================================================
std::shared_ptr<const XDSPDesignArray> XDSPDesignInfo::XgetSnapshot()
{
    return dspDesignInfoTheInfo().state.snapshot();
}

void XDSPDesignInfo::XgetAllDesignDescription (const juce::String& model, XDSPDesignArray& result)
{
    // Swapping with a temporary also releases the storage result held, which clear() would keep.
    XDSPDesignArray().swap (result);

    // Held in a local: a range-for over *XgetSnapshot() would let the temporary
    // die before the loop, and a reload on another thread could free the list.
    const auto snapshot = XgetSnapshot();

    for (auto& desc : *snapshot)
        if (desc->XfitsModel (model))
            result.push_back (desc);
}

bool XDSPDesignInfo::XhasDesignDescription (const juce::String& model)
{
    const auto snapshot = XgetSnapshot();
    return std::any_of (snapshot->begin(), snapshot->end(),
                        [&model] (const XDSPDesignDescPtr& desc) { return desc->XfitsModel (model); });
}

bool XDSPDesignInfo::XsetDownloading (const XDSPDesignDesc& design, bool downloading)
{
    // Test and change happen under one lock: if two threads both pass true for an unmarked file,
    // exactly one gets true back and may start the download.
    return dspDesignInfoTheInfo().state.setDownloading (design.designFile, downloading);
}

bool XDSPDesignInfo::XisDownloading (const XDSPDesignDesc& design)
{
    return dspDesignInfoTheInfo().state.isDownloading (design.designFile);
}
