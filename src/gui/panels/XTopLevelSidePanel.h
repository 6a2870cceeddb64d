#pragma once

#include "XTopLevelPanelResizeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    What both side panels of the main window share: a collapsed state, in which
    the owner draws them 20 pixels wide, and the listeners told when the state
    or the width changes.

    This build's side panels are empty frames: the component library and the
    property editor arrive with their subsystems.

    Message thread.
*/
class XTopLevelSidePanel : public juce::Component
{
public:
    explicit XTopLevelSidePanel (KavrelTopLevelPanelType type);

    /** Appends listener unless null or already listed; not owned. */
    void XaddResizeListener (XTopLevelPanelResizeListener* listener);

    /** Removes listener when listed. */
    void XremoveResizeListener (XTopLevelPanelResizeListener* listener);

    /** Collapses (true) or expands the panel and tells the listeners. */
    void xminimizePanel (bool collapse);

    bool XisCollapsed() const noexcept { return collapsed; }

    KavrelTopLevelPanelType XgetPanelType() const noexcept { return panelType; }

    void paint (juce::Graphics&) override;

private:
    const KavrelTopLevelPanelType panelType;
    bool collapsed = false;
    juce::Array<XTopLevelPanelResizeListener*> resizeListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTopLevelSidePanel)
};

class XObjectPropertyDisplay;

//==============================================================================
/** The left side panel: the component library. One per process. */
class XComponentSelectionPanel : public XTopLevelSidePanel
{
public:
    XComponentSelectionPanel() : XTopLevelSidePanel (KAVREL_TOP_LEVEL_PANEL_COMPONENT_SELECTION) {}

    /** The singleton, created on first call. */
    static XComponentSelectionPanel* XgetInstance();

    /** Deletes the singleton; the application's shut-down calls it after the
        main window is gone. */
    static void XdeleteInstance();
};

//==============================================================================
/** The right side panel: the properties of the selected object. One per process. */
class XObjectPropertyPanel : public XTopLevelSidePanel
{
public:
    XObjectPropertyPanel() : XTopLevelSidePanel (KAVREL_TOP_LEVEL_PANEL_OBJECT_PROPERTY) {}

    static XObjectPropertyPanel* XgetInstance();
    static void XdeleteInstance();

    /** The property sheet the panel holds, or null; not owned. */
    XObjectPropertyDisplay* propertyDisplay = nullptr;
};
