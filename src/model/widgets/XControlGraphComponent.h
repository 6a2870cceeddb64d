#pragma once

#include <base/parameters/XDSPKavrelParameterID.h>
#include <model/controls/XControlBaseComponent.h>

#include <array>
#include <vector>

class XDSPParameterDefinition;

//==============================================================================
/**
    What the graph view is told besides the common control messages: the
    values of one graph type changed (type 10: all types). Message thread.
*/
class XControlGraphComponentListener
{
public:
    virtual ~XControlGraphComponentListener() = default;

    virtual void XcontrolGraphComponentValueChangedHandler (XBaseObject* widget, KavrelControlGraphType type) = 0;
};

//==============================================================================
/**
    The response graph of a DSP module on a control panel: bands with gain,
    frequency and bandwidth, single-band filters, a graphic equaliser of up
    to 31 bands and two kinds with fixed parameter sets.

    The widget's own bindings only anchor it (device, module type, process
    type). From each graph link (one per graph type, graphIDs) it builds a
    parameter set of its own: per type t, role r and band b a graph binding,
    while online its proxy, and the last known value with its display forms.
    Roles 0 to 6 are the link's gain, frequency, band, slope, angle, bypass
    and filter-type ids; 7 to 10 the four fixed ids of type 8; 11 type 9's
    binary parameter; 12 and 13 a crossover band's polarity and mute. The base's own proxies stay empty.

    A graph binding sits on the channel under which the module keeps that
    parameter: 255 for a parameter the module shares across its channels,
    otherwise the channel of the widget's own first binding (the strip it was
    expanded for; the first channel when that binding names none).

    A value arriving for a key updates every band carrying it: types 8 and 9
    give every band aux 0, so their bands share one address and one proxy.

    Message thread only; the proxies are shared with pool threads as for
    every control.
*/
class XControlGraphComponent : public XControlBaseComponent
{
public:
    XControlGraphComponent() = default;

    /** Leaves every proxy and deletes the graph bindings. */
    ~XControlGraphComponent() override;

    static constexpr int C_numRoles = XControlGraphID::XGRAPH_PARAM_COUNT;
    static constexpr int C_maxBands = 32;
    /** The role carried as binary data (graph type 9). */
    static constexpr int C_binaryRole = 11;
    /** The graph type that stands for all types in a notification. */
    static constexpr KavrelControlGraphType C_allGraphTypes = 10;

    //==============================================================================
    void XobjectInitialize() override;
    /** The base clone (bindings and links), the band counts, and with copy
        the target expanded for every type whose link has bands. */
    void XobjectClone (XBaseObject* target, bool copy) override;
    /** The base reader, then every type with bands expanded and the proxies
        attached. The base's result. */
    bool XloadXML (juce::XmlElement* element) override;

    //==============================================================================
    /** Sets every link's band count (and the widget's) by the type's rule:
        type 0 1 to 8, types 1 to 6 one, type 7 10 to 31, types 8 and 9 1 to
        10; then re-expands every type when the widget has a binding. No
        proxies are attached here; a change message follows. */
    void XsetNumberOfFrequencyBand (juce::uint8 bands);

    /** Rebuilds the graph bindings of type from its link (logged when the
        widget has no binding or the link sits in another type's slot): one
        a band and role, at the band's aux, or at aux 0 for every band where
        the module holds the role's parameter once a channel or once (and for
        the FIR types). */
    void xexpandDSPParameterBasedOnBand (int type);

    void xclearGraphDSPParameters();
    void xclearGraphDSPProxys();

    /** A thumb edit: stores value for band of (type, role) and sends it to
        the band's proxy (online) or into the module's current values. */
    void XupdateGraphNetworkDSPValue (int type, int role, int band, int value);

    /** Stores the graph's range and curve switches in the offline module's
        editing attributes; the module is modified only when one changed. */
    void XsetGraphEditingAttributes (double graphMax, double graphMin, int showMagnitude, int showPhase);

    //==============================================================================
    void XupdateDSPParameterPhysicalDeviceID (const XDeviceIDMap& projectToPhysical, const XDeviceIDMap& allDevices,
                                              const XDeviceParameterMap& genericDevices,
                                              const XDeviceDSPTypeMap& deviceTypes) override;
    /** Reaches every graph binding, attached or not. */
    void XupdateKavrelDSPParameterDSPDeviceType (int dspType) override;
    void XsetDSPParameterDeviceProjectID (juce::uint16 id) override;
    void XsetDSPParameterModuleID (juce::uint16 id) override;

    //==============================================================================
    void XsynchronizeWithProxyDSPValue() override;
    void XsynchronizeWithRemoteDSPValue() override;
    void xdetachAllDSPProxy() override;
    /** Without a proxy seam (no network layer) nothing is attached and the
        answer is true. */
    bool xremapAllDSPProxy() override;
    bool xremapAllDSPProxyToNewDevice (juce::int64 device, XDeviceGenericParameterID* attributes) override;

    /** A proxy's change (message thread); null refreshes every band. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void XcurrentValueUpdatedHandler (unsigned int key, bool all) override;
    void XnumOfFrequencyBandUpdatedHandler (unsigned int bands) override;

    //==============================================================================
    void XaddGraphListener (XControlGraphComponentListener* listener);
    void XremoveGraphListener (XControlGraphComponentListener* listener);

    //==============================================================================
    /** The last known value of one band and its display forms. */
    struct XGraphBand
    {
        int value = 0;                  ///< raw
        double displayValue = 0.0;
        double roundedDisplayValue = 0.0;
        juce::String displayString;     ///< the definition's text and unit
        juce::MemoryBlock binaryValue;  ///< the binary role only
    };

    /** What the widget keeps per (type, role): one band entry per graph
        binding, so a type with no link costs nothing. */
    struct XGraphRole
    {
        juce::OwnedArray<XDSPKavrelParameterID> bindings;   ///< one per band
        juce::Array<XDSPProxyHandle*> proxies;              ///< not owned; while online
        std::vector<XGraphBand> bands;                      ///< parallel to bindings
        XDSPParameterDefinition* definition = nullptr;      ///< band 0's, the library's
    };

    const XGraphRole& XgetGraphRole (int type, int role) const  { return roles[(size_t) type][(size_t) role]; }
    const juce::SortedSet<int>& XgetGraphKeys (int type) const  { return keySets[(size_t) type]; }
    juce::uint8 XgetNumberOfBands (int type) const noexcept     { return bandCounts[(size_t) type]; }

    /** The band count type takes for a requested count. */
    static juce::uint8 XbandCountFor (int type, int requested) noexcept;

private:
    void xclearGraphType (int type);
    void xdetachGraphProxies (int type);
    bool xattachGraphProxies (bool retarget, juce::int64 device);
    bool xallGraphProxiesSettled() const;
    bool xstoreBandValue (int type, int role, int band, const juce::var& value);
    void xstoreBandInteger (XGraphRole& role, XGraphBand& band, int value);
    void xnotifyGraphListeners (KavrelControlGraphType type);
    template <class Visitor> void xforEachBinding (Visitor&& visit);

    std::array<std::array<XGraphRole, C_numRoles>, XCONTROL_GRAPH_TYPE_COUNT> roles;
    std::array<juce::SortedSet<int>, XCONTROL_GRAPH_TYPE_COUNT> keySets;
    std::array<juce::uint8, XCONTROL_GRAPH_TYPE_COUNT> bandCounts {};
    juce::Array<XControlGraphComponentListener*> graphListeners;   // not owned

    JUCE_DECLARE_NON_COPYABLE (XControlGraphComponent)
};
