/*
 * Drives copy and paste in the canvas editor and checks where the copies land, what happens when a
 * block is refused and how links between copied blocks are rebuilt. Each test puts its models on
 * the sheet first, then makes the editor, selects their twins, copies and pastes. The result is
 * read from the sheet's children, where pasted blocks come after those already there. The copy
 * buffer is a static of the editor class, which lets a test alter what was copied before pasting
 * it. Message boxes are collected by a scripted presenter, and undo is checked by counting groups
 * before and after a paste.
 */
#include "XCanvasTestSupport.h"

#include "../XScriptedDialogPresenter.h"

#include <gui/text/XTextTables.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XIO.h>
#include <model/connectivity/XLink.h>

using XClipboard = XCanvasFixture;

namespace
{
    /** A block with one input and one output point, to be wired. */
    class XClipboardTestWiredBlock : public XConnectivityComponent
    {
    public:
        void XobjectInitialize() override
        {
            XConnectivityComponent::XobjectInitialize();
            xsetAllowedTags (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                             XIO::C_numDSPAllowedIO);
            XreConstructIOPointsFromDefinition();
        }

        // Fills only a side that is still empty, so a repeated call adds no second point and
        // leaves existing points as they are.
        bool XreConstructIOPointsFromDefinition() override
        {
            for (auto side : { std::make_pair (&inputPoints, (int) XIO_INPUT), std::make_pair (&outputPoints, (int) XIO_OUTPUT) })
            {
                if (! side.first->isEmpty())
                    continue;

                // The cast gives null when the factory returns nothing or another type; the method
                // then reports false before the counts are set.
                auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, this, nullptr));

                if (point == nullptr)
                    return false;

                // Both sides use the same class, so this value alone makes the point an input or
                // an output. With one point a side, index 0 is the sole valid index.
                point->ioInOut = side.second;
                point->XsetPointIndex (0);
                point->XupdateParentContainer (containerComponent);
                side.first->add (point);
            }

            numInPoints = numOutPoints = 1;
            chOffsetDone = true;
            return true;
        }
    };

    XBaseObject* xmakeWiredBlock (const XObjectExtra&)
    {
        return new XClipboardTestWiredBlock();
    }

    // Passing the number of children present before a paste as first gives just the pasted blocks,
    // in sheet order. Children that have no size are left out, which shows up as a shorter list.
    std::vector<juce::Point<int>> xpositionsAfter (const XBaseContainer& sheet, int first)
    {
        std::vector<juce::Point<int>> out;

        for (int i = first; i < sheet.children.size(); ++i)
            if (auto* s = dynamic_cast<XSizableComponent*> (sheet.children[i]))
                out.push_back ({ s->compX, s->compY });

        return out;
    }
}

TEST_F (XClipboard, PastesStepAwayFromTheCopies)
{
    auto* a = addBlock (100, 100);
    makeEditor();
    editor->XguiComponentSingleSelectRequestHandler (twinOf (a));
    editor->XcopySelectedDataModelComponents();

    // Both pastes use one copy, so the offset grows: 100 + 20 = 120, then 100 + 40 = 140.
    editor->XpasteSelectedDataModelComponents();
    editor->XpasteSelectedDataModelComponents();
    EXPECT_EQ (xpositionsAfter (sheet, 1), (std::vector<juce::Point<int>> { { 120, 120 }, { 140, 140 } }));

    // A new copy starts again at one step.
    editor->XguiComponentSingleSelectRequestHandler (twinOf (a));
    editor->XcopySelectedDataModelComponents();
    editor->XpasteSelectedDataModelComponents();
    // One original and two earlier pastes hold indices 0 to 2, so the new block is at 3.
    EXPECT_EQ (xpositionsAfter (sheet, 3), (std::vector<juce::Point<int>> { { 120, 120 } }));
}

TEST_F (XClipboard, ColumnGoesRightRowGoesDownAndEdgesPullBack)
{
    const struct
    {
        const char* name;
        std::vector<juce::Rectangle<int>> blocks;
        std::vector<juce::Point<int>> pasted;
    }
    // The whole group moves by one offset. The column goes right by its widest block plus 70 (120
    // + 70 = 190), the row goes down by its tallest plus 10 (60 + 10 = 70). In the last row a
    // plain step would give x 1190 and a right edge of 1290; the paste is held at 1180, where the
    // edge is 1280.
    rows[] =
    {
        { "column at x 0", { { 0, 100, 100, 50 }, { 0, 200, 120, 50 }, { 0, 300, 80, 50 } },
                           { { 190, 100 }, { 190, 200 }, { 190, 300 } } },
        { "row at y 0",    { { 100, 0, 100, 50 }, { 300, 0, 100, 60 } },
                           { { 100, 70 }, { 300, 70 } } },
        { "right edge",    { { 1170, 100, 100, 50 } },
                           { { 1180, 120 } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The editor goes before the models its twins show. Each row then starts on an empty
        // sheet, so models.size() is the index of the first pasted block.
        editor.reset();
        sheet.XclearContainer();
        sheet.XclearUndoBuffer();
        std::vector<XSizableComponent*> models;

        for (auto r : row.blocks)
            models.push_back (addBlock (r.getX(), r.getY(), r.getWidth(), r.getHeight()));

        makeEditor();

        for (auto* m : models)
            editor->XguiComponentMultipleSelectRequestHandler (twinOf (m));

        editor->XcopySelectedDataModelComponents();
        editor->XpasteSelectedDataModelComponents();
        EXPECT_EQ (xpositionsAfter (sheet, (int) models.size()), row.pasted);
    }
}

TEST_F (XClipboard, RefusedKindIsReportedAndThePasteIsOneSelectedUndo)
{
    auto* a = addBlock (100, 100);
    auto* refused = addBlock (300, 100);
    refused->allowedPasteTargets = XCanvasTestSheet::C_refusedBit;
    makeEditor();
    editor->XguiComponentMultipleSelectRequestHandler (twinOf (a));
    editor->XguiComponentMultipleSelectRequestHandler (twinOf (refused));
    editor->XcopySelectedDataModelComponents();

    // Made after the copy, so the single box counted below comes from the paste.
    XScriptedDialogPresenter presenter;
    const int groups = XcountUndoGroups (sheet);
    editor->XpasteSelectedDataModelComponents();

    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (159));
    // Two originals and one accepted copy make three; the copy at index 2 has also replaced the
    // two originals as the selection.
    ASSERT_EQ (sheet.children.size(), 3);
    EXPECT_EQ (editor->selectedComponents.size(), 1);
    EXPECT_EQ (editor->selectedComponents[0]->model, sheet.children[2]);
    EXPECT_EQ (XcountUndoGroups (sheet), groups + 1);

    sheet.XperformUndoAction();
    EXPECT_EQ (sheet.children.size(), 2);
}

TEST_F (XClipboard, LinksThatCannotBeRebuiltAreReportedOnce)
{
    // Must come before addBlock: blocks made under this class name, pasted ones included, are then
    // wired blocks with points to link.
    XObjectFactory::XgetInstance().XregisterClass ("XDrawingRectangleComponent", &xmakeWiredBlock);
    auto* a = dynamic_cast<XConnectivityComponent*> (addBlock (100, 100));
    auto* b = dynamic_cast<XConnectivityComponent*> (addBlock (300, 100));
    ASSERT_TRUE (a != nullptr && b != nullptr);
    ASSERT_NE (a->outputPoints[0]->XcreateNewOutputLink ((unsigned short) a->componentID, 0, (unsigned short) b->componentID, 0), nullptr);

    makeEditor();
    editor->XguiComponentMultipleSelectRequestHandler (twinOf (a));
    editor->XguiComponentMultipleSelectRequestHandler (twinOf (b));
    editor->XcopySelectedDataModelComponents();
    ASSERT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 2);

    // This presenter stays for both pastes. It must be empty after the first, or the count of one
    // after the second would prove nothing.
    XScriptedDialogPresenter presenter;
    editor->XpasteSelectedDataModelComponents();
    EXPECT_TRUE (presenter.boxes.empty());
    ASSERT_EQ (sheet.children.size(), 4);
    // Block a was added first, so its copy is the first pasted child, at index 2.
    EXPECT_EQ (dynamic_cast<XConnectivityComponent*> (sheet.children[2])->outputPoints[0]->ioOutputLinks.size(), 1);

    // A copied wire to an input the copies do not have cannot be rebuilt: the
    // blocks are pasted all the same, in one undo group, and one box says so.
    auto* copied = dynamic_cast<XConnectivityComponent*> (XBaseEditor::C_globalCopyBuffer[0]);
    ASSERT_EQ (copied->outputPoints[0]->ioOutputLinks.size(), 1);
    // The buffer is changed here, not the sheet. Each wired block has one input, at index 0, so
    // index 5 matches none.
    dynamic_cast<XLink*> (copied->outputPoints[0]->ioOutputLinks[0])->linkDestInIndex = 5;

    XLogCapture log;
    const int groups = XcountUndoGroups (sheet);
    editor->XpasteSelectedDataModelComponents();

    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (160));
    EXPECT_TRUE (log.contains ("XConnectivityComponent::XreConnectComponentLinksFromPastedObjects: Error conencting Output Point index:0"));
    // The four blocks from before gain two unlinked copies, and a single undo takes both away
    // again.
    EXPECT_EQ (sheet.children.size(), 6);
    EXPECT_EQ (editor->selectedComponents.size(), 2);
    EXPECT_EQ (XcountUndoGroups (sheet), groups + 1);

    sheet.XperformUndoAction();
    EXPECT_EQ (sheet.children.size(), 4);
}
