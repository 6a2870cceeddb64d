#include "XLinuxSerialPortLister.h"

XLinuxSerialPortLister::XLinuxSerialPortLister (juce::File byIdFolder, juce::File deviceFolder)
    : byId (std::move (byIdFolder)), devices (std::move (deviceFolder))
{
}

juce::StringPairArray XLinuxSerialPortLister::XlistPorts()
{
    juce::Array<juce::File> ports;

    for (auto* pattern : { "ttyUSB*", "ttyACM*" })
        ports.addArray (devices.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles,
                                                false, pattern));

    struct ByName
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFileName().compareNatural (b.getFileName());
        }
    } byName;

    ports.sort (byName);

    // by-id entries are links such as "../../ttyUSB0"; the port they name is
    // the device folder's entry with the same file name.
    juce::StringPairArray namesByPortFile;

    for (auto& link : byId.findChildFiles (juce::File::findFilesAndDirectories, false))
        if (link.isSymbolicLink())
            namesByPortFile.set (link.getLinkedTarget().getFileName(), link.getFileName());

    juce::StringPairArray result;

    for (auto& port : ports)
    {
        auto name = namesByPortFile.getValue (port.getFileName(), {});

        if (name.isEmpty())
            name = port.getFileName();

        result.set (name, port.getFullPathName());
    }

    return result;
}
