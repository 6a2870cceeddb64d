#include "XSchematicTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>

#include <definitions/library/BinaryData.h>

#include <stdexcept>
#include <string>

XSchematicScope::XSchematicScope()
{
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XBaseContainer::XregisterClasses();

    // The fixture kinds first: the shipped kinds of the same ids are then
    // refused as duplicates.
    EXPECT_TRUE (libraries.manager.dspLibrary.XloadLibraryFile (XschematicFixture ("SchematicFixtureKinds.xml")));

    int size = 0;
    const char* shipped = BinaryData::getNamedResource ("KavrelDSPComponentConf_xml", size);
    EXPECT_NE (shipped, nullptr);

    if (shipped != nullptr)
        libraries.manager.dspLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));
}

juce::File XschematicFixture (const juce::String& name)
{
    return juce::File (KAVREL_MODEL_FIXTURE_DIR).getChildFile ("schematic").getChildFile (name);
}

std::unique_ptr<XSchematicContainer> XmakeSchematic (int dspType, juce::uint32 cores, XBaseObject* owner)
{
    XBaseContainer::XregisterClasses();
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, owner, nullptr));
    auto* schematic = dynamic_cast<XSchematicContainer*> (object.get());
    EXPECT_NE (schematic, nullptr);

    if (schematic == nullptr)
        return {};

    object.release();
    schematic->dspType = dspType;
    schematic->numCores = cores;
    return std::unique_ptr<XSchematicContainer> (schematic);
}

XDSPCompilableComponent& XaddModule (XSchematicContainer& schematic, KavrelObjectID id, int channels, int aux,
                                     const juce::String& name)
{
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &schematic, nullptr));
    auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());
    if (module == nullptr)
        throw std::runtime_error ("no compilable DSP module of kind " + std::to_string (id));

    object.release();
    module->dspDeviceType = schematic.dspType;
    module->numInGroups = channels;
    module->numOutGroups = aux;
    module->XreConstructIOPointsFromDefinition();

    if (name.isNotEmpty())
        module->compName = name;

    schematic.XaddChild (module);
    return *module;
}

juce::String XschematicText (XSchematicContainer& schematic)
{
    XRecordingOutputStream out;
    EXPECT_TRUE (schematic.XupdateXML (&out, true, false, false));
    return out.text();
}
