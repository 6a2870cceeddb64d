#pragma once

#include "XDSPKavrelNetlist.h"

class XDSPKavrelParameterID;

//==============================================================================
/**
    The netlist of the older (Ostrevin) processor family: one core of 4096
    bytes, at most 512 modules, and a section area of 61440 bytes, 65536 bytes
    in all; the whole image is sent and cached.

    Section area (offsets from image byte 4096):
    | 0x0000 | 8192  | module perm id per parameter index, 16-bit; 0xFFFF none |
    | 0x2000 | 8192  | channel per parameter index, 16-bit (value in the low byte) |
    | 0x4000 | 8192  | aux per parameter index, 16-bit (low byte) |
    | 0x6000 | 8192  | parameter number per parameter index, 16-bit (low byte) |
    | 0x8000 | 4096  | module type per parameter index, 8-bit |
    | 0x9000 | 16384 | default value per parameter index, signed 32-bit |
    | 0xD000 | 4096  | module definition name per module, 8 bytes zero-padded |
    | 0xE000 | 1024  | network configuration of the device |
    | 0xE400 | 1024  | perm id per module (512 entries) |
    | 0xE800 | 1024  | dynamic id per module (512 entries) |
    | 0xEC00 | 1024  | unused, 0xFF |

    The parameter columns are parallel: index i of each describes the same
    parameter, and the Ostrevin preset image keeps that parameter's value at its
    index i. Each column has its own fill counter and takes indexes 0 to 4093.
*/
class XDSPOstrevinNetlist : public XDSPKavrelNetlist
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPOstrevinNetlist>;

    XDSPOstrevinNetlist();
    ~XDSPOstrevinNetlist() override;

    //==============================================================================
    /** Only a core count of 1 is taken (others are logged and change nothing):
        places the buffer and the sections, zeroes the core header and every
        fill counter. A buffer already in place keeps its bytes. */
    void XinitializeNetlistHeader (juce::uint64 deviceID, juce::uint32 coreCount) override;

    /** 4096 + 61440 bytes of 0xFF, used size 65536; only 1 core is possible. */
    void XreAllocateMemory (juce::uint32 coreCount) override;

    void XdumpParamSection() override;

    //==============================================================================
    /** Fills parameterID from the parameter columns at index: device id, module
        perm id, module type, channel, aux, parameter number and, when the last
        load mapped the perm id, the module definition name; then regenerates
        its proxy key. False for an index of 4094 or more (logged) or an index
        without parameter (module perm id 0xFFFF). */
    bool XobtainParamIDFromIndex (juce::uint32& index, XDSPKavrelParameterID& parameterID);

    //==============================================================================
    /** Appends one entry to a parameter column. False, logged, when the column
        already holds 4094 entries or the image is not initialised. */
    bool XwriteNextModuleNumber (juce::uint16 modulePermID);
    bool XwriteNextChannel (juce::uint8 channel);
    bool XwriteNextAux (juce::uint8 aux);
    bool XwriteNextParameterNumber (juce::uint8 parameterNumber);
    bool XwriteNextModType (juce::uint8 modType);
    bool XwriteNextDefaultValue (juce::int32 value);

    /** Appends a module definition name (8 bytes, zero-padded, cut after 8
        bytes). False, logged, when the section already holds 512 names. */
    bool XwriteNextModuleName (const juce::String& name);

    /** Copies numBytes into the network configuration section at offset; false,
        logged, when they do not fit inside its 1024 bytes. */
    bool XwriteNetworkConfig (juce::uint32 offset, const void* data, juce::uint32 numBytes);

    //==============================================================================
    static constexpr juce::uint32 C_coreSize = 4096;
    static constexpr juce::uint32 C_sectionAreaSize = 0xF000;
    static constexpr juce::uint32 C_maxModules = 512;
    static constexpr juce::uint32 C_maxParameters = 4094;     ///< indexes 0 to 4093

    /** Section offsets from the image start. */
    enum Section : juce::uint32
    {
        moduleNumberSection    = C_coreSize + 0x0000,
        channelSection         = C_coreSize + 0x2000,
        auxSection             = C_coreSize + 0x4000,
        parameterNumberSection = C_coreSize + 0x6000,
        modTypeSection         = C_coreSize + 0x8000,
        defaultValueSection    = C_coreSize + 0x9000,
        moduleNameSectionStart = C_coreSize + 0xD000,
        networkConfigSection   = C_coreSize + 0xE000,
        permIDSectionStart     = C_coreSize + 0xE400,
        dynamicIDSectionStart  = C_coreSize + 0xE800
    };

    static constexpr juce::uint32 C_networkConfigSize = 1024;

private:
    enum Column { moduleNumberColumn, channelColumn, auxColumn, parameterNumberColumn,
                  modTypeColumn, defaultValueColumn, columnCount };

    bool sectionsPlaced() const noexcept;
    bool writeColumn (Column column, juce::uint32 sectionStart, const juce::uint8* bytes,
                      juce::uint32 width, const char* operation);
    bool writeLowByteColumn (Column column, juce::uint32 sectionStart, juce::uint8 value, const char* operation);

    juce::uint16 columnFill[columnCount] {};
    juce::uint16 moduleNameFill = 0;                 ///< bytes, 8 per name

    JUCE_DECLARE_NON_COPYABLE (XDSPOstrevinNetlist)
};
