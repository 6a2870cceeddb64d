/*
 * Builds accessories from their definitions, cables them inside a test container and compares what
 * they produce: saved text, material rows, property rows and drawing entities. The helpers below
 * prepare the shared setup, where an accessory must have its ports before a cable can join two of
 * them. The file tests save, parse the text into fresh objects and save again, so a difference
 * between the two texts shows anything lost on the way. The remaining tests call the accessory
 * directly and inspect the rows or entities it returns.
 */
#include "XSystemTestSupport.h"

#include <base/parameters/XPropertyDataList.h>

namespace
{
    /** An accessory of kind built from its definition and added to container. */
    XSystemComponent& addAccessory (XTestContainer& container, KavrelObjectID kind, int inGroups = -1)
    {
        auto accessory = XcreateSystemObject<XSystemComponent> (kind, static_cast<XComponent*> (&container));

        // A negative count leaves the object's own number alone. The override has to come before
        // the ports are built, because the build turns the count into ports: the material list
        // test passes 2 and then cables inputs 0 and 1.
        if (inGroups >= 0)
            accessory->numInGroups = inGroups;

        EXPECT_TRUE (accessory->XreConstructIOPointsFromDefinition());
        // The reference is taken before release(), which leaves the unique_ptr null. The object
        // stays at the same address, so the reference remains usable while the container keeps its
        // child.
        auto& added = *accessory;
        container.XaddChild (accessory.release());
        return added;
    }

    // Returns null when no link is made or the result is not an XLink, so callers assert on it
    // before use. The output index must name an existing port, as the entry is dereferenced at
    // once.
    XLink* connect (XSystemComponent& from, int output, XSystemComponent& to, int input)
    {
        return dynamic_cast<XLink*> (from.outputPoints[output]->XcreateNewOutputLink (from.componentID, output,
                                                                                      to.componentID, input));
    }

    juce::String saved (XBaseContainer& container)
    {
        // Several sibling elements are not one XML document, so the children are wrapped in a
        // single root before parsing. They are written in container order, which decides their
        // index after reading.
        juce::String text ("<ROOT>");

        for (auto* child : container.children)
            text << XwrittenBy (*child);

        return text + "</ROOT>";
    }
}

//==============================================================================
TEST (XSystemComponent, SpeakerKeepsPortsOverridesAndCablesThroughTheFile)
{
    XSystemScope scope;
    auto container = XmakeContainer (2000, 2000);

    auto& mic = addAccessory (*container, 70004);
    auto& speaker = addAccessory (*container, 70001);
    // The ampersand makes the name depend on escaping when written and unescaping when read.
    speaker.overrideManufacturer = "Acme & Co";
    speaker.overrideModel = "S-1";
    auto* cable = dynamic_cast<XSystemLink*> (connect (mic, 0, speaker, 0));
    ASSERT_NE (cable, nullptr);
    EXPECT_EQ (cable->objectID, 290004);
    cable->cableID = "C1";

    const auto text = saved (*container);
    EXPECT_TRUE (text.contains ("<COMPONENT DEF_ID=\"70001\"")) << text;
    EXPECT_TRUE (text.contains ("<SA_IN DEF_ID=\"280004\"")) << text;

    auto reread = XmakeContainer (2000, 2000);
    ASSERT_TRUE (reread->XloadContainerXML (XparseElement (text).get()));
    ASSERT_EQ (reread->children.size(), 2);
    // The microphone was added first and the speaker second, so the speaker comes back as child 1.
    // A cast to a reference throws on a wrong type instead of giving null.
    auto& speakerAgain = dynamic_cast<XSystemComponent&> (*reread->children[1]);
    EXPECT_EQ (speakerAgain.overrideManufacturer, "Acme & Co");
    EXPECT_EQ (speakerAgain.overrideModel, "S-1");
    ASSERT_EQ (speakerAgain.inputPoints.size(), 1);
    // The cable is looked up from the destination's input, which shows that reading joined both
    // ends again and did not merely store the cable under the output.
    auto* cableAgain = dynamic_cast<XSystemAudioLink*> (speakerAgain.inputPoints[0]->ioInputLink);
    ASSERT_NE (cableAgain, nullptr);
    EXPECT_EQ (cableAgain->cableID, "C1");
    EXPECT_EQ (saved (*reread), text);
}

TEST (XSystemComponent, EveryPortKindAndDirectionIsReadBack)
{
    XSystemScope scope;

    // The two lists run in parallel: prefixes[i] names the elements of port kind kinds[i], so an
    // entry added to one needs its partner at the same position in the other.
    const juce::StringArray prefixes { "SA", "SL", "SC", "NA", "NL", "NC", "SE", "S232", "S485", "SPOT", "SUSB" };
    const int kinds[] = { 280004, 280005, 280008, 280002, 280003, 280007, 280009, 280010, 280011, 280012, 280020 };
    juce::String text ("<COMPONENT DEF_ID=\"70000\" CH_OFFSET_DONE=\"TRUE\">");

    for (int i = 0; i < prefixes.size(); ++i)
        for (auto [suffix, direction] : { std::pair { "_IN", 0 }, { "_OUT", 1 }, { "_INOUT", 2 } })
            text << "<" << prefixes[i] << suffix << " DEF_ID=\"" << kinds[i] << "\" IO=\"" << direction << "\"/>";

    // This port is an extra one that must neither fail the read nor be counted: the totals below
    // come from the 33 elements of the loop alone.
    text << "<DD_IN DEF_ID=\"280013\"/></COMPONENT>";

    auto accessory = XcreateSystemObject<XSystemComponent> (70000);
    ASSERT_TRUE (accessory->XloadXML (XparseElement (text).get()));
    // In and in/out ports share the input list, giving 11 x 2 = 22, while the 11 outputs stand
    // alone.
    EXPECT_EQ (accessory->inputPoints.size(), 22);
    EXPECT_EQ (accessory->outputPoints.size(), 11);

    for (int i = 0; i < prefixes.size(); ++i)
    {
        // Inputs alternate between in and in/out in file order. For i = 3 (NA), entry 6 is NA_IN,
        // entry 7 is NA_INOUT, and the output is entry 3.
        EXPECT_EQ (accessory->inputPoints[2 * i]->objectID, kinds[i]);
        EXPECT_EQ (accessory->inputPoints[2 * i + 1]->ioInOut, XIO_INOUT);
        EXPECT_EQ (accessory->outputPoints[i]->objectID, kinds[i]);
    }

    // A port that cannot be made fails the whole read.
    auto broken = XcreateSystemObject<XSystemComponent> (70000);
    EXPECT_FALSE (broken->XloadXML (XparseElement ("<COMPONENT DEF_ID=\"70000\" CH_OFFSET_DONE=\"TRUE\"><SA_IN DEF_ID=\"123456789\"/></COMPONENT>").get()));
}

TEST (XSystemComponent, EveryShippedAccessoryBuildsAndReadsBack)
{
    XSystemScope scope;
    int built = 0;

    // Both ends of a range are included, so the sizes are 3 + 1 + 10 + 3 + 3 + 15 + 30 + 5 + 1 =
    // 71, the total expected at the end. A change to a range has to change that total as well.
    for (auto [first, last] : { std::pair { 65532, 65534 }, { 66000, 66000 }, { 70000, 70009 }, { 70012, 70014 },
                                { 70018, 70020 }, { 75000, 75014 }, { 76000, 76029 }, { 77000, 77004 }, { 78000, 78000 } })
    {
        for (int id = first; id <= last; ++id)
        {
            auto accessory = XcreateSystemObject<XSystemComponent> (id);
            ASSERT_NE (accessory->definition, nullptr) << id;
            EXPECT_TRUE (accessory->XreConstructIOPointsFromDefinition()) << id;

            // The loop goes over pointers because an initializer list copies its elements, and the
            // checks are meant for the accessory's own lists.
            for (auto* list : { &accessory->inputPoints, &accessory->outputPoints })
                for (auto* point : *list)
                    EXPECT_NE (dynamic_cast<XSystemIO*> (point), nullptr) << id;

            const auto text = XwrittenBy (*accessory);
            // The second object does not build its ports from the definition here; it gets the
            // text alone, so equal output shows that the text carries them.
            auto reread = XcreateSystemObject<XSystemComponent> (id);
            ASSERT_TRUE (reread->XloadXML (XparseElement (text).get())) << text;
            EXPECT_EQ (XwrittenBy (*reread), text);
            ++built;
        }
    }

    EXPECT_EQ (built, 71);
}

//==============================================================================
TEST (XSystemComponent, BillOfMaterialsListsOverridesAndOneRowPerCable)
{
    XSystemScope scope;
    auto container = XmakeContainer (2000, 2000);

    // A maker named by the definition is not listed; only the user's overrides are.
    auto& amplifier = addAccessory (*container, 75000);
    XBOMData own;
    juce::Array<XBOMData*> rows;
    bool added = false;
    int item = 0, sub = 0;
    amplifier.XfillBOMList (&own, true, added, rows, true, item, sub);
    EXPECT_EQ (rows, juce::Array<XBOMData*> { &own });
    EXPECT_EQ (own.inputConnections, "None");
    EXPECT_EQ (own.manufacturer, "");
    EXPECT_EQ (own.model, "");
    EXPECT_EQ (own.XgetEquipmentName(), amplifier.compName);

    auto& source = addAccessory (*container, 70003);            // CD player: L and R
    auto& destination = addAccessory (*container, 70009, 2);    // two inputs
    destination.overrideManufacturer = "Acme";
    destination.overrideModel = "D-2";
    auto* left = dynamic_cast<XSystemLink*> (connect (source, 0, destination, 0));
    auto* right = dynamic_cast<XSystemLink*> (connect (source, 1, destination, 1));
    ASSERT_TRUE (left != nullptr && right != nullptr);
    left->cableID = "L1";
    right->cableID = "R1";

    XBOMData row;
    rows.clear();
    item = 4;
    sub = 0;
    destination.XfillBOMList (&row, true, added, rows, true, item, sub);
    ASSERT_EQ (rows.size(), 2);
    EXPECT_EQ (rows[0], &row);
    EXPECT_EQ (rows[0]->itemNumber, 5);
    EXPECT_EQ (rows[1]->itemNumber, 5);
    // A row holds a pointer to the cable's text, hence the dereference; the cables must still
    // exist when rows are examined.
    EXPECT_EQ (*rows[0]->cableID, "L1");
    EXPECT_EQ (*rows[1]->cableID, "R1");
    EXPECT_EQ (rows[0]->inputConnections, "Input 1(Audio)");
    EXPECT_EQ (rows[1]->inputConnections, "Input 2(Audio)");
    // Both cables share item number 5, counted on from the 4 passed in, and are told apart by
    // consecutive related numbers.
    EXPECT_EQ (rows[1]->relatedItemNumber, rows[0]->relatedItemNumber + 1);
    EXPECT_EQ (row.manufacturer, "Acme");
    EXPECT_EQ (row.model, "D-2");
    // The call allocated the row for the second cable, and the test has to free it. rows[0] is the
    // local row and must not be deleted.
    delete rows[1];

    // A null row has to be tolerated; the test asks no more than that the call returns.
    amplifier.XfillBOMList (nullptr, true, added, rows, true, item, sub);
}

TEST (XSystemComponent, ManufacturerAndModelAreEditableRows)
{
    XSystemScope scope;
    auto accessory = XcreateSystemObject<XSystemComponent> (70001);

    juce::var maker ("Acme");
    EXPECT_TRUE (accessory->XupdatePropertyAttributes (KPROP_MANUFACTURER, maker));
    EXPECT_FALSE (accessory->XupdatePropertyAttributes (KPROP_MANUFACTURER, maker));   // unchanged

    for (bool readOnly : { false, true })
    {
        // A fresh list per pass keeps rows filled by the previous pass from satisfying these
        // checks.
        XPropertyDataList list;
        EXPECT_TRUE (accessory->XloadPropertyAttributes (list, readOnly, false));
        EXPECT_EQ (list.entries[KPROP_MANUFACTURER].value.toString(), "Acme");
        // The model was never set, yet its row has to be present with an empty value.
        EXPECT_TRUE (list.entries[KPROP_MODEL_PART].present);
        EXPECT_EQ (list.entries[KPROP_MODEL_PART].value.toString(), "");
        EXPECT_EQ (list.entries[KPROP_MANUFACTURER].readOnly, readOnly);
        EXPECT_EQ (list.entries[KPROP_MODEL_PART].readOnly, readOnly);
    }
}

TEST (XSystemComponent, DrawingPutsTheDefinitionsPictureInsideTheBody)
{
    XSystemScope scope;
    XDxfScope dxf;
    auto container = XmakeContainer (2000, 2000);
    auto& speaker = addAccessory (*container, 70001);
    speaker.compX = 40;
    speaker.compY = 60;
    speaker.compWidth = 100;
    speaker.compHeight = 80;

    const auto entities = XdrawObject (speaker, { 10, 1000 });
    const auto image = std::find_if (entities.begin(), entities.end(), [] (auto& e) { return e.type == "IMAGE"; });
    ASSERT_NE (image, entities.end());

    auto* info = XDxfDocWriter::C_SingletonDXF.imageList[0];
    EXPECT_EQ (info->name, "Speaker_Symbol_png");
    ASSERT_GT (info->pixelWidth, 0);
    // Group 11 holds the drawn width of one pixel, so multiplying by the pixel width gives the
    // picture's width in drawing units.
    const double unit = image->value ("11").getDoubleValue();
    // At most the width less 4, never enlarged, in the middle of that width
    // (which starts at origin x + x + 3).
    const double width = std::min (96.0, (double) info->pixelWidth);
    EXPECT_NEAR (unit * info->pixelWidth, width, 1e-3);
    // 53 is 10 + 40 + 3, and 96 is the body width 100 less 4. A picture 192 pixels wide would get
    // a unit of 0.5 and start at 53; one 50 wide would keep its size and start at 53 + 23 = 76.
    EXPECT_NEAR (image->value ("10").getDoubleValue(), 53.0 + (96.0 - width) / 2.0, 1e-3);
    const int height = juce::roundToInt (unit * info->pixelHeight);
    // Component y runs downwards and drawing y upwards, so offsets are subtracted from 1000. The
    // height is subtracted too, because a DXF image is placed by its lower left corner.
    EXPECT_EQ (image->value ("20"), juce::String (1000 - 60 - 19 - height));

    // The port is drawn after the picture, with its mark.
    EXPECT_EQ (entities.back().type, "HATCH");
    // Nothing is cabled to the speaker, so its port has the colour of an unconnected one.
    EXPECT_EQ (entities.back().value ("420"), XdxfColour (0x8F8FD1));

    // Without a system-component definition the picture has no name.
    auto bare = std::make_unique<XSystemComponent>();
    bare->XobjectInitialize();
    EXPECT_EQ (bare->XgetImageName(), "");
}
