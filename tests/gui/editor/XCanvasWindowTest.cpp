// Pictures of the canvas for a person to look at, written beside the test
// program.

#include "XCanvasTestSupport.h"

#include <gui/editor/XDocumentEditor.h>
#include <model/container/XProjectContainer.h>

#include "XScreenCapture.h"

using XCanvasWindow = XCanvasFixture;

// The snapshot is taken without a window, so no desktop peer is needed. Besides the picture, one
// pixel is checked: (1272, 730), 8 pixels in from the right edge and 70 above the bottom, must be
// opaque white.
TEST_F (XCanvasWindow, TitleBlockScreenshot)
{
    std::unique_ptr<XBaseObject> projectObject (XBaseObject::XcreateObject (130001, nullptr, nullptr));
    auto* project = dynamic_cast<XProjectContainer*> (projectObject.get());
    project->compName = "Riverside Hall";
    project->companyAddress = "12 Quay Street\nPortbridge";
    project->author = "J. Ames";
    project->documentTitle = "System overview";
    project->documentNumber = "RH-001";
    project->documentDate = "15 Dec 2026";
    project->XsetContainerSize (1280, 800);
    // The editor works on the project through a plain pointer. It is declared after projectObject,
    // so it is destroyed first, while the project still exists.
    XDocumentEditor document (project);
    document.titleBlockShown = true;
    document.setBounds (0, 0, 1280, 800);
    document.XinstantiateContainerGUIComponent();
    const auto image = document.createComponentSnapshot (document.getLocalBounds());
    XScreenCapture::XwriteBesideTestProgram (image, "canvas-title-block.png");
    EXPECT_EQ (image.getPixelAt (1272, 800 - 70), juce::Colour (0xFFFFFFFFu));
}
