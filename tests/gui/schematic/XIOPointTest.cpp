/*
 * Checks which connection points accept a wire and what a drop leaves behind in the model and on
 * screen. The first and fourth tests ask bare point views directly; the others build blocks, open
 * an editor over them, select points and then drop with XdropWire. Blocks go in before the editor
 * is made, and points are selected before the drop. Results are read from the links held by the
 * model's points and, in some tests, from the wire views or the warning boxes shown.
 */
#include "XWireTestSupport.h"

#include <gui/schematic/XGUISchematicPoints.h>
#include <gui/text/XTextTables.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <array>

namespace
{
    struct XIOPointTest : public XWireFixture
    {
        /** Three blocks a -> b -> c in a row, wired and shown: a wire from c
            back to a would close a loop. */
        std::array<XDSPCompilableComponent*, 3> wiredChain()
        {
            auto& a = addModule (100, 100, 1);
            auto& b = addModule (400, 100, 1);
            auto& c = addModule (700, 100, 1);
            EXPECT_NE (wire (a, 0, b, 0), nullptr);
            EXPECT_NE (wire (b, 0, c, 0), nullptr);
            makeEditor();
            return { &a, &b, &c };
        }
    };

    /** A point model of type and direction, not owned by a block. */
    std::unique_ptr<XIO> xpoint (int type, int direction)
    {
        std::unique_ptr<XIO> point (dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, nullptr, nullptr)));
        point->ioPointType = type;
        point->ioInOut = direction;
        return point;
    }

    // Counts from the output side, so a wire is counted once although its input end refers to it
    // too. An output feeding two inputs adds two.
    int xlinksOf (XConnectivityComponent& c)
    {
        int n = 0;

        for (auto* p : c.outputPoints)
            n += p->ioOutputLinks.size();

        return n;
    }
}

TEST_F (XIOPointTest, AcceptanceByBehaviourPartnerLinkAndType)
{
    struct Row { int target, partner; bool linked; bool sameType; bool accepted; };
    // An input takes one wire, so a linked one refuses. An output accepts further partners while
    // linked, since it may feed several inputs. Target 3 is refused although it is free and the
    // types match.
    const Row rows[] =
    {
        { XIO_INPUT,  XIO_OUTPUT, false, true,  true  },
        { XIO_INPUT,  XIO_INOUT,  false, true,  true  },
        { XIO_INPUT,  XIO_INPUT,  false, true,  false },
        { XIO_INPUT,  XIO_OUTPUT, true,  true,  false },
        { XIO_INPUT,  XIO_OUTPUT, false, false, false },
        { XIO_OUTPUT, XIO_INPUT,  false, true,  true  },
        { XIO_OUTPUT, XIO_INPUT,  true,  true,  true  },
        { XIO_OUTPUT, XIO_INOUT,  false, true,  true  },
        { XIO_OUTPUT, XIO_OUTPUT, false, true,  false },
        { XIO_INOUT,  XIO_INPUT,  true,  true,  true  },
        { XIO_INOUT,  XIO_INOUT,  true,  true,  true  },
        { XIO_INOUT,  XIO_OUTPUT, false, true,  true  },
        { XIO_INOUT,  XIO_OUTPUT, true,  true,  false },    // linked: an input link view is held
        { 3,          XIO_OUTPUT, false, true,  false },
    };

    // Declared outside the loop so that it outlives the views whose inputLink points at it.
    XGUILink held (nullptr);

    for (const auto& row : rows)
    {
        auto model = xpoint (0, row.target);
        model->ioConnected = row.linked;
        // The view works on the model by raw pointer. The model is declared first, so it is
        // destroyed after the view.
        XGUIIO view (model.get());
        view.XobtainDataFromModel();

        // For an in/out point the connected flag alone doesn't tell which side is taken, so the
        // held input link is set as well. For a plain input the flag is enough to refuse.
        if (row.linked && row.target == XIO_INOUT)
            view.inputLink = &held;

        // The target is built with type 0, so a partner of type 1 is the mismatch.
        XIODescription partner { row.sameType ? 0 : 1, row.partner, 0 };
        EXPECT_EQ (view.XisDropOkay (&partner), row.accepted)
            << "target " << row.target << " partner " << row.partner << " linked " << row.linked << " same " << row.sameType;
    }
}

TEST_F (XIOPointTest, SelectedOutputsLandOnInputsByTheirDistance)
{
    auto& a = addModule (100, 100, 4);
    auto& b = addModule (500, 100, 8);
    auto& c = addModule (500, 400, 1);
    makeEditor();
    auto* from = block (a);
    auto* to = block (b);

    // Output 2 is left out on purpose: the gap tells placement by distance from placement in
    // sequence.
    for (int o : { 0, 1, 3 })
        editor->XguiIOToggleSelectRequestHandler (from->XgetOutputPoint (o));

    // Dropping output 0 on input 4 shifts the selection by 4: 0 to 4, 1 to 5 and 3 to 7. Filling
    // inputs in sequence would put the third wire on 6.
    ASSERT_TRUE (XdropWire (*from->XgetOutputPoint (0), *to->XgetInputPoint (4)));
    ASSERT_EQ (xlinksOf (a), 3);
    EXPECT_EQ (b.inputPoints[4]->ioInputLink, a.outputPoints[0]->ioOutputLinks[0]);
    EXPECT_EQ (b.inputPoints[5]->ioInputLink, a.outputPoints[1]->ioOutputLinks[0]);
    EXPECT_EQ (b.inputPoints[7]->ioInputLink, a.outputPoints[3]->ioOutputLinks[0]);

    // Every new wire is shown, attached at both ends, and selected with the drop.
    for (int o : { 0, 1, 3 })
    {
        auto* view = wireView (a, o);
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->startTwin, from);
        EXPECT_EQ (view->endTwin, to);
        EXPECT_TRUE (editor->selectedLinks.contains (view));
    }

    // One target already taken refuses the whole drop, and nothing stays lit.
    editor->xdeSelectAll();
    ASSERT_NE (wire (c, 0, b, 2), nullptr);

    for (int o : { 0, 1, 3 })
        editor->XguiIOToggleSelectRequestHandler (from->XgetOutputPoint (o));

    // The shift is now 1, so the targets are inputs 1, 2 and 4. Input 1 is free, but 2 holds the
    // wire from c and 4 still holds one from the first drop. Not even the possible wire to input 1
    // is made, so the count stays at 3.
    EXPECT_FALSE (XdropWire (*from->XgetOutputPoint (0), *to->XgetInputPoint (1)));
    EXPECT_EQ (xlinksOf (a), 3);

    for (auto* view : to->inputPoints)
        EXPECT_FALSE (view->dropHighlight);

    // Out of range (the last target would be input 9 of 8): refused too.
    EXPECT_FALSE (XdropWire (*from->XgetOutputPoint (0), *to->XgetInputPoint (6)));

    // A point of the same block is never a partner.
    editor->xdeSelectAll();
    // Output 2 and input 2 are both unwired, so sharing a block is what rules this drop out.
    editor->XguiIOSingleSelectRequestHandler (from->XgetOutputPoint (2));
    EXPECT_FALSE (XdropWire (*from->XgetOutputPoint (2), *from->XgetInputPoint (2)));
}

TEST_F (XIOPointTest, DraggingFromAnInputMakesTheOutputTheSource)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 100, 1);
    makeEditor();
    editor->XguiIOSingleSelectRequestHandler (block (b)->XgetInputPoint (0));
    // The drag starts at b's input, yet the link must be stored under a's output, just as if it
    // had been drawn the other way.
    ASSERT_TRUE (XdropWire (*block (b)->XgetInputPoint (0), *block (a)->XgetOutputPoint (0)));
    ASSERT_EQ (a.outputPoints[0]->ioOutputLinks.size(), 1);
    EXPECT_EQ (b.inputPoints[0]->ioInputLink, a.outputPoints[0]->ioOutputLinks[0]);
}

TEST_F (XIOPointTest, PhysicalCardsAreNeverWiredToEachOther)
{
    std::unique_ptr<XBaseObject> card1 (XBaseObject::XcreateObject (65512, nullptr, nullptr));
    std::unique_ptr<XBaseObject> card2 (XBaseObject::XcreateObject (65526, nullptr, nullptr));
    std::unique_ptr<XBaseObject> module (XBaseObject::XcreateObject (C_wireLevelModule, nullptr, nullptr));
    ASSERT_NE (dynamic_cast<XDSPPhysicalIOCardComponent*> (card1.get()), nullptr);
    auto model = xpoint (XIOTYPE_PHYSICAL_AUDIO, XIO_INPUT);
    XGUIDSPPhysicalAudioIO view (model.get());
    view.XobtainDataFromModel();

    // Refusal needs a card on both sides, and one card given twice counts as such. A module on
    // either side makes the pair acceptable.
    EXPECT_FALSE (view.XisDropParentOkay (card1.get(), card2.get()));
    EXPECT_FALSE (view.XisDropParentOkay (card1.get(), card1.get()));
    EXPECT_TRUE (view.XisDropParentOkay (module.get(), card2.get()));
    EXPECT_TRUE (view.XisDropParentOkay (card1.get(), module.get()));

    XIODescription output { XIOTYPE_PHYSICAL_AUDIO, XIO_OUTPUT, 0 };
    EXPECT_TRUE (view.XisDropOkay (&output));
    // The flag changes without another XobtainDataFromModel, so the view has to answer from the
    // model's current state.
    model->ioConnected = true;
    EXPECT_FALSE (view.XisDropOkay (&output));
}

TEST_F (XIOPointTest, ACardsChannelIsWiredToTheModulesThroughTheDesignsAudioInputModule)
{
    // The processor's design as the device builds it, an analog input card in
    // slot 1 and a module beside it.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (130005, nullptr, nullptr));
    auto* schematic = dynamic_cast<XSchematicContainer*> (made.get());
    ASSERT_NE (schematic, nullptr);
    ASSERT_TRUE (schematic->XloadContainerXMLFromResource ("Pelmor_Brask1_Schematic_xml"));
    schematic->XreplaceCardModuleToSchematic (65527, 1, 4);
    auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (C_wireLevelModule, schematic, nullptr));
    ASSERT_NE (module, nullptr);
    // The group counts are set before the points are rebuilt, and the module joins the schematic
    // before the editor creates its views, so that block finds one for it.
    module->numInGroups = module->numOutGroups = 1;
    module->XreConstructIOPointsFromDefinition();
    module->compX = 500;
    module->compY = 60;
    schematic->XaddChild (module);

    // The editor is a fixture member and would outlive the local schematic it shows. This guard is
    // declared after the schematic's owner, so it closes the editor first, also when a failed
    // ASSERT returns early. It holds a reference, so it sees the editor assigned below.
    struct Closed { std::unique_ptr<XBaseEditor>& view; ~Closed() { view.reset(); } } closed { editor };
    editor = std::make_unique<XBaseEditor> (schematic);
    editor->setBounds (0, 0, 1400, 900);
    editor->XinstantiateContainerGUIComponent();

    XGUIConnectivityComponent *card = nullptr, *input = nullptr;

    for (auto* child : schematic->children)
    {
        if (child->objectID == 65527)
            card = block (*child);
        else if (child->objectID == 116)
            input = block (*child);
    }

    ASSERT_NE (card, nullptr);
    ASSERT_NE (input, nullptr);
    auto* level = block (*module);
    ASSERT_NE (level, nullptr);

    // A card's channel is hardware audio: not a module's input, but the audio
    // input module's, whose own output then feeds the module.
    editor->XguiIOSingleSelectRequestHandler (card->XgetOutputPoint (0));
    EXPECT_FALSE (XdropWire (*card->XgetOutputPoint (0), *level->XgetInputPoint (0)));
    // The refused drop must leave the card's output selected and free, because this one uses it
    // again without a new selection.
    EXPECT_TRUE (XdropWire (*card->XgetOutputPoint (0), *input->XgetInputPoint (0)));
    editor->xdeSelectAll();
    editor->XguiIOSingleSelectRequestHandler (input->XgetOutputPoint (0));
    EXPECT_TRUE (XdropWire (*input->XgetOutputPoint (0), *level->XgetInputPoint (0)));

    auto* cardModel = dynamic_cast<XConnectivityComponent*> (card->model);
    auto* inputModel = dynamic_cast<XConnectivityComponent*> (input->model);
    ASSERT_NE (cardModel, nullptr);
    ASSERT_NE (inputModel, nullptr);
    EXPECT_EQ (inputModel->inputPoints[0]->ioInputLink, cardModel->outputPoints[0]->ioOutputLinks.getFirst());
    EXPECT_EQ (module->inputPoints[0]->ioInputLink, inputModel->outputPoints[0]->ioOutputLinks.getFirst());
}

TEST_F (XIOPointTest, ALoopIsShownWhileTheWarningIsOpenAndNotMade)
{
    auto [pa, pb, pc] = wiredChain();
    auto& a = *pa;
    auto& b = *pb;
    auto& c = *pc;
    auto* ab = wireView (a, 0);
    auto* bc = wireView (b, 0);
    ASSERT_NE (ab, nullptr);
    ASSERT_NE (bc, nullptr);

    XProbingPresenter presenter;
    // Shows that the probe ran; without it, the checks inside could be skipped unnoticed.
    bool probed = false;
    presenter.probe = [&]
    {
        probed = true;

        // The highlight exists only while the warning is open, so it is checked from within the
        // probe. The wires a to b and b to c are the existing part of the loop.
        for (auto* view : { ab, bc })
        {
            EXPECT_EQ (view->getStrokeFill().colour, juce::Colour (0xFFFF0000u));
            EXPECT_EQ (view->getStrokeType().getStrokeThickness(), 4.0f);
        }
    };

    editor->XguiIOSingleSelectRequestHandler (block (c)->XgetOutputPoint (0));
    // The drop reports true although no wire results, so the return value alone doesn't prove that
    // a link was made.
    EXPECT_TRUE (XdropWire (*block (c)->XgetOutputPoint (0), *block (a)->XgetInputPoint (0)));
    EXPECT_TRUE (probed);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (163));
    EXPECT_TRUE (c.outputPoints[0]->ioOutputLinks.isEmpty());

    // Once the warning is closed, both wires must have their normal colour and thickness back.
    for (auto* view : { ab, bc })
    {
        EXPECT_EQ (view->getStrokeFill().colour, XGUIConstant::C_localLinkColour);
        EXPECT_EQ (view->getStrokeType().getStrokeThickness(), 1.0f);
    }
}

TEST_F (XIOPointTest, ALoopIsRefusedOnEveryTryHoweverQuicklyTheyFollow)
{
    // Each refusal's walks leave marks on the blocks; a later try must never
    // take them for its own, whether it comes in the same millisecond or the next.
    auto [pa, pb, pc] = wiredChain();
    auto& a = *pa;
    auto& c = *pc;

    XProbingPresenter presenter;
    constexpr int tries = 200;

    for (int i = 0; i < tries; ++i)
    {
        SCOPED_TRACE (i);
        // The selection is made afresh for each try, so that every drop starts from the same
        // state.
        editor->XguiIOSingleSelectRequestHandler (block (c)->XgetOutputPoint (0));
        XdropWire (*block (c)->XgetOutputPoint (0), *block (a)->XgetInputPoint (0));
        // Stops at the first loop let through, since a wire left in place would change the
        // conditions for later tries.
        ASSERT_TRUE (c.outputPoints[0]->ioOutputLinks.isEmpty());
    }

    // One warning per try: a refusal without a box would leave fewer than 200.
    EXPECT_EQ (presenter.boxes.size(), (size_t) tries);
}
