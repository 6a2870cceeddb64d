/*
 * Saves and restores an editing window's position, size and scale as one EDIT_ATTR element.
 * Loading gives every field a value, taking a default where the attribute is absent. Saving leaves
 * out values that loading would supply anyway, so the conditions in the writer and the defaults in
 * the reader must change together.
 */
#include "XComponentEditingAttributes.h"

#include "XComponentXML.h"

#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

const juce::String XComponentEditingAttributes::C_elementName ("EDIT_ATTR");
// XmakeTag uses only its argument and literals, so these tags do not depend on the order in which
// other files' statics are initialised.
const juce::String XComponentEditingAttributes::C_editorXTag (XComponentXML::XmakeTag ("X"));
const juce::String XComponentEditingAttributes::C_editorXYTag (XComponentXML::XmakeTag ("Y"));
const juce::String XComponentEditingAttributes::C_editorWidthTag (XComponentXML::XmakeTag ("WIDTH"));
const juce::String XComponentEditingAttributes::C_editorHeightTag (XComponentXML::XmakeTag ("HEIGHT"));
const juce::String XComponentEditingAttributes::C_editorScaleTag (XComponentXML::XmakeTag ("SCALE"));

void XComponentEditingAttributes::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();
    factory.XregisterClass ("XComponentEditingAttributes",
                            [] (const XObjectExtra&) -> XBaseObject* { return new XComponentEditingAttributes(); });
    factory.XregisterClass ("XContainerEditingAttributes",
                            [] (const XObjectExtra&) -> XBaseObject* { return new XContainerEditingAttributes(); });
}

bool XComponentEditingAttributes::XloadXMLAttribute (juce::XmlElement* element)
{
    editorX = XComponentXML::XreadInt (element, C_editorXTag, 0);
    editorY = XComponentXML::XreadInt (element, C_editorXYTag, 0);
    editorWidth = XComponentXML::XreadInt (element, C_editorWidthTag, 0);
    editorHeight = XComponentXML::XreadInt (element, C_editorHeightTag, 0);
    // Set before the lookup, so an object loaded twice does not keep its earlier scale when SCALE
    // is absent or rejected.
    editorScale = 1.0;

    if (const auto* scale = XComponentXML::XfindValue (element, C_editorScaleTag))
    {
        const auto value = XUtility::XparseDouble (*scale);

        // Written as a test for above 0 so that a NaN fails it too.
        if (value > 0.0)
            editorScale = value;
        else
            XLogger::Xlog (XLOG_WARNING, "XComponentEditingAttributes::XloadXMLAttribute: Invalid scale \""
                                             + *scale + "\", using 1.0");
    }

    return true;
}

bool XComponentEditingAttributes::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    // The base call supplies the attributes and the closing ">" of the start tag; it gets false
    // whatever the caller passed first.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XComponentEditingAttributes::XupdateXMLAttribute (juce::OutputStream* stream, bool, bool)
{
    // A skipped field counts as success and the chain goes on. With X 120, Y 0 and scale 0.75,
    // only X and SCALE follow the base's attributes.
    return XBaseObject::XupdateXMLAttribute (stream, false, false)
        && (editorX <= 0 || XComponentXML::XwriteInt (stream, C_editorXTag, editorX))
        && (editorY <= 0 || XComponentXML::XwriteInt (stream, C_editorXYTag, editorY))
        && (editorWidth <= 0 || XComponentXML::XwriteInt (stream, C_editorWidthTag, editorWidth))
        && (editorHeight <= 0 || XComponentXML::XwriteInt (stream, C_editorHeightTag, editorHeight))
        && (! (editorScale < 1.0) || XComponentXML::XwriteRaw (stream, C_editorScaleTag, juce::String (editorScale)));
}
