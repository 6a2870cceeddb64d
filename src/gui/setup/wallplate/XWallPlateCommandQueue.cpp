#include "XWallPlateCommandQueue.h"

#include <base/core/XLogger.h>
#include <base/core/XOwnedThreads.h>
#include <base/identities/XPelmorDeviceID.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

#include <atomic>
#include <deque>
#include <mutex>

namespace
{
    std::atomic<XWallPlateCommandSender*> xWallPlateQueueSender { nullptr };
}

//==============================================================================
struct XWallPlateCommandQueue::XShared
{
    struct XJob
    {
        std::shared_ptr<XPelmorDeviceID> target;
        XWallPlateCommand command;
        std::function<void (bool)> done;
    };

    std::mutex lock;
    std::deque<XJob> jobs;          // under lock
    bool workerRunning = false;     // under lock
    int unfinished = 0;             // message thread: queued and not yet reported back
    bool alive = true;              // message thread: false once the queue is gone

    /** Worker thread: drains the jobs, then ends. */
    static void xrun (std::shared_ptr<XShared> shared)
    {
        for (;;)
        {
            XJob job;

            {
                const std::lock_guard<std::mutex> sl (shared->lock);

                if (shared->jobs.empty())
                {
                    shared->workerRunning = false;
                    return;
                }

                job = std::move (shared->jobs.front());
                shared->jobs.pop_front();
            }

            auto* sender = xWallPlateQueueSender.load();
            const bool ok = sender != nullptr ? sender->XsendWallPlateCommand (*job.target, job.command)
                                              : job.command.XsendTo (job.target.get());

            if (! ok)
                XLogger::Xlog (XLOG_DEBUG, "XWallPlateCommandQueue::xrun: not answered Ok: " + job.command.XgetDescription());

            juce::MessageManager::callAsync ([shared, done = std::move (job.done), ok]
            {
                --shared->unfinished;

                if (shared->alive && done)
                    done (ok);
            });
        }
    }
};

//==============================================================================
XWallPlateCommandQueue::XWallPlateCommandQueue()
    : shared (std::make_shared<XShared>())
{
}

XWallPlateCommandQueue::~XWallPlateCommandQueue()
{
    shared->alive = false;
}

bool XWallPlateCommandQueue::XsendCommand (XPelmorZNBIOPhysicalDevice& device, const XWallPlateCommand& command,
                                           std::function<void (bool)> done)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto target = device.XprepareCommand (command);

    if (target == nullptr)
        return false;

    ++shared->unfinished;
    bool startWorker = false;

    {
        const std::lock_guard<std::mutex> sl (shared->lock);
        shared->jobs.push_back ({ std::move (target), command, std::move (done) });
        startWorker = ! shared->workerRunning;
        shared->workerRunning = true;
    }

    if (startWorker)
        XOwnedThreads::XbackgroundJobs().Xstart ([worker = shared] { XShared::xrun (worker); });

    return true;
}

bool XWallPlateCommandQueue::XisBusy() const
{
    return shared->unfinished > 0;
}

void XWallPlateCommandQueue::XsetSender (XWallPlateCommandSender* sender)
{
    xWallPlateQueueSender = sender;
}
