#pragma once

#include "XLogicTestSupport.h"
#include "project/XProjectTestSupport.h"

#include <model/container/XProjectContainer.h>

#include <XLogicRunner.h>

//==============================================================================
/** A project as the factory makes it, holding shipped blocks added by kind. */
struct XLogicProject
{
    XLogicProject();

    /** A block of kind id with the group counts, component id componentID,
        added to the control schematic (which owns it). */
    template <class T = XCTLCompilableComponent>
    T& add (KavrelObjectID id, unsigned short componentID, int inputs = 0, int outputs = 0)
    {
        auto* block = dynamic_cast<T*> (XBaseObject::XcreateObject (id, logic(), nullptr));

        if (block == nullptr)
            throw std::runtime_error ("no block of kind " + std::to_string (id));

        block->componentID = componentID;

        if (inputs > 0 || outputs > 0)
        {
            block->numInGroups = inputs;
            block->numOutGroups = outputs;
            block->XreConstructIOPointsFromDefinition();
        }

        logic()->XaddChild (block);
        return *block;
    }

    XControlSchematicContainer* logic() const   { return project->controlSchematic.get(); }

    std::unique_ptr<XProjectContainer> project;
};
