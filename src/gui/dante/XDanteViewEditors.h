#pragma once

#include "XDanteConnectionPanelListener.h"

#include <model/container/XContainerListener.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XDanteConnectionDetailContainer;
class XDanteConnectionDetailDevice;

//==============================================================================
/**
    The four areas of the Dante view, each showing the devices of one
    XDanteConnectionDetailContainer in display order: the overview column,
    the transmit-channel header, the receive-channel header and the routing
    grid between them.

    These draw the devices and their channels only; dragging tiles, routing
    by drop or click, and the device set-up menu belong to the full Dante
    views. Each follows the container's additions and removals by itself and
    leaves the container's lists when destroyed (the container must outlive
    it).

    Message thread only.
*/
class XDanteViewEditor : public juce::Component,
                         public XContainerListener
{
public:
    explicit XDanteViewEditor (XDanteConnectionDetailContainer* container);
    ~XDanteViewEditor() override;

    /** Reads the container and sizes the area to its content. */
    virtual void XinstantiateContainerGUIComponent();

    /** Redraws from the container (display order included). */
    virtual void XguiComponentParentContainerRepaintRequestHandler();

    /** The room the panel gives the area; the area is at least this big. */
    void XsetContainerSize (int width, int height);

    void XchildAddedHandler (XBaseObject*) override                 { XguiComponentParentContainerRepaintRequestHandler(); }
    void XchildRemovedHandler (XBaseObject*) override               { XguiComponentParentContainerRepaintRequestHandler(); }
    void XcontainerSizeChangedHandler (int, int) override {}
    void XcontainerBackgroundChangedHandler (juce::String&, juce::String&) override {}
    void XcontainerUndoOperationStart() override {}
    void XcontainerUndoOperationEnd() override {}

    /** The listed devices in display order. */
    juce::Array<XDanteConnectionDetailDevice*> XgetDevicesInDisplayOrder() const;

    /** The size of one channel cell, in pixels. */
    static constexpr int C_cellSize = 20;

    int containerWidth = 0, containerHeight = 0;

protected:
    /** The size the content needs. */
    virtual juce::Point<int> xcontentSize() const = 0;

    static int xnumTransmit (const XDanteConnectionDetailDevice& device);
    static int xnumReceive (const XDanteConnectionDetailDevice& device);

    XDanteConnectionDetailContainer* container;
};

//==============================================================================
/** The overview column: one tile per device, tells its panel listeners when
    it redraws. */
class XDanteOverviewEditor : public XDanteViewEditor
{
public:
    using XDanteViewEditor::XDanteViewEditor;

    void XguiComponentParentContainerRepaintRequestHandler() override;
    void paint (juce::Graphics& g) override;

    void XaddPanelListener (XDanteConnectionPanelListener* listener)      { panelListeners.addIfNotAlreadyThere (listener); }
    void XremovePanelListener (XDanteConnectionPanelListener* listener)   { panelListeners.removeAllInstancesOf (listener); }

    static constexpr int C_tileHeight = 60;

private:
    juce::Point<int> xcontentSize() const override;

    juce::Array<XDanteConnectionPanelListener*> panelListeners;
};

/** The transmit-channel header: the devices side by side, one column per channel. */
class XDanteHorTransmitterEditor : public XDanteViewEditor
{
public:
    using XDanteViewEditor::XDanteViewEditor;
    void paint (juce::Graphics& g) override;

private:
    juce::Point<int> xcontentSize() const override;
};

/** The receive-channel header: the devices one above the other, one row per channel. */
class XDanteVerReceiverEditor : public XDanteViewEditor
{
public:
    using XDanteViewEditor::XDanteViewEditor;
    void paint (juce::Graphics& g) override;

private:
    juce::Point<int> xcontentSize() const override;
};

/** The routing grid: one cross point per transmit and receive channel. */
class XDanteDetailConnectionEditor : public XDanteViewEditor
{
public:
    using XDanteViewEditor::XDanteViewEditor;
    void paint (juce::Graphics& g) override;

private:
    juce::Point<int> xcontentSize() const override;
};
