#include <network/ostrevin/XOstrevinBulkReceiver.h>
#include <network/ostrevin/XOstrevinCPUDataLoad.h>
#include <network/ostrevin/XOstrevinServiceStatus.h>

#include <gtest/gtest.h>

#include <vector>

// The receives alone: steps in, statuses and files out, no socket or service.
namespace
{
    /** A received chunk of sequence carrying size bytes of value. */
    struct XChunk
    {
        XChunk (juce::uint16 sequence, juce::uint16 size, juce::uint8 value) : bytes (size, value)
        {
            message.XinitializeMessage();
            message.XloadCommand (46, 0);
            message.XreadDataSegment (bytes.data(), sequence, size);
            const juce::uint8 device[6] = {};
            message.XstampAddresses (device, XOSTREVIN_MARKER_TCP);
            message.XupdateMessageLengthAndCRC();
        }

        std::vector<juce::uint8> bytes;
        XOstrevinCPUFirmwareLoadMessage message;
    };

    struct XStep { XOstrevinBulkLoadAction action; int sequence; unsigned char status; };
}

TEST (XOstrevinBulkReceiverTest, StepsAreAnsweredByTheSlotsState)
{
    struct Case { const char* name; std::vector<XStep> steps; juce::int64 fileSize; };   // -1: no file

    const Case cases[] = {
        { "chunk before begin", { { XOSTREVIN_BULK_DATA, 0, XOSTREVIN_STATUS_NOT_RECEIVING } }, -1 },
        { "end before begin",   { { XOSTREVIN_BULK_END, -1, XOSTREVIN_STATUS_NOT_RECEIVING } }, -1 },
        { "second begin",       { { XOSTREVIN_BULK_BEGIN, -1, XOSTREVIN_STATUS_DONE },
                                  { XOSTREVIN_BULK_BEGIN, -1, XOSTREVIN_STATUS_ALREADY_RECEIVING } }, 0 },
        { "out of step",        { { XOSTREVIN_BULK_BEGIN, -1, XOSTREVIN_STATUS_DONE },
                                  { XOSTREVIN_BULK_DATA, 0, XOSTREVIN_STATUS_DONE },
                                  { XOSTREVIN_BULK_DATA, 2, XOSTREVIN_STATUS_OUT_OF_SEQUENCE },
                                  { XOSTREVIN_BULK_DATA, 1, XOSTREVIN_STATUS_DONE },
                                  { XOSTREVIN_BULK_END, -1, XOSTREVIN_STATUS_DONE } }, 200 },
        { "whole receive",      { { XOSTREVIN_BULK_BEGIN, -1, XOSTREVIN_STATUS_DONE },
                                  { XOSTREVIN_BULK_DATA, 0, XOSTREVIN_STATUS_DONE },
                                  { XOSTREVIN_BULK_END, -1, XOSTREVIN_STATUS_DONE },
                                  { XOSTREVIN_BULK_END, -1, XOSTREVIN_STATUS_NOT_RECEIVING } }, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::TemporaryFile folder;
        ASSERT_TRUE (folder.getFile().createDirectory());
        const auto file = folder.getFile().getChildFile ("TempPresetReceiveBuffer");

        XOstrevinBulkReceiver receiver;

        for (const auto& step : c.steps)
        {
            std::unique_ptr<XChunk> chunk;

            if (step.sequence >= 0)
                chunk = std::make_unique<XChunk> ((juce::uint16) step.sequence, 100, (juce::uint8) (0x40 + step.sequence));

            EXPECT_EQ (step.status, receiver.Xreceive (XOSTREVIN_BULK_PRESET, step.action,
                                                       chunk != nullptr ? &chunk->message : nullptr, file));
        }

        EXPECT_EQ (c.fileSize >= 0, file.existsAsFile());

        if (c.fileSize >= 0)
            EXPECT_EQ (c.fileSize, file.getSize());

        folder.getFile().deleteRecursively();
    }
}

TEST (XOstrevinBulkReceiverTest, FirmwareIsKeptUnderItsNameOnlyAtTheEnd)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto file = folder.getFile().getChildFile ("TempDigitalUpgradeReceiveBuffer");
    const auto incoming = file.getSiblingFile (file.getFileName() + XOstrevinBulkReceiver::C_checkSuffix);

    XOstrevinBulkReceiver receiver;
    XChunk first (0, 512, 0x11), second (1, 300, 0x22);

    EXPECT_EQ (XOSTREVIN_STATUS_DONE, receiver.Xreceive (XOSTREVIN_BULK_DIGITAL_UPGRADE, XOSTREVIN_BULK_BEGIN, nullptr, file));
    EXPECT_EQ (XOSTREVIN_STATUS_DONE, receiver.Xreceive (XOSTREVIN_BULK_DIGITAL_UPGRADE, XOSTREVIN_BULK_DATA, &first.message, file));
    EXPECT_EQ (XOSTREVIN_STATUS_DONE, receiver.Xreceive (XOSTREVIN_BULK_DIGITAL_UPGRADE, XOSTREVIN_BULK_DATA, &second.message, file));
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (incoming.exists());

    // A receive of another kind runs in its own slot meanwhile.
    EXPECT_EQ (XOSTREVIN_STATUS_NOT_RECEIVING, receiver.Xreceive (XOSTREVIN_BULK_PRESET, XOSTREVIN_BULK_END, nullptr, file));

    EXPECT_EQ (XOSTREVIN_STATUS_DONE, receiver.Xreceive (XOSTREVIN_BULK_DIGITAL_UPGRADE, XOSTREVIN_BULK_END, nullptr, file));
    EXPECT_EQ (812, file.getSize());
    EXPECT_FALSE (incoming.exists());

    juce::MemoryBlock kept;
    ASSERT_TRUE (file.loadFileAsData (kept));
    EXPECT_EQ (0x11, static_cast<const juce::uint8*> (kept.getData())[511]);
    EXPECT_EQ (0x22, static_cast<const juce::uint8*> (kept.getData())[512]);

    folder.getFile().deleteRecursively();
}
