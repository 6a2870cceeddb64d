#include "XUtility.h"

#include <limits>
#include <memory>
#include <string>

namespace
{
    constexpr int messageCannotOpen     = 401;
    constexpr int messageNoCoefficient  = 402;
    constexpr int messageCountIs        = 403;
    constexpr int messageCountTooLarge  = 404;

    // The message rows these loaders show, with their English column.
    juce::String message (int row)
    {
        switch (row)
        {
            case messageCannotOpen:     return XUtility::XgetMessage (row, "Cannot open file : ");
            case messageNoCoefficient:  return XUtility::XgetMessage (row, "No coefficient data available in file! Please select the correct file and retry.");
            case messageCountIs:        return XUtility::XgetMessage (row, "Number of coefficient data is : ");
            case messageCountTooLarge:  return XUtility::XgetMessage (row, " which is larger than the max number of Tap defined in FIR filter. "
                                                                            "Either increase the number of Tap or decrease the number of coefficients in file.");
            default:                    return {};
        }
    }

    bool isNumberStart (unsigned char c) noexcept
    {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    }

    bool isSeparator (unsigned char c) noexcept
    {
        return c == '\n' || c == '\r' || c == ' ' || c == ',';
    }

    // A tab or ";" is no separator, so "1\t2" or "0.5;0.25" is one token and the
    // number reader stops at the first character that does not fit.
    float readToken (const unsigned char* begin, const unsigned char* end)
    {
        const juce::String token (reinterpret_cast<const char*> (begin), (size_t) (end - begin));
        return (float) XUtility::XparseDouble (token);
    }

    juce::Array<float> readCoefficients (const juce::MemoryBlock& content)
    {
        juce::Array<float> values;
        const auto* bytes = static_cast<const unsigned char*> (content.getData());
        const auto size = content.getSize();
        size_t i = 0;

        while (i < size)
        {
            if (! isNumberStart (bytes[i]))
            {
                ++i;
                continue;
            }

            auto end = i;
            bool foreign = false;

            while (end < size && ! isSeparator (bytes[end]))
            {
                if (bytes[end] >= 0x80)
                {
                    foreign = true;
                    break;
                }

                ++end;
            }

            if (! foreign)
                values.add (readToken (bytes + i, bytes + end));

            i = end + 1;
        }

        return values;
    }

    bool utilityFileLoadersIsReadableFile (const juce::File& file)
    {
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }
}

bool XUtility::XloadFIRCoefficientFromFile (const juce::File& file, juce::MemoryBlock& block,
                                            int maxTapCount, juce::String& errorText)
{
    if (! utilityFileLoadersIsReadableFile (file))
    {
        errorText = message (messageCannotOpen) + file.getFullPathName();
        return false;
    }

    juce::FileInputStream stream (file);
    juce::MemoryBlock content;

    if (! stream.openedOk() || stream.readIntoMemoryBlock (content) == 0)
    {
        errorText = message (messageNoCoefficient);
        return false;
    }

    const auto values = readCoefficients (content);

    if (values.isEmpty())
    {
        errorText = message (messageNoCoefficient);
        return false;
    }

    if (values.size() > maxTapCount)
    {
        errorText = message (messageCountIs) + juce::String (values.size()) + message (messageCountTooLarge);
        return false;
    }

    // The DSP takes its coefficients as big-endian IEEE-754 singles.
    juce::MemoryBlock coefficients;

    {
        juce::MemoryOutputStream out (coefficients, false);

        for (auto value : values)
            out.writeFloatBigEndian (value);
    }

    block = std::move (coefficients);
    return true;
}

bool XUtility::XloadAECADIConfigFromFile (const juce::File& file, juce::MemoryBlock& block,
                                          juce::String& errorText)
{
    if (! utilityFileLoadersIsReadableFile (file))
    {
        errorText = message (messageCannotOpen) + file.getFullPathName();
        return false;
    }

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
    {
        errorText = message (messageCannotOpen) + file.getFullPathName();
        return false;
    }

    // An empty file would be sent to the canceller as an empty configuration, so
    // it is refused like a file without coefficients.
    juce::MemoryBlock content;

    if (stream.readIntoMemoryBlock (content) == 0)
    {
        errorText = message (messageNoCoefficient);
        return false;
    }

    block = std::move (content);
    return true;
}

bool XUtility::XloadDataFromFile (const juce::String& path, unsigned char** data, juce::uint32& size)
{
    size = 0;

    if (data == nullptr)
        return false;

    *data = nullptr;

    if (path.isEmpty())
        return false;

    const juce::File file (path);

    if (! file.existsAsFile())
        return false;

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return false;

    // The size is handed back in 32 bits; a longer file would be cut short
    // without the caller knowing.
    const auto length = stream.getTotalLength();

    if (length <= 0 || length > (juce::int64) std::numeric_limits<juce::uint32>::max())
        return false;

    std::unique_ptr<unsigned char[]> bytes (new (std::nothrow) unsigned char[(size_t) length]);

    if (bytes == nullptr)
        return false;

    // Read in pieces, as one read takes at most an int's worth of bytes. A file
    // that shrank since its length was taken would leave bytes unset: refused.
    constexpr juce::int64 piece = 1 << 30;

    for (juce::int64 done = 0; done < length;)
    {
        const auto wanted = (int) juce::jmin (piece, length - done);

        if (stream.read (bytes.get() + done, wanted) != wanted)
            return false;

        done += wanted;
    }

    size = (juce::uint32) length;
    *data = bytes.release();
    return true;
}
