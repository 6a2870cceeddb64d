/*
 * Checks how a sizable component and the container built on it start up, save, load, take property
 * edits and are cloned. Saving is compared as exact text, so attribute order, escaping and what is
 * left out all count. Most tests run a table in which every row gets a freshly built object, so no
 * row leans on an earlier one. Edits go in through XupdatePropertyAttributes, and its result is
 * compared with the stored fields and the modified flag. Loading children needs XFixtureKinds
 * alive, because the container builds them by id through the shared object factory.
 */
#include "XModelTestSupport.h"

#include <base/core/XObjectFactory.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XXMLUtility.h>
#include <model/component/XComponentEditingAttributes.h>

namespace
{
    /** A placed child that writes its own element, as the concrete classes do. */
    class XTestChild : public XNamedComponent
    {
    public:
        // Writes the opening tag without its closing bracket, because the base call adds the
        // attributes and the ">" itself. The && chain ends at the first append that fails, and the
        // failed-write test on the container relies on that.
        bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override
        {
            return XXMLUtility::XappendText (stream, "\n<CHILD")
                && XNamedComponent::XupdateXML (stream, full, second, third)
                && XXMLUtility::XappendText (stream, "\n</CHILD>");
        }
    };

    /** The kinds the child loop can build, while it lives: fixture children
        stand in for the module kind 1, and the container's editing attributes. */
    struct XFixtureKinds
    {
        XFixtureKinds()
        {
            // Kind 1 is looked up under this class name, so the same id yields an XTestChild here.
            // The lambda returns a bare new object that the caller must take over.
            XObjectFactory::XgetInstance().XregisterClass ("XDSPCompilableComponent",
                                                           [] (const XObjectExtra&) -> XBaseObject* { return new XTestChild(); });
            XComponentEditingAttributes::XregisterClasses();
        }

        // Members are constructed before the constructor body runs, so the factory scope is
        // already in place when the two registrations above are made. Moving the registrations
        // into an initialiser of an earlier member would put them outside it.
        XScopedObjectFactory factoryBefore;
    };

    // Builds a component owned by the container and then places it. The order matters:
    // initialisation sets the position back to 0 and fills in a size, so values given before it
    // would be lost.
    std::unique_ptr<XSizableComponent> inContainer (XTestContainer& container, int x, int y, int w, int h)
    {
        auto component = XmakeComponent<XSizableComponent> (&container);
        // The fields are written directly, past the property edits, so nothing is snapped or
        // clamped and an off-grid start such as x = 95 is possible.
        component->compX = x;
        component->compY = y;
        component->compWidth = w;
        component->compHeight = h;
        return component;
    }
}

//==============================================================================
TEST (XSizableComponent, InitialBoxWritesItsSizeAndColours)
{
    auto component = XmakeComponent<XSizableComponent> (nullptr, 70011);
    // X, Y and F_SIZE are missing because they stand at 0, 0 and 15, the values a reader assumes
    // when they are absent. The size has to be written, since an absent WIDTH reads as 0 and not
    // as the initial 10.
    EXPECT_EQ (XattributesOf (*component),
               " DEF_ID=\"70011\" WIDTH=\"10\" HEIGHT=\"10\""
               " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"");
    XexpectRoundTrip (*component);
}

TEST (XSizableComponent, InitialisationKeepsASizeTheConstructorGave)
{
    /** A block that, like the devices, has its size from its constructor. */
    struct XBlock : public XSizableComponent
    {
        // The x of 40 is there to be lost: initialisation keeps a size given here but not a
        // position.
        XBlock()    { compWidth = 250; compHeight = 120; compX = 40; }
    };

    // Width and height are judged separately. A value above 0 is kept and anything else becomes
    // 10, so -5 by 30 ends as 10 by 30.
    struct Case { int width, height, expectedWidth, expectedHeight; };
    const Case cases[] = {
        { 250, 120, 250, 120 },     // both given
        { 250, 0, 250, 10 },        // only one given
        { 0, 0, 10, 10 },           // none given: the smallest box
        { -5, 30, 10, 30 },         // a negative size is no size
    };

    for (const auto& c : cases)
    {
        XBlock block;
        // The row's size replaces the constructor's 250 by 120 before initialisation, which is the
        // only step that looks at it.
        block.compWidth = c.width;
        block.compHeight = c.height;
        block.XobjectInitialize();
        EXPECT_EQ (block.compWidth, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ (block.compHeight, c.expectedHeight) << c.width << " x " << c.height;

        // Everything else starts over, the position included.
        EXPECT_EQ (block.compX, 0);
        EXPECT_EQ (block.compFontSize, XSizableComponent::C_defaultFontSize);
    }

    // This block keeps the constructor's own size. It is made without XmakeComponent, so the id
    // and the initialisation are done by hand; the id is set first and must survive.
    auto block = std::make_unique<XBlock>();
    block->objectID = 70011;
    block->XobjectInitialize();
    EXPECT_EQ (XattributesOf (*block),
               " DEF_ID=\"70011\" WIDTH=\"250\" HEIGHT=\"120\""
               " COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"");
}

TEST (XSizableComponent, EveryAttributeWrittenInOrderAndReadBack)
{
    auto component = XmakeComponent<XSizableComponent> (nullptr, 1);
    component->componentID = 3;
    component->compX = -20;
    component->compY = 40;
    component->compWidth = 300;
    // A height of 0 equals the file default and so is left out of the text, yet it must still come
    // back as 0 and not as the initial 10.
    component->compHeight = 0;
    // The three colour names together hold the five characters XML reserves, so each escape
    // appears once or more in the expected text. Names are free text here and are not checked
    // against known colours.
    component->compColourName = "Red & \"Blue\"";
    component->compBorderColourName = "<lime>";
    component->compTextColourName = "it's";
    // A font size of 0 differs from the default of 15, so it is written. Leaving it out as an
    // empty value would read back as 15.
    component->compFontSize = 0;

    EXPECT_EQ (XattributesOf (*component),
               " DEF_ID=\"1\" COMP_ID=\"3\" X=\"-20\" Y=\"40\" WIDTH=\"300\""
               " COMP_COLOR=\"Red &amp; &quot;Blue&quot;\" BORDER_COLOR=\"&lt;lime&gt;\" TEXT_COLOR=\"it&apos;s\""
               " F_SIZE=\"0\"");

    auto reread = XexpectRoundTrip (*component);
    EXPECT_EQ (reread->compX, -20);
    EXPECT_EQ (reread->compHeight, 0);
    EXPECT_EQ (reread->compColourName, "Red & \"Blue\"");
    EXPECT_EQ (reread->compBorderColourName, "<lime>");
    EXPECT_EQ (reread->compTextColourName, "it's");
    EXPECT_EQ (reread->compFontSize, 0);
}

TEST (XSizableComponent, ReadsAbsentAttributesAsTheFileDefaults)
{
    struct Case { const char* attributes; int x, width, height, font; const char* fill; const char* border; const char* text; };
    // "12px" reads as 12 because the number ends at the first other character, and -4 is stored as
    // it stands, since loading does not clamp as edits do. An empty colour stays empty and only an
    // absent one takes the default. Attribute names are case-sensitive, so width="50" is ignored
    // and the width is 0.
    const Case cases[] = {
        { "", 0, 0, 0, 15, "black", "darkslategrey", "white" },        // not the initial 10 by 10
        { " X=\"12px\" WIDTH=\"-4\" F_SIZE=\"9\"", 12, -4, 0, 9, "black", "darkslategrey", "white" },
        { " COMP_COLOR=\"\" BORDER_COLOR=\"Red\" TEXT_COLOR=\"Blue\"", 0, 0, 0, 15, "", "Red", "Blue" },
        { " width=\"50\" F_SIZE=\"15\"", 0, 0, 0, 15, "black", "darkslategrey", "white" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // The component starts at 10 by 10, so a 0 after loading shows that absent attributes are
        // actively overwritten and not just left alone.
        auto component = XmakeComponent<XSizableComponent>();
        auto element = XelementWith (c.attributes);
        EXPECT_TRUE (component->XloadXML (element.get()));
        EXPECT_EQ (component->compX, c.x);
        EXPECT_EQ (component->compWidth, c.width);
        EXPECT_EQ (component->compHeight, c.height);
        EXPECT_EQ (component->compFontSize, c.font);
        EXPECT_EQ (component->compColourName, c.fill);
        EXPECT_EQ (component->compBorderColourName, c.border);
        EXPECT_EQ (component->compTextColourName, c.text);
    }
}

TEST (XSizableComponent, EveryFailedWriteStops)
{
    // The fields below get values that are not left out on writing, such as a font size of 9
    // instead of 15. Each optional attribute added to the class needs a value here too, or its
    // failing write goes untried.
    auto component = XmakeComponent<XSizableComponent> (nullptr, 1);
    component->componentID = 1;
    component->displayOrder = 2;
    component->nonEditable = true;
    component->overrideModel = "m";
    component->overrideManufacturer = "n";
    component->compX = 1;
    component->compY = 2;
    component->compFontSize = 9;

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return component->XupdateXML (&s, true, false, false); });
}

//==============================================================================
TEST (XSizableComponent, ContainerSavesItsSizeChildrenAndEditingWindow)
{
    const XFixtureKinds kinds;

    // The 800 by 600 is the area inside the container. It is separate from the container's own
    // box, which stays at 10 by 10 and is written as WIDTH and HEIGHT.
    auto container = XmakeContainer (800, 600);
    container->objectID = 130005;
    container->compName = "Page";

    // The factory hands over ownership, and the unique_ptr holds each child until release() passes
    // it to the container in XaddChild.
    std::unique_ptr<XBaseObject> first (XBaseObject::XcreateObject (1, nullptr, nullptr));
    std::unique_ptr<XBaseObject> second (XBaseObject::XcreateObject (1, nullptr, nullptr));
    ASSERT_NE (first, nullptr);
    first->componentID = 5;
    second->componentID = 6;
    // The order of adding decides what is written: the container gives the display orders 0 and 1,
    // and the second child, which starts with the same name, appears as Name-1.
    container->XaddChild (first.release());
    container->XaddChild (second.release());
    container->editingAttributes = std::make_unique<XContainerEditingAttributes>();
    // The editing attributes are made directly and not through the factory, so their id has to be
    // set here for DEF_ID to be right.
    container->editingAttributes->objectID = XContainerEditingAttributes::C_objectID;
    container->editingAttributes->editorWidth = 640;

    XRecordingOutputStream out;
    ASSERT_TRUE (container->XupdateXML (&out, true, false, false));

    const juce::String childText (" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\""
                                  " TEXT_COLOR=\"white\"");   // after the display order the container gave
    // The text starts inside an opening tag and has no end tag, because the element itself is left
    // to the concrete class. That is why it is wrapped in a PAGE element before it is parsed
    // again. Children come first and the editing window last.
    EXPECT_EQ (out.text(),
               " DEF_ID=\"130005\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\""
               " TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"600\" NAME=\"Page\">"
               "\n<CHILD DEF_ID=\"1\" COMP_ID=\"5\" DISPLAY_ORDER=\"0\"" + childText + " NAME=\"Name\">\n</CHILD>"
               "\n<CHILD DEF_ID=\"1\" COMP_ID=\"6\" DISPLAY_ORDER=\"1\"" + childText + " NAME=\"Name-1\">\n</CHILD>"
               "\n<EDIT_ATTR DEF_ID=\"231001\" WIDTH=\"640\">\n</EDIT_ATTR>");

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return container->XupdateXML (&s, true, false, false); });

    // Read back into a fresh container: same text again, children owned by it.
    auto element = juce::parseXML ("<PAGE" + out.text() + "</PAGE>");
    ASSERT_NE (element, nullptr);
    // Starting from 0 by 0 means that 800 by 600 can only have come from the text.
    auto reread = XmakeContainer (0, 0);
    reread->objectID = 130005;
    ASSERT_TRUE (reread->XloadXML (element.get()));
    EXPECT_FALSE (reread->loading);
    EXPECT_EQ (reread->containerWidth, 800);
    EXPECT_EQ (reread->containerHeight, 600);
    ASSERT_EQ (reread->children.size(), 2);
    // The lookup goes by component id, not by place: id 6 is the child at index 1.
    EXPECT_EQ (reread->XgetChildComponent (6), reread->children[1]);
    // The owner is compared with the XBaseObject reached by way of XComponent, hence the cast in
    // two steps.
    EXPECT_EQ (reread->children[0]->owner, static_cast<XBaseObject*> (static_cast<XComponent*> (reread.get())));
    EXPECT_EQ (dynamic_cast<XComponent*> (reread->children[0])->containerComponent, reread.get());
    ASSERT_NE (reread->editingAttributes, nullptr);
    EXPECT_EQ (reread->editingAttributes->editorWidth, 640);

    XRecordingOutputStream again;
    ASSERT_TRUE (reread->XupdateXML (&again, true, false, false));
    // Equal text on the second writing also covers what the checks above do not name, such as
    // child names, colours and display orders.
    EXPECT_EQ (again.text(), out.text());
}

TEST (XSizableComponent, ContainerRefusesAChildItCannotBuild)
{
    const XFixtureKinds kinds;
    XLogCapture log;

    struct Case { const char* document; bool loads; int children; };
    // An id that is present but cannot be built fails the load, and 0 counts as such an id. A
    // missing id or an unexpected tag is passed over and the load still succeeds.
    const Case cases[] = {
        { "<PAGE><CHILD DEF_ID=\"1\"/><CHILD DEF_ID=\"37\"/></PAGE>", false, 1 },   // an unknown kind; the first stays
        { "<PAGE><CHILD DEF_ID=\"0\"/></PAGE>",                        false, 0 },
        { "<PAGE><CHILD/></PAGE>",                                      true,  0 },   // no kind: skipped
        { "<PAGE><WINDOW DEF_ID=\"1\"/></PAGE>",                       true,  0 },   // a tag the page does not hold
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.document);
        auto element = juce::parseXML (c.document);
        auto container = XmakeContainer (0, 0);
        // A failed load is not rolled back. In the first row child 1 is already in the list when
        // kind 37 is refused, and it stays there, so a caller must discard the container itself.
        EXPECT_EQ (container->XloadXML (element.get()), c.loads);
        // The flag has to be lowered on the failing path as well, not only after a complete load.
        EXPECT_FALSE (container->loading);
        EXPECT_EQ (container->children.size(), c.children);
        EXPECT_EQ (container->editingAttributes, nullptr);
    }
}

TEST (XSizableComponent, ContainerReadsItsEditingWindowInAnyCase)
{
    const XFixtureKinds kinds;
    // The tag is matched without regard to case, unlike attribute names, which have to be in
    // capitals.
    auto element = juce::parseXML ("<PAGE><edit_attr DEF_ID=\"231001\" X=\"4\" SCALE=\"0.5\"/></PAGE>");
    auto container = XmakeContainer (0, 0);
    ASSERT_TRUE (container->XloadXML (element.get()));
    ASSERT_NE (container->editingAttributes, nullptr);
    EXPECT_EQ (container->editingAttributes->editorX, 4);
    // 0.5 has an exact binary form, so comparing for equality holds.
    EXPECT_EQ (container->editingAttributes->editorScale, 0.5);
    EXPECT_TRUE (container->children.isEmpty());
}

//==============================================================================
TEST (XSizableComponent, PropertyEntriesAndTheirReadOnlyRule)
{
    // An entry can be edited only when editing and drag and drop are both on and the component is
    // not marked non-editable. Any one of the three is enough to make it read-only.
    struct Case { bool editing, dragAndDrop, nonEditable, readOnly; };
    const Case cases[] = {
        { true, true, false, false },
        { true, false, false, true },
        { false, true, false, true },
        { true, true, true, true },
    };

    const KavrelPropertyID own[] = { KPROP_X, KPROP_Y, KPROP_WIDTH, KPROP_HEIGHT, KPROP_TEXT_COLOR,
                                     KPROP_BORDER_COLOR, KPROP_OBJECT_COLOR, KPROP_FONT_SIZE };

    for (const auto& c : cases)
    {
        // The component has no container, and still the first row expects editable entries: the
        // list does not show that geometry edits would be refused here.
        auto component = XmakeComponent<XSizableComponent>();
        component->compX = 30;
        component->compColourName = "Red";
        component->nonEditable = c.nonEditable;

        XPropertyDataList list;
        EXPECT_TRUE (component->XloadPropertyAttributes (list, c.editing, c.dragAndDrop));

        for (auto id : own)
        {
            EXPECT_TRUE (list.entries[id].present) << id;
            EXPECT_EQ (list.entries[id].readOnly, c.readOnly) << id;
            EXPECT_FALSE (list.entries[id].multiple) << id;
        }

        // The id and type stay read-only in every row, even the one where the component's own
        // entries can be edited.
        EXPECT_TRUE (list.entries[KPROP_ID].readOnly);
        EXPECT_TRUE (list.entries[KPROP_TYPE].readOnly);
        EXPECT_FALSE (list.entries[KPROP_NAME].present);
        EXPECT_EQ ((int) list.entries[KPROP_X].value, 30);
        EXPECT_EQ ((int) list.entries[KPROP_WIDTH].value, 10);
        EXPECT_EQ (list.entries[KPROP_OBJECT_COLOR].value.toString(), "Red");
        EXPECT_EQ (list.entries[KPROP_BORDER_COLOR].value.toString(), "darkslategrey");
        EXPECT_EQ (list.entries[KPROP_TEXT_COLOR].value.toString(), "white");
        EXPECT_EQ ((int) list.entries[KPROP_FONT_SIZE].value, 15);
    }
}

TEST (XSizableComponent, GeometryEditsSnapAndStayInsideTheContainer)
{
    // Change messages are delivered through JUCE's message thread, so it has to be set up before
    // the first counter. Declared first, it is also torn down last.
    juce::ScopedJuceInitialiser_GUI messageThread;

    // The field "taken" is the expected result, and it also decides the modified flag and whether
    // one change message goes out.
    struct Case { KavrelPropertyID id; int value; bool taken; int x, y, w, h; };
    // Every case starts from a 50 by 50 box at (0, 0) in a 100 by 100 container.
    const Case cases[] = {
        { KPROP_X, 57, true, 50, 0, 50, 50 },
        { KPROP_X, 105, true, 50, 0, 50, 50 },       // snapped to 100, pulled back to fit
        { KPROP_X, 115, false, 0, 0, 50, 50 },       // beyond the container
        { KPROP_X, -5, true, 0, 0, 50, 50 },         // truncates to 0
        { KPROP_X, -15, false, 0, 0, 50, 50 },
        { KPROP_X, 30, true, 30, 0, 50, 50 },
        { KPROP_Y, 57, true, 0, 50, 50, 50 },
        { KPROP_Y, 115, false, 0, 0, 50, 50 },
        { KPROP_WIDTH, 4, true, 0, 0, 10, 50 },      // at least 10
        { KPROP_WIDTH, 77, true, 0, 0, 70, 50 },
        { KPROP_WIDTH, 100, true, 0, 0, 100, 50 },
        { KPROP_WIDTH, 110, false, 0, 0, 50, 50 },
        { KPROP_HEIGHT, 39, true, 0, 0, 50, 30 },
        { KPROP_HEIGHT, -1, true, 0, 0, 50, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.id) + " " + juce::String (c.value));
        auto container = XmakeContainer (100, 100);
        auto component = inContainer (*container, 0, 0, 50, 50);
        XChangeCounter changes (*component);

        juce::var value (c.value);
        EXPECT_EQ (component->XupdatePropertyAttributes (c.id, value), c.taken);
        EXPECT_EQ (component->compX, c.x);
        EXPECT_EQ (component->compY, c.y);
        EXPECT_EQ (component->compWidth, c.w);
        EXPECT_EQ (component->compHeight, c.h);
        // A taken edit marks the component and sends its message even when the value does not
        // change, as with -5, which leaves x at 0.
        EXPECT_EQ (component->modified, c.taken);
        EXPECT_EQ (changes.delivered(), c.taken ? 1 : 0);
    }
}

TEST (XSizableComponent, SizeEditsAreClampedToTenAndThreeThousand)
{
    struct Case { int containerWidth; int x; int value; int width; };
    // The width is limited by 3000 and by the room right of x, and the least size of 10 is applied
    // last. At x = 60 in a container of 100, 50 is cut to 40. At x = 95 only 5 are left, so 10
    // wins and the box sticks out.
    const Case cases[] = {
        { 6000, 0, 5000, 3000 },
        { 6000, 0, 3000, 3000 },
        { 6000, 0, 10, 10 },
        { 100, 95, 50, 10 },      // a container narrower than x + 10
        { 100, 60, 50, 40 },
    };

    for (const auto& c : cases)
    {
        auto container = XmakeContainer (c.containerWidth, 100);
        auto component = inContainer (*container, c.x, 0, 20, 20);
        juce::var value (c.value);
        EXPECT_TRUE (component->XupdatePropertyAttributes (KPROP_WIDTH, value));
        EXPECT_EQ (component->compWidth, c.width) << c.containerWidth << " " << c.x << " " << c.value;
    }
}

TEST (XSizableComponent, GeometryEditsNeedAContainerComponent)
{
    // A component, but not a container, so it has no size to hold a box against.
    XComponent notAContainer;
    auto loose = XmakeComponent<XSizableComponent>();
    auto inPlainComponent = XmakeComponent<XSizableComponent> (&notAContainer);
    auto container = XmakeContainer (100, 100);
    auto movedOut = inContainer (*container, 0, 0, 10, 10);
    // Once the container is taken away the edits stop, although the component was set up inside
    // it.
    movedOut->XupdateParentContainer (nullptr);

    for (auto* component : { loose.get(), inPlainComponent.get(), movedOut.get() })
        for (auto id : { KPROP_X, KPROP_Y, KPROP_WIDTH, KPROP_HEIGHT })
        {
            // 20 would be accepted for each of these four properties in a 100 by 100 container, so
            // the refusal can only come from the missing one.
            juce::var value (20);
            EXPECT_FALSE (component->XupdatePropertyAttributes (id, value));
            EXPECT_FALSE (component->modified);
        }

    // The container it was initialised in counts, not a later owner.
    auto late = XmakeComponent<XSizableComponent>();
    // Setting the owner alone does not refresh the stored container; XupdateParentContainer has to
    // be called for that.
    late->owner = static_cast<XComponent*> (container.get());
    juce::var value (20);
    EXPECT_FALSE (late->XupdatePropertyAttributes (KPROP_X, value));
    late->XupdateParentContainer (container.get());
    EXPECT_TRUE (late->XupdatePropertyAttributes (KPROP_X, value));
}

TEST (XSizableComponent, ColourAndFontEdits)
{
    struct Case { KavrelPropertyID id; const char* typed; const char* fill; const char* border; const char* text; int font; };
    // "DEFAULT" brings back the initial colour of the one property being edited. Any other text is
    // stored as typed, the empty string included.
    const Case cases[] = {
        { KPROP_BORDER_COLOR, "DEFAULT", "Red", "darkslategrey", "Blue", 20 },
        { KPROP_BORDER_COLOR, "default", "Red", "default", "Blue", 20 },      // exact text only
        { KPROP_OBJECT_COLOR, "DEFAULT", "black", "Green", "Blue", 20 },
        { KPROP_TEXT_COLOR, "DEFAULT", "Red", "Green", "white", 20 },
        { KPROP_TEXT_COLOR, "Blue", "Red", "Green", "Blue", 20 },             // taken though unchanged
        { KPROP_OBJECT_COLOR, "", "", "Green", "Blue", 20 },
        { KPROP_FONT_SIZE, "31", "Red", "Green", "Blue", 31 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.id) + " " + c.typed);
        auto component = XmakeComponent<XSizableComponent>();
        component->compColourName = "Red";
        component->compBorderColourName = "Green";
        component->compTextColourName = "Blue";
        component->compFontSize = 20;

        juce::var value { juce::String (c.typed) };
        // These edits are taken without a container, unlike the geometry ones.
        EXPECT_TRUE (component->XupdatePropertyAttributes (c.id, value));
        EXPECT_TRUE (component->modified);
        EXPECT_EQ (component->compColourName, c.fill);
        EXPECT_EQ (component->compBorderColourName, c.border);
        EXPECT_EQ (component->compTextColourName, c.text);
        EXPECT_EQ (component->compFontSize, c.font);
    }

    auto component = XmakeComponent<XSizableComponent>();
    juce::var value ("x");
    EXPECT_FALSE (component->XupdatePropertyAttributes (KPROP_NAME, value));
    EXPECT_FALSE (component->XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, value));
    EXPECT_TRUE (component->XupdatePropertyAttributes (KPROP_MANUFACTURER, value));   // the root's edit
}

TEST (XSizableComponent, CloneCopiesTheBoxOnlyIntoSizableTargets)
{
    auto source = XmakeComponent<XSizableComponent>();
    // Each field gets a different value, so two fields swapped in the copy would show.
    source->compX = 1;
    source->compY = 2;
    source->compWidth = 3;
    source->compHeight = 4;
    source->compColourName = "a";
    source->compBorderColourName = "b";
    source->compTextColourName = "c";
    source->compFontSize = 5;
    source->allowedPasteTargets = 6;
    source->overrideModel = "m";

    auto target = XmakeComponent<XSizableComponent>();
    source->XobjectClone (target.get(), true);
    EXPECT_EQ (XattributesOf (*target), XattributesOf (*source));
    EXPECT_EQ (target->allowedPasteTargets, 6u);

    XLogCapture log;
    // With a target that is no sizable component, the root's part is still copied and only the
    // sizable level reports the type. Callers get a partly filled target, not an untouched one.
    auto plain = XmakeComponent<XComponent>();
    source->XobjectClone (plain.get(), true);
    EXPECT_EQ (plain->overrideModel, "m");
    EXPECT_TRUE (log.contains ("XSizableComponent::XobjectClone: Invalid object type!"));
    EXPECT_FALSE (log.contains ("XComponent::XobjectClone: Invalid object type!"));
}

TEST (XSizableComponent, ContainerComponentIsTheOwnerWhenItIsAComponent)
{
    juce::ScopedJuceInitialiser_GUI messageThread;

    // Both owners are declared before the components that point at them, so they outlive them.
    XComponent owner;
    XBaseObject plain;
    auto underComponent = XmakeComponent<XSizableComponent> (&owner);
    auto underPlain = XmakeComponent<XSizableComponent> (&plain);
    EXPECT_EQ (underComponent->containerComponent, &owner);
    EXPECT_EQ (underPlain->containerComponent, nullptr);

    // Its own change message; the owner is not told.
    XChangeCounter own (*underComponent), owners (owner);
    underComponent->XtriggerSizableComponentDataModelUpdatedCallback();
    EXPECT_EQ (own.delivered(), 1);
    EXPECT_EQ (owners.delivered(), 0);

    juce::String fill, border, text;
    // The three strings are filled in the order fill, border, text.
    underComponent->XgetComponentColourName (fill, border, text);
    EXPECT_EQ (fill + "," + border + "," + text, "black,darkslategrey,white");
}
