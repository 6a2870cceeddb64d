#include "XDSPTestSupport.h"

#include <model/compilable/XCompilableLink.h>
#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/core/XObjectFactory.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>

namespace
{
    /** An IO module of kind id as the factory makes it, with its points built. */
    std::unique_ptr<XDSPIOModuleComponent> makeIOModule (KavrelObjectID id, int channels, int dspType = 1,
                                                         XBaseObject* owner = nullptr)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, owner, nullptr));
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (object.get());
        EXPECT_NE (module, nullptr) << id;

        if (module == nullptr)
            return {};

        object.release();
        module->dspDeviceType = dspType;
        module->numInGroups = channels;
        module->numOutGroups = 1;
        EXPECT_TRUE (module->XreConstructIOPointsFromDefinition()) << id;
        return std::unique_ptr<XDSPIOModuleComponent> (module);
    }

    /** The device at the top of a schematic: records each label handed up as
        "number direction type label", and what came with it. */
    struct RecordingDevice : public XComponent
    {
        bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* source, XComponent* requester,
                                                       bool flag, juce::String& label) override
        {
            auto* point = dynamic_cast<XIO*> (source);

            if (point == nullptr)
            {
                seen.add ("not a point");
                return true;
            }

            seen.add (juce::String (point->ioPointNum) + " " + juce::String (point->ioInOut) + " "
                      + juce::String (point->ioPointType) + " " + label);
            propagated = propagated || propagate;
            flags = flags && flag;
            requesters.add (requester);
            return true;
        }

        juce::StringArray seen;
        juce::Array<XComponent*> requesters;
        bool propagated = false;
        bool flags = true;
    };

    bool relabel (XIO& point, const juce::String& label)
    {
        juce::var value (label);
        return point.XupdatePropertyAttributes (KPROP_IO_POINT_LABEL, value);
    }
}

//==============================================================================
TEST (XDSPIOModule, FactoryMakesEachKindWithItsIOTypeAndAvailablePoints)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    struct Case { KavrelObjectID id; int ioType; bool source; };

    const Case cases[] = {
        {   3, XIOTYPE_SYSTEM_AUDIO,   true  }, {   4, XIOTYPE_SYSTEM_AUDIO,   false },
        { 116, XIOTYPE_SYSTEM_AUDIO,   true  }, { 117, XIOTYPE_SYSTEM_AUDIO,   false },
        {  73, XIOTYPE_SYSTEM_LOGIC,   true  }, {  74, XIOTYPE_SYSTEM_LOGIC,   false },
        { 118, XIOTYPE_SYSTEM_LOGIC,   true  }, { 119, XIOTYPE_SYSTEM_LOGIC,   false },
        { 121, XIOTYPE_SYSTEM_LOGIC,   false },
        { 122, XIOTYPE_SYSTEM_CONTROL, true  }, { 123, XIOTYPE_SYSTEM_CONTROL, false },
        {  63, XIOTYPE_NETWORK_AUDIO,  true  }, {  64, XIOTYPE_NETWORK_AUDIO,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto module = makeIOModule (c.id, 4);
        ASSERT_NE (module, nullptr);

        EXPECT_EQ (module->XgetIOType(), c.ioType);
        EXPECT_EQ (module->guiObjectID, 500001u);
        EXPECT_EQ (module->XisSource(), c.source);
        EXPECT_FALSE (module->XallowDelete());
        EXPECT_FALSE (module->XallowCopy());
        EXPECT_EQ (module->XgetPhysicalInputConnection(), 0);
        EXPECT_EQ (module->XgetPhysicalOutputConnection(), 0);

        // An input module takes the processor's physical inputs, an output module its outputs.
        module->XsetAvailablePhysicalIO (6, 10);
        EXPECT_EQ (module->XgetPhysicalOutputConnection(), c.source ? 6 : 0);
        EXPECT_EQ (module->XgetPhysicalInputConnection(), c.source ? 0 : 10);
    }

    // The ordinary modules know of no physical points.
    std::unique_ptr<XBaseObject> plain (XBaseObject::XcreateObject (5, nullptr, nullptr));
    auto* compilable = dynamic_cast<XDSPCompilableComponent*> (plain.get());
    ASSERT_NE (compilable, nullptr);
    EXPECT_EQ (dynamic_cast<XDSPIOModuleComponent*> (compilable), nullptr);
    EXPECT_EQ (compilable->XgetPhysicalInputConnection(), -1);
    EXPECT_EQ (compilable->XgetPhysicalOutputConnection(), -1);
}

TEST (XDSPIOModule, CloneCarriesTheCountsOnlyIntoAnIOModule)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    auto module = makeIOModule (117, 4);
    module->XsetAvailablePhysicalIO (0, 3);
    module->coreNumber = 1;

    auto copy = makeIOModule (117, 4);
    module->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->XgetPhysicalInputConnection(), 3);
    EXPECT_EQ (copy->coreNumber, 1u);

    // A plain module takes the compilable figures; a missing target logs both refusals.
    std::unique_ptr<XBaseObject> plainObject (XBaseObject::XcreateObject (5, nullptr, nullptr));
    auto* plain = dynamic_cast<XDSPCompilableComponent*> (plainObject.get());
    ASSERT_NE (plain, nullptr);
    {
        XLogCapture log;
        module->XobjectClone (plain, false);
        EXPECT_EQ (plain->coreNumber, 1u);
        EXPECT_TRUE (log.contains ("XDSPIOModuleComponent::XobjectClone: Invalid object type!"));
        EXPECT_FALSE (log.contains ("XDSPCompilableComponent::XobjectClone: Invalid object type!"));
    }
    {
        XLogCapture log;
        module->XobjectClone (nullptr, false);
        EXPECT_TRUE (log.contains ("XDSPIOModuleComponent::XobjectClone: Invalid object type!"));
        EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XobjectClone: Invalid object type!"));
    }
}

TEST (XDSPIOModule, OlderLineHidesTheChannelAndAuxCounts)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    for (int dspType : { 0, 1 })
    {
        SCOPED_TRACE (dspType);
        auto module = makeIOModule (dspType == 0 ? 3 : 116, 4, dspType);
        XPropertyDataList list;
        EXPECT_TRUE (module->XloadPropertyAttributes (list, true, true));
        EXPECT_EQ (list.entries[KPROP_NUM_OF_INPUT].present, dspType == 1);
        EXPECT_EQ (list.entries[KPROP_NUM_OF_OUTPUT].present, dspType == 1);
        EXPECT_TRUE (list.entries[KPROP_DSP_CORE].present);
    }
}

//==============================================================================
TEST (XDSPIOModule, DanteTransmitLabelsMustBeSetAndDistinct)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    XScriptedPrompt prompt;

    auto transmit = makeIOModule (64, 4);
    auto receive = makeIOModule (63, 4);
    ASSERT_EQ (transmit->inputPoints.size(), 4);
    ASSERT_EQ (receive->outputPoints.size(), 4);

    transmit->inputPoints[1]->ioLabel = "Stage";
    transmit->inputPoints[2]->ioLabel.clear();
    transmit->inputPoints[2]->ioBaseLabel = "Tx 3";
    receive->outputPoints[1]->ioLabel = "Stage";

    struct Case { XDSPIOModuleComponent* module; XIO* point; const char* label; bool accepted; const char* message; };

    const Case cases[] = {
        { transmit.get(), transmit->inputPoints[0],  "",      false, "<224>" },
        { transmit.get(), transmit->inputPoints[0],  "Stage", false, "<225>Stage" },
        { transmit.get(), transmit->inputPoints[0],  "Tx 3",  false, "<225>Tx 3" },     // the base label is what shows
        { transmit.get(), transmit->inputPoints[0],  "stage", true,  "" },              // letter case tells labels apart
        { transmit.get(), transmit->inputPoints[1],  "Stage", true,  "" },              // its own label is no duplicate
        { transmit.get(), transmit->inputPoints[0],  " ",     true,  "" },              // only the empty label is refused
        { receive.get(),  receive->outputPoints[0],  "",      true,  "" },              // receive channels are free
        { receive.get(),  receive->outputPoints[0],  "Stage", true,  "" },
        { transmit.get(), receive->outputPoints[0],  "",      true,  "" },              // an output is not a transmit channel
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.label) + " on " + juce::String ((int) c.module->objectID));
        juce::String label (c.label), message;
        EXPECT_EQ (c.module->XtriggerConnectivityComponentCheckLabelName (false, c.point, c.point, label, message),
                   c.accepted);
        EXPECT_EQ (message, c.message);
    }
}

TEST (XDSPIOModule, ARefusedTransmitLabelLeavesThePointAndWarns)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    XScriptedPrompt prompt;

    auto transmit = makeIOModule (64, 2);
    auto& first = *transmit->inputPoints[0];
    auto& second = *transmit->inputPoints[1];
    first.ioLabel = "Lectern";

    EXPECT_FALSE (relabel (second, ""));
    EXPECT_FALSE (relabel (second, "Lectern"));
    EXPECT_EQ (second.ioLabel, "");
    ASSERT_EQ (prompt.boxes.size(), 2u);
    EXPECT_EQ (prompt.boxes[0].message, "<224>");
    EXPECT_EQ (prompt.boxes[1].message, "<225>Lectern");

    EXPECT_TRUE (relabel (second, "Pulpit"));
    EXPECT_EQ (second.ioLabel, "Pulpit");
}

//==============================================================================
TEST (XDSPIOModule, LabelsWithoutPhysicalSideGoUpToTheDeviceFlipped)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();
    XScriptedPrompt prompt;

    RecordingDevice device;
    auto schematic = XmakeContainer (800, 600);
    schematic->owner = &device;

    // Input modules are relabelled on their outputs, output modules on their inputs.
    struct Case { KavrelObjectID id; int dspType; bool onInputs; const char* handedUp; };

    const Case cases[] = {
        {   3, 0, false, "2 0 4 Desk" },    // an audio input of the module is fed by a device input
        {   4, 0, true,  "2 1 4 Desk" },
        {  73, 0, false, "2 0 5 Desk" },
        {  74, 0, true,  "2 1 5 Desk" },
        {  63, 1, false, "2 0 2 Desk" },
        {  64, 1, true,  "2 1 2 Desk" },
        { 121, 1, true,  "2 1 5 Desk" },
        // The physical IO cards hand these up.
        { 116, 1, false, nullptr }, { 117, 1, true,  nullptr },
        { 118, 1, false, nullptr }, { 119, 1, true,  nullptr },
        { 122, 1, false, nullptr }, { 123, 1, true,  nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        device.seen.clear();
        device.requesters.clear();

        auto module = makeIOModule (c.id, 4, c.dspType, schematic.get());
        auto& points = c.onInputs ? module->inputPoints : module->outputPoints;
        ASSERT_GT (points.size(), 2);
        auto* point = points[2];

        EXPECT_TRUE (relabel (*point, "Desk"));
        EXPECT_EQ (point->ioLabel, "Desk");
        EXPECT_EQ (point->ioInOut, c.onInputs ? XIO_INPUT : XIO_OUTPUT);   // the module's own point keeps its side

        if (c.handedUp == nullptr)
        {
            EXPECT_TRUE (device.seen.isEmpty());
            continue;
        }

        EXPECT_EQ (device.seen, juce::StringArray (c.handedUp));
        ASSERT_EQ (device.requesters.size(), 1);
        EXPECT_EQ (device.requesters[0], point);
    }

    EXPECT_FALSE (device.propagated);
    EXPECT_TRUE (device.flags);
}

TEST (XDSPIOModule, OnlyTheModulesOwnPointsOfTheirSideGoUp)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    RecordingDevice device;
    auto module = makeIOModule (4, 4, 0, &device);
    auto other = makeIOModule (4, 4, 0, &device);
    juce::String label ("Desk");

    // Another module's point, an input posing as an output, an in-out point: nothing.
    auto* foreign = other->inputPoints[0];
    auto* own = module->inputPoints[1];
    EXPECT_TRUE (module->XtriggerConnectivityComponentPostLabelChangeProcessing (false, foreign, foreign, label));

    own->ioInOut = XIO_OUTPUT;
    EXPECT_TRUE (module->XtriggerConnectivityComponentPostLabelChangeProcessing (false, own, own, label));
    own->ioInOut = XIO_INOUT;
    EXPECT_TRUE (module->XtriggerConnectivityComponentPostLabelChangeProcessing (false, own, own, label));
    EXPECT_TRUE (module->XtriggerConnectivityComponentPostLabelChangeProcessing (false, nullptr, own, label));
    EXPECT_TRUE (device.seen.isEmpty());

    own->ioInOut = XIO_INPUT;
    EXPECT_TRUE (module->XtriggerConnectivityComponentPostLabelChangeProcessing (false, own, own, label));
    EXPECT_EQ (device.seen, juce::StringArray ("1 1 4 Desk"));

    // Without an owner there is no one to tell.
    module->owner = nullptr;
    EXPECT_TRUE (module->XtriggerConnectivityComponentPostLabelChangeProcessing (false, own, own, label));
    EXPECT_EQ (device.seen.size(), 1);
}

//==============================================================================
TEST (XDSPIOModule, ContainerSetsPointLabelsBlankAsEmpty)
{
    juce::ScopedJuceInitialiser_GUI messageThread;
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    auto output = makeIOModule (4, 4, 0);   // four inputs
    auto input = makeIOModule (3, 4, 0);    // four outputs

    struct Case { bool inputs; int index; const char* label; int changed; const char* stored; };

    const Case cases[] = {
        { true,   1, "   ",      1, ""         },
        { true,   1, " Desk ",   1, " Desk "   },      // kept as given
        { true,   4, "Desk",    -1, nullptr    },      // one past the last point
        { true,  -1, "Desk",    -1, nullptr    },
        { false,  3, "Foyer",    3, "Foyer"    },
        { false,  4, "Foyer",   -1, nullptr    },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.inputs ? "input " : "output ") + juce::String (c.index));
        auto& module = c.inputs ? *output : *input;
        auto& points = c.inputs ? module.inputPoints : module.outputPoints;

        for (auto* point : points)
            point->ioLabel = "before";

        XChangeCounter changes (module);

        if (c.inputs)
            module.XsetInputPointLabel (c.index, c.label);
        else
            module.XsetOutputPointLabel (c.index, c.label);

        for (int i = 0; i < points.size(); ++i)
            EXPECT_EQ (points[i]->ioLabel, i == c.changed ? juce::String (c.stored) : juce::String ("before")) << i;

        EXPECT_EQ (changes.delivered(), c.changed >= 0 ? 1 : 0);
    }
}

//==============================================================================
TEST (XDSPIOModule, DrawingMarksTheAvailablePhysicalPoints)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    auto module = makeIOModule (117, 4);
    module->compX = 100;
    module->compY = 40;
    module->compWidth = 120;
    module->compHeight = 80;

    const auto draw = [&]
    {
        XRecordingOutputStream out;
        juce::Point<int> origin (10, 500), extent (0, 0);
        unsigned int handle = 1000;
        EXPECT_TRUE (module->XprintDXFAttribute (&out, &origin, &extent, handle, 0));
        return XparseDxfEntities (out.text());
    };

    const auto plain = draw();

    for (auto* list : { &module->inputPoints, &module->outputPoints })
        for (auto* point : *list)
            EXPECT_EQ (point->ioDXFLabelColour, 0xFFFFFFFFu);

    // Three of the processor's outputs are there: the first three module inputs carry them.
    module->XsetAvailablePhysicalIO (8, 3);
    const auto marked = draw();
    ASSERT_EQ (marked.size(), plain.size() + 2);

    const auto& caption = marked[plain.size()];
    EXPECT_EQ (caption.type, "MTEXT");
    EXPECT_EQ (caption.value ("1"), "\\U+0041\\U+0063\\U+0074\\U+0069\\U+0076\\U+0065\\U+0020\\U+0050\\U+0068\\U+0079"
                                    "\\U+0073\\U+0069\\U+0063\\U+0061\\U+006C\\U+0020\\U+0049\\U+004F");
    EXPECT_EQ (caption.value ("10"), "170");        // 10 + 100 + 120 / 2, centred
    EXPECT_EQ (caption.value ("20"), "432");        // 500 - 40 - 25, less half the 6 high box
    EXPECT_EQ (caption.value ("40"), "5");
    EXPECT_EQ (caption.value ("41"), "120");
    EXPECT_EQ (caption.value ("71"), "5");
    EXPECT_EQ (caption.value ("420"), "60979");

    const auto& bar = marked[plain.size() + 1];
    EXPECT_EQ (bar.type, "HATCH");
    EXPECT_EQ (bar.value ("420"), "7303023");
    EXPECT_EQ (bar.value ("40"), "3");
    // The first corner arc: centre 3 in from the top-left corner (126, 425).
    EXPECT_EQ (bar.values ("10")[1] + "," + bar.values ("20")[1], "129,422");

    for (int i = 0; i < module->inputPoints.size(); ++i)
        EXPECT_EQ (module->inputPoints[i]->ioDXFLabelColour, i < 3 ? 0xFF00EE33u : 0xFFFFFFFFu) << i;

    for (auto* point : module->outputPoints)
        EXPECT_EQ (point->ioDXFLabelColour, 0xFFFFFFFFu);
}

//==============================================================================
TEST (XDSPIOModule, PhysicalOutputsTakeTheBuffersOfTheirCard)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    auto schematic = XmakeContainer (800, 600);
    auto module = makeIOModule (117, 4, 1, schematic.get());
    ASSERT_EQ (module->inputPoints.size(), 4);
    ASSERT_EQ (module->outputPoints.size(), 4);
    module->componentID = 5;
    auto* outputModule = module.get();
    schematic->XaddChild (module.release());

    // The analog output card in slot 2, four channels: buffers 4 to 7.
    std::unique_ptr<XBaseObject> cardObject (XBaseObject::XcreateObject (65526, schematic.get(), nullptr));
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (cardObject.get());
    ASSERT_NE (card, nullptr);
    card->componentID = 6;
    card->XsetCardSlotNumber (2, 4);
    schematic->XaddChild (cardObject.release());

    ASSERT_NE (outputModule->outputPoints[1]->XcreateNewOutputLink (5, 1, 6, 2), nullptr);

    for (int c = 0; c < 4; ++c)
        dynamic_cast<XCompilableIO&> (*outputModule->inputPoints[c]).ioBuffer = (juce::uint16) (4098 + c);

    XUniquePelmorAudioIOBufferID audio;
    XUniquePelmorLogicIOBufferID logic;
    XCompilePoolScope pools (audio, logic);
    XDSPPelmorNetlist::Ptr netlist (new XDSPPelmorNetlist());
    netlist->XinitializeNetlistHeader (1, 1);
    std::map<juce::int16, juce::int16> audioMap, logicMap;

    // Each channel: its schematic buffer, then the device channel it drives;
    // only channel 1 is wired, to the card's channel 2.
    EXPECT_EQ (outputModule->XwriteNetlistData (netlist.get(), false, audioMap, logicMap), 24 + 24);
    const std::vector<juce::uint8> record (netlist->XgetBuffer() + 24, netlist->XgetBuffer() + 48);
    EXPECT_EQ (record, (std::vector<juce::uint8> { 0x00, 0x75, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00,
                                                   0x10, 0x02, 0x10, 0x01, 0x10, 0x03, 0x00, 0x06,
                                                   0x10, 0x04, 0x10, 0x01, 0x10, 0x05, 0x10, 0x01 }));
}
