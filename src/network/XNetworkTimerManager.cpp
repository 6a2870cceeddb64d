#include "XNetworkTimerManager.h"

#include <memory>

namespace
{
    std::unique_ptr<XNetworkTimerManager>& instance()
    {
        static std::unique_ptr<XNetworkTimerManager> manager;
        return manager;
    }
}

XNetworkTimerManager::XNetworkTimerManager()
{
    startTimer (1000);
}

XNetworkTimerManager::~XNetworkTimerManager()
{
    stopTimer();
}

XNetworkTimerManager* XNetworkTimerManager::XgetInstance()
{
    if (instance() == nullptr)
        instance().reset (new XNetworkTimerManager());

    return instance().get();
}

XNetworkTimerManager* XNetworkTimerManager::XgetExistingInstance() noexcept
{
    return instance().get();
}

void XNetworkTimerManager::XdeleteInstance()
{
    instance().reset();
}

void XNetworkTimerManager::XtimerTick()
{
    for (auto* listener : listeners.XgetListeners())
        listener->XtimerCallback();
}
