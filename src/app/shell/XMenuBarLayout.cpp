/*
 * Computes menu-bar rectangles in up to two passes and, separately, reports visibility changes of
 * components. XlayOut takes the wide arrangement from fixedPlaces and returns it if
 * clearOfEachOther accepts it. Otherwise it replaces the rectangles of shown items only, working
 * leftwards from the right edge, so the views must be placed before the stop button and the label,
 * which use the space they leave.
 */
#include "XMenuBarLayout.h"

namespace
{
    using MenuBox = juce::Rectangle<int>;

    bool shown (XMenuBarLayout::XState s)     { return s == XMenuBarLayout::XSHOWN; }
    bool present (XMenuBarLayout::XState s)   { return s != XMenuBarLayout::XABSENT; }

    MenuBox row (int x, int width)   { return { x, XMenuBarLayout::C_top, juce::jmax (0, width), XMenuBarLayout::C_height }; }

    /** The fixed places, whatever is shown: buttons from the right edge, the
        label 20 px left of the last of them, the stop button centred. */
    XMenuBarLayout::XBounds fixedPlaces (int w, const XMenuBarLayout::XItems& items, int& buttonsLeft)
    {
        // x is the left edge of the last button placed. With w = 1200 and all items present, the
        // buttons start at 1119, 1039 and 959, the label at 739 and the stop button at 525. A
        // hidden button still takes up its place; an absent one does not.
        XMenuBarLayout::XBounds b;
        int x = w - 1;

        if (present (items.danteView))
        {
            b.danteView = row (w - 81, XMenuBarLayout::C_buttonWidth);
            x = w - 81;
        }

        if (present (items.networkView))
            b.networkView = row (x -= XMenuBarLayout::C_buttonWidth, XMenuBarLayout::C_buttonWidth);

        if (present (items.projectView))
            b.projectView = row (x -= XMenuBarLayout::C_buttonWidth, XMenuBarLayout::C_buttonWidth);

        if (present (items.projectLabel))
            b.projectLabel = row (x - XMenuBarLayout::C_labelWidth - XMenuBarLayout::C_labelGap, XMenuBarLayout::C_labelWidth);

        if (present (items.stopCapture))
            b.stopCapture = row ((w - XMenuBarLayout::C_stopWidth) / 2, XMenuBarLayout::C_stopWidth);

        buttonsLeft = x;
        return b;
    }

    bool clearOfEachOther (std::initializer_list<std::pair<XMenuBarLayout::XState, MenuBox>> items, int namesEnd)
    {
        juce::Array<MenuBox> placed;

        for (auto& [state, bounds] : items)
        {
            if (! shown (state))
                continue;

            // The menu names need a 4 px gap, but items may touch each other as neighbouring
            // buttons do: intersects is false for a shared edge.
            if (bounds.getX() < namesEnd + XMenuBarLayout::C_gap)
                return false;

            for (auto& other : placed)
                if (other.intersects (bounds))
                    return false;

            placed.add (bounds);
        }

        return true;
    }
}

XMenuBarLayout::XBounds XMenuBarLayout::XlayOut (int w, int namesEnd, const XItems& items)
{
    int fixedButtonsLeft = 0;
    auto b = fixedPlaces (w, items, fixedButtonsLeft);

    if (clearOfEachOther ({ { items.danteView, b.danteView }, { items.networkView, b.networkView },
                            { items.projectView, b.projectView }, { items.projectLabel, b.projectLabel },
                            { items.stopCapture, b.stopCapture } }, namesEnd))
        return b;

    // Too narrow for the fixed places: the shown items share the free part.
    const int left = namesEnd + C_gap;
    int x = w - 1;

    {
        std::pair<XState, MenuBox*> views[] = { { items.danteView, &b.danteView }, { items.networkView, &b.networkView },
                                           { items.projectView, &b.projectView } };
        int count = 0;

        for (auto& v : views)
            count += shown (v.first) ? 1 : 0;

        if (count > 0)
        {
            // With w = 800 and namesEnd = 300, left is 304 and x is 799, so three views could have
            // 165 px each and get 80. Below 64 px all of them become empty and x stays put, which
            // leaves their space to the other items.
            int width = juce::jmin (C_buttonWidth, (x - left) / count);

            if (width < C_minButtonWidth)
                width = 0;

            for (auto& v : views)
                if (shown (v.first))
                    *v.second = row (x -= width, width);
        }
    }

    // The label ends 20 px left of the buttons, as in the fixed places.
    int labelRight = x - C_labelGap;

    if (shown (items.stopCapture))
    {
        // Left of the label's full width when there is room for both,
        // otherwise next to the buttons, the label taking what is left.
        const int labelLeft = shown (items.projectLabel) ? juce::jmax (left, labelRight - C_labelWidth) : x;
        // With w = 1000, namesEnd = 300 and all items shown, the centred position 425 would run
        // into the label at 539, so the button moves to 385. The room test before jlimit also
        // keeps its upper bound from falling below left.
        const int width = juce::jmin (C_stopWidth, x - C_gap - left);

        if (width < C_minStopWidth)
            b.stopCapture = row (left, 0);
        else if (labelLeft - C_gap - left >= width)
            b.stopCapture = row (juce::jlimit (left, labelLeft - C_gap - width, (w - width) / 2), width);
        else
            b.stopCapture = row (x - C_gap - width, width);

        // Only a button placed next to the views can reach past labelLeft. With w = 800 and
        // namesEnd = 300 it spans 405 to 555 while the label starts at 339, so labelRight drops
        // from 539 to 401.
        if (! b.stopCapture.isEmpty() && b.stopCapture.getRight() > labelLeft)
            labelRight = juce::jmin (labelRight, b.stopCapture.getX() - C_gap);
    }

    if (shown (items.projectLabel))
    {
        // In the 800 px case 62 px remain for the label, above the minimum of 40. A smaller or
        // negative remainder gives an empty rectangle.
        const int labelLeft = juce::jmax (left, x - C_labelGap - C_labelWidth);
        const int width = labelRight - labelLeft;
        b.projectLabel = row (labelLeft, width >= C_minLabelWidth ? width : 0);
    }

    return b;
}

//==============================================================================
XVisibilityWatcher::XVisibilityWatcher (std::function<void()> callback) : onChange (std::move (callback)) {}

XVisibilityWatcher::~XVisibilityWatcher()
{
    for (auto* component : watched)
        component->removeComponentListener (this);
}

void XVisibilityWatcher::XwatchComponent (juce::Component* component)
{
    if (component == nullptr || watched.contains (component))
        return;

    watched.add (component);
    component->addComponentListener (this);
}

void XVisibilityWatcher::componentVisibilityChanged (juce::Component&)
{
    if (onChange)
        onChange();
}

void XVisibilityWatcher::componentBeingDeleted (juce::Component& component)
{
    // A component that goes first must leave the list, or the destructor would call into a deleted
    // object.
    watched.removeFirstMatchingValue (&component);
}
