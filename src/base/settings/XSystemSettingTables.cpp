#include "XSystemSetting.h"

#include <KavrelBaseData.h>

//==============================================================================
const juce::String XSystemSetting::C_languageName[XLANGUAGE_COUNT] =
{
    "English", "Simplified Chinese", "Traditional Chinese", "German", "Italian", "French", "Spanish"
};

const juce::String XSystemSetting::C_regionName[XREGION_COUNT] =
{
    "All", "Europe", "North_America", "South_America", "Africa", "Asia_Pacific", "China", "Others"
};

const juce::String XSystemSetting::C_samplingRateName[3] =
{
    "48 kHz", "96 kHz", "192 kHz"
};

const juce::String XSystemSetting::C_bluetoothProfileName[3] =
{
    "HFP", "A2DP + AVRCP", "HFP + A2DP + AVRCP"
};

const juce::String XSystemSetting::C_bluetoothConnectModeName[2] =
{
    "Manual - Always require pairing button press",
    "Reconnect - Allow reconnection from host device"
};

const juce::String XSystemSetting::C_usbConnectionTypeName[3] =
{
    "Speakerphone: Disable Computer AEC",
    "Speakerphone: Enabled Computer AEC",
    "Line In/Out"
};

const juce::StringArray XSystemSetting::C_defaultFontArray;

// Safe before main: the embedded bytes are a constant array and the pointer to
// them is an address constant, both in place before any dynamic initialiser.
const juce::String XSystemSetting::C_swReleaseNote =
    juce::String::fromUTF8 (KavrelBaseData::ReleaseNotes_txt, KavrelBaseData::ReleaseNotes_txtSize);
