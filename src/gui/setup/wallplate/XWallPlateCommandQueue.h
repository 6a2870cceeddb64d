#pragma once

#include <proxy/physical/XWallPlateCommand.h>

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

class XPelmorDeviceID;
class XPelmorZNBIOPhysicalDevice;

//==============================================================================
/**
    Where the wall-plate setup screens' commands go: the device's control
    connection (the default), or a recorder in tests.
*/
class XWallPlateCommandSender
{
public:
    virtual ~XWallPlateCommandSender() = default;

    /** Sends command to the device of target and waits for its reply; true
        on "Ok". Called on the queue's worker thread. */
    virtual bool XsendWallPlateCommand (XPelmorDeviceID& target, const XWallPlateCommand& command) = 0;
};

//==============================================================================
/**
    The commands of one setup screen, sent in order on a worker thread so
    that a device answering late (the service may wait almost a minute) never
    holds up the dialog. Each command's result comes back on the message
    thread, to a callback that is dropped when the queue is destroyed first.

    The worker runs only while commands wait, and owns nothing of the screen:
    destroying the queue while a send is under way does not wait for it (the
    worker is one of the background jobs the shut-down joins).

    Message thread, except the sender.
*/
class XWallPlateCommandQueue
{
public:
    XWallPlateCommandQueue();

    /** Drops the callbacks of commands still waiting or under way; they are
        still sent. */
    ~XWallPlateCommandQueue();

    /** Queues command for device. done (may be empty) gets the result on the
        message thread. False when there was nothing to send it to
        (XPelmorZNBIOPhysicalDevice::XprepareCommand); done is not called then. */
    bool XsendCommand (XPelmorZNBIOPhysicalDevice& device, const XWallPlateCommand& command,
                       std::function<void (bool)> done = {});

    /** True while a command waits or is under way. */
    bool XisBusy() const;

    /** Routes every queue's commands to sender (null: back to the device's
        control connection). For tests; set it while no command is under way. */
    static void XsetSender (XWallPlateCommandSender* sender);

private:
    struct XShared;
    std::shared_ptr<XShared> shared;

    JUCE_DECLARE_NON_COPYABLE (XWallPlateCommandQueue)
};
