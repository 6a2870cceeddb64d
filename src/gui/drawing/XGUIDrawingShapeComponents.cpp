#include "XGUIDrawingShapeComponents.h"

#include <model/drawing/XDrawingLineComponent.h>
#include <model/drawing/XDrawingShapeComponent.h>

#include <cmath>

//==============================================================================
XGUIDrawingClosedShapeComponent::XGUIDrawingClosedShapeComponent (XComponent* shapeModel)
    : XGUIDrawingInactiveComponent (shapeModel)
{
    xcopyFromModel();
}

void XGUIDrawingClosedShapeComponent::xcopyFromModel()
{
    if (auto* shape = dynamic_cast<XDrawingShapeComponent*> (model))
    {
        lineThickness = shape->lineThickness;
        fillArea = shape->fillArea;
    }
}

void XGUIDrawingClosedShapeComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    xcopyFromModel();
}

//==============================================================================
void XGUIDrawingEllipseComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight(), t = lineThickness;

    if (fillArea)
    {
        g.setColour (bodyColour);
        g.fillEllipse (0.0f, 0.0f, (float) w, (float) h);
    }

    const int inset = t / 2 >= 2 ? t / 2 : 1;
    g.setColour (borderColour);
    g.drawEllipse ((float) inset, (float) inset, (float) (w - t), (float) (h - t), (float) t);
}

bool XGUIDrawingEllipseComponent::hitTest (int x, int y)
{
    if (operatingMode == XGUI_MODE_OPERATE)
        return false;

    if (selected || fillArea)
        return true;

    const int w = getWidth(), h = getHeight();

    if (w <= 0 || h <= 0)
        return false;

    // The ellipse is squeezed onto a circle over its shorter side, so one
    // distance test serves every aspect ratio.
    int r, mx, my;

    if (w > h)
    {
        r = h / 2;
        mx = x * h / w - r;
        my = y - r;
    }
    else
    {
        r = w / 2;
        mx = x - r;
        my = y * w / h - r;
    }

    const double d = std::sqrt ((double) mx * mx + (double) my * my);
    return (double) (r - lineThickness - 3) < d && d < (double) r;
}

//==============================================================================
void XGUIDrawingRectangleComponent::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    const int w = getWidth(), h = getHeight(), t = lineThickness;

    if (fillArea)
    {
        g.setColour (bodyColour);
        g.fillRect (clip);
    }

    if (clip.getX() < t || clip.getRight() > w - t || clip.getY() < t || clip.getBottom() > h - t)
    {
        g.setColour (borderColour);
        g.drawRect (0, 0, w, h, t);
    }
}

bool XGUIDrawingRectangleComponent::hitTest (int x, int y)
{
    if (operatingMode == XGUI_MODE_OPERATE)
        return false;

    if (selected || fillArea)
        return true;

    const int m = lineThickness + 3, w = getWidth(), h = getHeight();
    return (x >= 0 && x <= m) || x >= w - m || (y >= 0 && y <= m) || y >= h - m;
}

//==============================================================================
XGUIDrawingLineComponent::XGUIDrawingLineComponent (XComponent* lineModel)
    : XGUIDrawingInactiveComponent (lineModel)
{
    xcopyFromModel();
}

void XGUIDrawingLineComponent::xcopyFromModel()
{
    if (auto* line = dynamic_cast<XDrawingLineComponent*> (model))
    {
        lineType = line->lineType;
        lineThickness = line->lineThickness;
    }
}

void XGUIDrawingLineComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    xcopyFromModel();
}

juce::Point<float> XGUIDrawingLineComponent::XarrowHeadSize (int thickness) noexcept
{
    if (thickness < 5)
        return { 10.0f, 20.0f };

    return { 2.0f * (float) thickness, 4.0f * (float) thickness };
}

void XGUIDrawingLineComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float t = (float) lineThickness;
    const auto head = XarrowHeadSize (lineThickness);
    const float fw = (float) w, fh = (float) h, w2 = (float) (w / 2), h2 = (float) (h / 2);

    g.setColour (borderColour);

    const auto line = [&g, t] (float x1, float y1, float x2, float y2)
    {
        g.drawLine (x1, y1, x2, y2, t);
    };

    const auto arrow = [&g, t, head] (float x1, float y1, float x2, float y2)
    {
        g.drawArrow (juce::Line<float> (x1, y1, x2, y2), t, head.x, head.y);
    };

    switch (lineType)
    {
        case 1:  line (0.0f, h2, fw, h2); break;
        case 2:  arrow (0.0f, h2, fw, h2); break;
        case 3:  arrow (fw, h2, 0.0f, h2); break;
        case 4:  arrow (0.5f * fw, h2, fw, h2); arrow (0.5f * fw, h2, 0.0f, h2); break;
        case 5:  line (w2, 0.0f, w2, fh); break;
        case 6:  arrow (w2, fh, w2, 0.0f); break;
        case 7:  arrow (w2, 0.0f, w2, fh); break;
        case 8:  arrow (w2, 0.5f * fh, w2, 0.0f); arrow (w2, 0.5f * fh, w2, fh); break;
        case 9:  line (0.0f, fh, fw, 0.0f); break;
        case 10: arrow (0.0f, fh, fw, 0.0f); break;
        case 11: arrow (fw, 0.0f, 0.0f, fh); break;
        case 12: arrow (0.5f * fw, 0.5f * fh, fw, 0.0f); arrow (0.5f * fw, 0.5f * fh, 0.0f, fh); break;
        case 13: line (0.0f, 0.0f, fw, fh); break;
        case 14: arrow (0.0f, 0.0f, fw, fh); break;
        case 15: arrow (fw, fh, 0.0f, 0.0f); break;
        case 16: arrow (0.5f * fw, 0.5f * fh, fw, fh); arrow (0.5f * fw, 0.5f * fh, 0.0f, 0.0f); break;
        default: break;
    }
}

bool XGUIDrawingLineComponent::hitTest (int x, int y)
{
    if (operatingMode == XGUI_MODE_OPERATE)
        return false;

    if (selected || lineType < 1 || lineType > 16)
        return true;

    const int m = lineThickness + 3, w = juce::jmax (1, getWidth()), h = getHeight();

    if (lineType <= 4)
        return h / 2 - m < y && y < h / 2 + m;

    if (lineType <= 8)
        return w / 2 - m < x && x < w / 2 + m;

    const int yl = lineType <= 12 ? h - (x * h) / w : (h * x) / w;
    return yl - m < y && y < yl + m;
}
