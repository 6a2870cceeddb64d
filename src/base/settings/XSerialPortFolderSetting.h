#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The setting "SERIAL_PORT_FOLDER" of "Settings.xml": a folder whose
    "ttyUSB*" and "ttyACM*" entries (links to serial devices or to
    pseudo-terminals, such as a simulated boot loader's) are listed as serial
    ports beside the system's. Empty: the folder C_defaultFolderName in the
    data folder.

    Read and written with the settings file; read by whoever lists ports.
    Any thread.
*/
struct XSerialPortFolderSetting
{
    /** The text as the settings file holds it (empty: the default). */
    static juce::String XgetText();
    static void XsetText (const juce::String& text);

    /** The folder to list: the setting's absolute path, or the default one
        in dataFolder; none for a relative setting or no data folder. */
    static juce::File XgetFolder (const juce::String& dataFolder);

    static const juce::String C_key;                ///< "SERIAL_PORT_FOLDER"
    static const juce::String C_defaultFolderName;  ///< "SerialPorts"
};
