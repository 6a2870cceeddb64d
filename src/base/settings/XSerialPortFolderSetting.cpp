#include "XSerialPortFolderSetting.h"

const juce::String XSerialPortFolderSetting::C_key ("SERIAL_PORT_FOLDER");
const juce::String XSerialPortFolderSetting::C_defaultFolderName ("SerialPorts");

namespace
{
    juce::CriticalSection& xSerialPortFolderSettingLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    juce::String& xSerialPortFolderSettingText()
    {
        static juce::String text;
        return text;
    }
}

juce::String XSerialPortFolderSetting::XgetText()
{
    const juce::ScopedLock sl (xSerialPortFolderSettingLock());
    return xSerialPortFolderSettingText();
}

void XSerialPortFolderSetting::XsetText (const juce::String& text)
{
    const juce::ScopedLock sl (xSerialPortFolderSettingLock());
    xSerialPortFolderSettingText() = text.trim();
}

juce::File XSerialPortFolderSetting::XgetFolder (const juce::String& dataFolder)
{
    const auto text = XgetText();

    if (text.isNotEmpty())
        return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();

    return juce::File::isAbsolutePath (dataFolder) ? juce::File (dataFolder).getChildFile (C_defaultFolderName) : juce::File();
}
