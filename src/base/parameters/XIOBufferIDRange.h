#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

//==============================================================================
/**
    One block of 16-bit IO buffer ids and the ids of it in use, the building
    stone of the audio and logic IO buffer id pools.

    The block is [first, end): the bounds are held in 32 bits so that a device
    with no IO of a kind gets an empty block instead of one that wraps round
    to 0xFFFF, and so that device counts whose sum passes 16 bits cannot wrap
    into the ids of another block. 0xFFFF is the pools' "no id" and never
    belongs to a block.

    Lookups go through a juce::HashMap (101 slots to start), as the compile
    takes only a few hundred ids per run. Not thread-safe: a pool is used by
    the one thread that runs the compile.
*/
class XIOBufferIDRange
{
public:
    XIOBufferIDRange() = default;

    /** Sets the block to count ids from first, cut at 0xFFFF. Ids in use stay. */
    void XsetRange (juce::uint32 first, juce::uint32 count) noexcept;

    /** The lowest id of the block not in use, now entered as used; C_noID when
        every id of the block is in use or the block is empty. */
    juce::uint16 XtakeLowestFree();

    /** The same search without entering the id. */
    juce::uint16 XfindLowestFree() const;

    /** XtakeLowestFree for a category of a pool's physical IO: when nothing is
        left it logs "<className>::<operation>: Object ID exceed maximum count"
        at error level. */
    juce::uint16 XtakeCategoryID (const char* className, const char* operation);

    /** Logs "<className>::<operation>: Should not be called. Error" and returns
        C_noID, for the category calls of a family without physical id blocks. */
    static juce::uint16 XrefuseCategoryID (const char* className, const char* operation);

    /** Takes id out of the ids in use, if it is there. */
    void Xrelease (juce::uint16 id);

    /** True when id was handed out and not released. */
    bool XisUsed (juce::uint16 id) const    { return used.contains (id); }

    juce::uint32 XgetFirst() const noexcept { return first; }
    juce::uint32 XgetEnd() const noexcept   { return end; }

    /** The pools' "no id" result. */
    static constexpr juce::uint16 C_noID = 0xFFFF;

    /** An id computed in 32 bits as a 16-bit id, C_noID when it does not fit. */
    static juce::uint16 XtoID (juce::uint32 value) noexcept
    {
        return value < C_noID ? (juce::uint16) value : C_noID;
    }

private:
    juce::uint32 first = 0, end = 0;
    juce::HashMap<int, juce::uint16> used;

    JUCE_DECLARE_NON_COPYABLE (XIOBufferIDRange)
};

//==============================================================================
/**
    What the audio and the logic IO buffer id pools share: one id each for an
    unconnected input and an unconnected output, and the general ids from two
    above the empty input up to C_lastGeneralIOBufferID for the signals that
    modules produce. The physical blocks before them are the kinds' own.

    Every id is 16 bits; 0xFFFF (C_invalidIOBufferID) means "none". The
    messages it logs are headed by the name of the pool kind it was made for.
    Compile thread only.
*/
class XIOBufferIDPool
{
public:
    virtual ~XIOBufferIDPool() = default;

    //==============================================================================
    /** The lowest general id not in use, now in use; C_invalidIOBufferID, logged
        as "<pool kind>::XgetNextIOBufferID: Object ID exceed maximum count",
        when every id up to 0xFFF3 is taken. */
    juce::uint16 XgetNextIOBufferID();

    /** Gives a general id back; ids not in use are ignored. */
    void XreleaseIOBufferID (juce::uint16 id);

    /** The lowest general id not in use, left free (one more than the largest
        in use while the ids are dense); 0, logged, when none is left. */
    juce::uint16 XgetLargestIOBufferID();

    /** The fixed ids of an unconnected input and output buffer. */
    juce::uint16 XgetEmptyInputIOBufferID() const noexcept   { return emptyInputID; }
    juce::uint16 XgetEmptyOutputIOBufferID() const noexcept  { return emptyOutputID; }

    //==============================================================================
    static constexpr juce::uint16 C_invalidIOBufferID = XIOBufferIDRange::C_noID;
    /** The highest general id. */
    static constexpr juce::uint16 C_lastGeneralIOBufferID = 0xFFF3;

protected:
    /** kindName heads the logged messages of the general ids, familyName those
        of the physical categories (string literals). A family without physical
        blocks refuses every category call. emptyInput is a 32-bit sum of
        device counts; the empty output follows it and the general ids start
        two above it. Sums beyond 16 bits leave the empty ids at
        C_invalidIOBufferID and no general id. */
    XIOBufferIDPool (const char* kindName, const char* familyName, bool hasPhysicalBlocks,
                     juce::uint32 emptyInput);

    /** The lowest free id of one of the physical blocks, for the category call
        named by operation; refused and logged in a family without such blocks. */
    juce::uint16 XtakeCategoryID (XIOBufferIDRange& block, const char* operation);

    /** One physical block of a pool and how many ids it holds. */
    struct XBlockSize
    {
        XIOBufferIDRange& block;
        juce::uint32 count;
    };

    /** Lays the physical blocks out from id 0 in the order given, each
        starting right after the one before; a count of 0 gives an empty
        block. The counts are summed in 32 bits. */
    static void XlayOutBlocks (std::initializer_list<XBlockSize> blocks) noexcept;

private:
    const char* const kindName;
    const char* const familyName;
    const bool hasPhysicalBlocks;
    juce::uint16 emptyInputID, emptyOutputID;
    XIOBufferIDRange general;

    JUCE_DECLARE_NON_COPYABLE (XIOBufferIDPool)
};
