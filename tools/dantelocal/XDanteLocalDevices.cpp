/*
 * Each device is found by a chain of DNS-SD operations: a browse result starts a resolve, its
 * answer starts an address query, and the address fills in the endpoint that datagrams are sent to
 * and recognised by. Each operation is watched on the Asio loop through its own descriptor, and a
 * device has at most one pending, ended before the next begins. From then on a timer sends
 * keep-alives and ages silent devices, while the receive loop marks a device as answering and
 * hands its messages to the callbacks. The device list is shared by all of these without a lock,
 * so everything has to run on the loop's one thread.
 */
#include "XDanteLocalDevices.h"

#include <dante/kit/conmon/conmon_message.h>

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <iostream>

// One running DNS-SD request. The list owns it, and a wait under way holds a second reference, so
// it outlives its removal from the list until that wait's handler has run.
struct XDanteLocalDevices::Operation
{
    Operation (asio::io_context& loop, XDanteLocalDevices& o) : descriptor (loop), owner (o) {}

    XDnsSdRef ref = nullptr;
    asio::posix::stream_descriptor descriptor;
    XDanteLocalDevices& owner;
    Device* device = nullptr;     ///< null for the browse
};

namespace
{
    constexpr auto xDanteLocalDevicesSilence = std::chrono::seconds (5);
    constexpr auto xDanteLocalDevicesInterval = std::chrono::seconds (1);
    const char* const xDanteLocalDevicesType = "_netaudio-cmc._udp.";
}

XDanteLocalDevices::XDanteLocalDevices (asio::io_context& l) : loop (l), socket (l), timer (l)
{
}

XDanteLocalDevices::~XDanteLocalDevices()
{
    // end() takes the operation off the list, which is what lets this loop finish.
    while (! operations.empty())
        end (operations.front().get());
}

bool XDanteLocalDevices::start()
{
    // Devices are on the computer's Dante networks, so the link's socket is
    // not held to the loopback; it reads only what resolved devices send.
    socket.open (asio::ip::udp::v4());
    // Port 0 lets the system pick a free port; devices answer to the source address of what they
    // are sent.
    socket.bind ({ asio::ip::address_v4::any(), 0 });
    // Statuses of many devices arrive in bursts, as they do at the real service.
    asio::error_code ignored;
    socket.set_option (asio::socket_base::receive_buffer_size (4 * 1024 * 1024), ignored);
    receive();
    tick();

    XDnsSdRef ref = nullptr;
    const std::int32_t error = XDnsSdAdapter::Xbrowse (&ref, 0, 0, xDanteLocalDevicesType, "local.", browsed, this);

    if (error != XDnsSdNoError)
    {
        std::cerr << "dantelocal: cannot browse for conmon devices (DNS-SD error " << error << ")" << std::endl;
        return false;
    }

    begin (ref, nullptr);
    return true;
}

// Takes over ref: it is released by end(), or here at once when no descriptor can be had. A null
// result therefore leaves the caller nothing to free.
XDanteLocalDevices::Operation* XDanteLocalDevices::begin (XDnsSdRef ref, Device* device)
{
    auto operation = std::make_shared<Operation> (loop, *this);
    operation->ref = ref;
    operation->device = device;
    const int fd = XDnsSdAdapter::XsocketOf (ref);
    // The descriptor closes what it is given, while the socket behind ref belongs to the DNS-SD
    // library. The duplicate lets each side close its own.
    const int own = fd >= 0 ? ::dup (fd) : -1;

    if (own < 0)
    {
        XDnsSdAdapter::Xdeallocate (ref);
        return nullptr;
    }

    operation->descriptor.assign (own);
    operations.push_back (operation);
    watch (*operation);
    return operation.get();
}

void XDanteLocalDevices::watch (Operation& operation)
{
    std::shared_ptr<Operation> held;

    for (auto& o : operations)
        if (o.get() == &operation)
            held = o;

    if (held == nullptr)
        return;

    // A wait fires once, so it is set again after each result. Capturing held keeps the operation
    // alive even when a callback ends it.
    held->descriptor.async_wait (asio::posix::stream_descriptor::wait_read, [this, held] (const asio::error_code& error) {
        // A wait that had already completed when end() ran arrives without an error; the null ref
        // is then the only sign that the operation is over.
        if (error || held->ref == nullptr)
            return;

        const std::int32_t result = XDnsSdAdapter::XprocessResult (held->ref);

        if (result != XDnsSdNoError)
        {
            std::cerr << "dantelocal: DNS-SD operation failed (" << result << ")" << std::endl;
            end (held.get());
            return;
        }

        // The callback run by XprocessResult may have ended this very operation, as resolved() and
        // addressed() do.
        if (held->ref != nullptr)
            watch (*held);
    });
}

// Accepts null, so callers can pass a device's pending operation without checking. The pointer may
// dangle once this returns.
void XDanteLocalDevices::end (Operation* operation)
{
    if (operation == nullptr)
        return;

    if (operation->device != nullptr && operation->device->pending == operation)
        operation->device->pending = nullptr;

    if (operation->ref != nullptr)
        XDnsSdAdapter::Xdeallocate (operation->ref);

    operation->ref = nullptr;
    asio::error_code ignored;
    operation->descriptor.close (ignored);
    operations.remove_if ([operation] (const std::shared_ptr<Operation>& o) { return o.get() == operation; });
}

XDanteLocalDevices::Device* XDanteLocalDevices::find (const std::string& name)
{
    for (auto& d : devices)
        if (strcasecmp (d.name.c_str(), name.c_str()) == 0)
            return &d;

    return nullptr;
}

const XDanteLocalDevices::Device* XDanteLocalDevices::find (const std::string& name) const
{
    return const_cast<XDanteLocalDevices*> (this)->find (name);
}

void XDanteLocalDevices::browsed (XDnsSdRef, std::uint32_t flags, std::uint32_t, std::int32_t error, const char* name,
                                  const char* type, const char* domain, void* context)
{
    auto* self = static_cast<XDanteLocalDevices*> (context);

    if (self == nullptr || error != XDnsSdNoError || name == nullptr)
        return;

    if ((flags & XDnsSdFlagAdd) == 0)
    {
        self->lost (name);
        return;
    }

    Device* d = self->find (name);

    if (d == nullptr)
    {
        // Running operations carry the Device's address as their context, which holds only because
        // a list never moves its elements.
        self->devices.push_back (Device {});
        d = &self->devices.back();
        d->name = name;
        d->owner = self;
    }

    // A device announced again is resolved afresh; its old endpoint and status stay in use until
    // the new address arrives.
    self->end (d->pending);
    XDnsSdRef ref = nullptr;

    if (XDnsSdAdapter::Xresolve (&ref, 0, 0, name, type, domain, resolved, d) == XDnsSdNoError)
        d->pending = self->begin (ref, d);
}

void XDanteLocalDevices::lost (const std::string& name)
{
    Device* d = find (name);

    if (d == nullptr)
        return;

    // The pending operation points at the Device, so it must end before the Device is erased.
    end (d->pending);
    // The name is copied because the callback runs after the Device is gone, when status() already
    // reports it as unresolved.
    const std::string kept = d->name;
    devices.remove_if ([d] (const Device& x) { return &x == d; });

    if (onStatus)
        onStatus (kept, statusUnresolved);
}

void XDanteLocalDevices::resolved (XDnsSdRef, std::uint32_t, std::uint32_t, std::int32_t error, const char*,
                                   const char* host, std::uint16_t port, std::uint16_t, const unsigned char*, void* context)
{
    auto* d = static_cast<Device*> (context);
    XDanteLocalDevices* self = d != nullptr ? d->owner : nullptr;

    if (self == nullptr || error != XDnsSdNoError || host == nullptr)
        return;

    d->host = host;
    // DNS-SD gives the port in network byte order: the bytes 22 60 become 0x2260, or 8800.
    d->port = ntohs (port);
    self->end (d->pending);
    XDnsSdRef ref = nullptr;

    if (XDnsSdAdapter::XqueryRecord (&ref, 0, 0, host, XDnsSdTypeA, XDnsSdClassIN, addressed, d) == XDnsSdNoError)
        d->pending = self->begin (ref, d);
}

void XDanteLocalDevices::addressed (XDnsSdRef, std::uint32_t flags, std::uint32_t, std::int32_t error, const char*,
                                    std::uint16_t type, std::uint16_t, std::uint16_t length, const void* data,
                                    std::uint32_t, void* context)
{
    auto* d = static_cast<Device*> (context);
    XDanteLocalDevices* self = d != nullptr ? d->owner : nullptr;

    // Anything but an added IPv4 address of four bytes is passed over, and the query goes on
    // waiting.
    if (self == nullptr || error != XDnsSdNoError || type != XDnsSdTypeA || length != 4
        || (flags & XDnsSdFlagAdd) == 0)
        return;

    asio::ip::address_v4::bytes_type bytes;
    std::memcpy (bytes.data(), data, 4);
    d->endpoint = asio::ip::udp::endpoint (asio::ip::address_v4 (bytes), d->port);
    self->end (d->pending);

    // A device that was resolved again while answering keeps that status instead of dropping back
    // to resolved.
    if (d->status == statusUnresolved)
        self->setStatus (*d, statusResolved);
}

void XDanteLocalDevices::setStatus (Device& d, std::uint16_t status)
{
    if (d.status == status)
        return;

    // Stored before the callback, so a handler that asks for status() sees the new value.
    d.status = status;

    if (onStatus)
        onStatus (d.name, status);
}

std::uint16_t XDanteLocalDevices::status (const std::string& name) const
{
    const Device* d = find (name);
    return d != nullptr ? d->status : (std::uint16_t) statusUnresolved;
}

std::vector<std::string> XDanteLocalDevices::names() const
{
    std::vector<std::string> result;

    // A port of 0 marks an endpoint not yet filled in by addressed().
    for (const auto& d : devices)
        if (d.endpoint.port() != 0)
            result.push_back (d.name);

    return result;
}

bool XDanteLocalDevices::send (const std::string& name, std::vector<std::uint8_t> message)
{
    Device* d = find (name);

    if (d == nullptr || d->endpoint.port() == 0 || message.size() < CONMON_MESSAGE_HEAD_SIZE)
        return false;

    // One counter serves all devices, so a single device may see gaps. It goes out high byte
    // first, 0x0102 as 01 02, and wraps from 65535 to 0.
    seqnum = (std::uint16_t) (seqnum + 1);
    message[4] = (std::uint8_t) (seqnum >> 8);
    message[5] = (std::uint8_t) seqnum;
    asio::error_code error;
    socket.send_to (asio::buffer (message), d->endpoint, 0, error);
    return ! error;
}

void XDanteLocalDevices::tick()
{
    const auto now = std::chrono::steady_clock::now();

    for (auto& d : devices)
    {
        if (d.endpoint.port() == 0)
            continue;

        // Checked once a second: a device last heard at 10.0 s is still answering at 15.0 s and
        // drops back to resolved at the next tick.
        if (d.status == statusAnswering && now - d.heard > xDanteLocalDevicesSilence)
            setStatus (d, statusResolved);

        if (watching)
        {
            std::vector<std::uint8_t> keepAlive (CONMON_MESSAGE_HEAD_SIZE, 0);
            keepAlive[0] = keepAlive[1] = 0xFF;
            // Bytes 2 and 3 hold the total size, high byte first; 24 fits in the low one. send()
            // fills in the sequence number.
            keepAlive[3] = CONMON_MESSAGE_HEAD_SIZE;
            send (d.name, keepAlive);
        }
    }

    timer.expires_after (xDanteLocalDevicesInterval);
    timer.async_wait ([this] (const asio::error_code& error) {
        if (! error)
            tick();
    });
}

// Keeps one receive outstanding, since buffer and sender are shared by all of them; the next
// starts only after the callbacks have returned.
void XDanteLocalDevices::receive()
{
    socket.async_receive_from (asio::buffer (buffer), sender, [this] (const asio::error_code& error, std::size_t length) {
        if (error == asio::error::operation_aborted)
            return;

        Device* from = nullptr;

        for (auto& d : devices)
            if (d.endpoint == sender && d.endpoint.port() != 0)
                from = &d;

        // For a bare head the bytes 00 18 give 24, which must equal the length received. A
        // datagram cut short fails this test.
        const bool whole = length >= CONMON_MESSAGE_HEAD_SIZE && length <= sizeof (buffer)
                           && ((std::size_t) buffer[2] << 8 | buffer[3]) == length;

        if (! error && from != nullptr && whole)
        {
            const std::vector<std::uint8_t> message (buffer.begin(), buffer.begin() + (std::ptrdiff_t) length);
            // The time is set before the status, so the next tick does not age the device on an
            // old value.
            from->heard = std::chrono::steady_clock::now();
            const std::string name = from->name;
            setStatus (*from, statusAnswering);

            if (length == CONMON_MESSAGE_HEAD_SIZE)
            {
                if (onKeepAlive)
                    onKeepAlive (name, message);
            }
            else if (onMessage)
            {
                onMessage (name, message);
            }
        }

        receive();
    });
}
