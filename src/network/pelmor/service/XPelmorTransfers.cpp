#include "XPelmorTransfers.h"
#include "XPelmorAddressing.h"
#include "XPelmorControlChannel.h"
#include "XPelmorPresetDirectory.h"
#include "XPelmorSegments.h"

#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/utilities/XUtility.h>

#include <cstring>

namespace
{
    constexpr size_t PelmorServiceTransfersC_replyBlockSize = 1024;

    /** The progress labels and their English texts. */
    struct XLabel { int row; const char* english; };
    constexpr XLabel readingCurrentValue { 256, "Reading Current Value" };
    constexpr XLabel loadingNetlist      { 257, "Loading Netlist" };
    constexpr XLabel readingNetlist      { 258, "Reading Netlist" };
    constexpr XLabel loadingSchematic    { 259, "Loading Schematic" };
    constexpr XLabel readingSchematic    { 260, "Reading Schematic" };
    constexpr XLabel readingPreset       { 262, "Reading Preset" };
    constexpr XLabel loadingFile         { 281, "Loading File" };
    constexpr XLabel readingFile         { 282, "Reading File" };
    constexpr XLabel reading3rdParty     { 488, "Reading 3rd Party Config" };
    constexpr XLabel loading3rdParty     { 489, "Loading 3rd Party Config" };
    constexpr XLabel loadingCardConfig   { 832, "Loading 3rd Party Config" };
    const XLabel labels[] = { readingCurrentValue, loadingNetlist, readingNetlist, loadingSchematic, readingSchematic, readingPreset,
                              loadingFile, readingFile, reading3rdParty, loading3rdParty, loadingCardConfig };

    juce::String labelText (int row)
    {
        for (auto& label : labels)
            if (label.row == row)
                return XUtility::XgetLabel (row, label.english);

        return XUtility::XgetLabel (row, {});
    }

    XPelmorDeviceID* pelmorServiceTransfersPelmorDevice (XDeviceID* device)  { return dynamic_cast<XPelmorDeviceID*> (device); }

    /** "path[start end total]". */
    juce::String chunkTarget (const juce::String& path, unsigned int start, unsigned int end, unsigned int total)
    {
        return path + "[" + juce::String (start) + " " + juce::String (end) + " " + juce::String (total) + "]";
    }

    unsigned int chunkCount (unsigned int size)
    {
        return size / XPelmorTransfers::C_chunkSize + (size % XPelmorTransfers::C_chunkSize != 0 ? 1u : 0u);
    }

    /** The data of the first segment of an attached reply, which must name
        target; false when there is none or it names another. */
    bool pelmorServiceTransfersDataFor (XPelmorMessage& answer, const juce::MemoryBlock& reply, int length,
                                        const char* target, const unsigned char*& data, juce::uint32& dataLength)
    {
        const unsigned char* replyTarget = nullptr;
        juce::uint32 targetLength = 0;

        return answer.XinterpretMessageBuffer (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length)
            && answer.XinterpretNextSegment (replyTarget, targetLength, data, dataLength)
            && XPelmorAddressing::Xequals (replyTarget, targetLength, target);
    }
}

//==============================================================================
void XPelmorTransfers::xnotifyProgress (juce::uint64 deviceId, bool started, bool finished, int labelRow, double progress)
{
    const auto text = labelText (labelRow);

    XcallListenersLastFirst (deviceListeners.XgetListeners(), [&] (XPelmorDeviceServiceListener& l)
    {
        l.XDeviceLocalProgressUpdate (deviceId, started, finished, text, progress);
    });
}

bool XPelmorTransfers::xloadImage (XDeviceID* device, KavrelSystemTargetID target, int labelRow, const char*,
                                 const unsigned char* data, unsigned int size)
{
    const auto id = device != nullptr ? device->deviceID : 0;
    xnotifyProgress (id, true, false, labelRow, 0.0);

    const bool loaded = channel.XsendTCPBinaryCommand (device, PELMOR_COMMAND_UPLOAD, XPelmorMessage::C_systemTarget[target], data, (int) size);

    if (loaded)
        xnotifyProgress (id, false, true, labelRow, 1.0);

    return loaded;
}

bool XPelmorTransfers::XloadDeviceNetlist (XDeviceID* device, const unsigned char* data, unsigned int size)
{
    return xloadImage (device, PELMOR_TARGET_DEV_NETLIST, loadingNetlist.row, "XloadDeviceNetlist", data, size);
}

bool XPelmorTransfers::XloadDeviceSchematic (XDeviceID* device, const unsigned char* data, unsigned int size)
{
    return xloadImage (device, PELMOR_TARGET_DEV_SCHEMATIC, loadingSchematic.row, "XloadDeviceSchematic", data, size);
}

bool XPelmorTransfers::XloadDevice3rdPartyConfig (XDeviceID* device, const unsigned char* data, unsigned int size)
{
    return xloadImage (device, PELMOR_TARGET_DEV_3RD_PARTY_CONFIG, loading3rdParty.row, "XloadDevice3rdPartyConfig", data, size);
}

bool XPelmorTransfers::XloadDeviceCardConfigInfo (XDeviceID* device, const unsigned char* data, unsigned int size)
{
    return xloadImage (device, PELMOR_TARGET_DEV_SLOT_INFO, loadingCardConfig.row, "XloadDeviceCardConfigInfo", data, size);
}

//==============================================================================
bool XPelmorTransfers::xreadImage (XDeviceID* device, const juce::String& target, int labelRow, const char* name,
                                 const char* readBackText, unsigned char* buffer, unsigned int& size, bool currentValue)
{
    const juce::String operation (name);
    XPelmorBinaryMessage request;
    request.XinitializeMessage (PELMOR_COMMAND_DOWNLOAD);
    XPelmorSegments::XaddEmpty (request, PELMOR_COMMAND_DOWNLOAD, target);

    auto* pelmor = pelmorServiceTransfersPelmorDevice (device);
    const auto capacity = size;

    if (pelmor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::" + operation + ": Null device to send to! Operation aborted!");

        if (currentValue)
            size = 0;

        return false;
    }

    if (labelRow > 0)
        xnotifyProgress (pelmor->deviceID, true, false, labelRow, 0.0);

    juce::MemoryBlock reply (currentValue ? PelmorServiceTransfersC_replyBlockSize : juce::jmax (PelmorServiceTransfersC_replyBlockSize, (size_t) capacity));
    unsigned int replyLength = 0;
    const int length = channel.Xexchange (*pelmor, request, reply, replyLength);

    if (currentValue)
        size = 0;

    if (! XPelmorMessage::XisOkReply (reply, length))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->" + operation + ": Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }

    XPelmorBinaryMessage answer;
    const unsigned char* data = nullptr;
    juce::uint32 dataLength = 0;

    // The answer must name the image asked for and fit the caller's buffer.
    const bool readable = pelmorServiceTransfersDataFor (answer, reply, length, target.toRawUTF8(), data, dataLength)
                       && data != nullptr && dataLength <= capacity && (! currentValue || dataLength >= 1);

    if (! readable)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->" + operation + ": " + readBackText);
        return false;
    }

    std::memcpy (buffer, data, dataLength);

    if (currentValue)
        size = dataLength;

    if (labelRow > 0)
        xnotifyProgress (pelmor->deviceID, false, true, labelRow, 1.0);

    return true;
}

bool XPelmorTransfers::XreadDeviceNetlist (XDeviceID* device, unsigned char* buffer, unsigned int capacity)
{
    return xreadImage (device, XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_NETLIST], readingNetlist.row,
                       "XreadDeviceNetlist", "Error reading back Netlist data", buffer, capacity, false);
}

bool XPelmorTransfers::XreadDeviceSchematic (XDeviceID* device, unsigned char* buffer, unsigned int size)
{
    return xreadImage (device, XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_SCHEMATIC], readingSchematic.row,
                       "XreadDeviceSchematic", "Error reading back Schematic data", buffer, size, false);
}

bool XPelmorTransfers::XreadDevice3rdPartyConfig (XDeviceID* device, unsigned char* buffer, unsigned int capacity)
{
    return xreadImage (device, XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_3RD_PARTY_CONFIG], reading3rdParty.row,
                       "XreadDevice3rdPartyConfig", "Error reading back 3rd party config data", buffer, capacity, false);
}

bool XPelmorTransfers::XreadDevicePresetData (XDeviceID* device, unsigned short index, unsigned char* buffer, unsigned int capacity)
{
    if (index >= XPelmorPresetDirectory::C_presetCount)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XreadDevicePresetData: Invalid preset index " + juce::String ((int) index));
        return false;
    }

    return xreadImage (device, XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_PRESET_FIRST + index], readingPreset.row,
                       "XreadDevicePresetData", "Error reading back preset data", buffer, capacity, false);
}

bool XPelmorTransfers::XreadDeviceCurrentDSPValue (XDeviceID* device, unsigned char* buffer, unsigned int& size)
{
    return xreadImage (device, XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_CURRENT_VALUE], readingCurrentValue.row,
                       "XreadDeviceCurrentDSPValue", "Error reading back current DSP value data", buffer, size, true);
}

bool XPelmorTransfers::XreadDevicePresetInfo (XDeviceID* device, juce::uint8* present, int* sizes, juce::String* texts, juce::String* hashes)
{
    XPelmorPresetDirectory::Xreset (present, sizes, texts, hashes);

    const auto& target = XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_PRESET_INFO];
    XPelmorBinaryMessage request;
    request.XinitializeMessage (PELMOR_COMMAND_DOWNLOAD);
    XPelmorSegments::XaddEmpty (request, PELMOR_COMMAND_DOWNLOAD, target);

    juce::MemoryBlock reply (PelmorServiceTransfersC_replyBlockSize);
    const int length = channel.Xrequest (device, request, reply, "XreadDevicePresetInfo");

    if (length < 0)
        return false;

    XPelmorBinaryMessage answer;
    const unsigned char* data = nullptr;
    juce::uint32 dataLength = 0;

    // A directory that cannot be read is refused with the arrays reset; one
    // without data holds no preset.
    if (! pelmorServiceTransfersDataFor (answer, reply, length, target, data, dataLength))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XreadDevicePresetInfo: Unreadable preset directory");
        return false;
    }

    XPelmorPresetDirectory::Xread (data, dataLength, present, sizes, texts, hashes);
    return true;
}

//==============================================================================
bool XPelmorTransfers::XloadDeviceFile (XDeviceID* device, const juce::String& path, const unsigned char* data, unsigned int size)
{
    const auto id = device != nullptr ? device->deviceID : 0;
    xnotifyProgress (id, true, false, loadingFile.row, 0.0);

    if (size == 0)
    {
        xnotifyProgress (id, false, true, loadingFile.row, 1.0);
        return true;
    }

    const auto chunks = chunkCount (size);
    XPelmorBinaryMessage message;
    message.XinitializeMessage (PELMOR_COMMAND_UPLOAD_FILE);
    juce::MemoryBlock reply (PelmorServiceTransfersC_replyBlockSize);

    for (unsigned int i = 0; i < chunks; ++i)
    {
        const auto start = i * C_chunkSize;
        const auto end = juce::jmin (start + C_chunkSize, size);
        unsigned int replyLength = 0;

        message.XresetMessage (PELMOR_COMMAND_UPLOAD_FILE);

        if (! XPelmorSegments::XaddBytes (message, PELMOR_COMMAND_UPLOAD_FILE, chunkTarget (path, start, end, size), data + start, end - start)
            || ! channel.XsendAndGetReply (device, &message, reply, replyLength))
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService->XloadDeviceFile: Error sending message");
            return false;
        }

        xnotifyProgress (id, false, false, loadingFile.row, (double) (i + 1) / (double) chunks);
    }

    xnotifyProgress (id, false, true, loadingFile.row, 1.0);
    return true;
}

bool XPelmorTransfers::XreadDeviceFile (XDeviceID* device, const juce::String& path, unsigned char* buffer, unsigned int size)
{
    juce::MemoryBlock reply ((size_t) C_chunkSize + PelmorServiceTransfersC_replyBlockSize);
    XPelmorBinaryMessage request;
    request.XinitializeMessage (PELMOR_COMMAND_DOWNLOAD_FILE);

    auto* pelmor = pelmorServiceTransfersPelmorDevice (device);

    if (pelmor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::XreadDeviceFile: Null device to send to! Operation aborted!");
        return false;
    }

    xnotifyProgress (pelmor->deviceID, true, false, readingFile.row, 0.0);

    if (size == 0)
    {
        xnotifyProgress (pelmor->deviceID, false, true, readingFile.row, 1.0);
        return true;
    }

    const auto chunks = chunkCount (size);

    for (unsigned int i = 0; i < chunks; ++i)
    {
        const auto start = i * C_chunkSize;
        const auto end = juce::jmin (start + C_chunkSize, size);
        const auto target = chunkTarget (path, start, end, size);
        unsigned int replyLength = 0;

        request.XresetMessage (PELMOR_COMMAND_DOWNLOAD_FILE);
        XPelmorSegments::XaddEmpty (request, PELMOR_COMMAND_DOWNLOAD_FILE, target);
        const int length = channel.Xexchange (*pelmor, request, reply, replyLength);

        if (! XPelmorMessage::XisOkReply (reply, length))
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService->XreadDeviceFile: Error writing TCP message to remote. Checking whether need to retry...");
            return false;
        }

        XPelmorBinaryMessage answer;
        const unsigned char* data = nullptr;
        juce::uint32 dataLength = 0;

        // A chunk is taken only whole and only for the range asked for.
        if (! pelmorServiceTransfersDataFor (answer, reply, length, target.toRawUTF8(), data, dataLength)
            || data == nullptr || dataLength != end - start)
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService->XreadDeviceFile: Error reading back firmware data");
            return false;
        }

        std::memcpy (buffer + start, data, dataLength);
        xnotifyProgress (pelmor->deviceID, false, false, readingFile.row, (double) (i + 1) / (double) chunks);
    }

    xnotifyProgress (pelmor->deviceID, false, true, readingFile.row, 1.0);
    return true;
}

bool XPelmorTransfers::XreadDeviceFileInfo (XDeviceID* device, const juce::String& path, unsigned int& size, juce::String& hash,
                                          bool optional)
{
    XPelmorStringMessage request;
    request.XinitializeMessage (PELMOR_COMMAND_GET_FILE_INFO);
    XPelmorSegments::XaddText (request, PELMOR_COMMAND_GET_FILE_INFO, path, "0");
    size = 0;
    hash = {};

    juce::MemoryBlock reply (PelmorServiceTransfersC_replyBlockSize);
    const int length = channel.Xrequest (device, request, reply, "XreadDeviceFileInfo", optional ? XLOG_DEBUG : XLOG_WARNING);

    if (length < 0)
        return false;

    XPelmorStringMessage answer;

    if (! answer.XinterpretMessageBuffer (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length))
        return false;

    const juce::String info (XPelmorMessage::C_systemTarget[PELMOR_TARGET_CPU_FILE_INFO]);
    const auto sizeTarget = info + "/size", hashTarget = info + "/hash";
    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;
    bool sizeSeen = false, hashSeen = false;

    while (answer.XinterpretNextSegment (target, targetLength, data, dataLength))
    {
        if (targetLength == 0 || data == nullptr)
            continue;

        if (XPelmorAddressing::Xequals (target, targetLength, sizeTarget.toRawUTF8()))
        {
            size = (unsigned int) XPelmorAddressing::Xdecimal (data, dataLength);
            sizeSeen = true;
        }
        else if (XPelmorAddressing::Xequals (target, targetLength, hashTarget.toRawUTF8()))
        {
            hash = XPelmorAddressing::Xtext (data, dataLength);
            hashSeen = true;
        }
    }

    return sizeSeen && hashSeen;
}

bool XPelmorTransfers::XdeleteDeviceFile (XDeviceID* device, const juce::String& path)
{
    XPelmorStringMessage message;
    message.XinitializeMessage (PELMOR_COMMAND_DELETE_FILE);
    XPelmorSegments::XaddText (message, PELMOR_COMMAND_DELETE_FILE, path, "0");

    juce::MemoryBlock reply (PelmorServiceTransfersC_replyBlockSize);
    unsigned int replyLength = 0;

    if (! channel.XsendAndGetReply (device, &message, reply, replyLength))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XdeleteDeviceFile: Error sending file delete message");
        return false;
    }

    return true;
}
