/*
 * Checks the stored position, size and scale of a component's editor window as they pass through
 * an EDIT_ATTR element, a clone and the object factory. Objects are built directly with chosen
 * values, saved to text, loaded again and compared. Only values that say something are written,
 * and whatever an element lacks is reset to its default on load. The last test covers the three
 * registered kinds, 231000 to 231002.
 */
#include "XModelTestSupport.h"

#include <model/compilable/XDSPComponentEditingAttributes.h>

#include <base/core/XObjectFactory.h>
#include <model/component/XComponentEditingAttributes.h>

namespace
{
    juce::String elementOf (XComponentEditingAttributes& attributes)
    {
        // Gives the whole element, start and end tag, with the leading line break that the writer
        // puts before it.
        XRecordingOutputStream out;
        EXPECT_TRUE (attributes.XupdateXML (&out, true, false, false));
        return out.text();
    }

    std::unique_ptr<XComponentEditingAttributes> componentEditingAttributesMade (int x, int y, int w, int h, double scale)
    {
        auto attributes = std::make_unique<XComponentEditingAttributes>();
        // Built without the factory, so the kind is set by hand; the DEF_ID in the expected texts
        // comes from it.
        attributes->objectID = XComponentEditingAttributes::C_objectID;
        attributes->editorX = x;
        attributes->editorY = y;
        attributes->editorWidth = w;
        attributes->editorHeight = h;
        attributes->editorScale = scale;
        return attributes;
    }
}

TEST (XComponentEditingAttributes, WritesTheWindowOfAControlLogicBlock)
{
    auto attributes = componentEditingAttributesMade (120, 80, 400, 327, 0.75);
    EXPECT_EQ (elementOf (*attributes),
               "\n<EDIT_ATTR DEF_ID=\"231000\" X=\"120\" Y=\"80\" WIDTH=\"400\" HEIGHT=\"327\" SCALE=\"0.75\">"
               "\n</EDIT_ATTR>");

    // Repeats the save with writes that fail and expects the save to stop, so a full or broken
    // stream is not taken for a finished file.
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return attributes->XupdateXML (&s, true, false, false); });
}

TEST (XComponentEditingAttributes, WritesOnlyWhatCarriesSomething)
{
    struct Case { int x, y, w, h; double scale; const char* attributes; };
    // Position and size are written only when above zero, so -5 and -1 vanish as 0 does. The scale
    // is written when it differs from 1.0.
    const Case cases[] = {
        { 0, 0, 0, 0, 1.0, "" },
        { -5, -1, 0, 0, 1.5, "" },
        { 1, 0, 0, 2, 0.5, " X=\"1\" HEIGHT=\"2\" SCALE=\"0.5\"" },
        { 0, 7, 3, 0, 0.125, " Y=\"7\" WIDTH=\"3\" SCALE=\"0.125\"" },
    };

    for (const auto& c : cases)
    {
        auto attributes = componentEditingAttributesMade (c.x, c.y, c.w, c.h, c.scale);
        EXPECT_EQ (elementOf (*attributes),
                   "\n<EDIT_ATTR DEF_ID=\"231000\"" + juce::String (c.attributes) + ">\n</EDIT_ATTR>");
    }
}

TEST (XComponentEditingAttributes, ReadsTheWindowBack)
{
    struct Case { const char* attributes; int x, y, w, h; double scale; bool warned; };
    // Whole numbers are read from their leading digits, so 12ab gives 12. A negative X is accepted
    // here although the writer would leave it out. A scale that is zero, negative or not a number
    // falls back to 1.0 with a warning; a missing one does so silently.
    const Case cases[] = {
        { "", 0, 0, 0, 0, 1.0, false },
        { " X=\"120\" Y=\"80\" WIDTH=\"400\" HEIGHT=\"327\" SCALE=\"0.75\"", 120, 80, 400, 327, 0.75, false },
        { " X=\"-5\" Y=\"12ab\" SCALE=\"0.5\"", -5, 12, 0, 0, 0.5, false },
        { " SCALE=\"2.5\"", 0, 0, 0, 0, 2.5, false },
        { " SCALE=\"0\"", 0, 0, 0, 0, 1.0, true },          // would show nothing
        { " SCALE=\"-0.5\"", 0, 0, 0, 0, 1.0, true },
        { " SCALE=\"abc\"", 0, 0, 0, 0, 1.0, true },
        { " x=\"9\" scale=\"0.5\"", 0, 0, 0, 0, 1.0, false },   // names exact
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        XLogCapture log;
        // Starts from values that differ from the defaults, so attributes missing from the element
        // are seen to be reset.
        auto attributes = componentEditingAttributesMade (1, 2, 3, 4, 0.25);
        auto element = XelementWith (c.attributes);
        EXPECT_TRUE (attributes->XloadXML (element.get()));
        EXPECT_EQ (attributes->editorX, c.x);
        EXPECT_EQ (attributes->editorY, c.y);
        EXPECT_EQ (attributes->editorWidth, c.w);
        EXPECT_EQ (attributes->editorHeight, c.h);
        EXPECT_EQ (attributes->editorScale, c.scale);
        // A warning counts only if the log also names the reading method; rows that expect none
        // fail if both texts appear.
        EXPECT_EQ (log.contains ("WARNING") && log.contains ("XComponentEditingAttributes::XloadXMLAttribute"), c.warned);
    }
}

TEST (XComponentEditingAttributes, SaveLoadSaveIsTheSame)
{
    // Raw pointers are used because the elements of a braced list are const and a unique_ptr could
    // not be moved out of it. The loop takes ownership again in its first statement.
    for (auto* attributes : { componentEditingAttributesMade (120, 80, 400, 327, 0.75).release(), componentEditingAttributesMade (0, 0, 0, 0, 1.0).release(),
                              componentEditingAttributesMade (3, 0, 9, 0, 0.1).release() })
    {
        std::unique_ptr<XComponentEditingAttributes> owned (attributes);
        const auto written = elementOf (*owned);
        auto element = juce::parseXML (written);
        ASSERT_NE (element, nullptr);

        XComponentEditingAttributes reread;
        // Set by hand so that both texts carry the same DEF_ID; the comparison then rests on the
        // window values alone.
        reread.objectID = owned->objectID;
        reread.XloadXMLAttribute (element.get());
        EXPECT_EQ (elementOf (reread), written);
    }
}

TEST (XComponentEditingAttributes, CloneLeavesTheWindowAlone)
{
    auto source = componentEditingAttributesMade (1, 2, 3, 4, 0.5);
    source->componentID = 9;
    auto target = componentEditingAttributesMade (10, 20, 30, 40, 0.25);
    // Cloning copies the component number, 9, but position, size and scale belong to the target's
    // own window and keep their values.
    source->XobjectClone (target.get(), true);

    EXPECT_EQ (target->componentID, 9);
    EXPECT_EQ (target->editorX, 10);
    EXPECT_EQ (target->editorHeight, 40);
    EXPECT_EQ (target->editorScale, 0.25);
}

TEST (XComponentEditingAttributes, FactoryBuildsBothKinds)
{
    XComponentEditingAttributes::XregisterClasses();
    EXPECT_TRUE (XObjectFactory::XgetInstance().XisRegistered ("XComponentEditingAttributes"));
    EXPECT_TRUE (XObjectFactory::XgetInstance().XisRegistered ("XContainerEditingAttributes"));

    // Declared before the objects that point to it as their owner, so it is destroyed after them.
    XBaseObject owner;
    std::unique_ptr<XBaseObject> component (XBaseObject::XcreateObject (231000, &owner, nullptr));
    std::unique_ptr<XBaseObject> container (XBaseObject::XcreateObject (231001, &owner, nullptr));

    ASSERT_NE (dynamic_cast<XComponentEditingAttributes*> (component.get()), nullptr);
    // The two kinds must not be mixed up: a container's attributes are also component attributes,
    // as the cast further down relies on, but not the other way round.
    EXPECT_EQ (dynamic_cast<XContainerEditingAttributes*> (component.get()), nullptr);
    ASSERT_NE (dynamic_cast<XContainerEditingAttributes*> (container.get()), nullptr);
    EXPECT_EQ (component->objectID, 231000);
    EXPECT_EQ (container->owner, &owner);

    auto* window = static_cast<XComponentEditingAttributes*> (container.get());
    EXPECT_EQ (window->editorWidth, 0);
    EXPECT_EQ (window->editorScale, 1.0);
    // A new object from the factory holds defaults only, so nothing but its kind is written.
    EXPECT_EQ (elementOf (*window), "\n<EDIT_ATTR DEF_ID=\"231001\">\n</EDIT_ATTR>");

    // The DSP module kind is registered with the containers' classes.
    XBaseContainer::XregisterClasses();
    std::unique_ptr<XBaseObject> module (XBaseObject::XcreateObject (231002, &owner, nullptr));
    EXPECT_NE (dynamic_cast<XDSPComponentEditingAttributes*> (module.get()), nullptr);
}
