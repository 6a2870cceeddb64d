#pragma once

//==============================================================================
/** How a generic protocol reaches its device, and over which transport a
    received control message came in. Saved as "TRANSPORT" in protocol files;
    the numbers never change. */
enum KavrelControlTransportType : int
{
    X_TRANSPORT_TCP = 0,    ///< a TCP connection (generic, controller or Lua client)
    X_TRANSPORT_UDP = 1     ///< datagrams (received by a generic UDP server)
};
