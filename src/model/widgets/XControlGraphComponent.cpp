/*
 * Keeps the raw value and display text of every band a graph draws, and moves changes between the
 * graph's listeners and either the device proxies or the offline module.
 * xexpandDSPParameterBasedOnBand builds the parameter bindings from the first entry of
 * parameterIDs and the type's link in graphIDs, filling bindings, bands and the type's key set
 * together; a proxy, once attached, sits at the same index as its binding. valuePathMode picks the
 * path: 0 works on the offline module's current values, 1 sends through the proxies. Expanding a
 * type drops its proxies, so attaching has to come after it. Incoming values are matched to bands
 * by parameter key, and listeners hear of a type only when one of its bands changed, except on a
 * full refresh.
 */
#include "XControlGraphComponent.h"
#include "XControlWidgetRules.h"

#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/parameters/XDisplayDecimals.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/compilable/XDSPComponentEditingAttributes.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/dsp/XModulePreset.h>

namespace
{
    const char* const noParameterText
        = "XControlGraphComponent::xexpandDSPParameterBasedOnBand: NO Control Parameter detected! ignore controlling of graph";

    constexpr juce::uint8 controlGraphComponentAllChannels = 255;

    /** The channel under which the module keeps the values of parameter: 255
        for one it shares across its channels, otherwise the channel of the
        graph's own binding (its strip), the first channel when that binding
        names none. A parameter the library does not know stays at the
        binding's channel. */
    const XParameterDefinition* controlGraphComponentParameter (const juce::String& moduleName, int parameter)
    {
        // The result is null both when the name does not lead to a DSP module definition and when
        // the module gives no such parameter; callers treat the two alike.
        auto* module = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (moduleName));
        return module != nullptr ? module->XgetParameter (parameter) : nullptr;
    }

    juce::uint8 controlGraphComponentChannelOf (const juce::String& moduleName, int parameter, juce::uint8 anchorChannel)
    {
        auto* definition = controlGraphComponentParameter (moduleName, parameter);

        if (definition == nullptr)
            return anchorChannel;

        // With the graph bound to channel 3, a parameter held per channel stays at 3 and one held
        // by the module goes to 255. With the graph bound to 255, the per-channel one falls back
        // to channel 0, since 255 names no single channel.
        switch (definition->XgetDuplicatePolicy())
        {
            case XParameterDefinition::XDUP_MODULE:
            case XParameterDefinition::XDUP_AUX:          return controlGraphComponentAllChannels;
            case XParameterDefinition::XDUP_AUX_CHNL0:    return 0;
            case XParameterDefinition::XDUP_CHANNEL:
            case XParameterDefinition::XDUP_CHANNEL_AUX:  return anchorChannel == controlGraphComponentAllChannels ? (juce::uint8) 0 : anchorChannel;
            case XParameterDefinition::XDUP_NONE:         break;
        }

        return anchorChannel;
    }

    /** Whether the module holds parameter once for its channel or for
        itself (at aux 0), not once a band: the graph's every band then reads
        and writes that one place. A parameter the library does not know is
        taken as held a band. */
    bool controlGraphComponentHeldOnce (const juce::String& moduleName, int parameter)
    {
        auto* definition = controlGraphComponentParameter (moduleName, parameter);
        // XDUP_AUX and XDUP_CHANNEL_AUX are not in this test: their values differ from band to
        // band, so each band keeps its own aux number.
        const auto policy = definition != nullptr ? definition->XgetDuplicatePolicy() : XParameterDefinition::XDUP_NONE;
        return policy == XParameterDefinition::XDUP_MODULE || policy == XParameterDefinition::XDUP_CHANNEL;
    }

    // A proxy counts as settled only when it is online and has received a value; being online
    // alone would let the graph show bands that still hold their initial numbers. A null proxy is
    // unsettled.
    bool isSettled (const XDSPProxyHandle* proxy)
    {
        return proxy != nullptr && proxy->XisProxyOnline() && proxy->XisValueReceived();
    }

    // Undoes what xattachGraphProxies did for one proxy: both listener registrations and one count
    // of use. The caller checks for null first.
    void leave (XDSPProxyHandle* proxy, juce::ChangeListener* changes, juce::ActionListener* actions)
    {
        proxy->removeChangeListener (changes);
        proxy->removeActionListener (actions);

        // fetch_sub gives the count before the subtraction, so 1 means this was the last user.
        // With two users it gives 2, the count stays at 1 and no cleanup is asked for. Setting 0
        // afterwards keeps the count from resting below zero.
        if (proxy->userCount.fetch_sub (1) <= 1)
        {
            proxy->userCount = 0;
            XDSPProxyHandle::C_needDSPProxyCleanup = true;
        }
    }
}

//==============================================================================
template <class Visitor>
void XControlGraphComponent::xforEachBinding (Visitor&& visit)
{
    // Goes by type, then role, then band. The visitor may change a binding but must not add or
    // remove any, as the arrays are being walked.
    for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
        for (int r = 0; r < C_numRoles; ++r)
            for (auto* binding : roles[(size_t) t][(size_t) r].bindings)
                visit (*binding);
}

XControlGraphComponent::~XControlGraphComponent()
{
    // The proxies hold this object as a listener, so it has to leave them before its members go.
    // Within a destructor the call reaches this class's own override, which detaches the base's
    // proxies and then the graph's.
    xdetachAllDSPProxy();
    xclearGraphDSPParameters();
}

void XControlGraphComponent::XobjectInitialize()
{
    // Proxies are left before the bindings they were fetched for are cleared, and both before the
    // base resets its own state.
    bandCounts.fill (0);
    xclearGraphDSPProxys();
    xclearGraphDSPParameters();

    XControlBaseComponent::XobjectInitialize();

    onlineReady = false;
}

void XControlGraphComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* graph = XControlWidgetRules::XcloneTarget<XControlGraphComponent> (target, "XControlGraphComponent::XobjectClone: Invalid object type!");

    if (graph == nullptr)
        return;

    // Cloning onto itself must stop here, as expanding would throw away the bindings and values in
    // use.
    if (graph == this)
        return;

    // The band counts go across even when copy is false; the bindings are rebuilt only for a copy.
    graph->bandCounts = bandCounts;

    if (! copy)
        return;

    // The target builds its own bindings from its own links, so the two graphs share none. Types
    // without a link or with no bands are passed over, and no proxy is attached in this step.
    for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
        if (graph->graphIDs[(size_t) t] != nullptr && graph->graphIDs[(size_t) t]->numOfBand > 0)
            graph->xexpandDSPParameterBasedOnBand (t);
}

bool XControlGraphComponent::XloadXML (juce::XmlElement* element)
{
    const bool result = XControlBaseComponent::XloadXML (element);

    if (! result)
        return false;

    // The loaded link is the source of the band count here, taken as it stands without going
    // through XbandCountFor.
    for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
    {
        const auto& link = graphIDs[(size_t) t];

        if (link != nullptr && link->numOfBand > 0)
        {
            bandCounts[(size_t) t] = link->numOfBand;
            xexpandDSPParameterBasedOnBand (t);
        }
    }

    // Has to follow the loop, because each expansion detaches the proxies of its type. Its result
    // is not passed on: a load succeeds even when a proxy cannot be obtained.
    xremapAllDSPProxy();
    return result;
}

//==============================================================================
juce::uint8 XControlGraphComponent::XbandCountFor (int type, int requested) noexcept
{
    // Turns a requested count into one the type can hold. A request of 12 gives 8 bands for type
    // 0, 12 for type 7, 10 for types 8 and 9, and 1 for the rest; a request of 0 gives 1, or 10
    // for type 7. Callers pass a count that is not negative, as types 0, 8 and 9 set no lower
    // bound.
    switch (type)
    {
        case 0:             return (juce::uint8) (requested == 0 ? 1 : juce::jmin (requested, 8));
        case 7:             return (juce::uint8) juce::jlimit (10, 31, requested);
        case 8: case 9:     return (juce::uint8) (requested == 0 ? 1 : juce::jmin (requested, 10));
        default:            return 1;
    }
}

void XControlGraphComponent::XsetNumberOfFrequencyBand (juce::uint8 bands)
{
    // Each type gets its own count from the one request. The links must carry it before the
    // expansion below, which reads numOfBand from the link and not from bandCounts.
    for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
    {
        const auto count = XbandCountFor (t, bands);
        bandCounts[(size_t) t] = count;

        if (auto& link = graphIDs[(size_t) t])
            link->numOfBand = count;
    }

    // Without a first parameter there is no device or channel to derive bindings from, so the new
    // counts are kept but the existing bindings stay as they are.
    if (! parameterIDs.isEmpty() && parameterIDs.getFirst() != nullptr)
    {
        xclearGraphDSPProxys();
        xclearGraphDSPParameters();

        for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
            xexpandDSPParameterBasedOnBand (t);
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, noParameterText);
    }

    sendChangeMessage();
}

void XControlGraphComponent::XnumOfFrequencyBandUpdatedHandler (unsigned int bands)
{
    // The limit comes before the narrowing cast: 300 becomes 255, where a bare cast would wrap it
    // to 44, and 256 would wrap to 0.
    XsetNumberOfFrequencyBand ((juce::uint8) juce::jmin (bands, 255u));
    // Rebuilt bands start empty, so all of them are read again from the offline module. With the
    // second argument true the key of 0 is not looked at.
    XcurrentValueUpdatedHandler (0, true);
}

//==============================================================================
void XControlGraphComponent::xclearGraphType (int type)
{
    for (auto& role : roles[(size_t) type])
    {
        // Bindings and bands are emptied together, since the rest of the class uses one index for
        // both. The key set goes too, or keys of removed bindings would still match incoming
        // updates.
        role.bindings.clear();
        role.bands.clear();
        role.definition = nullptr;
    }

    keySets[(size_t) type].clear();
}

void XControlGraphComponent::xclearGraphDSPParameters()
{
    for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
        xclearGraphType (t);
}

void XControlGraphComponent::xdetachGraphProxies (int type)
{
    for (auto& role : roles[(size_t) type])
    {
        for (auto* proxy : role.proxies)
            if (proxy != nullptr)
                leave (proxy, this, this);

        // The list is emptied once its proxies are left, so a second detach finds nothing and
        // cannot lower a user count twice.
        role.proxies.clear();
    }
}

void XControlGraphComponent::xclearGraphDSPProxys()
{
    for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
        xdetachGraphProxies (t);
}

// Rebuilds one type from scratch. Every stored value of the type is lost, and its proxies stay
// detached until xattachGraphProxies runs again.
void XControlGraphComponent::xexpandDSPParameterBasedOnBand (int type)
{
    if (type < 0 || type >= XCONTROL_GRAPH_TYPE_COUNT)
        return;

    if (parameterIDs.isEmpty() || parameterIDs.getFirst() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, noParameterText);
        return;
    }

    // Clearing comes before the link is looked at, so a type with a null or mismatched link ends
    // up empty and does not keep bindings of an earlier link.
    xclearGraphType (type);
    xdetachGraphProxies (type);

    auto* first = parameterIDs.getFirst();
    auto* anchor = dynamic_cast<XDSPKavrelParameterID*> (first);
    // The first parameter lends its device type and process type to every binding; when it is
    // another kind of parameter ID, type 0 and DSP processing stand in.
    const int dspType = anchor != nullptr ? anchor->dspType : 0;
    const auto processType = anchor != nullptr ? anchor->processType : XPELMOR_PROCESS_DSP;

    const auto& link = graphIDs[(size_t) type];

    if (link == nullptr)
        return;

    if (link->graphType != type)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlGraphComponent->xexpandDSPParameterBasedOnBand: Invalid mismatch graphType:"
                                       + juce::String (link->graphType));
        return;
    }

    const bool sharedAddress = type == 8 || type == 9;
    const auto anchorChannel = first->XgetDSPChannelID();
    // The smallest of three limits wins: the type's maximum, the link's count and the size of the
    // band storage. A link with 0 bands yields no bindings.
    const int bandLimit = juce::jmin ((int) XControlGraphID::C_maxNumOfBand[type], (int) link->numOfBand, C_maxBands);

    for (int r = 0; r < C_numRoles; ++r)
    {
        // A role is left without bindings or bands when the type has no use for it or the link
        // gives it a negative parameter number. Later loops then run zero times over it.
        if (XControlGraphID::C_graphTypeValueParam[type][r] == 0 || link->paramIDs[r] < 0)
            continue;

        auto& role = roles[(size_t) type][(size_t) r];
        const auto channel = controlGraphComponentChannelOf (link->moduleDefinitionName, link->paramIDs[r], anchorChannel);

        // A graphic equalizer's bypass, named at each band's aux, named places
        // the module does not hold: online they never had a value, and the
        // graph stayed covered as unavailable.
        const bool oneAddress = sharedAddress || controlGraphComponentHeldOnce (link->moduleDefinitionName, link->paramIDs[r]);

        for (int band = 0; band < bandLimit; ++band)
        {
            auto* binding = new XDSPKavrelParameterID();
            binding->XsetDevicePhysicalID (first->XgetDevicePhysicalID());
            binding->XsetDeviceProjectPermID (first->XgetDeviceProjectPermID());
            binding->XsetDSPModType (first->XgetDSPModType());
            binding->XsetModulePermID (link->moduleID);
            binding->XsetModuleDefinitionName (link->moduleDefinitionName);
            binding->XsetDSPChannelID (channel);
            // For a parameter held per band, band 3 is addressed at aux 3. For one held once,
            // every band gets aux 0 and so the same address.
            binding->XsetDSPAuxID ((juce::uint8) (oneAddress ? 0 : band));
            binding->XsetDSPParamID ((juce::uint8) link->paramIDs[r]);

            // These two fields are written directly, so the cached control string has to be marked
            // stale by hand.
            if (dspType != binding->dspType || processType != binding->processType)
            {
                binding->dspType = dspType;
                binding->processType = processType;
                binding->controlStringStale = true;
            }

            // Both keys are made only after the whole address is set, since they are derived from
            // it. The parameter key also goes into the type's key set, which lets an update skip
            // types it does not concern.
            binding->XregenerateProxyKey();
            const int key = binding->XregenerateParamKey();
            role.bindings.add (binding);
            role.bands.emplace_back();
            keySets[(size_t) type].add (key);

            // All bands of a role use the same parameter number, so looking up the definition
            // once, at the first band, serves the whole role. It stays null when the lookup gives
            // no DSP parameter definition.
            if (band == 0)
                role.definition = dynamic_cast<XDSPParameterDefinition*> (xobtainDSPParameterCache (binding));
        }
    }
}

//==============================================================================
void XControlGraphComponent::xdetachAllDSPProxy()
{
    XControlBaseComponent::xdetachAllDSPProxy();
    xclearGraphDSPProxys();
}

// True also when no proxy is attached at all, as there is then nothing to wait for.
bool XControlGraphComponent::xallGraphProxiesSettled() const
{
    for (const auto& type : roles)
        for (const auto& role : type)
            for (auto* proxy : role.proxies)
                if (! isSettled (proxy))
                    return false;

    return true;
}

bool XControlGraphComponent::xattachGraphProxies (bool retarget, juce::int64 device)
{
    // Leaving the old proxies first keeps a repeated remap from adding to the lists and counting
    // this graph twice as a user.
    xdetachAllDSPProxy();

    auto* seam = XDSPProxySeam::XgetSeam();

    // Without a seam there are no proxies to be had; the graph stays detached and this counts as
    // success.
    if (seam == nullptr)
        return true;

    for (auto& type : roles)
    {
        for (auto& role : type)
        {
            for (auto* binding : role.bindings)
            {
                // Retargeting writes the new device into the binding itself, so a later plain
                // remap goes to that device as well. The parameter key is made again before the
                // proxy is asked for with this binding.
                if (retarget)
                {
                    binding->XsetDevicePhysicalID ((juce::uint64) device);
                    binding->XregenerateParamKey();
                }

                auto* proxy = seam->XgetDSPProxyObject (retarget ? device : (juce::int64) binding->XgetDevicePhysicalID(), binding);

                // Stops at the first proxy that cannot be had. Those already attached are in their
                // role's list, so the next detach releases them. Nothing null is added, which
                // keeps proxy index and band index equal.
                if (proxy == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, "XControlGraphComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy");
                    return false;
                }

                proxy->addChangeListener (this);
                proxy->addActionListener (this);
                ++proxy->userCount;
                role.proxies.add (proxy);
            }
        }
    }

    // Values already held by the proxies are taken over first, so that listeners told of the
    // online state find current bands.
    XsynchronizeWithProxyDSPValue();
    onlineReady = xallGraphProxiesSettled();
    xnotifyOnlineStatus (onlineReady);
    return true;
}

bool XControlGraphComponent::xremapAllDSPProxy()
{
    return xattachGraphProxies (false, 0);
}

bool XControlGraphComponent::xremapAllDSPProxyToNewDevice (juce::int64 device, XDeviceGenericParameterID*)
{
    return xattachGraphProxies (true, device);
}

void XControlGraphComponent::XsynchronizeWithProxyDSPValue()
{
    // A null source means no single proxy reported, which makes the callback read every attached
    // proxy.
    changeListenerCallback (nullptr);
}

void XControlGraphComponent::XsynchronizeWithRemoteDSPValue()
{
    if (controlKind != 1)
        return;

    // Asks the device only for values still missing: an offline proxy is skipped, and one that has
    // its value is not read again.
    for (auto& type : roles)
        for (auto& role : type)
            for (auto* proxy : role.proxies)
                if (proxy != nullptr && proxy->XisProxyOnline() && ! proxy->XisValueReceived())
                    proxy->XreadProxyDSPValueFromNetwork();
}

//==============================================================================
void XControlGraphComponent::xstoreBandInteger (XGraphRole& role, XGraphBand& band, int value)
{
    // The raw value is kept even without a definition; only the display forms need its precision
    // and unit and otherwise stay as they were.
    band.value = value;

    if (role.definition == nullptr)
        return;

    band.displayValue = value / XDisplayDecimals::XpowerOfTen (role.definition->XgetPrecision());
    band.roundedDisplayValue = role.definition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (value);
    band.displayString = role.definition->XconvertRawValueToDisplayString (value) + role.definition->XgetUnit();
}

// Returns true only when the band changed, which callers use to decide on notifying. The indices
// are not checked here, so the caller must keep bandIndex within role.bands.
bool XControlGraphComponent::xstoreBandValue (int type, int roleIndex, int bandIndex, const juce::var& value)
{
    auto& role = roles[(size_t) type][(size_t) roleIndex];
    auto& band = role.bands[(size_t) bandIndex];

    if (roleIndex == C_binaryRole)
    {
        // A value that carries no binary data is treated as an empty block, so it clears a filled
        // band and leaves an empty one unchanged.
        const auto* bytes = value.getBinaryData();
        const juce::MemoryBlock empty;
        const auto& incoming = bytes != nullptr ? *bytes : empty;

        if (incoming == band.binaryValue)
            return false;

        band.binaryValue = incoming;

        if (role.definition != nullptr)
        {
            // A block of bytes has no single number to show, so the display forms are reset.
            band.displayValue = band.roundedDisplayValue = 0.0;
            band.displayString.clear();
        }

        return true;
    }

    const int raw = XModuleValue::XtoInt (value);

    if (raw == band.value)
        return false;

    xstoreBandInteger (role, band, raw);
    return true;
}

void XControlGraphComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (valuePathMode == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlGraphComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!");
        return;
    }

    auto* reporter = dynamic_cast<XDSPProxyHandle*> (source);

    if (reporter == nullptr)
    {
        for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
            for (int r = 0; r < C_numRoles; ++r)
            {
                auto& role = roles[(size_t) t][(size_t) r];
                // There may be fewer proxies than bands, for instance after an attach that stopped
                // early; the smaller count keeps both lookups in range.
                const int count = juce::jmin (role.proxies.size(), (int) role.bands.size());

                for (int b = 0; b < count; ++b)
                    if (auto* proxy = role.proxies.getUnchecked (b))
                        xstoreBandValue (t, r, b, proxy->XcopyProxyValue());
            }

        xnotifyGraphListeners (C_allGraphTypes);
        return;
    }

    // While the graph is ready, only the reporting proxy can end that, so checking it is enough.
    // While it is not, all proxies are checked: with two of three settled, the third one's report
    // makes the graph ready.
    const bool ready = isSettled (reporter) && (onlineReady || xallGraphProxiesSettled());

    // Listeners are told only when the state flips, not at every value.
    if (ready != onlineReady)
    {
        onlineReady = ready;
        xnotifyOnlineStatus (ready);
    }

    auto* id = reporter->XgetParameterID();

    if (id == nullptr)
        return;

    const int key = id->XgenerateParamKey();
    const auto value = reporter->XcopyProxyValue();

    // Types 8 and 9 give all their bands one address, so a value may belong
    // to several bands; each of them takes it.
    for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
    {
        if (! keySets[(size_t) t].contains (key))
            continue;

        bool changed = false;

        for (int r = 0; r < C_numRoles; ++r)
        {
            auto& bindings = roles[(size_t) t][(size_t) r].bindings;

            // The store call stands before the "|| changed" on purpose. The other way round, the
            // first changed band would short-circuit the rest and they would keep their old
            // values.
            for (int b = 0; b < bindings.size(); ++b)
                if (bindings.getUnchecked (b)->XgenerateParamKey() == key)
                    changed = xstoreBandValue (t, r, b, value) || changed;
        }

        if (changed)
            xnotifyGraphListeners (t);
    }
}

void XControlGraphComponent::XcurrentValueUpdatedHandler (unsigned int key, bool all)
{
    if (valuePathMode != 0 || offlineModule == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlGraphComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!");
        return;
    }

    // With a key, only bands bound to that key are read, and each type that changed is reported.
    // With all set, every band is read and listeners get one call for all types, even if nothing
    // changed.
    auto* values = offlineModule->XgetCurrentValues();

    if (values == nullptr)
        return;

    for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
    {
        if (! all && ! keySets[(size_t) t].contains ((int) key))
            continue;

        bool changed = false;

        for (int r = 0; r < C_numRoles; ++r)
        {
            auto& bindings = roles[(size_t) t][(size_t) r].bindings;

            for (int b = 0; b < bindings.size(); ++b)
            {
                const int bandKey = bindings.getUnchecked (b)->XgenerateParamKey();

                if (! all && bandKey != (int) key)
                    continue;

                // A key the module holds no value for leaves its band as it is.
                if (const auto* stored = values->XgetValue (bandKey))
                    changed = xstoreBandValue (t, r, b, stored->value) || changed;
            }
        }

        if (changed && ! all)
            xnotifyGraphListeners (t);
    }

    if (all)
        xnotifyGraphListeners (C_allGraphTypes);
}

//==============================================================================
void XControlGraphComponent::XupdateGraphNetworkDSPValue (int type, int roleIndex, int bandIndex, int value)
{
    // Takes a value edited in the graph: checks it, stores it in the band, then hands it to the
    // proxy or the offline module according to valuePathMode. The graph's own listeners are not
    // called directly from here.
    if (type < 0 || type >= XCONTROL_GRAPH_TYPE_COUNT || roleIndex < 0 || roleIndex >= C_numRoles)
        return;

    auto& role = roles[(size_t) type][(size_t) roleIndex];

    // A thumb of a band the graph does not have has no value to keep.
    if (bandIndex < 0 || bandIndex >= (int) role.bands.size())
        return;

    auto& band = role.bands[(size_t) bandIndex];

    // A crossover's crossing dragged past its neighbour stops at it.
    if (auto* module = offlineModule != nullptr ? offlineModule : lastOfflineModule; module != nullptr && bandIndex < role.bindings.size())
        if (auto* binding = role.bindings[bandIndex])
            value = module->XkeepCrossingInOrder (binding->XgetDSPModType(), binding->XgetDSPChannelID(), binding->XgetDSPAuxID(),
                                                  (juce::uint8) binding->XgetDSPParamID(), value);

    // Compared after the crossing limit has been applied: if a thumb is pushed on past a neighbour
    // and the limit gives back the stored value, nothing is sent, unless sendUnchanged asks for
    // it.
    if (value == band.value && ! sendUnchanged)
        return;

    // Stored before it is passed on. An echo of the same value from the proxy or the module then
    // finds the band unchanged and causes no second notification for it.
    xstoreBandInteger (role, band, value);

    if (valuePathMode == 1)
    {
        // A band without an attached proxy keeps its new value locally and sends nothing.
        if (bandIndex < role.proxies.size())
        {
            juce::var outgoing (value);
            role.proxies.getUnchecked (bandIndex)->XupdateNetwork (outgoing, sendUnchanged, -1);
        }

        return;
    }

    if (valuePathMode != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlGraphComponent->XupdateNetworkDSPValue: Invalid Data Value Mode");
        return;
    }

    auto* values = offlineModule != nullptr ? offlineModule->XgetCurrentValues() : nullptr;

    if (values == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlGraphComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode");
        return;
    }

    const int key = role.bindings.getUnchecked (bandIndex)->XgenerateParamKey();
    // Held in a local so that the listener loop and the modified mark below concern the same
    // module, even if a listener changes offlineModule meanwhile.
    auto* module = offlineModule;
    values->XsetValue (key, juce::var (value));

    auto& moduleListeners = module->moduleListeners;

    // Runs backwards and checks the index again, since a listener may remove itself or others
    // during its call.
    for (int i = moduleListeners.size(); --i >= 0;)
        if (i < moduleListeners.size())
            moduleListeners.getUnchecked (i)->XcurrentValueUpdatedHandler ((unsigned int) key, false);

    module->XpropagateParentModifiedState (true);
}

void XControlGraphComponent::XsetGraphEditingAttributes (double graphMax, double graphMin, int showMagnitude, int showPhase)
{
    if (offlineModule == nullptr)
        return;

    auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (offlineModule->editingAttributes.get());

    // The attributes are created on first use; when neither way gives the expected type, the
    // settings are not kept.
    if (attributes == nullptr)
        attributes = dynamic_cast<XDSPComponentEditingAttributes*> (offlineModule->XcreateEditingAttributes());

    if (attributes == nullptr)
        return;

    // Setting the same four values again returns here, so redrawing a graph with unchanged
    // settings does not mark the module as modified.
    if (attributes->graphMaximum == graphMax && attributes->graphMinimum == graphMin
        && attributes->showMagnitude == showMagnitude && attributes->showPhase == showPhase)
        return;

    attributes->graphMaximum = graphMax;
    attributes->graphMinimum = graphMin;
    attributes->showMagnitude = showMagnitude;
    attributes->showPhase = showPhase;
    offlineModule->XpropagateParentModifiedState (true);
}

//==============================================================================
void XControlGraphComponent::XupdateDSPParameterPhysicalDeviceID (const XDeviceIDMap& projectToPhysical, const XDeviceIDMap& allDevices,
                                                                  const XDeviceParameterMap& genericDevices,
                                                                  const XDeviceDSPTypeMap& deviceTypes)
{
    XControlBaseComponent::XupdateDSPParameterPhysicalDeviceID (projectToPhysical, allDevices, genericDevices, deviceTypes);

    xforEachBinding ([&projectToPhysical] (XDSPKavrelParameterID& binding)
    {
        const auto project = binding.XgetDeviceProjectPermID();

        // A binding with project ID 0 belongs to no project device and keeps its physical ID. The
        // return ends the visit of this binding only.
        if (project == 0)
            return;

        const auto found = projectToPhysical.find (project);
        // A project device missing from the map gets physical ID 0, so the binding does not go on
        // naming its former device. The proxy key is made again after the ID changes.
        binding.XsetDevicePhysicalID ((juce::uint64) (found != projectToPhysical.end() ? found->second : 0));
        binding.XregenerateProxyKey();
    });
}

void XControlGraphComponent::XupdateKavrelDSPParameterDSPDeviceType (int dspType)
{
    XControlBaseComponent::XupdateKavrelDSPParameterDSPDeviceType (dspType);

    xforEachBinding ([dspType] (XDSPKavrelParameterID& binding)
    {
        // The control string is marked stale only on a real change of type, while the proxy key is
        // made again in either case.
        if (binding.dspType != dspType)
        {
            binding.dspType = dspType;
            binding.controlStringStale = true;
        }

        binding.XregenerateProxyKey();
    });
}

void XControlGraphComponent::XsetDSPParameterDeviceProjectID (juce::uint16 id)
{
    XControlBaseComponent::XsetDSPParameterDeviceProjectID (id);
    xforEachBinding ([id] (XDSPKavrelParameterID& binding) { binding.XsetDeviceProjectPermID (id); });
}

void XControlGraphComponent::XsetDSPParameterModuleID (juce::uint16 id)
{
    XControlBaseComponent::XsetDSPParameterModuleID (id);

    // The links take the new module ID as well as the bindings; otherwise the next expansion,
    // which copies moduleID from the link, would bring the old one back.
    for (auto& link : graphIDs)
        if (link != nullptr)
            link->moduleID = id;

    xforEachBinding ([id] (XDSPKavrelParameterID& binding)
    {
        binding.XsetModulePermID (id);
        binding.XregenerateProxyKey();
    });
}

//==============================================================================
void XControlGraphComponent::XaddGraphListener (XControlGraphComponentListener* listener)
{
    // Adding a listener twice has no further effect, so it gets one call per change. It has to be
    // removed before it is destroyed, as notifying calls through the stored pointer.
    XaddListenerOnce (graphListeners, listener);
}

void XControlGraphComponent::XremoveGraphListener (XControlGraphComponentListener* listener)
{
    graphListeners.removeAllInstancesOf (listener);
}

void XControlGraphComponent::xnotifyGraphListeners (KavrelControlGraphType type)
{
    // Counting down with a second range check lets a listener remove itself or others while being
    // called.
    for (int i = graphListeners.size(); --i >= 0;)
        if (i < graphListeners.size())
            graphListeners.getUnchecked (i)->XcontrolGraphComponentValueChangedHandler (this, type);
}
