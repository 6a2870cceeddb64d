// The DSP schematic as a container: its rooms, its system modules, the
// children it takes and gives up, lookups by id, copies, editors and the
// property sheet. Its element and file are in XSchematicContainerFile.cpp,
// the operations it forwards to its rooms in XSchematicContainerOperations.cpp.

#include "XSchematicContainer.h"
#include "XSchematicAWDesign.h"
#include "XSchematicCards.h"
#include "XSchematicCompiler.h"
#include "XSchematicNetlistWriter.h"
#include "XSchematicPhysicalIO.h"
#include "XSchematicPreCompiler.h"
#include "XSchematicPresets.h"
#include "XSchematicResources.h"
#include "XSchematicValidator.h"
#include "XSchematicXML.h"

#include <model/container/XContainerEditors.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/core/XLogger.h>
#include <base/core/XObjectCast.h>

// Keeps three kinds of state in step: the children held by the document base class, four system
// modules owned beside them, and the flag that marks the resource figures stale. Adding a child,
// or an update request from a module, recalculates that module's cost and sets the flag; removal
// only sets the flag, and the totals wait for a later regeneration. XaddChild registers the
// schematic as a module's listener and XremoveChild undoes it, so the two must stay paired.
// Members initialise in declaration order, so resources must be declared before preCompiler, and
// preCompiler and netlistWriter before compiler, because their pointers are dereferenced here.
XSchematicContainer::XSchematicContainer()
    : xml (std::make_unique<XSchematicXML> (*this)),
      resources (std::make_unique<XSchematicResources> (*this)),
      physicalIO (std::make_unique<XSchematicPhysicalIO> (*this)),
      presets (std::make_unique<XSchematicPresets> (*this)),
      cards (std::make_unique<XSchematicCards> (*this)),
      awDesign (std::make_unique<XSchematicAWDesign> (*this)),
      preCompiler (std::make_unique<XSchematicPreCompiler> (*this, *resources)),
      netlistWriter (std::make_unique<XSchematicNetlistWriter> (*this)),
      compiler (std::make_unique<XSchematicCompiler> (*this, *preCompiler, *netlistWriter)),
      validator (std::make_unique<XSchematicValidator> (*this, *preCompiler))
{
    containerKind = XSELECTION_DSP_SCHEMATIC;
    growToFit = true;
    childDrawing = true;
    // The 1 is the length of C_allowedXMLNode and has to change with the array.
    XsetAllowedTags (C_allowedXMLNode, 1);

    // Ids 1 to 4 name the system modules, whose parameters are addressed by
    // them; a child numbered among them would share their addresses.
    XsetFirstComponentID (C_firstChildID);
}

// The explicit resets run while the rooms and the children still exist. Left to the member
// destructors, the modules would go after the rooms and in reverse order of declaration, the
// second-core one first.
XSchematicContainer::~XSchematicContainer()
{
    hardwareModule.reset();
    systemModule.reset();
    secondCoreSystemModule.reset();
    cpuModule.reset();
}

//==============================================================================
XDSPCompilableComponent* XSchematicContainer::XgetSystemModule (uint16_t id) const
{
    switch (id)
    {
        case C_cpuModuleID:                 return cpuModule.get();
        case C_hardwareModuleID:            return hardwareModule.get();
        case C_systemModuleID:              return systemModule.get();
        case C_secondCoreSystemModuleID:    return secondCoreSystemModule.get();
        default:                            return nullptr;
    }
}

XBaseObject* XSchematicContainer::XgetChildComponent (uint16_t id) const
{
    // Children are searched first, so a child numbered 3 would hide the system module from this
    // lookup.
    if (auto* child = XBaseContainer::XgetChildComponent (id))
        return child;

    return XgetSystemModule (id);
}

juce::String XSchematicContainer::XgetChildComponentName (uint16_t id) const
{
    if (auto* named = dynamic_cast<XNamedComponent*> (XBaseContainer::XgetChildComponent (id)))
        return named->compName;

    // Reached when no named child has the id. For id 2 without such a child, the lookup falls
    // through to the hardware module and gives its name, or an empty string while that slot is
    // null.
    if (auto* module = dynamic_cast<XDSPCompilableComponent*> (XgetChildComponent (id)))
        return module->compName;

    return {};
}

// The cards hold plain, non-owning pointers, so this must run again whenever one of these three
// modules is replaced. An empty slot is passed on as null.
void XSchematicContainer::XupdateCardModuleReferences()
{
    for (auto* child : children)
    {
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
        {
            card->hardwareModule = hardwareModule.get();
            card->systemModule = systemModule.get();
            card->cpuModule = cpuModule.get();
        }
    }
}

//==============================================================================
void XSchematicContainer::XaddChild (XBaseObject* child)
{
    auto* dspModule = XobjectCast<XDSPModuleComponent> (child);

    // Set before the base class adds the module, so the add and the cost calculation below already
    // see the right family.
    if (dspModule != nullptr)
        dspModule->dspDeviceType = dspType;

    XDocumentContainer::XaddChild (child);

    // Only reports: ids 1 to 4 are logged, while 0 and 5 upwards pass without a message.
    if (child != nullptr && child->componentID >= C_cpuModuleID && child->componentID < C_firstChildID)
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XaddChild: duplicate child compID :"
                                       + juce::String ((unsigned int) child->componentID));

    if (dspModule != nullptr)
        dspModule->XaddResourceListener (this);

    if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
        resources->XcalculateCost (*module);

    resourcesStale = true;
}

void XSchematicContainer::XremoveChild (XBaseObject* child)
{
    // The removal may delete the module (while loading or replaying), so it
    // is let go of first.
    if (auto* dspModule = dynamic_cast<XDSPModuleComponent*> (child))
    {
        // Sent while the module is still attached and its componentID can still be read.
        dspModule->XpropagateParentRemove3rdPartyControlConfigRequest (-1, 0, dspModule->componentID);
        dspModule->XremoveResourceListener (this);
    }

    // From here on child may dangle and must not be used.
    XDocumentContainer::XremoveChild (child);
    resourcesStale = true;
}

void XSchematicContainer::XmoduleResourceUpdateRequestHandler (XBaseObject* module)
{
    // An object that is not compilable has no cost to recalculate, but the figures are still
    // marked stale.
    if (auto* compilable = dynamic_cast<XDSPCompilableComponent*> (module))
        resources->XcalculateCost (*compilable);

    resourcesStale = true;
}

bool XSchematicContainer::XpropagateChildModifiedState (bool isModified)
{
    XDocumentContainer::XpropagateChildModifiedState (isModified);

    // The base class reaches only the children, so the system modules are told separately; an
    // empty slot is skipped.
    for (auto* module : { hardwareModule.get(), systemModule.get(), secondCoreSystemModule.get(), cpuModule.get() })
        if (module != nullptr)
            module->XpropagateChildModifiedState (isModified);

    return true;
}

//==============================================================================
void XSchematicContainer::XcontainerClone (XBaseContainer* destination)
{
    // Null when the destination is another kind of container; it then gets the document's part of
    // the copy and nothing more.
    auto* target = dynamic_cast<XSchematicContainer*> (destination);

    // The copies of the modules take the family of the schematic they are
    // added to, so it is set before they are.
    if (target != nullptr)
        target->dspType = dspType;

    XDocumentContainer::XcontainerClone (destination);

    if (target == nullptr)
        return;

    // Each pair holds the addresses of the two owning pointers, so the loop can read the source
    // slot and refill the target's.
    const std::pair<const std::unique_ptr<XDSPCompilableComponent>*, std::unique_ptr<XDSPCompilableComponent>*> slots[] =
    {
        { &hardwareModule, &target->hardwareModule },
        { &systemModule, &target->systemModule },
        { &secondCoreSystemModule, &target->secondCoreSystemModule },
        { &cpuModule, &target->cpuModule },
    };

    for (const auto& slot : slots)
    {
        const auto& source = *slot.first;

        // The target's slot is left as it is, not cleared.
        if (source == nullptr)
            continue;

        // Held as the base type until the cast succeeds, so an object of the wrong kind is deleted
        // on continue.
        std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (source->objectID, target, nullptr));
        auto* module = dynamic_cast<XDSPCompilableComponent*> (copy.get());

        if (module == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XcontainerClone: Cannot copy system module of object ID "
                                           + juce::String (source->objectID));
            continue;
        }

        source->XobjectClone (module, true);
        // Set after the clone, so the copy ends with the source's id and XgetSystemModule's
        // numbering holds in the target too.
        module->componentID = source->componentID;
        // Ownership passes to the slot; without the release, both pointers would delete the
        // module.
        copy.release();
        slot.second->reset (module);
    }

    // Must follow the loop, since each reset deletes the module the slot held before and the cards
    // need the new addresses.
    target->XupdateCardModuleReferences();
}

//==============================================================================
bool XSchematicContainer::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                               juce::Array<XBaseObject*>& editors)
{
    panelType = XEDITING_PANEL_SINGLE;
    auto* editor = XContainerEditors::XcreateEditor (C_editorObjectID, editorOwner, xgetContainerObject(),
                                                     "XSchematicContainer->XcreateObjectEditor");

    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

XBaseObject* XSchematicContainer::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    // System modules are refused here as well, because they are not in children even though
    // XgetChildComponent finds them.
    if (child == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    // The child only decides whether an editor is made; the editor itself is created for the whole
    // container.
    return XContainerEditors::XcreateEditor (C_editorObjectID, editorOwner, xgetContainerObject(),
                                             "XSchematicContainer->XcreateObjectEditorForChild");
}

bool XSchematicContainer::XallowComponentPaste (unsigned int pasteKind)
{
    // A mask of 3 contains bit value 2 and is accepted; 5 (4 + 1) does not and is refused.
    return (pasteKind & C_pasteMask) != 0;
}

//==============================================================================
bool XSchematicContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XDocumentContainer::XloadPropertyAttributes (list, editing, dragAndDrop);
    resources->XloadPropertyAttributes (list, editing, dragAndDrop);
    return true;
}

bool XSchematicContainer::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The resources room is asked only when the document has not handled the id, so the document
    // wins for an id both know.
    return XDocumentContainer::XupdatePropertyAttributes (id, value) || resources->XupdatePropertyAttributes (id, value);
}
