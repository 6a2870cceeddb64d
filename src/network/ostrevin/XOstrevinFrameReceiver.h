#pragma once

#include "XOstrevinServiceListeners.h"

#include <base/core/XListenerList.h>

class XDeviceID;
class XDSPKavrelParameterID;

//==============================================================================
/**
    The UDP receive path of the Ostrevin service: interprets every frame of the
    service's three servers and hands device events and DSP values to the
    service's two listener lists. It also decodes the DSP writes that arrive
    over TCP in the device role, for the responder.

    Owned by the service, which it reaches only through XOwner: for the
    application's own identity (to drop its own broadcasts) and to answer
    discovery and test requests. Holds no state of its own.

    Called on the UDP processor threads of the servers (and TCP connection
    threads for the DSP writes), several at once. Listeners are called without
    a lock.
*/
class XOstrevinFrameReceiver
{
public:
    /** What the receive path asks of the service that owns it; called on the
        receiving thread. */
    class XOwner
    {
    public:
        virtual ~XOwner() = default;

        /** The application's own identity; null before the start. */
        virtual const XDeviceID* XgetOwnIdentity() const = 0;

        /** A device asked for device information (command 14). */
        virtual void XanswerDeviceInfoRequest() = 0;

        /** A device sent the UDP test. */
        virtual void XanswerUDPTest() = 0;
    };

    XOstrevinFrameReceiver (XOwner& owner,
                            const XListenerList<XOstrevinDeviceServiceListener>& deviceListeners,
                            const XListenerList<XOstrevinDSPServiceListener>& dspListeners);

    /** One received frame (size bytes, L + 2); status receives an
        XOstrevinServiceStatus. UDP processor thread. */
    void XhandleFrame (juce::MemoryBlock& frame, unsigned int size, unsigned char* status);

    /** A DSP write frame: its value to the DSP listeners; lastAddress, when
        given, receives the address written. */
    void XhandleDSPWrite (juce::uint8* frame, juce::uint32 size, juce::uint64 source, XDSPKavrelParameterID* lastAddress);

    /** A multi-write frame: its values to the DSP listeners when one of them
        is interested in the device; lastAddress, when given, receives the
        last entry's address. */
    void XhandleMultiWrite (juce::uint8* frame, juce::uint32 size, juce::uint64 source, XDSPKavrelParameterID* lastAddress);

private:
    void xhandleUDPCPUMessage (juce::uint8* frame, juce::uint32 size, juce::uint64 source, unsigned char* status);
    void xhandleDeviceInfo (juce::uint8* frame, juce::uint32 size, juce::uint64 source, unsigned char* status);

    XOwner& owner;
    const XListenerList<XOstrevinDeviceServiceListener>& deviceListeners;
    const XListenerList<XOstrevinDSPServiceListener>& dspListeners;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinFrameReceiver)
};
