// Pictures of the drawing views and of the hardware panels' items, for a
// person to look at. Written only when KAVREL_GALLERY_DIR names the folder:
//   KAVREL_GALLERY_DIR=build/clang/gallery xvfb-run -a build/clang/tests/widgets/test_widgets --gtest_filter='XDrawingGallery.*'

#include "XWidgetViewTestSupport.h"

#include <gui/controls/XGUIControlDravoComponent.h>
#include <gui/controls/XGUIDrawingPageButtonComponent.h>
#include <gui/drawing/XGUIDrawingImageComponent.h>
#include <gui/drawing/XGUIDrawingLabelComponent.h>
#include <gui/drawing/XGUIDrawingShapeComponents.h>
#include <gui/drawing/XGUIDrawingWebBrowserComponent.h>
#include <model/drawing/XDrawingEllipseComponent.h>
#include <model/drawing/XDrawingImageComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingLineComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/drawing/XDrawingRectangleComponent.h>
#include <model/drawing/XDrawingWebBrowserComponent.h>
#include <model/widgets/XControlDravoControlComponent.h>

namespace
{
    // Helpers for building contact sheets. A model from drawing gets a view, the view is painted
    // into an image, row sets such images side by side, stack puts rows under each other, and
    // write saves the sheet as a PNG.
    struct XDrawingGallery : public XWidgetViewFixture
    {
        // An unset or empty variable gives an empty File, which the test compares against to
        // decide whether to skip.
        juce::File folder() const
        {
            const auto path = juce::SystemStats::getEnvironmentVariable ("KAVREL_GALLERY_DIR", {});
            return path.isEmpty() ? juce::File() : juce::File (path);
        }

        static void write (const juce::Image& image, const juce::File& file)
        {
            // The output stream would append to a file that is already there, so a second run
            // without this line would leave the old picture at the front.
            file.deleteFile();
            juce::FileOutputStream out (file);
            // A fatal assertion returns from this helper only. The test records the failure and
            // carries on with the next sheet.
            ASSERT_TRUE (out.openedOk());
            juce::PNGImageFormat().writeImageToStream (image, out);
        }

        /** Cells painted side by side on light grey, each at its own size. */
        static juce::Image row (const juce::Array<juce::Image>& cells)
        {
            // The width starts with the left margin, and each cell adds itself plus a gap of 10.
            // Three cells 100 wide give 10 + 3 * 110 = 340. The height is the tallest cell plus 10
            // above and 10 below.
            int w = 10, h = 0;

            for (auto& c : cells)
            {
                w += c.getWidth() + 10;
                h = juce::jmax (h, c.getHeight());
            }

            juce::Image image (juce::Image::ARGB, w, h + 20, true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::lightgrey);
            // Steps through the same sum as the width above, so the last cell ends 10 pixels
            // before the right edge. Change the gap in both loops together.
            int x = 10;

            for (auto& c : cells)
            {
                g.drawImageAt (c, x, 10);
                x += c.getWidth() + 10;
            }

            return image;
        }

        // Adds no gaps, since images from row already bring their margins. The sheet is as wide as
        // its widest row, and narrower rows leave plain grey at their right.
        static juce::Image stack (const juce::Array<juce::Image>& rows)
        {
            int w = 0, h = 0;

            for (auto& r : rows)
            {
                w = juce::jmax (w, r.getWidth());
                h += r.getHeight();
            }

            juce::Image image (juce::Image::ARGB, w, h, true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::lightgrey);
            int y = 0;

            for (auto& r : rows)
            {
                g.drawImageAt (r, 0, y);
                y += r.getHeight();
            }

            return image;
        }

        // Makes a model of the given size with colours set by name and hands back a reference,
        // which callers adjust before making a view. The id and the Model type are given
        // separately and nothing here checks that they belong together. Text is white unless a
        // caller changes it, so body colours are best dark where there is a caption.
        template <class Model>
        Model& drawing (KavrelObjectID id, int w, int h, const char* body = "steelblue", const char* border = "black")
        {
            auto* m = makeModel<Model> (id, w, h);
            m->compColourName = body;
            m->compBorderColourName = border;
            m->compTextColourName = "white";
            return *m;
        }
    };
}

TEST_F (XDrawingGallery, ShapesPicturesLabelsButtonsAndWebArea)
{
    const auto dir = folder();

    // Without the folder nothing is painted or written, and the test is reported as skipped rather
    // than passed.
    if (dir == juce::File())
        GTEST_SKIP() << "KAVREL_GALLERY_DIR not set";

    // Creates missing parent folders too and does no harm when the folder exists. It has to come
    // before the first write, as opening a stream does not create folders.
    dir.createDirectory();

    // Sixteen line kinds, thickness 2, in two rows.
    {
        juce::Array<juce::Image> rows;

        for (int r = 0; r < 2; ++r)
        {
            juce::Array<juce::Image> cells;

            // Row 0 covers kinds 1 to 8 and row 1 covers kinds 9 to 16.
            for (int kind = r * 8 + 1; kind <= r * 8 + 8; ++kind)
            {
                auto& line = drawing<XDrawingLineComponent> (112103, 90, 60, "white", "black");
                line.lineType = kind;
                line.lineThickness = 2;
                cells.add (paintView (*makeView<XGUIDrawingLineComponent> (line)));
            }

            rows.add (row (cells));
        }

        write (stack (rows), dir.getChildFile ("drawing_lines.png"));
    }

    // Ellipses and rectangles, unfilled then filled, at thickness 1, 4 and 8.
    {
        juce::Array<juce::Image> rows;

        // Each pass gives one row of six cells, three ellipses and then three rectangles, so the
        // filled shape stands directly below its unfilled twin of the same thickness.
        for (bool fill : { false, true })
        {
            juce::Array<juce::Image> cells;

            for (int t : { 1, 4, 8 })
            {
                auto& ellipse = drawing<XDrawingEllipseComponent> (112104, 100, 60, "gold", "darkred");
                ellipse.lineThickness = t;
                ellipse.fillArea = fill;
                cells.add (paintView (*makeView<XGUIDrawingEllipseComponent> (ellipse)));
            }

            for (int t : { 1, 4, 8 })
            {
                auto& rectangle = drawing<XDrawingRectangleComponent> (112102, 100, 60, "gold", "darkred");
                rectangle.lineThickness = t;
                rectangle.fillArea = fill;
                cells.add (paintView (*makeView<XGUIDrawingRectangleComponent> (rectangle)));
            }

            rows.add (row (cells));
        }

        write (stack (rows), dir.getChildFile ("drawing_shapes.png"));
    }

    // A 100 x 50 picture squeezed into 60 x 60; a bordered and a borderless label.
    {
        // The extra scope below ends the Graphics object before the picture is encoded, so that
        // its drawing is complete when the pixels are read.
        juce::Image picture (juce::Image::ARGB, 100, 50, true);
        {
            juce::Graphics g (picture);
            g.fillAll (juce::Colours::white);
            g.setColour (juce::Colours::darkblue);
            g.fillEllipse (25.0f, 0.0f, 50.0f, 50.0f);
        }
        // The models are given encoded PNG bytes, not pixels, so the picture is compressed in
        // memory first. Both image models receive the same bytes.
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (picture, png);

        auto& image = drawing<XDrawingImageComponent> (112101, 60, 60);
        image.imageName = "circle.png";
        image.XsetImageData (png.getMemoryBlock());
        // The same picture in an area of its exact size, placed beside the 60 x 60 one as a
        // reference for how the circle should look undistorted.
        auto& plain = drawing<XDrawingImageComponent> (112101, 100, 50);
        plain.imageName = "circle.png";
        plain.XsetImageData (png.getMemoryBlock());

        auto& bordered = drawing<XDrawingLabelComponent> (112100, 160, 60, "navy", "orange");
        bordered.labelText = "Main hall\nStage left";
        bordered.compFontSize = 16;
        // The border colour transparentBlack is what makes this label borderless; the model has no
        // separate switch set for it here.
        auto& bare = drawing<XDrawingLabelComponent> (112100, 160, 60, "darkgreen", "transparentBlack");
        bare.labelText = "No border";
        bare.compFontSize = 20;

        write (row ({ paintView (*makeView<XGUIDrawingImageComponent> (image)),
                      paintView (*makeView<XGUIDrawingImageComponent> (plain)),
                      paintView (*makeView<XGUIDrawingLabelComponent> (bordered)),
                      paintView (*makeView<XGUIDrawingLabelComponent> (bare)) }),
               dir.getChildFile ("drawing_images_labels.png"));
    }

    // Page buttons: caption, page name, pressed, image, logout variants.
    {
        auto& caption = drawing<XDrawingPageButtonComponent> (112016, 100, 40, "darkslategrey");
        caption.buttonLabel = "Next page";
        caption.compFontSize = 15;
        // Sets a page name and no caption, so this cell shows what the button draws from the page
        // name alone.
        auto& named = drawing<XDrawingPageButtonComponent> (112016, 100, 40, "darkslategrey");
        named.pageName = "Mixer";
        named.compFontSize = 15;
        auto& pressed = drawing<XDrawingPageButtonComponent> (112016, 100, 40, "darkslategrey");
        pressed.buttonLabel = "Pressed";
        pressed.compFontSize = 15;
        // Logout buttons have their own model class and id but are shown by the same view class as
        // the other page buttons.
        auto& logout = drawing<XDrawingPageLogoutButtonComponent> (112022, 100, 40, "firebrick");
        logout.buttonLabel = "Log out";
        logout.compFontSize = 15;
        auto& image = drawing<XDrawingPageButtonComponent> (112016, 40, 40);
        image.buttonType = XDrawingPageButtonComponent::XIMAGE_BUTTON;
        image.imageName = "LogoWhiteOnBlack.png";

        auto* pressedView = makeView<XGUIDrawingPageButtonComponent> (pressed);
        // The press is sent straight to the view with no matching release, so it is still held
        // when painted. The pointer is kept because the view painted below has to be the one that
        // was pressed.
        pressedView->mouseDown (mouse (*pressedView, 5.0f, 5.0f, left()));

        write (row ({ paintView (*makeView<XGUIDrawingPageButtonComponent> (caption)),
                      paintView (*makeView<XGUIDrawingPageButtonComponent> (named)),
                      paintView (*pressedView),
                      paintView (*makeView<XGUIDrawingPageButtonComponent> (logout)),
                      paintView (*makeView<XGUIDrawingPageButtonComponent> (image)) }),
               dir.getChildFile ("drawing_page_buttons.png"));
    }

    // The web area without and with its bar.
    {
        auto& off = drawing<XDrawingWebBrowserComponent> (112105, 300, 200, "white", "grey");
        auto& on = drawing<XDrawingWebBrowserComponent> (112105, 300, 200, "white", "grey");
        // The bar and its three buttons are separate flags, so the chained assignment sets all
        // four. The other model keeps its defaults for comparison.
        on.showMenuBar = on.showBackButton = on.showForwardButton = on.showReloadButton = true;
        write (row ({ paintView (*makeView<XGUIDrawingWebBrowserComponent> (off)),
                      paintView (*makeView<XGUIDrawingWebBrowserComponent> (on)) }),
               dir.getChildFile ("drawing_web_area.png"));
    }

    // Wall-controller items of action types 0 to 5, and one with a bitmap label.
    {
        juce::Array<juce::Image> rows;

        // Seven passes for six action types: 0 to 5 are shown as they are, and the extra pass 6 is
        // the bitmap variant.
        for (int type = 0; type <= 6; ++type)
        {
            auto* item = makeModel<XControlDravoControlComponent> (113003, 200, 56);
            item->controlType = juce::jmin (type, 2);
            // Pass 6 becomes type 2 and the others keep their own number, so the bitmap item can
            // be compared with the text item of type 2 from the third pass.
            item->controlType = type == 6 ? 2 : type;
            item->label = type == 6 ? "Scene 2" : "Item " + juce::String (type + 1);
            auto* view = dynamic_cast<XGUIControlDravoComponent*> (makeView (*item));

            if (type == 6)
            {
                item->labelAsImage = true;
                // Renders the label text into the model's image data. This and the labelAsImage
                // flag are set after the view is made but before it is painted.
                XGUIControlDravoComponent::xconvertPNGImageFromLabel (item->label, item->imageData);
            }

            // Each item is a row of one cell, so the items end up in a single column with the
            // margins that row adds.
            rows.add (row ({ paintView (*view) }));
        }

        write (stack (rows), dir.getChildFile ("drawing_wall_controller_items.png"));
    }
}
