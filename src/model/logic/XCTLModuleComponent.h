#pragma once

#include "XCTLWakeUpListener.h"

#include <model/dsp/XCompilableComponent.h>

#include <atomic>
#include <memory>

class XDSPParameterID;

//==============================================================================
/**
    The base of the control-logic blocks placed on the project's control-logic
    schematic. Every block is saved as one COMPONENT element:

    @code
    <COMPONENT DEF_ID="800100" COMP_ID="17" ... DSP_TYPE="1" COMPILED_ID="0" DYNAMIC_ID="3"
               IN_BUF_0="2" OUT_BUF_0="5">
    ...points, current values, presets, editing attributes...
    <DSP_CONTROL .../>
    </COMPONENT>
    @endcode

    A block may stand for one parameter of a device (its binding, written as
    the last child: DSP_CONTROL, THIRD_PARTY_CONTROL or GENERIC_CONTROL). Its
    parameters all travel to the processor that holds the controller role
    under "/CTL/" targets, whatever their value type.

    Evaluation
    ----------
    The controller evaluates the blocks; in this program only test and
    benchmark drivers do. One pass over the blocks in their compiled order
    hands each block the driver's tables, indexed by logic IO buffer id:

    - values: pointers to the driver's juce::var of each buffer. A block reads
      and assigns through them and never replaces a pointer.
    - set flags: 1 once the buffer holds a value; blocks only raise them.
    - changed flags: 1 when the buffer changed in this pass; blocks only raise
      them, the driver clears them between passes.
    - targets and texts: the report pairs a block appends, a pointer to one of
      its own target strings (valid until its next clean-up or initialisation)
      and the new value as text.

    Buffer 0 is read by every unconnected input and never written; buffer 1
    takes the writes of every unconnected output.

    Threads: design-time use (load, save, clone, properties) is on the message
    thread and takes no lock. At run time one driver thread runs the passes,
    parameter updates arrive from the network path and network blocks receive
    on transport threads. The needs-processing flag is raised and lowered only
    under the block lock (recursive) and read without it.
*/
class XCTLModuleComponent : public XCompilableComponent
{
public:
    XCTLModuleComponent();
    ~XCTLModuleComponent() override;

    //==============================================================================
    /** Compiled id 0, no binding, flag lowered; the compilable initialisation;
        the control-logic point tags; the control-schematic paste bit. */
    void XobjectInitialize() override;

    /** The compilable clone; into a block (logged otherwise) the compiled id
        and, when this block is bound, a copy of the binding. Run-time state is
        not copied. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The compilable reader; then each DSP_CONTROL, THIRD_PARTY_CONTROL,
        3RD_PARTY_CONTROL and GENERIC_CONTROL child in that order, each
        replacing the binding (a generic one gets its protocol's lookup table
        when the protocol is known). A child that does not read stops the
        read: logged, false. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The compilable attributes (DSP_TYPE among them) and COMPILED_ID
        (absent: 0; low 16 bits). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<COMPONENT", the compilable part (attributes, points and, with
        full, values, presets and editing attributes), the binding,
        "\n</COMPONENT>". False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The compilable attributes, then COMPILED_ID. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    /** The block code of the definition ("AND____C"); empty without a DSP
        module definition. */
    juce::String XgetModuleDefinitionName() override;

    /** Always 1 (XPELMOR_PROCESS_CTL): every block parameter is a "/CTL/" target. */
    int XdeterminePelmorProcessType (int valueType) override;

    /** The editing attributes (object 231000, owned), made on first use. */
    XBaseObject* XcreateEditingAttributes() override;

    //==============================================================================
    /** @name Binding */
    /** @{ */
    /** The parameter the block stands for, or null. Owned by the block. */
    XDSPParameterID* XgetDSPParameterID() const noexcept        { return binding.get(); }

    /** Binds the block to a copy of parameter (a maker, third-party or generic
        parameter id) with its proxy key regenerated, and marks the block
        modified. False, and nothing changed, when the block is already bound
        or parameter is of another kind. */
    bool XaddDSPParameter (XDSPParameterID* parameter);
    /** @} */

    //==============================================================================
    /** @name Evaluation
        See the class notes for the tables. */
    /** @{ */
    /** Prepares a run: raises the needs-processing flag. Kinds with run-time
        state clean up first, build their targets and read their starting
        values. Driver thread. */
    virtual void XinitializeProcessControl();

    /** Releases what the initialisation built; safe to repeat. Nothing here.
        Driver thread. */
    virtual void XcleanupProcessControl();

    /** Whether the block wants an evaluation in this pass. False here. Driver
        thread; reads only changedFlags and the block's own state. */
    virtual bool XneedToProcessModule (const juce::uint8* changedFlags);

    /** One evaluation. Here it only lowers the needs-processing flag. n is
        not read. Driver thread. */
    virtual void XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags, int n,
                                        juce::Array<juce::String*>& targets, juce::StringArray& texts);

    /** A parameter value from the network (channel 255: module-wide; aux is
        not used). Here it raises the needs-processing flag. Network path. */
    virtual void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                juce::String value);

    /** The needs-processing flag, read without the lock. Any thread. */
    bool XisProcessingNeeded() const noexcept                   { return needsProcessing.load() != 0; }

    /** Joins listener to the wake-up listeners (once); not owned. Message
        thread, before the first pass. */
    void XaddWakeUpListener (XCTLWakeUpListener* listener);

    /** Takes listener off the wake-up listeners. Message thread. */
    void XremoveWakeUpListener (XCTLWakeUpListener* listener);

    /** The DSP parameter key of a block parameter: its MODTYPE, its channel
        (255 for a module-wide one), aux and its parameter ID. */
    static constexpr juce::uint32 XmakeParameterKey (juce::uint8 type, juce::uint8 channel, juce::uint8 aux,
                                                    juce::uint8 parameter) noexcept
    {
        return (juce::uint32) type << 24 | (juce::uint32) channel << 16 | (juce::uint32) aux << 8 | parameter;
    }

    /** The target by which the controller names parameter key of this block:
        "/CTL/" + block code + "/" + component id + "/" + type + "/" +
        channel + "/" + aux + "/" + parameter, in plain decimal. */
    juce::String XmakeTargetString (juce::uint32 key);

    /** The block lock: guards the flag and the run-time state. */
    juce::CriticalSection& XgetBlockLock() noexcept             { return blockLock; }
    /** @} */

    //==============================================================================
    juce::uint16 compiledID = 0;                                ///< COMPILED_ID, carried through load, save and clone

    static const juce::String C_elementName;                    ///< "COMPONENT"
    static const juce::String C_compileModIDTag;                ///< " COMPILED_ID=\""

    /** The empty value of the binary-data blocks. */
    static const juce::MemoryBlock C_emptyMemoryBlock;

    /** The paste bit of the control-logic schematic. */
    static constexpr juce::uint32 C_pasteMask = 256;

protected:
    //==============================================================================
    /** Raises or lowers the needs-processing flag under the block lock. */
    void xsetProcessingNeeded (bool needed);

    /** Overwrites holder with the current value of key when the block holds
        one; leaves it as it was otherwise. */
    void xreadCurrentValue (juce::uint32 key, juce::var& holder);

    /** Calls every wake-up listener, last registered first, re-reading the
        list's size after each call. Transport thread. */
    void xnotifyWakeUpListeners();

    /** Appends one report pair. */
    static void xreport (juce::Array<juce::String*>& targets, juce::StringArray& texts,
                         juce::String& target, const juce::String& text)
    {
        targets.add (&target);
        texts.add (text);
    }

private:
    std::unique_ptr<XDSPParameterID> binding;
    std::atomic<juce::uint8> needsProcessing { 0 };
    juce::CriticalSection blockLock;
    juce::CriticalSection listenerLock;
    juce::Array<XCTLWakeUpListener*> wakeUpListeners;

    JUCE_DECLARE_NON_COPYABLE (XCTLModuleComponent)
};

//==============================================================================
/*
    The evaluation overrides a block kind declares, written once so that the
    long signatures above stay the only spelling of them. A kind names the
    ones it overrides inside its class:

    @code
    class XCTLNOT____CComponent final : public XCTLCompilableComponent
    {
    public:
        XCTL_DECLARE_BLOCK_EVALUATION       // initialise, clean up, one pass
        XCTL_DECLARE_BLOCK_NETWORK_UPDATE   // when it takes network updates
    ...
    @endcode
*/
#define XCTL_DECLARE_BLOCK_PASS \
    void XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags, int n, \
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

#define XCTL_DECLARE_BLOCK_EVALUATION \
    void XinitializeProcessControl() override; \
    void XcleanupProcessControl() override; \
    XCTL_DECLARE_BLOCK_PASS

#define XCTL_DECLARE_BLOCK_NETWORK_UPDATE \
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter, \
                                        juce::String value) override;
