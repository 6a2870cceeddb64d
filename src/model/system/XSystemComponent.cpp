/*
 * Adapts the general module component to the system view by adding its own port tables, file
 * element, override properties, picture and bill of materials data. Most methods delegate to a
 * base class and add a small step before or after, so the order around the base call matters.
 * Loading, saving and the bill of materials go directly to XConnectivityComponent, while the
 * attributes go through XModuleConnectivityComponent.
 */
#include "XSystemComponent.h"

#include "XSystemDrawing.h"

#include <model/component/XBOMData.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/devices/XSystemComponentDefinition.h>

const juce::String XSystemComponent::C_elementName ("COMPONENT");

//==============================================================================
void XSystemComponent::XobjectInitialize()
{
    XModuleConnectivityComponent::XobjectInitialize();
    // Set after the base initialisation, so that these tables are the ones in force when it ends.
    xsetAllowedTags (XIO::C_SystemAllowedInputIO, XIO::C_SystemAllowedOutputIO, XIO::C_SystemAllowedInputOutputIO,
                     XIO::C_numSystemAllowedIO);
}

bool XSystemComponent::XloadXML (juce::XmlElement* element)
{
    // Names the class above the direct base, so an override in XModuleConnectivityComponent is not
    // run; keep the qualifier.
    return XConnectivityComponent::XloadXML (element);
}

bool XSystemComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;

    return true;
}

bool XSystemComponent::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The chain stops at the first failed write, so the closing tag is not written after an
    // incomplete body.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XConnectivityComponent::XupdateXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XSystemComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XModuleConnectivityComponent::XupdateXMLAttribute (stream, second, third);
}

//==============================================================================
bool XSystemComponent::XloadPropertyAttributes (XPropertyDataList& list, bool readOnly, bool second)
{
    XModuleConnectivityComponent::XloadPropertyAttributes (list, readOnly, second);
    list.XaddPropertyData (KPROP_MANUFACTURER, readOnly, overrideManufacturer);
    list.XaddPropertyData (KPROP_MODEL_PART, readOnly, overrideModel);
    return true;
}

//==============================================================================
juce::String XSystemComponent::XgetImageName() const
{
    // The cast gives null for a missing definition as well as for one of another kind.
    if (auto* systemDefinition = dynamic_cast<const XSystemComponentDefinition*> (definition))
        return systemDefinition->XgetImageName();

    return {};
}

bool XSystemComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                           juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    XNamedComponent::XprintDXFAttribute (stream, origin, extent, handle, colour);

    // Only the picture is skipped here. With origin y 0, compY 50 and compWidth 80, it is placed
    // at y = -69 with a width of 76; y is subtracted because DXF coordinates grow upwards.
    if (stream == nullptr || origin == nullptr)
        return true;

    // Under the name bar, 2 units in from each side of the body.
    XSystemDrawing::XwriteImage (stream, handle, XgetImageName(),
                                 { origin->x + compX + 3, origin->y - compY - 19 }, compWidth - 4);
    return true;
}

//==============================================================================
void XSystemComponent::XfillBOMList (XBOMData* bom, bool add, bool& added, juce::Array<XBOMData*>& list,
                                     bool newItem, int& itemCounter, int& subCounter)
{
    if (bom == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemComponent::XfillBOMList: null bomData");
        return;
    }

    // Filled in before the base call, which receives bom and works from it.
    bom->manufacturer = overrideManufacturer;
    bom->model = overrideModel;

    XConnectivityComponent::XfillBOMList (bom, add, added, list, newItem, itemCounter, subCounter);
}
