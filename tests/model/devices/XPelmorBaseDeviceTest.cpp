/*
 * Tests the behaviour that third-party and Dante devices share: saving and loading their bindings,
 * property rows, label checks, option texts, compiling, the Dante push and the DXF drawing. Each
 * test opens an XDeviceScope first and adds fake boxes to its seam, then makes devices that are
 * bound to a box directly or find one by id. Results are read from out parameters, from the calls
 * a box recorded, from saved text or from a captured log. Many tests run a table of cases whose
 * out parameters start at values the code under test has to change.
 */
#include "XDeviceTestSupport.h"

#include <model/cards/XDeviceIOCard.h>
#include <model/component/XBOMData.h>
#include <model/connectivity/XLink.h>
#include <model/devices/XDanteDevice.h>
#include <model/devices/XGenericDevice.h>
#include <model/system/XSystemIO.h>

#include <base/parameters/XPropertyDataList.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XIOBoardDefinition.h>

using namespace XDeviceFixture;

namespace
{
    // The channel counts are set after the device is made, so the points that tests index exist
    // only from then on. Without a box the device is unbound.
    std::unique_ptr<XDanteDevice> danteDevice (int inputs, int outputs, XPhysicalDevice* box = nullptr)
    {
        auto device = XmakeDevice<XDanteDevice> (genericDante, box);
        device->XsetNumOfDanteInputOutput (0, inputs, outputs);
        return device;
    }

    juce::String pelmorBaseDeviceAttributesOf (const juce::String& element)
    {
        // Cutting at the first closing bracket leaves the attributes of the opening tag alone, so
        // a test can check what stands last among them and child elements do not matter.
        return element.fromFirstOccurrenceOf ("<THIRD_PARTY_DEVICE", false, false).upToFirstOccurrenceOf (">", false, false);
    }
}

//==============================================================================
TEST (XPelmorBaseDevice, BindingAttributesRoundTrip)
{
    XDeviceScope scope;
    // Box 42 is the one box in the scope, so of the ids below just 42 can be bound on loading.
    auto& box = scope.seam.add (42);

    struct Case { juce::int64 id; const char* ip; const char* written; bool bound; };
    const Case cases[] = {
        { 0, "", "", false },
        { 42, "", " MAPPED_DEVICE_ID=\"42\"", true },
        { 777, "", " MAPPED_DEVICE_ID=\"777\"", false },           // box absent: kept, written back
        { -5, "", " MAPPED_DEVICE_ID=\"-5\"", false },             // negative ids are never bound
        { 0, "10.0.0.1", " MAPPED_CONTROL_IP=\"10.0.0.1\"", false },
    };

    for (const auto& c : cases)
    {
        auto device = XmakeDevice<X3rdPartyDevice> (genericModel);
        device->mappedDeviceID = c.id;
        device->chOffsetDone = true;     // as on every device read from a file
        // The address goes through the setter, not straight into the field, so the case starts
        // from an address the device itself has accepted.
        if (*c.ip != 0)
            device->XsetControlDeviceID (c.ip);

        const auto text = XsaveDevice (*device);
        EXPECT_TRUE (pelmorBaseDeviceAttributesOf (text).endsWith (c.written)) << text;

        auto loaded = XmakeDevice<X3rdPartyDevice> (genericModel);
        auto element = XparseElement (text);
        ASSERT_NE (element, nullptr);
        EXPECT_TRUE (loaded->XloadXML (element.get()));
        EXPECT_EQ (loaded->mappedDeviceID, c.id);
        EXPECT_EQ (loaded->mappedPhysicalDevice, c.bound ? &box : nullptr);
        EXPECT_EQ (loaded->controlDeviceIP, juce::String (c.ip));
        // Saving the loaded device again must give the same text, which also catches attributes
        // that the checks above do not name. For id 777 this shows that a missing box does not
        // cost the device its binding.
        EXPECT_EQ (XsaveDevice (*loaded), text);
    }
}

TEST (XPelmorBaseDevice, ControlIPIsReadOnlyAsAnAddress)
{
    XDeviceScope scope;
    struct Case { const char* attribute; const char* ip; juce::uint64 id; bool logged; };
    // The low 32 bits of the id are the address itself: 0A 00 00 01 is 10.0.0.1. A text that is
    // refused leaves both the address and the id empty, not one of them.
    const Case cases[] = {
        { "10.0.0.1", "10.0.0.1", 0x0F0000000A000001ull, false },
        { "10.0.0.1&quot; X=&quot;1", "", 0, true },
        { "not an address", "", 0, true },
        { "", "", 0, false },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        auto device = XmakeDevice<X3rdPartyDevice> (genericModel);
        // The attribute is spliced in as raw XML, so the escaped quotes of the second case are
        // real quotes once parsed. The loader then sees an address followed by more text and has
        // to refuse all of it, not keep the valid beginning.
        auto element = XparseElement (juce::String ("<THIRD_PARTY_DEVICE DEF_ID=\"701004\" MAPPED_CONTROL_IP=\"")
                                      + c.attribute + "\"/>");
        EXPECT_TRUE (device->XloadXMLAttribute (element.get()));
        EXPECT_EQ (device->controlDeviceIP, juce::String (c.ip)) << c.attribute;
        EXPECT_EQ (device->controlDeviceID, c.id) << c.attribute;
        // An empty attribute means no address was stored, so nothing is dropped and nothing is
        // logged.
        EXPECT_EQ (log.contains ("Control IP dropped"), c.logged) << c.attribute;
    }

    // A stored text is written escaped, so it can never open an attribute of its own.
    auto device = XmakeDevice<X3rdPartyDevice> (genericModel);
    // The field is set directly because loading would refuse such a text; this way the writer's
    // own escaping is tested.
    device->controlDeviceIP = "1\"<&";
    EXPECT_TRUE (XsaveDevice (*device).contains (" MAPPED_CONTROL_IP=\"1&quot;&lt;&amp;\""));
}

TEST (XPelmorBaseDevice, ManufacturerAndModelRows)
{
    XDeviceScope scope;
    struct Case { KavrelObjectID kind; const char* ownManufacturer; const char* ownModel;
                  const char* manufacturer; const char* model; bool readOnly; };
    // A device with a definition of its own (amp) shows the definition's names and locks both
    // rows, even when overrides are set. A generic model takes each override separately: "Mine"
    // with no model gives "Mine" and "User device".
    const Case cases[] = {
        { amp, "", "", "Acme", "Amp 2", true },
        { amp, "Mine", "X", "Acme", "Amp 2", true },
        { genericModel, "", "", "Unknown", "User device", false },
        { genericModel, "Mine", "", "Mine", "User device", false },
        { genericModel, "Mine", "M1", "Mine", "M1", false },
    };

    for (const auto& c : cases)
    {
        auto device = XmakeDevice<X3rdPartyDevice> (c.kind);
        device->overrideManufacturer = c.ownManufacturer;
        device->overrideModel = c.ownModel;
        XPropertyDataList list;
        EXPECT_TRUE (device->XloadPropertyAttributes (list, true, true));
        const auto& manufacturer = list.entries[KPROP_MANUFACTURER];
        const auto& model = list.entries[KPROP_MODEL_PART];
        EXPECT_EQ (manufacturer.value.toString(), juce::String (c.manufacturer));
        EXPECT_EQ (model.value.toString(), juce::String (c.model));
        EXPECT_EQ (manufacturer.readOnly, c.readOnly);
        EXPECT_EQ (model.readOnly, c.readOnly);
    }
}

TEST (XPelmorBaseDevice, DanteOutputLabelsMustBeSetAndUnique)
{
    XDeviceScope scope;
    auto device = danteDevice (2, 3);
    ASSERT_EQ (device->outputPoints.size(), 3);
    // Output 1 carries the label that output 0 is then refused; the check compares a point with
    // the other outputs of its device.
    device->outputPoints[1]->ioLabel = "Main";
    auto* point = device->outputPoints[0];

    // A point without a label of its own shows its base label.
    const auto shownBase = device->outputPoints[2]->ioBaseLabel;
    // An empty base label would turn the third case into a repeat of the first one.
    ASSERT_TRUE (shownBase.isNotEmpty());

    struct Case { juce::String label; bool accepted; juce::String message; };
    const Case cases[] = {
        { "", false, "<224>" },
        { "Main", false, "<225>Main" },
        { shownBase, false, "<225>" + shownBase },
        { "Fresh", true, "" },
    };

    for (const auto& c : cases)
    {
        // Both strings are new for each case, so a message left by an earlier refusal cannot pass
        // for the current one.
        juce::String label (c.label), message;
        EXPECT_EQ (device->XtriggerConnectivityComponentCheckLabelName (false, point, nullptr, label, message), c.accepted)
            << c.label;
        EXPECT_EQ (message, c.message) << c.label;
    }

    // Inputs are not Dante outputs: the check does not apply.
    juce::String empty, message;
    // The same empty label is refused on an output with message 224, so acceptance here comes from
    // the kind of point and not from the text.
    EXPECT_TRUE (device->XtriggerConnectivityComponentCheckLabelName (false, device->inputPoints[0], nullptr, empty, message));
}

TEST (XPelmorBaseDevice, ControlIPInUseNamesTheDevice)
{
    XDeviceScope scope;
    auto device = XmakeDevice<X3rdPartyDevice> (amp);
    device->XsetName ("Amp A");
    device->XsetControlDeviceID ("10.0.0.7");
    juce::String message;
    // A free address returns false and leaves the message untouched; text is added just when the
    // address is taken.
    EXPECT_FALSE (device->XcheckConfigIPUsed ("10.0.0.8", message));
    EXPECT_TRUE (message.isEmpty());
    EXPECT_TRUE (device->XcheckConfigIPUsed ("10.0.0.7", message));
    EXPECT_EQ (message, "<233>10.0.0.7<234>Amp A<235>");
}

TEST (XPelmorBaseDevice, OptionTextCountsEqualCardsTogether)
{
    XDeviceScope scope;
    auto device = XmakeDevice<XGenericDevice> (XCardFixture::slots);
    auto card = [] (KavrelObjectID board)
    {
        // The cast gives null for an id that is no board definition, and the card then counts as
        // one without a definition.
        auto made = std::make_unique<XDeviceIOCard>();
        made->cardDefinition = dynamic_cast<XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) board));
        return made;
    };

    device->slotCard[0] = card (XCardFixture::ain4);
    device->slotCard[1] = card (XCardFixture::aout4);
    device->slotCard[2] = card (XCardFixture::ain4);
    device->slotCard[3].reset();
    // No Dante card fitted: no Dante entry, never an empty "1 x ()".
    EXPECT_EQ (device->XgetBOMOptionText(), "2 x (Analog In 4), 1 x (Analog Out 4)");

    // A card without a definition has the empty label and is skipped.
    device->danteCard = card (XCardFixture::dante64);
    device->slotCard[3] = std::make_unique<XDeviceIOCard>();
    // The skipping of the bare card rests on this label being empty; with any other text the card
    // would be counted as an entry of its own.
    ASSERT_TRUE (XDeviceIOCard::C_emptyLabel.isEmpty());
    EXPECT_EQ (device->XgetBOMOptionText(), "2 x (Analog In 4), 1 x (Analog Out 4), 1 x (Dante 64)");

    XBOMData row;
    bool added = false;
    juce::Array<XBOMData*> rows;
    int item = 0, sub = 0;
    device->overrideModel = "Own";
    device->XfillBOMList (&row, false, added, rows, true, item, sub);
    EXPECT_EQ (row.model, "Own");
    // The row has to repeat the option text exactly, so the list and the device cannot drift
    // apart.
    EXPECT_EQ (row.modelOptions, device->XgetBOMOptionText());

    XLogCapture log;
    // A missing row is logged instead of being written to.
    device->XfillBOMList (nullptr, false, added, rows, true, item, sub);
    EXPECT_TRUE (log.contains ("XPelmorBaseDevice::XfillBOMList: null bomData"));
}

TEST (XPelmorBaseDevice, CompileOfADeviceWithoutDesign)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (11);
    XDeviceIDMap ids, dspIds;
    XDeviceParameterMap parameters;
    XDeviceDSPTypeMap types;

    struct Result { bool selected; juce::String name; bool online; int modified; int status; };
    auto compile = [&] (XPelmorBaseDevice& device)
    {
        // "Untouched" outputs: a name, online and "same design" that no step sets.
        Result r { true, "untouched", true, XNETLIST_SAME, 0 };
        // Status and modified start afresh on each call, while the id and parameter maps are
        // shared by all compiles of this test.
        KavrelDSPNetlistModifiedType modified = XNETLIST_SAME;
        KavrelResultStatus status = XRESULT_OK;
        juce::String message;
        // The compile returns true in every case here: a missing binding is reported through the
        // status and the selected flag, not through the return value.
        EXPECT_TRUE (device.XcompileDevice (ids, dspIds, parameters, types, r.selected, r.name, r.online, modified,
                                            message, status));
        r.modified = modified;
        r.status = status;
        return r;
    };

    // Configuration mapping, unbound: a warning.
    auto dante = XmakeDevice<XDanteDevice> (genericDante);
    auto r = compile (*dante);
    EXPECT_FALSE (r.selected);
    EXPECT_EQ (r.status, XRESULT_WARNING);

    // Bound: the box is the target.
    ASSERT_TRUE (dante->XmapPhysicalDevice (11));
    // The result's online flag starts as true, so switching the proxy off proves that the compile
    // copied the box's state.
    box.proxyOnline = false;
    r = compile (*dante);
    EXPECT_TRUE (r.selected);
    EXPECT_EQ (r.name, "Box");
    EXPECT_FALSE (r.online);
    EXPECT_EQ (r.modified, XNETLIST_NOT_COMPARED);

    // Control mapping without an address: a warning, modified 3.
    auto amplifier = XmakeDevice<XDanteDevice> (amp);
    r = compile (*amplifier);
    EXPECT_FALSE (r.selected);
    EXPECT_EQ (r.modified, XNETLIST_CONTROL_IP);
    EXPECT_EQ (r.status, XRESULT_WARNING);

    // With one: the address is the target.
    amplifier->XsetControlDeviceID ("10.0.0.1");
    r = compile (*amplifier);
    EXPECT_TRUE (r.selected);
    EXPECT_EQ (r.name, "10.0.0.1");
    // A target known by its address alone is reported offline; the flag started as true, so the
    // compile has set it.
    EXPECT_FALSE (r.online);
    EXPECT_EQ (r.modified, XNETLIST_CONTROL_IP);

    // Neither: selected, nothing else set.
    auto plain = XmakeDevice<X3rdPartyDevice> (genericModel);
    r = compile (*plain);
    EXPECT_TRUE (r.selected);
    EXPECT_EQ (r.name, "untouched");
    EXPECT_EQ (r.modified, XNETLIST_SAME);
}

TEST (XPelmorBaseDevice, DantePushWritesLabelsNamesAndSubscriptionsInOrder)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (20);
    // The box has four transmit and three receive channels, while the device has two outputs and
    // five inputs, so the push has to cope with a mismatch in both directions.
    box.transmitNames = { "tx0", "tx1", "tx2", "tx3" };
    box.receiveNames = { "rx0", "rx1", "rx2" };
    auto& source = scope.seam.add (21);
    source.danteName = "stagebox";

    auto device = danteDevice (5, 2, &box);
    device->componentID = 1;
    device->outputPoints[0]->ioLabel = "tx0";          // unchanged: not sent
    device->outputPoints[1]->ioLabel = "Left";
    device->inputPoints[0]->ioLabel = "In A";
    // The input already bears the name the box has, so no rename is expected for channel 1, just
    // the clearing of its subscription.
    device->inputPoints[1]->ioLabel = "rx1";

    // Input 0 listens to the source device's output 1.
    XPlainSchematic container;
    // The other device is bound to the box whose Dante name is "stagebox". Its output label and
    // that name together make the subscription 'Mix'@'stagebox'.
    auto other = danteDevice (0, 2, &source);
    other->componentID = 2;
    other->outputPoints[1]->ioLabel = "Mix";
    // The link is wired by hand at both ends: it is listed at the source's output and set as the
    // link of the input.
    auto* link = new XLink();
    link->objectID = XIO::C_plainLinkObjectID;
    link->linkSourceCompID = 2;
    link->linkSourceOutIndex = 1;
    link->sourceComponent = other.get();
    other->outputPoints[1]->ioOutputLinks.add (link);
    device->inputPoints[0]->ioInputLink = link;

    juce::Array<XPhysicalDevice*> loaded;
    juce::String message;
    KavrelResultStatus status = XRESULT_OK;
    // The three steps run in this order because the txmute calls with 1 have to come before any
    // label or subscription changes, and those with 0 after all of them.
    EXPECT_TRUE (device->XpushProjectPreProcessing (status, message));
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (loaded, false, false, message));
    EXPECT_TRUE (device->XpushProjectPostProcessing (status, message));

    // Transmit channels 2 and 3 have no output in the device, so their labels are emptied. Receive
    // channel 2 gets the base label because its input has none of its own. Inputs 3 and 4 lie
    // beyond the box's three channels and cause no call.
    const juce::StringArray expected {
        "txmute 0 1", "txmute 1 1",
        "txlabel 1 'Left'", "txlabel 2 ''", "txlabel 3 ''",
        "rxname 0 'In A'", "rxconnect 0 'Mix'@'stagebox'", "rxclear 1",
        "rxname 2 '" + device->inputPoints[2]->ioBaseLabel + "'", "rxclear 2",
        "txmute 0 0", "txmute 1 0",
    };
    EXPECT_EQ (box.calls, expected);

    // The other device is declared later and so destroyed first; the input lets go of the link
    // while both devices still exist.
    device->inputPoints[0]->ioInputLink = nullptr;

    // skipDante leaves the channels alone; a box without Dante gets nothing.
    box.calls.clear();
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (loaded, false, true, message));
    box.dante = false;
    EXPECT_TRUE (device->XpushProjectPreProcessing (status, message));
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (loaded, false, false, message));
    EXPECT_TRUE (box.calls.isEmpty());
    box.dante = true;
}

TEST (XPelmorBaseDevice, DanteNamesFromTheBoxStopAtItsChannelCount)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (20);
    box.receiveNames = { "Mic", "  " };
    box.transmitNames = { "out0" };
    // The transmit label is empty, so the transmit name "out0" is what the output gets.
    box.transmitLabels = { "" };
    auto device = danteDevice (3, 2, &box);
    device->inputPoints[2]->ioLabel = "keep";
    device->outputPoints[1]->ioLabel = "keep";

    // Starting at -1 shows that the call itself writes both counts, which are the box's 2 and 1
    // and not the device's 3 and 2.
    int inputs = -1, outputs = -1;
    device->XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    EXPECT_EQ (inputs, 2);
    EXPECT_EQ (outputs, 1);
    EXPECT_EQ (device->inputPoints[0]->ioLabel, "Mic");
    // A name of blanks counts as no name and leaves the label empty.
    EXPECT_EQ (device->inputPoints[1]->ioLabel, "");
    // Points past the box's channels keep the label they had, here the third input and the second
    // output.
    EXPECT_EQ (device->inputPoints[2]->ioLabel, "keep");
    EXPECT_EQ (device->outputPoints[0]->ioLabel, "out0");
    EXPECT_EQ (device->outputPoints[1]->ioLabel, "keep");

    XLogCapture log;
    auto unbound = danteDevice (1, 1);
    unbound->XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    EXPECT_TRUE (log.contains ("NON Dante device called. Ignored"));
}

TEST (XPelmorBaseDevice, DrawingShowsTheBindingOfAMappedDevice)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (60);
    // The drawing writes each character as a four-digit hexadecimal code, so M becomes \U+004D; a
    // search for the plain text would find nothing.
    auto encoded = [] (const juce::String& text)
    {
        juce::String out;
        for (auto c : text)
            out << "\\U+" << juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 4);
        return out;
    };

    // Each drawing gets its own stream, origin and first handle, so the results do not depend on
    // the order of the calls.
    auto draw = [] (XPelmorBaseDevice& device)
    {
        XRecordingOutputStream out;
        juce::Point<int> origin (0, 1000), extent (3000, 2000);
        unsigned int handle = 100;
        EXPECT_TRUE (device.XprintDXFAttribute (&out, &origin, &extent, handle, 0));
        return out.text();
    };

    auto dante = XmakeDevice<XDanteDevice> (genericDante);
    EXPECT_TRUE (draw (*dante).contains (encoded ("Mac : Not Mapped")));
    ASSERT_TRUE (dante->XmapPhysicalDevice (60));
    // The label is the box's MAC address, never its IP address.
    EXPECT_TRUE (draw (*dante).contains (encoded ("Mac : 00-1D-C1-0A-0B-0C")));
    EXPECT_FALSE (draw (*dante).contains (encoded ("10.0.0.9")));
    // The box is needed just for its entry 60 in the seam, which the mapping above looks up.
    juce::ignoreUnused (box);

    // Without configuration mapping there is no binding line.
    auto plain = XmakeDevice<X3rdPartyDevice> (genericModel);
    EXPECT_FALSE (draw (*plain).contains (encoded ("Mac : ")));

    // Either way the device's picture stands in the block, under its title.
    for (auto* device : { static_cast<XPelmorBaseDevice*> (dante.get()), static_cast<XPelmorBaseDevice*> (plain.get()) })
        EXPECT_TRUE (draw (*device).contains ("\nIMAGE\n")) << device->XgetDeviceImageName();
}
