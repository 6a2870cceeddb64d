#pragma once

#include <gui/editor/XBaseEditor.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/widgets/XMouseMoveEventFilter.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XUndoableContainer.h>

#include "KavrelTestSupport.h"
#include "XMessagePump.h"
#include "XScopedObjectFactory.h"

#include <gtest/gtest.h>

/** Runs the message loop for at least ms, then on until the drag-event filter
    has handed out the step it holds and the messages posted so far (change
    messages among them) are delivered. The filter's timer comes late on a
    loaded machine, so no fixed time is enough on its own. */
inline void XpumpPastMouseFilter (int ms = XMouseMoveEventFilter::C_filterIntervalMs + 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);

    EXPECT_TRUE (XrunMessagesUntil ([]
                 {
                     auto* filter = XMouseMoveEventFilter::C_Singleton;
                     return filter == nullptr || ! filter->XisPending();
                 })) << "the drag-event filter never delivered its step";
    EXPECT_TRUE (XdeliverPostedMessages()) << "posted messages were not delivered";
}

//==============================================================================
/** Paints canvas into g as its window does: through a parent, which is where
    a design canvas's own painter (XCanvasChildrenPainter) takes over from
    JUCE's walk; a paint of the canvas alone never reaches it. The canvas's
    (0, 0) lands on g's, and it is left where it was, parent and visibility. */
inline void XpaintCanvasThroughParent (juce::Component& canvas, juce::Graphics& g)
{
    auto* oldParent = canvas.getParentComponent();
    const int oldIndex = oldParent != nullptr ? oldParent->getIndexOfChildComponent (&canvas) : -1;
    const bool wasVisible = canvas.isVisible();

    {
        juce::Component parent;
        parent.setSize (canvas.getRight(), canvas.getBottom());
        parent.addAndMakeVisible (canvas);
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (-canvas.getPosition());
        parent.paintEntireComponent (g, true);
        parent.removeChildComponent (&canvas);
    }

    canvas.setVisible (wasVisible);

    if (oldParent != nullptr)
        oldParent->addChildComponent (canvas, oldIndex);
}

//==============================================================================
/** The drawing rectangle's twin kind stands for any block twin here: a plain
    sizable twin on its model. */
inline XBaseObject* XmakeCanvasTestTwin (const XObjectExtra& extra)
{
    auto* child = extra.XgetObject();
    return new XGUISizableComponent (dynamic_cast<XComponent*> (child));
}

constexpr KavrelObjectID C_canvasTestBlockID = 70011;        // a drawing rectangle; its twin kind is 501311

//==============================================================================
/** A sheet that takes pastes of every kind but those with the refused bit. */
class XCanvasTestSheet : public XUndoableContainer
{
public:
    XCanvasTestSheet (int w, int h)
    {
        containerWidth = w;
        containerHeight = h;
    }

    ~XCanvasTestSheet() override
    {
        XclearUndoBuffer();
    }

    bool XallowComponentPaste (unsigned int mask) override     { return (mask & C_refusedBit) == 0; }

    static constexpr unsigned int C_refusedBit = 0x80000000u;
};

//==============================================================================
/** Registers the model classes and the stand-in twin for one test, builds a
    1280 x 800 sheet and an editor on it. */
struct XCanvasFixture : public ::testing::Test
{
    XCanvasFixture()
    {
        XModelRegistration::XregisterClasses();
        XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingRectangleComponent", &XmakeCanvasTestTwin);
        XGUIConstant::XinitializeConstant();
    }

    ~XCanvasFixture() override
    {
        editor.reset();
        XBaseEditor::C_globalCopyBuffer.clear (true);
        XBaseEditor::C_nextPasteOffset = 1;
        XGUIConstant::XreleaseConstant();
        // The editors' property feed makes the side panels on first use.
        XObjectPropertyPanel::XdeleteInstance();
        XComponentSelectionPanel::XdeleteInstance();

        // The filter's timer must go while the message thread still exists.
        delete XMouseMoveEventFilter::C_Singleton;
        XMouseMoveEventFilter::C_Singleton = nullptr;
    }

    /** Adds a block at (x, y, w, h) to the sheet. */
    XSizableComponent* addBlock (int x, int y, int w = 100, int h = 50)
    {
        auto* block = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_canvasTestBlockID, nullptr, nullptr));
        block->compX = x;
        block->compY = y;
        block->compWidth = w;
        block->compHeight = h;
        sheet.XaddChild (block);
        return block;
    }

    XBaseEditor& makeEditor()
    {
        editor = std::make_unique<XBaseEditor> (&sheet);
        editor->setBounds (0, 0, sheet.containerWidth, sheet.containerHeight);
        editor->XinstantiateContainerGUIComponent();
        return *editor;
    }

    XGUISizableComponent* twinOf (XBaseObject* model) const
    {
        return dynamic_cast<XGUISizableComponent*> (editor->XgetTwinOf (model->componentID));
    }

    /** Lets the drag-event filter deliver what it holds. */
    static void pumpPastFilter()
    {
        XpumpPastMouseFilter();
    }

    /** Runs a whole drag of the selection: start, steps, end. */
    void drag (std::initializer_list<juce::Point<int>> steps)
    {
        editor->XguiComponentStartMoveResizeRequestHandler();

        for (auto step : steps)
        {
            editor->XguiComponentDragRequestHandler (step.x, step.y, 0, 0);
            pumpPastFilter();
        }

        editor->XguiComponentEndMoveResizeRequestHandler();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    XScopedObjectFactory factory;
    XCanvasTestSheet sheet { 1280, 800 };
    std::unique_ptr<XBaseEditor> editor;
};

/** The number of undo groups in the sheet's buffer. */
inline int XcountUndoGroups (const XUndoableContainer& c)
{
    int groups = 0;

    for (auto* entry : c.XgetUndoRecords())
        groups += entry->action == XUNDO_GROUP_START ? 1 : 0;

    return groups;
}
