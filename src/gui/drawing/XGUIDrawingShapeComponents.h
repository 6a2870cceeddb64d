#pragma once

#include "XGUIDrawingComponent.h"

//==============================================================================
/**
    The views of the plain shapes of a page: ellipse, rectangle and line.

    Each copies its model's line thickness and fill flag (or line kind) at
    construction and at every refresh, fills with the body colour and
    outlines in the border colour. Their hit test decides which points belong
    to them: in operate mode none (a click reaches what lies beneath), in edit
    mode every point of a selected or filled shape, else only the points near
    the outline. They draw no frame or selection ring of their own.

    Message thread only.
*/

/** What the ellipse and the rectangle share: the outline thickness and the
    fill flag of their XDrawingShapeComponent. */
class XGUIDrawingClosedShapeComponent : public XGUIDrawingInactiveComponent
{
public:
    /** Copies the line thickness and fill flag of an XDrawingShapeComponent. */
    explicit XGUIDrawingClosedShapeComponent (XComponent* model);

    void XobtainDataFromModel() override;

    int lineThickness = 1;
    bool fillArea = false;

private:
    void xcopyFromModel();

    JUCE_DECLARE_NON_COPYABLE (XGUIDrawingClosedShapeComponent)
};

//==============================================================================
class XGUIDrawingEllipseComponent : public XGUIDrawingClosedShapeComponent
{
public:
    using XGUIDrawingClosedShapeComponent::XGUIDrawingClosedShapeComponent;

    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
};

//==============================================================================
class XGUIDrawingRectangleComponent : public XGUIDrawingClosedShapeComponent
{
public:
    using XGUIDrawingClosedShapeComponent::XGUIDrawingClosedShapeComponent;

    /** Fills the clip region when filled; outlines only when the clip reaches
        into the border band. */
    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
};

//==============================================================================
/**
    A straight line of kind 1 to 16 (horizontal, vertical, rising, falling;
    within each group no arrow, one arrow, the other arrow, both arrows).
    Kinds 2, 10 and 14 carry their head at the right-hand end, 3, 11 and 15
    at the left-hand end. Any other kind draws nothing and, in edit mode,
    is hit everywhere so that it can still be found and mended.
*/
class XGUIDrawingLineComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingLineComponent (XComponent* model);
    ~XGUIDrawingLineComponent() override = default;

    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;

    /** The arrowhead's width and length for a line thickness. */
    static juce::Point<float> XarrowHeadSize (int thickness) noexcept;

    int lineType = 1;
    int lineThickness = 1;

private:
    void xcopyFromModel();

    JUCE_DECLARE_NON_COPYABLE (XGUIDrawingLineComponent)
};
