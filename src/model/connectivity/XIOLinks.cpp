// The link bookkeeping of an IO point: which links a point may hold, adding and
// removing them with their undo records, creating links and disconnecting the
// point.

#include "XIO.h"

#include "XLink.h"

#include <model/container/XUndoableContainer.h>
#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    juce::String pointNumber (int number)    { return juce::String (number); }

    /** Logs text under "XIO::operation: ", a start built only when a line is written. */
    void logFor (XLogLevel level, const char* operation, const juce::String& text)
    {
        XLogger::Xlog (level, juce::String ("XIO::") + operation + ": " + text);
    }

    // Returns true when the link was refused, so a caller leaves with false on a true result. The
    // number goes only into the log line.
    bool refuseNull (const XComponent* link, const char* operation, int number)
    {
        if (link != nullptr)
            return false;

        logFor (XLOG_ERROR, operation, "Null link for point: " + pointNumber (number));
        return true;
    }
}

//==============================================================================
void XIO::xpushUndo (int action, XComponent* link)
{
    // A point whose container is not an XUndoableContainer, or that has no container, changes its
    // lists without leaving a record.
    if (auto* container = dynamic_cast<XUndoableContainer*> (XgetContainerComponent()))
    {
        // The start goes in before the action, so each recorded link opens its own group.
        container->XpushUndoBufferStart();
        container->XpushUndoBuffer ((KavrelUndoActionType) action, link);
    }
}

void XIO::xrecomputeConnected() noexcept
{
    // A removal cannot simply clear the flag, because another field may still hold a link: an
    // in-out point that loses its last source link but keeps ioInputLink stays connected. So the
    // four fields are looked at afresh.
    ioConnected = ! ioInOutSourceLinks.isEmpty() || ! ioInOutDestLinks.isEmpty()
               || ioInputLink != nullptr || ! ioOutputLinks.isEmpty();
}

bool XIO::XlistsLink (const XComponent* link) const
{
    // The null test comes first because a free input has a null ioInputLink, which would otherwise
    // match a null link. The casts only satisfy the array's element type; the link is compared by
    // address and not read.
    return link != nullptr
        && (ioInputLink == link || ioOutputLinks.contains (const_cast<XComponent*> (link))
            || ioInOutSourceLinks.contains (const_cast<XComponent*> (link))
            || ioInOutDestLinks.contains (const_cast<XComponent*> (link)));
}

bool XIO::XendsLink (const XComponent* link) const
{
    return link != nullptr && (ioInputLink == link || ioInOutDestLinks.contains (const_cast<XComponent*> (link)));
}

void XIO::XforgetIncomingLink (const XComponent* link)
{
    // Both incoming fields are cleared without checking direction, logging or recording undo, so
    // the call also suits a link that is not listed here; then nothing but the connected flag is
    // worked out again.
    ioInOutDestLinks.removeAllInstancesOf (const_cast<XComponent*> (link));

    if (ioInputLink == link)
        ioInputLink = nullptr;

    xrecomputeConnected();
}

//==============================================================================
bool XIO::xaddListedLink (XComponent* link, const char* operation, int behaviour, const char* wrongKind,
                          juce::Array<XComponent*>& links, bool undoable)
{
    if (refuseNull (link, operation, ioPointNum))
        return false;

    if (ioInOut != behaviour)
    {
        logFor (XLOG_ERROR, operation, wrongKind + pointNumber (ioPointNum));
        return false;
    }

    // This test stands before the undo push, so adding a link twice leaves one entry and one
    // record.
    if (links.contains (link))
    {
        logFor (XLOG_WARNING, operation, "IO point already has the link added to point: " + pointNumber (ioPointNum));
        return true;
    }

    // Every refusal has returned by now, so a record is pushed only for an add that really
    // follows.
    if (undoable)
        xpushUndo (XUNDO_ADD, link);

    links.add (link);
    ioConnected = true;
    return true;
}

bool XIO::XaddOutputLink (XComponent* link)
{
    return xaddListedLink (link, "XaddOutputLink", XIO_OUTPUT, "Wrong point type cannot add output to input point: ",
                           ioOutputLinks, true);
}

bool XIO::XaddInOutSourceLink (XComponent* link)
{
    return xaddListedLink (link, "XaddInOutSourceLink", XIO_INOUT, "Wrong point type cannot add INOUT link to point: ",
                           ioInOutSourceLinks, true);
}

bool XIO::XaddInOutDestLink (XComponent* link)
{
    // The source point owns the link and records its undo.
    return xaddListedLink (link, "XaddInOutDestLink", XIO_INOUT, "Wrong point type cannot add INOUT link to point: ",
                           ioInOutDestLinks, false);
}

bool XIO::XaddInputLink (XComponent* link)
{
    if (refuseNull (link, "XaddInputLink", ioPointNum))
        return false;

    // An in-out point passes as well as an input, which is why this method does its own checks
    // instead of using xaddListedLink with its single behaviour.
    if (ioInOut != XIO_INPUT && ioInOut != XIO_INOUT)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XaddInputLink: Wrong point type cannot add input link pointer to point: " + pointNumber (ioPointNum));
        return false;
    }

    // The field holds one link. Another one is refused rather than replaced, so the old link has
    // to be removed first; offering the link already held passes and changes nothing.
    if (ioInputLink != nullptr && ioInputLink != link)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XaddInputLink: Input alrady connected, cannot add link: " + pointNumber (ioPointNum));
        return false;
    }

    ioInputLink = link;
    ioConnected = true;
    return true;
}

//==============================================================================
bool XIO::xremoveListedLink (XComponent* link, const char* operation, int behaviour,
                             juce::Array<XComponent*>& links, bool undoable)
{
    if (ioInOut != behaviour)
    {
        logFor (XLOG_ERROR, operation, "Wrong point type cannot remote output to input point: " + pointNumber (ioPointNum));
        return false;
    }

    // A link that is not listed is refused before the undo push, so no delete record exists for a
    // link this point did not hold.
    if (link == nullptr || ! links.contains (link))
    {
        logFor (XLOG_ERROR, operation, "Cannot remove output link for point: " + pointNumber (ioPointNum));
        return false;
    }

    if (undoable)
        xpushUndo (XUNDO_DELETE, link);

    // The list is changed before the flag is worked out, since xrecomputeConnected reads the lists
    // as they are now.
    links.removeAllInstancesOf (link);
    xrecomputeConnected();
    return true;
}

bool XIO::XremoveOutputLink (XComponent* link)
{
    return xremoveListedLink (link, "XremoveOutputLink", XIO_OUTPUT, ioOutputLinks, true);
}

bool XIO::XremoveInOutSourceLink (XComponent* link)
{
    return xremoveListedLink (link, "XremoveInOutSourceLink", XIO_INOUT, ioInOutSourceLinks, true);
}

bool XIO::XremoveInOutDestLink (XComponent* link)
{
    // No record is pushed here, matching the add: XremoveInOutSourceLink at the source point
    // records the removal, and a second record would stand for the same wire.
    return xremoveListedLink (link, "XremoveInOutDestLink", XIO_INOUT, ioInOutDestLinks, false);
}

bool XIO::XremoveInputLink (XComponent* link)
{
    if (ioInOut != XIO_INPUT && ioInOut != XIO_INOUT)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XremoveInputLink: Wrong point type cannot remove input to output point: " + pointNumber (ioPointNum));
        return false;
    }

    // Input still attached to a different link keeps that link; only the exact link held can be
    // taken off.
    if (link == nullptr || ioInputLink != link)
    {
        XLogger::Xlog (XLOG_WARNING, "XIO::XremoveInputLink: Cannot remove input link for point : " + pointNumber (ioPointNum));
        return false;
    }

    ioInputLink = nullptr;
    xrecomputeConnected();
    return true;
}

//==============================================================================
bool XIO::XcheckLinkAlreadyExists (unsigned short sourceCompID, int sourceIndex,
                                   unsigned short destCompID, int destIndex)
{
    // False here also covers a point without an owner, so a false answer alone does not prove that
    // the link could be created.
    if (owner == nullptr || owner->componentID != sourceCompID)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XcheckLinkAlreadyExists: Cannot Add link. Expected Comp ID : " + juce::String (sourceCompID));
        return false;
    }

    // Only the lists of links that start here are searched. All four numbers must agree: with a
    // link from component 5 point 0 to component 9 point 2, asking for 9 and 2 gives true, while 9
    // and 3 gives false.
    for (auto* list : { &ioOutputLinks, &ioInOutSourceLinks })
        for (auto* entry : *list)
            if (auto* link = dynamic_cast<XLink*> (entry))
                if (link->linkSourceCompID == sourceCompID && link->linkSourceOutIndex == sourceIndex
                    && link->linkDestCompID == destCompID && link->linkDestInIndex == destIndex)
                    return true;

    return false;
}

XLink* XIO::xmakeLink (const char* message)
{
    // The unique_ptr holds whatever the factory made until it proves to be an XLink; an object of
    // another class is deleted on return. After release the caller owns the link.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XgetLinkObjectID(), this, nullptr));

    if (auto* link = dynamic_cast<XLink*> (object.get()))
    {
        object.release();
        return link;
    }

    if (message != nullptr)
        XLogger::Xlog (XLOG_ERROR, message);

    return nullptr;
}

XBaseObject* XIO::XcreateNewOutputLink (unsigned short sourceCompID, int sourceIndex,
                                        unsigned short destCompID, int destIndex)
{
    return xcreateNewLink (false, sourceCompID, sourceIndex, destCompID, destIndex);
}

XBaseObject* XIO::XcreateNewInputAndOutputSourceLink (unsigned short sourceCompID, int sourceIndex,
                                                      unsigned short destCompID, int destIndex)
{
    return xcreateNewLink (true, sourceCompID, sourceIndex, destCompID, destIndex);
}

XBaseObject* XIO::xcreateNewLink (bool inOut, unsigned short sourceCompID, int sourceIndex,
                                  unsigned short destCompID, int destIndex)
{
    const juce::String operation (inOut ? "XIO::XcreateNewInputAndOutputSourceLink: " : "XIO::XcreateNewOutputLink: ");

    // The id must be the owner's, because the link stores it as its source and is later looked up
    // through it.
    if (owner == nullptr || owner->componentID != sourceCompID)
    {
        XLogger::Xlog (XLOG_ERROR, operation + "Cannot Add link. Expected Comp ID : " + juce::String (sourceCompID));
        return nullptr;
    }

    // A link is found again through its source index: one that names another
    // point would be looked for there when it is disconnected.
    if (sourceIndex != ioPointNum)
    {
        XLogger::Xlog (XLOG_ERROR, operation + "Cannot Add link. Expected point index : " + juce::String (sourceIndex)
                                       + " on point: " + pointNumber (ioPointNum));
        return nullptr;
    }

    // The message text is a temporary that lives until the end of this statement, so the raw
    // pointer is valid throughout the call. From here the unique_ptr deletes the link on every
    // early return.
    std::unique_ptr<XLink> link (xmakeLink ((operation + "Cannot create link object").toRawUTF8()));

    if (link == nullptr)
        return nullptr;

    // A link its destination refused must not stay listed at its source, where
    // it would stand for a wire that is not there.
    if (! link->XinitializeNewLink (inOut ? XLINK_INOUT : XLINK_OUTPUT_TO_INPUT,
                                    sourceCompID, sourceIndex, destCompID, destIndex))
        return nullptr;

    // The destination already holds the link when the source lists it. If this point refuses, for
    // example because it is an input, the link must be detached again before the unique_ptr
    // deletes it, or the destination would keep a dangling pointer.
    if (! (inOut ? XaddInOutSourceLink (link.get()) : XaddOutputLink (link.get())))
    {
        link->XdisconnectComponent();
        return nullptr;
    }

    // Listeners are told only once both ends hold the link, so they can follow it in either
    // direction.
    xtellLinkCreated (inOut, link.get(), sourceCompID, sourceIndex, destCompID, destIndex);
    XpropagateParentModifiedState (true);
    // The point's list owns the link from here on; the returned pointer is for use, not for
    // deletion by the caller.
    return link.release();
}

void XIO::xtellLinkCreated (bool inOut, XBaseObject* link, unsigned short sourceCompID, int sourceIndex,
                            unsigned short destCompID, int destIndex)
{
    // A listener may leave (or take others off) while it is told: the list is
    // searched afresh for the last listener not told yet.
    std::vector<XIOListener*> told;

    // With listeners A, B and C, C is told first. If C takes B off, the next search finds A, and
    // the one after finds nobody and ends. A listener that joins meanwhile is told too.
    for (;;)
    {
        XIOListener* next = nullptr;

        for (int i = ioListeners.size(); --i >= 0;)
        {
            auto* candidate = ioListeners.getUnchecked (i);

            if (std::find (told.begin(), told.end(), candidate) == told.end())
            {
                next = candidate;
                break;
            }
        }

        if (next == nullptr)
            return;

        // The listener is noted before it is called and its pointer is not followed afterwards, so
        // it may delete itself in the handler.
        told.push_back (next);

        if (inOut)
            next->XIONewInputAndOutputSourceLinkCreatedHandler (link, sourceCompID, sourceIndex, destCompID, destIndex);
        else
            next->XIONewOutputSourceLinkCreatedHandler (link, sourceCompID, sourceIndex, destCompID, destIndex);
    }
}

void XIO::XaddIOListener (XIOListener* listener)
{
    XaddListenerOnce (ioListeners, listener);
}

void XIO::XremoveIOListener (XIOListener* listener)
{
    ioListeners.removeFirstMatchingValue (listener);
}

void XIO::XdeleteLink (XLink* link, bool output)
{
    // The ends let go first, so listeners see the point without the link, while the link object
    // itself still exists for them to compare or read.
    link->XdisconnectComponent();
    XcallListenersLastFirst (ioListeners, [link, output] (XIOListener& l)
    {
        if (output)
            l.XIOOutputSourceLinkDeletedHandler (link);
        else
            l.XIOInputAndOutputSourceLinkDeletedHandler (link);
    });

    XpropagateParentModifiedState (true);

    // Deletion comes last because the handlers receive the pointer. A link kept for undo stays
    // alive for the buffer.
    if (! link->keptForUndo)
        delete link;
}

//==============================================================================
void XIO::XdisconnectComponent()
{
    // Copies are walked because each release takes entries out of the real lists.
    const auto outputs = ioOutputLinks;
    const auto sources = ioInOutSourceLinks;
    const auto destinations = ioInOutDestLinks;

    // A link of an in-out point may end at the same point, so every entry is
    // checked against the lists as they are when its turn comes.
    auto release = [this] (XComponent* link)
    {
        // A link from this in-out point to itself is in both sources and destinations. Its first
        // turn removes it and may delete it; on the second turn the pointer is only compared with
        // the lists, found missing and left alone.
        if (link == nullptr || ! XlistsLink (link))
            return;

        link->XdisconnectComponent();

        // Whatever the link could not take away itself goes here: the lists
        // are emptied all the same.
        ioOutputLinks.removeAllInstancesOf (link);
        ioInOutSourceLinks.removeAllInstancesOf (link);
        XforgetIncomingLink (link);

        // The undo buffer may keep the link to put it back; and while its
        // source point still lists it, that point owns it and deletes it in
        // its time.
        auto* source = dynamic_cast<XIO*> (link->owner);

        // A link that started here has just left this point's lists, so it is deleted. One that
        // only ended here is spared as long as its source point still lists it.
        if (! link->keptForUndo && (source == nullptr || ! source->XlistsLink (link)))
            delete link;
    };

    for (auto* link : outputs)
        release (link);

    for (auto* link : sources)
        release (link);

    // The field is read now instead of being copied at the start, so it is already null if an
    // earlier turn released that link.
    release (ioInputLink);

    for (auto* link : destinations)
        release (link);

    // Null entries, which the release step skips, are dropped here.
    ioOutputLinks.clear();
    ioInOutSourceLinks.clear();
    ioInOutDestLinks.clear();
    ioInputLink = nullptr;
}
