// Reconnecting the links of an IO point after a load or a paste, and dropping
// the links a file holds twice or under a point they do not start at.

#include "XIO.h"

#include "XLink.h"

#include <base/core/XLogger.h>

#include <algorithm>
#include <memory>
#include <vector>

// Works on the two lists in which a point holds the links that start at it, so an input point has
// nothing to reconnect. XreConnectIOLinks asks the links to reconnect themselves, the paste
// variant builds new links from those of the copied point, and the two remove methods take links
// out and delete them, as the lists own what they hold. A failing link is logged and turns the
// result false, but the links after it are still tried. The methods that change the lists finish
// with xrecomputeConnected, so the connected state follows what is left.
bool XIO::XreConnectIOLinks()
{
    if (ioInOut == XIO_INPUT)
        return true;

    bool result = true;

    for (auto* list : { &ioOutputLinks, &ioInOutSourceLinks })
    {
        for (int i = 0; i < list->size(); ++i)
        {
            auto* link = dynamic_cast<XLink*> (list->getUnchecked (i));

            if (link != nullptr && ! link->XreConnectLinks())
            {
                XLogger::Xlog (XLOG_ERROR, "XIO::XreConnectIOLinks: Error reconnecting output link number:" + juce::String (i));
                result = false;
            }
        }
    }

    return result;
}

bool XIO::XreConnectIOLinksFromPastedObjects (XIO* copied, juce::Array<unsigned short>& oldIDs,
                                              juce::Array<unsigned short>& newIDs, int dx, int dy)
{
    if (owner == nullptr || copied == nullptr)
        return false;

    // An input point makes no links here: they come from the point at their other end, so only the
    // connected state is refreshed.
    if (ioInOut == XIO_INPUT)
    {
        xrecomputeConnected();
        return true;
    }

    bool result = true;
    // The new links start at the owner's present ID, so the pasted component must have its new ID
    // before this call.
    const unsigned short newSource = owner->componentID;

    auto recreate = [&] (bool inOut)
    {
        const auto& links = inOut ? copied->ioInOutSourceLinks : copied->ioOutputLinks;
        const auto failure = "XIO::XreConnectIOLinksFromPastedObjects: Error reconnecting output link number:";

        for (int i = 0; i < links.size(); ++i)
        {
            auto* old = dynamic_cast<XLink*> (links.getUnchecked (i));

            if (old == nullptr)
                continue;

            // oldIDs and newIDs run in parallel. With oldIDs {12, 15} and newIDs {40, 41}, a link
            // to 15 gives k = 1 and now ends at 41. A link to 20 gives -1: its destination was not
            // pasted along, so it is skipped without counting as an error.
            const int k = oldIDs.indexOf (old->linkDestCompID);

            if (k < 0)
                continue;

            const unsigned short newDest = k < newIDs.size() ? newIDs.getUnchecked (k) : (unsigned short) 0;
            std::unique_ptr<XLink> link (xmakeLink (inOut ? "XIO::XcreateNewInputAndOutputSourceLinkWithExistingPosition: Cannot create link object"
                                                          : "XIO::XcreateNewOutputLinkWithExistingPosition: Cannot create link object"));

            if (link == nullptr
                || ! link->XinitializeNewLink (inOut ? XLINK_INOUT : XLINK_OUTPUT_TO_INPUT, newSource,
                                               old->linkSourceOutIndex, newDest, old->linkDestInIndex))
            {
                XLogger::Xlog (XLOG_ERROR, failure + juce::String (i));
                result = false;
                continue;
            }

            old->XcopyLinkPositionWithOffset (link.get(), dx, dy);

            // The unique_ptr owns the link until a list has accepted it. A refused link is
            // disconnected first and then deleted at the continue.
            if (! (inOut ? XaddInOutSourceLink (link.get()) : XaddOutputLink (link.get())))
            {
                link->XdisconnectComponent();
                XLogger::Xlog (XLOG_ERROR, failure + juce::String (i));
                result = false;
                continue;
            }

            // From here the list owns the link. Listeners are told only now, so they find it
            // already held by the point, and a failed reconnection below leaves it in the list.
            auto* added = link.release();
            xtellLinkCreated (inOut, added, newSource, old->linkSourceOutIndex, newDest, old->linkDestInIndex);
            XpropagateParentModifiedState (true);

            if (! added->XreConnectLinks())
            {
                XLogger::Xlog (XLOG_ERROR, failure + juce::String (i));
                result = false;
            }
        }
    };

    recreate (false);
    recreate (true);

    xrecomputeConnected();
    return result;
}

//==============================================================================
void XIO::XremoveDuplicateOutputLinks()
{
    // Two links are duplicates when source ID, source index, destination ID and destination index
    // all match; path and tag are not compared. The earliest in the list stays. Of three equal
    // links, the first pass collects the second and third, and the outer loop then skips both.
    std::vector<XComponent*> duplicates;

    for (int i = 0; i < ioOutputLinks.size(); ++i)
    {
        auto* kept = dynamic_cast<XLink*> (ioOutputLinks.getUnchecked (i));

        if (kept == nullptr || std::find (duplicates.begin(), duplicates.end(), kept) != duplicates.end())
            continue;

        for (int j = i + 1; j < ioOutputLinks.size(); ++j)
        {
            auto* later = dynamic_cast<XLink*> (ioOutputLinks.getUnchecked (j));

            // The same pointer held twice is not a duplicate link; collecting it would delete the
            // link that is kept.
            if (later == nullptr || later == kept || std::find (duplicates.begin(), duplicates.end(), later) != duplicates.end())
                continue;

            if (later->linkSourceCompID == kept->linkSourceCompID && later->linkSourceOutIndex == kept->linkSourceOutIndex
                && later->linkDestCompID == kept->linkDestCompID && later->linkDestInIndex == kept->linkDestInIndex)
                duplicates.push_back (later);
        }
    }

    // Removal waits until the search is over, as it would shift the indexes both loops run on.
    for (auto* link : duplicates)
    {
        ioOutputLinks.removeAllInstancesOf (link);
        delete link;
        XLogger::Xlog (XLOG_ERROR, "XIO::XremoveDuplicateOutputLinks: Detected duplicate links! Removing duplicates");
    }

    xrecomputeConnected();
}

void XIO::XremoveLinksStartingElsewhere (unsigned short sourceCompID, int index)
{
    auto removeFrom = [&] (juce::Array<XComponent*>& list, bool inOutList)
    {
        // Entries are collected first because the list must not change while it is walked, and
        // each is collected once so that it is deleted once.
        std::vector<XComponent*> foreign;

        for (auto* entry : list)
        {
            auto* link = dynamic_cast<XLink*> (entry);
            // Component, point index and kind of list must all fit. For point 2 of component 7, a
            // link from point 3 of component 7 goes, and so does an in-out link found among the
            // output links. An entry that is no XLink never fits.
            const bool startsHere = link != nullptr && link->linkSourceCompID == sourceCompID
                                 && link->linkSourceOutIndex == index
                                 && (link->linkBehavior != XLINK_OUTPUT_TO_INPUT) == inOutList;

            if (! startsHere && std::find (foreign.begin(), foreign.end(), entry) == foreign.end())
                foreign.push_back (entry);
        }

        for (auto* entry : foreign)
        {
            // The message reads the link, so it has to be made before the delete; an entry that is
            // no XLink is logged as component 0, point -1.
            auto* link = dynamic_cast<XLink*> (entry);
            XLogger::Xlog (XLOG_ERROR, "XIO::XremoveLinksStartingElsewhere: Link from component "
                                           + juce::String (link != nullptr ? link->linkSourceCompID : 0)
                                           + " point #" + juce::String (link != nullptr ? link->linkSourceOutIndex : -1)
                                           + (link != nullptr && link->linkBehavior != XLINK_OUTPUT_TO_INPUT ? " (INOUT)" : "")
                                           + " is held by point #" + juce::String (index) + " of component "
                                           + juce::String (sourceCompID) + ". Removing it");
            list.removeAllInstancesOf (entry);
            delete entry;
        }
    };

    removeFrom (ioOutputLinks, false);
    removeFrom (ioInOutSourceLinks, true);
    xrecomputeConnected();
}
