#include "XSchematicCompileTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>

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
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XBaseContainer::XregisterClasses();

    loaded = libraries.manager.dspLibrary.XloadLibraryText (shippedCatalogueText ("KavrelDSPComponentConf_xml"))
          && libraries.manager.deviceProcessorLibrary.XloadLibraryText (shippedCatalogueText ("KavrelDeviceProcessorConf_xml"));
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
    std::optional<XCompilePoolScope> pools;

    if (schematic.dspType == 1)
    {
        pools.emplace (pelmorAudio, pelmorLogic);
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
    return compilable != nullptr ? compilable->ioBuffer : (juce::uint16) 0xFFFF;
}
