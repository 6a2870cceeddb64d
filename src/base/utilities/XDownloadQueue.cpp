#include "XDownloadQueue.h"

namespace
{
    XDownloadQueue::Factory& xDownloadQueueFactory()
    {
        static XDownloadQueue::Factory factory;
        return factory;
    }
}

void XDownloadQueue::XsetFactory (Factory factory)
{
    xDownloadQueueFactory() = std::move (factory);
}

std::unique_ptr<XDownloadQueue> XDownloadQueue::XcreateQueue()
{
    const auto& factory = xDownloadQueueFactory();
    return factory ? factory() : nullptr;
}
