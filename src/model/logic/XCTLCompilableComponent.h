#pragma once

#include "XCTLModuleComponent.h"

#include <array>

class XDSPModuleDefinition;

//==============================================================================
/**
    A compiled control-logic block: every block of the shipped control-logic
    library is one of these, made by the object factory from its DEF_ID and
    saved as a COMPONENT element:

    @code
    <COMPONENT DEF_ID="800100" ... NUM_IN_IO="2" NUM_OUT_IO="1" DSP_TYPE="1"
               COMPILED_ID="0" DYNAMIC_ID="3" IN_BUF_0="4098" IN_BUF_1="4096" OUT_BUF_0="4101">
    ...points, links, PRESET elements...
    </COMPONENT>
    @endcode

    Besides the compile state of every compilable module it carries what the
    project compile hands the controller: its place in the execution order
    (the sequence number) and the logic buffer of each of its points, in two
    tables of 64 entries. A block declaring more than 64 inputs or outputs
    cannot be described to the device; the project compile refuses it.

    Logic buffers come from the current logic pool only (point types 17 to
    19); the block never touches the audio pool. Buffers are not given back
    while the control logic is ordered: every wire keeps a buffer of its own.

    Message thread only.
*/
class XCTLCompilableComponent : public XCTLModuleComponent
{
public:
    static constexpr int C_maxIOBuffers = 64;
    using IOBufferTable = std::array<juce::uint32, (size_t) C_maxIOBuffers>;

    XCTLCompilableComponent() = default;
    ~XCTLCompilableComponent() override = default;

    //==============================================================================
    /** Sequence number, compiled id and buffer tables 0; the block's
        initialisation; then the definition. */
    void XobjectInitialize() override;

    /** The compilable clone; into a block (logged otherwise) the compiled id
        and the buffer tables below the larger point count. The sequence
        number stays. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The compilable attributes, COMPILED_ID and DYNAMIC_ID (absent: 0, low
        16 bits), then IN_BUF_n and OUT_BUF_n for n below the point counts and
        64 (absent: 0). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The compilable attributes, COMPILED_ID, DYNAMIC_ID, then the buffer
        table entries that are not 0, below the point counts and 64. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** "\n<COMPONENT", the compilable module's part, the block's own children
        (XupdateBlockChildrenXML), "\n</COMPONENT>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** What a kind of block writes inside its element after the presets;
        nothing here. */
    virtual bool XupdateBlockChildrenXML (juce::OutputStream*)   { return true; }

    //==============================================================================
    /** True when the block's definition marks it a source. */
    bool XisSource() override;
    /** True when the block's definition marks it an output. */
    bool XisOutput() override;

    /** Always 1: the logic runs on a Pelmor processor. */
    int XgetDSPDeviceType() override                    { return 1; }

    juce::String XgetModuleDefinitionName() override;

    //==============================================================================
    /** The lowest free number of the current logic pool, raising highestLogic
        to it; 0xFFFF (and highestLogic 0xFFFF) when the pool is full. Point
        types other than 17 to 19 are logged and give 0. */
    juce::uint16 XgetNextIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;

    /** Gives nothing back (every wire keeps its buffer); logs a point type
        outside 17 to 19. */
    void XreleaseIOBuffer (int ioType, juce::uint16 buffer) override;

    /** The logic pool's fixed buffer of an unconnected input, respectively
        output, raising highestLogic to it. Other point types: logged, 0. */
    juce::uint16 XgetEmptyInputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;
    juce::uint16 XgetEmptyOutputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;

    //==============================================================================
    /** The reset of the pre-compile: the block keeps its definition when it is
        a DSP module definition and adds to blockCount and pointTotal; its
        compile state, its points and their wires are reset. False, logged and
        nothing reset or counted when the block has no such definition. */
    bool XcompileInitialization (juce::uint16& blockCount, juce::uint16& pointTotal);

    //==============================================================================
    /** @name What the project compile hands to the controller */
    /** @{ */
    /** The block's place in the execution order of the last compile. */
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
    /** @} */

    //==============================================================================
    juce::uint16 sequenceNumber = 0;                    ///< DYNAMIC_ID
    juce::uint16 compiledID = 0;                        ///< COMPILED_ID, carried through load and save
    IOBufferTable inputIOBuffers {};                    ///< IN_BUF_n
    IOBufferTable outputIOBuffers {};                   ///< OUT_BUF_n
    /** The definition as a DSP module definition, taken at initialisation
        and again by the pre-compile; null when there is none. Not owned. */
    XDSPModuleDefinition* moduleDefinition = nullptr;

    static constexpr KavrelObjectID C_firstBlockID = 800000;
    static constexpr KavrelObjectID C_lastBlockID = 800999;

    static const juce::String C_elementName;            ///< "COMPONENT"
    static const juce::String C_compileModIDTag;        ///< " COMPILED_ID=\""
    static const juce::String C_dynamicIDTag;           ///< " DYNAMIC_ID=\""
    static const juce::String C_inputBufferTag;         ///< " IN_BUF_", the index and "=\"" follow
    static const juce::String C_outputBufferTag;        ///< " OUT_BUF_"

    /** Registers the block classes of the control-logic library with the
        object factory. */
    static void XregisterClasses();

private:
    JUCE_DECLARE_NON_COPYABLE (XCTLCompilableComponent)
};
