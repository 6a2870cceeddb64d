/*
 * Computes how large a block must be for its IO points and where each point's box lies, and gives
 * the router default answers about a block's points. The minimum size is worked out first and then
 * passed into the point placement, which measures the far sides from it when the block is smaller.
 */
#include "XBlockLayout.h"

namespace
{
    /** Width and height a side's points need, rounded down to the grid. */
    juce::Point<int> blockLayoutNeed (int n, int side, int pitch, int marginX, int marginY)
    {
        int width = 9, height = 9;

        if (side == 1 || side == 2)
            width = pitch * (n + 1) + marginX + 9;
        else if (side == 3 || side == 4)
            height = pitch * (n + 1) + marginY + 9;

        // Adding 9 before the division rounds the need up to the grid: 8 points on the left at
        // pitch 10 and margin 35 need 125, plus 9 is 134, giving 130. An axis left at 9 becomes 0
        // and asks for nothing, as both do for sides 0 and 5.
        return { (width / 10) * 10, (height / 10) * 10 };
    }
}

juce::Point<int> XBlockLayout::XgetPointSize() const noexcept
{
    if (pointStyle == 1)
        return { 12, 20 };

    if (pointStyle == 2)
        return { 20, 12 };

    return { 15, 10 };
}

juce::Point<int> XBlockLayout::XgetMinimumSize (int inputs, int outputs, juce::Point<int> least) const
{
    const auto in = blockLayoutNeed (inputs, inputSide, XgetPitch(), marginX, marginY);
    const auto out = blockLayoutNeed (outputs, outputSide, XgetPitch(), marginX, marginY);
    return { juce::jmax (in.x, out.x, least.x), juce::jmax (in.y, out.y, least.y) };
}

juce::Rectangle<int> XBlockLayout::XgetPointBox (bool inputs, int place, juce::Point<int> size, juce::Point<int> minimum,
                                                 juce::Point<int> pointSize) const
{
    const int W = juce::jmax (size.x, minimum.x), H = juce::jmax (size.y, minimum.y);
    const int pitch = XgetPitch();
    int x = marginX, y = marginY, stepX = 0, stepY = 0;
    int w = pointSize.x, h = pointSize.y;

    switch (inputs ? inputSide : outputSide)
    {
        case 1:  stepX = pitch; break;
        case 2:  y = H - marginY - pointSize.y; stepX = pitch; break;
        case 3:  stepY = pitch; break;
        // With width 100, margin 3 and a 15 x 10 point, x is 82; at pitch 10 and margin 35, place
        // 2 has y 55.
        case 4:  x = W - marginX - pointSize.x; stepY = pitch; break;
        case 5:
            if (inputs) { x = 0; stepY = pitch; w = size.x - 10; h = 12; }
            else        { y = 0; stepX = pitch; w = 12; h = size.y - 10; }
            break;
        default: return {};
    }

    return { x + place * stepX, y + place * stepY, w, h };
}

int XBlockLayout::XgetShownCount (int count, int side) noexcept
{
    // All or nothing, not a clamp: 256 points show as 256, 257 as 0.
    return side == 0 || count > C_maxPoints ? 0 : juce::jmax (count, 0);
}

juce::Point<int> XBlockLayout::XgetLeastSizeOfView (KavrelObjectID guiObjectID) noexcept
{
    // This kind lies inside the module range tested next, so it must be checked first.
    if (guiObjectID == C_controlIOModuleView)
        return C_controlIOModuleLeastSize;

    if (guiObjectID >= C_firstModuleView && guiObjectID <= C_lastModuleView)
        return C_moduleLeastSize;

    return {};
}

//==============================================================================
bool XRoutingBlock::XshowsAnyPoint (bool inputs) const
{
    for (int i = 0, n = XgetPointCount (inputs); i < n; ++i)
        if (XhasPoint (inputs, i))
            return true;

    return false;
}

bool XRoutingBlock::XisSideChannelUsed (bool inputs, bool vertical, int c) const
{
    for (int i = 0, n = XgetPointCount (inputs); i < n; ++i)
        if (XhasPoint (inputs, i) && XisChannelUsed (inputs, i, vertical, c))
            return true;

    return false;
}
