/*
 * Works out the screen room dialogs may use and fits rectangles into it. XgetWorkArea gathers the
 * showing menu bars for XworkAreaBelow, and its result serves as the area for XplaceInArea and
 * XplaceClearOf. Only XgetWorkArea reads the desktop; the others are plain arithmetic.
 */
#include "XDialogWorkArea.h"

juce::Rectangle<int> XDialogWorkArea::XworkAreaBelow (juce::Rectangle<int> userArea,
                                                      const juce::Array<juce::Rectangle<int>>& menuBars)
{
    auto area = userArea;

    // Comparing with the already lowered top makes the order of the bars irrelevant: bottoms at 50
    // and 30 give 50 either way. A bar starting in the lower half would cost at least half the
    // area, so it is skipped.
    for (const auto& bar : menuBars)
        if (bar.intersects (userArea) && bar.getY() < userArea.getCentreY() && bar.getBottom() > area.getY())
            area.setTop (bar.getBottom());

    return area;
}

juce::Rectangle<int> XDialogWorkArea::XgetWorkArea()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();

    if (display == nullptr)
        return {};

    juce::Array<juce::Rectangle<int>> bars;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::DocumentWindow*> (desktop.getComponent (i)); window != nullptr && window->isShowing())
            if (auto* bar = window->getMenuBarComponent(); bar != nullptr && bar->isShowing())
                bars.add (bar->getScreenBounds());

    return XworkAreaBelow (display->userArea, bars);
}

juce::Rectangle<int> XDialogWorkArea::XplaceInArea (juce::Rectangle<int> window, juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return window;

    const int w = juce::jmin (window.getWidth(), area.getWidth());
    const int h = juce::jmin (window.getHeight(), area.getHeight());
    return area.withSizeKeepingCentre (w, h);
}

juce::Rectangle<int> XDialogWorkArea::XplaceClearOf (juce::Rectangle<int> box, juce::Rectangle<int> covered,
                                                     juce::Rectangle<int> area)
{
    if (! box.intersects (covered))
        return box;

    // The jmax keeps the limits in order when box is wider than area. For an area from 0 to 1000,
    // a box 400 wide and a centre at 900, x is 700, cut to 600.
    const int x = juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - box.getWidth()),
                                covered.getCentreX() - box.getWidth() / 2);
    const auto below = box.withPosition (x, covered.getBottom() + C_gap);

    if (area.contains (below))
        return below;

    const auto above = box.withPosition (x, covered.getY() - C_gap - box.getHeight());

    if (area.contains (above))
        return above;

    return box;
}
