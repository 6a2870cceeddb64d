/*
 * Checks the two containers that hold control panel pages, one for a web server and one for a CAN
 * controller: how they make or load pages, write them as XML, read them back and hand out one
 * editor per page. Each test first builds an XPageKinds, which registers the page classes and puts
 * stub editors into the object factory, and then makes its container through that factory by id.
 * The order matters, because the containers' editors come from the same factory. The stub keeps
 * the pointer it was given, and the tests compare that pointer with the container's children.
 */
#include "XContainerTestSupport.h"

#include <model/container/XCANControllerContainer.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/panel/XControlPanelPages.h>

namespace
{
    /** Stands in for the page editors of the GUI: remembers the page it shows. */
    class XStubPageEditor : public XBaseObject
    {
    public:
        // The page arrives as the object inside the XObjectExtra. The stub keeps its address
        // without owning it, so the container has to outlive any look at the page through this
        // pointer.
        explicit XStubPageEditor (const XObjectExtra& page) : shown (page.XgetObject()) {}
        const XBaseObject* shown;
    };

    /** The page kinds and stub editors, while it lives. */
    struct XPageKinds
    {
        XPageKinds()
        {
            XBaseContainer::XregisterClasses();

            // Both editor names get the same stub, so a test can cast whichever editor comes back
            // to one class.
            for (auto* name : { "XControlPanelEditor", "XMiniControlPanelEditor" })
                XObjectFactory::XgetInstance().XregisterClass (name, [] (const XObjectExtra& page) -> XBaseObject*
                                                               { return new XStubPageEditor (page); });
        }

        // As a member this is built before the constructor body runs, so it is already in place
        // when the first class is registered.
        XScopedObjectFactory factoryBefore;
    };

    // The id must belong to a kind that derives from T. For another kind the cast gives null, the
    // expectation fails with the id in its message, and the caller gets an empty pointer.
    // ASSERT_NE can't be used here because it returns without a value.
    template <class T>
    std::unique_ptr<T> pageContainersMade (KavrelObjectID id)
    {
        auto* object = XBaseObject::XcreateObject (id, nullptr, nullptr);
        EXPECT_NE (dynamic_cast<T*> (object), nullptr) << id;
        return std::unique_ptr<T> (dynamic_cast<T*> (object));
    }
}

//==============================================================================
TEST (XProjectWebServerContainer, DefaultPagesAndTheirEditors)
{
    const XPageKinds kinds;
    XLogCapture log;
    auto server = pageContainersMade<XProjectWebServerContainer> (130014);
    ASSERT_NE (server, nullptr);
    XBaseObject owner;

    for (int i = 0; i < 3; ++i)
        ASSERT_NE (server->XcreateDefaultChild(), nullptr);

    ASSERT_EQ (server->children.size(), 3);
    EXPECT_EQ (server->children[0]->objectID, XControlPanelWebContainer::C_objectID);
    // The cast goes by way of XNamedComponent to pick the XBaseObject base beneath it; the stored
    // owner is that address.
    EXPECT_EQ (server->children[0]->owner, static_cast<XBaseObject*> (static_cast<XNamedComponent*> (server.get())));

    // Starts at a value other than the expected one, so that XEDITING_PANEL_PAGES afterwards shows
    // the call itself set it.
    KavrelEditingPanelType panel = XEDITING_PANEL_SINGLE;
    juce::Array<XBaseObject*> editors;
    EXPECT_TRUE (server->XcreateObjectEditor (&owner, panel, editors));
    EXPECT_EQ (panel, XEDITING_PANEL_PAGES);
    ASSERT_EQ (editors.size(), 3);

    for (int i = 0; i < 3; ++i)
    {
        auto* editor = dynamic_cast<XStubPageEditor*> (editors[i]);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->shown, server->children[i]);
        EXPECT_EQ (editor->objectID, XProjectWebServerContainer::C_pageEditorObjectID);
        EXPECT_EQ (editor->owner, &owner);
        EXPECT_EQ (editor->guiObjectID, XOBJECT_ID_NONE);
        // The array holds plain pointers and deletes nothing, so the test has to free each editor
        // after its checks.
        delete editor;
    }

    // A page of another container is not this one's to edit.
    auto other = pageContainersMade<XProjectWebServerContainer> (130014);
    // The foreign page has the same kind and the same defaults as the server's own pages and
    // differs only in its container, so the refusal must come from the search among the children.
    auto* foreign = other->XcreateDefaultChild();
    EXPECT_EQ (server->XcreateObjectEditorForChild (&owner, foreign), nullptr);
    EXPECT_TRUE (log.contains ("*ERROR  * XProjectWebServerContainer->XcreateObjectEditorForChild: Child not found!"));

    std::unique_ptr<XBaseObject> own (server->XcreateObjectEditorForChild (&owner, server->children[1]));
    ASSERT_NE (own, nullptr);
    EXPECT_EQ (dynamic_cast<XStubPageEditor*> (own.get())->shown, server->children[1]);
}

TEST (XProjectWebServerContainer, PagesSaveLoadAndSaveTheSameBytes)
{
    const XPageKinds kinds;
    auto server = pageContainersMade<XProjectWebServerContainer> (130014);
    auto* page = dynamic_cast<XControlPanelWebContainer*> (server->XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    // Name and password hold characters that XML must escape. The quote matters in an attribute,
    // and the password's four characters <, >, & and the letters around them show that nothing
    // else changes.
    page->XsetName ("Lobby & \"Bar\"");
    page->password = "a<b>&c";
    server->XcreateDefaultChild();

    XRecordingOutputStream out;
    ASSERT_TRUE (server->XupdateXML (&out, true, false, false));
    const auto text = out.text();
    EXPECT_TRUE (text.startsWith ("\n<WEB_SERVER DEF_ID=\"130014\"")) << text;
    EXPECT_TRUE (text.contains ("\n<WEB_PANEL DEF_ID=\"130015\"")) << text;
    EXPECT_TRUE (text.contains (" PASSWORD=\"a&lt;b&gt;&amp;c\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</WEB_SERVER>")) << text;

    // The wrapper makes the written element the first child of a root, which is the form XloadXML
    // is handed below.
    auto document = juce::parseXML ("<ROOT>" + text + "</ROOT>");
    ASSERT_NE (document, nullptr);
    auto reread = pageContainersMade<XProjectWebServerContainer> (130014);
    ASSERT_TRUE (reread->XloadXML (document->getFirstChildElement()));
    ASSERT_EQ (reread->children.size(), 2);
    EXPECT_EQ (dynamic_cast<XControlPanelWebContainer*> (reread->children[0])->password, "a<b>&c");

    XRecordingOutputStream again;
    ASSERT_TRUE (reread->XupdateXML (&again, true, false, false));
    // Comparing the whole text also covers attributes that no expectation above names.
    EXPECT_EQ (again.text(), text);
    // The stream is a parameter, so the helper can pass in its own failing ones and check the
    // verdict of the same write.
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return server->XupdateXML (&s, true, false, false); });
}

//==============================================================================
TEST (XCANControllerContainer, PagesComeOnlyFromALayoutForBusesUpTo15)
{
    const XPageKinds kinds;
    XLogCapture log;
    auto controller = pageContainersMade<XCANControllerContainer> (130025);
    ASSERT_NE (controller, nullptr);
    EXPECT_EQ (controller->uniqueNames, nullptr);

    // The layout is one the next test loads with success, so the bus number 16, one above the
    // highest allowed, is what causes the refusal. The call after it turns this round: bus 3 is in
    // range and the layout name is unknown.
    EXPECT_EQ (controller->XcreateSpecificChild ("CANKeypad_xml", "Keypad", 16), nullptr);
    EXPECT_TRUE (log.contains ("*ERROR  * XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :CANKeypad_xml ID :16"));

    EXPECT_EQ (controller->XcreateSpecificChild ("NoSuchLayout_xml", "Keypad", 3), nullptr);
    EXPECT_TRUE (log.contains ("XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :NoSuchLayout_xml ID :3"));

    EXPECT_EQ (controller->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (log.contains ("*ERROR  * XCANControllerContainer::XcreateDefaultChild: CAN Controller does not support create default child"));
    // Three refused calls must leave no half-made page among the children.
    EXPECT_TRUE (controller->children.isEmpty());
}

// The element brings two CAN pages and one web page. The web page is passed over without failing
// the read, so two children remain. Bus 15 is the upper end of the range and must still load.
TEST (XCANControllerContainer, PagesKeepTheirBusAndResourceAndGetTheirEditors)
{
    const XPageKinds kinds;
    XLogCapture log;
    auto controller = pageContainersMade<XCANControllerContainer> (130025);

    // Pages as a file brings them.
    auto document = juce::parseXML (
        "<ROOT><CAN_CONTROLLER DEF_ID=\"130025\">"
        "<CAN_PANEL DEF_ID=\"130024\" NAME=\"Keypad &amp; more (ID:3)\" BUS_ID=\"3\" RESOURCE=\"CANKeypad_xml\"/>"
        "<CAN_PANEL DEF_ID=\"130024\" NAME=\"Dial (ID:15)\" BUS_ID=\"15\" RESOURCE=\"CANDial_xml\"/>"
        "<WEB_PANEL DEF_ID=\"130015\" NAME=\"Not here\"/>"
        "</CAN_CONTROLLER></ROOT>");
    ASSERT_NE (document, nullptr);
    ASSERT_TRUE (controller->XloadXML (document->getFirstChildElement()));
    ASSERT_EQ (controller->children.size(), 2);

    auto* keypad = dynamic_cast<XControlPanelCANContainer*> (controller->children[0]);
    ASSERT_NE (keypad, nullptr);
    EXPECT_EQ (keypad->busID, 3);
    EXPECT_EQ (keypad->panelResource, "CANKeypad_xml");

    XRecordingOutputStream out;
    ASSERT_TRUE (controller->XupdateXML (&out, true, false, false));
    EXPECT_TRUE (out.text().startsWith ("\n<CAN_CONTROLLER DEF_ID=\"130025\"")) << out.text();
    EXPECT_TRUE (out.text().contains (" BUS_ID=\"3\"")) << out.text();
    EXPECT_TRUE (out.text().contains (" RESOURCE=\"CANKeypad_xml\"")) << out.text();
    EXPECT_TRUE (out.text().endsWith ("\n</CAN_CONTROLLER>")) << out.text();

    auto again = juce::parseXML ("<ROOT>" + out.text() + "</ROOT>");
    auto reread = pageContainersMade<XCANControllerContainer> (130025);
    ASSERT_TRUE (reread->XloadXML (again->getFirstChildElement()));
    XRecordingOutputStream second;
    ASSERT_TRUE (reread->XupdateXML (&second, true, false, false));
    EXPECT_EQ (second.text(), out.text());

    XBaseObject owner;
    KavrelEditingPanelType panel = XEDITING_PANEL_SINGLE;
    juce::Array<XBaseObject*> editors;
    EXPECT_TRUE (controller->XcreateObjectEditor (&owner, panel, editors));
    EXPECT_EQ (panel, XEDITING_PANEL_PAGES);
    ASSERT_EQ (editors.size(), 2);
    EXPECT_EQ (editors[1]->objectID, XCANControllerContainer::C_pageEditorObjectID);
    EXPECT_EQ (dynamic_cast<XStubPageEditor*> (editors[1])->shown, controller->children[1]);

    for (auto* editor : editors)
        delete editor;

    // The page from the reread container has the same contents as the controller's first page but
    // is another object, so children are matched by identity and not by value.
    EXPECT_EQ (controller->XcreateObjectEditorForChild (&owner, reread->children[0]), nullptr);
    EXPECT_TRUE (log.contains ("*ERROR  * XCANControllerContainer->XcreateObjectEditorForChild: Child not found!"));
}
