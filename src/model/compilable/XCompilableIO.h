#pragma once

#include <model/connectivity/XKindedPoint.h>

//==============================================================================
/**
    What the points of the signal-graph walk need of the module at the other
    end of a wire: the walk goes on there, and the wire's hop count and buffer
    are set on the input it names. The module classes that compile implement
    it; a wire ending anywhere else is logged and skipped. Message thread only.
*/
class XCompilableNode
{
public:
    virtual ~XCompilableNode() = default;

    /** Computes the module's hop count and walks downstream; true when the
        module and everything reached from it are compiled. */
    virtual bool XcompileObject() = 0;

    /** The hop count of the output feeding input index; logged when the index
        or the point does not fit. */
    virtual void XsetComponentInputHopCount (int index, int hopCount) = 0;

    /** The buffer of the output feeding input index; logged likewise. */
    virtual void XsetComponentInputIOBuffer (int index, uint16_t buffer) = 0;
};

//==============================================================================
/**
    The IO points of DSP modules and control-logic blocks, in the form the
    component model needs until the modules that compile arrive: each kind sets
    its point type, names its link kind, writes its element (LA_IN, CL_OUT...)
    and reads its own link children (LA_LNK...). Each point carries the
    compile state that the schematic compile's walk fills in.

    The generic XCompilableIO (object kinds 80001 and 80003) has the element,
    links and drawing of a plain point.

    Message thread only.
*/
class XCompilableIO : public XIO
{
public:
    XCompilableIO() = default;

    XCompilableIO* XasCompilableIO() noexcept override      { return this; }

    /** point as a compilable point, or null (also for null). */
    static XCompilableIO* XcompilableOf (XIO* point) noexcept
    {
        return point != nullptr ? point->XasCompilableIO() : nullptr;
    }

    /** Registers the compilable points and links and the physical points with
        the object factory. */
    static void XregisterClasses();

    /** The point's label, then its glyph for the kinds of DSP modules and
        control-logic blocks: a bar for audio, a triangle for logic, numbers and
        byte streams, a bar joined to a small triangle for control; light when
        connected, dark when not. Always true. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* position,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int extra) override;

    //==============================================================================
    /** @name Signal-graph walk
        The steps of one point; the module drives them. */
    /** @{ */
    /** Puts the compile state back to its values before a walk. */
    void XresetCompileState() noexcept;

    /** A module's compile start on this point: the state of
        XresetCompileState, the wires' buffers untouched; each wire leaving the
        point, and with withInputLink the one feeding it, counts as released.
        False, logged, at the first wire that is no compilable wire (those
        before it stay released). */
    bool XinitializeCompile (bool withInputLink);

    /** XinitializeCompile on every compilable point of one of a module's
        point lists, in order, after logging sizeMessage when the list does
        not hold declared points; false at the first point that fails. */
    static bool XinitializeCompile (juce::Array<XIO*>& points, int declared, const char* sizeMessage,
                                    bool withInputLinks);

    /** On an output: stores the hop count and hands it to the input at the
        end of each wire. Logged and ignored on any other point. */
    void XsetOutputHopCount (int hopCount);

    /** On an output not yet walked: compiles each module it feeds whose id
        is not yet in visited (the id is added). True when all of them
        compiled; the point stays unwalked otherwise. */
    bool XcompileDestinationObject (juce::Array<unsigned short>& visited);

    /** Stores the buffer; on an output, also on each wire and the input at
        its end. Each wire counts as holding the buffer afterwards. */
    void XassignPointAndLinkIOBuffer (uint16_t buffer);

    /** True when no wire leaving this output still holds its buffer; logged
        and true on any other point. */
    bool XisAllOutputLinkReleased();
    /** @} */

    //==============================================================================
    /** @name Compile state
        What the signal-graph walk and the IO-buffer assignment keep on each
        point; a module's compile start puts these values back. Not saved. */
    /** @{ */
    int hopCount = C_noHopCount;            ///< outputs: the module's hop count; inputs: that of the output feeding it
    uint16_t ioBuffer = C_noBuffer;         ///< the IO buffer assigned to the point
    bool bufferReleased = true;             ///< outputs: the buffer is given back; inputs: consumed
    bool compiled = false;                  ///< the walk has gone through this output
    /** @} */

    static constexpr int C_noHopCount = -1;
    static constexpr uint16_t C_noBuffer = 65535;

private:
    JUCE_DECLARE_NON_COPYABLE (XCompilableIO)
};

/** Audio of a DSP module: kind 0, "LA", links 290000 ("LA_LNK"). */
class XLocalAudioIO : public XKindedPoint<XCompilableIO>
{
public:
    XLocalAudioIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Logic of a DSP module: kind 1, "LL", links 290001 ("LL_LNK"). */
class XLocalLogicIO : public XKindedPoint<XCompilableIO>
{
public:
    XLocalLogicIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Control of a DSP module: kind 6, "LC", links 290006 ("LC_LNK"). */
class XLocalControlIO : public XKindedPoint<XCompilableIO>
{
public:
    XLocalControlIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Logic of a control-logic block: kind 17, "CL", links 290014 ("CL_LNK"). */
class XCtlLogicIO : public XKindedPoint<XCompilableIO>
{
public:
    XCtlLogicIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Numbers of a control-logic block: kind 18, "CN", links 290015 ("CN_LNK"). */
class XCtlNumericIO : public XKindedPoint<XCompilableIO>
{
public:
    XCtlNumericIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Byte streams of a control-logic block: kind 19, "CB", links 290016 ("CB_LNK"). */
class XCtlByteStreamIO : public XKindedPoint<XCompilableIO>
{
public:
    XCtlByteStreamIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};
