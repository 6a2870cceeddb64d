#pragma once

#include "XNamedContainer.h"

//==============================================================================
/**
    The control-panel pages of the controllers on a device's CAN bus, one
    XControlPanelCANContainer per bus id 0 to 15, each made from an embedded
    page template. The main family's DSP device reads it from its own element.

    Saved as CAN_CONTROLLER with one CAN_PANEL per page.

    Message thread only.
*/
class XCANControllerContainer : public XNamedContainer
{
public:
    /** Only XControlPanelCANContainer children. */
    bool XacceptsChild (XBaseObject* child) const override;

    XCANControllerContainer();
    ~XCANControllerContainer() override = default;

    /** "\n<CAN_CONTROLLER", the attributes, the pages, the end tag. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** One mini-panel editor per CAN page, in child order, shown as pages. True. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** The page editor of child when it is one of the CAN pages; else null, logged. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    /** A CAN page needs its template and bus id: logged, null. */
    XBaseObject* XcreateDefaultChild() override;

    /** A page for bus busId (at most 15) read from the embedded template
        resourceName, named pageName with its bus suffix, added as a child.
        Null, logged, for a bus id above 15 or a template that cannot be read;
        nothing is added then. */
    XBaseObject* XcreateSpecificChild (const juce::String& resourceName, const juce::String& pageName, juce::uint8 busId);

    static constexpr KavrelObjectID C_pageEditorObjectID = 220019;
    static constexpr int C_maximumBusID = 15;

    static const juce::String C_allowedXMLNode[1];  ///< "CAN_PANEL"
    static const juce::String C_elementName;        ///< "CAN_CONTROLLER"

private:
    JUCE_DECLARE_NON_COPYABLE (XCANControllerContainer)
};
