#include "XNetworkTimerManager.h"

#include <base/core/XSingletonHolder.h>

namespace
{
    XSingletonHolder<XNetworkTimerManager> manager;
}

XNetworkTimerManager::XNetworkTimerManager()
{
    startTimer (1000);
}

XNetworkTimerManager::~XNetworkTimerManager()
{
    stopTimer();
}

XNetworkTimerManager* XNetworkTimerManager::XgetInstance()                     { return manager.XgetInstance(); }
XNetworkTimerManager* XNetworkTimerManager::XgetExistingInstance() noexcept    { return manager.XgetExistingInstance(); }
void XNetworkTimerManager::XdeleteInstance()                                    { manager.XdeleteInstance(); }

void XNetworkTimerManager::XtimerTick()
{
    for (auto* listener : listeners.XgetListeners())
        listener->XtimerCallback();
}
