/*
 * Drives tree leaves and branches straight through their own methods, with no window on the
 * desktop, and checks what they hand out and whom they tell. A recorder hooked into an item's
 * listener list logs each callback as a tagged entry with its number and payload, which the test
 * reads afterwards. Drops reach the branch as drag descriptions built by hand, so neither a drag
 * nor a mouse is involved.
 */
#include <gui/windows/XTreeItems.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Tags each call: 'd' for a double click, 's' for a selection, 'x' for a drop. Payloads are
    // read as int, so a test has to put a pointer to int into the item to find it here.
    struct XTreeRecorder  : public XTreeItemListener
    {
        void XtreeItemDoubleClicked (XTreeLeafItem* item, int row, const XDragPayload& payload) override
        {
            calls.push_back ({ 'd', row, payload.Xget<int>(), item });
        }

        void XtreeItemSelected (int row, const XDragPayload& payload) override
        {
            calls.push_back ({ 's', row, payload.Xget<int>(), nullptr });
            if (order != nullptr) order->push_back (this);
        }

        void XtreeDropped (int insertIndex, const XDragPayload& payload) override
        {
            calls.push_back ({ 'x', insertIndex, payload.Xget<int>(), nullptr });
            if (order != nullptr) order->push_back (this);
        }

        struct Call { char kind; int number; int* payload; XTreeLeafItem* item; };
        std::vector<Call> calls;
        // Shared by several recorders to show the sequence in which they were called, which their
        // separate call lists cannot. Null leaves it out.
        std::vector<XTreeRecorder*>* order = nullptr;
    };

    juce::DragAndDropTarget::SourceDetails XdetailsFor (const juce::var& description)
    {
        return { description, nullptr, {} };
    }
}

TEST (XTreeLeafItem, TooltipsComeFromTheTableOrTheUnknownText)
{
    // Both 291 and -1 must give the unknown text, so an id without an entry, negative ones
    // included, still yields a tooltip.
    struct Case { int id; const char* text; };
    const Case cases[] = {
        { 236, "Log files are available to download" },
        { 239, "The device gives no value for this control's parameter: the design on the device may not hold its module." },
        { 291, "*** Unknown Message ***" },
        { -1,  "*** Unknown Message ***" },
        { 10,  "Drag and drop screen names to re-order screens." },
    };

    for (const auto& c : cases)
    {
        XTreeLeafItem leaf (c.id, DRAG_TYPE_PAGE);
        EXPECT_EQ (leaf.getTooltip(), c.text) << c.id;
    }
}

TEST (XTreeLeafItem, DragDescriptionCarriesKindAndPayload)
{
    juce::ScopedJuceInitialiser_GUI gui;
    int object = 0;

    for (bool draggable : { true, false })
    {
        // An undraggable leaf still gives a description with its payload; only the kind changes,
        // from the 23 passed in to 0.
        XTreeLeafItem leaf (9, (XDragAndDropType) 23);
        leaf.payload = &object;
        leaf.draggable = draggable;

        const auto description = leaf.getDragSourceDescription();
        // Points into the object that description holds, so description has to stay in scope while
        // data is used.
        auto* data = XDragAndDropData::XfromVar (description);
        ASSERT_NE (data, nullptr);
        EXPECT_EQ ((int) data->kind, draggable ? 23 : 0);
        EXPECT_EQ (data->payload.Xget<int>(), &object);
        EXPECT_EQ (data->payload.Xget<long>(), nullptr) << "read only as what it holds";
    }

    // An interval of zero ends JUCE's drag auto-repeat, which is kept by the desktop and so is not
    // undone when the leaf goes.
    juce::Component::beginDragAutoRepeat (0);
}

TEST (XTreeLeafItem, SelectionAndDoubleClickReachListeners)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::TreeView tree;
    XTreeBranchItem root;
    int object = 0;
    // The root owns the leaf from addSubItem on; the test must not delete it.
    auto* leaf = new XTreeLeafItem (10, DRAG_TYPE_PAGE);
    leaf->payload = &object;
    root.addSubItem (leaf);
    tree.setRootItem (&root);
    // Opened so that the leaf has a row of its own: the root is row 0 and the leaf row 1, the
    // number expected below.
    root.setOpen (true);

    XTreeRecorder recorder;
    leaf->listeners.add (&recorder);

    leaf->setSelected (true, true);
    // Deselecting must stay silent: with one selection and one double click let through, the
    // recorder ends with exactly two calls.
    leaf->setSelected (false, true);

    const auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const juce::MouseEvent click { source, {}, {}, 1.0f, 0, 0, 0, 0, &tree, &tree,
                                   juce::Time(), {}, juce::Time(), 2, false };
    leaf->itemDoubleClicked (click);
    leaf->doubleClickEnabled = true;
    leaf->itemDoubleClicked (click);

    ASSERT_EQ (recorder.calls.size(), 2u);
    EXPECT_EQ (recorder.calls[0].kind, 's');
    EXPECT_EQ (recorder.calls[0].number, 1);
    EXPECT_EQ (recorder.calls[0].payload, &object);
    EXPECT_EQ (recorder.calls[1].kind, 'd');
    EXPECT_EQ (recorder.calls[1].item, leaf);

    // The root is a local declared after the tree, so it is destroyed first; detaching it keeps
    // the tree from reaching for it in its own destructor.
    tree.setRootItem (nullptr);
}

TEST (XTreeBranchItem, AcceptsOnlyPageDropsWithPayloadLastListenerFirst)
{
    int page = 0;
    XTreeBranchItem branch;
    XTreeRecorder first, second;
    std::vector<XTreeRecorder*> order;
    first.order = second.order = &order;
    branch.listeners.add (&first);
    branch.listeners.add (&second);

    auto makeDrop = [] (XDragAndDropType kind, int* payload)
    {
        // The var takes a counted reference and deletes the data with the last copy, so there is
        // no delete here.
        auto* data = new XDragAndDropData (kind);
        data->payload = payload;
        return juce::var (data);
    };

    const auto pageDrop = makeDrop (DRAG_TYPE_PAGE, &page);
    EXPECT_FALSE (branch.isInterestedInDragSource (XdetailsFor (pageDrop)));

    branch.acceptsDrops = true;
    EXPECT_TRUE (branch.isInterestedInDragSource (XdetailsFor (pageDrop)));
    EXPECT_TRUE (branch.isInterestedInDragSource (XdetailsFor (makeDrop (DRAG_TYPE_PAGE, nullptr))));
    EXPECT_FALSE (branch.isInterestedInDragSource (XdetailsFor (makeDrop (DRAG_TYPE_COMPONENTS, &page))));
    EXPECT_FALSE (branch.isInterestedInDragSource (XdetailsFor (juce::var ("text"))));

    // Interest looks at the kind alone, but a drop also needs a payload: the null page and the
    // wrong kind pass silently. One accepted drop times two listeners gives the two entries in
    // order.
    branch.itemDropped (XdetailsFor (makeDrop (DRAG_TYPE_PAGE, nullptr)), 1);
    branch.itemDropped (XdetailsFor (makeDrop (DRAG_TYPE_IO_POINTS, &page)), 1);
    branch.itemDropped (XdetailsFor (pageDrop), 3);

    ASSERT_EQ (order.size(), 2u);
    EXPECT_EQ (order[0], &second);
    EXPECT_EQ (order[1], &first);
    EXPECT_EQ (first.calls[0].number, 3);
    EXPECT_EQ (first.calls[0].payload, &page);
}

TEST (XTreeBranchItem, FixedShapeAndStyleTables)
{
    XTreeBranchItem branch;
    XTreeLeafItem leaf (0, DRAG_TYPE_NONE);

    EXPECT_TRUE (branch.mightContainSubItems());
    EXPECT_EQ (branch.getItemHeight(), 18);
    // JUCE takes a negative width as an item that fills the tree's width.
    EXPECT_EQ (branch.getItemWidth(), -1);
    EXPECT_FALSE (leaf.mightContainSubItems());
    EXPECT_EQ (leaf.getItemHeight(), 16);
    EXPECT_EQ (leaf.colour, juce::Colours::white);
    EXPECT_EQ (leaf.disabledColour, juce::Colour (0xff808080));

    const float heights[] = { 0.9f, 0.8f, 0.8f, 0.7f };

    for (int s = 0; s < 4; ++s)
        EXPECT_FLOAT_EQ (XTreeBranchItem::C_textHeight[s], heights[s]);
}
