#include "XGUIDrawingImageComponent.h"

#include "XGUIDrawingPicture.h"

#include <model/drawing/XDrawingImageComponent.h>

XGUIDrawingImageComponent::XGUIDrawingImageComponent (XComponent* imageModel)
    : XGUIDrawingInactiveComponent (imageModel)
{
    setBufferedToImage (true);
}

XGUIDrawingImageComponent::~XGUIDrawingImageComponent()
{
    picture = {};
}

void XGUIDrawingImageComponent::xnoteSize()
{
    if (picture.isValid())
    {
        pictureWidth = picture.getWidth();
        pictureHeight = picture.getHeight();
    }
}

void XGUIDrawingImageComponent::XobjectInitialize()
{
    XGUIDrawingInactiveComponent::XobjectInitialize();

    auto* image = dynamic_cast<XDrawingImageComponent*> (model);

    if (image == nullptr)
        return;

    // No file is opened here: the picture's bytes arrive with the refresh
    // that follows placement.
    picture = XGUIDrawingPicture::XdecodeResource (image->imageName);

    if (! picture.isValid())
        picture = XGUIDrawingPicture::XdecodeResource (XGUIDrawingPicture::C_blankImageName);

    xnoteSize();
}

void XGUIDrawingImageComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();

    if (auto* image = dynamic_cast<XDrawingImageComponent*> (model))
    {
        XGUIDrawingPicture::Xrefresh (*image, picture, pictureSource);
        xnoteSize();
        repaint();
    }
}

void XGUIDrawingImageComponent::paint (juce::Graphics& g)
{
    // No body: only the frame or the selection ring around the picture.
    baseColour = juce::Colours::transparentBlack;
    xpaintFrame (g);

    if (picture.isValid())
        g.drawImage (picture, 0, 0, getWidth(), getHeight(), 0, 0, picture.getWidth(), picture.getHeight());
}
