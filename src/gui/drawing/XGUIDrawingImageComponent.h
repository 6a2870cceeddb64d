#pragma once

#include "XGUIDrawingComponent.h"

//==============================================================================
/**
    The view of a picture on a page (XDrawingImageComponent): the picture
    the project carries, stretched over the whole view without keeping its
    aspect ratio. Where the picture comes from is XGUIDrawingPicture's rule;
    at initialisation only an embedded resource of the image name or the
    placeholder is shown, until the model's data are pulled in.

    Message thread only.
*/
class XGUIDrawingImageComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingImageComponent (XComponent* model);
    ~XGUIDrawingImageComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;

    juce::Image picture;
    int pictureWidth = 0, pictureHeight = 0;
    std::shared_ptr<const juce::MemoryBlock> pictureSource;    ///< the model's bytes picture shows

private:
    void xnoteSize();

    JUCE_DECLARE_NON_COPYABLE (XGUIDrawingImageComponent)
};
