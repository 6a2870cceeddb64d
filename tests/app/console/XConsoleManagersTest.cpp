// The run's services and managers: built behind their accessors, removed with
// their threads, never made again behind the shut-down's back, and built anew
// by a second run in the same process.

#include <app/console/XConsoleManagers.h>

#include <dante/XDanteBase.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/ostrevin/XOstrevinService.h>
#include <network/pelmor/XPelmor3rdPartyControlService.h>
#include <network/pelmor/service/XPelmorService.h>
#include <network/services/X3rdPartyService.h>
#include <network/services/XGenericDSPService.h>
#include <network/services/XHalvercottService.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/dante/XDanteDeviceProxyManager.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/ostrevin/XOstrevinDeviceProxyManager.h>
#include <proxy/pelmor/XPelmorDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/qb770/XQB770DeviceProxyManager.h>
#include <proxy/qb770/XQB770Service.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    struct Accessor
    {
        const char* name;
        std::function<const void*()> ask;                       ///< the Part-named accessor
        std::function<const void* (const XConsoleManagers&)> built;
    };

    template <typename Type>
    Accessor accessor (const char* name, Type* (*ask)(), Type& (*member) (const XConsoleManagers&))
    {
        return { name, [ask] { return (const void*) ask(); }, [member] (const XConsoleManagers& m) { return (const void*) &member (m); } };
    }

#define KAVREL_ACCESSOR(Class, member) \
    accessor<Class> (#Class, &Class::XgetInstance, [] (const XConsoleManagers& m) -> Class& { return m.member; })

    const std::vector<Accessor>& accessors()
    {
        static const std::vector<Accessor> table {
            KAVREL_ACCESSOR (XHalvercottService, halvercottService),
            KAVREL_ACCESSOR (XGenericDSPService, genericService),
            KAVREL_ACCESSOR (X3rdPartyService, thirdPartyService),
            KAVREL_ACCESSOR (XPelmor3rdPartyControlService, pelmorControlService),
            KAVREL_ACCESSOR (XQB770Service, qb770Service),
            KAVREL_ACCESSOR (XOstrevinService, ostrevinService),
            KAVREL_ACCESSOR (XPelmorService, pelmorService),
            KAVREL_ACCESSOR (XDanteBase, dante),
            KAVREL_ACCESSOR (XDSPProxyManager, dspProxies),
            KAVREL_ACCESSOR (XPelmorDeviceProxyManager, pelmorProxies),
            KAVREL_ACCESSOR (XOstrevinDeviceProxyManager, ostrevinProxies),
            KAVREL_ACCESSOR (XDanteDeviceProxyManager, danteProxies),
            KAVREL_ACCESSOR (XHalvercottDeviceProxyManager, halvercottProxies),
            KAVREL_ACCESSOR (XQB770DeviceProxyManager, qb770Proxies),
            KAVREL_ACCESSOR (XPhysicalDeviceManager, physicalDevices),
        };

        return table;
    }

#undef KAVREL_ACCESSOR

    /** The threads of this process, as the system lists them. */
    int threadCount()
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    /** Waits (bounded) until the process runs count threads. */
    bool threadCountReaches (int count)
    {
        for (int i = 0; i < 500 && threadCount() != count; ++i)
            juce::Thread::sleep (10);

        return threadCount() == count;
    }

    void expectAccessorsAnswer (const XConsoleManagers& managers)
    {
        for (const auto& entry : accessors())
        {
            SCOPED_TRACE (entry.name);
            EXPECT_NE (entry.built (managers), nullptr);
            EXPECT_EQ (entry.ask(), entry.built (managers));
        }
    }
}

TEST (XConsoleManagers, TheAccessorsAnswerTheObjectsItBuilt)
{
    XConsoleManagers managers;
    expectAccessorsAnswer (managers);
}

TEST (XConsoleManagers, ItsRemovalEndsTheThreadsAndNothingIsMadeAgain)
{
    const int before = threadCount();

    {
        XConsoleManagers managers;
        managers.pelmorControlService.startThread();
        ASSERT_NE (XNetworkThreadCleanupManager::XgetInstance(), nullptr);
        ASSERT_TRUE (managers.pelmorControlService.isThreadRunning());
        ASSERT_TRUE (threadCountReaches (before + 2));
    }

    EXPECT_TRUE (threadCountReaches (before));
    EXPECT_EQ (XNetworkThreadCleanupManager::XgetExistingInstance(), nullptr);

    for (const auto& entry : accessors())
    {
        SCOPED_TRACE (entry.name);
        EXPECT_EQ (entry.ask(), nullptr);
    }

    // A second run in the same process builds its own.
    XConsoleManagers second;
    expectAccessorsAnswer (second);
}
