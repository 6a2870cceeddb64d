// The SCHEMATIC element and the schematic file "Schematic.xml": the names
// the element uses, the document's part of it read and written here, the
// schematic's part by its XML room, and the designs read from a file, an
// embedded resource or bytes received from a device.

#include "XSchematicContainer.h"
#include "XSchematicAWDesign.h"
#include "XSchematicResources.h"
#include "XSchematicXML.h"

#include <model/component/XComponentXML.h>

#include <base/settings/XXMLUtility.h>

#include <cstdio>

const juce::String XSchematicContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XSchematicContainer::C_elementName ("SCHEMATIC");
const juce::String XSchematicContainer::C_fileName ("Schematic.xml");
const juce::String XSchematicContainer::C_cpuModuleTag ("CPU_COMP");
const juce::String XSchematicContainer::C_hardwareModuleTag ("HW_COMP");
const juce::String XSchematicContainer::C_systemModuleTag ("SYS_COMP");
const juce::String XSchematicContainer::C_secondCoreModuleTag ("SYS_COMP_CORE2");
const juce::String XSchematicContainer::C_dspTypeTag (XComponentXML::XmakeTag ("DSP_TYPE"));
const juce::String XSchematicContainer::C_numCoresTag (XComponentXML::XmakeTag ("NUM_DSP_CORE"));
const juce::String XSchematicContainer::C_samplingRateTag (XComponentXML::XmakeTag ("SAMPLING_RATE"));
const juce::String XSchematicContainer::C_mipsTag (XComponentXML::XmakeTag ("MIPS"));
const juce::String XSchematicContainer::C_memoryTag[C_numMemoryKinds] =
{
    XComponentXML::XmakeTag ("Memory1"), XComponentXML::XmakeTag ("Memory2"), XComponentXML::XmakeTag ("Memory3"),
    XComponentXML::XmakeTag ("Memory4"), XComponentXML::XmakeTag ("Memory5"), XComponentXML::XmakeTag ("Memory6"),
    XComponentXML::XmakeTag ("Memory7")
};
const juce::String XSchematicContainer::C_audioIOBufferTag (XComponentXML::XmakeTag ("AUDIO_IO_BUFFER"));
const juce::String XSchematicContainer::C_logicIOBufferTag (XComponentXML::XmakeTag ("LOGIC_IO_BUFFER"));
const juce::String XSchematicContainer::C_phantomTag (XComponentXML::XmakeTag ("Phatom"));
const juce::String XSchematicContainer::C_modelTag (XComponentXML::XmakeTag ("MODEL"));
const juce::String XSchematicContainer::C_fileHashTag (XComponentXML::XmakeTag ("FILE_HASH"));
const juce::String XSchematicContainer::C_modelName ("Generic");
const juce::String XSchematicContainer::C_fileHashPlaceholder (juce::String::repeatedString (" ", 32));

juce::String XSchematicContainer::XformatFigure (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}

//==============================================================================
bool XSchematicContainer::XacceptsChild (XBaseObject* child) const
{
    return dynamic_cast<XBaseContainer*> (child) == nullptr;
}

bool XSchematicContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XDocumentContainer::XloadXMLAttribute (element);
    return xml->XreadAttributes (element);
}

bool XSchematicContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    resources->XupdateFigures();

    return XDocumentContainer::XupdateXMLAttribute (stream, second, third)
        && xml->XwriteAttributes (stream);
}

//==============================================================================
bool XSchematicContainer::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    loading = true;
    const bool childrenRead = XloadXMLAttribute (element) && XloadContainerXML (element);
    loading = false;

    if (! childrenRead)
        return false;

    const bool result = xml->XreadSystemModules (*element);
    XupdateCardModuleReferences();
    return result;
}

bool XSchematicContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && xml->XwriteSystemModules (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

//==============================================================================
bool XSchematicContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xml->XloadFromResource (resourceName);
}

bool XSchematicContainer::XloadContainerXMLFromDataBuffer (unsigned char* data, unsigned int size)
{
    return xml->XloadFromDataBuffer (data, size);
}

bool XSchematicContainer::XloadSchematicXML (const juce::File& file)
{
    return xml->XloadFile (file);
}

bool XSchematicContainer::XsaveSchematicXML (const juce::File& target, bool full, bool ownerOnly)
{
    return xml->XsaveFile (target, full, ownerOnly);
}

bool XSchematicContainer::XloadContainerAWJsonFromDataBuffer (const unsigned char* data, unsigned int size)
{
    return awDesign->XloadFromDataBuffer (data, size);
}
