#pragma once

#include "XControlSelectThumb.h"

#include <gui/modal/XModalDialog.h>
#include <gui/twins/XGUIDragableComponent.h>
#include <model/controls/XControlComponentListener.h>

#include <memory>

class XControlBaseComponent;
class XDeviceGenericParameterID;
class XDragAndDropData;
class XProjectContainer;

//==============================================================================
/**
    The base of every view of a control widget (XControlBaseComponent and its
    kinds) on a control-panel page.

    It follows its model as an XControlComponentListener, copies the control's
    effective range and step (the model's "MAX", "MIN" and "STEP" narrowed by
    the bound parameter's definition), its "VALUE" and its inactive state, and
    keeps three covers over the view: the editing cover in edit mode (also the
    target of control views dropped onto it), the selection cover while
    selected and the offline cover in operate mode while the bound device is
    not available. It builds and carries out the right-click menu (copy,
    delete and stacking in edit mode; presets, third-party names and the
    native control string in operate mode), merges the parameters of dropped
    control views into its model (at most 32 before each dropped view) and
    switches the model between its offline and online value paths.

    Subclasses draw the widget (calling this paint first), work the mouse in
    operate mode through the xcontrol... hooks and may narrow drops.

    Without a control model every operation does nothing (the mode switch
    still keeps the editing cover). Message thread only.
*/
class XGUIControlComponent : public XGUIDragableComponent,
                             public XControlComponentListener,
                             public XModalDialogResultListener
{
public:
    explicit XGUIControlComponent (XComponent* model);

    /** Leaves the model's listeners, then deletes the selection, editing and
        offline covers. */
    ~XGUIControlComponent() override;

    //==============================================================================
    void XobjectInitialize() override;

    /** The model's rows, then the "Detail Config" row (146) for views that
        offer it, with a third-party or super-user generic binding. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The model's edit; else 146 opens the detail set-up (dialogs 4 and 5). */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& newValue) override;

    void XobtainDataFromModel() override;
    void XinstantiateGUIChildObject() override;
    void XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing) override;
    void XsetSelectState (bool state) override;
    void XsetPresetHighlightState (bool state) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** A hook that does nothing in every view. */
    virtual void XretypeControlComponent() {}

    //==============================================================================
    /** Shows or hides the offline cover (model thread: message thread). */
    void XcontrolComponentOnlineStatusChangedHandler (XBaseObject* widget, bool enabled) override;

    /** Repaints the whole view while it is showing. */
    void XcontrolComponentValueChangedHandler (XBaseObject* widget) override;

    /** Leaves the dialog listeners at the first result, then acts on dialogs
        1 (new preset: copy values into it), 4 and 5 (detail configuration:
        0 marks the model modified). */
    void XmodalDialogResultCallback (int dialogId, int result) override;

    /** Brings the covers to the front: offline (operate mode), editing (edit
        mode), selection (selected). */
    virtual void xregenerateControlThumb();

    /** Whether data may be dropped here: control views (kind 7) with control
        models, onto a controllable view, of a similar module parameter type
        when both have parameters. */
    virtual bool xcheckDropOkay (XDragAndDropData* data);

    /** Merges the dropped views' parameters into the model; see the class note. */
    virtual bool xperformDrop (XDragAndDropData* data);

    //==============================================================================
    /** The model to the live device deviceId (proxies of XDSPProxySeam). */
    void XconnectOnlineDSPProxyMode (long long deviceId, XDeviceGenericParameterID* genericId);

    /** The model back to its offline module (or inactive for kinds 2-5). */
    void XconnectOfflineDataValueMode();

    //==============================================================================
    /** @name What the panel canvases do to all their widgets at once
        Only twins that are control views with a control model take part. */
    /** @{ */
    /** Every widget of twins to the device (deviceId not 0: live proxies) or
        back to the project's modules (0). */
    static void XconnectAllWidgets (const juce::Array<XBaseObject*>& twins, long long deviceId,
                                    XDeviceGenericParameterID* genericId);

    /** Subscribes the operate-mode widgets of twins for pushed values while
        visible and online, else unsubscribes them; subscribed holds the
        canvas's last answer, and a repeated answer does nothing. */
    static void XcheckWidgetSubscriptions (const juce::Array<XBaseObject*>& twins, bool& subscribed,
                                           bool visible, bool online);
    /** @} */

    //==============================================================================
    /** The model as a control, or null. */
    XControlBaseComponent* xgetControlModel() const;

    /** The number of preset slots a control offers: 70 for DSP type 0, else 200. */
    static int XpresetSlotCount (int dspType) noexcept    { return dspType == 0 ? 70 : 200; }

    //==============================================================================
    /** Menu ids of the base, beside the arranging ones. */
    enum MenuID : int
    {
        C_menuRemoveFromPreset = 95, C_menuCreate3rdPartyName = 96, C_menuChange3rdPartyName = 97,
        C_menuRemove3rdPartyName = 98, C_menuNativeControlString = 99, C_menu3rdPartyTarget = 100,
        C_menu3rdPartyPrecision = 101, C_menuPresetBase = 200, C_menuPresetLast = 399, C_menuNewPreset = 401
    };

    /** Dialog ids of the control views. */
    enum DialogID : int
    {
        C_dialogNewPreset = 1, C_dialogCreate3rdPartyName = 2, C_dialogChange3rdPartyName = 3,
        C_dialog3rdPartyDetail = 4, C_dialogGenericDetail = 5, C_dialogNativeControlString = 6
    };

    /** The most parameters a drop adds to before each dropped view. */
    static constexpr int C_maxControlParameters = 32;

    /** The last shown display value: none yet. */
    static constexpr double C_noDisplayValue = 999999999.0;

    //==============================================================================
    int maximum = 2147483647;
    int minimum = -2147483647;
    int step = 2147483647;
    int value = -1;
    bool inactive = false;
    double lastDisplayValue = C_noDisplayValue;    ///< for subclasses: the display value last shown
    int textLineHeight = 0;                         ///< 1.5 x "F_SIZE", set by resized, again as "F_SIZE" changes

    std::unique_ptr<XControlSelectThumb> offlineCover, editingCover, selectionCover;

protected:
    /** The "F_SIZE" the view was last laid out for; -1 before its first layout. */
    int laidOutFontSize = -1;

    /** Copies range, step, value and inactive state from a control model. */
    void xcopyRangeFromModel();

    /** Shows the offline cover, telling on hover why the control is out of use. */
    void xshowOfflineCover();

    /** Whether the offline cover lies over the view: what the view shows is
        then the design's value, not one the device reported. */
    bool xisVeiled() const;

    /** The project of the offline module (kind 1 offline), or null. */
    XProjectContainer* xgetProject() const;

    /** Adds the preset sub-menu and entry 95 when the model qualifies. */
    void xaddPresetEntries (juce::PopupMenu& menu, XControlBaseComponent& control);

    /** Adds the third-party entries when the model qualifies. */
    void xaddThirdPartyEntries (juce::PopupMenu& menu, XControlBaseComponent& control);

    /** The number of components the view's display reports as selected. */
    int xcountSelectedInDisplay();

    /** Opens the new-preset dialog (401). */
    void xopenNewPresetDialog (XControlBaseComponent& control);

    /** Shows content as dialog dialogId, registered for its result when listen is set. */
    void xshowDialog (juce::Component* content, const juce::String& title, bool escapeCloses, int dialogId, bool listen);

    /** Opens the third-party (dialog 4) or generic (5) set-up for property 146. */
    bool xopenDetailConfig();

    /** Whether the control toggles (the third-party screen asks). */
    virtual bool xisToggleControl() const      { return false; }

    /** Views with the "Detail Config" row set this, with the two section
        switches of the third-party screen. */
    bool offersDetailConfig = false;
    bool detailFirstSection = true, detailSecondSection = false;

private:
    bool xmergeDroppedControl (XControlBaseComponent& target, XControlBaseComponent& dropped, bool& contributed);

    JUCE_DECLARE_NON_COPYABLE (XGUIControlComponent)
};
