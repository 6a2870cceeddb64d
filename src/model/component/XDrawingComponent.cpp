/*
 * Writes a drawing object's XML element, sets its defaults and checks its box before DXF output.
 * XupdateXML frames what XBaseObject writes between a start and an end tag and gives up at the
 * first failed write. xisInDxfRange tests the same corner that xgetDxfTopLeft computes.
 */
#include "XDrawingComponent.h"

#include <model/container/XBaseContainer.h>
#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

const juce::String XDrawingComponent::C_elementName ("COMPONENT");

bool XDrawingComponent::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_elementName))
        return false;

    if (! XBaseObject::XupdateXML (stream, false, second, third))
        return false;

    if (auto* container = dynamic_cast<XBaseContainer*> (this))
        if (! container->XupdateContainerXML (stream, full, second, third))
            return false;

    return XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

void XDrawingComponent::xinitializeDrawing (int width, int height, juce::uint32 pasteTargets)
{
    // The base clears allowedPasteTargets to 0, so the kind's values must follow it.
    XExpandableComponent::XobjectInitialize();
    compWidth = width;
    compHeight = height;
    allowedPasteTargets = pasteTargets;
}

bool XDrawingComponent::xisInDxfRange (const juce::Point<int>& origin) const
{
    // Widened before adding: an origin x of 2000000000 plus a compX of 2000000000 makes
    // 4000000000, which an int cannot hold.
    const juce::int64 values[] = { (juce::int64) origin.x + compX, (juce::int64) origin.y - compY,
                                   compWidth, compHeight };

    for (auto v : values)
    {
        if (v < -C_dxfCoordinateLimit || v > C_dxfCoordinateLimit)
        {
            XLogger::Xlog (XLOG_ERROR, "XDrawingComponent::XprintDXFAttribute: Object " + juce::String (componentID)
                                           + " lies outside the drawing's range and is not drawn");
            return false;
        }
    }

    return true;
}
