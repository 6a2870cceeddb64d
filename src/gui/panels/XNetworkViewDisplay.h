#pragma once

#include "XNetworkViewDisplayListener.h"

#include <gui/devices/XNVDeviceGUIComponentListener.h>
#include <gui/twins/XGUIComponentListener.h>
#include <model/container/XBaseContainer.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XNVDeviceGUIComponent;

//==============================================================================
/**
    The scrolling canvas of the network view: one tile per device the
    physical device manager knows, flowed left to right in rows, with the
    selection the "Create New Project" button works on.

    The tiles are the container's children (owned), in the order they were
    added, which is the layout order. The display carries out the tiles'
    locate and delete requests itself and hands their requests for control
    windows to its listeners (the network view panel).

    Joins the manager's added and removed lists when made and leaves them
    when destroyed. Message thread (a Dante-added report only starts the
    one-shot timer, so a burst of them refreshes the tiles once).
*/
class XNetworkViewDisplay : public XBaseContainer,
                            public XNVDeviceGUIComponentListener,
                            public XPhysicalDeviceListener,
                            public XGUIComponentListener,
                            public juce::Component,
                            private juce::Timer
{
public:
    /** interfaces: the computer's network interfaces, as the settings keep them. */
    explicit XNetworkViewDisplay (const juce::StringArray& interfaces);
    XNetworkViewDisplay();
    ~XNetworkViewDisplay() override;

    /** The header text for interfaces: label row 176, then "  [name]" each,
        or label row 1162 "No interface detected." without any. */
    static juce::String XbuildInterfaceText (const juce::StringArray& interfaces);

    //==============================================================================
    /** Only tiles are taken: registered with, added, shown, laid out. */
    void XaddChild (XBaseObject* child) override;

    /** Only tiles: unselected, out of the selection (listeners not told),
        deleted, laid out. */
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;

    //==============================================================================
    /** @name Tile requests */
    void XnvComponentDeleteRequestHandler (XBaseObject* tile) override;
    void XnvComponentOpenControlRequestHandler (XBaseObject* device, int x, int y) override;
    void XnvComponentLocateDeviceRequestHandler (XBaseObject* device) override;
    void XnvComponentSimpleDeviceOpenControlRequestHandler (XBaseObject* device, int x, int y) override;
    void XnvComponentRenamedHandler (XBaseObject* device) override;

    /** @name Physical device manager */
    void XdeviceAddedHandler (XProxyPhysicalDevice* device) override;
    void XdeviceRemovedHandler (XProxyPhysicalDevice* device) override;
    void XdeviceDanteAddedHandler (XProxyPhysicalDevice* device) override;

    /** @name Twin requests (only selection acts; moving, deleting, copying are ignored) */
    void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool) override {}
    void XguiContainerMultiObjectUndo (bool) override {}
    void XguiStartSelectRequestHandler() override {}
    void XguiEndSelectRequestHandler() override {}
    void XguiComponentDeSelectRequestHandler (XBaseObject* twin) override;
    void XguiComponentSingleSelectRequestHandler (XBaseObject* twin) override;
    void XguiComponentMultipleSelectRequestHandler (XBaseObject*) override {}
    void XguiComponentToggleSelectRequestHandler (XBaseObject* twin) override;
    void XguiIODeSelectRequestHandler (XBaseObject*) override {}
    void XguiIOSingleSelectRequestHandler (XBaseObject*) override {}
    void XguiIOMultipleSelectRequestHandler (XBaseObject*) override {}
    void XguiIOToggleSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkDeSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkSingleSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkMultipleSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkToggleSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkStartEndSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkStartEndDeSelectRequestHandler (XBaseObject*) override {}
    void XguiComponentCheckChildEditorOpenedHandler (XBaseObject*, bool& opened) override   { opened = false; }
    void XguiComponentClearSelectionHandler (XBaseObject*) override;
    void XguiComponentClearIOSelectionHandler (XBaseObject*) override {}
    void XguiComponentClearLinkSelectionHandler (XBaseObject*) override {}
    void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*& found) override { found = nullptr; }
    void XguiComponentParentContainerRepaintRequestHandler() override   { repaint(); }
    void XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>&) override {}
    void XguiComponentGainFocusRequestHandler() override {}
    void XguiComponentCopyValueToPresetRequestHandler (unsigned short) override {}
    void XguiComponentRemovePresetRequestHandler (unsigned short) override {}

    //==============================================================================
    void paint (juce::Graphics&) override {}
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Flows the tiles in rows within the available size and sizes the display. */
    virtual void xlayoutChild();

    /** Moves a tile just added among the others by its device's id. */
    void xplaceInDeviceOrder (XNVDeviceGUIComponent& tile);

    //==============================================================================
    void XaddDisplayListener (XNetworkViewDisplayListener* listener);
    void XremoveDisplayListener (XNetworkViewDisplayListener* listener);

    /** The tiles, in layout order. */
    juce::Array<XNVDeviceGUIComponent*> XgetTiles() const;

    /** The selected tiles, in order of selection. */
    const juce::Array<XNVDeviceGUIComponent*>& XgetSelection() const noexcept  { return selection; }

    /** The size the tiles flow in (what the panel's scroll window shows), set
        before each layout. */
    int availableWidth = 0;
    int availableHeight = 0;

    /** The first row's y: 35, under the header the display shows itself; a
        panel that shows the header elsewhere sets less. */
    int topMargin = 35;

    juce::Label headerLabel;

private:
    void timerCallback() override;
    void xtellListeners (const std::function<void (XNetworkViewDisplayListener&)>& call);
    void xtellSelection();
    void xclearSelection();

    /** Deselects a selected tile; with toggle, selects an unselected one. */
    void xchangeSelection (XBaseObject* twin, bool toggle, const char* handler);

    juce::Array<XNetworkViewDisplayListener*> displayListeners;
    juce::Array<XNVDeviceGUIComponent*> selection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkViewDisplay)
};
