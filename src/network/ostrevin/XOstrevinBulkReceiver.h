#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class XOstrevinCPUDataLoadMessage;

//==============================================================================
/** The kinds of image the device role receives, each into its own file. */
enum XOstrevinBulkLoadType : int
{
    XOSTREVIN_BULK_NETLIST          = 0,
    XOSTREVIN_BULK_SCHEMATIC        = 1,
    XOSTREVIN_BULK_DIGITAL_UPGRADE  = 2,
    XOSTREVIN_BULK_PRESET           = 3,
    XOSTREVIN_BULK_FILE             = 4,
    XOSTREVIN_BULK_MINI_PANEL       = 5,

    XOSTREVIN_BULK_KIND_COUNT       = 6
};

/** The three steps of a receive. */
enum XOstrevinBulkLoadAction : int
{
    XOSTREVIN_BULK_BEGIN = 0,
    XOSTREVIN_BULK_DATA  = 1,
    XOSTREVIN_BULK_END   = 2
};

//==============================================================================
/**
    The device role's receives of images: one slot per kind, idle or receiving
    into its file with the next expected chunk. Firmware is written beside its
    final name and moved there only once its size and content hash check out.

    Owned by the device responder of the Ostrevin service. Called on TCP
    connection threads, several at once: each slot has its own lock, held for
    one begin, chunk or end. Touches no other state than its slots and files.
*/
class XOstrevinBulkReceiver
{
public:
    XOstrevinBulkReceiver();
    ~XOstrevinBulkReceiver();

    /** One step of kind's receive into file (the kind's receive file; read at
        the begin, the slot keeps it until the end). data is the received data
        message for XOSTREVIN_BULK_DATA and null otherwise. Returns the reply's
        status (an XOstrevinServiceStatus). */
    unsigned char Xreceive (XOstrevinBulkLoadType kind, XOstrevinBulkLoadAction action,
                            XOstrevinCPUDataLoadMessage* data, const juce::File& file);

    /** Where a received image is written before it is kept under its name. */
    static constexpr const char* C_checkSuffix = ".incoming";

private:
    struct XSlot
    {
        juce::CriticalSection lock;
        bool receiving = false;
        std::unique_ptr<juce::FileOutputStream> stream;
        juce::uint16 expectedSequence = 0;

        juce::File file;               ///< written now
        juce::File keptAs;             ///< the name it ends under; file itself unless checked first
        juce::uint64 bytesReceived = 0;
        juce::uint64 contentHash = C_hashSeed;
    };

    /** FNV-1a, 64 bits, over every byte received: compared with the written
        file's before firmware is kept. */
    static constexpr juce::uint64 C_hashSeed = 14695981039346656037ull;

    static juce::uint64 Xhash (juce::uint64 hash, const juce::uint8* data, size_t size) noexcept
    {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 1099511628211ull;

        return hash;
    }

    std::unique_ptr<XSlot> slots[XOSTREVIN_BULK_KIND_COUNT];

    JUCE_DECLARE_NON_COPYABLE (XOstrevinBulkReceiver)
};
