// The replay of the newest undo group. Its passes run in a fixed order:
// removed components come back before links are put back (a link needs both
// ends), recorded states in between (they may rebuild the points the links
// end at), and added components go only after the group's links were taken away.

#include "XUndoableContainer.h"

#include <model/component/XSizableComponent.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XIO.h>
#include <model/connectivity/XLink.h>

#include <base/core/XLogger.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
    using Popped = std::pair<int, XBaseObject*>;

    void logInvalidAction (int action)
    {
        XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XperformUndoAction: Invalid Action:" + juce::String (action));
    }

    /** Tells the listeners of point, from the last to the first; a listener
        may leave the list while it is told. */
    template <typename Fn>
    void tellPointListeners (XIO& point, Fn&& fn)
    {
        // The index is clamped after each call because the list may have shrunk. With three
        // listeners, if the one at 2 takes itself and another off, the size is 1, i drops from 2
        // to 1 and the next listener told is the one at 0.
        for (int i = point.ioListeners.size(); --i >= 0;)
        {
            if (auto* listener = point.ioListeners[i])
                fn (*listener);

            i = juce::jmin (i, point.ioListeners.size());
        }
    }

    /** A link the replay cannot use: taken off wherever it still ends, and freed. */
    void discardLink (XLink* link)
    {
        // Disconnecting comes first, so that no end is left pointing at the freed link.
        link->XdisconnectComponent();
        delete link;
    }
}

//==============================================================================
void XUndoableContainer::xpopUndoStart()
{
    // Drops the start that the previous undo left at the back. From start, A, start, B the first
    // undo takes B and leaves start, A, start; the second drops the last start here and then takes
    // A.
    while (! undoBuffer.empty())
    {
        auto* entry = undoBuffer.back();

        if (entry == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::xpopUndoStart: Null undo entry detected");
            undoBuffer.pop_back();
            return;
        }

        if (entry->action != XUNDO_GROUP_START)
            return;

        undoBuffer.pop_back();
        delete entry;
    }
}

void XUndoableContainer::XperformUndoAction()
{
    // Set before anything is replayed: XaddChild and XremoveChild are used below, and with this
    // flag they record nothing, and a removed child is deleted instead of kept.
    replaying = true;
    xcallListeners (notificationListeners, [] (XContainerListener& l) { l.XcontainerUndoOperationStart(); });

    xpopUndoStart();

    // The group, newest entry first; the group start in front of it stays for
    // the next undo to drop.
    std::vector<Popped> components, links;
    std::vector<std::unique_ptr<XUndoState>> states;

    // Entries are taken from the back, so the lists built here run from newest to oldest, and each
    // pass undoes the later change first. A null entry ends the collecting, but what was gathered
    // before it is still replayed.
    while (! undoBuffer.empty() && (undoBuffer.back() == nullptr || undoBuffer.back()->action != XUNDO_GROUP_START))
    {
        auto* entry = undoBuffer.back();
        undoBuffer.pop_back();

        if (entry == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XpopUndoBuffer: Null undo entry detected");
            break;
        }

        auto* object = entry->object;
        const int action = entry->action;
        const bool owned = entry->owned;
        // The entry can go once its three fields are copied; an owned object is now the replay's
        // to hand on or to free.
        delete entry;

        if (object == nullptr)
            continue;

        // Cleared because the buffer no longer holds the object: with the flag still set, a later
        // removal from the container would not delete it.
        object->keptForUndo = false;

        if (action == XUNDO_STATE && dynamic_cast<XUndoState*> (object) != nullptr)
        {
            states.emplace_back (static_cast<XUndoState*> (object));
        }
        else if (dynamic_cast<XSizableComponent*> (object) != nullptr)
        {
            components.emplace_back (action, object);
        }
        else if (dynamic_cast<XLink*> (object) != nullptr)
        {
            links.emplace_back (action, object);
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XperformUndoAction: Undo Pop operation. Unknown object type :"
                                           + juce::String (object->objectID));

            // What the buffer held only it could free; a live object it merely
            // named stays where it is.
            if (owned)
                delete object;
        }
    }

    for (const auto& [action, object] : components)
    {
        switch (action)
        {
            case XUNDO_DELETE:
                // The removed object itself goes back in, not a copy, and belongs to the container
                // again. Since a removal is newer than the changes made before it, the component
                // is back by the time an older snapshot looks it up.
                XaddChild (object);
                break;

            case XUNDO_MODIFY:
            {
                // The snapshot is a separate object, so the live component is looked up by id. If
                // one group holds snapshots of a component at x = 10 and later at x = 20, the 20
                // is applied first and the 10 last, which leaves the state from before the group.
                auto* live = dynamic_cast<XSizableComponent*> (XgetChildComponent (object->componentID));

                if (live != nullptr)
                {
                    object->XobjectClone (live, false);
                    live->sendChangeMessage();
                }
                else
                {
                    XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XperformUndoAction: Cannot obtain object to undo. Object ID:"
                                                   + juce::String ((unsigned int) object->componentID));
                }

                delete object;
                break;
            }

            case XUNDO_ADD:
                break;

            default:
                logInvalidAction (action);
                break;
        }
    }

    // Newest first as well: of two states that cover the same setting, the older one is put back
    // last and stays.
    for (auto& state : states)
        state->XrestoreUndoState (*this);

    states.clear();

    for (const auto& [action, object] : links)
        xreplayLink (action, object);

    // Objects of modify entries were freed in the first pass, so for them this loop may look at
    // the action but not touch the object. For an added component XremoveChild also deletes it,
    // because the replay flag is set.
    for (const auto& [action, object] : components)
    {
        if (action == XUNDO_ADD)
            XremoveChild (object);
        else if (action != XUNDO_MODIFY && action != XUNDO_DELETE)
            logInvalidAction (action);
    }

    // Listeners are told of the end while the flag is still set, so a change they make to this
    // container in that call is not recorded.
    xcallListeners (notificationListeners, [] (XContainerListener& l) { l.XcontainerUndoOperationEnd(); });
    replaying = false;
    XreArrangeChildDisplayOrder();
}

//==============================================================================
void XUndoableContainer::xreplayLink (int action, XBaseObject* object)
{
    // The caller sorted this object into the links by the same cast, so the result is not null.
    auto* link = dynamic_cast<XLink*> (object);

    if (action != XUNDO_DELETE && action != XUNDO_MODIFY && action != XUNDO_ADD)
    {
        logInvalidAction (action);
        return;
    }

    // An added link is live and listed at its point: when that point cannot
    // be found again, it stays as it is rather than being freed under it.
    auto* previousOwner = link->owner;
    auto* point = dynamic_cast<XIO*> (link->XreObtainSourceIOObject());
    // A link can start at an output or at an in-out point. With no point, or a plain input, both
    // flags are false and the branches below give up.
    const bool output = point != nullptr && point->ioInOut == XIO_OUTPUT;
    const bool inOut = point != nullptr && point->ioInOut == XIO_INOUT;

    if (action == XUNDO_DELETE)
    {
        if (point == nullptr || (! output && ! inOut))
        {
            XLogger::Xlog (XLOG_ERROR, point == nullptr
                                           ? "XUndoableContainer::XperformUndoAction: Error add link object. Abort undo"
                                           : "XUndoableContainer::XperformUndoAction: Error add link object. Inavlid IO type. Abort undo");
            discardLink (link);
            return;
        }

        const juce::String operation (output ? "XIO::XreConnectRemovedOutputLink: " : "XIO::XreConnectRemovedInputAndOutputLink: ");
        auto* source = point->owner;

        // The point found must belong to the component the link names as its source; otherwise the
        // link would be listed under the wrong component.
        if (source == nullptr || link->linkSourceCompID != source->componentID)
        {
            XLogger::Xlog (XLOG_ERROR, operation + "Cannot Add link. Unexpected Comp ID " + juce::String ((unsigned int) link->linkSourceCompID));
            discardLink (link);
            return;
        }

        // The ends are reconnected first, and only if that works is the link entered in the list
        // of its source point. When either step fails the link is discarded, which also undoes a
        // connection already made.
        if (! link->XreConnectLinks() || ! (output ? point->XaddOutputLink (link) : point->XaddInOutSourceLink (link)))
        {
            XLogger::Xlog (XLOG_ERROR, operation + "Cannot Add link.");
            discardLink (link);
            return;
        }

        // Listeners are told once the link is connected and listed, so they can find it at its
        // point. The link now stays alive and is not freed here.
        tellPointListeners (*point, [&] (XIOListener& l)
        {
            if (output)
                l.XIONewOutputSourceLinkCreatedHandler (link, link->linkSourceCompID, link->linkSourceOutIndex,
                                                        link->linkDestCompID, link->linkDestInIndex);
            else
                l.XIONewInputAndOutputSourceLinkCreatedHandler (link, link->linkSourceCompID, link->linkSourceOutIndex,
                                                                link->linkDestCompID, link->linkDestInIndex);
        });

        point->XpropagateParentModifiedState (true);
        return;
    }

    if (action == XUNDO_MODIFY)
    {
        if (point == nullptr || (! output && ! inOut))
        {
            XLogger::Xlog (XLOG_ERROR, point == nullptr
                                           ? "XUndoableContainer::XperformUndoAction: Error modify link object. Abort undo"
                                           : "XUndoableContainer::XperformUndoAction: Error modify link object. Inavlid IO type. Abort undo");
            // The replay has put the snapshot in no point's list, so it is deleted directly and
            // not through discardLink.
            delete link;
            return;
        }

        XLink* live = nullptr;

        // Finds the live link by the same four numbers that XpushUndoBuffer compares. For a link
        // from component 4, index 1, to component 7, index 0, that is the point at index 1 of
        // child 4 and in its list the first link that ends at 7 and 0. In-out points are looked up
        // among the input points, so the type is compared too.
        if (auto* component = dynamic_cast<XConnectivityComponent*> (XgetChildComponent (link->linkSourceCompID)))
        {
            const auto& points = output ? component->outputPoints : component->inputPoints;
            auto* livePoint = XConnectivityComponent::XgetPointAt (points, link->linkSourceOutIndex);

            if (livePoint != nullptr && livePoint->ioInOut == point->ioInOut)
                for (auto* entry : output ? livePoint->ioOutputLinks : livePoint->ioInOutSourceLinks)
                    if (auto* candidate = dynamic_cast<XLink*> (entry);
                        candidate != nullptr && candidate->linkDestCompID == link->linkDestCompID
                        && candidate->linkDestInIndex == link->linkDestInIndex)
                    {
                        live = candidate;
                        break;
                    }
        }

        if (live != nullptr)
        {
            // The values are copied into the live link and the link is not replaced, so pointers
            // to it stay valid. Without a live match the snapshot is just freed.
            link->XobjectClone (live, false);
            live->sendChangeMessage();
        }

        delete link;
        return;
    }

    // An added link is taken away again.
    if (point == nullptr || (! output && ! inOut))
    {
        XLogger::Xlog (XLOG_ERROR, point == nullptr
                                       ? "XUndoableContainer::XperformUndoAction: Error delete link object. Abort undo"
                                       : "XUndoableContainer::XperformUndoAction: Error deleting link object. Inavlid IO type. Abort undo");

        // The owner saved before the lookup is put back, so that the live link keeps the owner it
        // had.
        if (point == nullptr)
            link->owner = previousOwner;

        return;
    }

    // The link is taken away by its source point; the flag tells an output link (true) from an
    // in-out one (false). The link is not used after this call.
    point->XdeleteLink (link, output);
}
