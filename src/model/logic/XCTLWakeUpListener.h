#pragma once

//==============================================================================
/**
    Told by a control-logic block that it has work for the next evaluation
    pass: the network blocks call it when data arrives. Whoever runs the
    passes registers with the blocks (XCTLModuleComponent::XaddWakeUpListener)
    and schedules a pass when called.

    Called on a transport thread, never on the message thread; an
    implementation only records the request.
*/
class XCTLWakeUpListener
{
public:
    virtual ~XCTLWakeUpListener() = default;

    /** A block wants a pass. Transport thread. */
    virtual void XlogicWakeUpHandler() = 0;
};
