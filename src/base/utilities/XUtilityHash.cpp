#include "XUtility.h"

#include <juce_cryptography/juce_cryptography.h>

#include <climits>

const juce::String XUtility::C_signatureHashName ("FILE_HASH");

// Files already written with this placeholder rely on it, as does the
// schematic writer: it must never change.
const juce::String XUtility::C_signatureEmptyHash ("KAVREL_FILE_SIGNATURE_IS_NOT_SET");

namespace
{
    // FILE_HASH=" : the name, the equals sign and the opening quote.
    constexpr int signatureValueOffset = 11;
    constexpr int signatureLength = 32;

    juce::String digestText (const void* data, size_t numBytes)
    {
        // The framework copies from the pointer even for no bytes, and an
        // empty block has a null one.
        static const char noBytes = 0;
        return juce::MD5 (numBytes > 0 ? data : &noBytes, numBytes).toHexString();
    }

    juce::String digestTextOfBytes (const void* data, int numBytes)
    {
        // A negative count or missing bytes is a caller's bug; hashing nothing
        // beats reading through a wild length.
        jassert (numBytes >= 0 && (data != nullptr || numBytes == 0));

        if (data == nullptr || numBytes <= 0)
            return digestText (nullptr, 0);

        return digestText (data, (size_t) numBytes);
    }

    juce::uint32 fold32 (const juce::String& text) noexcept
    {
        juce::uint32 h = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            h = h * 31u + (juce::uint32) *p;

        return h;
    }

    juce::int64 fold64 (const juce::String& text) noexcept
    {
        juce::uint64 h = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            h = h * 101u + (juce::uint64) *p;

        return (juce::int64) h;
    }

    bool utilityHashIsReadableFile (const juce::File& file)
    {
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }
}

juce::String XUtility::XgenerateFileHashCode (const juce::File& file)
{
    if (! utilityHashIsReadableFile (file))
        return {};

    try
    {
        juce::FileInputStream in (file);

        if (! in.openedOk())
            return {};

        // Beyond the int range the one-request read below cannot cover the file.
        const auto length = in.getTotalLength();

        if (length <= 0 || length > INT_MAX)
            return {};

        juce::HeapBlock<char> buffer ((size_t) length);
        const auto numRead = in.read (buffer.get(), (int) length);

        if (numRead <= 0)
            return {};

        return digestText (buffer.get(), (size_t) numRead);
    }
    catch (...)
    {
        return {};
    }
}

juce::uint32 XUtility::Xgenerate32BitHashForMemoryBlock (const juce::MemoryBlock& block)
{
    return fold32 (digestText (block.getData(), block.getSize()));
}

juce::uint32 XUtility::Xgenerate32BitHashForMemoryBlock (const void* data, int numBytes)
{
    return fold32 (digestTextOfBytes (data, numBytes));
}

juce::int64 XUtility::Xgenerate64BitHashForMemoryBlock (const juce::MemoryBlock& block)
{
    return fold64 (digestText (block.getData(), block.getSize()));
}

juce::int64 XUtility::Xgenerate64BitHashForMemoryBlock (const void* data, int numBytes)
{
    return fold64 (digestTextOfBytes (data, numBytes));
}

bool XUtility::XvalidateFileSignature (const juce::File& file)
{
    if (! utilityHashIsReadableFile (file))
        return false;

    const auto text = file.loadFileAsString();
    const auto fieldStart = text.indexOf (C_signatureHashName);

    if (fieldStart < 0)
        return false;

    const auto valueStart = fieldStart + signatureValueOffset;
    const auto storedSignature = text.substring (valueStart, valueStart + signatureLength);

    // The signature was computed over the text with the placeholder in its
    // place, so the same substitution must be made before hashing.
    const auto signedText = text.substring (0, valueStart)
                          + C_signatureEmptyHash
                          + text.substring (valueStart + signatureLength);

    const auto utf8 = signedText.toUTF8();
    const auto digest = digestText (utf8.getAddress(), utf8.sizeInBytes() - 1);

    return digest == storedSignature;
}
