#include "XComponentSelectionDisplay.h"

#include <base/core/XLogger.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>

namespace
{
    constexpr int xComponentSelectionLuaDriverType = 1;

    /** The driver of a leaf's Lua-driven device, or null (and id 0). */
    XLuaDeviceDriverDefinition* xComponentSelectionDriverOf (const XTreeLeafItem* leaf, juce::uint32& id)
    {
        id = 0;

        if (leaf == nullptr || leaf->payload == nullptr || leaf->dragKind != DRAG_TYPE_DEVICE)
            return nullptr;

        auto* device = dynamic_cast<XPelmorDeviceDefinition*> (leaf->payload.Xget<XObjectDefinition>());

        if (device == nullptr || device->XgetControlDriverType() != xComponentSelectionLuaDriverType
            || device->XgetControlProtocol() <= 0)
            return nullptr;

        id = (juce::uint32) device->XgetControlProtocol();
        return XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (id);
    }

    /** A cache name from the driver list lands in the cache folder and nowhere else. */
    bool xComponentSelectionIsSafeCacheName (const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && name != ".."
               && name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-");
    }

    template <typename Visit>
    void xComponentSelectionVisitLeaves (juce::TreeViewItem* root, Visit&& visit)
    {
        if (root == nullptr)
            return;

        for (int i = 0; i < root->getNumSubItems(); ++i)
        {
            auto* item = root->getSubItem (i);

            if (auto* leaf = dynamic_cast<XTreeLeafItem*> (item))
                visit (leaf);
            else
                xComponentSelectionVisitLeaves (item, visit);
        }
    }
}

//==============================================================================
void XComponentSelectionDisplay::xcheckTreeLeafLuaProtocolStatus (XTreeLeafItem* leaf)
{
    juce::uint32 id = 0;
    auto* driver = xComponentSelectionDriverOf (leaf, id);

    if (driver == nullptr)
        return;

    auto* device = leaf->payload.Xget<XObjectDefinition>();
    leaf->colour = XGUIConstant::C_objectSelectionTextColour;
    leaf->disabledColour = juce::Colours::grey;

    if (! driver->XisInstalled())
    {
        leaf->name = device->XgetDescription() + XLabelText::XgetGuardedText ((XLabelTextID) 925);
        leaf->doubleClickEnabled = true;
        leaf->listeners.addIfNotAlreadyThere (this);
        leaf->draggable = false;
        leaf->tooltipId = 211;
        return;
    }

    const bool installing = driver->XisDownloading();
    leaf->name = installing ? device->XgetDescription() + " - " + XLabelText::XgetGuardedText ((XLabelTextID) 744)
                            : device->XgetDescription();
    leaf->doubleClickEnabled = false;
    leaf->listeners.removeAllInstancesOf (this);
    leaf->draggable = ! installing;
    leaf->tooltipId = installing ? 212 : 9;
}

void XComponentSelectionDisplay::XsetDownloader (std::unique_ptr<XPaletteDownloader> downloader)
{
    if (fileLoader != nullptr)
    {
        fileLoader->XstopDownloads();
        fileLoader->listener = nullptr;
    }

    fileLoader = std::move (downloader);

    if (fileLoader != nullptr)
        fileLoader->listener = this;
}

juce::Array<juce::uint32> XComponentSelectionDisplay::XgetPendingDownloads() const
{
    const juce::ScopedLock lock (downloadLock);
    return downloadList;
}

void XComponentSelectionDisplay::XtreeItemDoubleClicked (XTreeLeafItem* leaf, int, const XDragPayload&)
{
    juce::uint32 id = 0;
    auto* driver = xComponentSelectionDriverOf (leaf, id);

    if (driver == nullptr || driver->XisDownloading() || fileLoader == nullptr)
        return;

    const auto cacheName = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (id);
    const auto folder = XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory();
    const auto& location = driver->XgetDownloadURL();

    if (cacheName.isEmpty() || location.isEmpty() || folder.isEmpty())
        return;

    if (! xComponentSelectionIsSafeCacheName (cacheName))
    {
        XLogger::Xlog (XLOG_ERROR, "XComponentSelectionDisplay::XtreeItemDoubleClicked: Refused driver cache name " + cacheName);
        return;
    }

    {
        const juce::ScopedLock lock (downloadLock);
        downloadList.addIfNotAlreadyThere (id);
    }

    if (! fileLoader->XqueueDownload (folder + cacheName, location))
    {
        const juce::ScopedLock lock (downloadLock);
        downloadList.removeAllInstancesOf (id);
        return;
    }

    // The driver is not in the cache yet, so the leaf keeps its look; the flag
    // makes further double clicks wait for this download.
    driver->XsetDownloading (true);
    xcheckTreeLeafLuaProtocolStatus (leaf);
    xupdateLeafNodeState (leaf);
}

void XComponentSelectionDisplay::XfileDownloadCompleted (juce::String fileName, bool)
{
    // Downloader thread: the libraries and the trees belong to the message thread.
    std::weak_ptr<bool> weakAlive = alive;
    juce::MessageManager::callAsync ([this, weakAlive, fileName]
    {
        if (auto living = weakAlive.lock(); living != nullptr && *living)
            xfinishDownload (fileName);
    });
}

void XComponentSelectionDisplay::xfinishDownload (const juce::String& fileName)
{
    juce::uint32 finished = 0;

    {
        const juce::ScopedLock lock (downloadLock);

        for (auto id : downloadList)
        {
            if (XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (id) == nullptr)
                continue;

            if (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory() + XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (id)
                == fileName)
            {
                finished = id;
                break;
            }
        }

        if (finished == 0)
            return;

        downloadList.removeAllInstancesOf (finished);
    }

    // Whatever the outcome says, the cache decides: a failed download leaves no
    // valid file and the driver reads as not installed again.
    if (auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (finished))
    {
        driver->XsetDownloading (false);
        driver->XupdateDriverDefinitionStatus();

        if (driver->XisInstalled())
        {
            juce::String errorText;
            XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (finished, errorText);
        }
    }

    xrefreshLuaLeaves (finished);
}

void XComponentSelectionDisplay::xrefreshLuaLeaves (juce::uint32 driverID)
{
    auto refresh = [this, driverID] (XTreeLeafItem* leaf)
    {
        juce::uint32 id = 0;

        if (xComponentSelectionDriverOf (leaf, id) != nullptr && id == driverID)
        {
            xcheckTreeLeafLuaProtocolStatus (leaf);
            xupdateLeafNodeState (leaf);
        }
    };

    xComponentSelectionVisitLeaves (brandDeviceTree.get(), refresh);
    xComponentSelectionVisitLeaves (typeDeviceTree.get(), refresh);

    for (auto* leaf : deviceSearchList)
        refresh (leaf);
}

void XComponentSelectionDisplay::xupdateLeafNodeState (XTreeLeafItem* leaf)
{
    if (leaf == nullptr || leaf->getOwnerView() == nullptr)
        return;

    for (auto* parent = leaf->getParentItem(); parent != nullptr; parent = parent->getParentItem())
        if (! parent->isOpen())
            return;

    leaf->repaintItem();
}
