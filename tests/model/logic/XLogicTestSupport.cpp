/*
 * Sets up what the logic tests build on: registered classes, a library of fixture blocks, wires
 * and a pre-compile run. An XLogicScope comes first, because blocks are made by the factory from
 * definitions that it loads; XloadShippedBlocks then adds the shipped ones. Blocks must have their
 * component ids before Xwire joins them. XPreCompileRun calls the pre-compile without a project
 * compile around it and keeps the results as members.
 */
#include "XLogicTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/container/XBaseContainer.h>
#include <model/container/XProjectContainer.h>

#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <definitions/library/BinaryData.h>

namespace
{
    // In the IO attributes T_17 is a logic point and T_0 an audio point. G_0 gives a fixed number
    // of points, G_1 one per input group and G_2 one per output group. The NAME values appear in
    // report targets such as "/CTL/PASS___T/2/...", so renaming a block breaks the strings that
    // tests expect.
    const char* const logicTestSupportFixtureLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"890001\" NAME=\"SRC____T\" DESC=\"Source\" IS_SIGNAL_SOURCE=\"TRUE\">"
        "<IO G_0_T_17_OUT=\"1\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"890002\" NAME=\"PASS___T\" DESC=\"Pass\">"
        "<IO G_0_T_17_IN=\"1\" G_0_T_17_OUT=\"1\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"890003\" NAME=\"SINK___T\" DESC=\"Sink\" IS_SIGNAL_OUTPUT=\"TRUE\">"
        "<IO G_0_T_17_IN=\"1\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"890004\" NAME=\"FB_____T\" DESC=\"Feedback\" IS_SIGNAL_SOURCE=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\">"
        "<IO G_0_T_17_IN=\"1\" G_0_T_17_OUT=\"1\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"890005\" NAME=\"PARAM__T\" DESC=\"Parameters\">"
        "<IO G_1_T_17_IN=\"1\" G_2_T_17_OUT=\"1\" IN_1_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"/>"
        "<CTL_PARAMETER ID=\"1\" NAME=\"Module\" VT=\"0\" DEFAULT=\"10\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<CTL_PARAMETER ID=\"2\" NAME=\"Channel\" VT=\"0\" DEFAULT=\"20\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\"/>"
        "<CTL_PARAMETER ID=\"3\" NAME=\"Aux\" VT=\"0\" DEFAULT=\"30\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<CTL_PARAMETER ID=\"4\" NAME=\"AuxChannel0\" VT=\"0\" DEFAULT=\"40\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX_CHNL0\"/>"
        "<CTL_PARAMETER ID=\"5\" NAME=\"Meter\" VT=\"1\" DEFAULT=\"1\" MODTYPE=\"5\" DUPLICATE_POLICY=\"CHANNEL_AUX\"/>"
        "<CTL_PARAMETER ID=\"6\" NAME=\"Nowhere\" VT=\"0\" DEFAULT=\"60\" MODTYPE=\"0\" DUPLICATE_POLICY=\"NONE\"/>"
        "<CTL_PARAMETER ID=\"7\" NAME=\"Command\" VT=\"0\" DEFAULT=\"70\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\" NON_CURRENT_VALUE_PARAM=\"TRUE\"/>"
        "<CTL_PARAMETER ID=\"8\" NAME=\"Label\" VT=\"3\" DEFAULT=\"\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<CTL_PARAMETER ID=\"9\" NAME=\"Level\" VT=\"2\" DEFAULT=\"0.5\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"890006\" NAME=\"AUDIO__T\" DESC=\"Audio\">"
        "<IO G_0_T_0_OUT=\"1\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";
}

XLogicScope::XLogicScope()
{
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XBaseContainer::XregisterClasses();
    XProjectContainer::XregisterClasses();
    // EXPECT is used because a fatal ASSERT returns from the function, which GoogleTest does not
    // allow in a constructor.
    EXPECT_TRUE (libraries.manager.ctlLibrary.XloadLibraryText (logicTestSupportFixtureLibrary));
}

XLogicScope::~XLogicScope() = default;

void XloadShippedBlocks (XLogicScope& scope)
{
    int size = 0;
    const char* bytes = BinaryData::getNamedResource ("KavrelCTLComponentConf_xml", size);
    // A missing resource ends only this function; the calling test carries on, without the shipped
    // definitions.
    ASSERT_NE (bytes, nullptr);
    EXPECT_TRUE (scope.libraries.manager.ctlLibrary.XloadLibraryText (juce::String::fromUTF8 (bytes, size)));
}

void Xwire (XConnectivityComponent& from, int output, XConnectivityComponent& to, int input)
{
    // A block built with too few groups may have no such point. That is reported as a failure with
    // the block's id instead of following a null pointer.
    if (from.outputPoints[output] == nullptr)
    {
        ADD_FAILURE() << "block " << from.componentID << " has no output " << output;
        return;
    }

    // The link is made from component ids and point indices, so both ids must be final by now. A
    // null result means that the link was refused.
    EXPECT_NE (from.outputPoints[output]->XcreateNewOutputLink (from.componentID, output, to.componentID, input), nullptr);
}

std::vector<int> XidsOf (const juce::Array<XCTLCompilableComponent*>& sequence)
{
    // Ids are widened to int, and order and repeats are kept, so the result compares directly with
    // a plain list.
    std::vector<int> ids;

    for (auto* block : sequence)
        ids.push_back (block->componentID);

    return ids;
}

XPreCompileRun::XPreCompileRun (XControlSchematicContainer& schematic)
{
    // Both pools are local, so the static pointers may refer to them only during the call. They
    // are cleared on success and failure alike; clearing the logic pointer a second time changes
    // nothing.
    XUniquePelmorAudioIOBufferID audio;
    XUniquePelmorLogicIOBufferID logic (XUniquePelmorLogicIOBufferID::C_controlLogicEmptyInputIOBufferID);
    XCompilableComponent::C_audioIOBufferSequencePtr = &audio;
    XCompilableComponent::C_logicIOBufferSequencePtr = &logic;
    ok = schematic.xpreCompileSchematic (sequence, blocks, points, highestAudio, highestLogic, status, message);
    XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
    XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
}
