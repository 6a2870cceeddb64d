#pragma once

#include <definitions/components/XConnectivityObjectDefinition.h>

//==============================================================================
/** A mini panel (small wall panel with knobs and switches): the connectivity
    data and the panel's width and height. Never written; a clone copies every field. */
class XMiniPanelDefinition : public XConnectivityObjectDefinition
{
public:
    XMiniPanelDefinition() = default;
    ~XMiniPanelDefinition() override = default;

    /** Connectivity part, then "WIDTH" and "HEIGHT" read like atoi (absent: 0). */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; width and height too when target is an XMiniPanelDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    int XgetWidth() const noexcept   { return width; }
    int XgetHeight() const noexcept  { return height; }

    static const juce::String C_widthTag;    ///< "WIDTH"
    static const juce::String C_heightTag;   ///< "HEIGHT"

protected:
    int width = 0;
    int height = 0;
};
