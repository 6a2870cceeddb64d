/*
 * Tests that control panel pages read, write, edit, clone and lay out their data by the rules of
 * their kind. Pages come from the object factory by numeric id, or from XmakePage where a test
 * needs the concrete type. They are then fed XML elements, property values or named resources, and
 * checked through their public fields and the text they write back. Most checks compare exact
 * text, so attribute order and the absence of an attribute count as much as the values. The tests
 * share constant tables and small helpers but no pages, so each can run alone.
 */
#include "XPanelTestSupport.h"

#include <base/parameters/XPropertyDataList.h>
#include <definitions/library/BinaryData.h>

namespace
{
    /** Every page kind: its factory id, its element and a fresh page. */
    struct PageKind
    {
        // The same number is passed to the factory and written as DEF_ID, so one value serves both
        // making the page and checking its text.
        KavrelObjectID id;
        const char* element;
        int pasteBit;       ///< -1: no paste at all
    };

    // Paste bits need not be unique: MINI_PANEL and CAN_PANEL share bit 5, LUA_PANEL and
    // PELMOR_PANEL share bit 7. The tests loop over this table, so a new row is run through both
    // the round trip and the paste checks.
    const PageKind pageKinds[] =
    {
        { 130003, "PC_PANEL", 4 },          { 210002, "MINI_PANEL", 5 },    { 130013, "TOUCH_PANEL", 3 },
        { 130015, "WEB_PANEL", 6 },         { 130027, "LUA_PANEL", 7 },     { 130024, "CAN_PANEL", 5 },
        { 130023, "DRAVO_PANEL", 9 },       { 130021, "EXPANABLE_PANEL", -1 },
        { 130020, "PELMOR_PANEL", 7 },
    };

    // Makes a page through the factory and hands ownership to the caller. The result is empty when
    // the factory gives nothing or gives an object that is not a page.
    std::unique_ptr<XControlPanelContainer> controlPanelPageMade (KavrelObjectID id)
    {
        auto* object = XBaseObject::XcreateObject (id, nullptr, nullptr);
        auto* page = dynamic_cast<XControlPanelContainer*> (object);

        // An object of another type would leak here, because the returned pointer only takes over
        // a successful cast. When the factory itself returned null, the delete does nothing.
        if (page == nullptr)
            delete object;

        return std::unique_ptr<XControlPanelContainer> (page);
    }

    // Returns only the attribute text, without the element around it. A refused write is recorded
    // as a test failure, but the text gathered so far is still returned for the caller's own
    // checks.
    juce::String controlPanelPageAttributesOf (XControlPanelContainer& page)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (page.XupdateXMLAttribute (&out, false, false));
        return out.text();
    }

    // The attributes are joined straight onto the closing quote of DEF_ID, so a non-empty string
    // must begin with a space. The caller owns the parsed element and must keep it alive while a
    // page reads from it.
    std::unique_ptr<juce::XmlElement> pageElement (const juce::String& attributes)
    {
        return juce::parseXML ("<PC_PANEL DEF_ID=\"130003\"" + attributes + "/>");
    }
}

//==============================================================================
TEST (XControlPanelPages, EveryKindRoundTripsItsElementWithChildrenAndEditingWindow)
{
    // Declared ahead of the pages so that it outlives them, as locals are destroyed in reverse
    // order.
    XScopedPanelClasses classes;

    for (const auto& kind : pageKinds)
    {
        SCOPED_TRACE (kind.element);
        auto page = controlPanelPageMade (kind.id);
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (page->guiObjectID, 9999999u);

        // The sample holds two COMPONENT elements and one EDIT_ATTR. The password is escaped in
        // the text and must arrive as a<b, and it has to be present for AUTO_LOGOUT to be kept.
        const juce::String text = juce::String ("<") + kind.element + " DEF_ID=\"" + juce::String (kind.id) + "\" NAME=\"Page 1\""
            " PASSWORD=\"a&lt;b\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_TIME=\"30\" BG_COLOR=\"navy\">"
            "<COMPONENT DEF_ID=\"112100\" X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"20\" LABEL_TEXT=\"Gain\"/>"
            "<COMPONENT DEF_ID=\"112102\" X=\"5\" Y=\"5\" WIDTH=\"30\" HEIGHT=\"30\"/>"
            "<EDIT_ATTR DEF_ID=\"231001\" X=\"120\" Y=\"80\" WIDTH=\"400\" HEIGHT=\"327\" SCALE=\"0.75\"/>"
            "</" + kind.element + ">";

        // The wrapper gives the parser a single root and owns the page element, so it has to live
        // until loading is done.
        auto root = juce::parseXML ("<ROOT>" + text + "</ROOT>");
        ASSERT_TRUE (page->XloadXML (root->getFirstChildElement()));
        // Two, not three: EDIT_ATTR fills editingAttributes and does not become a child. The
        // assertion is on the count, so an element that failed to load would show here.
        ASSERT_EQ (page->children.size(), 2);
        EXPECT_NE (page->editingAttributes, nullptr);
        EXPECT_EQ (page->password, "a<b");
        EXPECT_TRUE (page->autoLogout);
        EXPECT_EQ (page->timeoutTime, 30);
        EXPECT_TRUE (page->XgetUndoRecords().empty()) << "reading records no undo";
        // The flag must be back to false once loading has finished.
        EXPECT_FALSE (page->loading);

        const auto written = XpageTextOf (*page);
        // The page puts a line break before its opening tag and before its closing tag, and
        // nothing after the latter.
        EXPECT_TRUE (written.startsWith (juce::String ("\n<") + kind.element + " DEF_ID=\"" + juce::String (kind.id) + "\""))
            << written;
        EXPECT_TRUE (written.endsWith (juce::String ("\n</") + kind.element + ">")) << written;
        EXPECT_TRUE (written.contains (" PASSWORD=\"a&lt;b\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_TIME=\"30\" BG_COLOR=\"navy\""))
            << written;
        EXPECT_TRUE (written.contains ("<EDIT_ATTR DEF_ID=\"231001\"")) << written;
        EXPECT_TRUE (XxmllintAccepts (written)) << written;

        // The leading line break does no harm here, since JUCE's parser drops text that is only
        // white space and the page element remains the first child.
        auto again = juce::parseXML ("<ROOT>" + written + "</ROOT>");
        auto reread = controlPanelPageMade (kind.id);
        ASSERT_TRUE (reread->XloadXML (again->getFirstChildElement()));
        // The second text is compared with the first one written and not with the sample, because
        // the writer may add attributes the sample lacks. Equality here means that nothing is lost
        // or altered by a further read and write.
        EXPECT_EQ (XpageTextOf (*reread), written);
    }
}

TEST (XControlPanelPages, AttributesFollowTheirWritingRules)
{
    XScopedPanelClasses classes;

    // Each row gives the attributes to read and the exact remainder expected. The expected texts
    // also fix the order: password, logout flags, time, colour, picture name, then SYS, whatever
    // order they were read in.
    const struct
    {
        const char* read;
        const char* expectedTail;       ///< what the page writes after its named part
    }
    cases[] =
    {
        // No BG_COLOR reads "transparentBlack" and writes it back; no SYS reads false.
        { "", " BG_COLOR=\"transparentBlack\"" },
        // 120 is the default and not written; other values are, 0 included.
        { " TIMEOUT_TIME=\"120\" BG_COLOR=\"red\"", " BG_COLOR=\"red\"" },
        { " TIMEOUT_TIME=\"0\" BG_COLOR=\"red\"", " TIMEOUT_TIME=\"0\" BG_COLOR=\"red\"" },
        { " TIMEOUT_TIME=\"-5\" BG_COLOR=\"red\"", " TIMEOUT_TIME=\"-5\" BG_COLOR=\"red\"" },
        // The logout flags need a password, on reading and on writing.
        { " AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\" BG_COLOR=\"red\"",
          " TIMEOUT_HOME=\"TRUE\" BG_COLOR=\"red\"" },
        { " PASSWORD=\"pw\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" BG_COLOR=\"red\"",
          " PASSWORD=\"pw\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" BG_COLOR=\"red\"" },
        // "FALSE" is never written and reads false.
        { " AUTO_LOGOUT=\"FALSE\" SYS=\"FALSE\" BG_COLOR=\"red\"", " BG_COLOR=\"red\"" },
        // Every text is escaped, the colour name included.
        { " BG_COLOR=\"a&quot;b\" BG_IMAGE=\"x&amp;y.png\" SYS=\"TRUE\"",
          " BG_COLOR=\"a&quot;b\" BG_IMAGE=\"x&amp;y.png\" SYS=\"TRUE\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.read);
        // A new page for each row, so that no value from the row before can pass for one that was
        // read.
        auto page = XmakePage<XControlPanelPCContainer>();
        auto element = pageElement (c.read);
        ASSERT_TRUE (page->XloadXMLAttribute (element.get()));

        const auto written = controlPanelPageAttributesOf (*page);
        // The page's own attributes follow the named part, which ends with the height.
        const auto height = written.indexOf (" CONTAINER_HEIGHT=\"");
        // The position is used in the arithmetic below, which would start at a meaningless place
        // if the attribute were not found.
        ASSERT_GE (height, 0) << written;
        // The text searched for is 19 characters long, so height + 19 is the first digit of the
        // value. With the match at 50 and a height of 600, the digits start at 69, the closing
        // quote is at 72 and the tail begins at 73.
        const auto tail = written.substring (written.indexOfChar (height + 19, '"') + 1);
        EXPECT_EQ (tail, c.expectedTail) << written;
    }
}

TEST (XControlPanelPages, PictureBytesTravelUnlessTheNameIsAResource)
{
    XScopedPanelClasses classes;
    // JUCE's own encoding, not plain Base64: the byte count comes first, then a dot, then the
    // data. The text for these three bytes therefore starts with "3.".
    const auto encoded = juce::MemoryBlock ("abc", 3).toBase64Encoding();

    const struct { const char* name; bool bytesWritten; } cases[] =
    {
        { "p.png", true },
        { "TemplateNotLoaded_png", false },     // an embedded resource's own name
        { "TemplateNotLoaded.png", true },      // merely converts to one
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto page = XmakePage<XControlPanelPCContainer>();
        auto element = pageElement (juce::String (" BG_IMAGE=\"") + c.name + "\" BG_IMAGE_DATA=\"" + encoded + "\"");
        page->XloadXMLAttribute (element.get());
        // The bytes are read whatever the picture is called; the name only decides whether they
        // are written again.
        EXPECT_EQ (page->backgroundImageData.toString(), "abc");
        EXPECT_EQ (controlPanelPageAttributesOf (*page).contains (" BG_IMAGE_DATA=\"" + encoded + "\""), c.bytesWritten);
    }

    // A stated size beyond the picture limit is not allocated.
    auto page = XmakePage<XControlPanelPCContainer>();
    // The number before the dot is the stated size, here two billion bytes, while hardly any data
    // follows it. The page must end up with no picture bytes.
    auto huge = pageElement (" BG_IMAGE=\"p.png\" BG_IMAGE_DATA=\"2000000000.Xc0\"");
    page->XloadXMLAttribute (huge.get());
    EXPECT_TRUE (page->backgroundImageData.isEmpty());
}

TEST (XControlPanelPages, AFreshPageStartsWithSystemPictureAndTransparentBackground)
{
    XScopedPanelClasses classes;
    auto page = controlPanelPageMade (130003);

    // A fresh page and a page read from XML differ: the system picture is on at first, but reading
    // an element without SYS turns it off, as the second half of the test shows.
    EXPECT_TRUE (page->backgroundSystemImage);
    EXPECT_EQ (page->backgroundColour, "transparentBlack");
    EXPECT_EQ (page->containerWidth, 800);
    EXPECT_EQ (page->containerHeight, 600);
    EXPECT_TRUE (controlPanelPageAttributesOf (*page).endsWith (" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\""));

    auto reread = pageElement (" BG_COLOR=\"transparentBlack\"");
    page->XloadXMLAttribute (reread.get());
    EXPECT_FALSE (page->backgroundSystemImage);

    // An empty colour leaves the attribute out altogether, whereas "transparentBlack" is written
    // like any other name.
    page->backgroundColour.clear();
    EXPECT_FALSE (controlPanelPageAttributesOf (*page).contains ("BG_COLOR"));
}

TEST (XControlPanelPages, SizesAndKindNumbersFollowTheKind)
{
    XScopedPanelClasses classes;

    // The table includes ids that the list of page kinds does not have, 130009 and 210000. The
    // first has its own height of 430 and a single page size.
    const struct { KavrelObjectID id; int width, height, sizes, kind; } cases[] =
    {
        { 130003, 800, 600, 3, 4 }, { 130009, 800, 430, 1, 4 }, { 130027, 656, 369, 10, 6 },
        { 130020, 699, 395, 10, 4 }, { 130023, 800, 600, 3, 5 }, { 210000, 800, 600, 3, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto page = controlPanelPageMade (c.id);
        EXPECT_EQ (page->containerWidth, c.width);
        EXPECT_EQ (page->containerHeight, c.height);
        EXPECT_EQ (page->numPageSizes, c.sizes);
        EXPECT_EQ (page->containerKind, c.kind);
        EXPECT_TRUE (page->allowCustomPageSize);
    }

    // This kind has ten sizes, so index 9 used below is the last one.
    auto lua = controlPanelPageMade (130027);
    EXPECT_EQ (lua->pageSizeNames[3], "Gliven80 Portrait");
    EXPECT_EQ (lua->pageSizeWidths[3], 601);
    EXPECT_EQ (lua->pageSizeHeights[9], 768);
    auto pelmor = controlPanelPageMade (130020);
    // Entry 2 is this kind's starting size turned upright: 699 by 395 becomes 395 by 699.
    EXPECT_EQ (pelmor->pageSizeWidths[2], 395);
    EXPECT_EQ (pelmor->pageSizeHeights[2], 699);
}

// A page accepts a component when the component's mask has the page's bit set. 0x1db has bits 0,
// 1, 3, 4, 6, 7 and 8, so the page with bit 4 accepts it and the pages with bit 5 or 9 refuse it.
// 0xd9 lacks bits 1 and 8 of these, which no kind in the table uses.
TEST (XControlPanelPages, PasteMasksMeetEachKindsBit)
{
    XScopedPanelClasses classes;

    // Shapes and labels carry 0x1db; images, page buttons and the web browser 0xd9.
    for (const auto& kind : pageKinds)
    {
        SCOPED_TRACE (kind.element);
        auto page = controlPanelPageMade (kind.id);
        // The test for a negative bit has to come first, as shifting by a negative amount is
        // undefined in C++.
        const bool accepts = kind.pasteBit >= 0 && ((0x1dbu >> kind.pasteBit) & 1) != 0;
        EXPECT_EQ (page->XallowComponentPaste (0x1db), accepts);
        EXPECT_EQ (page->XallowComponentPaste (0xd9), kind.pasteBit >= 0 && ((0xd9u >> kind.pasteBit) & 1) != 0);
        EXPECT_FALSE (page->XallowComponentPaste (0));

        if (kind.pasteBit >= 0)
        {
            // The page's own bit is enough by itself; no other bit has to accompany it.
            EXPECT_TRUE (page->XallowComponentPaste (1u << kind.pasteBit));
        }

        // The drawing objects as the factory makes them carry those masks.
        for (auto id : { XScopedPanelClasses::C_labelID, XScopedPanelClasses::C_imageID })
        {
            // The smart pointer owns the object, and the cast pointer below only looks at it.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
            auto* sizable = dynamic_cast<XSizableComponent*> (object.get());
            ASSERT_NE (sizable, nullptr);
            EXPECT_EQ (sizable->allowedPasteTargets, id == XScopedPanelClasses::C_labelID ? 0x1dbu : 0xd9u);
        }
    }

    // A mask without bit 7 reaches neither the Lua nor the main-family page.
    EXPECT_FALSE (controlPanelPageMade (130027)->XallowComponentPaste (0x17f));
    // 0x17f has bits 0 to 6 and bit 8 set, so bit 7 is the only one of the lowest nine that is
    // missing.
    EXPECT_FALSE (controlPanelPageMade (130020)->XallowComponentPaste (0x17f));
    // All 32 bits are set, yet a kind without paste still refuses.
    EXPECT_FALSE (controlPanelPageMade (130021)->XallowComponentPaste (0xffffffffu));
}

//==============================================================================
TEST (XControlPanelPages, RowsFollowThePasswordAndTheFlags)
{
    XScopedPanelClasses classes;
    auto page = controlPanelPageMade (130003);
    XPropertyDataList list;

    // Reloads the rows and returns the ids that are present, in rising order. The list is cleared
    // first because it is shared between calls, and rows from an earlier state would otherwise
    // remain. Ids that should never show up here, such as 0, 1, 3 and 22, are probed as well.
    const auto rows = [&]
    {
        list.XclearAll();
        page->XloadPropertyAttributes (list, true, true);
        juce::Array<int> present;

        for (auto id : { 0, 1, 3, 22, 70, 152, 153, 154, 155, 201, 209 })
            if (list.entries[id].present)
                present.add (id);

        return present;
    };

    // Without a password only two rows show; the logout rows 152 and 153 appear once one is set.
    EXPECT_EQ (rows(), juce::Array<int> ({ 70, 201 }));

    juce::var value ("secret");
    ASSERT_TRUE (page->XupdatePropertyAttributes (KPROP_CONTROL_INTERFACE_PASSWORD, value));
    EXPECT_EQ (rows(), juce::Array<int> ({ 70, 152, 153, 201 }));
    EXPECT_FALSE (list.entries[70].readOnly);

    juce::var on (true);
    page->XupdatePropertyAttributes (KPROP_AUTO_LOGOUT, on);
    page->XupdatePropertyAttributes (KPROP_TIMEOUT_LOGOUT, on);
    // Row 209 joins when a timeout flag is on. Further down, TIMEOUT_HOME alone brings it back
    // without any password.
    EXPECT_EQ (rows(), juce::Array<int> ({ 70, 152, 153, 201, 209 }));

    // Removing the password clears both logout flags and hides their rows.
    juce::var none ("");
    ASSERT_TRUE (page->XupdatePropertyAttributes (KPROP_CONTROL_INTERFACE_PASSWORD, none));
    EXPECT_FALSE (page->autoLogout);
    EXPECT_FALSE (page->timeoutLogout);
    EXPECT_EQ (rows(), juce::Array<int> ({ 70, 201 }));

    page->XupdatePropertyAttributes (KPROP_TIMEOUT_HOME, on);
    EXPECT_EQ (rows(), juce::Array<int> ({ 70, 201, 209 }));

    // Below 1 stores 120.
    const struct { int entered, stored; } times[] = { { 0, 120 }, { -3, 120 }, { 1, 1 }, { 45, 45 } };

    for (const auto& t : times)
    {
        // The limit applies to values entered as a property. Reading XML is different: the
        // attribute test above keeps 0 and -5 as they are.
        juce::var time (t.entered);
        ASSERT_TRUE (page->XupdatePropertyAttributes (KPROP_TIMEOUT_TIME_S, time));
        EXPECT_EQ (page->timeoutTime, t.stored) << t.entered;
    }

    juce::var other (3);
    // A property that the page does not handle returns false, which tells the caller that nothing
    // was taken.
    EXPECT_FALSE (page->XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, other));

    list.XclearAll();
    // With the last argument false, row 70 is still listed but can no longer be edited.
    page->XloadPropertyAttributes (list, true, false);
    EXPECT_TRUE (list.entries[70].readOnly);
}

TEST (XControlPanelPages, KindsTrimAndExtendTheRows)
{
    XScopedPanelClasses classes;

    // Lists must be in rising order, since the ids are probed that way and the arrays are compared
    // element by element.
    const struct { KavrelObjectID id; std::initializer_list<int> rows; } cases[] =
    {
        { 130003, { 70, 152, 153, 201, 209 } },
        { 130004, { 152, 153, 201, 209 } },
        { 130024, { 152, 153, 201, 209 } },
        { 130023, { 201, 209 } },
        { 130027, { 154, 155, 209 } },
        { 130020, { 70, 152, 153, 154, 155, 201, 209 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto page = controlPanelPageMade (c.id);
        // Password and timeout flag are set directly on the fields so that rows 152, 153 and 209
        // are all due. A row missing from the expected list is then missing because of the kind,
        // not because of the page's state.
        page->password = "pw";
        page->timeoutLogout = true;
        XPropertyDataList list;
        page->XloadPropertyAttributes (list, true, true);
        juce::Array<int> present;

        for (auto id : { 70, 152, 153, 154, 155, 201, 209 })
            if (list.entries[id].present)
                present.add (id);

        EXPECT_EQ (present, juce::Array<int> (c.rows));
    }
}

TEST (XControlPanelPages, BackgroundRowsOfLuaAndMainFamilyPagesTellTheListeners)
{
    XScopedPanelClasses classes;

    // Records each background notice as "colour|image", so that the number, order and content of
    // the calls can be compared at the end. The other handlers are empty because the interface
    // requires them.
    struct Listener : public XContainerListener
    {
        void XchildAddedHandler (XBaseObject*) override {}
        void XchildRemovedHandler (XBaseObject*) override {}
        void XcontainerSizeChangedHandler (int, int) override {}
        void XcontainerBackgroundChangedHandler (juce::String& colour, juce::String& image) override
        {
            seen.add (colour + "|" + image);
        }
        void XcontainerUndoOperationStart() override {}
        void XcontainerUndoOperationEnd() override {}

        juce::StringArray seen;
    };

    for (KavrelObjectID id : { 130027, 130020 })
    {
        SCOPED_TRACE (id);
        auto page = controlPanelPageMade (id);
        Listener listener;
        page->XaddNotificationListener (&listener);

        // "DEFAULT" is not stored as a colour name; it empties the colour, and the attribute then
        // disappears from the written text.
        juce::var colour ("DEFAULT");
        ASSERT_TRUE (page->XupdatePropertyAttributes (KPROP_BG_COLOR, colour));
        EXPECT_TRUE (page->backgroundColour.isEmpty());
        EXPECT_FALSE (controlPanelPageAttributesOf (*page).contains ("BG_COLOR"));

        juce::var image ("hall.png");
        // Bytes are put in by hand so that clearing the name later has something to remove.
        page->backgroundImageData.replaceAll ("abc", 3);
        ASSERT_TRUE (page->XupdatePropertyAttributes (KPROP_BG_IMAGE, image));
        EXPECT_TRUE (page->backgroundReloadPending);

        // An empty name drops the stored bytes and also cancels the pending reload set by the step
        // before.
        juce::var cleared ("");
        ASSERT_TRUE (page->XupdatePropertyAttributes (KPROP_BG_IMAGE, cleared));
        EXPECT_TRUE (page->backgroundImageData.isEmpty());
        EXPECT_FALSE (page->backgroundReloadPending);
        // One notice for each of the three changes: colour emptied, picture named, picture
        // cleared. The colour is empty throughout, so nothing stands before the bar.
        EXPECT_EQ (listener.seen, juce::StringArray ({ "|", "|hall.png", "|" }));
        EXPECT_TRUE (page->modified);

        // The listener is declared after the page and is destroyed first, so it is taken off the
        // page before the scope ends.
        page->XremoveNotificationListener (&listener);
    }

    // The computer page has no background rows.
    auto pc = controlPanelPageMade (130003);
    juce::var colour ("red");
    EXPECT_FALSE (pc->XupdatePropertyAttributes (KPROP_BG_COLOR, colour));
}

//==============================================================================
TEST (XControlPanelPages, CloneCopiesThePageButNotTheKindsOwnFields)
{
    XScopedPanelClasses classes;
    // The values set here differ from those of a fresh page, for instance 33 against the default
    // time of 120 and a system picture that is off. A match in the copy therefore shows that the
    // value was really copied.
    auto source = XmakePage<XControlPanelCANContainer>();
    source->compName = "Keys";
    source->password = "pw";
    source->timeoutHome = true;
    source->timeoutTime = 33;
    source->backgroundImageName = "p.png";
    source->backgroundImageData.replaceAll ("abc", 3);
    source->backgroundSystemImage = false;
    // Setting the bus also changes the name, from "Keys" to "Keys (ID:4)".
    source->XsetCANBusID (4);
    source->panelResource = "CANKeypad_xml";

    auto copy = XmakePage<XControlPanelCANContainer>();
    source->XobjectClone (copy.get(), true);

    // The name is copied with its suffix already in it, while the bus number, the resource and the
    // remembered suffix stay at their starting values.
    EXPECT_EQ (copy->compName, "Keys (ID:4)");
    EXPECT_EQ (copy->password, "pw");
    EXPECT_TRUE (copy->timeoutHome);
    EXPECT_EQ (copy->timeoutTime, 33);
    EXPECT_EQ (copy->backgroundImageData.toString(), "abc");
    EXPECT_FALSE (copy->backgroundSystemImage);
    EXPECT_EQ (copy->busID, 0);
    EXPECT_TRUE (copy->panelResource.isEmpty());
    EXPECT_TRUE (copy->busIDSuffix.isEmpty());

    XLogCapture log;
    // A named component that is not a page is a wrong target; the clone reports it in the log.
    XNamedComponent stranger;
    source->XobjectClone (&stranger, true);
    EXPECT_TRUE (log.contains ("XControlPanelContainer::XobjectClone: Invalid object type!"));
}

TEST (XControlPanelPages, CANPagesKeepOneBusSuffixAndAlwaysWriteBusAndResource)
{
    XScopedPanelClasses classes;
    auto page = XmakePage<XControlPanelCANContainer>();
    page->compName = "Kitchen";

    // The steps cover setting the same bus twice, which must not add a second suffix, changing to
    // another bus, and going from one digit to two.
    const struct { int id; const char* name; } steps[] =
    {
        { 3, "Kitchen (ID:3)" }, { 3, "Kitchen (ID:3)" }, { 4, "Kitchen (ID:4)" }, { 15, "Kitchen (ID:15)" },
    };

    for (const auto& s : steps)
    {
        page->XsetCANBusID ((juce::uint8) s.id);
        EXPECT_EQ (page->compName, s.name);
    }

    // A bracket of the user's own stays.
    page->compName = "Hall (ID:x)";
    // The name was replaced as a whole, so the earlier " (ID:15)" is no longer in it. The bracket
    // with x is ordinary text, and the new suffix goes after it.
    page->XsetCANBusID (2);
    EXPECT_EQ (page->compName, "Hall (ID:x) (ID:2)");

    auto fresh = XmakePage<XControlPanelCANContainer>();
    // Unlike the optional attributes of other pages, a bus of 0 and an empty resource are still
    // written.
    EXPECT_TRUE (controlPanelPageAttributesOf (*fresh).endsWith (" BUS_ID=\"0\" RESOURCE=\"\""));

    fresh->panelResource = "a&b";
    EXPECT_TRUE (controlPanelPageAttributesOf (*fresh).endsWith (" RESOURCE=\"a&amp;b\""));

    // The bus number is kept in eight bits, so 259 wraps to 259 - 256 = 3.
    auto element = juce::parseXML ("<CAN_PANEL DEF_ID=\"130024\" BUS_ID=\"259\" RESOURCE=\"CANDial_xml\"/>");
    fresh->XloadXMLAttribute (element.get());
    EXPECT_EQ (fresh->busID, 3);
    EXPECT_EQ (fresh->panelResource, "CANDial_xml");
}

TEST (XControlPanelPages, EditorsAndDisplayNeedTheUserInterface)
{
    XScopedPanelClasses classes;
    // Without the user interface no editor or display class is registered;
    // suites that stand stubs in for them may have run before in this process.
    const XScopedFactoryClass noEditor ("XControlPanelEditor", nullptr), noDisplay ("XControlDisplay", nullptr);
    XLogCapture log;
    auto page = controlPanelPageMade (130003);
    XBaseObject owner;
    // Starts with a value other than the expected one, so the check below proves that the call
    // sets the kind even when it makes no editor.
    KavrelEditingPanelType kind = XEDITING_PANEL_PAGES;
    juce::Array<XBaseObject*> editors;

    // No editor class: nothing is made.
    EXPECT_FALSE (page->XcreateObjectEditor (&owner, kind, editors));
    EXPECT_EQ (kind, XEDITING_PANEL_SINGLE);
    EXPECT_TRUE (editors.isEmpty());
    EXPECT_EQ (page->XcreateControlDisplay (&owner), nullptr);

    XNamedComponent stranger;
    // A component that is not among the page's children gives null and a log entry.
    EXPECT_EQ (page->XcreateObjectEditorForChild (&owner, &stranger), nullptr);
    EXPECT_TRUE (log.contains ("XControlPanelContainer->XcreateObjectEditorForChild: Child not found!"));
}

TEST (XControlPanelPages, TemplatesAreFoundByElementInAnyLetterCase)
{
    XScopedPanelClasses classes;
    XLogCapture log;

    auto mini = controlPanelPageMade (130004);
    // The three cases fail at different points, and each log text names the stage reached: the
    // resource cannot be parsed, the page does not support templates, or the element is not in the
    // template.
    EXPECT_FALSE (mini->XloadContainerXMLFromResource ("NoSuchTemplate_xml"));
    EXPECT_TRUE (log.contains ("XControlPanelMiniContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:NoSuchTemplate_xml"));

    // The computer page has no templates.
    auto pc = controlPanelPageMade (130003);
    EXPECT_FALSE (pc->XloadContainerXMLFromResource ("Panel_Dravo_xml"));
    EXPECT_TRUE (log.contains ("XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:"));

    // A template without the kind's element leaves the page empty.
    auto can = controlPanelPageMade (130024);
    // The same resource loads into a DRAVO_PANEL page in the test below. Here it parses as well,
    // but it holds no CAN_PANEL element for this page.
    EXPECT_FALSE (can->XloadContainerXMLFromResource ("Panel_Dravo_xml"));
    EXPECT_TRUE (log.contains ("XControlPanelCANContainer->XloadContainerXMLFromResource: Node NOT found:Panel_Dravo_xml"));
    EXPECT_TRUE (can->children.isEmpty());
}

TEST (XControlPanelPages, ShippedTemplatesHoldTheirPageAndNumberTheirControls)
{
    XScopedPanelClasses classes;

    // Each row names the resource, the page to load it into, and the attributes that carry number
    // and label. A null label attribute means that labels are not checked, and the empty strings
    // then only state how many controls to expect. An empty list stands for 32 generated labels.
    const struct
    {
        const char* resource;
        KavrelObjectID page;
        const char* element;
        const char* idAttribute;
        const char* labelAttribute;
        juce::StringArray labels;
    }
    templates[] =
    {
        { "MiniPanel_D1_xml", 130004, "MINI_PANEL", "CONTROLLER_ID", "MINI_LABEL", { "Dial" } },
        { "MiniPanel_LCD_xml", 130004, "MINI_PANEL", "CONTROLLER_ID", "MINI_LABEL", { "Dial 1", "Dial 2", "Dial 3", "Dial 4" } },
        { "MiniPanel_B4_xml", 130004, "MINI_PANEL", "CONTROLLER_ID", "MINI_LABEL",
          { "Button 1", "Button 2", "Button 3", "Button 4" } },
        { "MiniPanel_D1B4_xml", 130004, "MINI_PANEL", "CONTROLLER_ID", "MINI_LABEL",
          { "Button 1", "Button 2", "Button 3", "Button 4", "Dial" } },
        { "MiniPanel_B8_xml", 130004, "MINI_PANEL", "CONTROLLER_ID", "MINI_LABEL",
          { "Button 1", "Button 2", "Button 3", "Button 4", "Button 5", "Button 6", "Button 7", "Button 8" } },
        { "CAN_S4K1_xml", 130024, "CAN_PANEL", "CONTROL_ID", nullptr, { "", "", "", "", "" } },
        { "CAN_S4_xml", 130024, "CAN_PANEL", "CONTROL_ID", nullptr, { "", "", "", "" } },
        { "CAN_K1_xml", 130024, "CAN_PANEL", "CONTROL_ID", nullptr, { "" } },
        { "Panel_Dravo_xml", 130023, "DRAVO_PANEL", "CONTROLLER_ID", "DRAVO_LABEL", {} },
    };

    for (const auto& t : templates)
    {
        SCOPED_TRACE (t.resource);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (t.resource, size);
        ASSERT_NE (data, nullptr);
        const juce::String text (juce::CharPointer_UTF8 (data), (size_t) size);
        // Only the part from the KAVREL tag onwards goes to the outside checker; whatever precedes
        // it is left out. Without that tag the text would be empty.
        EXPECT_TRUE (XxmllintAccepts (text.fromFirstOccurrenceOf ("<KAVREL>", true, false)));

        auto root = juce::parseXML (text);
        ASSERT_NE (root, nullptr);
        auto* element = root->getChildByName (t.element);
        ASSERT_NE (element, nullptr);

        // A copy, because the table is constant and the list may have to be filled in.
        auto labels = t.labels;

        if (labels.isEmpty())
            for (int i = 1; i <= 32; ++i)
                labels.add ("Item " + juce::String (i));

        // Equal counts are needed before the loop, which pairs control and label by position.
        ASSERT_EQ (element->getNumChildElements(), labels.size());
        int index = 0;

        for (auto* control : element->getChildIterator())
        {
            // Numbers count from 0 in document order while labels count from 1, so "Button 1" has
            // number 0. In MiniPanel_D1B4_xml the dial comes after four buttons and has number 4.
            EXPECT_EQ (control->getIntAttribute (t.idAttribute, 0), index);

            if (t.labelAttribute != nullptr)
            {
                EXPECT_EQ (control->getStringAttribute (t.labelAttribute), labels[index]);
            }

            ++index;
        }

        auto page = controlPanelPageMade (t.page);
        ASSERT_TRUE (page->XloadContainerXMLFromResource (t.resource));
        // Loading must turn every control of the template into a child, so the count is checked
        // again on the page itself.
        EXPECT_EQ (page->children.size(), labels.size());
    }
}
