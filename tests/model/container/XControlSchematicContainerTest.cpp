/*
 * Checks a control schematic's stored compile results, its paste and tag rules, its pre-compile on
 * no children and the making of its editor. Each test gets a fresh schematic by object id through
 * the factory, after the project classes are registered. Results are compared both as fields and
 * as the XML text written from them.
 */
#include "project/XProjectTestSupport.h"

#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/logic/XCTLCompilableComponent.h>

#include <base/core/XObjectFactory.h>

namespace
{
    std::unique_ptr<XControlSchematicContainer> controlSchematicContainerMakeSchematic()
    {
        XProjectContainer::XregisterClasses();
        return XmakeByFactory<XControlSchematicContainer> (XControlSchematicContainer::C_objectID);
    }
}

TEST (XControlSchematicContainer, ResultsOfTheCompileRoundTrip)
{
    // The written fragment ends in ">", so a match also proves that no further attribute follows
    // it in the start tag.
    struct Case { const char* element; int maxIO; juce::Array<int> drivers; const char* written; };
    // A missing and an empty INSTALLED_DRIVERS both read as no drivers, and neither writes the
    // attribute back. In the third case blanks, tab, line feed and carriage return all separate
    // numbers: " 5\t\n12\r 7 " reads as 5, 12, 7 and is written as "5 12 7".
    const Case cases[] = {
        { "<CTL_SCHEMATIC DEF_ID=\"130022\"/>", 0, {}, " MAX_IO_BUF=\"0\">" },
        { "<CTL_SCHEMATIC DEF_ID=\"130022\" MAX_IO_BUF=\"-4\" INSTALLED_DRIVERS=\"5 12 7\"/>", -4, { 5, 12, 7 },
          " MAX_IO_BUF=\"-4\" INSTALLED_DRIVERS=\"5 12 7\">" },
        { "<CTL_SCHEMATIC DEF_ID=\"130022\" INSTALLED_DRIVERS=\" 5\t\n12\r 7 \"/>", 0, { 5, 12, 7 },
          " MAX_IO_BUF=\"0\" INSTALLED_DRIVERS=\"5 12 7\">" },
        { "<CTL_SCHEMATIC DEF_ID=\"130022\" INSTALLED_DRIVERS=\"\"/>", 0, {}, " MAX_IO_BUF=\"0\">" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto schematic = controlSchematicContainerMakeSchematic();
        schematic->installedDrivers.add (99);      // emptied by the read
        auto element = juce::parseXML (c.element);
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (schematic->XloadXML (element.get()));
        EXPECT_EQ (schematic->maxIOBuffer, c.maxIO);
        EXPECT_EQ (schematic->installedDrivers, c.drivers);

        const auto text = XwrittenElement (*schematic);
        EXPECT_TRUE (text.startsWith ("\n<CTL_SCHEMATIC DEF_ID=\"130022\"")) << text;
        EXPECT_TRUE (text.contains (c.written)) << text;
        EXPECT_TRUE (text.endsWith (">\n</CTL_SCHEMATIC>")) << text;
        XexpectElementRoundTrip<XControlSchematicContainer> (text, XControlSchematicContainer::C_objectID);
    }
}

TEST (XControlSchematicContainer, EveryFailedWriteStops)
{
    auto schematic = controlSchematicContainerMakeSchematic();
    // With an empty list INSTALLED_DRIVERS is not written at all, so a failure while writing it
    // would never be tried.
    schematic->installedDrivers.addArray ({ 1, 2 });
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return schematic->XupdateXML (&s, true, false, false); });
}

TEST (XControlSchematicContainer, KindPasteAndProjectLogicMark)
{
    auto schematic = controlSchematicContainerMakeSchematic();
    EXPECT_EQ (schematic->containerKind, XSELECTION_CONTROL_SCHEMATIC);
    // The kind is tested as a bit, not as an equal value: 256 passes, 256 | 1 = 257 still holds
    // that bit and passes, while 2 lacks it and is refused.
    EXPECT_TRUE (schematic->XallowComponentPaste (256));
    EXPECT_TRUE (schematic->XallowComponentPaste (256 | 1));
    EXPECT_FALSE (schematic->XallowComponentPaste (2));
    EXPECT_EQ (schematic->XgetAssociatedDeviceProjectID(), 0xFFFE);
    EXPECT_TRUE (schematic->XisAllowedTag ("COMPONENT"));
    EXPECT_FALSE (schematic->XisAllowedTag ("GENERIC_DEVICE"));
}

TEST (XControlSchematicContainer, AnEmptySchematicPreCompilesToNothing)
{
    auto schematic = controlSchematicContainerMakeSchematic();
    juce::Array<XCTLCompilableComponent*> sequence;
    // The start values differ from the expected results where a reset must show: the 9s have to
    // become 0, while the 3, the warning status and the message must come back as they went in.
    juce::uint16 blocks = 9, points = 9, audio = 3, logic = 9;
    KavrelResultStatus status = XRESULT_WARNING;
    juce::String message ("kept");

    EXPECT_TRUE (schematic->xpreCompileSchematic (sequence, blocks, points, audio, logic, status, message));
    EXPECT_TRUE (sequence.isEmpty());
    EXPECT_EQ (blocks, 0);
    EXPECT_EQ (points, 0);
    EXPECT_EQ (audio, 3);       // passed through
    EXPECT_EQ (logic, 0);
    EXPECT_EQ (status, XRESULT_WARNING);
    EXPECT_EQ (message, "kept");
}

TEST (XControlSchematicContainer, TheEditorComesFromTheFactory)
{
    // Stands before any registration in this test, so that the classes registered below, the fake
    // editor among them, last no longer than the test.
    const XScopedObjectFactory factoryBefore;

    struct FakeEditor : public XBaseObject
    {
        // Holds the object the factory call passed along, which lets the last expectation prove
        // that the editor was given this very schematic.
        const XBaseObject* shown = nullptr;
    };

    auto schematic = controlSchematicContainerMakeSchematic();
    XLogCapture log;
    XBaseObject owner;
    juce::Array<XBaseObject*> editors;
    KavrelEditingPanelType panel = XEDITING_PANEL_SINGLE;

    // Until the window layer registers its editor, there is none to make.
    if (! XObjectFactory::XgetInstance().XisRegistered ("XControlSchematicEditor"))
    {
        EXPECT_FALSE (schematic->XcreateObjectEditor (&owner, panel, editors));
        EXPECT_TRUE (log.contains ("XControlSchematicContainer->XcreateObjectEditor: Cannot create editor of object ID 220017"));
        EXPECT_TRUE (editors.isEmpty());
    }

    // Runs whether or not an editor was registered before, because the cast to FakeEditor at the
    // end is valid only if this creator made the object.
    XObjectFactory::XgetInstance().XregisterClass ("XControlSchematicEditor", [] (const XObjectExtra& shown) -> XBaseObject*
    {
        auto* editor = new FakeEditor();
        editor->shown = shown.XgetObject();
        return editor;
    });

    // The null entry takes index 0, so the new editor must be appended at index 1 and the size
    // must be 2.
    editors.add (nullptr);      // not cleared first
    ASSERT_TRUE (schematic->XcreateObjectEditor (&owner, panel, editors));
    EXPECT_EQ (panel, XEDITING_PANEL_CONTROL_LOGIC);
    ASSERT_EQ (editors.size(), 2);
    // The array holds bare pointers and deletes nothing, so the test takes the editor over.
    // Declared after the schematic and the owner, it is destroyed before both objects it points
    // to.
    std::unique_ptr<XBaseObject> editor (editors[1]);
    EXPECT_EQ (editor->objectID, XControlSchematicContainer::C_editorObjectID);
    EXPECT_EQ (editor->owner, &owner);
    EXPECT_EQ (editor->guiObjectID, XOBJECT_ID_NONE);
    EXPECT_EQ (static_cast<FakeEditor&> (*editor).shown, static_cast<XBaseObject*> (schematic.get()));
}
