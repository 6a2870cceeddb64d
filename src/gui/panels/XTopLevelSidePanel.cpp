#include "XTopLevelSidePanel.h"

#include <base/core/XSingletonHolder.h>

XTopLevelSidePanel::XTopLevelSidePanel (KavrelTopLevelPanelType type) : panelType (type)
{
}

void XTopLevelSidePanel::XaddResizeListener (XTopLevelPanelResizeListener* listener)
{
    if (listener != nullptr)
        resizeListeners.addIfNotAlreadyThere (listener);
}

void XTopLevelSidePanel::XremoveResizeListener (XTopLevelPanelResizeListener* listener)
{
    resizeListeners.removeFirstMatchingValue (listener);
}

void XTopLevelSidePanel::xminimizePanel (bool collapse)
{
    if (collapsed == collapse)
        return;

    collapsed = collapse;

    for (int i = resizeListeners.size(); --i >= 0;)
        resizeListeners.getUnchecked (i)->XtopLevelPanelResizedHandler (panelType);
}

void XTopLevelSidePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::lightgrey);
    g.setColour (juce::Colours::darkgrey);
    g.drawRect (getLocalBounds());
}

//==============================================================================
namespace
{
    XSingletonHolder<XComponentSelectionPanel> selectionPanel;
    XSingletonHolder<XObjectPropertyPanel> propertyPanel;
}

XComponentSelectionPanel* XComponentSelectionPanel::XgetInstance()  { return selectionPanel.XgetInstance(); }
void XComponentSelectionPanel::XdeleteInstance()                     { selectionPanel.XdeleteInstance(); }
XObjectPropertyPanel* XObjectPropertyPanel::XgetInstance()          { return propertyPanel.XgetInstance(); }
void XObjectPropertyPanel::XdeleteInstance()                         { propertyPanel.XdeleteInstance(); }
