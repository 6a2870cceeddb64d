#include "XUndoableContainer.h"

#include <base/core/XLogger.h>

XUndoableContainer::~XUndoableContainer()
{
    // The children list may still name a kept object; it must not outlive it.
    for (auto& record : undoRecords)
        if (record.action == XUNDO_DELETE && record.kept != nullptr)
            children.removeAllInstancesOf (record.kept.get());

    undoRecords.clear();
}

void XUndoableContainer::XpushUndoBufferStart()
{
    if (loading)
        return;

    if (! undoRecords.empty() && undoRecords.back().action == XUNDO_GROUP_START)
        return;

    undoRecords.emplace_back();
}

void XUndoableContainer::XpushUndoBuffer (KavrelUndoActionType action, XBaseObject* object)
{
    if (object == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XpushUndoBuffer: Null object for action " + juce::String ((int) action));
        return;
    }

    if (loading)
        return;

    XUndoRecord record;
    record.action = action;
    record.object = object;

    if (action == XUNDO_MODIFY)
    {
        record.kept.reset (XBaseObject::XcreateObject (object->objectID, object->owner, nullptr));

        if (record.kept == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XpushUndoBuffer: Cannot take a snapshot of object ID "
                                           + juce::String (object->objectID));
            return;
        }

        object->XobjectClone (record.kept.get(), false);
    }
    else if (action == XUNDO_DELETE)
    {
        // Held once only: a second entry would free it twice.
        if (object->keptForUndo)
        {
            XLogger::Xlog (XLOG_ERROR, "XUndoableContainer::XpushUndoBuffer: Object ID " + juce::String (object->objectID)
                                           + " is already kept for undo");
            return;
        }

        object->keptForUndo = true;
        record.kept.reset (object);
    }

    undoRecords.push_back (std::move (record));
}

std::unique_ptr<XBaseObject> XUndoableContainer::XreleaseKeptObject (XBaseObject* object)
{
    for (auto record = undoRecords.begin(); record != undoRecords.end(); ++record)
    {
        if (record->action == XUNDO_DELETE && record->kept != nullptr && record->kept.get() == object)
        {
            auto kept = std::move (record->kept);
            kept->keptForUndo = false;
            undoRecords.erase (record);
            return kept;
        }
    }

    return nullptr;
}
