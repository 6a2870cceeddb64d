// The parts of a processor's netlist that only the project knows at push time:
// which ports feed its network inputs, and the controller's protocols and
// Lua drivers.

#include "XPelmorNetlistCompletion.h"
#include "XPelmorDSPDevice.h"

#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XLink.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XDSPDeviceDesignFile.h>
#include <model/logic/XCTLIOModuleComponent.h>
#include <model/system/XSystemIO.h>
#include <model/system/XSystemLink.h>

#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>

#include <base/core/XLogger.h>
#include <base/native/XEmptyFile.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/settings/XSystemSetting.h>

#include <limits>

namespace
{
    /** The (device id, port index) feeding input point through a cable of
        class Link from a port of class Port on a device; (0, 0) otherwise. */
    template <class Link, class Port>
    std::pair<juce::uint64, juce::int32> networkSource (const XIO& point)
    {
        // A point without a link, or with a cable of another class, gives null here and ends as
        // (0, 0).
        auto* link = dynamic_cast<Link*> (point.ioInputLink);

        // The null test on link must stay ahead of the sourceComponent test, which reads through
        // it.
        if (! point.XisInput() || link == nullptr || dynamic_cast<XConnectivityComponent*> (link->sourceComponent) == nullptr)
            return { 0, 0 };

        auto* source = dynamic_cast<Port*> (link->XgetSourcePoint());
        auto* device = dynamic_cast<XBaseDevice*> (link->sourceComponent);

        if (source == nullptr || device == nullptr)
            return { 0, 0 };

        // A cable from port index 3 of the device mapped as 12 gives (12, 3).
        return { (juce::uint64) device->mappedDeviceID, (juce::int32) source->ioTypeIndex };
    }

    /** The whole file into the netlist's generic-protocol buffer; false (the
        buffer left empty) when it cannot be read completely. */
    bool readProtocolFile (const juce::File& file, XDSPPelmorNetlist& netlist)
    {
        juce::FileInputStream stream (file);
        // A failed open becomes -1, so the one range test below covers it together with an empty
        // file and one too long for the int that read takes.
        const auto length = stream.openedOk() ? stream.getTotalLength() : (juce::int64) -1;

        if (length <= 0 || length > (juce::int64) std::numeric_limits<int>::max())
            return false;

        auto* buffer = netlist.XcreateGenericProtocolBuffer ((juce::uint32) length);

        if (buffer != nullptr && stream.read (buffer, (int) length) == (int) length)
            return true;

        // A short read arrives here with part of the file already in the buffer; asking for size
        // zero drops that part, so no truncated XML stays in the netlist.
        netlist.XcreateGenericProtocolBuffer (0);
        return false;
    }
}

//==============================================================================
juce::File XPelmorNetlistCompletion::XprotocolFile (juce::int64 mappedDeviceID)
{
    // No separator stands between id and name: device 12 gives
    // "12temp_ControlGenericProtocol.xml". The id keeps the files of different devices apart.
    return juce::File (XSystemSetting::XgetSettings().dataFolder + "/" + juce::String (mappedDeviceID)
                       + XPelmorDSPDevice::C_temporaryProtocolName);
}

void XPelmorNetlistCompletion::XfillNetworkConfiguration (const juce::Array<XIO*>& inputPoints, XDSPKavrelNetlist& netlist)
{
    auto* pelmorNetlist = dynamic_cast<XDSPPelmorNetlist*> (&netlist);

    if (pelmorNetlist == nullptr)
        return;

    // The two kinds are counted separately, so logic and control inputs may be mixed in the list
    // without leaving gaps in either table.
    constexpr int entries = XDSPPelmorNetlist::C_networkConfigEntries;
    int logic = 0, control = 0;

    for (auto* point : inputPoints)
    {
        if (point == nullptr)
            continue;

        if (dynamic_cast<XSystemNetworkLogicIO*> (point) != nullptr)
        {
            // Skips rather than stops, because a later control input may still find room in its
            // own table.
            if (logic >= entries)
                continue;

            // The counter advances even when nothing feeds the input, which keeps entry numbers
            // equal to input positions. With three logic inputs and only the third fed, entries 0
            // and 1 are (0, 0) and entry 2 holds the source.
            const auto source = networkSource<XSystemNetworkLogicLink, XSystemNetworkLogicIO> (*point);
            pelmorNetlist->XsetNetworkLogicConfig (logic++, source.first, source.second);
        }
        else if (dynamic_cast<XSystemNetworkControlIO*> (point) != nullptr)
        {
            if (control >= entries)
                continue;

            const auto source = networkSource<XSystemNetworkControlLink, XSystemNetworkControlIO> (*point);
            pelmorNetlist->XsetNetworkVoltageConfig (control++, source.first, source.second);
        }
    }

    // Both tables are filled to the end, so a netlist that is filled again keeps no source from an
    // earlier, longer list. After three logic inputs this writes entries 3 to 63.
    while (logic < entries)
        pelmorNetlist->XsetNetworkLogicConfig (logic++, 0, 0);

    while (control < entries)
        pelmorNetlist->XsetNetworkVoltageConfig (control++, 0, 0);
}

void XPelmorNetlistCompletion::XfillControllerProtocols (const XProjectContainer& project, const juce::File& protocolFile,
                                                         XDSPKavrelNetlist& netlist)
{
    auto* pelmorNetlist = dynamic_cast<XDSPPelmorNetlist*> (&netlist);

    if (pelmorNetlist == nullptr || project.controlSchematic == nullptr)
        return;

    // Several blocks may use the same protocol, but it must be exported once: ids 7, 9, 7 become
    // 7, 9, in order of first use.
    juce::Array<juce::uint32> protocols;

    for (auto* child : project.controlSchematic->children)
        if (auto* block = dynamic_cast<XCTLIOModuleComponent*> (child))
            if (auto* parameter = dynamic_cast<XDSPGenericParameterID*> (block->XgetDSPParameterID()))
                protocols.addIfNotAlreadyThere (parameter->protocolID);

    // Emptied before the test below, so a project that uses no generic protocol doesn't keep the
    // bytes of an earlier fill.
    pelmorNetlist->XcreateGenericProtocolBuffer (0);

    if (! protocols.isEmpty())
    {
        // Its bytes live on in the netlist; the file itself is only the way
        // the library writes them, so it leaves the data folder at once.
        const auto& file = protocolFile;
        // Lives to the end of this block, past the read back into the netlist. Moving it into the
        // inner block would end its life before the file is read.
        const XDSPDeviceDesignFile::XScopedFileRemoval removal (file);
        bool created = false;

        // The file is created before the stream opens it, because a stream that made the file
        // itself would give it default access rights. FileOutputStream then continues the existing
        // empty file.
        if (XcreateOwnerOnlyFile (file))
        {
            juce::FileOutputStream stream (file);
            created = stream.openedOk();

            if (created)
            {
                XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&stream);

                // An id whose definition isn't a generic protocol is passed over silently. One
                // that fails to write is logged, and the others and the footer still follow.
                for (auto id : protocols)
                    if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (id)))
                        if (! protocol->XupdateXML (&stream))
                            XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error writing protocol XML");

                XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&stream);
                // Buffered bytes reach the disk here, so the status read next also covers errors
                // that show up only on writing out. The closing brace then closes the stream
                // before the file is read.
                stream.flush();
                created = stream.getStatus().wasOk();
            }
        }

        // The file is read only if it was written. Either failure is just logged: the protocol
        // buffer is empty by then, and the drivers below are still filled in.
        if (! created || ! readProtocolFile (file, *pelmorNetlist))
            XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XpushProjectToPhysicalDevice: generic protocol file not exported: "
                                           + file.getFullPathName());
    }

    juce::StringArray drivers;

    // Ids are written as unsigned decimals and without repeats: 5, 8, 5 gives "5 8", and -1 would
    // give "4294967295".
    for (auto id : project.controlSchematic->installedDrivers)
        drivers.addIfNotAlreadyThere (juce::String ((juce::uint32) id));

    // With no driver installed the call is left out, so the netlist's driver list is not touched.
    if (! drivers.isEmpty())
        pelmorNetlist->XsetLuaDriverList (drivers.joinIntoString (" "));
}
