/*
 * Builds a netlist image of one core followed by parameter tables at fixed offsets.
 * XinitializeNetlistHeader must run first: it allocates the image, resets the fill counters and
 * places the sections. The XwriteNext calls for parameters then append to parallel columns, each
 * with its own counter, so a parameter's values line up only when every column gets one entry per
 * parameter in the same order. XobtainParamIDFromIndex reads such a row back across the columns,
 * and XdumpParamSection prints the tables.
 */
#include "XDSPOstrevinNetlist.h"
#include "XCompiledImage.h"
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <cstring>

namespace
{
    using CE = XCompiledImage;

    const juce::String dspOstrevinNetlistClassName ("XDSPOstrevinNetlist");
    constexpr juce::uint32 dspOstrevinNetlistModuleNameBytes = 8;
    // Room for 4096 / 8 = 512 module names.
    constexpr juce::uint32 moduleNameSectionSize = 4096;
    // A row with this module number counts as empty, so a module whose perm id is 0xFFFF could not
    // be read back.
    constexpr juce::uint16 noParameter = 0xFFFF;
}

//==============================================================================
XDSPOstrevinNetlist::XDSPOstrevinNetlist()
    : XDSPKavrelNetlist (C_coreSize)
{
}

XDSPOstrevinNetlist::~XDSPOstrevinNetlist() = default;

// Guards every access through the fixed section offsets. The size test matters as much as the
// pointer, because the offsets are valid only in an image of exactly one core plus the section
// area.
bool XDSPOstrevinNetlist::sectionsPlaced() const noexcept
{
    return buffer != nullptr && parameterArea != C_notPlaced && totalSize == C_coreSize + C_sectionAreaSize;
}

void XDSPOstrevinNetlist::XreAllocateMemory (juce::uint32 cores)
{
    // The sections sit at fixed offsets behind a single core.
    if (cores != 1)
    {
        XLogger::Xlog (XLOG_ERROR, dspOstrevinNetlistClassName + "::XreAllocateMemory: number of core must be 1");
        return;
    }

    // On failure the positions below are left as they were.
    if (! reallocateFor (cores * C_coreSize, cores * C_coreSize + C_sectionAreaSize))
        return;

    // The sections have fixed places and are not appended as they grow, so the whole image counts
    // as used from the start.
    usedSize = totalSize;
    coreHeaderPosition[0] = 0;
    // The trailer closes the core, not the image; the section area begins right behind it.
    coreTrailerPosition[0] = C_coreSize - C_coreTrailerSize;
}

void XDSPOstrevinNetlist::XinitializeNetlistHeader (juce::uint64 newDeviceID, juce::uint32 cores)
{
    if (cores != 1)
    {
        XLogger::Xlog (XLOG_ERROR, dspOstrevinNetlistClassName + "::XinitializeNetlistHeader: number of core must be 1");
        return;
    }

    maxModulesPerCore = C_maxModules;
    XreAllocateMemory (1);
    XDSPKavrelNetlist::XinitializeNetlistHeader (newDeviceID, 1);

    permIDFillIndex = 0;
    dynamicIDFillIndex = 0;

    // All columns restart at row 0 together, which keeps them aligned for the next compile.
    for (auto& fill : columnFill)
        fill = 0;

    moduleNameFill = 0;

    // parameterArea also serves as the placed mark that sectionsPlaced tests. It is set whether or
    // not the allocation worked, which is why that test looks at the buffer and its size too.
    parameterArea = moduleNumberSection;
    permIDSection = permIDSectionStart;
    dynamicIDSection = dynamicIDSectionStart;
    moduleNameSection = moduleNameSectionStart;
    actionTriggerSection = C_notPlaced;
    // An id section of 1024 bytes holds 512 entries of two bytes.
    idSectionEntries = 1024 / 2;
}

//==============================================================================
bool XDSPOstrevinNetlist::writeColumn (Column column, juce::uint32 sectionStart, const juce::uint8* bytes,
                                       juce::uint32 width, const char* operation)
{
    // The next free row of this column alone; other columns may be further on or behind.
    const auto index = (juce::uint32) columnFill[column];

    if (! sectionsPlaced() || index >= C_maxParameters)
    {
        XLogger::Xlog (XLOG_ERROR, dspOstrevinNetlistClassName + "::" + operation + ": Parameter table full or not placed. Index :"
                                     + juce::String (index));
        return false;
    }

    // Rows are packed without gaps: with width 4, row 3 takes bytes 12 to 15 of the section. The
    // counter moves only after a successful write, so a refused value uses up no row.
    std::memcpy (buffer + sectionStart + width * index, bytes, width);
    columnFill[column] = (juce::uint16) (index + 1);
    return true;
}

bool XDSPOstrevinNetlist::writeLowByteColumn (Column column, juce::uint32 sectionStart, juce::uint8 value,
                                              const char* operation)
{
    // A one-byte value in a two-byte big-endian entry: 5 is stored as 00 05. Reading it back
    // therefore takes the odd byte, at 2 * index + 1.
    const juce::uint8 entry[2] { 0, value };
    return writeColumn (column, sectionStart, entry, 2, operation);
}

bool XDSPOstrevinNetlist::XwriteNextModuleNumber (juce::uint16 modulePermID)
{
    juce::uint8 entry[2];
    // High byte first: perm id 0x0102 is stored as 01 02.
    CE::XputBigEndian16 (entry, modulePermID);
    return writeColumn (moduleNumberColumn, moduleNumberSection, entry, 2, "XwriteNextModuleNumber");
}

bool XDSPOstrevinNetlist::XwriteNextChannel (juce::uint8 channel)
{
    return writeLowByteColumn (channelColumn, channelSection, channel, "XwriteNextChannel");
}

bool XDSPOstrevinNetlist::XwriteNextAux (juce::uint8 aux)
{
    return writeLowByteColumn (auxColumn, auxSection, aux, "XwriteNextAux");
}

bool XDSPOstrevinNetlist::XwriteNextParameterNumber (juce::uint8 parameterNumber)
{
    return writeLowByteColumn (parameterNumberColumn, parameterNumberSection, parameterNumber, "XwriteNextParameterNumber");
}

bool XDSPOstrevinNetlist::XwriteNextModType (juce::uint8 modType)
{
    // This column has one byte per row, so its reader uses the index without doubling it.
    return writeColumn (modTypeColumn, modTypeSection, &modType, 1, "XwriteNextModType");
}

bool XDSPOstrevinNetlist::XwriteNextDefaultValue (juce::int32 value)
{
    juce::uint8 entry[4];
    // The cast keeps the bit pattern of negative values: -2 is stored as FF FF FF FE, and the dump
    // casts it back to signed.
    CE::XputBigEndian32 (entry, (juce::uint32) value);
    return writeColumn (defaultValueColumn, defaultValueSection, entry, 4, "XwriteNextDefaultValue");
}

bool XDSPOstrevinNetlist::XwriteNextModuleName (const juce::String& name)
{
    // moduleNameFill counts bytes, not names, and runs apart from the parameter columns. At 4088
    // one more name fits exactly; at 4096 the next is refused and logged as index 512.
    if (! sectionsPlaced() || (juce::uint32) moduleNameFill + dspOstrevinNetlistModuleNameBytes > moduleNameSectionSize)
    {
        XLogger::Xlog (XLOG_ERROR, dspOstrevinNetlistClassName + "::XwriteNextModuleName: Module name table full or not placed. Index :"
                                     + juce::String (moduleNameFill / dspOstrevinNetlistModuleNameBytes));
        return false;
    }

    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (buffer + moduleNameSection + moduleNameFill),
                                        (int) dspOstrevinNetlistModuleNameBytes, name);
    moduleNameFill = (juce::uint16) (moduleNameFill + dspOstrevinNetlistModuleNameBytes);
    return true;
}

bool XDSPOstrevinNetlist::XwriteNetworkConfig (juce::uint32 offset, const void* data, juce::uint32 numBytes)
{
    // The placed test must stay on the left, so that no section address is formed from a null
    // buffer. The offset counts from the start of the section, and with no fill counter involved
    // the same range can be written again.
    if (! sectionsPlaced()
         || ! CE::XwriteBounded (buffer + networkConfigSection, C_networkConfigSize, offset, data, numBytes))
    {
        XLogger::Xlog (XLOG_ERROR, dspOstrevinNetlistClassName + "::XwriteNetworkConfig: Data does not fit the section. Offset :"
                                     + juce::String (offset) + " length :" + juce::String (numBytes));
        return false;
    }

    return true;
}

//==============================================================================
bool XDSPOstrevinNetlist::XobtainParamIDFromIndex (juce::uint32& index, XDSPKavrelParameterID& parameterID)
{
    if (index >= C_maxParameters)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOstrevinNetlist->XobtainParamIDFromIndex: Index out of range."
                                   + juce::String (" Max number of module:") + juce::String (loadedModuleEntries())
                                   + " index:" + juce::String (index));
        return false;
    }

    // Fails without a log entry, as does an empty row below; only an index out of range is logged.
    // In all three cases parameterID is left untouched.
    if (! sectionsPlaced())
        return false;

    const auto modulePermID = CE::XgetBigEndian16 (buffer + moduleNumberSection + 2 * index);

    if (modulePermID == noParameter)
        return false;

    parameterID.XsetDevicePhysicalID (deviceID);
    parameterID.XsetModulePermID (modulePermID);
    parameterID.XsetDSPModType (buffer[modTypeSection + index]);
    parameterID.XsetDSPChannelID (buffer[channelSection + 2 * index + 1]);
    parameterID.XsetDSPAuxID (buffer[auxSection + 2 * index + 1]);
    parameterID.XsetDSPParamID (buffer[parameterNumberSection + 2 * index + 1]);

    // The names are looked up by signed 16-bit key, so perm ids from 32768 up turn negative: 40000
    // is looked up as -25536. Code that fills the map has to use the same conversion.
    const auto key = (juce::int16) modulePermID;

    // Without an entry, the name already in parameterID stays.
    if (moduleNames.contains (key))
        parameterID.XsetModuleDefinitionName (moduleNames[key]);

    // Comes after the setters so that it sees the new ids.
    parameterID.XregenerateProxyKey();
    return true;
}

//==============================================================================
void XDSPOstrevinNetlist::XdumpParamSection()
{
    if (! sectionsPlaced())
        return;

    juce::MemoryOutputStream out;

    // Writes a title and then the bytes as hex lines; extra adds a decoded column to a line, and
    // nullptr leaves it out.
    const auto section = [this, &out] (const char* title, juce::uint32 start, juce::uint32 size,
                                       const std::function<void (juce::MemoryOutputStream&, const juce::uint8*)>& extra)
    {
        out.write (title, std::strlen (title));
        appendHexLines (out, buffer + start, size, extra);
    };

    const auto values = [] (juce::MemoryOutputStream& o, const juce::uint8* b)
    {
        // Four numbers of at most 11 characters with their punctuation take 52 characters, so 64
        // bytes are enough.
        char text[64];
        std::snprintf (text, sizeof (text), "(%10d, %10d, %10d, %10d)",
                       (int) (juce::int32) CE::XgetBigEndian32 (b), (int) (juce::int32) CE::XgetBigEndian32 (b + 4),
                       (int) (juce::int32) CE::XgetBigEndian32 (b + 8), (int) (juce::int32) CE::XgetBigEndian32 (b + 12));
        o.write (text, std::strlen (text));
    };

    // Prints two 8-byte names per line as raw bytes. Like the number column above, it reads 16
    // bytes from b, so the section sizes passed below have to stay multiples of 16.
    const auto characters = [] (juce::MemoryOutputStream& o, const juce::uint8* b)
    {
        o.writeByte ('(');
        o.write (b, 8);
        o.writeByte (' ');
        o.write (b + 8, 8);
        o.writeByte (')');
    };

    // The sizes follow from 4096 rows times the entry width: 8192 for two bytes, 4096 for the mod
    // type, 16384 for the default values. They are written out here, so a change of layout has to
    // be repeated in these calls.
    section ("******** Module Number Section *********** \n", moduleNumberSection, 8192, nullptr);
    section ("\n\n******** Channel Number Section *********** \n", channelSection, 8192, nullptr);
    section ("\n\n******** Aux Number Section *********** \n", auxSection, 8192, nullptr);
    section ("\n\n******** Parameter Number Section *********** \n", parameterNumberSection, 8192, nullptr);
    section ("\n\n******** Mod Type Section *********** \n", modTypeSection, 4096, nullptr);
    section ("\n\n******** Default Value Section *********** \n", defaultValueSection, 16384, values);
    section ("\n\n******** Module Name Section *********** \n", moduleNameSectionStart, 4096, characters);
    section ("\n\n******** Network Config Section *********** \n", networkConfigSection, 1024, nullptr);
    section ("\n\n******** Perm ID Section *********** \n", permIDSectionStart, 1024, nullptr);
    section ("\n\n******** Dynamic ID Section *********** \n", dynamicIDSectionStart, 1024, nullptr);

    writeDumpFile (out.getMemoryBlock());
}
