#pragma once

#include "XControlComponentListener.h"
#include "XDSPProxySeam.h"

#include <base/parameters/XControlGraphID.h>
#include <base/parameters/XDSPParameterID.h>
#include <model/component/XComponentDestroyedListener.h>
#include <model/component/XDragableComponent.h>
#include <model/devices/KavrelDeviceTypes.h>
#include <model/dsp/XModuleComponentListener.h>

#include <array>
#include <memory>

class XCompilableComponent;
class XControlBindings;
class XControlDescriptions;
class XControlDisplayUnitLink;
class XControlOfflinePath;
class XControlOnlinePath;
class XControlPropertyRows;
class XControlValueConverter;
class XControlWebExport;
class XControlXMLCodec;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;
class XDSPKavrelParameterID;
class XDeviceGenericParameterID;
class XParameterDefinition;
class XProjectContainer;

//==============================================================================
/**
    The model every control-panel widget derives from: buttons, dials, graphs,
    LEDs, meters, wall-controller items, mini and CAN panel keys, preset
    buttons and text boxes.

    It holds what all widgets share:
    - the bindings (parameterIDs, owned), all of one family chosen by
      controlKind: 1 maker DSP, 2 third-party control string, 3 generic
      protocol, 4 Lua driver, 5 Halvercott. The first binding is the primary
      one: it feeds the parameter cache (its definition, or itself for kinds
      2 to 4), the tooltip and the description;
    - the widget's own range and step (uiMax, uiMin, uiStep, display-raw
      units; ±2147483647 means no limit, 2147483647 as step no step of its own);
    - the value cache in its forms: display-raw, display number, rounded
      display number, display text and device value;
    - two value paths: online through one DSP parameter proxy per binding
      (reached through XDSPProxySeam), offline through the schematic module it
      is attached to (kind 1) or a stand-in flag (kinds 2 to 5);
    - up to ten graph links, one per graph type.

    Saved as a COMPONENT element: the expandable component's attributes, the
    control's own (each only when it differs from its reading default), then
    the binding elements (with toAllDevices only the first) and the graph
    links. A to-all-devices binding is expanded again, one binding per listed
    device, when read.

    Every field gets its value in XobjectInitialize, which the factory calls
    after construction. Message thread only; the one value another thread
    writes is a proxy's, copied under the proxy's lock.

    The control owns one collaborator per concern and forwards to it: the
    binding list and caches (XControlBindings), the value arithmetic
    (XControlValueConverter), the delay unit link (XControlDisplayUnitLink),
    the online and offline value paths (XControlOnlinePath,
    XControlOfflinePath), its share of the element (XControlXMLCodec), its
    property rows (XControlPropertyRows), its binding texts
    (XControlDescriptions) and its web export (XControlWebExport). The
    fields stay the control's: the widgets and their views read them.
*/
class XControlBaseComponent : public XDragableComponent,
                              public XComponentDestroyedListener,
                              public XModuleComponentListener
{
public:
    XControlBaseComponent();

    /** Leaves its proxies (releasing subscriptions) and its module, then
        deletes the bindings and graph links. */
    ~XControlBaseComponent() override;

    //==============================================================================
    /** @name Life cycle and persistence */
    /** @{ */
    /** Every field to its default, then the expandable initialisation; the
        box becomes 60 × 40 and the paste bits 0x08, 0x10, 0x40 and 0x80 are
        set. Meant for a fresh object: bindings are not deleted here. */
    void XobjectInitialize() override;

    /** Copies this control into target (a freshly initialised control of the
        same class): the cloned fields, a copy of each binding in the class of
        this control's kind and each graph link. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** Reads the attributes, the binding children family by family (a generic
        binding of a generic protocol gets the protocol's value table for its
        messages), the graph links and their older forms, then attaches to the
        proxies. False when a
        binding fails to read (logged) or the older loudspeaker graph collides. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The expandable attributes, the kind, the control's attributes, the
        to-all-devices lists and the older single binding. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The whole element: "\n<COMPONENT", the attributes and ">", a
        container's children, the bindings, the graph links, "\n</COMPONENT>".
        withDefinition adds the definition block for the panel files of the
        devices. False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool first, bool withDefinition, bool olderPanelForm) override;

    /** The expandable attributes, then the control's. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm) override;
    /** @} */

    //==============================================================================
    /** @name Property rows */
    /** @{ */
    /** The sizable rows, the rows of the control kind and the range rows. True. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Applies one edit; true when the control took it and counts as modified.
        Refused values show a warning box and give false. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** @name Web control-panel export */
    /** @{ */
    /** The common head, then the parameter-binding, range, display-text,
        nonControl and open display lines of the widget's object-list entry;
        records each bound parameter's page in map. False (nothing written)
        when the head fails. */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;
    /** One DSP line of "webserver.conf" for each bound parameter still in
        map, naming the pages that show it; the record is taken out, so the
        parameter is written once per site. True. */
    bool XgenerateWebConfigFiles (juce::OutputStream* stream, XWebControlHash& map) override;
    /** Opens an entry: "G_objectList[" + objectIndex + "] =\n{\n", the index
        advanced at once; then the type and name line when type is not empty. */
    void XopenWebEntry (juce::OutputStream& js, int& objectIndex, const juce::String& type) const;
    /** The element name "X_" + component ID. */
    juce::String XwebObjectName() const;
    /** The value holder and value field lines of the HTML block. */
    juce::String XwebValueLines (const juce::String& holderClass, const juce::String& valueClass) const;
    /** The control-off overlay line and the line closing the box. */
    juce::String XwebTailLines() const;
    /** @} */

    /** True for the preset button, whose maker-DSP rows are all read-only. */
    virtual bool XisPresetButtonControl() const         { return false; }
    /** @} */

    //==============================================================================
    /** @name Dynamic names */
    /** @{ */
    /** The expandable part, and the range and step when target is a control. */
    void XcloneDynamicDisplayNames (XBaseObject* target) override;

    /** No dynamic names; the range, step and action value back to their
        defaults. */
    void XclearDynamicDisplayNames() override;
    /** @} */

    //==============================================================================
    /** @name Binding list and cache */
    /** @{ */
    /** Kinds 1 and 5 only: takes id, refreshes the cache from the first
        binding and marks the control modified. False (id not taken) otherwise. */
    bool XaddDSPParameter (XDSPParameterID* id);

    /** Kinds 1, 3, 4 and 5: removes and deletes binding id; the keys are
        rebuilt from the remaining bindings and, when id was the primary
        binding, the cache is refreshed from the new one. False for kind 2 or
        an id that is not a binding of this control. */
    bool XremoveDSPParameter (XDSPParameterID* id);

    /** Leaves proxies and module, deletes every binding and the to-all-devices
        lists; the control is modified. The definition cache stays. */
    void XclearAllDSPControlParameters();

    /** Kind 3 with one default generic binding. Not marked modified. */
    void XcreateInitialGenericControlParameter();

    /** Kind 4 with one binding prepared by the Lua driver definitions. */
    void XcreateInitialLuaDriverControlParameter();

    /** Refreshes the cache from the first binding (logged without one). */
    void XupdateDSPParameterCache();

    /** Takes the cache from id by control kind; the definition for kinds 1
        and 5, null otherwise or when none is found. */
    XParameterDefinition* xobtainDSPParameterCache (XDSPParameterID* id);
    /** @} */

    //==============================================================================
    /** @name Re-addressing */
    /** @{ */
    /** Binds every binding to the physical device of its project device (the
        placeholders 65535 and 65534 resolve through the project's scheduler
        and controller devices); a to-all-devices control rebuilds its device
        list from allDevices, in project device id order, and expands once.
        A control attached online is re-attached afterwards. */
    virtual void XupdateDSPParameterPhysicalDeviceID (const XDeviceIDMap& projectToPhysical,
                                                      const XDeviceIDMap& allDevices,
                                                      const XDeviceParameterMap& genericDevices,
                                                      const XDeviceDSPTypeMap& deviceTypes);

    /** Kind 1: the DSP device type of every maker binding. */
    virtual void XupdateKavrelDSPParameterDSPDeviceType (int dspType);

    virtual void XsetDSPParameterDeviceProjectID (juce::uint16 id);
    virtual void XsetDSPParameterModuleID (juce::uint16 id);

    /** The offset of every Halvercott binding, rebuilding its target path. */
    void XsetAWDSPParameterOffset (int offset);

    /** Replaces the bindings by one copy of id per listed device. Nothing
        unless toAllDevices and a non-empty device list. id is not taken. */
    void xexpandToAllDeviceDSPParameterList (XDSPKavrelParameterID* id);

    /** Kind 4: the widget's limits into the Lua binding's device range. */
    void xupdateLuaControlParameterMaxMinFromUI();
    /** @} */

    //==============================================================================
    /** @name Queries */
    /** @{ */
    virtual juce::String XgetDisplayString();
    virtual const juce::StringArray& XgetParameterStringList();
    int XgetDSPMaxValue();
    int XgetDSPMinValue();
    /** 2 without a primary maker binding. */
    int XgetDSPDeviceType();
    /** 3 without a primary maker binding. */
    int XgetDSPPelmorProcessType();
    /** Kind 1 offline: the project holding offlineModule. */
    XComponent* XgetDSPComponentProjectObject();
    bool XhasPresetDefined (juce::uint16 preset);
    bool Xhas3rdPartyConfigDefined();
    bool Xget3rdPartyConfigName (juce::String& name);
    int Xget3rdPartyConfigDataType();
    juce::String Xget3rdPartyPelmorControlTargetString();
    juce::String Xget3rdPartyPelmorControlPrecision();
    bool Xremove3rdPartyConfigRequest();

    /** Takes maximum and minimum for a MAX or MIN that is not set, and 1 for
        an unset STEP, as a new binding's range; marks the control modified
        when any was filled. True when any was filled. */
    bool XfillUnsetRange (int maximum, int minimum);
    void XdetermineGenericProtocol (juce::Array<KavrelObjectID>& ids);
    void XdetermineLuaDriverProtocol (juce::Array<KavrelObjectID>& ids);

    /** The description of the primary binding ("Unknown" without one). */
    juce::String XgetFirstControlParamDescriptionName();

    /** Fills an empty tooltip from a single maker binding. */
    void xupdateToolTips();
    /** @} */

    //==============================================================================
    /** @name Value conversion */
    /** @{ */
    virtual juce::String XgetDSPDisplayStringFromDSPValue (int dspRaw);
    virtual juce::String XgetDSPDisplayStirngFromDisplayRawValue (int displayRaw);
    virtual juce::var& XconvertDisplayDoubleToDSPRawValue (double display);
    virtual int XconvertDisplayDoubleToDisplayRawValue (double display);
    virtual int XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double display);
    virtual double XconvertDisplayRawValueToDisplayDouble (int displayRaw);
    double XconvertDSPtoDoubleDisplayValue (int dspRaw);

    /** Recomputes the cache from the current device value and tells the views. */
    void XforceUpdateDisplayString();
    /** @} */

    //==============================================================================
    /** @name Display unit */
    /** @{ */
    /** Shows and takes this control's sample count in the unit that selector
        (a delay unit choice: "ms", "samples", "ft", "m") has chosen; null
        shows samples again. The device value stays a sample count. Neither
        control owns the other; each forgets the other when it goes.
        Message thread. */
    void XsetDisplayUnitSource (XControlBaseComponent* selector);
    XControlBaseComponent* XgetDisplayUnitSource() const noexcept;

    /** Among objects, gives every maker-DSP control counted in samples the
        delay unit selector bound to the same module as its unit source. */
    static void XlinkDisplayUnitSelectors (const juce::Array<XBaseObject*>& objects);

    /** The text the control shows for a display-raw value: what its display
        string would be at that value. */
    juce::String XgetDisplayStringOfDisplayRawValue (int displayRaw);
    /** @} */

    //==============================================================================
    /** @name Value paths */
    /** @{ */
    /** Online, whether the device's value has not come yet: the first bound
        proxy is online but has received nothing, so the cache still holds
        its start value (a delay's -1 samples), not the device's. */
    bool XawaitsDeviceValue() const;

    /** A user value in display-raw units: snapped to the step, then sent to
        the proxies (online) or stored in the module (offline). */
    void XupdateNetworkDSPValue (int displayRaw);

    /** A user text value (kinds 1, 3, 4 and 5 with a cache). */
    void XupdateNetworkDSPValue (juce::String& text);

    /** A value in device units from the module or a proxy: updates the cache
        and tells the views unless it equals the current one. */
    void xupdateObjectDSPValue (juce::var& value);

    /** The graph widget keeps proxies of its own and overrides these five. */
    virtual void XsynchronizeWithProxyDSPValue();
    virtual void XsynchronizeWithRemoteDSPValue();

    /** Starts or ends live updates of Pelmor meters. */
    void XsubscribePelmorDSPValueUpdate (bool subscribe);

    /** Kind 1: attaches module, or with null the module attached before,
        else the module of the project that the first binding names. */
    void xattachOfflineDSPModule (XCompilableComponent* module);
    void xdetachOfflineDSPModule();

    /** Kind 1, for a page that shows the design: the control goes offline
        on the module its binding names and shows that module's value, as
        the module's own panel does. False, and nothing attached, for other
        kinds and when the project holds no such module. */
    bool XshowDesignValue();
    virtual void xdetachAllDSPProxy();
    /** Attaches to the proxies of the bindings; false when the proxy seam
        gave no proxy for one (logged; those attached so far stay). */
    virtual bool xremapAllDSPProxy();
    virtual bool xremapAllDSPProxyToNewDevice (juce::int64 device, XDeviceGenericParameterID* attributes);
    /** @} */

    //==============================================================================
    /** @name Listeners */
    /** @{ */
    /** A proxy's change message: readiness and value (message thread). */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The module or a module it depends on is going away (message thread). */
    void XcomponentDestroyedHandler (XBaseObject* object) override;

    /** The offline module's value of key changed, or all of them (message thread). */
    void XcurrentValueUpdatedHandler (unsigned int key, bool all) override;
    void XnumOfFrequencyBandUpdatedHandler (unsigned int bands) override;
    void XmoduleResourceUpdateRequestHandler (XBaseObject* module) override;

    /** Why an online control is greyed out. */
    enum XUnavailability
    {
        XCONTROL_AVAILABLE,
        XCONTROL_DEVICE_OFFLINE,    ///< a device of the control does not answer
        XCONTROL_VALUE_PENDING,     ///< the device answers; its value is asked for
        XCONTROL_NO_VALUE,          ///< the device gives no value for the control's parameter
        XCONTROL_REFUSED            ///< the device refuses the password: its value is not known
    };

    /** What keeps the control from working online (message thread). */
    XUnavailability XgetUnavailability() const;

    /** Joins listener to the views, once. */
    void XaddControlComponentListener (XControlComponentListener* listener);
    void XremoveControlComponentListener (XControlComponentListener* listener);
    /** @} */

    //==============================================================================
    /** @name What the control's collaborators read */
    /** @{ */
    /** The project this control lives in, or null. */
    XProjectContainer* xgetProject();

    /** The effective limits of the control over its definition. */
    juce::int64 xeffectiveMaximum() const;
    juce::int64 xeffectiveMinimum() const;
    int xeffectiveStep() const;
    /** @} */

    //==============================================================================
    bool periodicBroadcast = false;
    bool onlineReady = true;
    bool onlineDisabled = false;            ///< ONLINE_DISABLE
    int controlKind = 1;                    ///< 1 maker DSP, 2 3rd party, 3 generic, 4 Lua driver, 5 Halvercott
    int valuePathMode = 1;                  ///< 0 offline, 1 online
    bool subscribed = false;
    juce::OwnedArray<XDSPParameterID> parameterIDs;
    juce::SortedSet<int> parameterKeys;
    std::array<std::unique_ptr<XControlGraphID>, XCONTROL_GRAPH_TYPE_COUNT> graphIDs;
    bool showUnit = true;                   ///< SHOW_UNIT
    int uiMax = 2147483647;                 ///< MAX
    int uiMin = -2147483647;                ///< MIN
    int uiStep = 2147483647;                ///< STEP
    int actionValue = -1;                   ///< VALUE
    juce::String description;               ///< CTRL_DESC
    bool nonControllable = false;           ///< NON_CONTROLLABLE
    bool toAllDevices = false;              ///< TO_ALL_DEVICES
    juce::Array<juce::uint64> allDeviceIDs; ///< ALL_DEVICE_ID
    juce::Array<int> allDSPTypes;           ///< ALL_DSP_TYPE, by index of allDeviceIDs
    bool sendUnchanged = false;
    XCompilableComponent* offlineModule = nullptr;          ///< not owned
    juce::Array<XControlComponentListener*> listeners;      ///< not owned
    juce::Array<XDSPProxyHandle*> proxies;                  ///< not owned; one per binding online
    int displayRawValue = 0;
    double displayValue = 0.0;
    double roundedDisplayValue = 0.0;
    juce::String displayString;
    juce::var dspValue { -1 };
    juce::String toolTipText;
    int networkDelay = -1;                  ///< NET_DELAY, milliseconds
    XCompilableComponent* lastOfflineModule = nullptr;      ///< not owned
    bool offlineAttached = false;
    bool useAux = false;                    ///< USE_AUX
    bool alwaysOnline = false;              ///< ALWAYS_ONLINE
    XParameterDefinition* parameterDefinition = nullptr;            ///< not owned; the library's
    XDSP3rdPartyParameterID* thirdPartyParameterCache = nullptr;    ///< the first binding
    XDSPGenericParameterID* genericParameterCache = nullptr;        ///< the first binding

    //==============================================================================
    static const juce::String C_controlThirdPartyTag;
    static const juce::String C_control3rdPartyTag;
    static const juce::String C_controlGenericTag;
    static const juce::String C_controlLuaDriverTag;
    static const juce::String C_controlHalvercottTag;
    static const juce::String C_controlMaxTag;
    static const juce::String C_controlMinTag;
    static const juce::String C_controlStepTag;
    static const juce::String C_controlTargetTag;
    static const juce::String C_nonControlTag;
    static const juce::String C_onlineDisabledTag;
    static const juce::String C_controlUseAuxTag;
    static const juce::String C_controlToAllDeviceTag;
    static const juce::String C_controlDeviceListTag;
    static const juce::String C_controlDSPTypeListTag;
    static const juce::String C_controlNetworkDelayTag;
    static const juce::String C_controlAlwaysOnlineTag;
    static const juce::String C_controlDescriptionTag;
    static const juce::String C_controlShowUnitTag;

    static const juce::String C_ostrevinPresetModuleDefName;    ///< "CPU____0"
    static const juce::String C_pelmorPresetModuleDefName;      ///< "PELCPU_0"
    static const juce::StringArray C_emptyStringArray;
    static const juce::Array<int> C_emptyValueArray;
    static const juce::String C_optionStringTokens;             ///< ","
    static const juce::String C_optionStringQuotes;             ///< "'"

    /** The element name. */
    static const juce::String C_elementName;                    ///< "COMPONENT"

    /** The definition block of a panel file stops after this many value texts. */
    static constexpr int C_maxDefinitionStrings = 65536;

protected:
    //==============================================================================
    /** Cache update from a display-raw value. */
    void xupdateCacheFromDisplayRaw (int displayRaw);

    /** Cache update from a device value; false when nothing was stored. */
    bool xupdateCacheFromDSPValue (const juce::var& value);

    /** Tells the views, last registered first. */
    void xnotifyValueChanged();
    void xnotifyOnlineStatus (bool enabled);

    /** The number a display raw value stands for, without the value names a
        parameter may give its values: how a step reads. */
    juce::String xnumberTextOfDisplayRawValue (int displayRaw);

    /** Hands a value in device units, already in dspValue, to the proxies
        (online) or the offline module's current values. */
    void xdispatchValue (const juce::var& value);

private:
    // Built in this order: each is handed the ones before it that it uses.
    std::unique_ptr<XControlDisplayUnitLink> displayUnitLink;
    std::unique_ptr<XControlValueConverter> conversions;
    std::unique_ptr<XControlBindings> bindingList;
    std::unique_ptr<XControlDescriptions> bindingTexts;
    std::unique_ptr<XControlOnlinePath> onlinePath;
    std::unique_ptr<XControlOfflinePath> offlinePath;
    std::unique_ptr<XControlXMLCodec> elementCodec;
    std::unique_ptr<XControlPropertyRows> propertyRowSet;
    std::unique_ptr<XControlWebExport> webExport;

    JUCE_DECLARE_NON_COPYABLE (XControlBaseComponent)
};

//==============================================================================
/*
    The persistence a widget kind overrides, written once for the widgets
    that share it: initialisation, clone, its web files (the widget's
    object-list entry, then its HTML block), its XML attributes and its
    property rows. Used inside the class, in a public section.
*/
#define XCONTROL_DECLARE_WIDGET_PERSISTENCE \
    void XobjectInitialize() override; \
    void XobjectClone (XBaseObject* target, bool copy) override; \
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js, \
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override; \
    bool XloadXMLAttribute (juce::XmlElement* element) override; \
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm) override; \
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
