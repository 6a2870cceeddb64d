#include "XPelmorPresetDirectory.h"
#include "XPelmorAddressing.h"

void XPelmorPresetDirectory::Xreset (juce::uint8* present, int* sizes, juce::String* texts, juce::String* hashes)
{
    for (int i = 0; i < C_presetCount; ++i)
    {
        present[i] = C_absent;
        sizes[i] = 0;
        texts[i] = {};
        hashes[i] = {};
    }
}

int XPelmorPresetDirectory::Xread (const unsigned char* data, juce::uint32 length,
                                   juce::uint8* present, int* sizes, juce::String* texts, juce::String* hashes)
{
    if (data == nullptr)
        return 0;

    int entered = 0;

    for (juce::uint32 at = 0; at + C_recordSize <= length; at += C_recordSize)
    {
        const auto* record = data + at;
        const int index = (record[0] << 8) | record[1];
        const auto size = (juce::uint32) ((record[2] << 24) | (record[3] << 16) | (record[4] << 8) | record[5]);

        if (index >= C_presetCount || size == 0)
            continue;

        present[index] = C_present;
        sizes[index] = (int) size;
        texts[index] = XPelmorAddressing::Xtext (record + 7, 32);
        hashes[index] = XPelmorAddressing::Xtext (record + 39, 32);
        ++entered;
    }

    return entered;
}
