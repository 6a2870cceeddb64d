#include "XLinuxSerialPortLister.h"

XLinuxSerialPortLister::XLinuxSerialPortLister (juce::File byIdFolder, juce::File deviceFolder, juce::File linkFolder)
    : byId (std::move (byIdFolder)), devices (std::move (deviceFolder)), links (std::move (linkFolder))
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

    if (links != juce::File() && links.isDirectory() && links != devices)
    {
        juce::Array<juce::File> linked;

        for (auto* pattern : { "ttyUSB*", "ttyACM*" })
            linked.addArray (links.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, pattern));

        linked.sort (byName);

        // A link whose target is gone is a simulator that has ended.
        for (auto& port : linked)
            if (! result.containsKey (port.getFileName()) && (! port.isSymbolicLink() || port.getLinkedTarget().exists()))
                result.set (port.getFileName(), port.getFullPathName());
    }

    return result;
}
