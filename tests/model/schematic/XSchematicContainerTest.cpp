/*
 * Tests the schematic container without a compile: numbering and lookup of modules, cost tracking,
 * the modified flag, cloning and the making of editors. The system modules, such as the hardware
 * and CPU modules, are not children but sit in members of the schematic, so the tests make them
 * with a helper and put them there by hand. Lookup, modified state and cloning are checked to
 * reach these members as well as the children. Each test opens an XSchematicScope before it makes
 * a schematic, so the scope goes last.
 */
#include "XSchematicTestSupport.h"

#include <model/dsp/XDSPPhysicalIOCardComponent.h>

namespace
{
    /** Stands in for the schematic editor of the GUI: records what it was made for. */
    struct XFakeEditor : public XBaseObject
    {
        const XBaseObject* shown = nullptr;
    };

    // Makes a system module through the factory and hands it to the caller, who stores it in a
    // member of the schematic; it is not added as a child. If the object is null or of another
    // type, the result is null and the test is marked as failed.
    std::unique_ptr<XDSPCompilableComponent> schematicContainerSystemModule (KavrelObjectID id, XSchematicContainer& schematic)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &schematic, nullptr));
        auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());
        EXPECT_NE (module, nullptr) << id;

        if (module != nullptr)
            object.release();

        return std::unique_ptr<XDSPCompilableComponent> (module);
    }
}

TEST (XSchematicContainer, KindFlagsAndPaste)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();

    EXPECT_EQ (schematic->containerKind, XSELECTION_DSP_SCHEMATIC);
    EXPECT_TRUE (schematic->growToFit);
    EXPECT_TRUE (schematic->childDrawing);
    EXPECT_TRUE (schematic->XisAllowedTag ("COMPONENT"));
    EXPECT_FALSE (schematic->XisAllowedTag ("component"));
    EXPECT_NE (schematic->uniqueNames, nullptr);

    // The bit of value 2 decides: 258 has it and is allowed, 256 and 1 lack it and are refused.
    EXPECT_TRUE (schematic->XallowComponentPaste (2));
    EXPECT_TRUE (schematic->XallowComponentPaste (2 | 256));
    EXPECT_FALSE (schematic->XallowComponentPaste (256));
    EXPECT_FALSE (schematic->XallowComponentPaste (1));
}

TEST (XSchematicContainer, ChildrenAreNumberedFromFiveAndTheSystemModulesKeepOneToFour)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    schematic->hardwareModule = schematicContainerSystemModule (65519, *schematic);
    schematic->hardwareModule->compName = "Hardware";

    EXPECT_EQ (XaddModule (*schematic, 7).componentID, 5);
    EXPECT_EQ (XaddModule (*schematic, 7).componentID, 6);

    // Without a child of id 2 the hardware module answers; names follow.
    EXPECT_EQ (schematic->XgetChildComponent (2), schematic->hardwareModule.get());
    EXPECT_EQ (schematic->XgetChildComponentName (2), "Hardware");
    EXPECT_EQ (schematic->XgetChildComponent (1), nullptr);
    EXPECT_EQ (schematic->XgetChildComponent (4), nullptr);
    EXPECT_EQ (schematic->XgetChildComponentName (4), "");
    EXPECT_EQ (schematic->XgetChildComponent (5), schematic->children[0]);

    // A child read with a system module's id keeps it, logged; a lookup finds it first.
    XLogCapture log;
    auto element = juce::parseXML ("<SCHEMATIC><COMPONENT DEF_ID=\"7\" COMP_ID=\"2\" NAME=\"Old\" NUM_IN=\"1\"/></SCHEMATIC>");
    ASSERT_TRUE (schematic->XloadXML (element.get()));
    EXPECT_TRUE (log.contains ("XSchematicContainer::XaddChild: duplicate child compID :2")) << log.text();

    auto* old = schematic->children.getLast();
    EXPECT_EQ (old->componentID, 2);
    EXPECT_EQ (schematic->XgetChildComponent (2), old);
    EXPECT_EQ (schematic->XgetChildComponentName (2), "Old");
    // The loaded id 2 does not disturb the numbering: after 5 and 6 comes 7.
    EXPECT_EQ (XaddModule (*schematic, 7).componentID, 7);
}

TEST (XSchematicContainer, ModulesTakeTheFamilyAndAreFollowedForTheirCost)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (0);
    const juce::uint32 memory[7] = { 1000, 0, 0, 0, 0, 0, 0 };
    // The first argument is the MIPS capacity the percentage is taken from: a module of 30 MIPS
    // uses 30 / 600, or 5.0 percent.
    schematic->XsetDeviceResource (600, memory, 0, 0, {});
    EXPECT_FALSE (schematic->resourcesStale);

    auto& module = XaddModule (*schematic, 7);
    EXPECT_EQ (module.dspDeviceType, 0);
    EXPECT_TRUE (module.resourceListeners.contains (schematic.get()));
    EXPECT_EQ (module.resourceListeners.size(), 1);
    EXPECT_EQ (module.mipsCost, 30u);
    EXPECT_DOUBLE_EQ (module.mipsPercentage, 5.0);
    EXPECT_TRUE (schematic->resourcesStale);

    juce::uint32 mips = 0, used[7] {};
    // Clears the stale flag, so that the check after the channel change proves a new notification
    // and not the one from adding the module.
    schematic->xreGenerateSchematicResource (false, 1, 0, mips, used);
    EXPECT_FALSE (schematic->resourcesStale);

    // Four channels cost more; the module asks and the schematic listens.
    module.numInGroups = 4;
    module.XreConstructIOPointsFromDefinition();
    EXPECT_EQ (module.mipsCost, 45u);
    EXPECT_TRUE (schematic->resourcesStale);

    // Removal ends the listening but keeps the module alive for undo, so the reference can still
    // be read until XclearUndoBuffer runs.
    schematic->XremoveChild (&module);
    EXPECT_FALSE (module.resourceListeners.contains (schematic.get()));
    EXPECT_TRUE (module.keptForUndo);
    schematic->XclearUndoBuffer();
}

TEST (XSchematicContainer, ModifiedStateReachesTheSystemModules)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    schematic->cpuModule = schematicContainerSystemModule (65517, *schematic);
    schematic->systemModule = schematicContainerSystemModule (65518, *schematic);
    auto& child = XaddModule (*schematic, 7);

    // Only two system modules are set here, so the propagation also has to pass over the empty
    // members.
    schematic->XpropagateChildModifiedState (true);
    EXPECT_TRUE (schematic->modified);
    EXPECT_TRUE (child.modified);
    EXPECT_TRUE (schematic->cpuModule->modified);
    EXPECT_TRUE (schematic->systemModule->modified);

    schematic->XpropagateChildModifiedState (false);
    EXPECT_FALSE (schematic->cpuModule->modified);
    EXPECT_FALSE (child.modified);
}

TEST (XSchematicContainer, CloneCopiesTheSystemModulesAndRelinksTheCards)
{
    XSchematicScope scope;
    auto source = XmakeSchematic (1, 2);
    source->hardwareModule = schematicContainerSystemModule (65519, *source);
    source->systemModule = schematicContainerSystemModule (65518, *source);
    source->cpuModule = schematicContainerSystemModule (65517, *source);
    source->hardwareModule->componentID = 2;
    source->hardwareModule->coreNumber = 1;
    XaddModule (*source, 7);

    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (65527, source.get(), nullptr));
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.release());
    ASSERT_NE (card, nullptr);
    card->XsetCardSlotNumber (3, 2);
    // Ownership of the card passes to the schematic, so it is not deleted here.
    source->XaddChild (card);

    // The target starts with another family and core count than the source. The family must change
    // from 0 to 1, while the count stays 1 although the source has 2.
    auto target = XmakeSchematic (0, 1);
    source->XcontainerClone (target.get());

    EXPECT_EQ (target->dspType, 1);
    EXPECT_EQ (target->numCores, 1u);      // the processor's description is the device's
    ASSERT_EQ (target->children.size(), 2);
    EXPECT_EQ (dynamic_cast<XDSPCompilableComponent*> (target->children[0])->dspDeviceType, 1);

    ASSERT_NE (target->hardwareModule, nullptr);
    EXPECT_NE (target->hardwareModule.get(), source->hardwareModule.get());
    EXPECT_EQ (target->hardwareModule->objectID, 65519);
    EXPECT_EQ (target->hardwareModule->owner, target.get());
    EXPECT_EQ (target->hardwareModule->coreNumber, 1u);
    EXPECT_EQ (target->XgetChildComponent (2), target->hardwareModule.get());
    EXPECT_NE (target->cpuModule, nullptr);
    EXPECT_EQ (target->secondCoreSystemModule, nullptr);

    auto* copied = dynamic_cast<XDSPPhysicalIOCardComponent*> (target->children[1]);
    ASSERT_NE (copied, nullptr);
    // The card points at system modules it does not own. The copy must point into the target, or
    // its pointers would be left dangling once the source is deleted.
    EXPECT_EQ (copied->hardwareModule, target->hardwareModule.get());
    EXPECT_EQ (copied->systemModule, target->systemModule.get());
    EXPECT_EQ (copied->cpuModule, target->cpuModule.get());
}

TEST (XSchematicContainer, EditorsComeFromTheFactory)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    auto& child = XaddModule (*schematic, 7);

    // The container asks the factory for this class name, so the fake is made in place of a GUI
    // editor; the object to show arrives in the extra argument.
    XObjectFactory::XgetInstance().XregisterClass ("XSchematicEditor", [] (const XObjectExtra& shown) -> XBaseObject*
    {
        auto* editor = new XFakeEditor();
        editor->shown = shown.XgetObject();
        return editor;
    });

    XBaseObject owner;
    juce::Array<XBaseObject*> editors;
    editors.add (nullptr);      // not cleared first
    // Starts on another value, so XEDITING_PANEL_SINGLE below must have been written by the call.
    KavrelEditingPanelType panel = XEDITING_PANEL_SCHEDULER;

    ASSERT_TRUE (schematic->XcreateObjectEditor (&owner, panel, editors));
    EXPECT_EQ (panel, XEDITING_PANEL_SINGLE);
    ASSERT_EQ (editors.size(), 2);
    // The array holds plain pointers, so the caller has to delete the editor. Declared after
    // owner, it is gone before the object it refers to.
    std::unique_ptr<XBaseObject> editor (editors[1]);
    EXPECT_EQ (editor->objectID, XSchematicContainer::C_editorObjectID);
    EXPECT_EQ (editor->owner, &owner);
    EXPECT_EQ (editor->guiObjectID, XOBJECT_ID_NONE);
    EXPECT_EQ (dynamic_cast<XFakeEditor&> (*editor).shown, static_cast<XBaseObject*> (schematic.get()));

    std::unique_ptr<XBaseObject> forChild (schematic->XcreateObjectEditorForChild (&owner, &child));
    EXPECT_NE (forChild, nullptr);

    XLogCapture log;
    // Never added to the schematic, so asking for its editor gives null and a log entry.
    XBaseObject stranger;
    EXPECT_EQ (schematic->XcreateObjectEditorForChild (&owner, &stranger), nullptr);
    EXPECT_TRUE (log.contains ("XSchematicContainer->XcreateObjectEditorForChild: Child not found!"));
}
