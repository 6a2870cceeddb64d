#pragma once

#include "XCTLModuleComponent.h"

#include <array>

class XDSPModuleDefinition;
class XIOBufferIDPool;

//==============================================================================
/**
    The base of every buildable control-logic block: what the compile of the
    control-logic schematic gives a block and what the project hands the
    controller, its place in the execution order (DYNAMIC_ID) and the logic IO
    buffer of each of its points, in two tables of 64 entries:

    @code
    <COMPONENT DEF_ID="800100" ... NUM_IN_IO="2" NUM_OUT_IO="1" DSP_TYPE="1"
               COMPILED_ID="0" DYNAMIC_ID="3" IN_BUF_0="4" IN_BUF_1="2" OUT_BUF_0="7">
    @endcode

    Logic buffers come from the current logic pool only (point kinds 17 to
    19); the block never touches the audio pool. Buffers are never given
    back during a compile: every connected output keeps one of its own. A
    request for another point kind or from an exhausted pool is logged and
    remembered (XhasBufferRequestFailed), so that the compile can refuse the
    schematic rather than run it with a wrong buffer.

    A block declaring more than 64 inputs or outputs cannot be described to
    the controller; the project compile refuses it.

    Design time: message thread only. Evaluation: see XCTLModuleComponent.
*/
class XCTLCompilableComponent : public XCTLModuleComponent
{
public:
    static constexpr int C_maxIOBuffers = 64;
    using IOBufferTable = std::array<int, (size_t) C_maxIOBuffers>;

    XCTLCompilableComponent() = default;
    ~XCTLCompilableComponent() override = default;

    //==============================================================================
    /** Dynamic id and buffer tables 0; the block's initialisation; then the
        definition, when it is a DSP module definition. */
    void XobjectInitialize() override;

    /** The block's clone; into a compilable block (logged otherwise) the
        buffer tables below the larger point count and 64. The dynamic id
        stays. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The block's attributes, DYNAMIC_ID (absent: 0, low 16 bits), then
        IN_BUF_n and OUT_BUF_n for n below the point counts and 64 (absent: 0).
        True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The block's attributes, DYNAMIC_ID, then the buffer table entries that
        are not 0, below the point counts and 64. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    /** The definition's IS_SIGNAL_SOURCE; false without a definition. */
    bool XisSource() override;
    /** The definition's IS_SIGNAL_OUTPUT; false without a definition. */
    bool XisOutput() override;

    /** Always 1: the logic runs on a Pelmor processor. */
    int XgetDSPDeviceType() override                    { return 1; }

    //==============================================================================
    /** The lowest free id of the current logic pool, raising highestLogic to
        it; 0xFFFF (and highestLogic 0xFFFF) when the pool is full. Point kinds
        other than 17 to 19 are logged and give 0. */
    juce::uint16 XgetNextIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;

    /** Gives nothing back (every wire keeps its buffer); logs a point kind
        outside 17 to 19. */
    void XreleaseIOBuffer (int ioType, juce::uint16 buffer) override;

    /** The logic pool's buffer of an unconnected input, respectively output,
        raising highestLogic to it. Other point kinds: logged, 0. */
    juce::uint16 XgetEmptyInputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;
    juce::uint16 XgetEmptyOutputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;

    /** True when a buffer request since the last XcompileInitialization was
        for a wrong point kind or found the pool exhausted. */
    bool XhasBufferRequestFailed() const noexcept       { return bufferRequestFailed; }

    //==============================================================================
    /** The reset of the pre-compile: the block keeps its definition when it is
        a DSP module definition and adds to blockCount and pointTotal; its
        compile state, its points and their wires are reset. False, logged and
        nothing reset or counted when the block has no such definition. */
    bool XcompileInitialization (juce::uint16& blockCount, juce::uint16& pointTotal);

    //==============================================================================
    /** True when the needs-processing flag is raised or the changed flag of
        the buffer of any input point (at most 64) is. Driver thread. */
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;

    //==============================================================================
    /** @name What the project compile hands to the controller */
    /** @{ */
    /** The block's place in the execution order of the last compile (DYNAMIC_ID). */
    juce::uint16 XgetSequenceNumber() const noexcept            { return sequenceNumber; }
    void XsetSequenceNumber (juce::uint16 number) noexcept      { sequenceNumber = number; }

    /** The input and output counts the block declares (NUM_IN_IO and
        NUM_OUT_IO); its point lists may hold fewer. */
    int XgetDeclaredInputCount() const noexcept                 { return numInPoints; }
    int XgetDeclaredOutputCount() const noexcept                { return numOutPoints; }

    /** The logic buffer of input, respectively output, point i of the last
        compile; entries 0 to 63. */
    IOBufferTable& XgetInputIOBufferTable() noexcept            { return inputIOBuffers; }
    IOBufferTable& XgetOutputIOBufferTable() noexcept           { return outputIOBuffers; }
    const IOBufferTable& XgetInputIOBufferTable() const noexcept    { return inputIOBuffers; }
    const IOBufferTable& XgetOutputIOBufferTable() const noexcept   { return outputIOBuffers; }

    /** The buffer of input (output) point i, or of the unconnected input
        (output) buffer for an index past the table. */
    int XgetInputBuffer (int i) const noexcept      { return i >= 0 && i < C_maxIOBuffers ? inputIOBuffers[(size_t) i] : 0; }
    int XgetOutputBuffer (int i) const noexcept     { return i >= 0 && i < C_maxIOBuffers ? outputIOBuffers[(size_t) i] : 1; }
    /** @} */

    //==============================================================================
    juce::uint16 sequenceNumber = 0;                    ///< DYNAMIC_ID
    IOBufferTable inputIOBuffers {};                    ///< IN_BUF_n
    IOBufferTable outputIOBuffers {};                   ///< OUT_BUF_n
    /** The definition as a DSP module definition, taken at initialisation
        and again by the pre-compile; null when there is none. Not owned. */
    XDSPModuleDefinition* moduleDefinition = nullptr;

    static constexpr KavrelObjectID C_firstBlockID = 800000;
    static constexpr KavrelObjectID C_lastBlockID = 800999;

    static const juce::String C_dynamicIDTag;           ///< " DYNAMIC_ID=\""
    static const juce::String C_inputBufferTag;         ///< " IN_BUF_", the index and "=\"" follow
    static const juce::String C_outputBufferTag;        ///< " OUT_BUF_"

private:
    /** A buffer drawn by draw from the logic pool, raising highestLogic; 0,
        logged as operation's invalid point type and marked failed, for a
        point that is no control point. */
    juce::uint16 xdrawLogicBuffer (int ioType, juce::uint16& highestLogic, const char* operation,
                                   juce::uint16 (*draw) (XIOBufferIDPool&));

    bool bufferRequestFailed = false;

    JUCE_DECLARE_NON_COPYABLE (XCTLCompilableComponent)
};
