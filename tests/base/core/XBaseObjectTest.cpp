/*
 * Pins down what the root object does by itself, which derived kinds build on: its defaults, the
 * XML it writes, cloning, resetting, properties and drawing. A recording stream keeps each write
 * separate and can be told to fail at a given one, which shows both the order of the output and
 * where it stops.
 */
#include <base/core/XBaseObject.h>
#include <base/parameters/XPropertyDataList.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Returns the same object, not a copy, so a call can be chained and the ID stays set
    // afterwards.
    XBaseObject& withID (XBaseObject& o, KavrelObjectID id) { o.objectID = id; return o; }
}

TEST (XBaseObject, StartsAsNoKind)
{
    XBaseObject o;
    EXPECT_EQ (o.objectID, XOBJECT_ID_NONE);
    EXPECT_EQ (o.guiObjectID, XOBJECT_ID_NONE);
    EXPECT_EQ (o.owner, nullptr);
    EXPECT_EQ (o.componentID, 0);
    EXPECT_EQ (o.displayOrder, -1);
    EXPECT_FALSE (o.keptForUndo);
}

TEST (XBaseObject, UpdateXMLWritesDefIdThenClosesTheTag)
{
    const struct { KavrelObjectID id; const char* attribute; } cases[] = {
        { 75000, " DEF_ID=\"75000\"" },
        { -5, " DEF_ID=\"-5\"" },
        { 0, " DEF_ID=\"0\"" },
    };

    for (auto& c : cases)
    {
        XBaseObject o;
        XRecordingOutputStream out;
        ASSERT_TRUE (withID (o, c.id).XupdateXML (&out, false, false, false));
        // The whole attribute goes out as one write and the closing bracket as another; the
        // failure test below relies on that split.
        EXPECT_EQ (out.chunks, (std::vector<juce::String> { c.attribute, ">" })) << c.id;
    }
}

TEST (XBaseObject, UpdateXMLStopsWhenTheAttributeWriteFails)
{
    XBaseObject o;
    // The number is the write that fails: the first stream refuses the attribute, the second
    // accepts it and refuses the bracket.
    XRecordingOutputStream failFirst (1), failSecond (2);

    EXPECT_FALSE (withID (o, 1).XupdateXML (&failFirst, false, false, false));
    EXPECT_EQ (failFirst.attempts, 1);

    // The object still has ID 1 from the call above. The attribute is already out when the bracket
    // fails, so a false result can leave partial text in the stream.
    EXPECT_FALSE (o.XupdateXML (&failSecond, false, false, false));
    EXPECT_EQ (failSecond.text(), " DEF_ID=\"1\"");
}

TEST (XBaseObject, RemappedIdIsWritten)
{
    XBaseObject o;
    withID (o, 700000).XreMapObjectID (701001);
    XRecordingOutputStream out;
    ASSERT_TRUE (o.XupdateXMLAttribute (&out, false, false));
    EXPECT_EQ (out.text(), " DEF_ID=\"701001\"");
}

TEST (XBaseObject, CloneCopiesPlacementButNotIdentity)
{
    XBaseObject source, target, owner;
    source.componentID = 7;
    source.displayOrder = 3;
    source.guiObjectID = 501000;
    target.objectID = 90000;
    target.owner = &owner;

    // The copy runs from source into the argument. The target starts with its own ID and owner so
    // that an overwrite of either would show.
    source.XobjectClone (&target, true);

    EXPECT_EQ (target.objectID, 90000);
    EXPECT_EQ (target.owner, &owner);
    EXPECT_EQ (target.componentID, 7);
    EXPECT_EQ (target.displayOrder, 3);
    EXPECT_EQ (target.guiObjectID, 501000);
}

TEST (XBaseObject, InitializeResetsOnlyItsThreeFields)
{
    XBaseObject o, owner;
    o.objectID = 42;
    o.owner = &owner;
    o.componentID = 9;
    o.displayOrder = 4;
    o.guiObjectID = 500000;
    o.keptForUndo = true;

    // All six fields hold non-default values first, so a field that is reset can be told from one
    // left alone.
    o.XobjectInitialize();

    EXPECT_EQ (o.objectID, 42);
    EXPECT_EQ (o.owner, &owner);
    EXPECT_EQ (o.componentID, 9);
    EXPECT_EQ (o.displayOrder, -1);
    EXPECT_EQ (o.guiObjectID, XOBJECT_ID_NONE);
    EXPECT_FALSE (o.keptForUndo);
}

TEST (XBaseObject, PropertiesOfTheRoot)
{
    XBaseObject o;
    o.componentID = 12;
    XPropertyDataList list;

    ASSERT_TRUE (o.XloadPropertyAttributes (list, false, false));

    int present = 0;
    for (auto& e : list.entries)
        present += e.present ? 1 : 0;

    // Counting the present entries proves that the ID property is the only one listed.
    EXPECT_EQ (present, 1);
    EXPECT_TRUE (list.entries[KPROP_ID].present);
    EXPECT_FALSE (list.entries[KPROP_ID].readOnly);
    EXPECT_EQ ((int) list.entries[KPROP_ID].value, 12);

    // The root refuses every property, even the ID it has just listed as not read-only.
    for (int id = 0; id < KPROP_COUNT; ++id)
    {
        juce::var value (1);
        EXPECT_FALSE (o.XupdatePropertyAttributes ((KavrelPropertyID) id, value));
    }
}

TEST (XBaseObject, LoadAndDrawDoNothingButSucceed)
{
    XBaseObject o;
    juce::XmlElement e ("X");
    e.setAttribute ("DEF_ID", 5);
    EXPECT_TRUE (o.XloadXML (&e));
    // The DEF_ID of 5 in the element is ignored: loading succeeds and leaves the object without an
    // ID.
    EXPECT_EQ (o.objectID, XOBJECT_ID_NONE);

    XRecordingOutputStream out;
    unsigned int handle = 17;
    EXPECT_TRUE (o.XprintDXF (&out, nullptr, nullptr, handle));
    // The handle is passed by reference, so an unchanged 17 shows that drawing used none up.
    EXPECT_EQ (handle, 17u);
    EXPECT_EQ (out.attempts, 0);
}

TEST (XBaseObject, AttributeTextPieces)
{
    EXPECT_EQ (XBaseObject::C_objectIDTag, " DEF_ID=\"");
    EXPECT_EQ (XBaseObject::C_space + "NAME" + XBaseObject::C_equalQuote + "x" + XBaseObject::C_endQuote, " NAME=\"x\"");
}

TEST (XBaseObject, DrawsInOpaqueBlackThroughTheAttributeSlot)
{
    // Stands in for a drawable kind: it notes what XprintDXF passes on and returns false, to show
    // that the result comes back to the caller. It never touches the stream, so null will do.
    struct Recorder : XBaseObject
    {
        bool XprintDXFAttribute (juce::OutputStream*, juce::Point<int>* o, juce::Point<int>*, unsigned int&,
                                 unsigned int c) override
        {
            colour = c;
            origin = o;
            return false;
        }
        unsigned int colour = 0;
        juce::Point<int>* origin = nullptr;
    } r;

    juce::Point<int> origin (1, 2);
    unsigned int handle = 0;
    EXPECT_FALSE (r.XprintDXF (nullptr, &origin, nullptr, handle));
    EXPECT_EQ (r.colour, 0xFF000000u);
    EXPECT_EQ (r.origin, &origin);
}
