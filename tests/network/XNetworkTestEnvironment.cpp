#include "XNetworkTestSupport.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

namespace
{
    //==============================================================================
    class XNetworkTestEnvironment : public XNetworkNamespaceEnvironment
    {
    public:
        XNetworkTestEnvironment() : XNetworkNamespaceEnvironment ("test_network") {}

        void SetUp() override
        {
            XNetworkNamespaceEnvironment::SetUp();

            // The tests drive every tick themselves: the process's timer is shut
            // down before any network object could register with it.
            XNetworkTimerManager::XgetInstance();
            XNetworkTimerManager::XdeleteInstance();
        }

        void TearDown() override
        {
            XNetworkThreadCleanupManager::XdeleteInstance();
            XNetworkNamespaceEnvironment::TearDown();
        }
    };

    const auto* const networkTestEnvironmentEnvironment = ::testing::AddGlobalTestEnvironment (new XNetworkTestEnvironment());
}
