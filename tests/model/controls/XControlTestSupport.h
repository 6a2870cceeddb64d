#pragma once

#include "XModelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <base/identities/XDeviceID.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/parameters/XGenericValueLookup.h>
#include <model/component/XNamedComponent.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XDSPProxySeam.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/XGenericDevice.h>

#include <map>
#include <memory>
#include <vector>

//==============================================================================
/** The fixture module "CTLW_TEST" (830) in the DSP library:
    1 "Gain": D_MIN -1000, D_MAX 100, PRECISION 1, "dB", default 0;
    2 "Step": 0 to 100, D_STEP 5, default 0;
    3 "Mode": 0 to 3, MAP_STR "Off" "Low" "Mid" "High", default 1;
    4 "Command": NON_CURRENT_VALUE_PARAM;
    5 "Meter": module type 1;
    6 "Wide": -2147483647 to 2147483647, D_STEP 0, MAP_STR with one text.
    The Audio Weaver module "CtlwScaler" (4661) has the handle "gain":
    -100 to 100, PRECISION 1, "dB", default 7. */
struct XControlScope
{
    XControlScope();

    XScopedObjectFactory factoryBefore;
    XScopedManagerLibraries libraries;
    juce::ScopedJuceInitialiser_GUI messageThread;
};

/** The control model itself, initialised as the factory does it. */
std::unique_ptr<XControlBaseComponent> XmakeControl (XBaseObject* owner = nullptr);

/** A maker-DSP binding of CTLW_TEST parameter p on module 7 of project device
    deviceProjectID, bound to physical device physicalID. */
XDSPKavrelParameterID* XmakeKavrelBinding (int p, juce::uint16 deviceProjectID = 2, juce::uint64 physicalID = 0,
                                           unsigned char moduleType = 0, unsigned char channel = 0, unsigned char aux = 0);

/** A kind-1 control bound to parameter p (one binding). */
std::unique_ptr<XControlBaseComponent> XmakeBoundControl (int p, XBaseObject* owner = nullptr);

/** The whole COMPONENT element the control writes. */
juce::String XelementTextOf (XControlBaseComponent& control, bool withDefinition = false);

/** A fresh control read from text; result receives what XloadXML returned. */
std::unique_ptr<XControlBaseComponent> XreadControl (const juce::String& text, bool* result = nullptr);

//==============================================================================
/** A proxy that records what the widgets hand it and posts change messages
    like a real one; the test pumps them with deliver(). */
struct XFakeDSPProxy : public XDSPProxyHandle
{
    bool XisProxyOnline() const override           { return online; }
    bool XisValueReceived() const override         { return received; }
    bool XisValueReadFailed() const override       { return readFailed && ! received; }
    juce::var XcopyProxyValue() override           { const juce::ScopedLock sl (lock); return value; }
    void XreadProxyDSPValueFromNetwork() override  { ++reads; }
    XDSPParameterID* XgetParameterID() override    { return parameter.get(); }
    bool XisKavrelProxy() const override           { return kavrel; }
    XDeviceID* XgetDeviceIDCache() override        { return hasDeviceID ? &deviceID : nullptr; }

    bool XupdateNetwork (juce::var& newValue, bool force, int gap) override
    {
        writes.push_back ({ newValue, force, gap });
        return true;
    }

    void XnotifySubscriptionStateChanged (juce::uint64 device, const juce::String& target, bool on) override
    {
        notifications.push_back ({ device, target, on });
    }

    /** Goes online or offline (offline forgets the value) and posts a change. */
    void setOnline (bool isOnline)
    {
        online = isOnline;
        received = received && isOnline;
        sendChangeMessage();
    }

    /** A read ends without an answer. */
    void failRead()
    {
        readFailed = true;
        sendChangeMessage();
    }

    /** A value arrives from the device. */
    void report (const juce::var& newValue)
    {
        {
            const juce::ScopedLock sl (lock);
            value = newValue;
        }
        received = true;
        sendChangeMessage();
    }

    /** Delivers pending change messages on this (the message) thread. */
    void deliver()   { dispatchPendingMessages(); }

    struct Write
    {
        juce::var value;
        bool force;
        int gap;
    };

    struct Notification
    {
        juce::uint64 device;
        juce::String target;
        bool subscribed;
    };

    juce::CriticalSection lock;
    juce::var value { 0 };
    bool online = false;
    bool received = false;
    bool readFailed = false;
    bool kavrel = false;
    bool hasDeviceID = true;
    XDeviceID deviceID;
    std::unique_ptr<XDSPParameterID> parameter;
    std::vector<Write> writes;
    std::vector<Notification> notifications;
    int reads = 0;
};

/** The proxy manager and Pelmor service as the widgets see them, installed
    while it lives. Proxies are filed by device and proxy key and live as long
    as the seam. */
struct XFakeProxySeam : public XDSPProxySeam
{
    XFakeProxySeam()            { XDSPProxySeam::XsetSeam (this); }
    ~XFakeProxySeam() override  { XDSPProxySeam::XsetSeam (nullptr); }

    XDSPProxyHandle* XgetDSPProxyObject (juce::int64 device, XDSPParameterID* id) override;
    void XsendDSPSubscriptionMessage (XDeviceID*, const juce::StringArray& targets) override     { messages.push_back ("Subscribe " + targets.joinIntoString (",")); }
    void XsendDSPUnsubscriptionMessage (XDeviceID*, const juce::StringArray& targets) override   { messages.push_back ("Unsubscribe " + targets.joinIntoString (",")); }

    /** The proxy filed for id on device, or null. */
    XFakeDSPProxy* proxyFor (juce::int64 device, XDSPParameterID& id);

    std::map<std::pair<juce::int64, juce::int64>, std::unique_ptr<XFakeDSPProxy>> proxies;
    std::vector<juce::String> messages;
    int refuseAfter = -1;   ///< hand out this many proxies, then none (-1: no limit)
    int handedOut = 0;
    bool online = true;     ///< new proxies start online with value 0 received
};

//==============================================================================
/** Records what a widget tells its views. */
struct XRecordingControlListener : public XControlComponentListener
{
    void XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool enabled) override   { onlineEvents.push_back (enabled); }
    void XcontrolComponentValueChangedHandler (XBaseObject*) override                         { ++valueEvents; }

    std::vector<bool> onlineEvents;
    int valueEvents = 0;
};

/** A Pelmor DSP processor as the widgets see it: names its modules and may
    hold a project role. */
class XTestBindingDevice : public XGenericDevice,
                           public XDSPBaseDevice
{
public:
    XTestBindingDevice() : XGenericDevice (nullptr) {}

    bool XisPelmorDSPDevice() override                                        { return true; }
    bool XisDSPDevice() override                                              { return true; }
    bool XgetProjectRole (KavrelProjectOptionComponent role) override         { return roles[role]; }
    void XsetProjectRole (KavrelProjectOptionComponent role, bool held) override   { roles[role] = held; }

    juce::String XgetDSPModuleName (juce::uint16 moduleID) override
    {
        return "Module" + juce::String (moduleID);
    }

    juce::String XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameterID) override
    {
        return "Param" + juce::String (moduleID) + "." + juce::String ((int) parameterID);
    }

    void XgetDSPModuleParameterRange (juce::uint16, juce::uint8, double&, double&, int&, int&, juce::String&) override {}
    bool XhasPresetDefined (juce::uint16) override                                    { return false; }
    bool Xcheck3rdPartyControlConfigName (juce::String&) override                     { return true; }
    int Xget3rdPartyControlConfigCount() override                                     { return 0; }
    bool Xset3rdPartyControlConfig (int, juce::uint16, juce::String&) override        { return false; }
    bool Xremove3rdPartyControlConfig (int, juce::uint16) override                    { return false; }
    void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>&) override {}

    bool roles[2] {};
};

/** Adds a device named name with component id id to project. */
XTestBindingDevice& XaddBindingDevice (XProjectContainer& project, juce::uint16 id, const juce::String& name);

/** A value table: display-raw 1 maps to 16 and back. */
struct XTestValueTable : public XGenericValueLookup
{
    int XgetNumberOfDecimals() const override                          { return 0; }
    bool XlookupDSPValue (int ui, int& dsp) const override              { if (ui != 1) return false; dsp = 16; return true; }
    bool XlookupUIValue (int dsp, int& ui) const override               { if (dsp != 16) return false; ui = 1; return true; }
    bool XlookupDisplayText (int, juce::String&) const override         { return false; }
    bool XlookupUIValueForDisplayNumber (int, int, int&) const override { return false; }
};
