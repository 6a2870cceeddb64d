// Recording into the undo buffer; the replay of a group is in
// XUndoableContainerReplay.cpp.

#include "XUndoableContainer.h"

#include <model/component/XSizableComponent.h>
#include <model/connectivity/XLink.h>

#include <base/core/XLogger.h>

XUndoableContainer::~XUndoableContainer()
{
    // The deque holds raw pointers, so its own destructor would free neither the entries nor the
    // snapshots and removed objects they own.
    XclearUndoBuffer();
    replaying = false;
}

//==============================================================================
void XUndoableContainer::XaddChild (XBaseObject* child)
{
    // Both pushes test the loading and replay flags themselves, so no test is needed here. The
    // group start goes in before the entry, which makes an addition outside an open group an undo
    // step of its own.
    XBaseContainer::XaddChild (child);
    XpropagateParentModifiedState (true);
    XpushUndoBufferStart();
    XpushUndoBuffer (XUNDO_ADD, child);
}

void XUndoableContainer::XremoveChild (XBaseObject* child)
{
    const bool record = ! loading && ! replaying && child != nullptr;

    // The flag has to be set before the core's removal, which would otherwise delete the child
    // that the entry is about to hold.
    if (record)
        child->keptForUndo = true;

    XBaseContainer::XremoveChild (child);
    XpropagateParentModifiedState (true);

    // Without recording the removal has deleted the child.
    if (record)
    {
        XpushUndoBufferStart();
        XpushUndoBuffer (XUNDO_DELETE, child);
    }
}

void XUndoableContainer::XclearContainer()
{
    // The buffer is emptied second, so that any entries recorded while the children go are freed
    // as well.
    XBaseContainer::XclearContainer();
    XclearUndoBuffer();
}

//==============================================================================
void XUndoableContainer::XclearUndoBuffer()
{
    while (! undoBuffer.empty())
    {
        auto* entry = undoBuffer.back();
        undoBuffer.pop_back();

        if (entry == nullptr)
            continue;

        // An added entry only names a live object, which may be gone by now:
        // its object is not looked at.
        if (entry->owned && entry->object != nullptr && entry->object->keptForUndo)
            delete entry->object;

        delete entry;
    }
}

void XUndoableContainer::xappend (int action, XBaseObject* object, bool owned)
{
    undoBuffer.push_back (new XUndoEntry { action, object, owned });
}

void XUndoableContainer::XpushUndoBufferStart()
{
    if (loading || replaying || groupOpen)
        return;

    // After an undo the start of the undone group is still at the back, and it then serves as the
    // start of the next edit.
    if (! undoBuffer.empty() && undoBuffer.back() != nullptr && undoBuffer.back()->action == XUNDO_GROUP_START)
        return;

    xappend (XUNDO_GROUP_START, nullptr, false);
}

void XUndoableContainer::XpushUndoState (std::unique_ptr<XUndoState> state)
{
    if (loading || replaying || state == nullptr)
        return;

    // No group start is pushed here: the state joins whichever group is newest at this moment.
    state->keptForUndo = true;
    xappend (XUNDO_STATE, state.release(), true);
}

void XUndoableContainer::XpushUndoBuffer (KavrelUndoActionType action, XBaseObject* object)
{
    if (loading || replaying)
        return;

    if (object == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XpushUndoBuffer: Trying to push in empty object. Ignored!");
        return;
    }

    // Group starts and states have push methods of their own, so their numbers 4 and 5 end in the
    // default branch.
    switch ((int) action)
    {
        case XUNDO_ADD:
            xappend (XUNDO_ADD, object, false);
            return;

        case XUNDO_DELETE:
            object->keptForUndo = true;
            xappend (XUNDO_DELETE, object, true);
            return;

        case XUNDO_MODIFY:
            break;

        default:
            XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XpushUndoBuffer: Invalid Type :" + juce::String ((int) action));
            return;
    }

    // A drag records the same object on every step; its state before the
    // first step is the one to go back to.
    if (auto* newest = undoBuffer.empty() ? nullptr : undoBuffer.back();
        newest != nullptr && newest->action == XUNDO_MODIFY && newest->object != nullptr)
    {
        if (dynamic_cast<XSizableComponent*> (object) != nullptr)
        {
            // The newest entry holds a snapshot and not the live object, so the two are matched by
            // id, not by pointer. With a snapshot of component 7 newest, another change of 7 adds
            // nothing; once a group start or a change of component 8 lies in between, 7 is
            // recorded again.
            if (object->componentID == newest->object->componentID)
                return;
        }
        else if (auto* link = dynamic_cast<XLink*> (object))
        {
            // A link is recognised by its four end numbers; if one of them differs it is another
            // link and gets its own snapshot.
            if (auto* previous = dynamic_cast<XLink*> (newest->object);
                previous != nullptr && previous->linkSourceCompID == link->linkSourceCompID
                && previous->linkSourceOutIndex == link->linkSourceOutIndex
                && previous->linkDestCompID == link->linkDestCompID
                && previous->linkDestInIndex == link->linkDestInIndex)
                return;
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XpushUndoBuffer: Unhandled object type! Abort push!");
            return;
        }
    }

    auto* snapshot = XBaseObject::XcreateObject (object->objectID, object->owner, nullptr);

    if (snapshot == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XpushUndoBuffer: Error creating a copy of the object! Abort push!");
        return;
    }

    // Copies from the object into the snapshot, so this has to run before the change is made. The
    // replay clones the other way, from the snapshot into the live object.
    object->XobjectClone (snapshot, false);
    snapshot->keptForUndo = true;
    xappend (XUNDO_MODIFY, snapshot, true);
}
