/*
 * Checks cables by themselves: the XML they write, the five descriptive texts they carry, and how
 * those texts reach property rows, drawings and material rows. Most tests make a cable with the
 * first helper, fill it with the second and compare the result with literal text or numbers. The
 * texts are plain strings in which empty means not set, and that decides which attributes are
 * written, which label is drawn and which colour is used. Edits go through the property call,
 * which turns some colour names into the empty string.
 */
#include "XSystemTestSupport.h"

#include <base/parameters/XPropertyDataList.h>

namespace
{
    // The default kind stands for system cables in general; tests that depend on the kind pass
    // their own id.
    std::unique_ptr<XSystemLink> cable (KavrelObjectID kind = 290004)
    {
        return XcreateSystemObject<XSystemLink> (kind);
    }

    // Writes the fields directly, so the modified flag and the conversion of colour names in the
    // property call are not involved. The parameters follow the order in which the attributes are
    // written.
    void setTexts (XSystemLink& c, const char* id, const char* type, const char* length, const char* desc, const char* colour)
    {
        c.cableID = id;
        c.cableType = type;
        c.cableLength = length;
        c.cableDescription = desc;
        c.cableColour = colour;
    }
}

//==============================================================================
TEST (XSystemLink, EveryKindWritesItsElementAroundTheAttributes)
{
    XConnectivityScope scope;

    struct Case { KavrelObjectID id; const char* element; };
    const Case cases[] = { { 290002, "NA_LNK" }, { 290003, "NL_LNK" }, { 290004, "SA_LNK" }, { 290005, "SL_LNK" },
                           { 290007, "NC_LNK" }, { 290008, "SC_LNK" }, { 290009, "SE_LNK" }, { 290010, "S232_LNK" },
                           { 290011, "S485_LNK" }, { 290012, "SPOT_LNK" }, { 290013, "DD_LNK" }, { 290017, "SUSB_LNK" } };

    for (const auto& c : cases)
    {
        auto link = cable (c.id);
        // One attribute of the link and one of the cable are set, so the expected text also fixes
        // their order: the link's part comes before the cable's.
        link->linkSourceCompID = 3;
        link->cableID = "C1";
        const auto id = juce::String ((int) c.id);
        // The Dante cable is locked from creation, which adds an attribute between the id and the
        // source.
        const auto nonEditable = c.id == 290013 ? juce::String (" NON_EDITABLE=\"TRUE\"") : juce::String();
        EXPECT_EQ (XwrittenBy (*link), "\n<" + juce::String (c.element) + " DEF_ID=\"" + id + "\"" + nonEditable
                                           + " SRCID=\"3\" CABLE=\"C1\">\n</" + c.element + ">");
    }

    // The plain cable writes the link's attributes only.
    auto plain = cable (90002);
    // This kind has no element name and no end tag of its own, so its output is a fragment that
    // cannot be parsed alone.
    EXPECT_EQ (XwrittenBy (*plain), " DEF_ID=\"90002\">");
}

TEST (XSystemLink, CableTextsAreWrittenWhenSetEscapedAndReadBack)
{
    XConnectivityScope scope;

    auto empty = cable();
    // Unset texts leave no attribute behind, not even an empty one, and reading must then give
    // empty strings.
    EXPECT_EQ (XattributesOf (*empty), " DEF_ID=\"290004\"");
    auto emptyAgain = XexpectRoundTrip (*empty);
    EXPECT_TRUE (emptyAgain->cableID.isEmpty() && emptyAgain->cableType.isEmpty() && emptyAgain->cableLength.isEmpty()
                 && emptyAgain->cableDescription.isEmpty() && emptyAgain->cableColour.isEmpty());

    auto full = cable();
    // The description holds the characters &, < and >, which must be escaped in the text and
    // restored on reading.
    setTexts (*full, "C12", "CAT6", "12 m", "Rack & <stage>", "CornflowerBlue");
    EXPECT_EQ (XattributesOf (*full), " DEF_ID=\"290004\" CABLE=\"C12\" CABLE_TYPE=\"CAT6\" CABLE_LENGTH=\"12 m\""
                                       " CABLE_DESC=\"Rack &amp; &lt;stage&gt;\" CABLE_COLOR=\"CornflowerBlue\"");
    auto reread = XexpectRoundTrip (*full);
    EXPECT_EQ (reread->cableDescription, "Rack & <stage>");
    EXPECT_EQ (reread->cableColour, "CornflowerBlue");

    // Only the set ones, in their fixed order.
    auto some = cable();
    setTexts (*some, "", "", "3", "", "Red");
    EXPECT_EQ (XattributesOf (*some), " DEF_ID=\"290004\" CABLE_LENGTH=\"3\" CABLE_COLOR=\"Red\"");

    // The full cable is used because it writes all five texts, giving the helper the most writes
    // to interrupt. The lambda lets the helper supply its own stream.
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return full->XupdateXMLAttribute (&out, false, false); });
}

TEST (XSystemLink, InitialisationEmptiesAndCloneCopiesBetweenSystemCables)
{
    XConnectivityScope scope;

    auto audio = cable (290004);
    setTexts (*audio, "a", "b", "c", "d", "Red");
    audio->linkSourceCompID = 9;

    // Source and target are different kinds, which shows that the texts are copied between system
    // cables whatever their ids.
    auto ethernet = cable (290009);
    audio->XobjectClone (ethernet.get(), true);
    EXPECT_EQ (ethernet->cableID, "a");
    EXPECT_EQ (ethernet->cableColour, "Red");
    EXPECT_EQ (ethernet->linkSourceCompID, 9);

    // A plain link takes the link part only.
    auto plain = XcreateSystemObject<XLink> (90000);
    audio->XobjectClone (plain.get(), true);
    // A plain link has no cable texts to receive, so the source component id is what can be
    // checked.
    EXPECT_EQ (plain->linkSourceCompID, 9);

    // The Dante cable neither clones nor is cloned into.
    auto dante = cable (290013);
    auto danteTarget = cable (290013);
    dante->cableID = "x";
    dante->XobjectClone (danteTarget.get(), true);
    EXPECT_EQ (danteTarget->cableID, "");

    // Initialising comes last because it wipes the cable that the copies above were taken from.
    audio->XobjectInitialize();
    EXPECT_TRUE (audio->cableID.isEmpty() && audio->cableColour.isEmpty() && audio->cableDescription.isEmpty());
}

TEST (XSystemLink, PropertiesShowAndEditTheFiveTexts)
{
    XConnectivityScope scope;

    auto link = cable();
    setTexts (*link, "C1", "CAT6", "2", "Desk", "Red");

    for (bool readOnly : { false, true })
    {
        // Each pass needs a new list, or rows left by the editable pass could hide ones missing
        // from the read-only pass.
        XPropertyDataList list;
        EXPECT_TRUE (link->XloadPropertyAttributes (list, readOnly, true));

        struct Row { KavrelPropertyID id; const char* value; };
        for (auto row : { Row { KPROP_CABLE_ID, "C1" }, Row { KPROP_CABLE_TYPE, "CAT6" }, Row { KPROP_LENGTH, "2" },
                          Row { KPROP_CABLE_DESCRIPTION, "Desk" }, Row { KPROP_CABLE_COLOR, "Red" } })
        {
            auto& data = list.entries[row.id];
            EXPECT_TRUE (data.present) << (int) row.id;
            EXPECT_EQ (data.value.toString(), row.value);
            EXPECT_EQ (data.readOnly, readOnly);
        }
    }

    // The member pointer names the field an edit should change, so one loop can check different
    // fields. The stored text is separate from the value because some colour names are not kept as
    // given.
    struct Edit { KavrelPropertyID id; const char* value; juce::String XSystemLink::* field; const char* stored; };
    // The order matters for the colour rows: a named colour comes before each clearing value, so
    // there is something to empty. The field goes from BlanchedAlmond to empty, then to Red, then
    // to empty again.
    const Edit edits[] = {
        { KPROP_CABLE_ID, "C9", &XSystemLink::cableID, "C9" },
        { KPROP_CABLE_TYPE, "Coax", &XSystemLink::cableType, "Coax" },
        { KPROP_LENGTH, "40 m", &XSystemLink::cableLength, "40 m" },
        { KPROP_CABLE_DESCRIPTION, "Stage left", &XSystemLink::cableDescription, "Stage left" },
        { KPROP_CABLE_COLOR, "BlanchedAlmond", &XSystemLink::cableColour, "BlanchedAlmond" },
        { KPROP_CABLE_COLOR, "TransparentBlack", &XSystemLink::cableColour, "" },
        { KPROP_CABLE_COLOR, "Red", &XSystemLink::cableColour, "Red" },
        { KPROP_CABLE_COLOR, "DEFAULT", &XSystemLink::cableColour, "" },
    };

    for (const auto& e : edits)
    {
        // Cleared before each edit, since the flag set by the first one would otherwise satisfy
        // all later checks.
        link->modified = false;
        juce::var value (e.value);
        EXPECT_TRUE (link->XupdatePropertyAttributes (e.id, value)) << e.value;
        // A unique_ptr has no ->* operator, so the cable is dereferenced first and the member
        // pointer applied to the result.
        EXPECT_EQ ((*link).*(e.field), e.stored);
        EXPECT_TRUE (link->modified);
    }

    // Nothing handles property 1.
    link->modified = false;
    juce::var other ("x");
    EXPECT_FALSE (link->XupdatePropertyAttributes ((KavrelPropertyID) 1, other));
    EXPECT_FALSE (link->modified);
}

//==============================================================================
TEST (XSystemLink, DrawingColourAndLabel)
{
    XConnectivityScope scope;

    struct Case { const char* colour; juce::uint32 argb; };
    // An empty name gives the default colour and letter case is ignored. An unknown name gives 0,
    // which is fully transparent and not the default.
    const Case colours[] = { { "", 0xFF2020A0 }, { "red", 0xFFFF0000 }, { "Red", 0xFFFF0000 },
                             { "cornflowerblue", juce::Colours::cornflowerblue.getARGB() }, { "NoSuchColour", 0 } };

    for (const auto& c : colours)
    {
        auto link = cable();
        link->cableColour = c.colour;
        EXPECT_EQ (link->XgetDrawingColour(), c.argb) << c.colour;
    }

    struct Label { const char* type; const char* id; const char* label; };
    // The space appears only when both parts are set, and an ID carries its prefix even without a
    // type.
    const Label labels[] = { { "CAT6", "C12", "CAT6 ID:C12" }, { "", "C12", "ID:C12" }, { "CAT6", "", "CAT6" },
                             { "", "7", "ID:7" }, { "", "", "" } };

    for (const auto& l : labels)
    {
        auto link = cable();
        link->cableType = l.type;
        link->cableID = l.id;
        EXPECT_EQ (link->XgetDrawingLabel(), l.label);
    }
}

TEST (XSystemLink, DrawnCableCarriesItsColourAndALabelBoxBesideItsStart)
{
    XConnectivityScope scope;
    // The scope's offsets place the drawing: x is added and y is subtracted, so the start at 100,
    // 400 is drawn at 1000 + 100 = 1100 and 2000 - 400 = 1600.
    XDxfScope dxf (1000, 2000);

    struct Case { const char* type; const char* id; int bendX; juce::String width; juce::String boxX; };
    // The box keeps 2 units from the start on either side: 1100 + 2 = 1102 on the right, and 1100
    // - 2 - 52 = 1046 on the left. The width is cut to a whole number, as 11 x 4.7 + 1 = 52.7
    // gives 52.
    const Case cases[] = {
        // 10 characters: 10 x 4.7 + 1 = 48; the bend to the right puts the box right of the start.
        { "ABCDEFGHIJ", "", 300, "48", "1102" },
        // "CAT6 ID:C12" is 11 characters: 52; a bend to the left puts the box left of the start.
        { "CAT6", "C12", 50, "52", "1046" },
    };

    for (const auto& c : cases)
    {
        auto link = cable();
        link->cableType = c.type;
        link->cableID = c.id;
        link->cableColour = "Red";
        link->linkXStart = 100;
        link->linkYStart = 400;
        link->linkXEnd = 500;
        link->linkYEnd = 600;
        // The first bend is compared with the start's x of 100, so 300 counts as right and 50 as
        // left.
        link->linkXCoord[0] = c.bendX;

        const auto entities = XdrawAttribute (*link, { 0, 0 });
        // The order is part of the check: the box follows the line and the text follows the box,
        // so the text is not covered by its background.
        ASSERT_EQ (XentityTypes (entities), "LWPOLYLINE HATCH MTEXT");
        EXPECT_EQ (entities[0].value ("420"), XdxfColour (0xFFFF0000));
        EXPECT_EQ (entities[0].values ("10")[0], "1100");
        EXPECT_EQ (entities[0].values ("20")[0], "1600");

        // The yellow box: its top-left corner 1 below the start's y.
        EXPECT_EQ (entities[1].value ("420"), XdxfColour (0xFFFF00));
        // The right edge is the left edge plus the width: 1102 + 48 = 1150 in the first case and
        // 1046 + 52 = 1098 in the second.
        EXPECT_EQ (entities[1].values ("11")[1], juce::String (c.boxX.getIntValue() + c.width.getIntValue()));
        EXPECT_EQ (entities[1].values ("20")[1], "1599");
        EXPECT_EQ (entities[2].value ("41"), c.width);
        EXPECT_EQ (entities[2].value ("10"), juce::String (c.boxX.getIntValue() + 1));
        EXPECT_EQ (entities[2].value ("420"), "0");
        // In MTEXT, attachment value 4 is middle left, and group 41 above is the width of the
        // text's frame.
        EXPECT_EQ (entities[2].value ("71"), "4");
    }

    // Without type and ID: the line only, in the default colour.
    auto bare = cable();
    const auto entities = XdrawAttribute (*bare, { 0, 0 });
    ASSERT_EQ (XentityTypes (entities), "LWPOLYLINE");
    EXPECT_EQ (entities[0].value ("420"), XdxfColour (0xFF2020A0));

    // Cleared colours draw in the default colour too.
    for (const char* cleared : { "TransparentBlack", "DEFAULT" })
    {
        juce::var value (cleared);
        bare->XupdatePropertyAttributes (KPROP_CABLE_COLOR, value);
        // Clearing stores an empty colour, so the line takes the same path as a cable that never
        // had one.
        EXPECT_EQ (XdrawAttribute (*bare, { 0, 0 })[0].value ("420"), XdxfColour (0xFF2020A0));
    }
}

TEST (XSystemLink, BillOfMaterialsRowRefersToTheCableTexts)
{
    XConnectivityScope scope;

    auto link = cable();
    setTexts (*link, "C1", "CAT6", "5 m", "Desk", "Red");

    XBOMData row;
    juce::Array<XBOMData*> list;
    bool used = false;
    int item = 4, sub = 0;
    link->XfillBOMList (&row, true, used, list, false, item, sub);

    // The flag starts as false and must be set by the call, as a sign that the row passed in has
    // been taken.
    EXPECT_TRUE (used);
    EXPECT_EQ (list, juce::Array<XBOMData*> { &row });
    // The item number is used as passed, and the related number is 1 for a sub count that started
    // at 0.
    EXPECT_EQ (row.itemNumber, 4);
    EXPECT_EQ (row.relatedItemNumber, 1);
    // Addresses are compared here, not contents. The row points into the cable, so the cable has
    // to outlive the row.
    EXPECT_EQ (row.cableID, &link->cableID);
    EXPECT_EQ (row.cableType, &link->cableType);
    EXPECT_EQ (row.cableLength, &link->cableLength);
    EXPECT_EQ (row.cableDescription, &link->cableDescription);

    // A null row is only logged.
    link->XfillBOMList (nullptr, true, used, list, false, item, sub);
    EXPECT_EQ (list.size(), 1);
}
