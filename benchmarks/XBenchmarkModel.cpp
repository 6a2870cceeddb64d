/*
 * Builds the projects, devices and schematics that the model benchmarks measure, making objects
 * through the factory by ID and casting each to the type needed. XprepareModel has to run first,
 * because the factory can only make classes that are registered. The rest works from the outside
 * in: project, device with schematic, modules, links, each new object being added to its parent.
 * XgiveDesignResources comes last, since it derives the capacity from what the schematic holds by
 * then.
 */
#include "XBenchmarkModel.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>
#include <model/devices/XBaseDevice.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <definitions/library/XDefinitionLibraryManager.h>

namespace XBenchmarkModel
{
    void XprepareModel()
    {
        XIO::XregisterClasses();
        XCompilableIO::XregisterClasses();
        XBaseContainer::XregisterClasses();
        XProjectContainer::XregisterClasses();
        XBaseDevice::XregisterClasses();
        XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19);
    }

    std::unique_ptr<XProjectContainer> XmakeProject()
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr));
        auto* project = dynamic_cast<XProjectContainer*> (object.get());

        // A null from the factory and an object of another type both end here; in the second case
        // object still owns it and deletes it on return.
        if (project == nullptr)
            return {};

        // Ownership passes from the base pointer to the typed one, so exactly one of them deletes
        // the project.
        object.release();
        return std::unique_ptr<XProjectContainer> (project);
    }

    XDeviceWithSchematic XaddDeviceWithSchematic (XProjectContainer& project, KavrelObjectID model, int cores)
    {
        XDeviceWithSchematic made;
        auto* deviceObject = XBaseObject::XcreateObject (model, &project, nullptr);
        made.device = dynamic_cast<XBaseDevice*> (deviceObject);

        if (made.device == nullptr)
        {
            // Reached for a wrong type as well as for null, where delete does nothing.
            delete deviceObject;
            return made;
        }

        // The device joins the project before its schematic is made, so it stays there even when
        // the next step fails.
        project.XaddChild (deviceObject);
        made.schematic = dynamic_cast<XSchematicContainer*> (
            XBaseObject::XcreateObject (XSchematicContainer::C_objectID, deviceObject, nullptr));

        if (made.schematic == nullptr)
            return made;

        made.schematic->dspType = 1;
        made.schematic->numCores = cores;
        made.device->XaddChild (made.schematic);
        return made;
    }

    XDSPCompilableComponent* XaddModule (XSchematicContainer& schematic, KavrelObjectID kind, int inputGroups, int index)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind, &schematic, nullptr));
        auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());

        if (module == nullptr)
            return nullptr;

        object.release();
        module->dspDeviceType = 1;
        module->numInGroups = inputGroups;
        module->XreConstructIOPointsFromDefinition();
        // Index 83 lands in column 3 of row 2: compX 120, compY 320.
        module->compX = 40 * (index % 40);
        module->compY = 160 * (index / 40);
        schematic.XaddChild (module);
        return module;
    }

    void XchainModules (XDSPCompilableComponent& from, XDSPCompilableComponent& to)
    {
        if (! from.outputPoints.isEmpty() && ! to.inputPoints.isEmpty())
            from.outputPoints[0]->XcreateNewOutputLink (from.componentID, 0, to.componentID, 0);
    }

    void XaddModuleChains (XSchematicContainer& schematic, int count, int chainLength,
                           const juce::Array<KavrelObjectID>& kinds)
    {
        XDSPCompilableComponent* previous = nullptr;

        // An empty kinds ends the loop before the modulo below could divide by zero; chainLength
        // has to be positive for the same reason.
        for (int m = 0; m < count && ! kinds.isEmpty(); ++m)
        {
            // With chains of 4 and 3 kinds, module 4 opens the second chain with kind 1, and
            // module 5 takes (1 + 1) % 3 = 2.
            const auto kind = kinds[(m % chainLength + m / chainLength) % kinds.size()];
            auto* module = XaddModule (schematic, kind, 1, m);

            if (module == nullptr)
                continue;

            // The first module of a chain gets no link, which keeps the chains apart.
            if (m % chainLength != 0 && previous != nullptr)
                XchainModules (*previous, *module);

            previous = module;
        }
    }

    void XgiveDesignResources (XSchematicContainer& schematic, double mipsDivisor)
    {
        juce::uint32 mips = 0, memory[XSchematicContainer::C_numMemoryKinds] {};
        schematic.resourcesStale = true;
        schematic.xreGenerateSchematicResource (true, 0, 0, mips, memory);
        juce::uint32 capacity[XSchematicContainer::C_numMemoryKinds] {};

        // A need of 1000 words becomes 2000 for most kinds, but 2000 + 262144 = 264144 for kind 0.
        for (int k = 0; k < XSchematicContainer::C_numMemoryKinds; ++k)
            capacity[k] = 2 * memory[k] + (k == 0 ? 64u * 4096u : 0u);

        // A need of 900 MIPS with a divisor of 1.5 gives 600; the cast drops any fraction, and the
        // divisor must not be zero.
        schematic.XsetDeviceResource ((juce::uint32) ((double) mips / mipsDivisor), capacity, 0, 0, { 0 });
    }

    XScratchFolder::XScratchFolder (const juce::String& name)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name))
    {
        folder.createDirectory();
    }

    XScratchFolder::~XScratchFolder()
    {
        folder.deleteRecursively();
    }
}
