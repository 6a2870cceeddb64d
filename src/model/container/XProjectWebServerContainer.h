#pragma once

#include "XNamedContainer.h"

//==============================================================================
/**
    The web control-panel pages a device serves from its web server
    (XControlPanelWebContainer children), held by the second family's
    site-manager device. Page names are unique within it.

    Saved as WEB_SERVER with one WEB_PANEL per page.

    Message thread only.
*/
class XProjectWebServerContainer : public XNamedContainer
{
public:
    /** Only XControlPanelWebContainer children. */
    bool XacceptsChild (XBaseObject* child) const override;

    XProjectWebServerContainer();
    ~XProjectWebServerContainer() override = default;

    /** "\n<WEB_SERVER", the attributes, the pages, the end tag. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** One page editor per web page, in child order, shown as pages. True. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** The page editor of child when it is one of the web pages; else null, logged. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    /** A new web page added as a child; null, logged, when the factory has none. */
    XBaseObject* XcreateDefaultChild() override;

    static constexpr KavrelObjectID C_pageEditorObjectID = 220013;

    static const juce::String C_allowedXMLNode[1];  ///< "WEB_PANEL"
    static const juce::String C_elementName;        ///< "WEB_SERVER"

private:
    JUCE_DECLARE_NON_COPYABLE (XProjectWebServerContainer)
};
