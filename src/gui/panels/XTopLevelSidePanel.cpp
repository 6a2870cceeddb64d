#include "XTopLevelSidePanel.h"

#include <memory>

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
    std::unique_ptr<XComponentSelectionPanel> selectionPanel;
    std::unique_ptr<XObjectPropertyPanel> propertyPanel;
}

XComponentSelectionPanel* XComponentSelectionPanel::XgetInstance()
{
    if (selectionPanel == nullptr)
        selectionPanel = std::make_unique<XComponentSelectionPanel>();

    return selectionPanel.get();
}

void XComponentSelectionPanel::XdeleteInstance()
{
    selectionPanel.reset();
}

XObjectPropertyPanel* XObjectPropertyPanel::XgetInstance()
{
    if (propertyPanel == nullptr)
        propertyPanel = std::make_unique<XObjectPropertyPanel>();

    return propertyPanel.get();
}

void XObjectPropertyPanel::XdeleteInstance()
{
    propertyPanel.reset();
}
