#pragma once

#include "KavrelTypes.h"

#include <cstddef>

//==============================================================================
/** What the factory gives a new container besides the object itself. */
enum XContainerExtras : uint8_t
{
    XEXTRAS_NONE        = 0,
    XEXTRAS_UNIQUE_NAME = 1,   ///< a new empty XUniqueName
    XEXTRAS_ID_POOL     = 2    ///< a new empty XUnique32BitID pool
};

/** One row of the object-id table: every id in [first, last] builds the named
    class, whose twin on a canvas is guiObjectID. */
struct XObjectIDRow
{
    KavrelObjectID first;
    KavrelObjectID last;
    const char* className;
    KavrelObjectID guiObjectID;
    uint8_t extras;            ///< XContainerExtras bits
};

/** Why an id builds nothing. */
enum class XObjectRefusal
{
    none,                 ///< the id names a row
    notYetImplemented,
    dspProcessor,
    unknown
};

struct XObjectRefusalRow
{
    KavrelObjectID first;
    KavrelObjectID last;
    XObjectRefusal reason;
};

//==============================================================================
/**
    The complete table of object ids: which class each id builds, the GUI object
    id of its twin and the container extras. Rows are sorted by first id and do
    not overlap. Ids outside every row are refused; the refusal rows name the
    ones refused for a reason other than "unknown".
*/
struct XObjectIDTable
{
    static const XObjectIDRow* rows();
    static size_t numRows();

    static const XObjectRefusalRow* refusalRows();
    static size_t numRefusalRows();

    /** The row that holds id, or null. */
    static const XObjectIDRow* findRow (KavrelObjectID id);

    /** Why id is refused when no class is registered for it: notYetImplemented
        and dspProcessor come from the refusal rows, other ids without a row are
        unknown, and ids with a row give none. */
    static XObjectRefusal refusalOf (KavrelObjectID id);
};
