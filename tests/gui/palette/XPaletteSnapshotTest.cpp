/*
 * Renders the palette trees, the page strip and an empty page to PNG files and passes when a
 * picture has more than one colour; how it looks is left to a person. Each group of widgets lives
 * in a block of its own, so the widgets are gone before the singleton panels are deleted and the
 * GUI constants released at the end.
 */
#include "XPaletteTestSupport.h"

#include <XScopedObjectFactory.h>
#include <gui/editor/XControlPanelEditor.h>
#include <gui/palette/XPageSelectionDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XModelRegistration.h>
#include <model/panel/XControlPanelContainer.h>

namespace
{
    /** Renders component into <build>/snapshots/name.png for a person to look at;
        true when the picture is not one flat colour. */
    bool xpaletteSnapshot (juce::Component& component, const juce::String& name)
    {
        // Trees lay their rows out on the message loop.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        const auto folder = juce::File (KAVREL_PALETTE_SNAPSHOT_DIR).getChildFile ("snapshots");
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        // A juce file output stream appends to an existing file, so the old picture has to go
        // first or the new one would be written behind it.
        file.deleteFile();

        // A file that cannot be opened does not fail the check; the result depends on the pixels
        // alone.
        if (auto stream = file.createOutputStream())
            juce::PNGImageFormat().writeImageToStream (image, *stream);

        // Samples every third pixel both ways against the top left one and stops at the first
        // difference. A 260 by 520 palette gives at most 87 x 174 = 15138 samples; a detail under
        // 3 pixels wide can fall between them.
        const auto first = image.getPixelAt (0, 0);

        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                if (image.getPixelAt (x, y) != first)
                    return true;

        return false;
    }
}

TEST (XPaletteSnapshot, TreesSearchStripAndPages)
{
    XPaletteScope scope;
    XScopedObjectFactory factory;
    XModelRegistration::XregisterClasses();
    XGUIConstant::XinitializeConstant();

    {
        XComponentSelectionDisplay palette;
        palette.setSize (260, 520);
        palette.XsetSelectionTree (XSELECTION_PROJECT);
        EXPECT_TRUE (xpaletteSnapshot (palette, "palette-devices-by-maker"));
        palette.buttonClicked (&palette.XgetTypeButton());
        EXPECT_TRUE (xpaletteSnapshot (palette, "palette-devices-by-type"));
        palette.XsetSelectionTree (XSELECTION_DSP_SCHEMATIC);
        EXPECT_TRUE (xpaletteSnapshot (palette, "palette-dsp-modules"));
        palette.XgetSearchBox().setText ("eq", false);
        // setText was told not to notify, so the search has to be started by calling the handler
        // directly.
        palette.textEditorTextChanged (palette.XgetSearchBox());
        EXPECT_TRUE (xpaletteSnapshot (palette, "palette-search-eq"));
        palette.XsetSelectionTree (XSELECTION_CONTROL_PANEL);
        EXPECT_TRUE (xpaletteSnapshot (palette, "palette-panel-controls"));
    }

    {
        // Declared before the strip and therefore destroyed after it.
        XBaseContainer pages;
        XPageSelectionDisplay strip;
        strip.setSize (180, 300);
        strip.XreConstructPageItems (&pages);
        EXPECT_TRUE (xpaletteSnapshot (strip, "strip-normal"));
        strip.xminimizePanel (true);
        // Narrowed after minimising, so the picture shows the minimised layout at a width of 20.
        strip.setSize (20, 300);
        EXPECT_TRUE (xpaletteSnapshot (strip, "strip-minimised"));
    }

    {
        std::unique_ptr<XControlPanelContainer> page (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr, nullptr)));
        ASSERT_NE (page, nullptr);
        page->containerWidth = 640;
        page->containerHeight = 360;
        // Gets a bare pointer to the page; being declared later, the editor is destroyed before
        // the page it shows.
        XControlPanelEditor editor (page.get());
        editor.setSize (640, 360);
        editor.XinstantiateContainerGUIComponent();
        EXPECT_TRUE (xpaletteSnapshot (editor, "page-empty-hint-edit"));
        juce::String colour ("lightsteelblue"), image;
        editor.XcontainerBackgroundChangedHandler (colour, image);
        editor.XsetEditingState (false);
        EXPECT_TRUE (xpaletteSnapshot (editor, "page-empty-operate"));
    }

    // Both panels are deleted while the constants still exist.
    XObjectPropertyPanel::XdeleteInstance();
    XComponentSelectionPanel::XdeleteInstance();
    XGUIConstant::XreleaseConstant();
}
