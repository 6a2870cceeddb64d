/*
 * Draws a component's own box into a DXF stream by testing the component against four cases in
 * order: container, module, drawing object, anything else. The first match decides and returns, so
 * a container is never asked for its module style, and a module style wins over being a drawing
 * object. Every path returns true, even when nothing was drawn.
 */
#include "XSizableComponent.h"

#include "XDrawingComponent.h"

#include <model/container/XBaseContainer.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <export/XDxfDocWriter.h>

namespace
{
    constexpr unsigned short boxCorner = 5;
    constexpr juce::uint32 containerFill = 0xC0C0C0;
    constexpr juce::uint32 componentFill = 0x808080;
    constexpr juce::uint32 labelColour = 0xFFFFFF;
    constexpr int sizableComponentDXFLabelInset = 15;
    constexpr int labelFontReduction = 4;
    constexpr double outputCardLabelShift = 22.5;
}

bool XSizableComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                            juce::Point<int>*, unsigned int& handle, unsigned int)
{
    if (origin == nullptr)
        return true;

    // Page y grows downwards and drawing y upwards, so compY is subtracted: with origin (100,
    // 1000), a component at (40, 60) gets the corner (140, 940).
    const juce::Point<int> corner (origin->x + compX, origin->y - compY);
    const auto outline = XUtility::XgetColourRGBForName (compBorderColourName);

    auto drawBox = [&] (juce::uint32 fill)
    {
        // The fill goes first so that the outline, written after it, is not covered.
        XDxfDocWriter::XwriteFillRectangle (stream, handle, corner, compWidth, compHeight, boxCorner, fill);
        XDxfDocWriter::XwriteRectangle (stream, handle, corner, compWidth, compHeight, boxCorner, outline);
    };

    if (auto* container = dynamic_cast<XBaseContainer*> (this))
    {
        // A container that draws its children is drawn by them alone.
        if (! container->childDrawing)
            drawBox (containerFill);

        return true;
    }

    const auto style = XgetDxfModuleStyle();

    if (style.kind != XDxfModuleStyle::XNOT_A_MODULE)
    {
        const auto box = XDxfModuleStyle::XgetDxfModuleBox (style);
        drawBox (box.fill);

        if (style.kind == XDxfModuleStyle::XPHYSICAL_CARD)
        {
            // The label of an output-side card (IO behaviour 0) stands further right.
            auto* module = dynamic_cast<XDSPModuleDefinition*> (definition);
            // The cast drops the half unit, so a corner.x of 100 puts the label at 122. A
            // definition that is null or of another type leaves the label at corner.x.
            const int labelX = module != nullptr && ! module->XisSignalSource()
                                 ? (int) (corner.x + outputCardLabelShift)
                                 : corner.x;

            XDxfDocWriter::XwriteString (stream, handle, box.label, { labelX, corner.y - sizableComponentDXFLabelInset },
                                         compWidth - sizableComponentDXFLabelInset, compHeight - sizableComponentDXFLabelInset,
                                         (float) (compFontSize - labelFontReduction),
                                         XDXF_ALIGN_MIDDLE_CENTRE, labelColour);
        }

        return true;
    }

    // Drawing objects draw themselves.
    if (dynamic_cast<XDrawingComponent*> (this) != nullptr)
        return true;

    drawBox (componentFill);
    return true;
}
