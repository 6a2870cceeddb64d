#pragma once

#include "XDevsimDanteRouter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

//==============================================================================
/**
    The conmon side of one simulated Dante device, on the link the stand-in
    for the local Dante services (tools/dantelocal) speaks with it: datagrams
    of a 24-byte conmon head and a body, to the port of the device's
    "_netaudio-cmc" record (8800).

    - A head without a body is the stand-in's keep-alive: answered with one of
      the device's own; the family then sends the device's change notices and
      status pushes to that peer for a while.
    - A body of 8 bytes (Audinate's query) asks for a status: the manufacturer
      versions (193), versions (97), interfaces (19), clocking (33), sample
      rate (129), encoding (131) and interface statistics (65), each also by
      its status type; 99 asks the device to identify itself (no answer).
    - A longer Audinate body is a control message: clocking, sample rate,
      encoding, interface statistics (clear errors), interface addressing
      (answered with the interfaces as they are) and reset (no answer); the
      answer is the status that control touches. The last body of each
      Audinate type the device was sent, and how many came, are kept for the
      tests to compare with what the application meant to send.

    Bodies are written from the protocol's layouts on their own, without the
    application's codec: big-endian fields, IPv4 addresses in network order.
    Bytes and datagrams only: the family owns the socket. One thread at a time.
*/
class XDevsimDanteConmon
{
public:
    /** address: the device's IPv4 address in host order; netmask too. */
    XDevsimDanteConmon (const XDevsimDanteProfile& profile, int index, std::uint32_t address, std::uint32_t netmask);

    /** The messages that answer one datagram of the link (none when it is
        not one the device reads). */
    std::vector<std::vector<std::uint8_t>> respond (const std::uint8_t* data, std::size_t length);

    /** A whole message (head and body) of the device. */
    std::vector<std::uint8_t> status (std::uint16_t type);
    std::vector<std::uint8_t> notice (std::uint16_t type);
    std::vector<std::uint8_t> keepAlive();

    /** Uses up the next n numbers of the device's statuses and notices
        without sending them: statuses lost on the way. */
    void skip (std::uint16_t n) { seqnum = (std::uint16_t) (seqnum + n); }

    /** The statuses a device pushes to a new peer: clocking, sample rate. */
    static const std::vector<std::uint16_t>& pushedStatuses();

    int identified() const { return identifyCount; }
    std::uint32_t rate() const { return sampleRate; }
    bool preferred() const { return preferredMaster; }

    /** "rate R encoding E preferred 0|1 slaveonly 0|1 txerrors N rxerrors N
        resets N identified N". */
    std::string state() const;

    /** How many Audinate bodies of type came (queries and controls), and
        the last one in hex ("-" when none). */
    std::string received (std::uint16_t type) const;

    /** The notice types of XDevsimDanteRouter::changeState's kinds, in its order. */
    static const std::uint16_t noticeTypes[XDevsimDanteRouter::changeKinds];

private:
    /** A message numbered from counter: the device numbers its statuses
        and notices apart from its keep-alive answers. */
    std::vector<std::uint8_t> message (std::vector<std::uint8_t> body, bool audinate, std::uint16_t& counter);
    std::vector<std::uint8_t> body (std::uint16_t type) const;
    bool control (std::uint16_t type, const std::uint8_t* body, std::size_t size);

    XDevsimDanteProfile profile;
    int index;
    std::uint32_t address, netmask;
    std::uint16_t seqnum = 0, keepAliveSeqnum = 0;
    std::uint32_t sampleRate;
    std::uint16_t encoding;
    bool preferredMaster = false, slaveOnly = false;
    std::uint32_t txErrors = 0, rxErrors = 0;
    int identifyCount = 0, resetCount = 0;
    std::map<std::uint16_t, std::pair<int, std::vector<std::uint8_t>>> bodies;
};
