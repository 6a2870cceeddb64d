#pragma once

#include <proxy/dsp/XDSPProxy.h>

class XDSP3rdPartyParameterID;
class X3rdPartyService;

//==============================================================================
/**
    The DSP proxy of a third-party control string (object id 310002): a write
    puts the control's value into a copy of the parameter's write bytes (by
    its value format, at its value position), adds the checksum and sends the
    bytes over TCP or UDP through the third-party service's clients; a read
    sends the read bytes over TCP, waits for the reply and takes the value
    out of it with the read-result template.

    A parameter that is never read (READ_ENABLE false) counts as having its
    value from the start. UDP writes are not acknowledged and UDP reads are
    refused. The I/O mutex serialises this proxy's exchanges.

    Threads: reads and writes on pool threads.
*/
class XDSP3rdPartyProxy : public XDSPProxy
{
public:
    /** Its exchanges go through service's clients; service must outlive it. */
    explicit XDSP3rdPartyProxy (X3rdPartyService& service);
    ~XDSP3rdPartyProxy() override;

    void XinitializeDSPProxyObject (XDSPParameterID* id) override;

    XDeviceID* XgetDeviceIDCache() override          { return nullptr; }
    void XclearDeviceIDCache() override              { deviceIDCache = nullptr; }

    /** Puts value into data as the parameter's value format says (1 decimal
        text, 2 32-bit, 3 16-bit, 4 8-bit big-endian, 5 base-96 text) at its
        WRITE_VALUE_START and WRITE_VALUE_LENGTH. False when the format and
        the length do not fit together (2, 3, 4 with another length, or a
        format above 5): nothing is inserted and no checksum belongs on it.
        A value that does not fit before the end bytes leaves data unchanged
        and answers true. */
    static bool XinsertValue (const XDSP3rdPartyParameterID& parameter, juce::MemoryBlock& data, int value);

    /** The write bytes with value and checksum as a write sends them; false
        when nothing may be sent. */
    static bool XbuildWriteMessage (const XDSP3rdPartyParameterID& parameter, int value, juce::MemoryBlock& data);

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;

private:
    XDSP3rdPartyParameterID* xparameter() const;

    X3rdPartyService& service;
    juce::CriticalSection ioMutex;

    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyProxy)
};

//==============================================================================
/**
    One try-out of a third-party parameter for the control screens, on its
    own thread ("3rdPartyTest_Processor"): send the write bytes once (1), the
    read bytes once (0), or test whether a TCP connection to the device opens
    (any other kind). It leaves what it sent and what came back in the
    parameter's last-sent and last-received blocks, and the connection test's
    outcome in its status (2 connected, 3 failed), each written whole under
    the parameter's test lock so that a screen never sees half an update.
*/
class XDSP3rdPartyTestProcessor : public juce::Thread
{
public:
    /** kind 0 read, 1 write, other connection test; parameter not owned.
        The exchanges go through service's clients; service must outlive
        the thread. */
    XDSP3rdPartyTestProcessor (int kind, XDSP3rdPartyParameterID* parameter, X3rdPartyService& service);

    /** As above, through the process's third-party service. */
    XDSP3rdPartyTestProcessor (int kind, XDSP3rdPartyParameterID* parameter);
    ~XDSP3rdPartyTestProcessor() override;

    void run() override;

    /** Guards the test fields of every parameter under test. */
    static juce::CriticalSection C_testLock;

private:
    void xwriteTest();
    void xreadTest();
    void xconnectionTest();

    const int kind;
    XDSP3rdPartyParameterID* parameter;
    X3rdPartyService& service;

    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyTestProcessor)
};
