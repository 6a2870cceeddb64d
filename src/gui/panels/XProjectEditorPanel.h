#pragma once

#include "XPanelListener.h"

#include <gui/titlebars/XProjectTitleBar.h>

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The panel that shows the open project: its project title bar over the
    project's editor.

    The design editor is not part of this build, so the panel holds the title
    bar and an empty content area; its online state only switches the title
    bar, as there are no run-time values to keep or discard yet.

    Message thread only.
*/
class XProjectEditorPanel : public juce::Component,
                            private XTitleBarListener
{
public:
    /** A panel in design mode (offline). */
    XProjectEditorPanel();
    ~XProjectEditorPanel() override;

    //==============================================================================
    /** Appends listener (not owned) once; it must leave before it is destroyed. */
    void XaddPanelListener (XPanelListener* listener);
    void XremovePanelListener (XPanelListener* listener);
    bool XhasPanelListener (XPanelListener* listener) const   { return listeners.contains (listener); }

    /** Sets the shown title and repaints. */
    void XsetPanelName (const juce::String& name);
    const juce::String& XgetPanelName() const noexcept       { return panelName; }

    /** Places the panel, at least 120 wide and 50 high, and lays it out. */
    void XsetSizeAndPosition (int x, int y, int width, int height);

    /** Switches between online control (true) and design mode. With ask set,
        going offline would ask about the run-time values; without an editor
        there are none to ask about. */
    void xgoOnline (bool online, bool ask);
    bool XisOnline() const noexcept                          { return online; }

    /** The save button of the title bar (KavrelTitleBarButtons 1). */
    void XshowSaveButton();
    void XhideSaveButton();
    bool XisSaveButtonShown() const noexcept                 { return saveButtonShown; }

    XProjectTitleBar& XgetTitleBar() noexcept                { return titleBar; }

    /** The project title bar sits at (2, 2, width - 4, C_titleBarHeight). */
    static constexpr int C_titleBarHeight = 30;

    void resized() override;

private:
    void XtitleDragStartHandler() override                  {}
    void XtitleDragEndHandler() override                    {}
    void XtitleDragEventHandler (int, int) override         {}
    void XtitleDoubleClickedHandler() override              {}
    void XtitleSelectedHandler() override                   {}
    void XtitleButtonActionHandler (int button) override;
    void XtitleComboBoxActionHandler (int) override         {}
    void XtitleZoomScaleChangedHandler (double) override    {}

    XProjectTitleBar titleBar;
    juce::Array<XPanelListener*> listeners;
    juce::String panelName;
    bool online = false;
    bool saveButtonShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectEditorPanel)
};
