#pragma once

#include "XControlTestSupport.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <gui/controls/XGUIControlButtonComponent.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/controls/XGUIControlDialComponent.h>
#include <gui/controls/XGUIControlLedComponent.h>
#include <gui/controls/XGUIControlMeterComponent.h>
#include <gui/controls/XGUIControlPresetButtonComponent.h>
#include <gui/dialogs/thirdparty/XConsoleControlDialogs.h>
#include <gui/dialogs/presets/XConsoleNewPresetDialog.h>
#include <gui/modal/XDialogPresenter.h>
#include <gui/modal/XModalDialog.h>
#include <gui/twins/XGUIComponentListener.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/widgets/XDragAndDropData.h>
#include <gui/widgets/XMouseMoveEventFilter.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/dsp/XModulePreset.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlLedComponent.h>
#include <model/widgets/XControlMeterComponent.h>
#include <model/widgets/XControlPresetButtonComponent.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

//==============================================================================
/** Records what a view asks of its display. */
struct XWidgetViewDisplay : public XGUIComponentListener
{
    void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool) override {}
    void XguiContainerMultiObjectUndo (bool) override {}
    void XguiStartSelectRequestHandler() override                       { log.add ("start select"); }
    void XguiEndSelectRequestHandler() override                         { log.add ("end select"); }
    void XguiComponentDeSelectRequestHandler (XBaseObject*) override    { log.add ("deselect"); }
    void XguiComponentSingleSelectRequestHandler (XBaseObject* twin) override { log.add ("select"); lastSelected = twin; }
    void XguiComponentMultipleSelectRequestHandler (XBaseObject*) override {}
    void XguiComponentToggleSelectRequestHandler (XBaseObject*) override {}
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
    void XguiComponentDoubleClickRequestHandler (XBaseObject*) override  { log.add ("double click"); }
    void XguiComponentSpecialActionRequestHandler (XBaseObject*, KavrelGUIAction) override {}
    void XguiComponentDestroyChildEditorRequestHandler (XBaseObject*) override {}
    void XguiComponentCheckChildEditorOpenedHandler (XBaseObject*, bool&) override {}
    void XguiComponentClearSelectionHandler (XBaseObject*) override {}
    void XguiComponentClearIOSelectionHandler (XBaseObject*) override {}
    void XguiComponentClearLinkSelectionHandler (XBaseObject*) override {}
    void XguiComponentDanteConnectionRequestHandler (XBaseObject*, int, int) override {}
    void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*&) override {}
    void XguiComponentParentContainerRepaintRequestHandler() override {}

    void XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>& selection) override
    {
        for (auto* s : selected)
            selection.addIfNotAlreadyThere (s);
    }

    void XguiComponentGainFocusRequestHandler() override {}
    void XguiComponentStartMoveResizeRequestHandler() override          { log.add ("start move"); }
    void XguiComponentEndMoveResizeRequestHandler() override            { log.add ("end move"); }
    void XguiComponentDragRequestHandler (int, int, int, int) override {}
    void XguiComponentDeleteRequestHandler() override                   { log.add ("delete"); }
    void XguiComponentCopyRequestHandler() override                     { log.add ("copy"); }
    void XguiComponentPasteRequestHandler() override {}
    void XguiComponentMoveToTopRequestHandler() override                { log.add ("top"); }
    void XguiComponentMoveToBackRequestHandler() override               { log.add ("back"); }
    void XguiComponentCopyValueToPresetRequestHandler (unsigned short p) override  { log.add ("copy to " + juce::String (p)); }
    void XguiComponentRemovePresetRequestHandler (unsigned short p) override       { log.add ("remove " + juce::String (p)); }

    juce::StringArray log;
    juce::Array<XBaseObject*> selected;
    XBaseObject* lastSelected = nullptr;
};

//==============================================================================
/** Answers message boxes with Ok and keeps every dialog open until the test
    ends it with finish(). */
struct XWidgetViewPresenter : public XDialogPresenter
{
    XWidgetViewPresenter()              { XModalDialog::XsetPresenter (this); }
    ~XWidgetViewPresenter() override    { XModalDialog::XsetPresenter (nullptr); }

    void XpresentDialog (juce::Component&, const juce::String& title, bool, bool escapeCloses,
                         std::function<void (int)> onEnd) override
    {
        titles.add (title);
        escapes.push_back (escapeCloses);
        pending = std::move (onEnd);
    }

    bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String&) override
    {
        messages.add (request.message);
        return true;
    }

    /** Ends the open dialog with result. */
    void finish (int result)
    {
        auto end = std::move (pending);
        pending = nullptr;

        if (end)
            end (result);
    }

    juce::StringArray titles, messages;
    std::vector<bool> escapes;
    std::function<void (int)> pending;
};

//==============================================================================
/** A DSP module of the fixture kind CTLW_TEST, with current values. */
class XWidgetViewModule : public XDSPModuleComponent
{
};

/** A clock the test advances by hand for the mouse move filter. */
struct XWidgetViewFilterClock : public XMouseFilterClock
{
    void XstartWait (int) override   { waiting = true; }
    void XstopWait() override        { waiting = false; }

    /** The wait ends: the filter delivers. */
    void fire()
    {
        if (! waiting)
            return;

        waiting = false;
        XMouseMoveEventFilter::XgetInstance()->timerCallback();
    }

    bool waiting = false;
};

/** A clock for the momentary buttons: time moves only through advance(). */
struct XWidgetViewButtonClock : public XControlButtonClock
{
    juce::int64 XnowMs() override                          { return now; }
    void XstartWait (juce::Timer& t, int ms) override      { waits[&t] = now + ms; }
    void XstopWait (juce::Timer& t) override               { waits.erase (&t); }

    /** Moves time forward to target, firing every wait that falls due, in order. */
    void advanceTo (juce::int64 target)
    {
        for (;;)
        {
            auto next = waits.end();

            for (auto it = waits.begin(); it != waits.end(); ++it)
                if (it->second <= target && (next == waits.end() || it->second < next->second))
                    next = it;

            if (next == waits.end())
                break;

            now = next->second;
            auto* timer = next->first;
            waits.erase (next);
            timer->timerCallback();
        }

        now = target;
    }

    juce::int64 now = 1000000;
    std::map<juce::Timer*, juce::int64> waits;
};

/** A live parameter of a device: online with its value received (unless
    received is cleared: a device not yet heard), it writes down every value
    the control hands it, with the button clock's time. */
struct XWidgetViewProxy : public XDSPProxyHandle
{
    bool XisProxyOnline() const override               { return true; }
    bool XisValueReceived() const override             { return received; }
    juce::var XcopyProxyValue() override               { return value; }
    void XreadProxyDSPValueFromNetwork() override      {}
    XDSPParameterID* XgetParameterID() override        { return nullptr; }

    bool XupdateNetwork (juce::var& newValue, bool, int) override
    {
        values.push_back ((int) newValue);
        times.push_back (clock != nullptr ? clock->now : 0);
        return true;
    }

    juce::var value { 0 };
    bool received = true;
    const XWidgetViewButtonClock* clock = nullptr;
    std::vector<int> values;
    std::vector<juce::int64> times;
};

/** The proxy manager as the controls see it: a new recording proxy for every request. */
struct XWidgetViewProxySeam : public XDSPProxySeam
{
    XWidgetViewProxySeam()              { XDSPProxySeam::XsetSeam (this); }
    ~XWidgetViewProxySeam() override    { XDSPProxySeam::XsetSeam (nullptr); }

    XDSPProxyHandle* XgetDSPProxyObject (juce::int64, XDSPParameterID*) override
    {
        auto* proxy = proxies.add (new XWidgetViewProxy());
        proxy->clock = clock;
        proxy->value = initialValue;
        proxy->received = valueReceived;
        return proxy;
    }

    void XsendDSPSubscriptionMessage (XDeviceID*, const juce::StringArray&) override {}
    void XsendDSPUnsubscriptionMessage (XDeviceID*, const juce::StringArray&) override {}

    juce::OwnedArray<XWidgetViewProxy> proxies;
    const XWidgetViewButtonClock* clock = nullptr;
    int initialValue = 0;
    bool valueReceived = true;
};

//==============================================================================
/** The widget views' fixture: model classes and views registered, the GUI
    constants made, dialogs answered by a presenter, the fixture module library. */
struct XWidgetViewFixture : public ::testing::Test
{
    XWidgetViewFixture();
    ~XWidgetViewFixture() override;

    /** A model of the model object id, made by the factory. */
    template <class Model>
    Model* makeModel (KavrelObjectID id, int w, int h)
    {
        auto* model = dynamic_cast<Model*> (XBaseObject::XcreateObject (id, nullptr, nullptr));
        EXPECT_NE (model, nullptr);
        models.add (model);
        model->compX = 0;
        model->compY = 0;
        model->compWidth = w;
        model->compHeight = h;
        model->compFontSize = 15;
        return model;
    }

    /** The view the factory makes for model, placed and in mode. */
    template <class View = XGUIControlComponent>
    View* makeView (XBaseObject& model, KavrelGUIOperatingMode mode = XGUI_MODE_OPERATE)
    {
        auto* view = dynamic_cast<View*> (XBaseObject::XcreateObject (model.guiObjectID, nullptr, &model));
        EXPECT_NE (view, nullptr);

        if (view == nullptr)
            return nullptr;

        views.add (view);
        view->XaddGUIComponentListener (&display);
        view->XsetGUIOperatingMode (mode, mode == XGUI_MODE_EDIT);
        view->XinstantiateGUIChildObject();
        return view;
    }

    /** A maker-DSP binding of fixture parameter p, channel ch. */
    static XDSPKavrelParameterID* binding (int p, int ch = 0, int dspType = 0)
    {
        auto* id = XmakeKavrelBinding (p, 2, 0, 0, (unsigned char) ch);
        id->dspType = dspType;
        id->XregenerateParamKey();
        return id;
    }

    /** control bound to p and on the offline path through the project's module. */
    void putOffline (XControlBaseComponent& control, int p, int value, int dspType = 0);

    /** control bound to fixture parameter 6 (the whole int32 range, no step of
        its own), before its view is made. */
    static void bindWide (XControlBaseComponent& control)
    {
        EXPECT_TRUE (control.XaddDSPParameter (binding (6)));
    }

    /** view's control put live on device 77; its first proxy records the writes. */
    XWidgetViewProxy& goLive (XGUIControlComponent& view, int initial = 0)
    {
        seam.initialValue = initial;
        view.XconnectOnlineDSPProxyMode (77, nullptr);
        auto* control = view.xgetControlModel();
        EXPECT_FALSE (control->proxies.isEmpty());
        return *dynamic_cast<XWidgetViewProxy*> (control->proxies.getFirst());
    }

    /** The view painted whole, on transparent black. */
    static juce::Image paintView (juce::Component& view);

    /** The colour of image at x, y as ARGB. */
    static juce::uint32 argbAt (const juce::Image& image, int x, int y);

    /** A mouse event on c at (x, y) with the given buttons and click count. */
    static juce::MouseEvent mouse (juce::Component& c, float x, float y, juce::ModifierKeys mods,
                                   int clicks = 1, juce::Point<float> down = { -1.0f, -1.0f });

    static juce::ModifierKeys left()     { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys ctrlLeft() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier); }

    /** The drag of views, as an operate display starts it. */
    juce::var dragOf (std::initializer_list<XBaseObject*> items);

    XControlScope scope;
    XWidgetViewProxySeam seam;
    XWidgetViewPresenter presenter;
    XWidgetViewDisplay display;
    std::unique_ptr<XProjectContainer> project;
    std::unique_ptr<XWidgetViewModule> module;
    juce::OwnedArray<XBaseObject> views;        // deleted before the models
    juce::OwnedArray<XBaseObject> models;
    juce::OwnedArray<juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>> dragLists;
};
