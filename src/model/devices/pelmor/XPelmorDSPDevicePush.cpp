// The processor's push: what only the system view knows (which ports feed its
// network inputs), the controller's protocols and drivers, and the one load
// command that carries the compiled images to the box.

#include "XPelmorDSPDevice.h"

#include <model/component/XComponentPrompt.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XLink.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XDSPDeviceDesignFile.h>
#include <model/logic/XCTLIOModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>
#include <model/system/XSystemIO.h>
#include <model/system/XSystemLink.h>

#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>

#include <base/core/XLogger.h>
#include <base/native/XEmptyFile.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/settings/XSystemSetting.h>

#include <algorithm>
#include <limits>

namespace
{
    constexpr int pelmorDSPDevicePushLiteralDevice = 12, pelmorDSPDevicePushLiteralNotMapped = 15, pelmorDSPDevicePushLiteralLoadError = 67, pelmorDSPDevicePushLiteralNoCompiledData = 68,
                  pelmorDSPDevicePushLiteralNoDesign = 69;

    void pelmorDSPDevicePushAppendRow (juce::String& message, int row, const juce::String& name)
    {
        message << XComponentPrompt::XmessageText (row) << name << "\n";
    }

    void appendNotMapped (juce::String& message, const juce::String& name)
    {
        message << XComponentPrompt::XmessageText (pelmorDSPDevicePushLiteralDevice) << name
                << XComponentPrompt::XmessageText (pelmorDSPDevicePushLiteralNotMapped) << "\n";
    }

    /** The (device id, port index) feeding input point through a cable of
        class Link from a port of class Port on a device; (0, 0) otherwise. */
    template <class Link, class Port>
    std::pair<juce::uint64, juce::int32> networkSource (const XIO& point)
    {
        auto* link = dynamic_cast<Link*> (point.ioInputLink);

        if (! point.XisInput() || link == nullptr || dynamic_cast<XConnectivityComponent*> (link->sourceComponent) == nullptr)
            return { 0, 0 };

        auto* source = dynamic_cast<Port*> (link->XgetSourcePoint());
        auto* device = dynamic_cast<XBaseDevice*> (link->sourceComponent);

        if (source == nullptr || device == nullptr)
            return { 0, 0 };

        return { (juce::uint64) device->mappedDeviceID, (juce::int32) source->ioTypeIndex };
    }

    XProjectContainer* pelmorDSPDevicePushProjectOf (XBaseObject* object)
    {
        for (; object != nullptr; object = object->owner)
            if (auto* project = dynamic_cast<XProjectContainer*> (object))
                return project;

        return nullptr;
    }

    /** The whole file into the netlist's generic-protocol buffer; false (the
        buffer left empty) when it cannot be read completely. */
    bool readProtocolFile (const juce::File& file, XDSPPelmorNetlist& netlist)
    {
        juce::FileInputStream stream (file);
        const auto length = stream.openedOk() ? stream.getTotalLength() : (juce::int64) -1;

        if (length <= 0 || length > (juce::int64) std::numeric_limits<int>::max())
            return false;

        auto* buffer = netlist.XcreateGenericProtocolBuffer ((juce::uint32) length);

        if (buffer != nullptr && stream.read (buffer, (int) length) == (int) length)
            return true;

        netlist.XcreateGenericProtocolBuffer (0);
        return false;
    }
}

//==============================================================================
juce::File XPelmorDSPDevice::xgetProtocolFile() const
{
    return juce::File (XSystemSetting::XgetSettings().dataFolder + "/" + juce::String (mappedDeviceID)
                       + C_temporaryProtocolName);
}

void XPelmorDSPDevice::xfillNetworkConfiguration (XDSPKavrelNetlist& netlist)
{
    auto* pelmorNetlist = dynamic_cast<XDSPPelmorNetlist*> (&netlist);

    if (pelmorNetlist == nullptr)
        return;

    constexpr int entries = XDSPPelmorNetlist::C_networkConfigEntries;
    int logic = 0, control = 0;

    for (auto* point : inputPoints)
    {
        if (point == nullptr)
            continue;

        if (dynamic_cast<XSystemNetworkLogicIO*> (point) != nullptr)
        {
            if (logic >= entries)
                continue;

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

    while (logic < entries)
        pelmorNetlist->XsetNetworkLogicConfig (logic++, 0, 0);

    while (control < entries)
        pelmorNetlist->XsetNetworkVoltageConfig (control++, 0, 0);
}

void XPelmorDSPDevice::xfillControllerProtocols (XDSPKavrelNetlist& netlist)
{
    auto* pelmorNetlist = dynamic_cast<XDSPPelmorNetlist*> (&netlist);
    auto* project = pelmorDSPDevicePushProjectOf (owner);

    if (! controllerRole || pelmorNetlist == nullptr || project == nullptr || project->controlSchematic == nullptr)
        return;

    juce::Array<juce::uint32> protocols;

    for (auto* child : project->controlSchematic->children)
        if (auto* block = dynamic_cast<XCTLIOModuleComponent*> (child))
            if (auto* parameter = dynamic_cast<XDSPGenericParameterID*> (block->XgetDSPParameterID()))
                protocols.addIfNotAlreadyThere (parameter->protocolID);

    pelmorNetlist->XcreateGenericProtocolBuffer (0);

    if (! protocols.isEmpty())
    {
        // Its bytes live on in the netlist; the file itself is only the way
        // the library writes them, so it leaves the data folder at once.
        const auto file = xgetProtocolFile();
        const XDSPDeviceDesignFile::XScopedFileRemoval removal (file);
        bool created = false;

        if (XcreateOwnerOnlyFile (file))
        {
            juce::FileOutputStream stream (file);
            created = stream.openedOk();

            if (created)
            {
                XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&stream);

                for (auto id : protocols)
                    if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (id)))
                        if (! protocol->XupdateXML (&stream))
                            XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error writing protocol XML");

                XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&stream);
                stream.flush();
                created = stream.getStatus().wasOk();
            }
        }

        if (! created || ! readProtocolFile (file, *pelmorNetlist))
            XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XpushProjectToPhysicalDevice: generic protocol file not exported: "
                                           + file.getFullPathName());
    }

    juce::StringArray drivers;

    for (auto id : project->controlSchematic->installedDrivers)
        drivers.addIfNotAlreadyThere (juce::String ((juce::uint32) id));

    if (! drivers.isEmpty())
        pelmorNetlist->XsetLuaDriverList (drivers.joinIntoString (" "));
}

//==============================================================================
bool XPelmorDSPDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                                     bool skipDante, juce::String& message)
{
    auto* box = mappedPhysicalDevice;

    if (mappedDeviceID == 0 || box == nullptr)
    {
        XreleaseImages();
        appendNotMapped (message, compName);
        return false;
    }

    if (netlistImage != nullptr)
        xfillNetworkConfiguration (*netlistImage);

    // The protocol file of an earlier push must not be taken for this one's.
    xgetProtocolFile().deleteFile();

    if (netlistImage != nullptr)
        xfillControllerProtocols (*netlistImage);

    auto* project = pelmorDSPDevicePushProjectOf (owner);
    const juce::String projectPath = project != nullptr ? project->filePath : juce::String();
    bool pushed = false;

    if (box->XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::pelmorDSP)
        appendNotMapped (message, compName);
    else if (netlistImage == nullptr || presetImage == nullptr || schematicImage == nullptr || thirdPartyImage == nullptr)
        pelmorDSPDevicePushAppendRow (message, pelmorDSPDevicePushLiteralNoCompiledData, compName);
    else if (std::none_of (children.begin(), children.end(),
                          [] (XBaseObject* child) { return dynamic_cast<XSchematicContainer*> (child) != nullptr; }))
        pelmorDSPDevicePushAppendRow (message, pelmorDSPDevicePushLiteralNoDesign, compName);
    else
    {
        devices.add (box);

        // The values hold counted references: the images outlive the device's
        // own references while the pool thread loads them.
        const juce::Array<juce::var> values { juce::var (netlistImage.get()), juce::var (schematicImage.get()),
                                              juce::var (presetImage.get()), juce::var (thirdPartyImage.get()),
                                              juce::var (! associatedDevices.isEmpty()), juce::var (compName),
                                              juce::var (projectPath) };

        pushed = box->XgetProxyClass() == KavrelProxyClass::pelmorDSP
                 && box->XqueueLoadCommand (forceLoad ? XPROXY_FORCE_LOAD_DSP_DESIGN : XPROXY_LOAD_DSP_DESIGN, values);

        if (! pushed)
            pelmorDSPDevicePushAppendRow (message, pelmorDSPDevicePushLiteralLoadError, compName);
    }

    XreleaseImages();

    if (! pushed)
        return false;

    XOstrevinDevice::XpushProjectToPhysicalDevice (devices, false, skipDante, message);
    return true;
}
