#pragma once

#include <dante/XDanteBase.h>
#include <dante/XDanteRequestSlots.h>

#include <dante/kit/conmon/conmon_audinate.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

//==============================================================================
/** An Audinate status body written field by field, big-endian. */
struct XDanteStatusBody
{
    // Starts zeroed, so whatever a builder does not write is sent as zero.
    conmon_message_body_t body {};
    juce::uint16 size = 0;

    // The size given is the length that is delivered or printed as hex. The writers do not check
    // against it, so a builder has to compute it to cover its last field.
    XDanteStatusBody (juce::uint16 version, juce::uint16 type, juce::uint16 bodySize) : size (bodySize)
    {
        u16 (0, version).u16 (2, type);
    }

    // Takes 32 bits and keeps the low 16, so that u32 can pass its halves. Returning the object is
    // what lets the builders chain their writes.
    XDanteStatusBody& u16 (int at, juce::uint32 v)   { body.data[at] = (juce::uint8) (v >> 8); body.data[at + 1] = (juce::uint8) v; return *this; }
    // The high half goes first: 0x01020003 at offset 12 fills bytes 12 to 15 with 01 02 00 03.
    XDanteStatusBody& u32 (int at, juce::uint32 v)   { u16 (at, v >> 16); return u16 (at + 2, v & 0xFFFF); }
    // Copies in memory order without swapping, which suits MAC addresses and text ids; integers go
    // through u16 and u32.
    XDanteStatusBody& bytes (int at, const void* p, int n) { std::memcpy (body.data + at, p, (size_t) n); return *this; }
    // The terminating zero is copied as well, so a text takes one byte more than its length.
    XDanteStatusBody& text (int at, const char* t)   { return bytes (at, t, (int) std::strlen (t) + 1); }

    /** Interface status: one 28-byte record per entry. */
    static XDanteStatusBody interfaces (std::vector<std::array<juce::uint8, 6>> macs, juce::uint16 flags = 1,
                                        juce::uint32 ipBase = 0x0A000001)
    {
        // Two interfaces give 12 + 2 * 28 = 68 bytes, with the second record at offset 40.
        XDanteStatusBody b (0x0726, 0x0011, (juce::uint16) (12 + 28 * macs.size()));
        b.u16 (8, (juce::uint32) macs.size());

        for (size_t i = 0; i < macs.size(); ++i)
        {
            const int at = 12 + 28 * (int) i;
            // Entry i gets the address ipBase + i, so that the interfaces of one message differ.
            // The layer's tests read flags 1 as link up with DHCP on, and flags 3 as DHCP off.
            b.u32 (at, 1000).u16 (at + 4, flags).bytes (at + 6, macs[i].data(), 6)
             .u32 (at + 12, ipBase + (juce::uint32) i).u32 (at + 16, 0xFFFFFF00).u32 (at + 20, 0x0A0000FE).u32 (at + 24, 0x0A000001);
        }

        return b;
    }

    static XDanteStatusBody ifstats (std::vector<std::array<juce::uint32, 4>> values, juce::uint16 flags = 0)
    {
        // A 12-byte head and 24 bytes an entry: three entries take 84 bytes. The four values fill
        // the first 16 bytes of an entry and the flags stand at 18.
        XDanteStatusBody b (0x0200, 0x0040, (juce::uint16) (12 + 24 * values.size()));
        b.u16 (8, (juce::uint32) values.size());

        for (size_t i = 0; i < values.size(); ++i)
        {
            const int at = 12 + 24 * (int) i;
            b.u32 (at, values[i][0]).u32 (at + 4, values[i][1]).u32 (at + 8, values[i][2]).u32 (at + 12, values[i][3]).u16 (at + 18, flags);
        }

        return b;
    }

    static XDanteStatusBody manufacturer (const char* maker, const char* model, juce::uint32 version)
    {
        // The maker text at 52 and the model text at 180 have 128 bytes each, up to the version at
        // 308, so either may have 127 characters and its zero.
        XDanteStatusBody b (0x0726, 0x00C0, 312);
        b.bytes (8, "KAVRELMF", 8).bytes (16, "MODEL001", 8).u32 (308, version);

        // A null pointer leaves the field zeroed, which the receiver sees as an empty text.
        if (maker != nullptr) b.text (52, maker);
        if (model != nullptr) b.text (180, model);
        return b;
    }

    static XDanteStatusBody versions (juce::uint32 software, juce::uint32 softwareBuild, const char* model)
    {
        XDanteStatusBody b (0x0726, 0x0060, 96);
        return b.u32 (8, software).u32 (12, 0x01020003).u32 (28, 0x11).u32 (40, softwareBuild).u32 (44, 7).text (64, model);
    }

    /** Sample-rate (0x80) or encoding (0x82) status. */
    static XDanteStatusBody list (juce::uint16 type, juce::uint32 current, std::vector<juce::uint32> available)
    {
        // The values start at offset 16, so three of them give 28 bytes; their number stands at 10
        // and the current value at 12.
        XDanteStatusBody b (0x0726, type, (juce::uint16) (16 + 4 * available.size()));
        b.u32 (12, current).u16 (8, 16).u16 (10, (juce::uint32) available.size());

        for (size_t i = 0; i < available.size(); ++i)
            b.u32 (16 + 4 * (int) i, available[i]);

        return b;
    }

    /** Clocking (version 1 layout): ports from 24, state first. */
    static XDanteStatusBody clocking (juce::uint16 servo, std::vector<juce::uint16> ports)
    {
        // Each port takes four bytes, of which the state fills the first two and the rest stays
        // zero.
        XDanteStatusBody b (0x0100, 0x0020, (juce::uint16) (24 + 4 * ports.size()));
        b.u16 (10, servo).u32 (16, 5).u16 (20, (juce::uint32) ports.size());
        b.body.data[14] = 1;

        for (size_t i = 0; i < ports.size(); ++i)
            b.u16 (24 + 4 * (int) i, ports[i]);

        return b;
    }

    /** A change notice: the 8-byte header alone. */
    static XDanteStatusBody change (juce::uint16 type)   { return XDanteStatusBody (0x0726, type, 8); }

    // Prints the first size bytes, two digits each and high digit first, so an 8-byte change
    // notice gives 16 characters.
    std::string hex() const
    {
        static const char digits[] = "0123456789abcdef";
        std::string out;

        for (int i = 0; i < size; ++i)
        {
            out += digits[body.data[i] >> 4];
            out += digits[body.data[i] & 15];
        }

        return out;
    }
};

//==============================================================================
/** Everything the network listeners hear, as text lines, under a lock. */
class XDanteNetworkRecorder : public XDanteNetworkListener
{
public:
    void add (const juce::String& line)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        lines.push_back (line);
    }

    // Returns a copy, so that callers can walk the lines without holding the lock while callbacks
    // keep adding.
    std::vector<juce::String> all() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return lines;
    }

    // Repeated lines count again, and "online " matches a device going offline as well, since that
    // line ends in 0 instead of being worded differently.
    int count (const juce::String& prefix) const
    {
        int n = 0;

        for (auto& line : all())
            n += line.startsWith (prefix) ? 1 : 0;

        return n;
    }

    // Compares whole lines. Lines stay once recorded, so this tells that something was reported at
    // some time, not that it still holds.
    bool has (const juce::String& line) const
    {
        for (auto& l : all())
            if (l == line)
                return true;

        return false;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        lines.clear();
    }

    void XdeviceOnlineStatusUpdateHandler (const juce::String& n, bool online) override
    { add ("online " + n + " " + juce::String ((int) online)); }
    // An empty version leaves two spaces in a row before the id, and expected lines have to
    // contain them.
    void XdeviceIdentityUpdateHandler (const juce::String& n, const juce::String& vendor, juce::uint64 mf, const juce::String& product,
                                       juce::uint64, const juce::String& version) override
    { add ("identity " + n + " " + vendor + " " + product + " " + version + " " + juce::String::toHexString ((juce::int64) mf)); }
    void XdeviceInterfaceUpdateHandler (const juce::String& n, juce::uint64 id, int count, int index, const juce::uint8*, juce::uint32 ip) override
    { add ("interface " + n + " " + juce::String ((juce::int64) id) + " " + juce::String (count) + " " + juce::String (index) + " " + juce::String::toHexString ((int) ip)); }
    void XdeviceInterfaceOnlineStatusUpdateHandler (const juce::String& n, juce::uint64, int index, bool online, int) override
    { add ("link " + n + " " + juce::String (index) + " " + juce::String ((int) online)); }
    void XdeviceInterfaceDetailUpdateHandler (const juce::String& n, int index, juce::uint32, juce::uint32, juce::uint32, bool dhcp) override
    { add ("detail " + n + " " + juce::String (index) + " dhcp " + juce::String ((int) dhcp)); }
    void XdeviceVersionUpdateHandler (const juce::String& n, const juce::String& model, const juce::String& sw, const juce::String& fw, juce::uint32) override
    { add ("versions " + n + " " + model + " " + sw + " " + fw); }
    void XdeviceSamplingRateUpdateHandler (const juce::String& n, juce::uint64 rate, const juce::Array<juce::uint64>& list) override
    { add ("srate " + n + " " + juce::String ((juce::int64) rate) + " " + juce::String (list.size())); }
    void XdeviceEncodingUpdateHandler (const juce::String& n, juce::uint64 enc, const juce::Array<juce::uint64>& list) override
    { add ("encoding " + n + " " + juce::String ((juce::int64) enc) + " " + juce::String (list.size())); }
    void XdeviceClockingDetailUpdateHandler (const juce::String& n, juce::uint32 servo, bool, juce::int32, juce::int32, juce::uint16) override
    { add ("clocking " + n + " " + juce::String (servo)); }
    void XdeviceClockingStateUpdateHandler (const juce::String& n, int port, juce::uint32 state) override
    { add ("clockport " + n + " " + juce::String (port) + " " + juce::String (state)); }
    // Records the upper 32 bits of tx and the lower 32 bits of rx; the other two halves are left
    // out.
    void XdeviceIfstatUpdateHandler (const juce::String& n, int index, juce::uint64 tx, juce::uint64 rx, juce::uint16) override
    { add ("ifstat " + n + " " + juce::String (index) + " " + juce::String ((juce::int64) (tx >> 32)) + " " + juce::String ((juce::int64) (rx & 0xFFFFFFFF))); }
    void XdeviceUnicastLatencyUpdateHandler (const juce::String& n, juce::uint64, juce::uint64, juce::uint64) override
    { add ("latency " + n); }
    void XdeviceNumberOfDanteIOUpdateHandler (const juce::String& n, int inputs, int outputs) override
    { add ("io " + n + " " + juce::String (inputs) + " " + juce::String (outputs)); }
    void XdeviceDanteTransmitChannelNameChangedHandler (const juce::String& n, int k, const juce::String& name, const juce::String& label) override
    { add ("txname " + n + " " + juce::String (k) + " " + name + " " + label); }
    void XdeviceDanteReceiveChannelNameChangedHandler (const juce::String& n, int k, const juce::String& name) override
    { add ("rxname " + n + " " + juce::String (k) + " " + name); }
    void XdeviceDanteReceiveChannelConnectionChangedHandler (const juce::String& n, int k, const juce::String& c) override
    { add ("rxconnection " + n + " " + juce::String (k) + " " + c); }

private:
    mutable std::mutex mutex;
    std::vector<juce::String> lines;
};

//==============================================================================
/** A clock the test moves; sleeping moves it too. */
class XDanteTestClock : public XDanteClock
{
public:
    // Installs itself as the layer's clock, so it has to be created before the code whose times
    // the test checks.
    XDanteTestClock()    { XDanteClock::Xset (this); }
    // A test's local clock is gone before the fixture's TearDown runs, so the layer must have let
    // go of it by then.
    ~XDanteTestClock() override   { XDanteClock::Xset (nullptr); }

    juce::int64 XnowMs() override          { return now; }
    // The low 32 bits of now, as a counter that wraps: the starting time gives 3487918080.
    juce::uint32 XcounterMs() override     { return (juce::uint32) now; }
    // Returns at once. The recorded lengths let a test prove that nothing slept, or how long.
    void XsleepMs (int ms) override        { now += ms; sleeps.push_back (ms); }

    std::atomic<juce::int64> now { 1700000000000 };
    std::vector<int> sleeps;
};

//==============================================================================
/** Dante system errors as they were reported. */
class XDanteLayerErrorRecorder : public XDanteSystemErrorListener
{
public:
    void XdanteSystemErrorHandler (KavrelDanteErrorType type, const juce::String& text) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        reports.push_back ({ type, text });
    }

    // Locks because a report may be arriving on another thread.
    size_t count() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return reports.size();
    }

    mutable std::mutex mutex;
    std::vector<std::pair<KavrelDanteErrorType, juce::String>> reports;
};

//==============================================================================
/** Runs f on the Dante thread and waits for it; false when it did not run. */
template <typename F>
bool XdanteLayerOnDante (F f)
{
    juce::WaitableEvent done;
    // If the command is refused the wait is skipped; otherwise it lasts up to five seconds. The
    // references captured by the command are good because this call waits for it.
    return XDanteBase::XgetInstance()->XpostCommand ([&] { f(); done.signal(); }) && done.wait (5000);
}

/** Polls condition until it holds or seconds pass; whether it held. */
template <typename Condition>
bool XdanteLayerWaitFor (Condition condition, double seconds)
{
    // The steady clock keeps the limit right even if the system time is changed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds ((int) (seconds * 1000));

    while (! condition())
    {
        // The condition is tried before the deadline is looked at, so it is checked at least once,
        // even with a limit of 0, and once more after the last pause.
        if (std::chrono::steady_clock::now() > end)
            return false;

        juce::Thread::sleep (20);
    }

    return true;
}
