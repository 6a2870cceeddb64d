#pragma once

#include "XGUIComponentListener.h"

#include <base/core/XListenerList.h>

#include <base/core/XBaseObject.h>
#include <model/component/XComponentDestroyedListener.h>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

class XComponent;

//==============================================================================
/**
    The root of every twin: the object that draws a model object on a canvas
    and turns the user's mouse work on it into requests to the display.

    A twin binds to its model (an XComponent, not owned), follows the model's
    change messages (XobtainDataFromModel, then XrefreshGUIObject) and forgets
    the model when the model is destroyed; from then on every operation that
    needs the model does nothing. It never changes the selection or the model
    container itself: it reports to its listeners (the displays showing it),
    and the display calls back (XsetSelectState, XstartMoveResize,
    XdragMoveResize, XendMoveResize).

    Twins are made only by the object factory, from the GUI object id their
    model carries, with the model as the factory's extra pointer. A twin cannot
    be cloned, saved or loaded.

    @code
    auto* twin = dynamic_cast<XGUIComponent*> (XBaseObject::XcreateObject (model->guiObjectID, display, model));
    @endcode

    Message thread only.
*/
class XGUIComponent : public XBaseObject,
                      public XComponentDestroyedListener,
                      public juce::ChangeListener
{
public:
    /** Binds to model (may be null): joins its destroyed-listeners (once) and
        its change broadcaster. */
    explicit XGUIComponent (XComponent* model);

    /** Leaves the model's lists when the model still lives; the listeners are
        forgotten, never deleted. */
    ~XGUIComponent() override;

    //==============================================================================
    /** Mode edit, editing enabled, no container, no highlights; the component
        id copied from the model; display order -1, no GUI object id. */
    void XobjectInitialize() override;

    /** Refused (logged): a twin has nothing to copy. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The model's entries; true without a model. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The model's edit; false without a model. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    /** @name Requests to the listeners
        Each sends its request to every listener (see XGUIComponentListener). */
    /** @{ */
    virtual void XtriggerContainerAutoSelectNewComponent (bool on) = 0;
    virtual void XtriggerContainerMultiObjectUndo (bool on) = 0;
    virtual void XtriggerContainerSelect() = 0;
    virtual void XtriggerContainerToggleSelect() = 0;
    virtual void XtriggerContainerStartMultipleSelect() = 0;
    virtual void XtriggerContainerMulitpleSelect() = 0;
    virtual void XtriggerContainerEndMultipleSelect() = 0;
    virtual void XtriggerContainerDeSelect() = 0;
    /** @} */

    /** Builds what the twin shows once the display holds it. */
    virtual void XinstantiateGUIChildObject() = 0;

    /** Lets go of what XinstantiateGUIChildObject built (the display lets go
        of the twin). */
    virtual void XunInstantiateGUIChildObject() = 0;

    /** Shows the twin's current data. */
    virtual void XrefreshGUIObject() = 0;

    /** The display as a component; null here. */
    virtual XComponent* XgetGUIContainerComponent()     { return nullptr; }

    /** Stores the display's mode and editing-enabled flag. */
    virtual void XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing);

    virtual void XsetSelectState (bool state)           { selected = state; }
    virtual void XsetPresetHighlightState (bool state)  { presetHighlight = state; }
    virtual void Xset3rdPartyControlHighlightState (bool state)  { thirdPartyHighlight = state; }

    /** Widens a group's box and size limits by this twin (see the sizable
        twin); nothing here. */
    virtual void XcalculateBoundingBox (int& left, int& top, int& right, int& bottom,
                                        int& widthGrowth, int& heightGrowth, int& widthShrink, int& heightShrink);

    /** The rubber-band test of the band (x1, y1)-(x2, y2); false here. */
    virtual bool XcheckMultipleSelect (int x1, int y1, int x2, int y2, bool containOnly);

    virtual void XstartMoveResize()     {}
    virtual void XendMoveResize()       {}

    /** Moves and resizes by the change since XstartMoveResize when apply is set. */
    virtual void XdragMoveResize (int dx, int dy, int dw, int dh, bool apply);

    /** What a handle of the twin reports; nothing here. */
    virtual void XperformThumbAction (KavrelThumbType kind, KavrelThumbAction action, double dx, double dy, int index);

    /** Fills the context menu; false (no menu) here. */
    virtual bool XpreparePopup (juce::PopupMenu* menu);

    /** Acts on a context-menu choice: 0 (dismissed) is ignored, anything else
        is logged as invalid here. */
    virtual void XperformPopupAction (int id);

    virtual void XupdateToDataModel()       {}
    virtual void XobtainDataFromModel()     {}
    virtual void XdisconnectGUIComponent()  {}

    /** Drops the model pointer when destroyed is the model. */
    void XcomponentDestroyedHandler (XBaseObject* destroyed) override;

    /** The model changed: XobtainDataFromModel, then XrefreshGUIObject. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    /** Appends listener unless it is null or listed already; not owned. */
    void XaddGUIComponentListener (XGUIComponentListener* listener);

    /** Takes listener off the list. */
    void XremoveGUIComponentListener (XGUIComponentListener* listener);

    //==============================================================================
    XComponent* model = nullptr;                        ///< not owned; null after the model went
    KavrelGUIOperatingMode operatingMode = XGUI_MODE_EDIT;
    bool editingEnabled = true;
    XComponent* container = nullptr;                    ///< the display as a component, cached by the sizable twin
    bool selected = false;
    bool presetHighlight = false;
    bool thirdPartyHighlight = false;
    bool showIcon = true;                               ///< subclasses with an icon load it only when set
    juce::Image iconImage;
    int iconWidth = 0;
    int iconHeight = 0;
    juce::Array<XGUIComponentListener*> listeners;      ///< not owned, no duplicates

private:
    void xreleaseModel();

    JUCE_DECLARE_NON_COPYABLE (XGUIComponent)
};
