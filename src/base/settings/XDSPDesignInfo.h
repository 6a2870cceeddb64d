#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include "XDownloadedListFile.h"

#include <memory>
#include <vector>

//==============================================================================
/**
    One ready-made DSP design offered by the download host, as the list
    "DSPTemplateList.xml" describes it, with its preview image.

    Entries are made only by the list reader, whose paths always lie directly
    inside the "DSPDesignTemplate" folder. The texts never change; the cached
    flag and the image change around downloads, under the entry's own lock, so
    any thread may use an entry.
*/
class XDSPDesignDesc
{
public:
    const juce::String name;              ///< NAME
    const juce::String description;       ///< DESC
    const juce::String designFile;        ///< full path of the cached design
    const juce::String imageFile;         ///< full path of the cached preview image
    const juce::String downloadURL;       ///< DESIGN_DOWNLOAD_URL
    const juce::String supportedModels;   ///< SUPPORTED_MODEL: each model's name in parentheses
    const int index;                      ///< position in the list it was read into, from 0

    //==============================================================================
    /** True when model is empty or the supported models name it in parentheses. */
    bool XfitsModel (const juce::String& model) const;

    /** Both cache files existed when the list was read, or a download has since
        set the flag. */
    bool XisCached() const;
    void XsetCached (bool isCached);

    /** Whether the design file is being downloaded; see XDSPDesignInfo::XsetDownloading. */
    bool XisDownloading() const;
    bool XsetDownloading (bool downloading);

    /** True when the image was read from the image file (even if it did not decode). */
    bool XisImageLoaded() const;

    /** The preview: the decoded image file, the placeholder, or a null image
        after XclearCacheFiles. */
    juce::Image XgetImage() const;

    //==============================================================================
    /** Reads the preview from the image file unless it was read already. When the
        file is missing or cannot be opened, the placeholder "TemplateNotLoaded_png"
        is shown and a later call tries the file again; a file that opens but does
        not decode gives a null image. */
    void XloadImageDataFromFile();

    /** Unless the design is being downloaded: deletes the cached design and image
        files, clears cached and drops the image. */
    void XclearCacheFiles();

private:
    friend class XDSPDesignInfo;

    XDSPDesignDesc (const juce::String& name, const juce::String& description,
                    const juce::String& designFile, const juce::String& imageFile,
                    const juce::String& downloadURL, const juce::String& supportedModels, int index);

    static juce::Image xplaceholderImage();

    mutable juce::CriticalSection stateLock;
    bool cached = false;
    bool imageLoaded = false;
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE (XDSPDesignDesc)
};

using XDSPDesignDescPtr = std::shared_ptr<XDSPDesignDesc>;
using XDSPDesignArray = std::vector<XDSPDesignDescPtr>;

//==============================================================================
/**
    The design templates the download host offers, read from "DSPTemplateList.xml"
    in the data folder. The one instance is the member designInfo of the settings
    singleton; the static functions act on it.

    The version checker reloads the list on its own thread while dialogs and
    editors read it. A reload builds a new list and swaps it in whole; the
    entries handed out are shared, so they stay valid for as long as a reader
    keeps them:

    @code
    XDSPDesignArray templates;
    XDSPDesignInfo::XgetAllDesignDescription (model, templates);
    @endcode

    Every function may be called from any thread.
*/
class XDSPDesignInfo
{
public:
    XDSPDesignInfo();
    ~XDSPDesignInfo();

    //==============================================================================
    /** Replaces the list with the content of "DSPTemplateList.xml", reading each
        template's cached state and preview, and stores the version of the last
        DESIGN_LIST in the settings' designListVersion. A missing or unreadable
        file is logged and leaves the list empty and the version text as it was.
        A template whose cache locations are not bare file names is logged and
        left out. Concurrent loads run one after the other. */
    static void XloadDesignListFromFile();

    /** Empties the list. Entries held by readers stay intact. */
    void XcleanupList();

    //==============================================================================
    /** The current list, in file order; never null. */
    static std::shared_ptr<const XDSPDesignArray> XgetSnapshot();

    /** Replaces result with the templates that fit model, in list order. */
    static void XgetAllDesignDescription (const juce::String& model, XDSPDesignArray& result);

    /** True when some template fits model; with an empty model, when the list
        is not empty. */
    static bool XhasDesignDescription (const juce::String& model);

    //==============================================================================
    /** Marks a template's design file as being downloaded, or no longer. The mark
        belongs to the file, so it outlives reloads of the list and protects the
        file from XclearCacheFiles. Returns false when the mark already had that
        state. */
    static bool XsetDownloading (const XDSPDesignDesc& design, bool downloading);
    static bool XisDownloading (const XDSPDesignDesc& design);

    //==============================================================================
    static const juce::String C_fileName;                 ///< "DSPTemplateList.xml"

    static const juce::String C_designListTag;            ///< "DESIGN_LIST"
    static const juce::String C_designTag;                ///< "DESIGN"
    static const juce::String C_versionAttribute;         ///< "DESIGN_TEMPLATE_VERSION"
    static const juce::String C_nameAttribute;            ///< "NAME"
    static const juce::String C_descAttribute;            ///< "DESC"
    static const juce::String C_designLocationAttribute;  ///< "DESIGN_CACHE_LOCATION"
    static const juce::String C_downloadURLAttribute;     ///< "DESIGN_DOWNLOAD_URL"
    static const juce::String C_imageLocationAttribute;   ///< "IMAGE_CACHE_LOCATION"
    static const juce::String C_supportedModelAttribute;  ///< "SUPPORTED_MODEL"

private:
    friend class XDSPDesignDesc;

    XDownloadedList<XDSPDesignArray> state;

    JUCE_DECLARE_NON_COPYABLE (XDSPDesignInfo)
};
