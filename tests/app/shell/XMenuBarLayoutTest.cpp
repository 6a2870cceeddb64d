// Where the view buttons, the project label and the stop-capture button go
// on the menu bar: the fixed places while they clear the menu names and each
// other, the shared free part otherwise.

#include <app/shell/XMenuBarLayout.h>

#include <gtest/gtest.h>

namespace
{
    using R = juce::Rectangle<int>;
    // An absent item gets an empty rectangle; a hidden one still gets a place but takes no room
    // from the others.
    constexpr auto A = XMenuBarLayout::XABSENT, H = XMenuBarLayout::XHIDDEN, S = XMenuBarLayout::XSHOWN;

    XMenuBarLayout::XItems items (XMenuBarLayout::XState dante, XMenuBarLayout::XState network,
                                  XMenuBarLayout::XState project, XMenuBarLayout::XState label,
                                  XMenuBarLayout::XState stop)
    {
        XMenuBarLayout::XItems i;
        i.danteView = dante;
        i.networkView = network;
        i.projectView = project;
        i.projectLabel = label;
        i.stopCapture = stop;
        return i;
    }
}

TEST (XMenuBarLayout, FixedPlacesWhileTheyClearTheNamesOtherwiseTheFreePartIsShared)
{
    // A row holds the bar width, the x where the menu names end and the five states, then the
    // expected rectangles in the argument order of items().
    struct Case
    {
        const char* what;
        int width, namesEnd;
        XMenuBarLayout::XItems items;
        R dante, network, project, label, stop;
    };

    // Places count from the right edge less 1 px: at width 1000, 999 - 80 = 919, then 839 and 759.
    // The label ends 20 px before the project button, 759 - 20 - 200 = 539, and the stop button is
    // centred, (1000 - 150) / 2 = 425. When both are shown it would reach 575 and cover the label,
    // so it moves to 539 - 4 - 150 = 385.
    const Case cases[] =
    {
        { "no menu bar, everything hidden: the fixed places", 1000, 0, items (H, H, H, H, H),
          { 919, 1, 80, 22 }, { 839, 1, 80, 22 }, { 759, 1, 80, 22 }, { 539, 1, 200, 22 }, { 425, 1, 150, 22 } },
        { "two buttons clear of short names", 1000, 300, items (S, S, H, H, H),
          { 919, 1, 80, 22 }, { 839, 1, 80, 22 }, { 759, 1, 80, 22 }, { 539, 1, 200, 22 }, { 425, 1, 150, 22 } },
        { "the centred stop button would cover the label: it moves left of it", 1000, 300, items (S, S, S, S, S),
          { 919, 1, 80, 22 }, { 839, 1, 80, 22 }, { 759, 1, 80, 22 }, { 539, 1, 200, 22 }, { 385, 1, 150, 22 } },
        { "800 px: no room for readable buttons right of the names", 800, 708, items (S, S, H, H, H),
          { 799, 1, 0, 22 }, { 799, 1, 0, 22 }, { 559, 1, 80, 22 }, { 339, 1, 200, 22 }, { 325, 1, 150, 22 } },
        { "1000 px: two buttons fit in their fixed places", 1000, 708, items (S, S, H, H, H),
          { 919, 1, 80, 22 }, { 839, 1, 80, 22 }, { 759, 1, 80, 22 }, { 539, 1, 200, 22 }, { 425, 1, 150, 22 } },
        { "three buttons share the free part, narrowed", 950, 708, items (S, S, S, A, A),
          { 870, 1, 79, 22 }, { 791, 1, 79, 22 }, { 712, 1, 79, 22 }, {}, {} },
        { "the label keeps what is right of the names", 1100, 708, items (S, S, S, S, H),
          { 1019, 1, 80, 22 }, { 939, 1, 80, 22 }, { 859, 1, 80, 22 }, { 712, 1, 127, 22 }, { 475, 1, 150, 22 } },
        { "the stop button goes before the label", 1100, 708, items (S, S, S, S, S),
          { 1019, 1, 80, 22 }, { 939, 1, 80, 22 }, { 859, 1, 80, 22 }, { 712, 1, 0, 22 }, { 712, 1, 143, 22 } },
        { "the stop button moves right of the names", 1400, 708, items (S, S, H, A, S),
          { 1319, 1, 80, 22 }, { 1239, 1, 80, 22 }, { 1159, 1, 80, 22 }, {}, { 712, 1, 150, 22 } },
    };

    // Names ending at 708 plus a 4 px gap leave room from 712 on. At 950 px that is 949 - 712 =
    // 237, or 79 for each of three buttons; at 800 px it is 87 for two, so both collapse. At 1100
    // px the label keeps 839 - 712 = 127, until a shown stop button takes 855 - 712 = 143 and
    // leaves it nothing.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto b = XMenuBarLayout::XlayOut (c.width, c.namesEnd, c.items);

        EXPECT_EQ (b.danteView, c.dante);
        EXPECT_EQ (b.networkView, c.network);
        EXPECT_EQ (b.projectView, c.project);
        EXPECT_EQ (b.projectLabel, c.label);
        EXPECT_EQ (b.stopCapture, c.stop);

        // Whatever the places, the shown items never cover the names or each other.
        const std::pair<XMenuBarLayout::XState, R> all[] =
        {
            { c.items.danteView, b.danteView }, { c.items.networkView, b.networkView },
            { c.items.projectView, b.projectView }, { c.items.projectLabel, b.projectLabel },
            { c.items.stopCapture, b.stopCapture }
        };

        for (size_t i = 0; i < std::size (all); ++i)
        {
            // Hidden items may overlap others, and an item squeezed to zero width covers nothing,
            // so neither is checked.
            if (all[i].first != S || all[i].second.isEmpty())
                continue;

            EXPECT_GE (all[i].second.getX(), c.namesEnd) << i;
            EXPECT_LE (all[i].second.getRight(), c.width) << i;

            // Starting at i + 1 compares each pair once. An empty partner needs no skip, as an
            // empty rectangle intersects nothing.
            for (size_t j = i + 1; j < std::size (all); ++j)
            {
                if (all[j].first == S)
                {
                    EXPECT_FALSE (all[i].second.intersects (all[j].second)) << i << " " << j;
                }
            }
        }
    }
}

TEST (XMenuBarLayout, WidthsDownToTheReadableMinimum)
{
    // Two buttons 64 px each need 128 px right of the names and the gap.
    const auto fits = XMenuBarLayout::XlayOut (708 + 4 + 128 + 1, 708, items (S, S, A, A, A));
    // The width of 841 puts the right edge at 840: 840 - 64 = 776, and 776 - 64 = 712 is just past
    // the gap.
    EXPECT_EQ (fits.danteView, R (776, 1, 64, 22));
    EXPECT_EQ (fits.networkView, R (712, 1, 64, 22));

    const auto tooNarrow = XMenuBarLayout::XlayOut (708 + 4 + 127 + 1, 708, items (S, S, A, A, A));
    // With 127 px each button would get 63, below the minimum, so both go rather than one taking
    // the room.
    EXPECT_TRUE (tooNarrow.danteView.isEmpty());
    EXPECT_TRUE (tooNarrow.networkView.isEmpty());
}
