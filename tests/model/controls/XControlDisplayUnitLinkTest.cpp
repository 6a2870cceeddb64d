/*
 * Exercises the link through which a control that counts samples is shown in the unit picked on
 * another control. The tests wrap bound controls in links and join a follower to a source with
 * XsetSource. XunitOf then takes the unit from the source's control at the moment it is asked,
 * while XnotifyFollowers raises a value event at the followers' views. Source and follower may be
 * destroyed in either order, and the one that remains drops the other.
 */
#include "XControlTestSupport.h"

#include <model/controls/XControlDisplayUnitLink.h>

#include <gtest/gtest.h>

// Parameter 7 of the fixture counts samples, parameter 8 chooses "ms",
// "samples", "ft" or "m".

//==============================================================================
TEST (XControlDisplayUnitLink, ALinkFollowsNeitherItselfNorItsSourceTwice)
{
    XControlScope scope;
    auto delay = XmakeBoundControl (7);
    auto selector = XmakeBoundControl (8);
    // Declared after the controls, so both links are destroyed before the controls they were built
    // on.
    XControlDisplayUnitLink source (*selector), follower (*delay);

    EXPECT_FALSE (follower.XsetSource (&follower));
    EXPECT_EQ (follower.XgetSourceControl(), nullptr);
    EXPECT_TRUE (follower.XsetSource (&source));
    // Setting the source the link already has is reported as no change, and the link stays in
    // place: the next line still finds the selector.
    EXPECT_FALSE (follower.XsetSource (&source));
    EXPECT_EQ (follower.XgetSourceControl(), selector.get());
    EXPECT_TRUE (follower.XsetSource (nullptr));
    EXPECT_EQ (follower.XgetSourceControl(), nullptr);
}

TEST (XControlDisplayUnitLink, ALinkThatGoesIsForgottenByTheLinksThatKnewIt)
{
    XControlScope scope;
    auto selector = XmakeBoundControl (8);
    auto first = XmakeBoundControl (7);
    auto second = XmakeBoundControl (7);
    XRecordingControlListener firstViews, secondViews;
    first->XaddControlComponentListener (&firstViews);
    second->XaddControlComponentListener (&secondViews);

    auto source = std::make_unique<XControlDisplayUnitLink> (*selector);
    XControlDisplayUnitLink firstLink (*first);
    auto secondLink = std::make_unique<XControlDisplayUnitLink> (*second);
    ASSERT_TRUE (firstLink.XsetSource (source.get()));
    ASSERT_TRUE (secondLink->XsetSource (source.get()));

    // A follower that goes is not told of the next choice.
    secondLink.reset();
    source->XnotifyFollowers();
    EXPECT_EQ (firstViews.valueEvents, 1);
    EXPECT_EQ (secondViews.valueEvents, 0);

    // A source that goes leaves its followers showing samples.
    source.reset();
    EXPECT_EQ (firstLink.XgetSourceControl(), nullptr);
    XDelayUnitRules::Unit unit;
    EXPECT_FALSE (firstLink.XunitOf (unit));

    // The listeners were declared after the controls and are destroyed before them, so they are
    // taken off first; otherwise the controls would be left with pointers to dead listeners.
    first->XremoveControlComponentListener (&firstViews);
    second->XremoveControlComponentListener (&secondViews);
}

TEST (XControlDisplayUnitLink, TheUnitIsTheSelectorsChoiceUnlessItChoosesSamples)
{
    XControlScope scope;
    auto delay = XmakeBoundControl (7);
    auto selector = XmakeBoundControl (8);
    XControlDisplayUnitLink source (*selector), follower (*delay);
    ASSERT_TRUE (follower.XsetSource (&source));

    struct Case
    {
        int choice;
        bool inOtherUnit;
        XDelayUnitRules::Unit unit;
    };

    const Case cases[] = {
        { 0, true,  XDelayUnitRules::C_milliseconds },
        { 1, false, XDelayUnitRules::C_samples },
        { 2, true,  XDelayUnitRules::C_feet },
        { 3, true,  XDelayUnitRules::C_metres },
    };

    for (const auto& c : cases)
    {
        // The choice is written straight into the control without a notification, so XunitOf has
        // to read it at the moment of the call.
        selector->displayRawValue = c.choice;
        XDelayUnitRules::Unit unit = XDelayUnitRules::C_samples;
        EXPECT_EQ (follower.XunitOf (unit), c.inOtherUnit) << c.choice;

        // When the selector stands on samples, the false result is the whole answer and the unit
        // is not looked at.
        if (c.inOtherUnit)
            EXPECT_EQ (unit, c.unit) << c.choice;
    }

    // A follower without a definition of its own shows what it shows.
    delay->parameterDefinition = nullptr;
    XDelayUnitRules::Unit unit;
    // Choice 0 gave milliseconds in the loop above, so the false result here comes from the
    // missing definition alone.
    selector->displayRawValue = 0;
    EXPECT_FALSE (follower.XunitOf (unit));
}

TEST (XControlDisplayUnitLink, OnlyAMappedChoiceOfUnitsSelectsAndOnlyASampleCountFollows)
{
    XControlScope scope;

    struct Case
    {
        int parameter;
        bool selects;
        bool counts;
    };

    const Case cases[] = {
        { 8, true,  false },   // "ms", "samples", "ft", "m"
        { 7, false, true },    // samples
        { 3, false, false },   // "Off", "Low", "Mid", "High"
        { 1, false, false },   // dB
    };

    for (const auto& c : cases)
    {
        auto control = XmakeBoundControl (c.parameter);
        EXPECT_EQ (XControlDisplayUnitLink::XisSelector (*control), c.selects) << c.parameter;
        EXPECT_EQ (XControlDisplayUnitLink::XcountsSamples (*control), c.counts) << c.parameter;
    }
}
