#pragma once

#include "KavrelFirmwareTypes.h"

#include <juce_core/juce_core.h>

//==============================================================================
/**
    One firmware file held in memory for one upgrade or recovery of one device.

    A physical device creates a fresh object per transfer, loads the chosen file,
    checks it against the device's boot id and hands it to the device proxy,
    which sends firmwareData over the network or, for a USB recovery, over the
    serial port named by serialPortName. Every holder keeps it in a Ptr; the last
    one to let go deletes it.

    This class serves the firmware that travels unchanged: older-line images
    (kind 1), whose last six bytes are a text trailer, and the zipped kinds 2
    and 3. An older-line image ends like this (n is its length):

    @code
    n-14 .. n-11   first four-digit hex value  (read only by the USB maintenance commands)
    n-10 .. n-7    second four-digit hex value (likewise)
    n-6  .. n-3    boot id, up to four ASCII hex digits, high digit first; a zero byte ends it
    n-2  .. n-1    kind, up to two ASCII hex digits; always 0 in practice
    @endcode

    Threads: loaded and checked on the thread that starts the transfer (the
    message thread); the proxy's worker threads afterwards only read it.
*/
class XKavrelFirmware : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XKavrelFirmware>;

    XKavrelFirmware() = default;
    ~XKavrelFirmware() override = default;

    //==============================================================================
    /** Reads the whole file into firmwareData and records type.

        False with message "File not found : " + full path for an empty path, a
        missing file or a folder; false with "Invalid Firmware File Size.
        Operation Abort." (and a log line) for an empty file; false with
        C_refusedFileText and the reason (logged) for a file larger than
        C_maxFileBytes, which is not read; false with message untouched when
        the file cannot be opened or read whole. A failed load leaves
        firmwareType as it was.
    */
    virtual bool XloadFirmwareFile (KavrelFirmwareType type, juce::File& file, juce::String& message);

    /** True when the trailer names this kind and this boot id. Otherwise false
        with message set to "Invalid Firmware File Type. (Expected->Actual) : "
        followed by the expected value (lower-case hex, no prefix), "->" and the
        trailer's text with a "0x" prefix. The kind is compared first. An image
        too short for a trailer reads as bare "0x" texts and is refused.
    */
    virtual bool XvalidateFirmwareData (juce::uint16 bootID, juce::uint8 kind, juce::String& message);

    /** The serial port over which a USB recovery sends the image. */
    void XsetSerialPortName (const juce::String& name);

    /** Writes bootID into the trailer as "%4x" (blank-padded lower-case hex),
        leaving the kind characters alone. Does nothing without an image of at
        least six bytes. Used when the diagnostic image is sent to a device. */
    void XreplaceFirmwareBootID (juce::uint16 bootID);

    //==============================================================================
    KavrelFirmwareType firmwareType = XFIRMWARE_NONE;
    juce::uint32 firmwareSize = 0;              ///< byte count of firmwareData
    juce::HeapBlock<juce::uint8> firmwareData;  ///< the bytes the proxy sends; owned
    juce::String serialPortName;                ///< empty unless a USB recovery set it

    /** The most bytes of a firmware file read: each is read whole into
        memory, and every image of these devices holds a few MiB. */
    static constexpr juce::int64 C_maxFileBytes = 64 * 1024 * 1024;

    static const juce::String C_refusedFileText;      ///< "The firmware file is refused: ", then the reason

protected:
    //==============================================================================
    /** Rows of the message table that the firmware objects show. */
    enum LiteralRow
    {
        XLITERAL_INVALID_FILE_SIZE      = 211,
        XLITERAL_INVALID_FILE_TYPE      = 213,
        XLITERAL_FILE_NOT_FOUND         = 450,
        XLITERAL_NO_CPU_PART            = 451,
        XLITERAL_NO_MAIN_BOARD_PART     = 452,
        XLITERAL_UNSUPPORTED_BOOT_ID    = 453,
        XLITERAL_NO_FRONT_PANEL_PART    = 475
    };

    /** The user text of a row in the current language (XUtility::XgetMessage). */
    static juce::String XliteralText (LiteralRow row);

    /** A path that is not empty and names an existing file that is no folder. */
    static bool XisExistingFile (const juce::File& file);

    /** True, with message set to the file-not-found text and the file's path,
        when file does not exist (XisExistingFile). */
    static bool xisMissing (const juce::File& file, juce::String& message);

    /** Opens file for a whole read. Null when it cannot be opened, or when it
        is larger than C_maxFileBytes: then reason, when given, says so, as
        the log line under caller's name does. */
    static std::unique_ptr<juce::FileInputStream> XopenForWholeRead (const juce::File& file, const char* caller,
                                                                     juce::String* reason = nullptr);


    /** Reads exactly size bytes into a freshly allocated buffer that replaces
        data; false on a short read (the buffer then stays allocated). */
    static bool XreadIntoBuffer (juce::InputStream& stream, juce::HeapBlock<juce::uint8>& data, juce::uint32 size);

    /** data := a copy of size bytes (freed when size is 0). */
    static void XstoreCopy (juce::HeapBlock<juce::uint8>& data, juce::uint32& storedSize, const void* bytes, juce::uint32 size);

    /** The standard CRC-32 (as in zip archives) of size bytes; size must fit
        in an int, which every caller has checked. */
    static juce::uint32 XstandardCRC32 (const juce::uint8* bytes, size_t size);

    static juce::uint32 XreadBigEndian32 (const juce::uint8* bytes) noexcept;
    static void XwriteBigEndian32 (juce::uint8* bytes, juce::uint32 value) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (XKavrelFirmware)
};
