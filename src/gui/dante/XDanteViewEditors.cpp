#include "XDanteViewEditors.h"

#include <gui/twins/XGUIConstant.h>
#include <model/system/XDanteConnectionDetailContainer.h>

#include <algorithm>

namespace
{
    constexpr int xDanteViewEditorsBlockGap = 4;

    juce::String xDanteViewEditorsChannelName (const juce::StringArray* names, int index)
    {
        return names != nullptr && juce::isPositiveAndBelow (index, names->size()) ? (*names)[index] : juce::String (index + 1);
    }

    /** The channels of a block starting at start (cells of size cell) that
        fall within [low, high): first and one past the last; empty when none. */
    juce::Range<int> xDanteViewEditorsVisibleCells (int start, int count, int cell, int low, int high)
    {
        const int first = juce::jlimit (0, count, (low - start) / cell);
        const int last = juce::jlimit (0, count, (high - start + cell - 1) / cell);
        return { first, juce::jmax (first, last) };
    }
}

XDanteViewEditor::XDanteViewEditor (XDanteConnectionDetailContainer* c) : container (c)
{
    if (container != nullptr)
    {
        container->XaddNotificationListener (this);
        container->XaddRemovalListener (this);
    }
}

XDanteViewEditor::~XDanteViewEditor()
{
    if (container != nullptr)
    {
        container->XremoveNotificationListener (this);
        container->XremoveRemovalListener (this);
    }
}

juce::Array<XDanteConnectionDetailDevice*> XDanteViewEditor::XgetDevicesInDisplayOrder() const
{
    juce::Array<XDanteConnectionDetailDevice*> devices;

    if (container == nullptr)
        return devices;

    for (auto* child : container->children)
        if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
            devices.add (device);

    std::stable_sort (devices.begin(), devices.end(),
                      [] (auto* a, auto* b) { return a->displayOrder < b->displayOrder; });
    return devices;
}

int XDanteViewEditor::xnumTransmit (const XDanteConnectionDetailDevice& device)
{
    return device.mappedPhysicalDevice != nullptr ? juce::jmax (0, device.mappedPhysicalDevice->XgetDanteNumOfOutput()) : 0;
}

int XDanteViewEditor::xnumReceive (const XDanteConnectionDetailDevice& device)
{
    return device.mappedPhysicalDevice != nullptr ? juce::jmax (0, device.mappedPhysicalDevice->XgetDanteNumOfInput()) : 0;
}

void XDanteViewEditor::XinstantiateContainerGUIComponent()
{
    XguiComponentParentContainerRepaintRequestHandler();
}

void XDanteViewEditor::XguiComponentParentContainerRepaintRequestHandler()
{
    const auto content = xcontentSize();
    setSize (juce::jmax (content.x, containerWidth), juce::jmax (content.y, containerHeight));
    repaint();
}

void XDanteViewEditor::XsetContainerSize (int width, int height)
{
    containerWidth = width;
    containerHeight = height;
    XguiComponentParentContainerRepaintRequestHandler();
}

//==============================================================================
juce::Point<int> XDanteOverviewEditor::xcontentSize() const
{
    return { 0, XgetDevicesInDisplayOrder().size() * (C_tileHeight + 10) + 10 };
}

void XDanteOverviewEditor::XguiComponentParentContainerRepaintRequestHandler()
{
    XDanteViewEditor::XguiComponentParentContainerRepaintRequestHandler();

    const auto copy = panelListeners;

    for (int i = copy.size(); --i >= 0;)
        if (panelListeners.contains (copy.getUnchecked (i)))
            copy.getUnchecked (i)->XdanteConnectionPanelComponentReorderedHandler();
}

void XDanteOverviewEditor::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    int y = 10;

    for (auto* device : XgetDevicesInDisplayOrder())
    {
        if (y >= clip.getBottom())
            break;

        if (y + C_tileHeight < clip.getY())
        {
            y += C_tileHeight + 10;
            continue;
        }

        const juce::Rectangle<float> tile (10.0f, (float) y, (float) getWidth() - 20.0f, (float) C_tileHeight);
        g.setColour (juce::Colour (0xfff4f4f4));
        g.fillRoundedRectangle (tile, 6.0f);
        g.setColour (juce::Colours::grey);
        g.drawRoundedRectangle (tile, 6.0f, 1.0f);
        g.setColour (juce::Colours::black);
        g.setFont (14.0f);
        g.drawText (device->compName, tile.reduced (10.0f, 6.0f).removeFromTop (20.0f), juce::Justification::centredLeft, true);
        g.setFont (12.0f);
        g.setColour (juce::Colours::darkgrey);
        g.drawText (juce::String (xnumTransmit (*device)) + " x " + juce::String (xnumReceive (*device)),
                    tile.reduced (10.0f, 6.0f).removeFromBottom (20.0f), juce::Justification::centredLeft, true);
        y += C_tileHeight + 10;
    }
}

//==============================================================================
juce::Point<int> XDanteHorTransmitterEditor::xcontentSize() const
{
    int width = 0;

    for (auto* device : XgetDevicesInDisplayOrder())
        width += juce::jmax (1, xnumTransmit (*device)) * C_cellSize + xDanteViewEditorsBlockGap;

    return { width, 0 };
}

void XDanteHorTransmitterEditor::paint (juce::Graphics& g)
{
    // Only the columns in the clip are drawn: a view of many devices is tens
    // of thousands of pixels wide, of which a screen shows a few.
    const auto clip = g.getClipBounds();
    g.fillAll (juce::Colour (0xfffafafa));
    int x = 0;

    for (auto* device : XgetDevicesInDisplayOrder())
    {
        const int n = xnumTransmit (*device);
        const int blockWidth = juce::jmax (1, n) * C_cellSize;

        if (x >= clip.getRight())
            break;

        if (x + blockWidth >= clip.getX())
        {
            g.setColour (juce::Colours::black);
            g.setFont (12.0f);
            g.drawFittedText (device->headerLabel, x + 2, 2, blockWidth - 4, 34, juce::Justification::centred, 2);
            const auto* names = device->mappedPhysicalDevice != nullptr ? device->mappedPhysicalDevice->XgetDanteTransmitChannelNames() : nullptr;
            const auto visible = xDanteViewEditorsVisibleCells (x, n, C_cellSize, clip.getX(), clip.getRight());
            g.setFont (11.0f);

            for (int k = visible.getStart(); k < visible.getEnd(); ++k)
            {
                juce::Graphics::ScopedSaveState state (g);
                g.setColour (juce::Colours::grey);
                g.drawRect (x + k * C_cellSize, 40, C_cellSize, getHeight() - 40);
                g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                                    .translated ((float) (x + k * C_cellSize + 4), (float) getHeight() - 4.0f));
                g.setColour (juce::Colours::black);
                g.drawText (xDanteViewEditorsChannelName (names, k), 0, 0, getHeight() - 48, C_cellSize - 6, juce::Justification::centredLeft, true);
            }
        }

        x += blockWidth + xDanteViewEditorsBlockGap;
    }
}

//==============================================================================
juce::Point<int> XDanteVerReceiverEditor::xcontentSize() const
{
    int height = 0;

    for (auto* device : XgetDevicesInDisplayOrder())
        height += juce::jmax (1, xnumReceive (*device)) * C_cellSize + xDanteViewEditorsBlockGap;

    return { 0, height };
}

void XDanteVerReceiverEditor::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    g.fillAll (juce::Colour (0xfffafafa));
    int y = 0;

    for (auto* device : XgetDevicesInDisplayOrder())
    {
        const int n = xnumReceive (*device);
        const int blockHeight = juce::jmax (1, n) * C_cellSize;

        if (y >= clip.getBottom())
            break;

        if (y + blockHeight >= clip.getY())
        {
            g.setColour (juce::Colours::black);
            g.setFont (12.0f);
            g.drawFittedText (device->headerLabel, 2, y + 2, getWidth() / 2 - 4, blockHeight - 4, juce::Justification::centredLeft, 3);
            const auto* names = device->mappedPhysicalDevice != nullptr ? device->mappedPhysicalDevice->XgetDanteReceiveChannelNames() : nullptr;
            const auto visible = xDanteViewEditorsVisibleCells (y, n, C_cellSize, clip.getY(), clip.getBottom());
            g.setFont (11.0f);

            for (int k = visible.getStart(); k < visible.getEnd(); ++k)
            {
                g.setColour (juce::Colours::grey);
                g.drawRect (getWidth() / 2, y + k * C_cellSize, getWidth() / 2, C_cellSize);
                g.setColour (juce::Colours::black);
                g.drawText (xDanteViewEditorsChannelName (names, k), getWidth() / 2 + 4, y + k * C_cellSize, getWidth() / 2 - 8, C_cellSize,
                            juce::Justification::centredLeft, true);
            }
        }

        y += blockHeight + xDanteViewEditorsBlockGap;
    }
}

//==============================================================================
juce::Point<int> XDanteDetailConnectionEditor::xcontentSize() const
{
    int width = 0, height = 0;

    for (auto* device : XgetDevicesInDisplayOrder())
    {
        width += juce::jmax (1, xnumTransmit (*device)) * C_cellSize + xDanteViewEditorsBlockGap;
        height += juce::jmax (1, xnumReceive (*device)) * C_cellSize + xDanteViewEditorsBlockGap;
    }

    return { width, height };
}

void XDanteDetailConnectionEditor::paint (juce::Graphics& g)
{
    // The grid of 64 devices of 32 channels is some 45000 pixels square:
    // only the blocks and lines within the clip are drawn.
    const auto clip = g.getClipBounds();
    g.fillAll (juce::Colours::white);
    const auto devices = XgetDevicesInDisplayOrder();

    juce::Array<juce::Range<int>> columns;     // each transmitter's x span
    int x = 0;

    for (auto* transmitter : devices)
    {
        const int width = juce::jmax (1, xnumTransmit (*transmitter)) * C_cellSize;
        columns.add ({ x, x + width });
        x += width + xDanteViewEditorsBlockGap;
    }

    int y = 0;

    for (auto* receiver : devices)
    {
        const int rows = juce::jmax (1, xnumReceive (*receiver));
        const juce::Range<int> span (y, y + rows * C_cellSize);
        y = span.getEnd() + xDanteViewEditorsBlockGap;

        if (span.getStart() >= clip.getBottom())
            break;

        if (span.getEnd() < clip.getY())
            continue;

        const auto visibleRows = xDanteViewEditorsVisibleCells (span.getStart(), rows, C_cellSize, clip.getY(), clip.getBottom() + 1);
        const int top = juce::jmax (span.getStart(), clip.getY());
        const int bottom = juce::jmin (span.getEnd(), clip.getBottom());

        for (int t = 0; t < devices.size(); ++t)
        {
            const auto column = columns.getReference (t);

            if (column.getStart() >= clip.getRight())
                break;

            if (column.getEnd() < clip.getX())
                continue;

            const int left = juce::jmax (column.getStart(), clip.getX());
            const int right = juce::jmin (column.getEnd(), clip.getRight());
            g.setColour (devices.getUnchecked (t) == receiver ? juce::Colour (0xffe8e8e8) : juce::Colour (0xfff6f6f6));
            g.fillRect (left, top, right - left, bottom - top);
            g.setColour (juce::Colour (0xffd0d0d0));

            for (int r = visibleRows.getStart(); r <= visibleRows.getEnd() && r <= rows; ++r)
                g.drawHorizontalLine (span.getStart() + r * C_cellSize, (float) left, (float) right);

            const int cells = column.getLength() / C_cellSize;
            const auto visibleColumns = xDanteViewEditorsVisibleCells (column.getStart(), cells, C_cellSize, clip.getX(), clip.getRight() + 1);

            for (int c = visibleColumns.getStart(); c <= visibleColumns.getEnd() && c <= cells; ++c)
                g.drawVerticalLine (column.getStart() + c * C_cellSize, (float) top, (float) bottom);
        }
    }
}
