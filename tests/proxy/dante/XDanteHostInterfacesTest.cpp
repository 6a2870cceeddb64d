/*
 * Checks how views are told of the host's network interfaces, and what a choice of primary
 * interface reports when no Dante thread is there to take it. The tests register views through the
 * static calls, then invoke the callbacks on the XDanteBase singleton by hand, so no real network
 * report is needed. Views write into one shared list, which makes the order between them testable.
 */
#include <proxy/dante/XDanteHostInterfaces.h>

#include <dante/XDanteBase.h>
#include <dante/XDanteConmonProcessor.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
    struct XDanteHostInterfacesView : public XDanteCMMNetworkListener
    {
        XDanteHostInterfacesView (juce::StringArray& heardBy, const juce::String& viewName) : heard (heardBy), name (viewName) {}

        void XdanteCMMCurrentPrimaryInterfaceUpdated (const juce::String& primary) override
        {
            heard.add (name + " primary " + primary);
        }

        void XdanteCMMAvailableNetworkInterfaceUpdated (const juce::StringArray& names) override
        {
            heard.add (name + " available " + names.joinIntoString (","));
        }

        // Held by reference, so the array must outlive the view; the tests declare it first for
        // that reason.
        juce::StringArray& heard;
        juce::String name;
    };

    class XDanteHostInterfacesTest : public ::testing::Test
    {
    protected:
        // Both singletons outlive a test body, so they are deleted here to keep listeners and
        // state from reaching the next test.
        void TearDown() override
        {
            XDanteBase::XdeleteInstance();
            XDanteConmonProcessor::XdeleteInstance();
        }
    };
}

//==============================================================================
TEST_F (XDanteHostInterfacesTest, AViewHearsTheReportsOnceEachTheLastComeFirstUntilItLeaves)
{
    juce::StringArray heard;
    XDanteHostInterfacesView first (heard, "first"), second (heard, "second");

    XDanteHostInterfaces::XaddListener (&first);
    XDanteHostInterfaces::XaddListener (&second);
    // A repeated add must neither double the reports nor move the view: "second" is still heard
    // before "first" below.
    XDanteHostInterfaces::XaddListener (&first);

    auto* dante = XDanteBase::XgetExistingInstance();
    ASSERT_NE (dante, nullptr) << "a listener brings the Dante layer";

    dante->XdanteCMMAvailableNetworkInterfaceUpdated ({ "eth0", "eth1" });
    dante->XdanteCMMCurrentPrimaryInterfaceUpdated ("eth1");
    EXPECT_EQ (heard.joinIntoString ("|"), "second available eth0,eth1|first available eth0,eth1|second primary eth1|first primary eth1");

    heard.clear();
    XDanteHostInterfaces::XremoveListener (&second);
    dante->XdanteCMMCurrentPrimaryInterfaceUpdated ("eth0");
    EXPECT_EQ (heard.joinIntoString ("|"), "first primary eth0");

    heard.clear();
    XDanteHostInterfaces::XremoveListener (&first);
    // Removing a view that has already left must do nothing.
    XDanteHostInterfaces::XremoveListener (&first);
    dante->XdanteCMMCurrentPrimaryInterfaceUpdated ("eth1");
    EXPECT_TRUE (heard.isEmpty());
}

TEST_F (XDanteHostInterfacesTest, LeavingMakesNoDanteLayer)
{
    juce::StringArray heard;
    XDanteHostInterfacesView view (heard, "view");

    XDanteHostInterfaces::XaddListener (&view);
    // The layer goes while the view is still registered, so the removal has to cope with a missing
    // instance without creating one.
    XDanteBase::XdeleteInstance();
    XDanteHostInterfaces::XremoveListener (&view);
    EXPECT_EQ (XDanteBase::XgetExistingInstance(), nullptr);
}

TEST_F (XDanteHostInterfacesTest, AChoiceWithoutTheDanteThreadIsMadeAtOnceAndTellsWhyItWasNotSent)
{
    // Both flags start opposite to the expected result, so only a callback that ran can satisfy
    // the checks.
    bool told = false, sent = true;
    juce::String failure;
    const auto caller = std::this_thread::get_id();
    std::thread::id on;

    XDanteHostInterfaces::XchoosePrimaryInterface ("eth0", [&] (bool wasSent, const juce::String& why)
    {
        told = true;
        sent = wasSent;
        failure = why;
        on = std::this_thread::get_id();
    });

    // Nothing waits here, so a callback posted for later would fail this check.
    ASSERT_TRUE (told);
    EXPECT_FALSE (sent);
    EXPECT_EQ (failure, "XDanteConmonProcessor::XsetConmonManagerInterface: cmm not initialize yet. Aborted!");
    EXPECT_EQ (on, caller);
}
