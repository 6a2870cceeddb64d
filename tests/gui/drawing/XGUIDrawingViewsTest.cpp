/*
 * Builds drawing models from numeric ids, makes their views, and checks what the views show, hit,
 * paint and write back. Most tests run the same loop: change fields on the model, call
 * XobtainDataFromModel on the view, then look at child bounds, private state or single pixels of a
 * painted image. The view reads from the model at that refresh, so a test that skips the call is
 * checking something read at another time. Writing back is tested separately, through the label's
 * editor and through the property call for an image name. The fixture hands out models in fixed
 * colours and a scratch folder for the tests that need real files.
 */
#include "XWidgetViewTestSupport.h"

#include <KavrelTestSupport.h>
#include <base/core/KavrelPropertyID.h>
#include <definitions/library/BinaryData.h>
#include <gui/controls/XGUIDrawingPageButtonComponent.h>
#include <gui/drawing/XGUIDrawingImageComponent.h>
#include <gui/drawing/XGUIDrawingLabelComponent.h>
#include <gui/drawing/XGUIDrawingPicture.h>
#include <gui/drawing/XGUIDrawingShapeComponents.h>
#include <gui/drawing/XGUIDrawingWebBrowserComponent.h>
#include <model/drawing/XDrawingEllipseComponent.h>
#include <model/drawing/XDrawingImageComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingLineComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/drawing/XDrawingRectangleComponent.h>
#include <model/drawing/XDrawingWebBrowserComponent.h>

namespace
{
    // Submenus are searched too, because the iterator is told to recurse. The result points at an
    // item owned by the menu, so the menu has to stay alive and unchanged while it is used; an id
    // that is not there gives nullptr.
    const juce::PopupMenu::Item* xDrawingViewsTestFind (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();

        return nullptr;
    }

    /** A PNG of w x h in colour. */
    juce::MemoryBlock xDrawingViewsTestPNG (int w, int h, juce::Colour colour)
    {
        // The image is not cleared on creation, since the next line overwrites all of its pixels
        // anyway.
        juce::Image image (juce::Image::ARGB, w, h, false);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        // This copies exactly the bytes written, so the result does not depend on the stream that
        // goes out of scope here.
        return out.getMemoryBlock();
    }

    /** Records the page buttons' requests. */
    struct XDrawingViewsTestPageListener : public XGUIDrawingPageButtonListener
    {
        // The log is held by reference so that several listeners can append to one list, which is
        // what makes the order between them visible. The array must therefore outlive the
        // listeners.
        XDrawingViewsTestPageListener (juce::StringArray& l, const char* n) : log (l), name (n) {}
        void XpageButtonPressedHandler (const juce::String& page) override  { log.add (name + ":page " + page); }
        void XpageLogoutPressedHandler() override                           { log.add (name + ":page logout"); }
        void XpanelLogoutPressedHandler() override                          { log.add (name + ":panel logout"); }

        juce::StringArray& log;
        juce::String name;
    };

    // Adds to the widget fixture a folder on disk that lives exactly as long as one test, and a
    // maker of models whose colours are known in advance.
    struct XGUIDrawingViewsTest : public XWidgetViewFixture
    {
        // Body blue, border red and text black are fully saturated or plain, so the pixel tests
        // can compare against exact ARGB values such as 0xFF0000FF for the body. A test that needs
        // another colour overwrites the name before it makes or refreshes the view.
        template <class Model>
        Model& drawing (KavrelObjectID id, int w, int h)
        {
            auto* m = makeModel<Model> (id, w, h);
            m->compColourName = "blue";
            m->compBorderColourName = "red";
            m->compTextColourName = "black";
            return *m;
        }

        // The random 64-bit suffix keeps two test runs on the same machine from sharing, and then
        // deleting, one another's folder.
        juce::File scratch { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("XGUIDrawingViewsTest_" + juce::String (juce::Random::getSystemRandom().nextInt64())) };

        XGUIDrawingViewsTest()  { scratch.createDirectory(); }
        ~XGUIDrawingViewsTest() override { scratch.deleteRecursively(); }
    };
}

//==============================================================================
TEST_F (XGUIDrawingViewsTest, TheFactoryBuildsEveryDrawingAndPanelItemView)
{
    // The check is a function per row because dynamic_cast needs its target type at compile time,
    // while the ids can be plain data.
    struct Row { KavrelObjectID model; KavrelObjectID view; std::function<bool (XBaseObject*)> isKind; };
    const Row rows[] =
    {
        { 112100, 501304, [] (XBaseObject* v) { return dynamic_cast<XGUIDrawingLabelComponent*> (v) != nullptr; } },
        { 112101, 501305, [] (XBaseObject* v) { return dynamic_cast<XGUIDrawingImageComponent*> (v) != nullptr; } },
        { 112016, 501307, [] (XBaseObject* v) { return dynamic_cast<XGUIDrawingPageButtonComponent*> (v) != nullptr; } },
        { 112102, 501311, [] (XBaseObject* v) { return dynamic_cast<XGUIDrawingRectangleComponent*> (v) != nullptr; } },
        { 112103, 501314, [] (XBaseObject* v) { return dynamic_cast<XGUIDrawingLineComponent*> (v) != nullptr; } },
        { 112104, 501315, [] (XBaseObject* v) { return dynamic_cast<XGUIDrawingEllipseComponent*> (v) != nullptr; } },
        { 112105, 501316, [] (XBaseObject* v) { return dynamic_cast<XGUIDrawingWebBrowserComponent*> (v) != nullptr; } },
        { 112022, 501323, [] (XBaseObject* v) { return dynamic_cast<XGUIDrawingPageLogoutButtonComponent*> (v) != nullptr; } },
        { 112023, 501324, [] (XBaseObject* v) { return dynamic_cast<XGUIDrawingPanelLogoutButtonComponent*> (v) != nullptr; } },
    };

    for (const auto& row : rows)
    {
        // Model and view are both requested through their base classes, so the id is the only
        // thing that can lead to the right concrete type. Naming the concrete class here would
        // hide a wrong entry in the factory.
        auto* model = makeModel<XDrawingComponent> (row.model, 80, 60);
        ASSERT_NE (model, nullptr) << row.model;
        // The model carries the id of its own view, which links the two columns of the table.
        EXPECT_EQ (model->guiObjectID, row.view) << row.model;
        auto* view = makeView<XGUIDrawingComponent> (*model, XGUI_MODE_EDIT);
        ASSERT_NE (view, nullptr) << row.model;
        EXPECT_TRUE (row.isKind (view)) << row.model;
        EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 0, 80, 60)) << row.model;
        // In edit mode the cover must be there from the start, as a child that spans the whole
        // view, without any later change of mode or size.
        ASSERT_NE (view->editingCover, nullptr);
        EXPECT_EQ (view->editingCover->getParentComponent(), view);
        EXPECT_EQ (view->editingCover->getBounds(), view->getLocalBounds());
    }
}

TEST_F (XGUIDrawingViewsTest, CoversFollowModeSelectionAndSize)
{
    auto& model = drawing<XDrawingRectangleComponent> (112102, 60, 40);
    auto* view = makeView<XGUIDrawingComponent> (model, XGUI_MODE_EDIT);
    // The raw pointer is kept to compare identities later: leaving edit mode detaches the cover
    // but must not destroy it, and coming back attaches the same object again.
    auto* editing = view->editingCover.get();

    view->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
    EXPECT_EQ (editing->getParentComponent(), nullptr);
    EXPECT_FALSE (view->editingEnabled);

    // The same mode again leaves the stored flag alone.
    view->XsetGUIOperatingMode (XGUI_MODE_OPERATE, true);
    // The call above passes true for a mode that is already set. Since nothing changes, the flag
    // stays false, as the earlier call with false left it.
    EXPECT_FALSE (view->editingEnabled);

    view->XsetGUIOperatingMode (XGUI_MODE_EDIT, true);
    EXPECT_EQ (view->editingCover.get(), editing);
    EXPECT_EQ (editing->getParentComponent(), view);

    // The selection cover follows the same pattern as the editing cover: it is taken out of the
    // view on deselection and the same object is put back on the next selection.
    view->XsetSelectState (true);
    auto* selection = view->selectionCover.get();
    ASSERT_NE (selection, nullptr);
    EXPECT_EQ (selection->getParentComponent(), view);
    view->XsetSelectState (false);
    EXPECT_EQ (selection->getParentComponent(), nullptr);
    view->XsetSelectState (true);
    EXPECT_EQ (view->selectionCover.get(), selection);
    view->XsetSelectState (false);

    view->setSize (90, 70);
    EXPECT_EQ (editing->getBounds(), juce::Rectangle<int> (0, 0, 90, 70));
    // The selection cover has no parent at this point, so it has to be resized explicitly along
    // with the view. Otherwise the next selection would show a cover of the old 60 x 40 size.
    EXPECT_EQ (selection->getBounds(), juce::Rectangle<int> (0, 0, 90, 70));
}

TEST_F (XGUIDrawingViewsTest, MenuOffersTheFourEntriesOnlyWhereTheElementMayBeEdited)
{
    auto& model = drawing<XDrawingLabelComponent> (112100, 60, 20);
    auto* view = makeView<XGUIDrawingComponent> (model, XGUI_MODE_EDIT);

    juce::PopupMenu menu;
    EXPECT_TRUE (view->XpreparePopup (&menu));
    EXPECT_EQ (xDrawingViewsTestFind (menu, 41)->text, "Copy");
    EXPECT_EQ (xDrawingViewsTestFind (menu, 40)->text, "Delete");
    EXPECT_EQ (xDrawingViewsTestFind (menu, 42)->text, "Move to Top");
    EXPECT_EQ (xDrawingViewsTestFind (menu, 43)->text, "Move to Back");

    // The actions run in id order, 40 to 43, which is why the log below begins with delete
    // although the menu checks above begin with Copy.
    for (int id : { 40, 41, 42, 43 })
        view->XperformPopupAction (id);

    EXPECT_EQ (display.log, juce::StringArray ({ "delete", "copy", "top", "back" }));

    model.nonEditable = true;
    juce::PopupMenu locked;
    // XpreparePopup still returns true for a locked element. The lock shows only in the menu
    // staying empty, so a caller cannot read the return value as a sign that there are entries.
    EXPECT_TRUE (view->XpreparePopup (&locked));
    EXPECT_EQ (locked.getNumItems(), 0);

    // The lock is lifted first, so that operate mode alone has to account for the empty menu that
    // follows.
    model.nonEditable = false;
    view->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
    juce::PopupMenu operate;
    EXPECT_TRUE (view->XpreparePopup (&operate));
    EXPECT_EQ (operate.getNumItems(), 0);
}

//==============================================================================
TEST_F (XGUIDrawingViewsTest, ShapesAreHitNearTheirOutlineInEditModeOnly)
{
    // The view is twice as wide as high, so x is halved before measuring. With thickness 2 the
    // hits lie between distances 20 and 25, both ends excluded: (50, 4) is 21 from the centre and
    // hits, (50, 5) is 20 and misses, (50, 1) is 24 and hits, (50, 0) is 25 and misses. On the
    // horizontal axis (8, 25) gives 8 / 2 - 25 = -21, a hit, while (10, 25) gives -20, a miss.
    auto& ellipse = drawing<XDrawingEllipseComponent> (112104, 100, 50);
    ellipse.lineThickness = 2;
    auto* ellipseView = makeView<XGUIDrawingEllipseComponent> (ellipse, XGUI_MODE_EDIT);

    // Mapped onto a circle of radius 25: x' = x / 2 - 25, y' = y - 25.
    struct Point { int x, y; bool hit; };
    for (const auto& p : { Point { 50, 25, false }, Point { 50, 4, true }, Point { 50, 5, false }, Point { 50, 0, false },
                           Point { 50, 1, true }, Point { 8, 25, true }, Point { 0, 25, false }, Point { 10, 25, false } })
        EXPECT_EQ (ellipseView->hitTest (p.x, p.y), p.hit) << p.x << "," << p.y;

    auto& rectangle = drawing<XDrawingRectangleComponent> (112102, 60, 40);
    auto* rectangleView = makeView<XGUIDrawingRectangleComponent> (rectangle, XGUI_MODE_EDIT);

    // The band is four pixels deep measured from each side. On the left x = 4 hits and 5 misses;
    // on the right 60 - 56 = 4 hits and 60 - 55 = 5 misses. The same holds for the height of 40
    // with rows 36 and 35.
    for (const auto& p : { Point { 4, 20, true }, Point { 5, 20, false }, Point { 30, 4, true }, Point { 30, 5, false },
                           Point { 56, 20, true }, Point { 55, 20, false }, Point { 30, 36, true }, Point { 30, 35, false } })
        EXPECT_EQ (rectangleView->hitTest (p.x, p.y), p.hit) << p.x << "," << p.y;

    auto& filled = drawing<XDrawingRectangleComponent> (112102, 60, 40);
    filled.fillArea = true;
    // (30, 20) is the middle of the rectangle, far from any side, so only the filled area can make
    // it a hit.
    EXPECT_TRUE (makeView<XGUIDrawingRectangleComponent> (filled, XGUI_MODE_EDIT)->hitTest (30, 20));

    // Selecting makes the whole view hittable even without a fill, so a selected outline can be
    // grabbed in its middle. The state is not reset here and still applies when the mode is
    // changed further down.
    rectangleView->XsetSelectState (true);
    EXPECT_TRUE (rectangleView->hitTest (30, 20));

    auto& line = drawing<XDrawingLineComponent> (112103, 60, 20);
    line.lineThickness = 1;
    auto* lineView = makeView<XGUIDrawingLineComponent> (line, XGUI_MODE_EDIT);
    // The line runs along the middle of the height, y = 10. Row 13 is 3 away and hits; rows 14 and
    // 6 are 4 away on either side and miss.
    EXPECT_TRUE (lineView->hitTest (30, 13));
    EXPECT_FALSE (lineView->hitTest (30, 14));
    EXPECT_FALSE (lineView->hitTest (30, 6));

    // For these kinds nothing is painted on the middle row, yet the view is hit even at y = 0, ten
    // pixels off the middle, where the line tested above would miss. An element that shows nothing
    // can thus still be clicked in the editor.
    for (int kind : { 0, 17 })
    {
        line.lineType = kind;
        lineView->XobtainDataFromModel();
        EXPECT_TRUE (lineView->hitTest (30, 0)) << kind;
        EXPECT_EQ (paintView (*lineView).getPixelAt (30, 10).getAlpha(), 0) << kind;
    }

    // The element type is written out because the three pointers have different types, from which
    // no common list type could be deduced.
    for (auto* shape : std::initializer_list<XGUIDrawingComponent*> { ellipseView, rectangleView, lineView })
    {
        shape->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
        EXPECT_FALSE (shape->hitTest (0, 0));
        // This point was inside the bands while editing: for the ellipse (30, 4) maps to (-10,
        // -21), about 23.3 from the centre, and for the rectangle it is 4 from the top. Operate
        // mode has to overrule that, and the rectangle's selection too.
        EXPECT_FALSE (shape->hitTest (30, 4));
    }

    // In operate mode a click goes to whatever lies beneath.
    juce::Component page;
    page.setSize (200, 200);
    // getComponentAt looks only at visible components, so without this the page itself would not
    // be found.
    page.setVisible (true);
    page.addAndMakeVisible (*rectangleView);
    // (2, 2) lies in the rectangle's border band. Because its hitTest refuses the point, the
    // search falls through to the parent.
    EXPECT_EQ (page.getComponentAt (2, 2), &page);
    // The page is a local, so the view is taken out of it before the page is destroyed.
    page.removeChildComponent (rectangleView);
}

// Up to thickness 5 the head stays at 10 x 20. From there the width is twice and the length four
// times the thickness: 5 gives 10 and 20, so there is no jump at the boundary, and 8 gives 16 and
// 32.
TEST_F (XGUIDrawingViewsTest, ArrowHeadsGrowWithThicknessFromFive)
{
    struct Row { int thickness; float width, length; };

    for (const auto& r : { Row { 1, 10, 20 }, Row { 4, 10, 20 }, Row { 5, 10, 20 }, Row { 8, 16, 32 } })
        EXPECT_EQ (XGUIDrawingLineComponent::XarrowHeadSize (r.thickness), juce::Point<float> (r.width, r.length)) << r.thickness;
}

TEST_F (XGUIDrawingViewsTest, ShapesPaintInBodyAndBorderColours)
{
    // The border of 4 is drawn inside the bounds. Columns 0 to 3 are red and column 4 is the first
    // blue one; at the far corner 40 - 4 = 36 and 30 - 4 = 26 are where red begins again.
    auto& rectangle = drawing<XDrawingRectangleComponent> (112102, 40, 30);
    rectangle.fillArea = true;
    rectangle.lineThickness = 4;
    auto* view = makeView<XGUIDrawingRectangleComponent> (rectangle);
    const auto image = paintView (*view);
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (image.getPixelAt (3, 15).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (image.getPixelAt (4, 15).getARGB(), 0xFF0000FFu);
    EXPECT_EQ (image.getPixelAt (36, 26).getARGB(), 0xFFFF0000u);

    // The ellipse is not filled, so its centre stays transparent, as does the corner of the view
    // outside the curve. The check on the outline asks only for more than half opacity, because
    // the curve is anti-aliased.
    auto& ellipse = drawing<XDrawingEllipseComponent> (112104, 40, 30);
    auto* ellipseView = makeView<XGUIDrawingEllipseComponent> (ellipse);
    const auto outline = paintView (*ellipseView);
    EXPECT_EQ (outline.getPixelAt (20, 15).getAlpha(), 0);
    EXPECT_EQ (outline.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (outline.getPixelAt (20, 1).getAlpha(), 0x80);     // inset 1, size 39 x 29

    // Kind 2 carries its head on the right, kind 3 on the left.
    auto& line = drawing<XDrawingLineComponent> (112103, 100, 40);
    // Both probes are on row 17, three above the middle row 20 and so beside the shaft. The end
    // without a head proves that: it is fully transparent there, which leaves the head as the only
    // thing that can colour the other end.
    auto* lineView = makeView<XGUIDrawingLineComponent> (line);
    line.lineType = 2;
    lineView->XobtainDataFromModel();
    auto right = paintView (*lineView);
    EXPECT_GT (right.getPixelAt (85, 17).getAlpha(), 0x80);
    EXPECT_EQ (right.getPixelAt (15, 17).getAlpha(), 0);
    line.lineType = 3;
    lineView->XobtainDataFromModel();
    auto left = paintView (*lineView);
    EXPECT_GT (left.getPixelAt (15, 17).getAlpha(), 0x80);
    EXPECT_EQ (left.getPixelAt (85, 17).getAlpha(), 0);
}

//==============================================================================
TEST_F (XGUIDrawingViewsTest, ImageIsSqueezedOverTheWholeView)
{
    // A picture of 100 x 50 in a square view tells stretching from fitting. Kept in proportion it
    // would be 60 x 30 and, if centred, cover rows 15 to 44 only; the points below all lie outside
    // those rows and must still be lime.
    auto& image = drawing<XDrawingImageComponent> (112101, 60, 60);
    image.compBorderColourName = {};
    image.imageName = "wide.png";
    image.XsetImageData (xDrawingViewsTestPNG (100, 50, juce::Colours::lime));
    auto* view = makeView<XGUIDrawingImageComponent> (image);
    EXPECT_EQ (view->pictureWidth, 100);
    EXPECT_EQ (view->pictureHeight, 50);

    const auto painted = paintView (*view);

    for (auto p : { juce::Point<int> (1, 1), juce::Point<int> (58, 58), juce::Point<int> (30, 57), juce::Point<int> (57, 2) })
        EXPECT_EQ (painted.getPixelAt (p.x, p.y).getARGB(), 0xFF00FF00u) << p.toString();

    // The last row and column are reached too (resampled at the edge).
    EXPECT_GT (painted.getPixelAt (59, 59).getAlpha(), 0xE0);
}

// Three sources are told apart here. Bytes held by the model come first, then a resource found by
// the image's name, then the blank placeholder. A path that was merely stored in the model is not
// read from disk when the view is made.
TEST_F (XGUIDrawingViewsTest, PicturesComeFromTheProjectResourcesOrPlaceholderNeverFromANamedFile)
{
    // A readable local picture named by a project: opening it copies nothing in.
    auto local = scratch.getChildFile ("local.png");
    // The file is real and decodable, so when its bytes fail to turn up in the model the cause is
    // the rule and not an unreadable file.
    const auto red = xDrawingViewsTestPNG (8, 8, juce::Colours::red);
    ASSERT_TRUE (local.replaceWithData (red.getData(), red.getSize()));

    auto& named = drawing<XDrawingImageComponent> (112101, 40, 40);
    named.imageName = local.getFullPathName();
    auto* namedView = makeView<XGUIDrawingImageComponent> (named);
    EXPECT_TRUE (named.XgetImageData().isEmpty());
    // The expected width is taken from the decoded placeholder and not written as a number, so
    // replacing that picture does not break the test.
    EXPECT_EQ (namedView->pictureWidth, XGUIDrawingPicture::XdecodeResource (XGUIDrawingPicture::C_blankImageName).getWidth());

    // A name of no file is looked up as the resource at refresh.
    auto& logo = drawing<XDrawingImageComponent> (112101, 40, 40);
    // The resource is stored under the file name with its dot turned into an underscore, so
    // LogoWhiteOnBlack.png is found as LogoWhiteOnBlack_png. Its bytes also end up in the model,
    // hence the comparison of sizes.
    logo.imageName = "LogoWhiteOnBlack.png";
    auto* logoView = makeView<XGUIDrawingImageComponent> (logo);
    int size = 0;
    ASSERT_NE (BinaryData::getNamedResource ("LogoWhiteOnBlack_png", size), nullptr);
    EXPECT_EQ ((int) logo.XgetImageData().getSize(), size);
    EXPECT_TRUE (logoView->picture.isValid());

    // Bytes already held are shown even when the named file has gone.
    auto& held = drawing<XDrawingImageComponent> (112101, 40, 40);
    held.imageName = scratch.getChildFile ("gone.png").getFullPathName();
    // Width and height differ, so swapped dimensions would be noticed, and the size also tells
    // this picture from the placeholder.
    held.XsetImageData (xDrawingViewsTestPNG (3, 7, juce::Colours::red));
    auto* heldView = makeView<XGUIDrawingImageComponent> (held);
    EXPECT_EQ (heldView->pictureWidth, 3);
    EXPECT_EQ (heldView->pictureHeight, 7);
}

// Loading takes two steps: the property call stores the name and sets imageReloadPending, and the
// next refresh reads the file. This is the path that assigning imageName directly, as in the test
// above, does not take.
TEST_F (XGUIDrawingViewsTest, ANameEditedInThePropertySheetReadsItsFileUpToTwoMegabytes)
{
    const auto png = xDrawingViewsTestPNG (5, 4, juce::Colours::red);
    struct Row { juce::int64 size; bool loads; };

    // The limit is inclusive: 2 x 1024 x 1024 = 2097152 bytes load, and a single byte more is
    // refused.
    for (const auto& row : { Row { 2097152, true }, Row { 2097153, false } })
    {
        // A PNG padded after its end chunk: decoders stop at IEND.
        juce::MemoryBlock bytes (png);
        // Passing true fills the added bytes with zeros, so the file's content is the same on each
        // run.
        bytes.setSize ((size_t) row.size, true);
        auto file = scratch.getChildFile ("big" + juce::String (row.size) + ".png");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        auto& image = drawing<XDrawingImageComponent> (112101, 40, 40);
        auto* view = makeView<XGUIDrawingImageComponent> (image);
        juce::var name (file.getFullPathName());
        ASSERT_TRUE (view->XupdatePropertyAttributes (KPROP_IMAGE_FILE_NAME, name));
        EXPECT_TRUE (image.imageReloadPending);
        view->XobtainDataFromModel();
        // The model keeps the file whole, padding included, so the size equals the file's and not
        // that of the small PNG at its start. A refused file leaves the fresh model empty.
        EXPECT_EQ ((juce::int64) image.XgetImageData().getSize(), row.loads ? row.size : 0) << row.size;
        EXPECT_EQ (view->pictureWidth, row.loads ? 5 : XGUIDrawingPicture::XdecodeResource ("BlankImage_png").getWidth());
    }

    // A failed reload shows the placeholder but keeps the project's bytes.
    auto& kept = drawing<XDrawingImageComponent> (112101, 40, 40);
    kept.XsetImageData (png);
    auto* keptView = makeView<XGUIDrawingImageComponent> (kept);
    // The address of the pixel data serves as the identity of the decoded picture. If the refresh
    // decoded again, the view would hold a new pixel buffer.
    const auto* decoded = keptView->picture.getPixelData();
    keptView->XobtainDataFromModel();
    EXPECT_EQ (keptView->picture.getPixelData(), decoded);     // the same bytes are not decoded again
    juce::var missing (scratch.getChildFile ("missing.png").getFullPathName());
    ASSERT_TRUE (keptView->XupdatePropertyAttributes (KPROP_IMAGE_FILE_NAME, missing));
    keptView->XobtainDataFromModel();
    EXPECT_EQ (kept.XgetImageData(), png);
    // The failed read does not clear the request, so the model's old bytes and the view's
    // placeholder differ while it is outstanding. Code that saves the project must go by the model
    // and not by what is on screen.
    EXPECT_TRUE (kept.imageReloadPending);
    EXPECT_EQ (keptView->pictureWidth, XGUIDrawingPicture::XdecodeResource ("BlankImage_png").getWidth());

    // A file that is no picture is not taken either.
    auto junk = scratch.getChildFile ("junk.png");
    // The file exists and is well under the size limit, so it is the content check that keeps its
    // bytes out of the model.
    ASSERT_TRUE (junk.replaceWithText ("not a picture"));
    auto& image = drawing<XDrawingImageComponent> (112101, 40, 40);
    auto* view = makeView<XGUIDrawingImageComponent> (image);
    juce::var name (junk.getFullPathName());
    view->XupdatePropertyAttributes (KPROP_IMAGE_FILE_NAME, name);
    view->XobtainDataFromModel();
    EXPECT_TRUE (image.XgetImageData().isEmpty());
}

// Sizes are checked from the header because decoding allocates for the claimed dimensions. At four
// bytes a pixel, 60000 x 60000 would need 14.4 billion bytes for an input of a few dozen. The log
// entry proves that the refusal came from the size and not from the missing image data.
TEST_F (XGUIDrawingViewsTest, PictureHeadersClaimingHugeSizesAreRefusedBeforeDecoding)
{
    XLogCapture log;
    // An 8-byte signature and an IHDR of 60000 x 60000 pixels, nothing else.
    const juce::uint8 bomb[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 8, 6, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_FALSE (XGUIDrawingPicture::Xdecode (bomb, sizeof (bomb)).isValid());
    EXPECT_TRUE (log.contains ("60000 x 60000"));
    // The length of 4 leaves out the literal's terminating zero. It is the beginning of a GIF
    // signature and nothing more, and must be turned down like the empty input below.
    EXPECT_FALSE (XGUIDrawingPicture::Xdecode ("GIF8", 4).isValid());
    EXPECT_FALSE (XGUIDrawingPicture::Xdecode (nullptr, 0).isValid());
}

//==============================================================================
TEST_F (XGUIDrawingViewsTest, LabelFillsTheViewOrStaysInsideItsBorder)
{
    // With a transparent border the label takes the full 80 x 30. A visible one moves it in by 2
    // on each side, which gives 80 - 4 = 76 by 30 - 4 = 26.
    auto& label = drawing<XDrawingLabelComponent> (112100, 80, 30);
    label.labelText = "Hello";
    label.compBorderColourName = "transparentBlack";
    auto* view = makeView<XGUIDrawingLabelComponent> (label, XGUI_MODE_EDIT);
    EXPECT_EQ (view->label.getBounds(), juce::Rectangle<int> (0, 0, 80, 30));
    EXPECT_EQ (view->label.getText(), "Hello");
    EXPECT_EQ (view->label.getJustificationType(), juce::Justification::centred);

    label.compBorderColourName = "red";
    label.compFontSize = 0;
    view->XobtainDataFromModel();
    EXPECT_EQ (view->label.getBounds(), juce::Rectangle<int> (2, 2, 76, 26));
    // Font heights are kept within 0.1 and 10000, so a size of 0 from the model becomes 0.1 and
    // 20000 becomes 10000, while ordinary values such as 15 pass unchanged.
    EXPECT_FLOAT_EQ (view->label.getFont().getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (XGUIDrawingLabelComponent::XfontHeight (15), 15.0f);
    EXPECT_FLOAT_EQ (XGUIDrawingLabelComponent::XfontHeight (20000), 10000.0f);

    // A refresh never writes back.
    label.modified = false;
    label.labelText = "Changed";
    view->XobtainDataFromModel();
    EXPECT_FALSE (label.modified);
}

TEST_F (XGUIDrawingViewsTest, DoubleClickOpensAMultiLineEditorThatCommitsIntoTheModel)
{
    auto& label = drawing<XDrawingLabelComponent> (112100, 120, 60);
    label.labelText = "One";
    auto* view = makeView<XGUIDrawingLabelComponent> (label, XGUI_MODE_EDIT);

    // The double click enters through the thumb action and not through the label, the label being
    // underneath the editing cover in this mode.
    view->XperformControlThumbAction (XCONTROL_THUMB_DOUBLE_CLICK, mouse (*view, 5.0f, 5.0f, left(), 2));
    auto* editor = view->label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isMultiLine());
    EXPECT_TRUE (editor->getReturnKeyStartsNewLine());

    editor->setText ("First");
    // Return inserts at the caret, so the caret has to be behind "First" for the line break to
    // land between the two words.
    editor->moveCaretToEnd();
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    editor->insertTextAtCaret ("Second");
    EXPECT_NE (view->label.getCurrentTextEditor(), nullptr);   // Return did not end the edit

    // The argument false means that the typed text is not discarded, which sends it through the
    // label into the model.
    view->label.hideEditor (false);
    EXPECT_EQ (label.labelText, "First\nSecond");
    EXPECT_TRUE (label.modified);
    // Index 0 is the back of the child order. After the edit the label must lie behind the editing
    // cover again, or it would take the clicks meant for moving and selecting.
    EXPECT_EQ (view->getIndexOfChildComponent (&view->label), 0);

    // A click elsewhere refreshes the view from the model while the editor
    // is still open: what was typed is kept, not thrown away.
    view->XperformControlThumbAction (XCONTROL_THUMB_DOUBLE_CLICK, mouse (*view, 5.0f, 5.0f, left(), 2));
    ASSERT_NE (view->label.getCurrentTextEditor(), nullptr);
    view->label.getCurrentTextEditor()->setText ("Typed");
    // The refresh must commit and close the open editor before it reads the model. The other way
    // round, the old text "First\nSecond" would replace "Typed".
    view->XobtainDataFromModel();
    EXPECT_EQ (view->label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (label.labelText, "Typed");
    EXPECT_EQ (view->label.getText(), "Typed");

    // Operate mode opens nothing.
    view->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
    // The handler is called on the view directly, so it has to check the mode itself and cannot
    // count on the cover being absent.
    view->xeditMouseDoubleClick (mouse (*view, 5.0f, 5.0f, left(), 2));
    EXPECT_EQ (view->label.getCurrentTextEditor(), nullptr);
}

//==============================================================================
TEST_F (XGUIDrawingViewsTest, PageButtonsTellTheirListenersOnRelease)
{
    // Declared ahead of the listeners, which keep a reference to it.
    juce::StringArray log;
    XDrawingViewsTestPageListener first (log, "first"), second (log, "second");

    auto& page = drawing<XDrawingPageButtonComponent> (112016, 80, 40);
    page.pageName = "Mixer";
    auto* pageView = makeView<XGUIDrawingPageButtonComponent> (page);
    auto& pageOut = drawing<XDrawingPageLogoutButtonComponent> (112022, 80, 40);
    auto* pageOutView = makeView<XGUIDrawingPageButtonComponent> (pageOut);
    auto& panelOut = drawing<XDrawingPanelLogoutButtonComponent> (112023, 80, 40);
    // The three views are held through one type so that a single loop can drive them. What they
    // send still depends on the model, as the log shows.
    auto* panelOutView = makeView<XGUIDrawingPageButtonComponent> (panelOut);

    for (auto* view : { pageView, pageOutView, panelOutView })
    {
        view->XaddPageButtonListener (&first);
        view->XaddPageButtonListener (&second);
        // Adding the same listener twice must neither notify it twice nor change its place. The
        // expected log has one entry per listener and button, with the later registered one,
        // second, coming first.
        view->XaddPageButtonListener (&first);
        view->mouseDown (mouse (*view, 5.0f, 5.0f, left()));
        EXPECT_TRUE (view->XisPressed());
        // Released outside: the request still goes out.
        view->mouseUp (mouse (*view, 500.0f, 5.0f, left()));
        EXPECT_FALSE (view->XisPressed());
    }

    EXPECT_EQ (log.joinIntoString ("|"), "second:page Mixer|first:page Mixer|second:page logout|first:page logout"
                                         "|second:panel logout|first:panel logout");

    // Without listeners a press only redraws.
    log.clear();
    auto& lonely = drawing<XDrawingPageButtonComponent> (112016, 80, 40);
    auto* lonelyView = makeView<XGUIDrawingPageButtonComponent> (lonely);
    lonelyView->mouseDown (mouse (*lonelyView, 5.0f, 5.0f, left()));
    lonelyView->mouseUp (mouse (*lonelyView, 5.0f, 5.0f, left()));
    EXPECT_TRUE (log.isEmpty());
}

// The steps build on one another: the name is cleared before the pressed colour is measured, and
// the button is released before the picture is painted.
TEST_F (XGUIDrawingViewsTest, PageButtonShowsCaptionPageNamePictureAndPressedCover)
{
    auto& page = drawing<XDrawingPageButtonComponent> (112016, 80, 40);
    page.pageName = "Mixer";
    page.compBorderColourName = {};
    auto* view = makeView<XGUIDrawingPageButtonComponent> (page);

    const auto blank = paintView (*view);
    EXPECT_EQ (blank.getPixelAt (40, 2).getARGB(), 0xFF0000FFu);

    // The caption falls back to the page name: some text pixels are black.
    auto hasInk = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getARGB() == 0xFF000000u)
                    return true;
        return false;
    };
    EXPECT_TRUE (hasInk (blank));
    // With no caption and no name left there is no ink, which also keeps text away from the centre
    // pixel that is sampled next.
    page.pageName = {};
    EXPECT_FALSE (hasInk (paintView (*view)));

    view->mouseDown (mouse (*view, 5.0f, 5.0f, left()));
    const auto pressed = paintView (*view).getPixelAt (40, 20);
    // The expected colour is worked out from the body and the cover constant. The tolerance of 2
    // per channel allows for rounding, since painting and overlaidWith need not blend in the same
    // way.
    const auto cover = juce::Colour (0xFF0000FFu).overlaidWith (XGUIConstant::C_controlButtonPressedCoverColour);
    EXPECT_NEAR (pressed.getRed(), cover.getRed(), 2);
    EXPECT_NEAR (pressed.getGreen(), cover.getGreen(), 2);
    EXPECT_NEAR (pressed.getBlue(), cover.getBlue(), 2);
    // Without the release the cover would still be drawn and would tint the lime picture checked
    // at the end.
    view->mouseUp (mouse (*view, 5.0f, 5.0f, left()));

    // Switching to an image button shows the picture without the body.
    page.buttonType = XDrawingPageButtonComponent::XIMAGE_BUTTON;
    page.XsetImageData (xDrawingViewsTestPNG (4, 4, juce::Colours::lime));
    view->XobtainDataFromModel();
    EXPECT_EQ (view->buttonType, 2);
    // The 4 x 4 picture must be scaled up to reach the middle of an 80 x 40 button, and it hides
    // the blue that was there before.
    EXPECT_EQ (paintView (*view).getPixelAt (40, 20).getARGB(), 0xFF00FF00u);
}

//==============================================================================
TEST_F (XGUIDrawingViewsTest, WebAreaPlacesItsBarButtons)
{
    auto& web = drawing<XDrawingWebBrowserComponent> (112105, 300, 200);
    auto* view = makeView<XGUIDrawingWebBrowserComponent> (web);

    for (auto& button : view->buttons)
        EXPECT_EQ (button, nullptr);

    // Asking for a button creates it even while the bar is hidden. It then has empty bounds, so it
    // exists without being seen or clicked.
    web.showBackButton = true;
    view->XobtainDataFromModel();
    ASSERT_NE (view->buttons[1], nullptr);
    EXPECT_TRUE (view->buttons[1]->getBounds().isEmpty());

    web.showMenuBar = true;
    view->XobtainDataFromModel();
    ASSERT_NE (view->buttons[0], nullptr);
    // The buttons are 25 square and 45 apart, and they end at 171 + 25 = 196, four above the
    // bottom of the 200 high view.
    EXPECT_EQ (view->buttons[0]->getBounds(), juce::Rectangle<int> (113, 171, 25, 25));
    EXPECT_EQ (view->buttons[1]->getBounds(), juce::Rectangle<int> (158, 171, 25, 25));

    web.compWidth = 70;
    view->XobtainDataFromModel();
    // The refresh brings the new width into the view's own fields. The bounds are then applied
    // here, so that the buttons are laid out for the narrow size.
    view->setBounds (view->compX, view->compY, view->compWidth, view->compHeight);
    // At width 300 this button starts 37 left of the middle, 150 - 37 = 113. At 70 the same offset
    // would give 35 - 37 = -2, so the start is held at 0, and the step to the next button shrinks
    // from 45 to 41.
    EXPECT_EQ (view->buttons[0]->getX(), 0);
    EXPECT_EQ (view->buttons[1]->getX(), 41);

    // Off and on again: a new button each time.
    web.showBackButton = false;
    view->XobtainDataFromModel();
    EXPECT_EQ (view->buttons[1], nullptr);
    EXPECT_EQ (view->getNumChildComponents(), 1);    // Home alone: operate mode has no cover
    web.showBackButton = true;
    view->XobtainDataFromModel();
    EXPECT_NE (view->buttons[1], nullptr);
}

TEST_F (XGUIDrawingViewsTest, WebAreaPaintsThePlaceholderInsideItsMargins)
{
    auto& web = drawing<XDrawingWebBrowserComponent> (112105, 300, 200);
    web.compColourName = "white";
    web.compBorderColourName = {};
    auto* view = makeView<XGUIDrawingWebBrowserComponent> (web);
    // An invalid picture would draw nothing in both the view and the expected image, and the
    // comparison would then prove nothing.
    ASSERT_TRUE (view->placeholder.isValid());

    // The placeholder as it should lie: over (2, 2, W - 4, H - 4) without the bar,
    // over (2, 2, W - 4, H - 34) with it.
    const auto expected = [view] (int pictureHeight)
    {
        juce::Image image (juce::Image::ARGB, 300, 200, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.drawImage (view->placeholder, 2, 2, 296, pictureHeight, 0, 0, view->placeholderWidth, view->placeholderHeight);
        return image;
    };

    const auto check = [] (const juce::Image& actual, const juce::Image& wanted, std::initializer_list<juce::Point<int>> points)
    {
        for (auto p : points)
            EXPECT_EQ (actual.getPixelAt (p.x, p.y).getARGB(), wanted.getPixelAt (p.x, p.y).getARGB()) << p.toString();
    };

    const auto off = paintView (*view);
    // The points sit on both sides of the edges. The area spans columns 2 to 297 and rows 2 to
    // 197, so (150, 197) is the last row inside and (150, 198) the first outside, as are columns 1
    // and 298.
    check (off, expected (196), { { 1, 100 }, { 2, 2 }, { 2, 100 }, { 297, 197 }, { 150, 197 }, { 150, 198 }, { 298, 100 } });
    // check compares two images with each other only, so the margin is also pinned to plain white
    // here.
    EXPECT_EQ (off.getPixelAt (1, 100).getARGB(), 0xFFFFFFFFu);

    web.showMenuBar = true;
    view->XobtainDataFromModel();
    auto bar = paintView (*view);
    // With the bar the picture is 166 high and ends at 2 + 166 = 168. Row 167 is therefore the
    // last one inside and 168 the first outside.
    check (bar, expected (166), { { 2, 2 }, { 297, 167 }, { 20, 167 }, { 20, 168 } });
}
