/*
 * Keeps the test program from running on a machine's real network. A global googletest environment
 * compares the interfaces present with the exact set its launcher creates, and a mismatch fails
 * SetUp before any test starts. The environment is registered while static objects are
 * initialised, so no test has to ask for it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ifaddrs.h>
#include <set>
#include <string>

namespace
{
    std::set<std::string> listInterfaceNames()
    {
        std::set<std::string> names;
        ifaddrs* list = nullptr;

        // A failed listing gives an empty set, which matches neither expected set, so the run is
        // refused.
        if (getifaddrs (&list) != 0)
            return names;

        for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
            names.insert (entry->ifa_name);

        freeifaddrs (list);
        return names;
    }

    //==============================================================================
    class DanteKitTestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            // The kit joins groups and lists interfaces: it runs only where
            // nothing can reach a real network. The avahi tests run in the
            // avahi mode of tests/network/RunInNetworkNamespace.sh.
            const std::set<std::string> expected = std::getenv ("KAVREL_AVAHI_RIG") != nullptr
                                                       ? std::set<std::string> { "lo", "kvav0", "kvav1" }
                                                       : std::set<std::string> { "lo", "dkv0", "dkv1", "dkv2", "dkv3", "dkbr0" };
            const auto names = listInterfaceNames();

            // The sets must be equal: one extra interface is refused just like a missing one.
            if (names != expected)
            {
                std::string found;

                for (const auto& n : names)
                    found += n + " ";

                GTEST_FAIL() << "test_dante runs only in the namespaces its launcher makes; start it through "
                                "tests/dante/RunInDanteNamespace.sh (or, for the avahi tests, "
                                "tests/network/RunInNetworkNamespace.sh --avahi). Interfaces here: " << found;
            }

            // Writing to a closed socket then fails with an error code instead of ending the
            // process.
            std::signal (SIGPIPE, SIG_IGN);
        }
    };

    // googletest takes ownership of the environment and deletes it, so it must not be deleted
    // here.
    const auto* const environment = ::testing::AddGlobalTestEnvironment (new DanteKitTestEnvironment());
}
