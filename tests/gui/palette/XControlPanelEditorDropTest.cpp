/*
 * Simulates drag-and-drop onto a control panel page and checks what the editor adds, where it
 * lands and which refusals bring up a message box. The fixture creates a page and its editor
 * through the object factory, and drop() sends a payload through the editor's two drop-target
 * calls and reports how the page's child count changed. Copy tests build widgets outside the page
 * with widget() and drag their twins. Other tests cover the hint painted on an empty page, the
 * side panels after the editor closes, and the switch between operate and edit mode. Message boxes
 * are read from the scripted presenter.
 */
#include "XPaletteTestSupport.h"

#include "../XScriptedDialogPresenter.h"

#include <XScopedObjectFactory.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/library/BinaryData.h>
#include <gui/editor/XControlPanelEditor.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/text/XLiteral.h>
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <base/parameters/XPropertyDataList.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUIDragableComponent.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/container/XModelRegistration.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/panel/XControlPanelContainer.h>
#include <model/project/XProjectPreset.h>
#include <model/widgets/XControlPresetButtonComponent.h>

namespace
{
    constexpr juce::uint32 xPanelDropDial = 112000;
    constexpr juce::uint32 xPanelDropLine = 70016;
    constexpr juce::uint32 xPanelDropGraph = 950002;    // PELMOR_ONLY in the palette catalogue

    struct XPanelDropTest : public ::testing::Test
    {
        XPanelDropTest()
        {
            // Registration comes ahead of the XcreateObject calls below, which ask for the page
            // and the editor by number.
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();

            for (auto* name : { "KavrelControlComponentConf_xml", "KavrelSystemComponentConf_xml" })
            {
                int size = 0;
                const char* shipped = BinaryData::getNamedResource (name, size);
                // The resource name picks the library: "KavrelControlComponentConf_xml" loads into
                // controlLibrary and the other name into systemComponentLibrary. Both branches are
                // cast to the base pointer because the conditional operator needs one common type.
                auto* library = juce::String (name).startsWith ("KavrelControl")
                                    ? (XObjectDefinitionLibrary*) &scope.libraries.manager.controlLibrary
                                    : (XObjectDefinitionLibrary*) &scope.libraries.manager.systemComponentLibrary;
                // A missing resource fails the expectation through the null test, and the short
                // circuit keeps the null pointer from reaching fromUTF8.
                EXPECT_TRUE (shipped != nullptr && library->XloadLibraryText (juce::String::fromUTF8 (shipped, size)));
            }

            // The cast gives null if the factory returns nothing or another type. EXPECT is used
            // because GoogleTest's ASSERT macros return from the function, which a constructor
            // does not allow.
            page.reset (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr, nullptr)));
            EXPECT_NE (page, nullptr);
            page->containerWidth = 800;
            page->containerHeight = 480;

            // The editor is created around the page, which stays owned by the fixture and
            // therefore has to outlive it.
            editor.reset (dynamic_cast<XControlPanelEditor*> (XBaseObject::XcreateObject (220003, nullptr, static_cast<XBaseObject*> (page.get()))));
            EXPECT_NE (editor, nullptr);
            editor->setBounds (0, 0, 800, 480);
            editor->XinstantiateContainerGUIComponent();
        }

        ~XPanelDropTest() override
        {
            // Dependents go first: twins were built on the models and the editor on the page. Left
            // to the members' own destruction, the models would go before the twins, since they
            // are declared last.
            twins.clear();
            models.clear();
            editor.reset();
            page.reset();
            XGUIConstant::XreleaseConstant();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            // The static pointer is cleared after the delete, because it lasts from one test to
            // the next and would otherwise dangle.
            delete XMouseMoveEventFilter::C_Singleton;
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        // Offers a payload at (x, y) and returns the number of children added. A result of -1
        // means the editor turned the drag down before any drop, while 0 means it took the drop
        // but added nothing. Whatever the payload points to must stay alive until the call
        // returns.
        int drop (XDragAndDropType kind, XDragPayload payload, int x, int y)
        {
            auto* data = new XDragAndDropData (kind);
            data->payload = payload;
            juce::var description (data);
            const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { x, y });

            // JUCE asks a target for its interest before it delivers a drop, so the helper keeps
            // that order and never calls itemDropped on a refused drag.
            if (! editor->isInterestedInDragSource (details))
                return -1;

            const int before = page->children.size();
            editor->itemDropped (details);
            return page->children.size() - before;
        }

        /** A widget of kind id at (x, y) elsewhere, with its twin. */
        XGUIDragableComponent* widget (juce::uint32 id, int x, int y)
        {
            // The model is created without a parent, so it does not count among the page's
            // children. The models array owns it and the twins array owns the returned view, so
            // callers must not delete either.
            auto* model = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject ((KavrelObjectID) id, nullptr, nullptr));
            EXPECT_NE (model, nullptr);
            model->compX = x;
            model->compY = y;
            model->compWidth = 60;
            model->compHeight = 40;
            models.add (model);
            return twins.add (new XGUIDragableComponent (model));
        }

        XPaletteScope scope;
        XScopedObjectFactory factory;
        XScriptedDialogPresenter presenter;
        // The page is declared before the editor, so even without the explicit resets the editor
        // would be destroyed first.
        std::unique_ptr<XControlPanelContainer> page;
        std::unique_ptr<XControlPanelEditor> editor;
        juce::OwnedArray<XGUIDragableComponent> twins;
        juce::OwnedArray<XBaseObject> models;
    };
}

TEST_F (XPanelDropTest, ControlsLandOnTheGridAndThePageRulesHold)
{
    ASSERT_FALSE (editor->XsupportsMainFamily());
    // The drop point goes down to the 10-pixel grid, not to the nearest line: 57 becomes 50, where
    // rounding would give 60, and 123 becomes 120.
    EXPECT_EQ (drop (DRAG_TYPE_CONTROL, XDefinitionLibraryManager::XgetDefinition (xPanelDropDial), 57, 123), 1);
    auto* dial = dynamic_cast<XSizableComponent*> (page->children.getLast());
    EXPECT_EQ (dial->compX, 50);
    EXPECT_EQ (dial->compY, 120);

    // The result is 0 and not -1: the drag is accepted as a control, and the object type is
    // refused at the drop, with a box that names it.
    EXPECT_EQ (drop (DRAG_TYPE_CONTROL, XDefinitionLibraryManager::XgetDefinition (xPanelDropGraph), 100, 100), 0);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes.back().message, "This control panel does not support the following object type: \n\n    - PAL_GRAPH");

    // Every third-party or Lua control is refused here; other kinds are not welcome.
    EXPECT_EQ (drop (DRAG_TYPE_3RD_PARTY_CONTROL, XDefinitionLibraryManager::XgetDefinition (xPanelDropDial), 10, 10), 0);
    EXPECT_EQ (drop (DRAG_TYPE_LUA_CONTROL, XDefinitionLibraryManager::XgetDefinition (xPanelDropDial), 10, 10), 0);
    EXPECT_EQ (presenter.boxes.size(), 3u);
    EXPECT_EQ (drop (DRAG_TYPE_DSP_MODULE, XDefinitionLibraryManager::XgetDefinition (xPanelDropDial), 10, 10), -1);
}

TEST_F (XPanelDropTest, AnEmptyPagesHintStaysWholeInsideThePage)
{
    ASSERT_TRUE (page->children.isEmpty());
    const auto hint = XLiteral::XgetGuardedText (349);
    // Whitespace is left out on both sides of the comparison, because wrapping may change how
    // spaces and line breaks are laid out but must not lose a letter.
    const int letters = hint.removeCharacters (" \t\n").length();

    const auto isHint = [] (juce::Colour c)
    {
        // The grey of the hint and its anti-aliased edges over the page.
        return c.getRed() == c.getGreen() && c.getGreen() == c.getBlue() && c.getRed() >= 100 && c.getRed() <= 200;
    };

    struct Size { int w, h; };

    // The widths shrink to force more wrapping. At 200 pixels the margins leave 180 for the text.
    for (const auto size : { Size { 800, 480 }, Size { 320, 480 }, Size { 200, 260 } })
    {
        SCOPED_TRACE (juce::String (size.w) + " x " + juce::String (size.h));
        editor->setSize (size.w, size.h);
        const auto area = editor->getLocalBounds().reduced (10);

        // Every letter laid out, inside the page's 10-pixel margin.
        auto glyphs = XControlPanelEditor::XlayOutHint (hint, area);
        int laidOut = 0;

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            laidOut += glyphs.getGlyph (i).isWhitespace() ? 0 : 1;

        EXPECT_EQ (laidOut, letters);
        // A glyph count of -1 takes all glyphs from index 0, and false leaves whitespace out, so a
        // trailing space cannot widen the box.
        const auto box = glyphs.getBoundingBox (0, -1, false);
        EXPECT_TRUE (area.toFloat().expanded (1.0f).contains (box)) << box.toString() << " in " << area.toString();   // a letter may lean a little

        // The painted page: grey text, and none in the right-hand margin.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), false);
        int inside = 0, margin = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                (x >= image.getWidth() - 8 ? margin : inside) += isHint (image.getPixelAt (x, y)) ? 1 : 0;

        // Requiring a good number of grey pixels keeps the test from passing on a blank page,
        // where the margin would be empty as well.
        EXPECT_GT (inside, 500);
        EXPECT_EQ (margin, 0);
    }
}

TEST_F (XPanelDropTest, AnEmptyPagesHintWrapsInThePartOfAWidePageItsWindowShows)
{
    ASSERT_TRUE (page->children.isEmpty());
    const auto hint = XLiteral::XgetGuardedText (349);
    // The hint's grey (128) and the darker of its edges; the edit grid's dots
    // are a lighter grey (150).
    const auto isHint = [] (juce::Colour c)
    {
        return c.getRed() == c.getGreen() && c.getGreen() == c.getBlue() && c.getRed() >= 100 && c.getRed() <= 140;
    };

    // A web page wider than its window, unscrolled and scrolled, at two zooms:
    // the hint reads whole in what the window shows from the page's left.
    struct Case { int viewWidth; float zoom; int scrolledBy; };

    for (const auto c : { Case { 500, 1.0f, 0 }, Case { 500, 1.0f, 200 }, Case { 500, 0.5f, 0 } })
    {
        SCOPED_TRACE (juce::String (c.viewWidth) + " at " + juce::String (c.zoom) + ", scrolled " + juce::String (c.scrolledBy));
        // The viewport and holder last for one pass while the editor belongs to the fixture, so
        // the end of the loop body has to take them apart.
        juce::Viewport view;
        juce::Component holder;
        view.setSize (c.viewWidth, 400);
        editor->setBounds (0, 0, 1280, 480);
        // The zoom is a transform on the editor, whose own bounds stay 1280 by 480. The holder
        // takes the scaled size, 640 by 240 at zoom 0.5, so the viewport scrolls over what is seen
        // on screen.
        editor->setTransform (juce::AffineTransform::scale (c.zoom));
        holder.setSize ((int) (1280 * c.zoom), (int) (480 * c.zoom));
        holder.addAndMakeVisible (*editor);
        // Passing false keeps the viewport from deleting the holder, which is a local variable.
        view.setViewedComponent (&holder, false);
        view.setViewPosition (c.scrolledBy, 0);

        // Converts the visible width from window pixels to the editor's coordinates. At zoom 0.5,
        // a visible width of 500 shows 1000 units of the page, and the hint area is then 980 wide.
        const int shown = (int) ((float) view.getMaximumVisibleWidth() / c.zoom);
        const auto area = editor->XgetHintArea();
        // The expected area does not depend on scrolledBy: it starts at x = 10 of the page in the
        // scrolled case too.
        EXPECT_EQ (area, juce::Rectangle<int> (10, 10, shown - 20, 460));

        const auto box = XControlPanelEditor::XlayOutHint (hint, area).getBoundingBox (0, -1, false);
        // The area ends at shown - 10, so this bound lets a letter lean out by one pixel.
        EXPECT_LE (box.getRight(), (float) (shown - 9));

        // The snapshot is taken in the editor's local coordinates at scale 1, so a pixel's x can
        // be compared directly with shown, whatever the zoom.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), false, 1.0f);
        int inside = 0, beyond = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                (x >= shown - 8 ? beyond : inside) += isHint (image.getPixelAt (x, y)) ? 1 : 0;

        EXPECT_GT (inside, 500);
        EXPECT_EQ (beyond, 0);

        // Undone from the outside in: the viewport lets go of the holder, then the holder of the
        // editor. Clearing the transform gives the check after the loop an unscaled editor.
        view.setViewedComponent (nullptr, false);
        holder.removeChildComponent (editor.get());
        editor->setTransform ({});
    }

    // Outside a scroll window the page's own width holds.
    editor->setBounds (0, 0, 1280, 480);
    EXPECT_EQ (editor->XgetHintArea(), juce::Rectangle<int> (10, 10, 1260, 460));
}

TEST_F (XPanelDropTest, APresetLeafMakesABoundPresetButton)
{
    XProjectPreset preset;
    preset.presetID = 3;
    preset.presetName = "Evening";
    // The payload is the preset itself and not a library definition, so the editor has to choose
    // the button type and set up its binding, which the checks below read back.
    ASSERT_EQ (drop (DRAG_TYPE_PRESET, &preset, 200, 200), 1);

    auto* button = dynamic_cast<XControlPresetButtonComponent*> (page->children.getLast());
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->objectID, 112012);
    EXPECT_EQ (button->presetID, 3);
    EXPECT_TRUE (button->toAllDevices);
    ASSERT_EQ (button->parameterIDs.size(), 1);
    auto* binding = dynamic_cast<XDSPKavrelParameterID*> (button->parameterIDs.getFirst());
    ASSERT_NE (binding, nullptr);
    EXPECT_EQ (binding->moduleDescription.moduleDefinitionName, "CPU____0");
    EXPECT_EQ ((int) binding->parameterDescription.dspModType, 7);
    EXPECT_EQ ((int) binding->parameterDescription.dspChannelID, 255);

    // A preset drop without a preset does nothing at all.
    EXPECT_EQ (drop (DRAG_TYPE_PRESET, nullptr, 200, 200), 0);
}

TEST_F (XPanelDropTest, CopiesOfWidgetsRefuseALineWithOneWarning)
{
    // The payload holds the twins, not their models. The line sits between two dials, so the
    // result of 2 shows that a refused item does not stop the ones after it.
    juce::Array<XBaseObject*, juce::DummyCriticalSection, 0> dragged;
    dragged.add (widget (xPanelDropDial, 100, 100));
    dragged.add (widget (xPanelDropLine, 200, 100));
    dragged.add (widget (xPanelDropDial, 100, 200));

    EXPECT_EQ (drop (DRAG_TYPE_COMPONENTS, &dragged, 405, 305), 2);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (presenter.boxes.back().message.endsWith ("Some control objects will not be added to this panel."));
    EXPECT_TRUE (presenter.boxes.back().message.contains ("DrawingLine"));

    // The group keeps its layout, its top-left at the snapped drop point.
    auto* first = dynamic_cast<XSizableComponent*> (page->children[0]);
    auto* second = dynamic_cast<XSizableComponent*> (page->children[1]);
    EXPECT_EQ (first->compX, 400);
    EXPECT_EQ (first->compY, 300);
    EXPECT_EQ (second->compY, 400);

    // The originals stay where they were.
    EXPECT_EQ (dynamic_cast<XSizableComponent*> (models[0])->compX, 100);
}

TEST_F (XPanelDropTest, AClosedEditorLeavesTheSidePanelsEmpty)
{
    ASSERT_EQ (drop (DRAG_TYPE_CONTROL, XDefinitionLibraryManager::XgetDefinition (xPanelDropDial), 57, 123), 1);
    editor->xupdatePropertyEditor (true);
    auto* sheet = XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay();
    auto* palette = XComponentSelectionPanel::XgetInstance()->XgetPalette();
    // Makes sure the sheet holds a selection or an editor first. Otherwise the checks for
    // emptiness after the close would pass without proving anything.
    ASSERT_FALSE (sheet->XgetSelection (0).isEmpty() && sheet->XgetEditor() == nullptr);
    ASSERT_NE (palette->XgetTreeView().getRootItem(), nullptr);

    // Closes the editor while both side panels are alive. The reset in the fixture's destructor
    // then finds nothing left to do.
    editor.reset();
    EXPECT_TRUE (sheet->XgetSelection (0).isEmpty());
    EXPECT_EQ (sheet->XgetEditor(), nullptr);
    EXPECT_TRUE (std::none_of (std::begin (sheet->propertyDataList.entries), std::end (sheet->propertyDataList.entries),
                               [] (const XPropertyData& entry) { return entry.present; }));
    EXPECT_EQ (palette->XgetTreeView().getRootItem(), nullptr);
}

TEST_F (XPanelDropTest, CopiesKeepTheirSpacingOffTheGrid)
{
    // Only the group's base point goes to the grid; the items keep their
    // distances to it, off the grid or not.
    juce::Array<XBaseObject*, juce::DummyCriticalSection, 0> dragged;
    dragged.add (widget (xPanelDropDial, 103, 100));
    dragged.add (widget (xPanelDropDial, 137, 164));

    // The base (103, 100) lands on (400, 300). The second dial is (34, 64) away from it and so
    // lands on (434, 364); snapping each item would have put it at (430, 360).
    ASSERT_EQ (drop (DRAG_TYPE_COMPONENTS, &dragged, 405, 305), 2);
    auto* first = dynamic_cast<XSizableComponent*> (page->children[0]);
    auto* second = dynamic_cast<XSizableComponent*> (page->children[1]);
    EXPECT_EQ (juce::Point<int> (first->compX, first->compY), juce::Point<int> (400, 300));
    EXPECT_EQ (juce::Point<int> (second->compX, second->compY), juce::Point<int> (434, 364));
}

TEST_F (XPanelDropTest, AWidgetBoundToTheMainFamilyStopsTheWholeCopy)
{
    juce::Array<XBaseObject*, juce::DummyCriticalSection, 0> dragged;
    // The unbound dial comes first on purpose: a copy that checked items one by one while adding
    // them would already have added this one, and the result would be 1 instead of 0.
    dragged.add (widget (xPanelDropDial, 100, 100));
    auto* bound = widget (xPanelDropDial, 200, 100);
    dragged.add (bound);

    auto* control = dynamic_cast<XControlBaseComponent*> (bound->model);
    ASSERT_NE (control, nullptr);
    // This binding is what sets the second dial apart from the first. Unlike the refused line,
    // which is skipped, it makes the editor reject the whole group with a single box.
    auto* binding = new XDSPKavrelParameterID();
    binding->dspType = 1;
    control->controlKind = 1;
    control->parameterIDs.add (binding);

    EXPECT_EQ (drop (DRAG_TYPE_COMPONENTS, &dragged, 10, 10), 0);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes.back().message, "This control panel does not support Pelmor based control components.");
}

TEST_F (XPanelDropTest, EditingSwitchesTheModeAndTheHintFollowsTheChildren)
{
    editor->XsetEditingState (false);
    EXPECT_EQ (editor->operatingMode, XGUI_MODE_OPERATE);
    // Outside edit mode the drag is refused at the interest check, hence -1, although the same
    // definition is accepted when editing.
    EXPECT_EQ (drop (DRAG_TYPE_CONTROL, XDefinitionLibraryManager::XgetDefinition (xPanelDropDial), 10, 10), -1);

    editor->XsetEditingState (true);
    EXPECT_EQ (editor->operatingMode, XGUI_MODE_EDIT);

    // Backgrounds: a named colour is painted in edit mode, transparent names are no colour.
    juce::String colour ("red"), image;
    editor->XcontainerBackgroundChangedHandler (colour, image);
    EXPECT_TRUE (editor->useBackgroundColour);
    EXPECT_TRUE (editor->opaqueBackground);
    // A transparent name still counts as a background colour, so useBackgroundColour stays set,
    // and only opaqueBackground drops. Clearing the name below is what resets useBackgroundColour.
    colour = "TransparentWhite";
    editor->XcontainerBackgroundChangedHandler (colour, image);
    EXPECT_TRUE (editor->useBackgroundColour);
    EXPECT_FALSE (editor->opaqueBackground);
    colour = {};
    editor->XcontainerBackgroundChangedHandler (colour, image);
    EXPECT_FALSE (editor->useBackgroundColour);
}
