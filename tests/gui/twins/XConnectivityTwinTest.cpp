/*
 * Checks that a block's view follows its model: its minimum height, its list of point views, their
 * layout and the drawing of physical inputs. Some tests use a standalone view that is never shown,
 * others the one an editor makes. The rebuild test edits the model's point list directly, then
 * calls XobtainDataFromModel() and compares view pointers to see which views were kept.
 */
#include "XWireTestSupport.h"

#include <model/connectivity/XConnectivityComponent.h>

namespace
{
    using XConnectivityTwinTest = XWireFixture;

    /** A block twin on model, initialised as the factory does, not shown. */
    std::unique_ptr<XGUIConnectivityComponent> xstandaloneTwin (XConnectivityComponent& model,
                                                                std::function<void (XGUIConnectivityComponent&)> setUp = {})
    {
        // setUp runs before XobjectInitialize(), so that settings such as the sides are already in
        // place when the view initialises.
        auto twin = std::make_unique<XGUIConnectivityComponent> (&model);

        if (setUp)
            setUp (*twin);

        twin->XobjectInitialize();
        return twin;
    }

    /** A new local audio point of the model's kind at place index of its input list. */
    XIO* xinsertInput (XConnectivityComponent& model, int index)
    {
        auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, &model, nullptr));
        point->ioInOut = XIO_INPUT;
        model.inputPoints.insert (index, point);
        // The count is held apart from the list and has to be kept equal to it by hand, here and
        // where a point is removed.
        ++model.numInPoints;

        // Inserting shifts the later points, so all of them are numbered again: a new point at 1
        // turns the old 1 and 2 into 2 and 3.
        for (int i = 0; i < model.inputPoints.size(); ++i)
            model.inputPoints[i]->ioPointNum = i;

        return point;
    }
}

TEST_F (XConnectivityTwinTest, MinimumHeightFollowsThePointsOnTheLeft)
{
    // The minimum is 50 plus 10 for each point: 3 points give 80, 8 give 130. Both are above 60,
    // so the block itself must have grown to them.
    for (auto [channels, height] : { std::pair { 3, 80 }, std::pair { 8, 130 } })
    {
        auto& module = addModule (0, 0, channels);
        ASSERT_EQ (module.numInPoints, channels);
        auto twin = xstandaloneTwin (module);
        EXPECT_EQ (twin->minimumHeight, height) << channels << " points";
        EXPECT_EQ (twin->compHeight, juce::jmax (60, height));
    }
}

TEST_F (XConnectivityTwinTest, RebuildKeepsViewsInStepWithTheModel)
{
    auto& module = addModule (100, 100, 3);
    makeEditor();
    auto* twin = block (module);
    ASSERT_NE (twin, nullptr);
    // A copy of the list of pointers, so the checks below compare the identity of the views and
    // not merely their number.
    const auto before = twin->inputPoints;
    ASSERT_EQ (before.size(), 3);
    const int children = twin->getNumChildComponents();

    // Unchanged: nothing is rebuilt or re-parented.
    twin->XobtainDataFromModel();
    EXPECT_EQ (twin->inputPoints, before);
    EXPECT_EQ (twin->getNumChildComponents(), children);

    // Insert at 1: the old views stay, one new view at 1.
    auto* inserted = xinsertInput (module, 1);
    twin->XobtainDataFromModel();
    ASSERT_EQ (twin->inputPoints.size(), 4);
    EXPECT_EQ (twin->inputPoints[0], before[0]);
    EXPECT_EQ (twin->inputPoints[1]->model, inserted);
    EXPECT_EQ (twin->inputPoints[2], before[1]);
    EXPECT_EQ (twin->inputPoints[3], before[2]);
    EXPECT_EQ (twin->inputPoints[1]->getParentComponent(), twin);
    // Positions start at 35 and step by 10, so the view pushed to index 3 sits at 65.
    EXPECT_EQ (twin->inputPoints[3]->positionY, 35 + 30);

    // Remove: only the removed point's view goes, the others close up.
    const auto withFour = twin->inputPoints;
    // removeAndReturn takes the point out of the list without deleting it, so the count can be
    // lowered before the point itself goes.
    auto* gone = module.inputPoints.removeAndReturn (1);
    --module.numInPoints;
    delete gone;
    twin->XobtainDataFromModel();
    ASSERT_EQ (twin->inputPoints.size(), 3);
    EXPECT_EQ (twin->inputPoints[0], withFour[0]);
    EXPECT_EQ (twin->inputPoints[1], withFour[2]);
    EXPECT_EQ (twin->inputPoints[2], withFour[3]);
    EXPECT_EQ (twin->inputPoints[1]->positionY, 35 + 10);

    // Swap 1 and 2: the view of the first of the pair is kept (now at 2), the other made anew.
    const auto beforeSwap = twin->inputPoints;
    module.inputPoints.swap (1, 2);
    twin->XobtainDataFromModel();
    ASSERT_EQ (twin->inputPoints.size(), 3);
    EXPECT_EQ (twin->inputPoints[0], beforeSwap[0]);
    // The models went from 0, 1, 2 to 0, 2, 1. Point 1 keeps its view, which moves to index 2,
    // while point 2 gets a new view at index 1.
    EXPECT_EQ (twin->inputPoints[2], beforeSwap[1]);
    EXPECT_NE (twin->inputPoints[1], beforeSwap[2]);
    EXPECT_EQ (twin->inputPoints[1]->model, module.inputPoints[1]);
}

TEST_F (XConnectivityTwinTest, GridSideStretchesPointsAcrossTheBlock)
{
    auto& module = addModule (0, 0, 2, 200, 120);
    auto twin = xstandaloneTwin (module, [] (XGUIConnectivityComponent& t) { t.inputSide = 5; t.outputSide = 5; });
    twin->setBounds (0, 0, 200, 120);
    twin->resized();

    // An input becomes a row of the block's width less 10, an output a column of its height less
    // 10. withPosition drops the place, so only sizes are compared here.
    for (auto* view : twin->inputPoints)
        EXPECT_EQ (view->getBounds().withPosition (0, 0), juce::Rectangle<int> (0, 0, 190, 12));

    for (auto* view : twin->outputPoints)
        EXPECT_EQ (view->getBounds().withPosition (0, 0), juce::Rectangle<int> (0, 0, 12, 110));

    // The second point of each list shows the 10 px step: inputs go down from y 35, outputs go
    // right from x 3.
    EXPECT_EQ (twin->inputPoints[1]->getPosition(), juce::Point<int> (0, 35 + 10));
    EXPECT_EQ (twin->outputPoints[1]->getPosition(), juce::Point<int> (3 + 10, 0));
}

TEST_F (XConnectivityTwinTest, PhysicalInputsDrawTheGreyBoxWithLimeLabels)
{
    auto& module = addModule (0, 0, 6, 200, 120);

    for (int i = 0; i < module.numInPoints; ++i)
        module.inputPoints[i]->ioLabel = "IIIIIIIIIIII";

    auto twin = xstandaloneTwin (module);
    twin->physicalInputCount = 4;
    twin->baseColour = juce::Colour (0x00000000u);
    twin->setBounds (0, 0, 200, 120);
    twin->resized();
    const auto image = twin->createComponentSnapshot (twin->getLocalBounds(), false);

    // The box spans x 18 .. 182 and y 34 .. 34 + 42; labels leave its right half bare.
    const auto box = image.getPixelAt (150, 40);
    EXPECT_NEAR (box.getAlpha(), 0x80, 2);
    EXPECT_NEAR (box.getRed(), 0x80, 2);
    // Four physical rows of 10 px and 2 px more make the box 42 high, to y 76; y 77 must be clear.
    EXPECT_EQ (image.getPixelAt (150, 34 + 43).getAlpha(), 0);

    // Looks for one lime pixel in a 10 px row of the left half. White label text cannot match, as
    // its red and blue are far above 0x60.
    auto limeIn = [&image] (int top)
    {
        for (int y = top; y < top + 10; ++y)
            for (int x = 18; x < 97; ++x)
            {
                const auto c = image.getPixelAt (x, y);

                if (c.getGreen() > 0xC0 && c.getRed() < 0x60 && c.getBlue() < 0x60)
                    return true;
            }

        return false;
    };

    EXPECT_TRUE (limeIn (34));          // label 0, physical
    EXPECT_TRUE (limeIn (34 + 30));     // label 3, physical
    EXPECT_FALSE (limeIn (34 + 40));    // label 4 is white
}
