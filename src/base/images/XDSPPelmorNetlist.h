#pragma once

#include "XDSPKavrelNetlist.h"

//==============================================================================
/**
    The netlist of the main (Pelmor) processor family: one or two cores of
    8192 bytes, at most 1024 modules per core. With C = cores x 8192 the image
    holds C + 0x106000 bytes:

    | 0          | 8192 per core | the cores |
    | C          | 4096    | perm id per module (2048 entries) |
    | C + 0x1000 | 4096    | dynamic id per module (2048 entries) |
    | C + 0x2000 | 16384   | action trigger blocks, 64 x 256 bytes |
    | C + 0x6000 | 1048576 | parameter text |

    Only C + 0x6000 + the length of the parameter text is sent and cached.

    The parameter text is a list of entries, each new one turning the carriage
    return that closed the previous one into ";":
    - numeric: target ":" decimal value CR (XwriteNumericParameter);
    - text, for "/CTL" and "/D_B" targets: target ":" data NUL CR
      (XwriteParameterTarget).

    Beside the image the object carries the extras the push sends as separate
    files (not hashed): the logic and voltage network configurations, the card
    configuration, the generic protocol buffer and the Lua driver list.
*/
class XDSPPelmorNetlist : public XDSPKavrelNetlist
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPPelmorNetlist>;

    XDSPPelmorNetlist();
    ~XDSPPelmorNetlist() override;

    //==============================================================================
    /** At most 2 cores (more are logged and change nothing): places the buffer
        and the sections, zeroes the core headers, fill indexes, parameter text
        position and card configuration; used size C + 0x6000. The generic
        protocol buffer, Lua driver list and network configurations stay. */
    void XinitializeNetlistHeader (juce::uint64 deviceID, juce::uint32 coreCount) override;

    /** coreCount x 8192 + 0x106000 bytes of 0xFF, used size 0; nothing happens
        when the buffer already has that size. More than 2 cores are refused. */
    void XreAllocateMemory (juce::uint32 coreCount) override;

    void XdumpParamSection() override;

    //==============================================================================
    /** Appends a text entry (target ":" data NUL CR) to the parameter text and
        grows the used size. False, with nothing written, when the section is not
        placed or the entry does not fit its 1048576 bytes. A target that starts
        with neither "/CTL" nor "/D_B" is logged and written all the same. */
    bool XwriteParameterTarget (const juce::String& target, const juce::String& data);

    /** Appends a numeric entry (target ":" data CR) through the shared pair
        writer and grows the used size; false when it does not fit. */
    bool XwriteNumericParameter (const juce::String& target, const juce::String& data);

    /** XwriteNumericParameter of UTF-8 bytes: a compile writes one for every
        parameter of every module, without making strings of them. */
    bool XwriteNumericParameter (const char* target, size_t targetBytes, const char* data, size_t dataBytes);

    /** Copies numBytes into action-trigger block channel (0 to 63) at offset;
        false, logged, when they do not fit inside its 256 bytes. */
    bool XwriteActionTrigger (juce::uint32 channel, juce::uint32 offset, const void* data, juce::uint32 numBytes);

    //==============================================================================
    /** Replaces the generic protocol buffer by an uninitialised one of size
        bytes and returns it for the caller to fill (null for size 0). */
    juce::uint8* XcreateGenericProtocolBuffer (juce::uint32 size);

    void XsetLuaDriverList (const juce::String& list)       { luaDriverList = list; }

    /** The project roles the device holds, one byte each (1 held, 0 not), sent
        beside the image and not covered by its hash. */
    void XsetProjectRoles (bool web, bool scheduler, bool controller) noexcept
    {
        projectRoles[0] = web ? 1 : 0;
        projectRoles[1] = scheduler ? 1 : 0;
        projectRoles[2] = controller ? 1 : 0;
    }

    /** Entry index (0 to 63) of the logic (voltage) network configuration: the
        peer device id (64-bit) and the peer IO number (32-bit), big-endian.
        Any other index is logged and writes nothing. */
    void XsetNetworkLogicConfig (int index, juce::uint64 peerDeviceID, juce::int32 value);
    void XsetNetworkVoltageConfig (int index, juce::uint64 peerDeviceID, juce::int32 value);

    /** Stores count card configuration values (one per IO card slot, 9999999
        for an empty slot); false, with nothing changed, for more than 24. */
    bool XsetCardConfiguration (const juce::int32* values, juce::uint32 count);

    //==============================================================================
    juce::uint32 XgetParameterWritePosition() const noexcept       { return parameterWritePosition; }
    juce::uint32 XgetCardConfigurationCount() const noexcept       { return cardConfigurationCount; }
    const juce::int32* XgetCardConfiguration() const noexcept      { return cardConfiguration; }
    juce::uint32 XgetGenericProtocolBufferSize() const noexcept    { return genericProtocolBufferSize; }
    const juce::uint8* XgetGenericProtocolBuffer() const noexcept  { return genericProtocolBuffer.get(); }
    const juce::String& XgetLuaDriverList() const noexcept         { return luaDriverList; }
    /** Web, scheduler and controller role bytes, in that order. */
    const juce::uint8* XgetProjectRoles() const noexcept           { return projectRoles; }
    juce::uint32 XgetNetworkLogicConfigSize() const noexcept       { return logicNetworkConfigSize; }
    const juce::uint8* XgetNetworkLogicConfig() const noexcept     { return logicNetworkConfig; }
    juce::uint32 XgetNetworkVoltageConfigSize() const noexcept     { return voltageNetworkConfigSize; }
    const juce::uint8* XgetNetworkVoltageConfig() const noexcept   { return voltageNetworkConfig; }

    //==============================================================================
    static constexpr juce::uint32 C_coreSize = 8192;
    static constexpr juce::uint32 C_sectionAreaSize = 0x106000;
    static constexpr juce::uint32 C_maxModules = 1024;
    static constexpr juce::uint32 C_permIDOffset = 0;               ///< from C
    static constexpr juce::uint32 C_dynamicIDOffset = 0x1000;       ///< from C
    static constexpr juce::uint32 C_actionTriggerOffset = 0x2000;   ///< from C
    static constexpr juce::uint32 C_parameterOffset = 0x6000;       ///< from C
    static constexpr juce::uint32 C_parameterCapacity = 0x100000;
    static constexpr juce::uint32 C_actionTriggerChannels = 64;
    static constexpr juce::uint32 C_actionTriggerBlockSize = 256;
    static constexpr int C_networkConfigEntries = 64;
    static constexpr juce::uint32 C_networkConfigEntrySize = 12;
    static constexpr juce::uint32 C_maxCardConfiguration = 24;

private:
    bool parameterSectionPlaced() const noexcept;
    juce::uint32 parameterCapacity() const noexcept;
    static bool setNetworkConfig (juce::uint8* table, int index, juce::uint64 peerDeviceID,
                                  juce::int32 value, const char* operation);

    juce::uint32 parameterWritePosition = 0;
    juce::uint32 cardConfigurationCount = 0;
    juce::int32 cardConfiguration[C_maxCardConfiguration] {};
    juce::uint32 genericProtocolBufferSize = 0;
    juce::HeapBlock<juce::uint8> genericProtocolBuffer;
    juce::String luaDriverList;
    juce::uint8 projectRoles[3] {};
    juce::uint32 logicNetworkConfigSize = C_networkConfigEntries * C_networkConfigEntrySize;
    juce::uint32 voltageNetworkConfigSize = C_networkConfigEntries * C_networkConfigEntrySize;
    juce::uint8 logicNetworkConfig[C_networkConfigEntries * C_networkConfigEntrySize] {};
    juce::uint8 voltageNetworkConfig[C_networkConfigEntries * C_networkConfigEntrySize] {};

    JUCE_DECLARE_NON_COPYABLE (XDSPPelmorNetlist)
};
