/*
 * Builds the pieces that the compile tests share: the shipped catalogues, a device with the limits
 * of a processor definition, the images of a family, wires between modules, and a pre-compile that
 * can be run by itself. XShippedCatalogueScope registers the classes before it reads the
 * catalogues, and its loaded flag tells whether both were read. XSchematicPreCompileRun does its
 * work in the constructor and then only holds the results for the test to read.
 */
#include "XSchematicCompileTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>
#include <model/container/XProjectContainer.h>

#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/images/XDSPPelmorPreset.h>
#include <definitions/devices/XDeviceProcessorDefinition.h>
#include <definitions/library/BinaryData.h>

#include <optional>

namespace
{
    juce::String shippedCatalogueText (const char* name)
    {
        int size = 0;
        const char* bytes = BinaryData::getNamedResource (name, size);
        return bytes != nullptr ? juce::String::fromUTF8 (bytes, size) : juce::String();
    }
}

XShippedCatalogueScope::XShippedCatalogueScope()
{
    // The members are built before this body runs, so factoryBefore is already in place when the
    // classes are registered.
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XBaseContainer::XregisterClasses();

    // A missing resource arrives here as empty text. If the module catalogue fails, the processor
    // catalogue is not tried and loaded is false.
    loaded = libraries.manager.dspLibrary.XloadLibraryText (shippedCatalogueText ("KavrelDSPComponentConf_xml"))
          && libraries.manager.deviceProcessorLibrary.XloadLibraryText (shippedCatalogueText ("KavrelDeviceProcessorConf_xml"));
}

void XCompileTestDevice::XanswerAs (const XDeviceProcessorDefinition& definition)
{
    audio = definition.XgetMaxAudioIO();
    network = definition.XgetMaxNetworkIO();
    reserved = definition.XgetMaxReservedIO();
    logic = definition.XgetMaxLogicIO();
    control = definition.XgetMaxControlIO();
    trigger = definition.XgetMaxTriggerIO();
    processor = definition.XgetName();
}

std::unique_ptr<XProjectContainer> XmakeProjectWithPresets()
{
    XProjectContainer::XregisterClasses();
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr));
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (made.get()));

    // Both pointers now hold the same object, so one has to let go or it would be deleted twice.
    // After a failed cast, made still owns the object and deletes it.
    if (project != nullptr)
        made.release();

    if (project == nullptr || project->presetContainer == nullptr)
        return {};

    return project;
}

void XmakeFamilyImages (int family, XDSPKavrelNetlist::Ptr& netlist, XDSPKavrelPreset::Ptr& preset,
                        XDSPKavrel3rdPartyControlConfig::Ptr& config)
{
    if (family == 0)
    {
        netlist = new XDSPOstrevinNetlist();
        preset = new XDSPOstrevinPreset();
        config = new XDSPOstrevin3rdPartyControlConfig();
    }
    else
    {
        netlist = new XDSPPelmorNetlist();
        preset = new XDSPPelmorPreset();
        config = new XDSPPelmor3rdPartyControlConfig();
    }
}

XCompilableLink& XwireModules (XDSPCompilableComponent& from, int o, XDSPCompilableComponent& to, int i)
{
    auto* link = dynamic_cast<XCompilableLink*> (from.outputPoints[o]->XcreateNewOutputLink (from.componentID, o,
                                                                                             to.componentID, i));
    EXPECT_NE (link, nullptr);
    return *link;
}

XSchematicPreCompileRun::XSchematicPreCompileRun (XSchematicContainer& schematic, XBaseDevice* device, bool showMessages,
                                juce::uint16 entryAudio, juce::uint16 entryLogic)
{
    XUniquePelmorAudioIOBufferID pelmorAudio;
    XUniquePelmorLogicIOBufferID pelmorLogic;
    XUniqueOstrevinAudioIOBufferID ostrevinAudio (16, 16, 0);
    XUniqueOstrevinLogicIOBufferID ostrevinLogic (8, 0, 0);
    // Declared after the four id pools, so it is destroyed before them and the pools outlive their
    // installation.
    std::optional<XCompilePoolScope> pools;

    if (schematic.dspType == 1)
    {
        pools.emplace (pelmorAudio, pelmorLogic);
        // An entry id of 0 means that none was given, and the largest id of the pool is used; 0
        // itself can't be requested as an entry.
        audioMax = entryAudio != 0 ? entryAudio : pelmorAudio.XgetLargestIOBufferID();
        logicMax = entryLogic != 0 ? entryLogic : pelmorLogic.XgetLargestIOBufferID();
    }
    else
    {
        pools.emplace (ostrevinAudio, ostrevinLogic);
        audioMax = entryAudio != 0 ? entryAudio : ostrevinAudio.XgetLargestIOBufferID();
        logicMax = entryLogic != 0 ? entryLogic : ostrevinLogic.XgetLargestIOBufferID();
    }

    result = schematic.xpreCompileSchematic (device, sequence, nullptr, moduleCount, pinCount, audioMax, logicMax,
                                             lastInterCoreAudio, lastInterCoreLogic, multiCore, audioMap, logicMap,
                                             showMessages, status, message);
}

juce::uint16 XbufferOf (XIO* point)
{
    auto* compilable = dynamic_cast<XCompilableIO*> (point);
    EXPECT_NE (compilable, nullptr);
    // 0xFFFF marks a null point or one that is not compilable; the test has then failed but goes
    // on.
    return compilable != nullptr ? compilable->ioBuffer : (juce::uint16) 0xFFFF;
}
