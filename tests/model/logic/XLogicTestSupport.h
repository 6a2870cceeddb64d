#pragma once

#include "XModelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <model/container/XControlSchematicContainer.h>
#include <model/logic/XCTLCompilableComponent.h>

#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>

//==============================================================================
/** Fixture block kinds of these tests, in the control-logic library beside
    the shipped blocks:
    - 890001 "SRC____T": a source with one logic output;
    - 890002 "PASS___T": one logic input, one logic output;
    - 890003 "SINK___T": an output with one logic input;
    - 890004 "FB_____T": a feedback block (source and output), one in, one out;
    - 890005 "PARAM__T": one logic input per input group, one logic output per
      output group (1 to 64 each), and a parameter of each kind: 1 MODULE,
      2 CHANNEL, 3 AUX, 4 AUX_CHNL0, 5 CHANNEL_AUX (a meter, type 5), 6 NONE,
      7 MODULE but NON_CURRENT_VALUE_PARAM, 8 MODULE text with an empty
      default, 9 MODULE numeric (type 2);
    - 890006 "AUDIO__T": one audio output, a point no block may have.
    Registers the points, links and block classes with the factory. */
struct XLogicScope
{
    XLogicScope();
    ~XLogicScope();

    XScopedObjectFactory factoryBefore;
    XScopedManagerLibraries libraries;
};

/** Adds the shipped control-logic library to the fixtures. */
void XloadShippedBlocks (XLogicScope& scope);

/** A block of kind id made as the factory makes it, with its group counts
    and points, given componentID and added to schematic (which owns it). */
template <class T = XCTLCompilableComponent>
T& XaddBlock (XControlSchematicContainer& schematic, KavrelObjectID id, unsigned short componentID,
              int inputGroups = 0, int outputGroups = 0)
{
    auto block = XmakeComponent<T> (nullptr, id);
    block->numInGroups = inputGroups;
    block->numOutGroups = outputGroups;
    block->XreConstructIOPointsFromDefinition();
    block->componentID = componentID;
    auto& added = *block;
    schematic.XaddChild (block.release());
    return added;
}

/** A wire from output of from to input of to. */
void Xwire (XConnectivityComponent& from, int output, XConnectivityComponent& to, int input);

/** The component ids of sequence, in order. */
std::vector<int> XidsOf (const juce::Array<XCTLCompilableComponent*>& sequence);

/** Runs the pre-compile inside fresh Pelmor pools, as the project does. */
struct XPreCompileRun
{
    explicit XPreCompileRun (XControlSchematicContainer& schematic);

    bool ok = false;
    juce::Array<XCTLCompilableComponent*> sequence;
    juce::uint16 blocks = 0, points = 0, highestAudio = 7, highestLogic = 0;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;
};

constexpr KavrelObjectID XSourceBlock = 890001;
constexpr KavrelObjectID XPassBlock = 890002;
constexpr KavrelObjectID XSinkBlock = 890003;
constexpr KavrelObjectID XFeedbackBlock = 890004;
constexpr KavrelObjectID XParameterBlock = 890005;
constexpr KavrelObjectID XAudioOutputBlock = 890006;
