#include "XControlSchematicContainer.h"

#include <model/component/XComponentXML.h>
#include <model/dsp/XCompilableComponent.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

const juce::String XControlSchematicContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XControlSchematicContainer::C_elementName ("CTL_SCHEMATIC");
const juce::String XControlSchematicContainer::C_maxIOBufferTag (XComponentXML::XmakeTag ("MAX_IO_BUF"));
const juce::String XControlSchematicContainer::C_installedDriversTag (XComponentXML::XmakeTag ("INSTALLED_DRIVERS"));

namespace
{
    constexpr int messageInternalError = 71;
    constexpr int pelmorFamily = 1;
}

XControlSchematicContainer::XControlSchematicContainer()
{
    containerKind = XSELECTION_CONTROL_SCHEMATIC;
    XsetAllowedTags (C_allowedXMLNode, 1);
}

//==============================================================================
bool XControlSchematicContainer::XallowComponentPaste (unsigned int pasteKind)
{
    return (pasteKind & C_pasteMask) != 0;
}

void XControlSchematicContainer::XaddChild (XBaseObject* child)
{
    // The logic runs on the Pelmor processor that holds the controller role,
    // whatever family the block was made for.
    if (auto* block = dynamic_cast<XCompilableComponent*> (child))
        block->dspDeviceType = pelmorFamily;

    XDocumentContainer::XaddChild (child);
}

//==============================================================================
bool XControlSchematicContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XDocumentContainer::XloadXMLAttribute (element);
    maxIOBuffer = XComponentXML::XreadInt (element, C_maxIOBufferTag, 0);

    installedDrivers.clear();
    const auto drivers = juce::StringArray::fromTokens (XComponentXML::XreadText (element, C_installedDriversTag, {}),
                                                        " \n\r\t", {});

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

    if (installedDrivers.isEmpty())
        return true;

    juce::StringArray ids;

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
    const bool result = XloadContainerXML (element);
    loading = false;
    return result;
}

bool XControlSchematicContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

//==============================================================================
bool XControlSchematicContainer::xpreCompileSchematic (juce::Array<XCompilableComponent*>& sequence,
                                                       juce::uint16& blockCount, juce::uint16& pointTotal,
                                                       juce::uint16&, juce::uint16& highestLogic,
                                                       KavrelResultStatus& status, juce::String& message)
{
    blockCount = 0;
    pointTotal = 0;
    highestLogic = 0;

    // The blocks' hop-count walk and buffer assignment are not part of this
    // build: a schematic holding blocks cannot be ordered and is refused the
    // way an unorderable one is, never passed on half numbered.
    int blocks = 0;

    for (auto* child : children)
        if (dynamic_cast<XCompilableComponent*> (child) != nullptr)
            ++blocks;

    blockCount = (juce::uint16) blocks;

    if (blocks == 0 && sequence.isEmpty())
        return true;

    XLogger::Xlog (XLOG_ERROR, "XControlSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
    XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
    XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
    message << XUtility::XgetMessage (messageInternalError, "Internal Error. Code=") << "CTL0002" << "\n";
    status = XRESULT_ERROR;
    return false;
}
