/*
 * Takes in an image as a begin, a run of numbered chunks and an end, and writes it to a file, with
 * an independent slot for each kind. The begin opens the file, each accepted chunk moves the
 * slot's sequence, byte count and hash on, and the end closes the file and frees the slot. Upgrade
 * images go to a sibling file, which is read back and compared with those running totals before it
 * takes the kept file's place. Steps of one kind run one after another under the slot's lock,
 * while other kinds proceed.
 */
#include "XOstrevinBulkReceiver.h"
#include "XOstrevinCPUDataLoad.h"
#include "XOstrevinServiceStatus.h"

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>

XOstrevinBulkReceiver::XOstrevinBulkReceiver()
{
    // Slots are created once and not replaced, so Xreceive can reach a slot's lock without holding
    // another one.
    for (auto& slot : slots)
        slot = std::make_unique<XSlot>();
}

XOstrevinBulkReceiver::~XOstrevinBulkReceiver() = default;

//==============================================================================
unsigned char XOstrevinBulkReceiver::Xreceive (XOstrevinBulkLoadType kind, XOstrevinBulkLoadAction action,
                                               XOstrevinCPUDataLoadMessage* data, const juce::File& path)
{
    // The kind indexes the slot array, so a value outside 0 to 5 is refused before a slot is
    // touched.
    if (kind < 0 || kind >= XOSTREVIN_BULK_KIND_COUNT)
        return XOSTREVIN_STATUS_UNEXPECTED_COMMAND;

    auto& slot = *slots[kind];
    const juce::ScopedLock sl (slot.lock);

    auto reset = [&slot]
    {
        // Dropping the stream also closes its file.
        slot.stream.reset();
        slot.receiving = false;
        slot.expectedSequence = 0;
        slot.bytesReceived = 0;
        slot.contentHash = C_hashSeed;
    };

    switch (action)
    {
        case XOSTREVIN_BULK_BEGIN:
        {
            // A second begin leaves the running receive as it is; the slot stays busy until an
            // end.
            if (slot.receiving)
                return XOSTREVIN_STATUS_ALREADY_RECEIVING;

            reset();
            slot.receiving = true;

            // Firmware is written beside its name and kept only once checked.
            slot.keptAs = path;
            // An upgrade for "fw.bin" is written to "fw.bin.incoming" in the same folder. For the
            // other kinds file and keptAs are equal, which the end uses to tell them apart.
            slot.file = kind == XOSTREVIN_BULK_DIGITAL_UPGRADE ? path.getSiblingFile (path.getFileName() + C_checkSuffix) : path;

            // FileOutputStream appends to an existing file, so a leftover one would end up in
            // front of the new image.
            if (slot.file.exists() && ! slot.file.deleteFile())
            {
                XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleBulkDataLoadMessage: Error deleting old temp file :"
                                               + slot.file.getFullPathName());
                reset();
                return XOSTREVIN_STATUS_FILE_NOT_PREPARED;
            }

            auto stream = std::make_unique<juce::FileOutputStream> (slot.file, 32768);

            if (! stream->openedOk())
            {
                XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleBulkDataLoadMessage: Error opening temp file :"
                                               + slot.file.getFullPathName());
                // Clears the receiving flag set above, otherwise the next begin would be refused
                // as already receiving.
                reset();
                return XOSTREVIN_STATUS_FILE_NOT_PREPARED;
            }

            slot.stream = std::move (stream);
            return XOSTREVIN_STATUS_DONE;
        }

        case XOSTREVIN_BULK_DATA:
        {
            if (! slot.receiving)
                return XOSTREVIN_STATUS_NOT_RECEIVING;

            juce::uint16 size = 0;
            const juce::uint8* bytes = nullptr;

            if (data == nullptr || data->XgetDataLoadPayload() == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUDataLoadMessage->XgetDataSegmentSizeAndBufferFromMessage: Null payload. Command aborted!");
                return XOSTREVIN_STATUS_UNEXPECTED_COMMAND;
            }

            const bool whole = data->XgetDataSegmentSizeAndBufferFromMessage (size, bytes);
            const auto sequence = data->XgetPayloadSequence();

            // After chunks 0 and 1 only 2 is accepted. A refused chunk changes neither the file
            // nor the totals, so the receive can go on with the expected one.
            if (! whole || sequence != slot.expectedSequence || size == 0)
            {
                XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleBulkDataLoadMessage: Invalid sequence with size:" + juce::String (size)
                                               + " Expecting sequence:" + juce::String (slot.expectedSequence)
                                               + " Got sequence:" + juce::String (sequence));
                return XOSTREVIN_STATUS_OUT_OF_SEQUENCE;
            }

            if (slot.stream == nullptr || ! slot.stream->write (bytes, size))
            {
                XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleBulkDataLoadMessage: Error writing temp file :"
                                               + slot.file.getFullPathName());
                return XOSTREVIN_STATUS_FILE_NOT_PREPARED;
            }

            // Counted only after the write succeeded: chunks of 1000 and 500 bytes leave
            // bytesReceived at 1500 and expectedSequence at 2.
            slot.bytesReceived += size;
            slot.contentHash = Xhash (slot.contentHash, bytes, size);
            ++slot.expectedSequence;
            return XOSTREVIN_STATUS_DONE;
        }

        case XOSTREVIN_BULK_END:
        {
            if (! slot.receiving)
                return XOSTREVIN_STATUS_NOT_RECEIVING;

            bool written = true;

            if (slot.stream != nullptr)
            {
                // The stream buffers up to 32768 bytes, so a disk error may show only at this
                // flush; the status is therefore read after it.
                slot.stream->flush();
                written = slot.stream->getStatus().wasOk();
            }

            // Closed before the file is read back and moved.
            slot.stream.reset();
            unsigned char result = written ? XOSTREVIN_STATUS_DONE : XOSTREVIN_STATUS_FILE_NOT_PREPARED;

            if (written && slot.file != slot.keptAs)
            {
                juce::MemoryBlock content;
                // Reads the file from disk again, so the comparison covers what was stored and not
                // just what was passed to the stream.
                const bool intact = slot.file.loadFileAsData (content) && content.getSize() == slot.bytesReceived
                                    && Xhash (C_hashSeed, static_cast<const juce::uint8*> (content.getData()),
                                                            content.getSize()) == slot.contentHash;

                // Put in the kept file's place in one step, on the disk first.
                if (! intact || XmoveFileIntoPlace (slot.file, slot.keptAs) != XFileReplacement::done)
                {
                    XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleBulkDataLoadMessage: Received firmware failed its check, not kept :"
                                                   + slot.file.getFullPathName());
                    slot.file.deleteFile();
                    result = XOSTREVIN_STATUS_FILE_NOT_PREPARED;
                }
            }

            // Comes last because the check needs the totals. The slot becomes idle even when the
            // check failed, so another try starts with a new begin.
            reset();
            return result;
        }
    }

    // Each case above returns, so only an action outside the three gets here, and the slot keeps
    // its state.
    XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleBulkDataLoadMessage: Unexpected Action :" + juce::String ((int) action));
    return XOSTREVIN_STATUS_UNEXPECTED_COMMAND;
}
