#pragma once

#include <model/devices/XDeviceSeam.h>

//==============================================================================
/** Indexes into XBaseProxy::C_actionText: 0 to 25 "a" to "z", 26 to 41 "A"
    to "P". A message says which part of the proxy to re-read, never the data. */
enum XProxyActionType : int
{
    XPROXY_ACTION_DEVICE_ID_CHANGED      = 0,   ///< a
    XPROXY_ACTION_READY_STATUS           = 1,   ///< b
    XPROXY_ACTION_ONLINE_STATUS          = 2,   ///< c
    XPROXY_ACTION_NAME_CHANGED           = 3,   ///< d
    XPROXY_ACTION_STATUS_FLAGS           = 4,   ///< e
    XPROXY_ACTION_LOCAL_PROGRESS         = 5,   ///< f
    XPROXY_ACTION_TCP_TEST               = 6,   ///< g
    XPROXY_ACTION_UDP_TEST               = 7,   ///< h
    XPROXY_ACTION_DESIGN_INFO            = 8,   ///< i
    XPROXY_ACTION_VERSION_CHANGED        = 9,   ///< j
    XPROXY_ACTION_NETWORK_SETTINGS       = 10,  ///< k
    XPROXY_ACTION_USB_PROGRESS           = 11,  ///< l
    XPROXY_ACTION_USB_FIRST_OUTCOME      = 12,  ///< m
    XPROXY_ACTION_USB_SECOND_OUTCOME     = 13,  ///< n
    XPROXY_ACTION_CLOCK_READ             = 14,  ///< o
    XPROXY_ACTION_DANTE_IDENTITY         = 15,  ///< p
    XPROXY_ACTION_DANTE_ONLINE           = 16,  ///< q
    XPROXY_ACTION_DANTE_INTERFACES       = 17,  ///< r
    XPROXY_ACTION_DANTE_INTERFACE_ONLINE = 18,  ///< s
    XPROXY_ACTION_DANTE_DETAIL           = 19,  ///< t
    XPROXY_ACTION_DANTE_IO_COUNT         = 20,  ///< u
    XPROXY_ACTION_TX_NAME                = 21,  ///< v @channel
    XPROXY_ACTION_TX_LABEL               = 22,  ///< w @channel
    XPROXY_ACTION_TX_SAMPLING            = 23,  ///< x @channel
    XPROXY_ACTION_TX_MUTE                = 24,  ///< y @channel
    XPROXY_ACTION_TX_ENABLE              = 25,  ///< z @channel
    XPROXY_ACTION_RX_NAME                = 26,  ///< A @channel
    XPROXY_ACTION_RX_SAMPLING            = 27,  ///< B @channel
    XPROXY_ACTION_RX_MUTE                = 28,  ///< C @channel
    XPROXY_ACTION_RX_CONNECTION          = 29,  ///< D @channel
    XPROXY_ACTION_TX_NAME_FLAGGED        = 30,  ///< E @channel
    XPROXY_ACTION_TX_LABEL_FLAGGED       = 31,  ///< F @channel
    XPROXY_ACTION_TX_MUTE_FLAGGED        = 32,  ///< G @channel
    XPROXY_ACTION_TX_ENABLE_FLAGGED      = 33,  ///< H @channel
    XPROXY_ACTION_RX_NAME_FLAGGED        = 34,  ///< I @channel
    XPROXY_ACTION_RX_MUTE_FLAGGED        = 35,  ///< J @channel
    XPROXY_ACTION_RX_CONNECTION_FLAGGED  = 36,  ///< K @channel
    XPROXY_ACTION_DANTE_LATENCY          = 37,  ///< L
    XPROXY_ACTION_DANTE_CLOCKING         = 38,  ///< M
    XPROXY_ACTION_DANTE_STATISTICS       = 39,  ///< N @value
    XPROXY_ACTION_QB770_ONLINE           = 40,  ///< O
    XPROXY_ACTION_DEVICES_WAITING        = 41,  ///< P

    XPROXY_ACTION_COUNT                  = 42
};

/** An action message decoded once where it is received: its type and, for
    the letters sent with "@", the number after it. */
struct XProxyAction
{
    XProxyActionType type = XPROXY_ACTION_DEVICE_ID_CHANGED;
    int value = 0;
    bool hasValue = false;      ///< the message carried "@" after its letter
};
