#pragma once

#include "XNamedContainer.h"

#include <deque>
#include <memory>

/** What an undo entry records. */
enum KavrelUndoActionType : int
{
    XUNDO_ADD         = 1,   ///< the live child or link, not owned
    XUNDO_MODIFY      = 2,   ///< a snapshot taken before the change, owned
    XUNDO_DELETE      = 3,   ///< the removed object itself, kept alive, owned
    XUNDO_GROUP_START = 4,   ///< where one user action's entries begin; no object
    XUNDO_STATE       = 5    ///< a state that is no child of the container, an XUndoState, owned
};

class XUndoableContainer;

//==============================================================================
/**
    What an edit changed outside the container's children (a setting of the
    container itself, or of the device that owns it), taken before the edit
    and put back by the undo of its group.

    A group replays its states after the removed and modified children are
    back and before its links are: a state may rebuild the points those
    links end at.
*/
class XUndoState : public XBaseObject
{
public:
    /** Puts the state back into container (the one that recorded it), with
        its replay flag set: what the state changes there records nothing. */
    virtual void XrestoreUndoState (XUndoableContainer& container) = 0;
};

/** One recorded action. Objects of owned entries carry the keep flag, so that
    no container deletes them while the entry holds them. */
struct XUndoEntry
{
    int action = XUNDO_GROUP_START;     ///< KavrelUndoActionType
    XBaseObject* object = nullptr;
    bool owned = false;
};

//==============================================================================
/**
    A named container whose edits the user can take back: the project, the
    schematics and the panel pages.

    Each addition or removal of a child, each link made or removed at a point
    of a child, and each object the editor or the property sheet is about to
    change is recorded in the undo buffer, oldest at the front. Entries come in
    groups that begin with a group start; one undo (XperformUndoAction) takes
    back the newest group. While a file is read (the loading flag) or a group
    is replayed (the replay flag) nothing is recorded. While the editor runs
    one operation on several objects it holds the group-open flag, so that
    everything recorded meanwhile forms one group.

    @code
    schematic.XpushUndoBufferStart();           // what the editor does for a deletion
    schematic.groupOpen = true;
    for (auto* selected : selection)
        schematic.XremoveChild (selected);      // each kept by the buffer
    schematic.groupOpen = false;
    ...
    schematic.XperformUndoAction();             // all of them back
    @endcode

    The buffer has no limit; it is emptied by XclearUndoBuffer, which frees the
    snapshots and the removed objects it holds. There is no redo.

    Message thread only.
*/
class XUndoableContainer : public XNamedContainer
{
public:
    XUndoableContainer() = default;

    /** Empties the buffer (freeing what it keeps), then the children go with
        the container. */
    ~XUndoableContainer() override;

    using XBaseContainer::XremoveChild;

    //==============================================================================
    /** The core's addition, the container marked modified, a group start and
        an added entry (unless loading or replaying). */
    void XaddChild (XBaseObject* child) override;

    /** Unless loading or replaying, the child is kept for the buffer; the
        core's removal; modified; a group start and a removed entry. While
        loading or replaying the child is deleted and nothing recorded. */
    void XremoveChild (XBaseObject* child) override;

    /** Removes every child (a snapshot of the list), then empties the buffer. */
    void XclearContainer() override;

    //==============================================================================
    /** Frees every entry, newest first; an owned object with the keep flag is
        deleted with its entry. */
    void XclearUndoBuffer();

    /** Appends a group start, unless loading, replaying, a group is open, or
        the newest entry already is one. */
    void XpushUndoBufferStart();

    /** Records one action on object (see the .cpp): an added object by
        reference, a removed one itself (kept), a modified one as a snapshot
        made through the factory; repeats of one object's modification in a
        row are recorded once. Nothing while loading or replaying; a null
        object or an action of another number is logged and ignored. */
    void XpushUndoBuffer (KavrelUndoActionType action, XBaseObject* object);

    /** Records state in the current group (a state entry, owned by the
        buffer). Nothing while loading or replaying: the state is dropped. A
        null state is ignored. */
    void XpushUndoState (std::unique_ptr<XUndoState> state);

    /** Takes back the newest group: removed children and links come back,
        modified ones take their snapshots, recorded states are put back,
        added ones go again. The
        notification list is told when the replay starts and ends. */
    void XperformUndoAction();

    /** The entries, oldest first (owned by the buffer). */
    const std::deque<XUndoEntry*>& XgetUndoRecords() const noexcept     { return undoBuffer; }

    //==============================================================================
    bool replaying = false;     ///< set during XperformUndoAction: nothing is recorded
    bool groupOpen = false;     ///< set by the editor while one operation spans several objects
    bool loading = false;       ///< set while the container reads itself: nothing is recorded

private:
    void xappend (int action, XBaseObject* object, bool owned);

    /** Removes and frees the group starts at the back; false after a null entry. */
    void xpopUndoStart();

    /** Puts back, restores or takes away one link of a group; frees what it
        cannot use. */
    void xreplayLink (int action, XBaseObject* object);

    std::deque<XUndoEntry*> undoBuffer;

    JUCE_DECLARE_NON_COPYABLE (XUndoableContainer)
};
