#pragma once

#include <KavrelTestSupport.h>
#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/devices/XNVDeviceGUIComponent.h>
#include <gui/modal/XModalDialog.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/pelmor/XPelmorDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

#include <KavrelTestSupport.h>
#include <XScopedObjectFactory.h>
#include <XScriptedDialogPresenter.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

//==============================================================================
/** The shipped definitions, the Pelmor proxy classes and the tile classes,
    with the physical device manager following the Pelmor manager: devices
    come from heartbeats as they do on a network. Torn down after each test,
    but for the definitions, which the tests only read: loading them is most
    of a test's work, and they are loaded once for a suite. */
class XNetworkViewTest : public ::testing::Test
{
protected:
    static void TearDownTestSuite()
    {
        XDefinitionLibraryManager::XcleanupLibraries();
        definitionsLoaded() = false;
    }

    static bool& definitionsLoaded()
    {
        static bool loaded = false;
        return loaded;
    }

    void SetUp() override
    {
        if (! definitionsLoaded())
        {
            XDefinitionLibraryManager::XcleanupLibraries();
            ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19));
            definitionsLoaded() = true;
        }

        XPelmorProxyRegistration::XregisterClasses();
        XNVDeviceGUIComponent::XregisterClasses();

        auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
        pelmor->XgetAddedProxyListeners().XaddListener (XPhysicalDeviceManager::XgetInstance());
        pelmor->XgetRemovedProxyListeners().XaddListener (XPhysicalDeviceManager::XgetInstance());
        XPhysicalDeviceManager::XgetInstance()->XsetDeviceListSaving (false);
    }

    void TearDown() override
    {
        pump();
        XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (false);
        XPhysicalDeviceManager::XdeleteInstance();
        XPelmorDeviceProxyManager::XdeleteInstance();
    }

    static void pump (int ms = 30)    { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** A Brask processor heard from at 198.18.0.(10 + n), online or not; its id. */
    static juce::uint64 brask (int n, bool online)
    {
        const juce::uint64 id = 0x001A2B3C4D00 + (juce::uint64) n;
        auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
        pelmor->XNewDeviceHeartBeatReceived (id, "PELMOR_BRASK", "198.18.0." + juce::String (10 + n), "198.18.0.1",
                                             "255.255.255.0", false);

        if (online)
            pelmor->XupdateDeviceOnlineCount (id, 0);

        pump();
        return id;
    }

    XScopedSettings settings;
    XScopedObjectFactory factory;
};

/** Answers from a script and runs a step before answering each box (a device
    going away while the user reads, for instance). */
class XNetworkViewPresenter : public XScriptedDialogPresenter
{
public:
    bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override
    {
        if (beforeAnswer)
            beforeAnswer (request);

        return XScriptedDialogPresenter::XpresentMessageBox (request, text);
    }

    std::function<void (const XMessageBoxRequest&)> beforeAnswer;
};

/** The menu as "id text" rows, " (off)" after a disabled item, "--" for a
    separator. */
inline juce::StringArray XnetworkViewTestMenu (juce::PopupMenu& menu)
{
    juce::StringArray rows;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        rows.add (item.isSeparator ? juce::String ("--")
                                   : juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (off)"));
    }

    return rows;
}

/** A Dante device of another maker, as the Dante proxy manager would hold it. */
inline std::unique_ptr<XDeviceProxy> XnetworkViewTestDanteDevice (juce::uint64 id, const juce::String& name, int rx, int tx)
{
    auto* identity = new XDanteDeviceID();
    identity->deviceID = id;
    identity->deviceName = name;
    identity->danteProductType = "SB-16";
    identity->danteNumOfInput = rx;
    identity->danteNumOfOutput = tx;
    identity->danteNumOfInterface = 1;

    for (int i = 0; i < 6; ++i)
        identity->danteMac[0][i] = (juce::uint8) (id >> (8 * (5 - i)));

    return std::make_unique<XDeviceProxy> (identity);
}

//==============================================================================
/** An older-line proxy that records its remote commands instead of
    running them (any thread). */
class XRecordingOstrevinProxy : public XOstrevinDeviceProxy
{
public:
    using XOstrevinDeviceProxy::XOstrevinDeviceProxy;

    struct Call
    {
        int mode, command;
        juce::Array<juce::var> args;
    };

    std::vector<Call> calls()
    {
        const std::lock_guard<std::mutex> lock (callLock);
        return recorded;
    }

    /** The recorded calls of one command, as their first argument. */
    juce::Array<juce::var> argsOf (int command)
    {
        juce::Array<juce::var> result;

        for (const auto& call : calls())
            if (call.command == command)
                result.add (call.args.isEmpty() ? juce::var() : call.args[0]);

        return result;
    }

protected:
    bool xprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, const juce::var* args, int count) override
    {
        const std::lock_guard<std::mutex> lock (callLock);
        recorded.push_back ({ (int) mode, (int) command, juce::Array<juce::var> (args, count) });
        return true;
    }

private:
    std::mutex callLock;
    std::vector<Call> recorded;
};

/** A device over a recording proxy that takes identity, with the definition
    of model when there is one, online or not; proxies and devices keep both. */
inline XOstrevinPhysicalDevice& XaddRecordedDevice (XOstrevinDeviceID* identity, const juce::String& model, bool online,
                                                    std::vector<std::unique_ptr<XRecordingOstrevinProxy>>& proxies,
                                                    std::vector<std::unique_ptr<XOstrevinPhysicalDevice>>& devices)
{
    proxies.push_back (std::make_unique<XRecordingOstrevinProxy> (identity));
    auto& proxy = *proxies.back();
    proxy.XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition (model));
    proxy.XsetDeviceOnlineStatus (online);
    devices.push_back (std::make_unique<XOstrevinPhysicalDevice> (&proxy));
    devices.back()->XobjectInitialize();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return *devices.back();
}
