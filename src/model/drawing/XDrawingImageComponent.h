#pragma once

#include "XDrawingPicture.h"

#include <model/component/XDrawingComponent.h>

//==============================================================================
/**
    A picture on a control-panel page or a system sheet: a logo, a floor plan,
    a device photo. The picture (name, bytes, SYS, reload flag) is the
    XDrawingPicture part; the view decides where to look for a file and calls
    the loading operations.

    Object ids 70015 (sheets) and 112101 (panels); 60 x 60 when new; SYS set.
    Attributes after the base: IMAGE, IMAGE_DATA and SYS (see XDrawingPicture).
    Row 31, the picture chooser, with the name.

    In a DXF drawing: one raster image hanging from the top edge, its picture
    file registered under the picture's name with the extension of the format
    its bytes hold.

    Message thread only.
*/
class XDrawingImageComponent : public XDrawingComponent,
                               public XDrawingPicture
{
public:
    XDrawingImageComponent() = default;
    /** The object's object-list entry, then its HTML fragment. */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;
    ~XDrawingImageComponent() override = default;

    void XobjectInitialize() override;

    /** The expandable part, then name, bytes (shared), SYS and reload flag
        when target is an image (logged at ERROR otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Takes 31: the new name; a name raises the reload flag and keeps the old
        bytes until the view reloads, an empty name frees the bytes. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    //==============================================================================
    static const juce::String C_imgNameTag;        ///< " IMAGE=\""
    static const juce::String C_imgDataTag;        ///< " IMAGE_DATA=\""
    static const juce::String C_imgLocationTag;    ///< " SYS=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingImageComponent)
};
