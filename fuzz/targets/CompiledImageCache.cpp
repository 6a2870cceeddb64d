// The per-device cache files of compiled images in the data folder
// ("<device id>_Netlist.dat", "_Preset.dat", "_Schematic.xml",
// "_MiniPanel.dat"), read by the device proxies to compare them with what a
// device reports, and the images a device sends back (netlist, mini panel).
//
// Input: a byte choosing the image, an option byte, then the file. Option
// bit 0 pads a short file with the fill byte to the smallest size the image
// takes, so that the fuzzer reaches the content; bit 1 hands the bytes over
// as read back from a device instead of as a file.

#include "XFuzzTarget.h"
#include "XFuzzFirmware.h"

#include <base/images/XCompiledImage.h>
#include <base/images/XDSPKavrelSchematic.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/images/XOstrevinMiniPanelConfig.h>
#include <base/parameters/XDSPKavrelParameterID.h>

namespace
{
    // juce::String turns this number into decimal, so the cache files written below are named
    // "112394521950" plus the suffix. Every image is given the same ID before it loads.
    constexpr juce::uint64 deviceID = 0x001A2B3C4D5Eull;

    // The first input byte picks a value by its remainder, so reordering or inserting entries
    // changes what stored inputs test. numKinds has to stay last because it is the divisor.
    enum ImageKind
    {
        ostrevinNetlist, pelmorNetlist, pelmorNetlistTwoCores, pelmorPreset, ostrevinPreset, schematic, miniPanel,
        numKinds
    };

    // Only ever grows the block: one that already has the minimum size or more is left untouched,
    // never cut.
    void padTo (juce::MemoryBlock& bytes, size_t minimum)
    {
        if (bytes.getSize() < minimum)
        {
            const auto old = bytes.getSize();
            bytes.setSize (minimum);
            // setSize leaves the added bytes uninitialised, so they must be filled before anything
            // reads them. The pointer is fetched after the resize because growing may move the
            // data.
            std::memset (static_cast<char*> (bytes.getData()) + old, XCompiledImage::C_fillByte, minimum - old);
        }
    }

    // Rounds the size up to a multiple of record: with records of 100 bytes, 250 bytes give (250 +
    // 99) / 100 = 3 records, so 300 bytes.
    void padToWholeRecords (juce::MemoryBlock& bytes, size_t record)
    {
        padTo (bytes, ((bytes.getSize() + record - 1) / record) * record);
        // An empty block rounds to zero records above; this call still gives it one.
        padTo (bytes, record);
    }

    // Expects a netlist that has loaded. Most results are dropped, since the reads themselves are
    // what is being exercised.
    void readNetlist (XDSPKavrelNetlist& netlist)
    {
        netlist.XgenerateHash();
        XfuzzTouchBytes (netlist.XgetBuffer(), netlist.XgetUsedSize());

        // Core 1 is asked for even when the netlist was set up with a single core.
        for (juce::uint32 core = 0; core < 2; ++core)
            netlist.XgetModuleCount (core);

        // Starts below zero so that negative IDs go through both lookups too.
        for (juce::int16 permID = -2; permID < 64; ++permID)
        {
            juce::uint16 dynamicID = 0;
            netlist.XgetDynamicID (permID, dynamicID);
            netlist.XgetModuleName (permID);
        }

        XfuzzCheck (netlist.XwriteToCacheFile(), "writing a loaded netlist back failed");
    }

    // Takes bytes by value, so padding changes only this copy. A refused load is an ordinary
    // outcome and simply skips the reading; the caller isn't told.
    void loadNetlist (XDSPKavrelNetlist& netlist, juce::uint32 cores, juce::MemoryBlock bytes, bool pad, bool fromDevice,
                      const juce::String& suffix)
    {
        netlist.XinitializeNetlistHeader (deviceID, cores);
        netlist.XreAllocateMemory (cores);

        // The core area size is asked for only after the header and memory have been set up for
        // the number of cores.
        if (pad)
            padTo (bytes, netlist.XgetCoreAreaSize());

        bool loaded = false;

        if (fromDevice)
        {
            loaded = netlist.XloadFromMemoryBuffer (bytes.getData(), (juce::uint32) bytes.getSize());
        }
        else
        {
            XFuzzScope::writeDataFile (juce::String (deviceID) + suffix, bytes);
            loaded = netlist.XloadFromCacheFile();
        }

        if (loaded)
            readNetlist (netlist);
    }

    // Shared by both preset kinds; call it only after a successful load.
    void compiledImageCacheReadPresets (XDSPKavrelPreset& presets)
    {
        for (juce::uint16 slot = 0; slot < presets.XgetPresetCount(); ++slot)
        {
            if (! presets.XhasPreset (slot))
                continue;

            presets.XgetPresetName (slot);
            presets.XgenerateHash (slot);

            // Reset for each slot, so a length from the previous slot can't be used with this
            // slot's buffer.
            juce::uint32 length = 0;
            const auto* filled = presets.XgetFilledPresetBuffer (slot, length);
            XfuzzTouchBytes (filled, length);
        }
    }
}

KAVREL_FUZZ_TARGET (CompiledImageCache)
{
    // Declared first so that it is destroyed last: the folder and settings stay in place while any
    // image exists.
    XFuzzScope scope;
    XFuzzInput input (data, size);

    // An input starting with 8 and 3 gives 8 % 7 = 1, pelmorNetlist, with padding and the device
    // path both on. An empty input reads as zeros: ostrevinNetlist, no options, no payload.
    const auto kind = (ImageKind) (input.takeByte() % numKinds);
    const auto options = input.takeByte();
    const bool pad = (options & 1) != 0;
    const bool fromDevice = (options & 2) != 0;
    auto bytes = input.takeRest();

    // Not every kind uses both options: presets look only at pad, the mini panel only at
    // fromDevice, and the schematic at neither.
    switch (kind)
    {
        case ostrevinNetlist:
        {
            XDSPOstrevinNetlist netlist;
            loadNetlist (netlist, 1, bytes, pad, fromDevice, XCompiledImage::C_netlistSuffix);

            XDSPKavrelParameterID parameter;

            // Runs even when the load was refused, so a netlist holding only its initial setup is
            // queried as well. The first index refused ends the loop.
            for (juce::uint32 index = 0; index < XDSPOstrevinNetlist::C_maxParameters; ++index)
                if (! netlist.XobtainParamIDFromIndex (index, parameter))
                    break;

            break;
        }

        case pelmorNetlist:
        case pelmorNetlistTwoCores:
        {
            XDSPPelmorNetlist netlist;
            loadNetlist (netlist, kind == pelmorNetlist ? 1 : 2, bytes, pad, fromDevice, XCompiledImage::C_netlistSuffix);
            break;
        }

        case pelmorPreset:
        {
            XDSPPelmorPreset presets;
            presets.XinitializePresetHeader (deviceID);

            // Pads no further than the header, so whatever follows it comes from the input alone.
            if (pad)
                padTo (bytes, XDSPPelmorPreset::C_headerSize);

            XFuzzScope::writeDataFile (juce::String (deviceID) + XCompiledImage::C_presetSuffix, bytes);

            if (presets.XloadFromCacheFile())
            {
                compiledImageCacheReadPresets (presets);

                for (juce::uint16 slot = 0; slot < presets.XgetPresetCount(); ++slot)
                {
                    if (! presets.XhasBuffer (slot))
                        continue;

                    // Starts again at zero for each slot and is carried from one call to the next,
                    // which is how the loop walks through the entries.
                    juce::uint32 position = 0;
                    XDSPKavrelParameterID parameter;
                    juce::int32 value = 0;

                    // Each entry moves the position on; the bound only guards the target itself.
                    for (int entries = 0; entries < 100000; ++entries)
                        if (! presets.XobtainParamIDAndDateFromBuffer (slot, position, parameter, value))
                            break;
                }

                XfuzzCheck (presets.XwriteToCacheFile(), "writing loaded presets back failed");
            }

            break;
        }

        case ostrevinPreset:
        {
            XDSPOstrevinPreset presets;
            presets.XinitializePresetHeader (deviceID);

            if (pad)
                padToWholeRecords (bytes, XDSPOstrevinPreset::C_presetBufferSize);

            XFuzzScope::writeDataFile (juce::String (deviceID) + XCompiledImage::C_presetSuffix, bytes);

            if (presets.XloadFromCacheFile())
            {
                compiledImageCacheReadPresets (presets);

                // Reads every slot without asking first whether it holds a preset.
                for (juce::uint16 slot = 0; slot < presets.XgetPresetCount(); ++slot)
                    for (juce::uint32 index = 0; index < 8; ++index)
                    {
                        juce::int32 value = 0;
                        presets.XgetPresetDataValue (slot, index, value);
                    }

                XfuzzCheck (presets.XwriteToCacheFile(), "writing loaded presets back failed");
            }

            break;
        }

        case schematic:
        {
            XDSPKavrelSchematic copy;
            copy.XsetDeviceID (deviceID, "1700000000000", XDSPKavrelSchematic::C_defaultPowerOnPreset);
            XFuzzScope::writeDataFile (juce::String (deviceID) + XCompiledImage::C_schematicSuffix, bytes);

            if (copy.XloadFromCacheFile())
            {
                copy.XgenerateHash();
                XfuzzTouchBytes (copy.XgetBuffer(), copy.XgetBufferSize());
            }

            break;
        }

        // The remainder is always below numKinds, so in practice only miniPanel arrives here.
        case miniPanel:
        case numKinds:
        default:
        {
            // Too large for the stack frames of a fuzzer.
            auto table = std::make_unique<XOstrevinMiniPanelConfig>();
            table->XsetDeviceID (deviceID);

            bool loaded = false;

            if (fromDevice)
            {
                loaded = table->XloadFromMemoryBuffer (bytes.getData(), (juce::uint32) bytes.getSize());
            }
            else
            {
                XFuzzScope::writeDataFile (juce::String (deviceID) + XCompiledImage::C_miniPanelSuffix, bytes);
                loaded = table->XloadFromCacheFile();
            }

            if (loaded)
            {
                table->XgenerateHash();
                XfuzzTouchBytes (table->XgetData(), table->XgetPaddedSize());
                XfuzzCheck (table->XwriteToCacheFile(), "writing a loaded mini panel back failed");
            }

            break;
        }
    }

    return 0;
}
