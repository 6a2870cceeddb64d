/*
 * Checks ports on their own, without an accessory around them: their XML elements, the cables they
 * store or create, and the marks they draw. A table pairs port kinds with their cable kind and
 * element names, and the writing and cable creation tests loop over it. Text tests write a port,
 * read the text into a fresh port of the same kind and compare; the refusal tests feed
 * hand-written elements instead. Drawing tests examine the entity list, where the label comes
 * first and the mark follows.
 */
#include "XSystemTestSupport.h"

namespace
{
    // One row of expectations for a port kind. The type is compared with ioPointType and the cable
    // with XgetLinkObjectID(), while the direction selects which of the three port element names
    // applies.
    struct PortKind
    {
        KavrelObjectID id;
        int type;
        KavrelObjectID cable;
        const char* in;
        const char* out;
        const char* inOut;
        const char* cableElement;
        // True for the kinds that put a line break before their closing tag, whether or not a
        // cable was written before it.
        bool breakBeforeEndTag;
    };

    // In these rows the type is the id less 280000, and the cable id is the port id plus 10000
    // with one exception: 280020 goes with 290017. The cable id therefore has to be listed and
    // cannot be calculated.
    const PortKind systemIOKinds[] = {
        { 280002,  2, 290002, "NA_IN",   "NA_OUT",   "NA_INOUT",   "NA_LNK",   true },
        { 280003,  3, 290003, "NL_IN",   "NL_OUT",   "NL_INOUT",   "NL_LNK",   true },
        { 280004,  4, 290004, "SA_IN",   "SA_OUT",   "SA_INOUT",   "SA_LNK",   false },
        { 280005,  5, 290005, "SL_IN",   "SL_OUT",   "SL_INOUT",   "SL_LNK",   false },
        { 280007,  7, 290007, "NC_IN",   "NC_OUT",   "NC_INOUT",   "NC_LNK",   true },
        { 280008,  8, 290008, "SC_IN",   "SC_OUT",   "SC_INOUT",   "SC_LNK",   false },
        { 280009,  9, 290009, "SE_IN",   "SE_OUT",   "SE_INOUT",   "SE_LNK",   false },
        { 280010, 10, 290010, "S232_IN", "S232_OUT", "S232_INOUT", "S232_LNK", false },
        { 280011, 11, 290011, "S485_IN", "S485_OUT", "S485_INOUT", "S485_LNK", false },
        { 280012, 12, 290012, "SPOT_IN", "SPOT_OUT", "SPOT_INOUT", "SPOT_LNK", false },
        { 280013, 13, 290013, "DD_IN",   "DD_OUT",   "DD_INOUT",   "DD_LNK",   false },
        { 280020, 20, 290017, "SUSB_IN", "SUSB_OUT", "SUSB_INOUT", "SUSB_LNK", false },
    };

    /** A port of kind in direction, with one stored cable when it can hold one
        (an output or in/out port; a direction of 5 is written as in/out but
        holds none). */
    std::unique_ptr<XSystemIO> portWithCable (const PortKind& kind, int direction)
    {
        auto port = XcreateSystemObject<XSystemIO> (kind.id);
        port->ioInOut = direction;
        port->ioPointNum = 3;
        port->ioLabel = "Ch";

        if (direction == XIO_OUTPUT || direction == XIO_INOUT)
        {
            auto cable = XcreateSystemObject<XSystemLink> (kind.cable, port.get());
            cable->linkSourceCompID = 1;
            cable->linkDestCompID = 2;
            cable->cableType = "CAT6";
            // Outputs and in/out ports attach cables through different calls. The port is given
            // the raw pointer first and the unique_ptr lets go afterwards, so the cable is not
            // destroyed while the port lists it.
            EXPECT_TRUE (direction == XIO_OUTPUT ? port->XaddOutputLink (cable.get()) : port->XaddInOutSourceLink (cable.get()));
            cable.release();
        }

        return port;
    }

    /** A fresh port of kind reading text; its result must be expected. */
    std::unique_ptr<XSystemIO> read (KavrelObjectID id, const juce::String& text, bool expected = true)
    {
        auto port = XcreateSystemObject<XSystemIO> (id);
        // The parsed element lives only until the end of this statement. A wrong result is
        // recorded without stopping, and the port is returned even after a refused read so that
        // callers can see what it kept.
        EXPECT_EQ (port->XloadXML (XparseElement (text).get()), expected) << text;
        return port;
    }

    // Gives one "kind/cable ID" text per output cable, such as "290004/b", in stored order. In/out
    // source cables are held in another list and do not appear here.
    juce::StringArray cableKinds (XIO& port)
    {
        juce::StringArray ids;

        for (auto* cable : port.ioOutputLinks)
            ids.add (juce::String ((int) cable->objectID) + "/" + dynamic_cast<XSystemLink&> (*cable).cableID);

        return ids;
    }
}

//==============================================================================
TEST (XSystemIO, EveryKindAndDirectionRoundTripsThroughItsElement)
{
    XConnectivityScope scope;

    for (const auto& kind : systemIOKinds)
    {
        // The value 5 is none of the named directions. It shows that an unknown direction takes
        // the in/out element name yet stores no cable.
        for (int direction : { (int) XIO_INPUT, (int) XIO_OUTPUT, (int) XIO_INOUT, 5 })
        {
            const juce::String name = direction == XIO_INPUT ? kind.in : direction == XIO_OUTPUT ? kind.out : kind.inOut;
            auto port = portWithCable (kind, direction);
            EXPECT_EQ (port->ioPointType, kind.type);
            EXPECT_EQ (port->XgetLinkObjectID(), kind.cable);

            const auto written = XwrittenBy (*port);
            SCOPED_TRACE (written);
            EXPECT_TRUE (written.startsWith ("\n<" + name + " DEF_ID=\"" + juce::String ((int) kind.id) + "\""));
            // With a cable inside, the leading ">" closes the cable's end tag; without one, it
            // closes the port's start tag. The same check therefore fits both cases.
            EXPECT_TRUE (written.endsWith ((kind.breakBeforeEndTag ? ">\n</" : "></") + name + ">"));
            // The trailing space ties the match to the start tag of a cable that has attributes.
            EXPECT_EQ (written.contains ("<" + juce::String (kind.cableElement) + " "), direction == XIO_OUTPUT || direction == XIO_INOUT);

            auto reread = read (kind.id, written);
            // An unknown direction has to come back as 5 and not be turned into the in/out value
            // 2, although the element name is the in/out one.
            EXPECT_EQ (reread->ioInOut, direction == 5 ? 5 : direction);
            EXPECT_EQ (reread->ioPointNum, 3);
            EXPECT_EQ (reread->ioLabel, "Ch");
            EXPECT_EQ (XwrittenBy (*reread), written);
        }
    }
}

TEST (XSystemIO, EndTagFollowsTheLastCableDirectlyExceptOnNetworkKinds)
{
    XConnectivityScope scope;

    auto audio = XcreateSystemObject<XSystemIO> (280004);
    audio->ioInOut = XIO_OUTPUT;
    // With no cable, number or label set, only the kind, type and direction are written. The two
    // literals in this test differ in the line break before the end tag as well as in their kind.
    EXPECT_EQ (XwrittenBy (*audio), "\n<SA_OUT DEF_ID=\"280004\" PT=\"4\" IO=\"1\"></SA_OUT>");

    auto network = XcreateSystemObject<XSystemIO> (280002);
    network->ioInOut = XIO_OUTPUT;
    EXPECT_EQ (XwrittenBy (*network), "\n<NA_OUT DEF_ID=\"280002\" PT=\"2\" IO=\"1\">\n</NA_OUT>");
}

TEST (XSystemIO, DanteIndexIsWrittenOnlyWhenNotZero)
{
    XConnectivityScope scope;

    // The -1 shows that the rule is "not zero" and not "positive". For 0 the attribute is absent,
    // and the reread port must still report 0.
    for (int index : { 0, 12, -1 })
    {
        auto port = XcreateSystemObject<XSystemNetworkAudioIO> (280002);
        port->danteIndex = index;
        const auto written = XwrittenBy (*port);
        EXPECT_EQ (written.contains ("DANTE_IDX"), index != 0) << written;

        if (index == 12)
            EXPECT_TRUE (written.contains (" DANTE_IDX=\"12\"")) << written;

        auto reread = read (280002, written);
        // The cast to a reference also checks that id 280002 creates the network audio class,
        // since a wrong type would throw.
        EXPECT_EQ (dynamic_cast<XSystemNetworkAudioIO&> (*reread).danteIndex, index);
    }

    // Initialisation clears it.
    auto port = XcreateSystemObject<XSystemNetworkAudioIO> (280002);
    port->danteIndex = 7;
    port->XobjectInitialize();
    EXPECT_EQ (port->danteIndex, 0);
}

TEST (XSystemIO, StoredCablesAreMadeByTheirOwnKind)
{
    XConnectivityScope scope;

    // Each text is read by a port of kind 280004, and expected lists the surviving output cables
    // in the form given by cableKinds().
    struct Case { const char* text; juce::StringArray expected; };
    const Case cases[] = {
        // Letter case of the cable element does not matter; other kinds' elements are ignored.
        { "<SA_OUT DEF_ID=\"280004\" IO=\"1\"><sa_lnk DEF_ID=\"290004\" CABLE=\"b\"/><SC_LNK DEF_ID=\"290008\"/></SA_OUT>", { "290004/b" } },
        // Skipped children leave the following ones to be read.
        { "<SA_OUT DEF_ID=\"280004\" IO=\"1\"><SA_LNK DEF_ID=\"9999999\"/><SA_LNK CABLE=\"x\"/>"
          "<SA_LNK DEF_ID=\"290004\" CABLE=\"c\"/></SA_OUT>", { "290004/c" } },
        // Input ports store no cables.
        { "<SA_IN DEF_ID=\"280004\"><SA_LNK DEF_ID=\"290004\"/></SA_IN>", {} },
    };

    for (const auto& c : cases)
    {
        auto port = read (280004, c.text);
        EXPECT_EQ (cableKinds (*port), c.expected) << c.text;
    }

    // A cable of another kind under the port's own element is refused: saved,
    // it would take its own kind's element, which the port does not read.
    XLogCapture log;
    // The outcome depends on the element name. SC_LNK above is another kind's element and is
    // passed over, whereas SA_LNK is this port's own, so a control cable id inside it fails the
    // whole read and is logged.
    auto control = read (280004, "<SA_OUT DEF_ID=\"280004\" IO=\"1\"><SA_LNK DEF_ID=\"290008\" CABLE=\"a\"/></SA_OUT>", false);
    EXPECT_TRUE (control->ioOutputLinks.isEmpty());
    EXPECT_TRUE (log.contains ("*ERROR  * XSystemAudioIO::XloadXML: Link ID 290008 under SA_LNK is not of the point's kind 290004"))
        << log.text();

    // An in/out port keeps its cables as in/out sources.
    auto inOut = read (280004, "<SA_INOUT DEF_ID=\"280004\" IO=\"2\"><SA_LNK DEF_ID=\"290004\"/></SA_INOUT>");
    // These cables go to a list of their own, so looking at ioOutputLinks would not find them.
    EXPECT_EQ (inOut->ioInOutSourceLinks.size(), 1);
}

TEST (XSystemIO, CablesThatCannotBeMadeOrAttachedFailTheRead)
{
    // The second id belongs to a port kind, so an object can be made from it but it is no cable.
    // Both cases fail the read, unlike the child with id 9999999 in the test above, which is
    // skipped.
    XConnectivityScope scope;

    // An id without a class, and an object that is not a cable.
    read (280004, "<SA_OUT DEF_ID=\"280004\" IO=\"1\"><SA_LNK DEF_ID=\"123456789\"/></SA_OUT>", false);
    read (280004, "<SA_OUT DEF_ID=\"280004\" IO=\"1\"><SA_LNK DEF_ID=\"280004\"/></SA_OUT>", false);
}

TEST (XSystemIO, NewCablesAreOfThePortsKind)
{
    XConnectivityScope scope;
    XPlainSchematic schematic;

    for (const auto& kind : systemIOKinds)
    {
        if (kind.id == 280013)
            continue;   // made by the Dante connection view, below

        // Component ids are unsigned short, too small for a port id such as 280002. Subtracting
        // gives sources 1002 to 1020 and destinations 2002 to 2020, so no two components in the
        // schematic share an id.
        auto& source = XaddFixture (schematic, (unsigned short) (kind.id - 279000), { { kind.id, XIO_OUTPUT } });
        auto& destination = XaddFixture (schematic, (unsigned short) (kind.id - 278000), { { kind.id, XIO_INPUT } });
        source.XsetName ("S" + juce::String ((int) kind.id));
        auto* cable = source.out (0).XcreateNewOutputLink (source.componentID, 0, destination.componentID, 0);
        ASSERT_NE (cable, nullptr);
        EXPECT_EQ (cable->objectID, kind.cable);
        EXPECT_NE (dynamic_cast<XSystemLink*> (cable), nullptr);
    }

    auto usbPort = XcreateSystemObject<XSystemIO> (280020);
    EXPECT_EQ (usbPort->XgetLinkObjectID(), 290017);
    // A plain port, outside the table, has its own cable kind and counts as local audio.
    auto plain = XcreateSystemObject<XSystemIO> (80002);
    EXPECT_EQ (plain->XgetLinkObjectID(), 90002);
    EXPECT_EQ (plain->ioPointType, XIOTYPE_LOCAL_AUDIO);
}

//==============================================================================
TEST (XSystemIO, DrawingMarksFollowKindDirectionAndConnection)
{
    XConnectivityScope scope;
    XDxfScope dxf;

    // Connected ports use the darker colour of each pair. Network audio, logic and control ports
    // have a grey pair, and the standard kinds have a blue one.
    const auto standardOn = XdxfColour (0x2020A0), standardOff = XdxfColour (0x8F8FD1);
    const auto networkOn = XdxfColour (0x202020), networkOff = XdxfColour (0x787878);

    // The types field lists the expected entities in drawing order, and colour applies to the
    // marks after the label. Rows with the label alone leave colour empty.
    struct Case { KavrelObjectID id; int direction; bool connected; const char* types; juce::String colour; };
    const Case cases[] = {
        { 280004, XIO_INPUT,  false, "MTEXT HATCH",       standardOff },
        { 280004, XIO_OUTPUT, true,  "MTEXT HATCH",       standardOn },
        { 280002, XIO_INPUT,  true,  "MTEXT HATCH",       networkOn },
        { 280002, XIO_OUTPUT, false, "MTEXT HATCH",       networkOff },
        { 280005, XIO_INPUT,  true,  "MTEXT HATCH",       standardOn },
        { 280005, XIO_INOUT,  true,  "MTEXT",             {} },
        { 280003, XIO_OUTPUT, false, "MTEXT HATCH",       networkOff },
        { 280007, XIO_INPUT,  true,  "MTEXT HATCH",       networkOn },
        { 280007, XIO_INOUT,  false, "MTEXT",             {} },
        { 280008, XIO_OUTPUT, true,  "MTEXT HATCH HATCH", standardOn },
        { 280008, XIO_INPUT,  false, "MTEXT HATCH HATCH", standardOff },
        { 280008, XIO_INOUT,  false, "MTEXT",             {} },
        { 280013, XIO_INPUT,  true,  "MTEXT",             {} },
        { 80002,  XIO_OUTPUT, true,  "MTEXT",             {} },
    };

    for (const auto& c : cases)
    {
        auto port = XcreateSystemObject<XIO> (c.id);
        port->ioInOut = c.direction;
        port->ioConnected = c.connected;
        port->ioLabel = "L";
        const auto entities = XdrawAttribute (*port, { 100, 200 });
        SCOPED_TRACE (juce::String ((int) c.id) + " " + juce::String (c.direction));
        EXPECT_EQ (XentityTypes (entities), c.types);

        // Counting starts at 1 to pass over the label. For a port without a mark the loop does not
        // run, so its empty colour is never compared.
        for (size_t i = 1; i < entities.size(); ++i)
            EXPECT_EQ (entities[i].value ("420"), c.colour);
    }
}

TEST (XSystemIO, DrawnMarksSitAtThePortPosition)
{
    XConnectivityScope scope;
    XDxfScope dxf;

    // Triangles point one way for inputs and the other for outputs; the
    // control arrow puts its triangle on the far side of the rectangle.
    auto firstVertexX = [] (const XDxfEntity& hatch) { return hatch.values ("10")[1]; };

    auto logicIn = XcreateSystemObject<XIO> (280005);
    auto logicOut = XcreateSystemObject<XIO> (280005);
    logicOut->ioInOut = XIO_OUTPUT;
    const auto in = XdrawAttribute (*logicIn, { 100, 200 });
    const auto out = XdrawAttribute (*logicOut, { 100, 200 });
    EXPECT_EQ (firstVertexX (in[1]), "100");       // the input triangle starts at its top-left corner
    EXPECT_EQ (in[1].values ("20")[1], "200");
    // The apex lies 3 below the port's y of 200, whereas the input triangle begins at 200 itself.
    EXPECT_EQ (out[1].values ("20")[1], "197");    // the output triangle starts at its left apex

    auto controlOut = XcreateSystemObject<XIO> (280008);
    controlOut->ioInOut = XIO_OUTPUT;
    const auto arrow = XdrawAttribute (*controlOut, { 100, 200 });
    ASSERT_EQ (arrow.size(), 3u);
    // The rectangle spans x 104 to 113: the port's x of 100 plus the 4 wide head, then 9 more.
    EXPECT_TRUE (arrow[2].values ("10").contains ("104"));   // the rectangle behind the 4 wide head
    EXPECT_TRUE (arrow[2].values ("11").contains ("113"));   // and 9 wide
}

TEST (XSystemIO, PicturePortsDrawTheirImageWhateverTheirState)
{
    XConnectivityScope scope;
    XDxfScope dxf;

    struct Case { KavrelObjectID id; const char* image; };
    const Case cases[] = { { 280009, "NetworkInterface_png" }, { 280010, "RS232_png" }, { 280011, "RS485_png" },
                           { 280012, "Pot_png" }, { 280020, "Usb_png" } };

    for (const auto& c : cases)
    {
        for (int direction : { (int) XIO_INPUT, (int) XIO_OUTPUT, (int) XIO_INOUT })
        {
            auto port = XcreateSystemObject<XIO> (c.id);
            port->ioInOut = direction;
            // Connection varies with direction here, and the expected entities stay the same, so
            // neither may change the picture.
            port->ioConnected = direction == XIO_OUTPUT;
            const auto entities = XdrawAttribute (*port, { 100, 200 });
            ASSERT_EQ (XentityTypes (entities), "MTEXT IMAGE") << c.image;

            // The last registered image is the current kind's because all directions of one kind
            // are drawn before the next kind begins. Mixing the kinds would make this pick the
            // wrong picture on repeated draws.
            auto* image = XDxfDocWriter::C_SingletonDXF.imageList.getLast();
            ASSERT_NE (image, nullptr);
            EXPECT_EQ (image->name, c.image);
            EXPECT_GT (image->pixelWidth, 0) << c.image;   // shipped with the program
            // Group 13 is the image width in pixels, and group 340 refers to the image definition
            // by its handle.
            EXPECT_EQ (entities[1].value ("13"), juce::String (image->pixelWidth));
            EXPECT_EQ (entities[1].value ("340"), juce::String ((int) image->handle));

            // At most 13 units wide (the pixel size times the unit vector): a
            // smaller picture keeps its size and stands in the middle.
            const auto width = std::min (13.0, (double) image->pixelWidth);
            // A picture 26 pixels wide would be halved to 13 and start at 100. One 9 pixels wide
            // would keep its size and start at 100 + (13 - 9) / 2 = 102.
            EXPECT_NEAR (entities[1].value ("10").getDoubleValue(), 100.0 + (13.0 - width) / 2.0, 1e-3);
            EXPECT_NEAR (entities[1].value ("11").getDoubleValue() * image->pixelWidth, width, 1e-3);
        }
    }

    // One registration per picture, however often it is drawn.
    EXPECT_EQ (XDxfDocWriter::C_SingletonDXF.imageList.size(), 5);
}

//==============================================================================
TEST (XSystemIO, DanteDetailPortsAreLockedAndNotCloned)
{
    XConnectivityScope scope;

    auto port = XcreateSystemObject<XSystemDanteConnectionDetailIO> (280013);
    EXPECT_TRUE (port->nonEditable);
    EXPECT_EQ (port->highlight, 0);
    EXPECT_EQ (port->pendingLinkX, -1);
    // The lock is also part of the saved text and not just a state in memory.
    EXPECT_TRUE (XwrittenBy (*port).contains ("NON_EDITABLE=\"TRUE\""));

    auto target = XcreateSystemObject<XSystemDanteConnectionDetailIO> (280013);
    // Label and number are given values that differ from the target's defaults, so anything copied
    // by the clone call would show below.
    port->ioLabel = "Tx 1";
    port->ioPointNum = 4;
    port->XobjectClone (target.get(), true);
    EXPECT_EQ (target->ioLabel, "");
    EXPECT_EQ (target->ioPointNum, 0);

    auto cable = XcreateSystemObject<XSystemDanteConnectionDetailLink> (290013);
    EXPECT_TRUE (cable->nonEditable);
    EXPECT_EQ (cable->inProgress, 0);
}
