// The SCHEMATIC element and the schematic file "Schematic.xml": the names
// the element uses, the document's part of it read and written here, the
// schematic's part by its XML room, and the designs read from a file, an
// embedded resource or bytes received from a device.

#include "XSchematicContainer.h"
#include "XSchematicAWDesign.h"
#include "XSchematicResources.h"
#include "XSchematicXML.h"

#include <base/settings/XXMLUtility.h>

#include <cstdio>

const juce::String XSchematicContainer::C_allowedXMLNode[1] = { "COMPONENT" };
// XupdateXML writes this name in both the opening and the closing tag, so a change here alters
// every schematic element that is saved.
const juce::String XSchematicContainer::C_elementName ("SCHEMATIC");
const juce::String XSchematicContainer::C_fileName ("Schematic.xml");

juce::String XSchematicContainer::XformatFigure (double value)
{
    // %g keeps six significant digits and drops trailing zeros: 12.3456789 becomes 12.3457 and
    // 50.0 becomes 50. Its longest results, such as -1.23457e+308, fit easily in 32 characters.
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}

//==============================================================================
bool XSchematicContainer::XacceptsChild (XBaseObject* child) const
{
    // Anything that is not itself a container may be a child, so schematics and other containers
    // cannot be nested here.
    return dynamic_cast<XBaseContainer*> (child) == nullptr;
}

bool XSchematicContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XDocumentContainer::XloadXMLAttribute (element);
    return xml->XreadAttributes (element);
}

bool XSchematicContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // Runs before either half of the attributes is written, since both halves go straight to the
    // stream and cannot be corrected afterwards.
    resources->XupdateFigures();

    return XDocumentContainer::XupdateXMLAttribute (stream, second, third)
        && xml->XwriteAttributes (stream);
}

//==============================================================================
bool XSchematicContainer::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    // The flag covers the attributes and the children only. It is cleared before the result is
    // looked at, so a failed read does not leave the schematic marked as loading.
    loading = true;
    const bool childrenRead = XloadXMLAttribute (element) && XloadContainerXML (element);
    loading = false;

    // What was read before the failure stays in the schematic; nothing is rolled back.
    if (! childrenRead)
        return false;

    // The result is kept rather than returned at once, because the card references have to be
    // renewed even when a system module could not be read.
    const bool result = xml->XreadSystemModules (*element);
    XupdateCardModuleReferences();
    return result;
}

bool XSchematicContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The opening tag is left without its bracket so that attributes can still follow the name.
    // The chain stops at the first failed write, which leaves a partial element in the stream.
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

// The bytes are passed as non-const, unlike those of the AW design below, so a caller should not
// count on the buffer being unchanged afterwards.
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
