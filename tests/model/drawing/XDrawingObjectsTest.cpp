/*
 * Checks how drawing objects are created, written to and read from XML, cloned, listed as property
 * rows and edited. Tests build objects with XmakeDrawing and a numeric id, set public fields
 * directly and then look at the result, as attribute text or through DrawingObjectsRows, which
 * keeps the property list as it was when constructed. The table of kinds drives the creation test,
 * and the other tests use ids that also appear in it. Several tests first give a field a value
 * other than the expected one, so an untouched field can't pass for a loaded one.
 */
#include "XDrawingTestSupport.h"

#include <model/drawing/XDrawingEllipseComponent.h>
#include <model/drawing/XDrawingImageComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingLineComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/drawing/XDrawingRectangleComponent.h>
#include <model/drawing/XDrawingWebBrowserComponent.h>

#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/schematic/XSchematicContainer.h>
#include <base/parameters/XPropertyDataList.h>

#include <typeinfo>

namespace
{
    /** Every drawing id with its class, view id, size and paste targets. */
    struct Kind
    {
        // One class can serve two ids: the ellipse is both 70017 and 112104, with the same view
        // id, size and paste targets. The id is therefore kept apart from the class name, and a
        // clone between the two keeps the target's own id.
        KavrelObjectID id;
        // Matched against the end of the runtime type name. The logout buttons have classes of
        // their own, so a factory that returned the plain page button for 112022 would fail here.
        const char* className;
        KavrelObjectID viewID;
        // Size of a newly made object, before any XML has been read into it.
        int width, height;
        // One bit per container kind, using the bits listed in
        // PasteTargetsAgainstEachContainerKind. 0x1db is 0xd9 plus 0x102, so the shapes and the
        // label may be pasted into two more kinds of container than the images, buttons and
        // browser.
        juce::uint32 pasteTargets;
    };

    // A new drawing kind needs a row here, since the creation test walks this table and would not
    // notice a missing one.
    const Kind drawingObjectsKinds[] = {
        {  70017, "XDrawingEllipseComponent",           501315,  60,  40, 0x1db },
        { 112104, "XDrawingEllipseComponent",           501315,  60,  40, 0x1db },
        {  70011, "XDrawingRectangleComponent",         501311,  60,  60, 0x1db },
        { 112102, "XDrawingRectangleComponent",         501311,  60,  60, 0x1db },
        {  70016, "XDrawingLineComponent",              501314,  60,  20, 0x1db },
        { 112103, "XDrawingLineComponent",              501314,  60,  20, 0x1db },
        {  70010, "XDrawingLabelComponent",             501304,  60,  20, 0x1db },
        { 112100, "XDrawingLabelComponent",             501304,  60,  20, 0x1db },
        {  70015, "XDrawingImageComponent",             501305,  60,  60, 0xd9 },
        { 112101, "XDrawingImageComponent",             501305,  60,  60, 0xd9 },
        { 112016, "XDrawingPageButtonComponent",        501307,  80,  40, 0xd9 },
        { 112022, "XDrawingPageLogoutButtonComponent",  501323,  80,  40, 0xd9 },
        { 112023, "XDrawingPanelLogoutButtonComponent", 501324,  80,  40, 0xd9 },
        { 112105, "XDrawingWebBrowserComponent",        501316, 300, 200, 0xd9 },
    };

    // typeid on a reference to a polymorphic object gives its dynamic type, so the result names
    // the class the factory really built even though the caller holds a base pointer. Compilers
    // put different text in front of the class name, which is why callers use endsWith and not
    // equality.
    juce::String classNameOf (const XBaseObject& object)
    {
        // The demangled name ends with the class name; compare the tail.
        return typeid (object).name();
    }

    /** The property rows an object reports: id -> (read-only, value). */
    struct DrawingObjectsRows
    {
        // The defaults are the state in which rows can be edited. The list is filled once, here,
        // so fields changed on the object afterwards don't show up; set them first or build a new
        // DrawingObjectsRows.
        DrawingObjectsRows (XBaseObject& object, bool editing = true, bool dragAndDrop = true)
        {
            // EXPECT and not ASSERT, because a fatal assertion contains a return statement that a
            // constructor can't compile.
            EXPECT_TRUE (object.XloadPropertyAttributes (list, editing, dragAndDrop));
        }

        // A row the object did not report counts as absent here. Test this before drawing
        // conclusions from readOnly or value, which read the entry without looking at present.
        bool has (KavrelPropertyID id) const              { return list.entries[id].present; }
        bool readOnly (KavrelPropertyID id) const         { return list.entries[id].readOnly; }
        // Returns a reference into list, so it must not outlive this object.
        const juce::var& value (KavrelPropertyID id) const { return list.entries[id].value; }

        XPropertyDataList list;
    };
}

//==============================================================================
TEST (XDrawingObjects, FactoryBuildsEveryKindWithItsViewSizeAndPasteTargets)
{
    for (const auto& k : drawingObjectsKinds)
    {
        // Adds the id to the message of a failure below, since all kinds share the same assertion
        // lines.
        SCOPED_TRACE (k.id);
        auto object = XmakeDrawing<XDrawingComponent> (k.id);
        // Fatal, because the following lines dereference the object. A kind that can't be built
        // therefore ends the test, and the rows after it are not checked.
        ASSERT_NE (object, nullptr);
        EXPECT_TRUE (classNameOf (*object).endsWith (k.className)) << classNameOf (*object);
        EXPECT_EQ (object->objectID, k.id);
        EXPECT_EQ (object->guiObjectID, k.viewID);
        EXPECT_EQ (object->compWidth, k.width);
        EXPECT_EQ (object->compHeight, k.height);
        EXPECT_EQ (object->allowedPasteTargets, k.pasteTargets);
        // The element starts with a line break, and DEF_ID is its first attribute. The id has to
        // be the one asked for, not the other id of the same class.
        EXPECT_TRUE (XelementTextOf (*object).startsWith ("\n<COMPONENT DEF_ID=\"" + juce::String ((int) k.id) + "\""));
    }
}

TEST (XDrawingObjects, PasteTargetsAgainstEachContainerKind)
{
    // Bit per container kind: project, DSP schematic, presets, touch page,
    // computer page, mini and CAN pages, web page, Lua and main-family pages,
    // control-logic schematic, wall-controller page.
    struct Target { const char* kind; juce::uint32 bit; bool shapes; bool panelObjects; };
    // Shapes and panel objects differ in two rows, the two schematics, which take shapes but no
    // panel objects. The project and schematic bits come from the container classes themselves, so
    // a mask changed there without the drawing side fails here; the page bits are literals.
    const Target targets[] = {
        { "project",                 XProjectContainer::C_pasteMask,          true,  true  },
        { "DSP schematic",           XSchematicContainer::C_pasteMask,        true,  false },
        { "project presets",         0x4,                                     false, false },
        { "touch page",              0x8,                                     true,  true  },
        { "computer page",           0x10,                                    true,  true  },
        { "mini and CAN pages",      0x20,                                    false, false },
        { "web page",                0x40,                                    true,  true  },
        { "Lua and main pages",      0x80,                                    true,  true  },
        { "control-logic schematic", XControlSchematicContainer::C_pasteMask, true,  false },
        { "wall-controller page",    0x200,                                   false, false },
    };

    for (const auto& t : targets)
    {
        SCOPED_TRACE (t.kind);
        // The masks are tested bit by bit, so a failure names the container kind that went wrong
        // instead of showing two unequal numbers.
        EXPECT_EQ ((XDrawingComponent::C_shapePasteTargets & t.bit) != 0, t.shapes);
        EXPECT_EQ ((XDrawingComponent::C_panelPasteTargets & t.bit) != 0, t.panelObjects);
    }
}

//==============================================================================
TEST (XDrawingObjects, ElementIsOneComponentWithTheAttributesInOrder)
{
    // The fields set here differ from a fresh ellipse, while width, height and the colours keep
    // their defaults. The expected text thus shows both that set values are written and that
    // default sizes and colours are not left out.
    auto ellipse = XmakeDrawing<XDrawingEllipseComponent> (70017);
    ellipse->componentID = 4;
    ellipse->compX = 10;
    ellipse->compY = 20;
    ellipse->fillArea = true;
    // A negative thickness is written as it stands, not clamped.
    ellipse->lineThickness = -2;

    const auto text = XelementTextOf (*ellipse);
    // Compared as a whole string, so the order of attributes, the upper-case TRUE and the line
    // breaks are all part of the format. Adding an attribute to the base element breaks this line
    // on purpose.
    EXPECT_EQ (text, "\n<COMPONENT DEF_ID=\"70017\" COMP_ID=\"4\" X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"40\""
                     " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\""
                     " LINE_THICKNESS=\"-2\" FILL_AREA=\"TRUE\">\n</COMPONENT>");
    EXPECT_NE (juce::parseXML (text), nullptr);

    // The helper gets the complete write as a callback, so it can run it on streams of its own.
    // The lambda passes on the result of XupdateXML, which is how a failed write becomes visible
    // to the helper.
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return ellipse->XupdateXML (&out, true, false, false); });
}

TEST (XDrawingObjects, ShapesReadTheirAttributesAsTheFileGivesThem)
{
    struct Case { const char* attributes; int thickness; bool fill; };
    // Absent and unreadable are different cases: no LINE_THICKNESS gives 1, but "abc" gives 0.
    // FILL_AREA is case-sensitive, so "true" reads as false.
    const Case cases[] = {
        { "",                                          1, false },   // absent: thickness 1, not filled
        { " LINE_THICKNESS=\"3px\" FILL_AREA=\"TRUE\"", 3, true  },   // leading integer
        { " LINE_THICKNESS=\"abc\" FILL_AREA=\"true\"", 0, false },   // no number: 0; flag exactly "TRUE"
        { " LINE_THICKNESS=\"-7\"",                    -7, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto element = XelementWith (c.attributes);

        auto ellipse = XmakeDrawing<XDrawingEllipseComponent> (70017);
        auto rectangle = XmakeDrawing<XDrawingRectangleComponent> (70011);
        // Start from values the load must replace. In the first case thickness goes from 9 to 1
        // and the fill from true to false, so loading has to reset a field whose attribute is
        // absent, not just skip it.
        ellipse->lineThickness = rectangle->lineThickness = 9;
        ellipse->fillArea = rectangle->fillArea = ! c.fill;

        EXPECT_TRUE (ellipse->XloadXMLAttribute (element.get()));
        EXPECT_TRUE (rectangle->XloadXMLAttribute (element.get()));
        EXPECT_EQ (ellipse->lineThickness, c.thickness);
        EXPECT_EQ (rectangle->lineThickness, c.thickness);
        EXPECT_EQ (ellipse->fillArea, c.fill);
        EXPECT_EQ (rectangle->fillArea, c.fill);
    }

    // An unfilled shape writes no FILL_AREA; the thickness always.
    auto rectangle = XmakeDrawing<XDrawingRectangleComponent> (112102);
    // endsWith is the actual check that FILL_AREA is missing, because that attribute follows the
    // thickness when it is written.
    EXPECT_TRUE (XattributesOf (*rectangle).endsWith (" LINE_THICKNESS=\"1\""));
    XexpectRoundTrip (*rectangle);

    auto line = XmakeDrawing<XDrawingLineComponent> (112103);
    // 9 is there to be overwritten: without LINE_TYPE the load must bring the type back to 1.
    line->lineType = 9;
    line->XloadXMLAttribute (XelementWith (" LINE_THICKNESS=\"4\"").get());
    EXPECT_EQ (line->lineType, 1);   // absent LINE_TYPE: a horizontal line
    EXPECT_EQ (line->lineThickness, 4);
    line->lineType = 12;
    EXPECT_TRUE (XattributesOf (*line).endsWith (" LINE_THICKNESS=\"4\" LINE_TYPE=\"12\""));
    XexpectRoundTrip (*line);
}

TEST (XDrawingObjects, LabelTextsAreEscapedAndOlderNamesRead)
{
    auto label = XmakeDrawing<XDrawingLabelComponent> (112100);
    // This search string is also part of DYNAMIC_LABEL_TEXT, so the one check shows that neither
    // text is written while empty.
    EXPECT_FALSE (XattributesOf (*label).contains ("LABEL_TEXT"));

    // Contains the three characters that need escaping inside a quoted attribute. The plain text
    // must come back after rereading, so escaping happens once on writing and is undone once on
    // reading.
    label->labelText = "Gain < 3 & \"more\"";
    label->dynamicLabelText = "In #i";
    EXPECT_TRUE (XattributesOf (*label).endsWith (" LABEL_TEXT=\"Gain &lt; 3 &amp; &quot;more&quot;\""
                                                  " DYNAMIC_LABEL_TEXT=\"In #i\""));
    auto reread = XexpectRoundTrip (*label);
    EXPECT_EQ (reread->labelText, "Gain < 3 & \"more\"");
    EXPECT_EQ (reread->dynamicLabelText, "In #i");

    struct Case { const char* attributes; const char* text; };
    // LABEL_TEXT wins when it has text. An empty one counts as missing, so the second case takes
    // "X" from NAME.
    const Case cases[] = {
        { " NAME=\"Gain\"",                   "Gain" },   // older element
        { " LABEL_TEXT=\"\" NAME=\"X\"",      "X" },      // empty text falls back to NAME
        { " LABEL_TEXT=\"Y\" NAME=\"X\"",     "Y" },
        { "",                                 "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto older = XmakeDrawing<XDrawingLabelComponent> (70010);
        older->XloadXMLAttribute (XelementWith (c.attributes).get());
        EXPECT_EQ (older->labelText, c.text);

        // Written back as LABEL_TEXT, never as NAME.
        const auto written = XattributesOf (*older);
        // The leading space makes this match a whole attribute name, not the end of a longer one.
        EXPECT_FALSE (written.contains (" NAME="));
        // Both sides must agree. For "Gain" the attribute has to be there; for the empty text even
        // LABEL_TEXT with an empty value must not be written.
        EXPECT_EQ (written.contains (" LABEL_TEXT=\"" + juce::String (c.text) + "\""), juce::String (c.text).isNotEmpty());
    }
}

TEST (XDrawingObjects, PageButtonWritesItsFieldsOnlyWhenSet)
{
    auto button = XmakeDrawing<XDrawingPageButtonComponent> (112016);
    // The run from HEIGHT to SYS has no gaps, which proves that a fresh button writes neither page
    // name, label nor image name.
    EXPECT_TRUE (XattributesOf (*button).endsWith (" HEIGHT=\"40\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\""
                                                   " TEXT_COLOR=\"white\" BUTTON_TYPE=\"1\" SYS=\"TRUE\""));

    // Type 0 and a false systemImage are the values that leave no attribute behind, so the text
    // now ends with the image name.
    button->buttonType = 0;
    button->pageName = "Main & Co";
    button->buttonLabel = "<Go>";
    button->imageName = "pics/a.png";
    button->systemImage = false;
    EXPECT_TRUE (XattributesOf (*button).endsWith (" PAGE_NAME=\"Main &amp; Co\" NAME=\"&lt;Go&gt;\" IMAGE=\"pics/a.png\""));

    // Type 0 is not written and reads back as a text button.
    auto reread = XmakeDrawing<XDrawingPageButtonComponent> (112016);
    // The button is reread by hand and compared field by field, because type 0 does not survive
    // saving: it is written as nothing and read as 1. The fresh button starts with systemImage
    // true, so false at the end shows that a missing SYS is read as false.
    reread->XloadXMLAttribute (XelementWith (XattributesOf (*button)).get());
    EXPECT_EQ (reread->buttonType, 1);
    EXPECT_EQ (reread->pageName, "Main & Co");
    EXPECT_EQ (reread->buttonLabel, "<Go>");
    EXPECT_EQ (reread->imageName, "pics/a.png");
    EXPECT_FALSE (reread->systemImage);
}

TEST (XDrawingObjects, WebBrowserWritesEachFlagForItself)
{
    auto browser = XmakeDrawing<XDrawingWebBrowserComponent> (112105);
    const auto fresh = XattributesOf (*browser);
    // One prefix covers the address and the four flags, so a fresh browser must write none of
    // them.
    EXPECT_FALSE (fresh.contains ("WEB_"));
    XexpectRoundTrip (*browser);

    // The back flag without the bar: kept, shown false and read-only, written back.
    browser->XloadXMLAttribute (XelementWith (" WEB_BACK=\"TRUE\" WEB_URL=\"http://h/?a=1&amp;b=2\"").get());
    EXPECT_FALSE (browser->showMenuBar);
    EXPECT_TRUE (browser->showBackButton);
    EXPECT_EQ (browser->homeUrl, "http://h/?a=1&b=2");

    const DrawingObjectsRows rows (*browser);
    // The row shows false although showBackButton is true, because the menu bar is off. The row is
    // a view of the flag, so it must not be used to decide what gets saved.
    EXPECT_EQ (rows.value (KPROP_BACK_BUTTON), juce::var (false));
    EXPECT_TRUE (rows.readOnly (KPROP_BACK_BUTTON));
    EXPECT_FALSE (rows.readOnly (KPROP_SHOW_MENU_BAR));
    EXPECT_TRUE (XattributesOf (*browser).endsWith (" WEB_URL=\"http://h/?a=1&amp;b=2\" WEB_BACK=\"TRUE\""));

    // The back flag is still true from the load above, so all four flags are now on and appear in
    // their fixed order: menu, reload, back, forward.
    browser->showMenuBar = browser->showReloadButton = browser->showForwardButton = true;
    EXPECT_TRUE (XattributesOf (*browser).endsWith (" WEB_MENU=\"TRUE\" WEB_RELOAD=\"TRUE\" WEB_BACK=\"TRUE\" WEB_FORWARD=\"TRUE\""));
    XexpectRoundTrip (*browser);
}

//==============================================================================
TEST (XDrawingObjects, CloneCopiesOwnFieldsOnlyIntoTheSameKind)
{
    // Opened before the first clone and kept for the whole test. Its lines add up, so each
    // expected message has to name a different class to prove anything.
    XLogCapture log (XLOG_ERROR);

    auto ellipse = XmakeDrawing<XDrawingEllipseComponent> (70017);
    ellipse->compX = 30;
    ellipse->lineThickness = 5;
    ellipse->fillArea = true;

    // Same class, other id. What decides whether the own fields are copied is the class, so 70017
    // may be cloned into 112104.
    auto otherEllipse = XmakeDrawing<XDrawingEllipseComponent> (112104);
    ellipse->XobjectClone (otherEllipse.get(), true);
    EXPECT_EQ (otherEllipse->compX, 30);
    EXPECT_EQ (otherEllipse->lineThickness, 5);
    EXPECT_TRUE (otherEllipse->fillArea);
    EXPECT_EQ (otherEllipse->objectID, 112104);   // the target keeps its kind

    // Into a rectangle: the common part only, and a log line.
    auto rectangle = XmakeDrawing<XDrawingRectangleComponent> (70011);
    // The base part is copied before the ellipse part finds the wrong class: X becomes 30, yet the
    // thickness stays at the rectangle's own 1. A failed clone thus leaves a partly changed
    // target.
    ellipse->XobjectClone (rectangle.get(), true);
    EXPECT_EQ (rectangle->compX, 30);
    EXPECT_EQ (rectangle->lineThickness, 1);
    EXPECT_TRUE (log.contains ("XDrawingEllipseComponent::XobjectClone: Invalid object type!"));

    // A null target is reported by a base class under its own name and must not crash.
    ellipse->XobjectClone (nullptr, true);
    EXPECT_TRUE (log.contains ("XExpandableComponent::XobjectClone: Invalid object type!"));

    auto line = XmakeDrawing<XDrawingLineComponent> (70016);
    line->lineType = 14;
    line->lineThickness = 3;
    auto otherLine = XmakeDrawing<XDrawingLineComponent> (70016);
    line->XobjectClone (otherLine.get(), true);
    EXPECT_EQ (otherLine->lineType, 14);
    EXPECT_EQ (otherLine->lineThickness, 3);

    auto label = XmakeDrawing<XDrawingLabelComponent> (70010);
    label->labelText = "A";
    label->dynamicLabelText = "#o";
    auto otherLabel = XmakeDrawing<XDrawingLabelComponent> (112100);
    label->XobjectClone (otherLabel.get(), true);
    EXPECT_EQ (otherLabel->labelText, "A");
    EXPECT_EQ (otherLabel->dynamicLabelText, "#o");
    // The line is a valid drawing object but not a label, so the label part has to refuse it.
    label->XobjectClone (line.get(), true);
    EXPECT_TRUE (log.contains ("XDrawingLabelComponent::XobjectClone: Invalid object type!"));
}

TEST (XDrawingObjects, PageButtonAndBrowserClonesLeaveTheTargetsFlags)
{
    XLogCapture log (XLOG_ERROR);

    // Every field set here differs from a fresh button, so the loop below can tell copied fields
    // from those left alone.
    auto imageButton = XmakeDrawing<XDrawingPageButtonComponent> (112016);
    imageButton->buttonType = 2;
    imageButton->pageName = "P";
    imageButton->buttonLabel = "L";
    imageButton->imageName = "b.png";
    imageButton->XsetImageData (juce::MemoryBlock ("xyz", 3));
    imageButton->systemImage = false;

    // Into a fresh button, and into a logout button: names only.
    auto fresh = XmakeDrawing<XDrawingPageButtonComponent> (112016);
    auto logout = XmakeDrawing<XDrawingPageLogoutButtonComponent> (112022);

    // The cast gives both list entries the same pointer type, which the braced list needs. The
    // pointers don't own anything; fresh and logout keep the objects alive.
    for (XDrawingPageButtonComponent* target : { fresh.get(), static_cast<XDrawingPageButtonComponent*> (logout.get()) })
    {
        imageButton->XobjectClone (target, true);
        // Type, picture bytes and the system flag still have the target's fresh values: 1, empty
        // and true. An image button with type 2 therefore clones into a text button that still
        // carries the name b.png.
        EXPECT_EQ (target->buttonType, 1);
        EXPECT_EQ (target->pageName, "P");
        EXPECT_EQ (target->buttonLabel, "L");
        EXPECT_EQ (target->imageName, "b.png");
        EXPECT_TRUE (target->XgetImageData().isEmpty());
        EXPECT_TRUE (target->systemImage);
    }

    // The logout button hides row 21 but still writes the page name.
    const DrawingObjectsRows rows (*logout);
    // Hiding a row affects the property list alone. The name P arrived by cloning and is saved,
    // even though this button offers no row to see it.
    EXPECT_FALSE (rows.has (KPROP_SCREEN_NAME));
    EXPECT_TRUE (XattributesOf (*logout).contains (" PAGE_NAME=\"P\""));

    auto browser = XmakeDrawing<XDrawingWebBrowserComponent> (112105);
    browser->homeUrl = "http://a";
    browser->showMenuBar = browser->showBackButton = browser->showForwardButton = browser->showReloadButton = true;
    auto freshBrowser = XmakeDrawing<XDrawingWebBrowserComponent> (112105);
    browser->XobjectClone (freshBrowser.get(), true);
    // As with the button, the text is copied and the flags stay with the target.
    EXPECT_EQ (freshBrowser->homeUrl, "http://a");
    EXPECT_FALSE (freshBrowser->showMenuBar || freshBrowser->showBackButton
                  || freshBrowser->showForwardButton || freshBrowser->showReloadButton);

    // Tried in both directions, since each class does its own check of the target and logs under
    // its own name.
    browser->XobjectClone (fresh.get(), true);
    EXPECT_TRUE (log.contains ("XDrawingWebBrowserComponent::XobjectClone: Invalid object type!"));
    fresh->XobjectClone (browser.get(), true);
    EXPECT_TRUE (log.contains ("XDrawingPageButtonComponent::XobjectClone: Invalid object type!"));
}

//==============================================================================
TEST (XDrawingObjects, OwnRowsFollowTheBaseRowsReadOnlyRule)
{
    struct Case { bool editing, dragAndDrop, nonEditable, readOnly; };
    // Rows can be edited only when editing and drag-and-drop are both on and the object is not
    // locked. Each of the last three cases breaks exactly one of these conditions.
    const Case cases[] = {
        { true,  true,  false, false },
        { true,  false, false, true  },
        { false, true,  false, true  },
        { true,  true,  true,  true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.editing ? "editing " : "") + (c.dragAndDrop ? "dnd " : "") + (c.nonEditable ? "locked" : ""));

        auto ellipse = XmakeDrawing<XDrawingEllipseComponent> (70017);
        auto line = XmakeDrawing<XDrawingLineComponent> (70016);
        auto label = XmakeDrawing<XDrawingLabelComponent> (70010);
        auto image = XmakeDrawing<XDrawingImageComponent> (70015);
        // Must come before the rows are built below, because they record the read-only state at
        // construction.
        ellipse->nonEditable = line->nonEditable = label->nonEditable = image->nonEditable = c.nonEditable;

        const DrawingObjectsRows e (*ellipse, c.editing, c.dragAndDrop), l (*line, c.editing, c.dragAndDrop);
        const DrawingObjectsRows t (*label, c.editing, c.dragAndDrop), i (*image, c.editing, c.dragAndDrop);

        // X is a row of the base class and serves as the reference; the rows the drawing classes
        // add must give the same answer.
        EXPECT_EQ (e.readOnly (KPROP_X), c.readOnly);
        EXPECT_EQ (e.readOnly (KPROP_LINE_THICKNESS), c.readOnly);
        EXPECT_EQ (e.readOnly (KPROP_FILL_AREA), c.readOnly);
        EXPECT_EQ (l.readOnly (KPROP_LINE_TYPE), c.readOnly);
        EXPECT_EQ (t.readOnly (KPROP_LABEL_TEXT), c.readOnly);
        EXPECT_EQ (i.readOnly (KPROP_IMAGE_FILE_NAME), c.readOnly);
    }

    auto line = XmakeDrawing<XDrawingLineComponent> (70016);
    line->lineType = 7;
    const DrawingObjectsRows rows (*line);
    EXPECT_EQ (rows.value (KPROP_LINE_TYPE), juce::var (7));
    EXPECT_EQ (rows.value (KPROP_LINE_THICKNESS), juce::var (1));
    EXPECT_EQ (rows.list.entries[KPROP_LINE_TYPE].optionNames.size(), 16);
    // Option values start at 1 while indexes start at 0, so type 7 is found at index 6. Code that
    // uses the stored type as an index would show the neighbouring entry.
    EXPECT_EQ (rows.list.entries[KPROP_LINE_TYPE].optionNames[6], "Vertical with down arrow");
    EXPECT_EQ (rows.list.entries[KPROP_LINE_TYPE].optionValues[6], 7);
    EXPECT_FALSE (rows.has (KPROP_FILL_AREA));
}

TEST (XDrawingObjects, PageButtonRowsFollowItsType)
{
    struct Case { KavrelObjectID id; int type; bool screenName, label, imageName; };
    // The type picks the second row: 1 shows the label, 2 the image name and 3 neither. Whether
    // the screen name appears depends on the id, not the type, as the two logout ids show.
    const Case cases[] = {
        { 112016, 1, true,  true,  false },
        { 112016, 2, true,  false, true  },
        { 112016, 3, true,  false, false },   // an unknown type from a file
        { 112022, 1, false, true,  false },
        { 112023, 2, false, false, true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.id) + " type " + juce::String (c.type));
        // The logout ids are held through the page button class they derive from, so one loop
        // covers them all.
        auto button = XmakeDrawing<XDrawingPageButtonComponent> (c.id);
        button->buttonType = c.type;
        const DrawingObjectsRows rows (*button);
        EXPECT_TRUE (rows.has (KPROP_PAGE_BUTTON_TYPE));
        EXPECT_EQ (rows.has (KPROP_SCREEN_NAME), c.screenName);
        EXPECT_EQ (rows.has (KPROP_BUTTON_LABEL), c.label);
        EXPECT_EQ (rows.has (KPROP_BUTTON_IMAGE_NAME), c.imageName);
    }
}

TEST (XDrawingObjects, EditsTakenMarkModifiedAndUnchangedFlagsAreRefused)
{
    // Declared first so that it is destroyed last, after the objects whose edits may rely on
    // JUCE's GUI and message system.
    juce::ScopedJuceInitialiser_GUI messageThread;

    struct Case
    {
        const char* what;
        // Holds a factory and not an object, so each case edits a fresh object and no edit can
        // influence the next case.
        std::function<std::unique_ptr<XDrawingComponent>()> make;
        KavrelPropertyID id;
        juce::var value;
        bool taken;
    };

    auto make = [] (KavrelObjectID id)
    {
        // The id is captured by value because the inner lambda is called after make has returned.
        return [id] { return XmakeDrawing<XDrawingComponent> (id); };
    };

    // Setting an equal value is not treated alike everywhere: fill area and home address accept it
    // and mark the object modified, while button type and menu bar refuse it. An edit may also be
    // taken without an editable row: 112022 accepts a screen name it doesn't show.
    const Case cases[] = {
        { "fill area to its own value",   make (70017),  KPROP_FILL_AREA,        false,        true  },
        { "rectangle thickness",          make (70011),  KPROP_LINE_THICKNESS,   4,            true  },
        { "line type",                    make (70016),  KPROP_LINE_TYPE,        5,            true  },
        { "line fill is not a row",       make (70016),  KPROP_FILL_AREA,        true,         false },
        { "label text",                   make (70010),  KPROP_LABEL_TEXT,       "T",          true  },
        { "button type unchanged",        make (112016), KPROP_PAGE_BUTTON_TYPE, 1,            false },
        { "button type changed",          make (112016), KPROP_PAGE_BUTTON_TYPE, 2,            true  },
        { "button screen name",           make (112022), KPROP_SCREEN_NAME,      "P",          true  },
        { "home url to its own value",    make (112105), KPROP_HOME_URL,         "",           true  },
        { "menu bar unchanged",           make (112105), KPROP_SHOW_MENU_BAR,    false,        false },
        { "back button",                  make (112105), KPROP_BACK_BUTTON,      true,         true  },
        { "browser label is not a row",   make (112105), KPROP_LABEL_TEXT,       "T",          false },
        { "base row",                     make (112105), KPROP_FONT_SIZE,        9,            true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto object = c.make();
        // Cleared first, so that a true afterwards can come only from the edit.
        object->modified = false;
        // The cases are const, so the edit works on a copy of its own.
        auto value = c.value;
        EXPECT_EQ (object->XupdatePropertyAttributes (c.id, value), c.taken);
        EXPECT_EQ (object->modified, c.taken);
    }

    auto label = XmakeDrawing<XDrawingLabelComponent> (70010);
    label->dynamicLabelText = "#GEQFrequency Hz";
    juce::var text ("New");
    label->XupdatePropertyAttributes (KPROP_LABEL_TEXT, text);
    EXPECT_EQ (label->labelText, "New");
    // An edit of the fixed text leaves the dynamic text alone.
    EXPECT_EQ (label->dynamicLabelText, "#GEQFrequency Hz");

    auto browser = XmakeDrawing<XDrawingWebBrowserComponent> (112105);
    juce::var on (true), off (false);
    browser->XupdatePropertyAttributes (KPROP_SHOW_MENU_BAR, on);
    browser->XupdatePropertyAttributes (KPROP_RELOAD_BUTTON, on);
    browser->XupdatePropertyAttributes (KPROP_FORWARD_BUTTON, on);
    EXPECT_TRUE (browser->showReloadButton && browser->showForwardButton);
    EXPECT_TRUE (browser->XupdatePropertyAttributes (KPROP_SHOW_MENU_BAR, off));
    // Turning the bar off clears the button flags themselves, unlike loading, which keeps a flag
    // without its bar.
    EXPECT_FALSE (browser->showReloadButton || browser->showForwardButton || browser->showBackButton);
    EXPECT_TRUE (browser->XupdatePropertyAttributes (KPROP_SHOW_MENU_BAR, on));
    // The cleared flags are not remembered: on, off, on leaves a bar without buttons.
    EXPECT_FALSE (browser->showReloadButton || browser->showForwardButton || browser->showBackButton);

    const DrawingObjectsRows rows (*browser);
    // With the bar on, the row can be edited again and shows the real flag, which is now false.
    EXPECT_FALSE (rows.readOnly (KPROP_RELOAD_BUTTON));
    EXPECT_EQ (rows.value (KPROP_RELOAD_BUTTON), juce::var (false));
}
