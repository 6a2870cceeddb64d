/*
 * Builds two sheets in one project, each with a filled rectangle, a filled ellipse and a label,
 * saves them together as one DXF file and has that file read back by a separate reader. The
 * project must outlive the sheets, which are made with it as their owner.
 */
#include "XContainerTestSupport.h"

#include <model/container/XDocumentContainer.h>
#include <model/drawing/XDrawingEllipseComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingRectangleComponent.h>

#include "../../export/XReportTestSupport.h"

/* Two documents of a project saved as one DXF file, opened by ezdxf (Debian's
   python3, see scripts/deps). With KAVREL_REPORT_PNG set to a folder the file
   is also rendered there. */

namespace
{
    // Gives the object its owner, area and order but does not add it to the children; the caller
    // still has to do that with XaddChild.
    template <class Kind>
    std::unique_ptr<Kind> xDocumentReadBackPlace (XDocumentContainer& document, juce::Rectangle<int> area, int order)
    {
        auto object = XmakeComponent<Kind> (&document);
        object->compX = area.getX();
        object->compY = area.getY();
        object->compWidth = area.getWidth();
        object->compHeight = area.getHeight();
        object->displayOrder = order;
        return object;
    }

    std::unique_ptr<XDocumentContainer> xDocumentReadBackSheet (XTestProject& project, const char* title)
    {
        auto document = XmakeComponent<XDocumentContainer> (&project.component());
        document->documentTitle = title;
        document->documentNumber = "D-1";
        // Without this flag the children are left out of the drawing, and the file would lack the
        // three shapes.
        document->childDrawing = true;

        auto box = xDocumentReadBackPlace<XDrawingRectangleComponent> (*document, { 40, 40, 200, 100 }, 0);
        box->fillArea = true;
        box->compColourName = "lightyellow";
        box->compBorderColourName = "navy";

        // Reaches furthest right: 300 + 120 = 420, and the margin of 300 makes the sheet 720 wide,
        // just above the floor of 700.
        auto ellipse = xDocumentReadBackPlace<XDrawingEllipseComponent> (*document, { 300, 60, 120, 60 }, 1);
        ellipse->fillArea = true;
        ellipse->compColourName = "skyblue";

        auto label = xDocumentReadBackPlace<XDrawingLabelComponent> (*document, { 60, 200, 120, 30 }, 2);
        label->labelText = "AB";

        document->XaddChild (box.release());
        document->XaddChild (ellipse.release());
        document->XaddChild (label.release());
        return document;
    }
}

TEST (XDocumentDxfReadBack, ProjectDocumentsOpenInAnotherProgram)
{
    // Declared first so that JUCE is running before the other objects are made and shuts down
    // after they are gone.
    juce::ScopedJuceInitialiser_GUI messageThread;
    XScopedSettings settings;
    XTestFolder output;
    XTestProject project;
    project.compName = "Hall";

    auto main = xDocumentReadBackSheet (project, "Level 2");
    auto annex = xDocumentReadBackSheet (project, "Annex");
    const auto target = output.file ("project.dxf");
    ASSERT_TRUE (XDxfDocWriter::XsaveDXF ({ main.get(), annex.get() }, target));

    EXPECT_EQ (XreadReportBack ("document", target, "project.png"), "");
}
