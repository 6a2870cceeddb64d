#pragma once

#include <model/controls/XDSPProxySeam.h>

#include <vector>

//==============================================================================
/** The live proxy an IO block talks to, as the device side leaves it: online
    or not, a device value or not. Records what the block hands it. */
struct XCTLTestProxy : public XDSPProxyHandle
{
    bool XisProxyOnline() const override            { return online; }
    bool XisValueReceived() const override          { return received; }
    juce::var XcopyProxyValue() override            { ++copies; return value; }
    void XreadProxyDSPValueFromNetwork() override   {}
    XDSPParameterID* XgetParameterID() override     { return nullptr; }

    bool XupdateNetwork (juce::var& newValue, bool force, int) override
    {
        sent.push_back (newValue);
        forced = forced || force;
        return true;
    }

    /** A value arrives from the device. */
    void report (const juce::var& newValue)        { value = newValue; received = true; }

    bool online = true;
    bool received = false;
    bool forced = false;
    int copies = 0;
    juce::var value;
    std::vector<juce::var> sent;
};
