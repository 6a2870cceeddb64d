#pragma once

#include "XOstrevinBulkReceiver.h"
#include "XOstrevinServiceListeners.h"

#include <base/core/XListenerList.h>

class XOstrevinFrameReceiver;

//==============================================================================
/**
    The device role of the Ostrevin service: answers each request frame a TCP
    server of this protocol hands the service as a device of the older line
    would, and stores the images a controller loads into it (through its own
    bulk receiver) and the computer-panel files, in the application data folder.

    Owned by the service; it decodes DSP writes with the service's frame
    receiver and tells the service's device listeners what arrived. Its only
    state is the bulk receiver's slots.

    Called on TCP connection threads, several at once. Listeners are called
    without a lock.
*/
class XOstrevinDeviceResponder
{
public:
    XOstrevinDeviceResponder (XOstrevinFrameReceiver& frames,
                              const XListenerList<XOstrevinDeviceServiceListener>& deviceListeners);

    /** Answers one request frame (length is its L, or L32): the reply's bytes
        go into reply, their count into replyLength (0 for none), the outcome
        into status. */
    void XanswerRequest (juce::MemoryBlock& request, unsigned int length, juce::MemoryBlock& reply,
                         unsigned int* replyLength, unsigned char* status);

    /** One step of kind's receive into its file in the data folder; data is
        the received data message for XOSTREVIN_BULK_DATA and null otherwise.
        Returns the status. */
    unsigned char XreceiveBulk (XOstrevinBulkLoadType kind, XOstrevinBulkLoadAction action,
                                XOstrevinCPUDataLoadMessage* data);

private:
    void xhandleTCPCPUMessage (juce::uint8* frame, juce::uint32 size, juce::MemoryBlock& reply,
                               unsigned int* replyLength, unsigned char* status);
    void xhandleTCPPCConfigMessage (juce::uint8* frame, juce::uint32 size, juce::MemoryBlock& reply,
                                    unsigned int* replyLength, unsigned char* status);

    XOstrevinFrameReceiver& frames;
    const XListenerList<XOstrevinDeviceServiceListener>& deviceListeners;
    XOstrevinBulkReceiver bulk;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinDeviceResponder)
};
