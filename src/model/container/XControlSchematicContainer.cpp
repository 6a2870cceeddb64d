/*
 * Holds a control-logic schematic, loads and saves it, and puts its blocks into the order in which
 * they are to run. XaddChild prepares each block as it joins; xpreCompileSchematic later numbers
 * the blocks, walks from the sources to find their hop counts, and places them pass by pass while
 * assigning buffers. Loading reads the attributes before the children, and the loading flag is up
 * during both.
 */
#include "XControlSchematicContainer.h"
#include "XContainerEditors.h"

#include <model/component/XComponentXML.h>
#include <model/logic/XCTLCompilableComponent.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

const juce::String XControlSchematicContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XControlSchematicContainer::C_elementName ("CTL_SCHEMATIC");
const juce::String XControlSchematicContainer::C_maxIOBufferTag (XComponentXML::XmakeTag ("MAX_IO_BUF"));
const juce::String XControlSchematicContainer::C_installedDriversTag (XComponentXML::XmakeTag ("INSTALLED_DRIVERS"));

namespace
{
    constexpr int controlSchematicContainerMessageInternalError = 71;
    constexpr int pelmorFamily = 1;
}

XControlSchematicContainer::XControlSchematicContainer()
{
    containerKind = XSELECTION_CONTROL_SCHEMATIC;
    XsetAllowedTags (C_allowedXMLNode, 1);
}

//==============================================================================
bool XControlSchematicContainer::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                                      juce::Array<XBaseObject*>& editors)
{
    // Set before the editor is requested, so the caller gets the panel type even when the call
    // returns false.
    panelType = XEDITING_PANEL_CONTROL_LOGIC;
    auto* editor = XContainerEditors::XcreateEditor (C_editorObjectID, editorOwner, xgetContainerObject(),
                                                     "XControlSchematicContainer->XcreateObjectEditor");

    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

// One bit in common with the mask is enough to allow the paste.
bool XControlSchematicContainer::XallowComponentPaste (unsigned int pasteKind)
{
    return (pasteKind & C_pasteMask) != 0;
}

void XControlSchematicContainer::XaddChild (XBaseObject* child)
{
    // The logic runs on the Pelmor processor that holds the controller role,
    // whatever family the block was made for.
    if (auto* block = dynamic_cast<XCTLCompilableComponent*> (child))
        block->dspDeviceType = pelmorFamily;

    // The device type is set before the base class sees the block. Since XloadContainerChildXML
    // adds a child only after reading it, the value set above also replaces one that came from the
    // file.
    XDocumentContainer::XaddChild (child);
}

//==============================================================================
bool XControlSchematicContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XDocumentContainer::XloadXMLAttribute (element);
    // A missing attribute gives 0, not the value held before.
    maxIOBuffer = XComponentXML::XreadInt (element, C_maxIOBufferTag, 0);

    // Emptied first, so that reading attributes a second time replaces the list instead of
    // extending it.
    installedDrivers.clear();
    const auto drivers = juce::StringArray::fromTokens (XComponentXML::XreadText (element, C_installedDriversTag, {}),
                                                        " \n\r\t", {});

    // Two separators in a row give an empty token, which must not turn into an id: "12  7" splits
    // into 12, an empty token and 7, and adds 12 and 7.
    for (const auto& token : drivers)
        if (token.isNotEmpty())
            installedDrivers.add (XUtility::XatoiText (token));

    return true;
}

bool XControlSchematicContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XDocumentContainer::XupdateXMLAttribute (stream, second, third)
        || ! XComponentXML::XwriteInt (stream, C_maxIOBufferTag, maxIOBuffer))
        return false;

    // An empty list writes no attribute; reading it back finds none and ends with an empty list
    // again.
    if (installedDrivers.isEmpty())
        return true;

    juce::StringArray ids;

    // Written as unsigned numbers and joined with blanks, one of the separators XloadXMLAttribute
    // splits at.
    for (auto id : installedDrivers)
        ids.add (juce::String ((juce::uint32) id));

    return XComponentXML::XwriteRaw (stream, C_installedDriversTag, ids.joinIntoString (" "));
}

bool XControlSchematicContainer::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    loading = true;
    XloadXMLAttribute (element);
    // The result is held until the flag is lowered, so a failed load does not leave loading set.
    const bool result = XloadContainerXML (element);
    loading = false;
    return result;
}

bool XControlSchematicContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // Only the children get the caller's full; the schematic's own part is written with false.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

//==============================================================================
bool XControlSchematicContainer::xpreCompileSchematic (juce::Array<XCTLCompilableComponent*>& sequence,
                                                       juce::uint16& blockCount, juce::uint16& pointTotal,
                                                       juce::uint16& highestAudio, juce::uint16& highestLogic,
                                                       KavrelResultStatus& status, juce::String& message)
{
    // Children of other classes take no part in the compile. The list keeps child order, which
    // later decides between blocks with the same hop count.
    juce::Array<XCTLCompilableComponent*> blocks;

    for (auto* child : children)
        if (auto* block = dynamic_cast<XCTLCompilableComponent*> (child))
            blocks.add (block);

    // Both counters start at zero and pass by reference through every block's
    // XcompileInitialization; the passes below rely on blockCount as the number of blocks to
    // place.
    blockCount = 0;
    pointTotal = 0;

    for (auto* block : blocks)
        block->XcompileInitialization (blockCount, pointTotal);

    // The walk starts at every source and every block that nothing feeds;
    // everything downstream is reached from there.
    for (auto* block : blocks)
    {
        bool fed = false;

        // One connected input is enough for a block to count as fed, so the loop ends there.
        for (int i = 0; i < block->numInPoints && ! fed; ++i)
            if (auto* point = dynamic_cast<XCompilableIO*> (XConnectivityComponent::XgetPointAt (block->inputPoints, i)))
                fed = point->ioConnected;

        // A source starts a walk even when one of its inputs is connected.
        if (block->XisSource() || ! fed)
            block->XcompileObject();
    }

    // Outputs act on what every other block produced in the same cycle.
    // Feedback blocks keep their place: they close a loop, they do not end it.
    for (auto* block : blocks)
        if (block->XisOutput() && ! block->XisFeedback())
            block->outputHopCount = blockCount;

    highestLogic = 0;
    int placed = 0;

    // Sorts by hop count, one pass per value. With blocks A, B and C at hops 2, 1 and 2, pass 1
    // places B and pass 2 places A, then C. A block whose count is 0 or above blockCount is never
    // placed and leads to CTL0002 below.
    for (int pass = 1; pass <= (int) blockCount; ++pass)
    {
        for (auto* block : blocks)
        {
            if (block->outputHopCount != pass)
                continue;

            block->readyForAssignment = true;
            sequence.add (block);
            ++placed;
            // Buffers are handed out in sequence order, so blocks of earlier passes already have
            // theirs. The two highest values are carried by reference from block to block.
            block->XassignIOBuffer (pass, highestAudio, highestLogic);
        }

        // Ends the passes as soon as every block has its place, usually well before pass
        // blockCount.
        if (placed >= (int) blockCount)
            break;
    }

    const char* code = nullptr;

    // Both totals must match before the buffers are looked at, since a block missing from the
    // sequence would escape that check.
    if (placed != (int) blockCount || sequence.size() != (int) blockCount)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
        code = "CTL0002";
    }
    else
    {
        // A buffer of the wrong kind or none at all (0 or 65535 handed out)
        // would make the controller read or write another wire's value.
        for (auto* block : sequence)
            if (block->XhasBufferRequestFailed())
            {
                XLogger::Xlog (XLOG_ERROR, "XControlSchematicContainer::xpreCompileSchematic: Invalid logic IO buffer for \""
                                               + block->compName + "\"!");
                code = "CTL0003";
                break;
            }
    }

    // Success returns here and leaves the two shared sequence pointers as they are; only a failure
    // clears them.
    if (code == nullptr)
        return true;

    XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
    XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
    // Appended to the message, so text the caller has already gathered is kept.
    message << XUtility::XgetMessage (controlSchematicContainerMessageInternalError, "Internal Error. Code=") << code << "\n";
    status = XRESULT_ERROR;
    return false;
}
