#pragma once

#include "XBaseContainer.h"

#include <memory>
#include <vector>

/** What an undo entry records. */
enum KavrelUndoActionType : int
{
    XUNDO_GROUP_START = 0,   ///< the start of one user action's entries
    XUNDO_ADD         = 1,
    XUNDO_MODIFY      = 2,   ///< with a snapshot of the object before the change
    XUNDO_DELETE      = 3    ///< the object itself, kept alive by the buffer
};

//==============================================================================
/**
    A container whose edits are recorded for undo.

    The buffer records what each edit did: added objects by reference, modified
    objects as a snapshot, deleted objects themselves. A deleted object is
    marked kept (XBaseObject::keptForUndo), so the container that let it go
    does not delete it; the buffer frees it, and every snapshot, when it goes.

    While the loading flag is set (a file is being read) nothing is recorded.

    The replay comes with the containers that edit; this holds the records.
    Message thread only.
*/
class XUndoableContainer : public XBaseContainer
{
public:
    XUndoableContainer() = default;

    /** Frees the kept objects (taking them out of the children first) and the
        snapshots. */
    ~XUndoableContainer() override;

    /** Starts a group of entries; a group start directly after another is not
        pushed again. */
    void XpushUndoBufferStart();

    /** Records one entry. A null object is refused and logged; nothing is
        recorded while loading. A modify entry holds a clone of the object made
        through the factory; a delete entry keeps the object itself. */
    void XpushUndoBuffer (KavrelUndoActionType action, XBaseObject* object);

    /** One recorded entry. */
    struct XUndoRecord
    {
        KavrelUndoActionType action = XUNDO_GROUP_START;
        XBaseObject* object = nullptr;              ///< the object acted on; null for a group start
        std::unique_ptr<XBaseObject> kept;          ///< the snapshot or the deleted object, owned
    };

    /** Gives back the object a delete entry keeps, for the replay that puts it
        back: the entry goes, the object is no longer marked kept, and the
        caller owns it. Null when no entry keeps object. */
    std::unique_ptr<XBaseObject> XreleaseKeptObject (XBaseObject* object);

    /** The entries, oldest first. */
    const std::vector<XUndoRecord>& XgetUndoRecords() const noexcept   { return undoRecords; }

    bool loading = false;    ///< set while a file is read: adding records no undo steps

private:
    std::vector<XUndoRecord> undoRecords;

    JUCE_DECLARE_NON_COPYABLE (XUndoableContainer)
};
