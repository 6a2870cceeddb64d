#pragma once

#include <base/identities/XDanteDeviceID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/devices/XNVDeviceGUIComponent.h>
#include <gui/modal/XModalDialog.h>
#include <proxy/XOstrevinDeviceProxy.h>
#include <proxy/XPelmorDeviceProxy.h>
#include <proxy/XPelmorDeviceProxyManager.h>
#include <proxy/XPhysicalDeviceManager.h>

#include <KavrelTestSupport.h>
#include <XScopedObjectFactory.h>
#include <XScreenCapture.h>
#include <XScriptedDialogPresenter.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>

//==============================================================================
/** The shipped definitions, the Pelmor proxy classes and the tile classes,
    with the physical device manager following the Pelmor manager: devices
    come from heartbeats as they do on a network. Torn down after each test. */
class XNetworkViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        XDefinitionLibraryManager::XcleanupLibraries();
        ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19));
        XPelmorProxyRegistration::XregisterClasses();
        XNVDeviceGUIComponent::XregisterClasses();

        auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
        pelmor->addedProxyListeners.XaddListener (XPhysicalDeviceManager::XgetInstance());
        pelmor->removedProxyListeners.XaddListener (XPhysicalDeviceManager::XgetInstance());
        XPhysicalDeviceManager::XgetInstance()->deviceListSaving = false;
    }

    void TearDown() override
    {
        pump();
        XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (false);
        XPhysicalDeviceManager::XdeleteInstance();
        XPelmorDeviceProxyManager::XdeleteInstance();
        XDefinitionLibraryManager::XcleanupLibraries();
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

//==============================================================================
/**
    A fixture over Base with a real window on the test's own X server, driven
    by xdotool as a user would drive it.
*/
template <class Base>
class XOnScreenFixture : public Base
{
protected:
    static void SetUpTestSuite()
    {
        // Without a window manager some window properties are refused; JUCE
        // ignores such X errors only in a standalone application.
        if (juce::JUCEApplicationBase::createInstance == nullptr)
            juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    }

    void SetUp() override
    {
        Base::SetUp();
        XScreenCapture::XparkPointer();
    }

    void TearDown() override
    {
        window.reset();
        Base::TearDown();
    }

    /** Shows content, w x h, in the window at the top left of the screen. */
    void show (juce::Component& content, int w, int h)
    {
        window = std::make_unique<juce::DocumentWindow> ("Kavrel", juce::Colours::white, 0, true);
        window->setUsingNativeTitleBar (true);
        content.setSize (w, h);
        window->setContentNonOwned (&content, true);
        window->setTopLeftPosition (0, 0);
        window->setVisible (true);
        XNetworkViewTest::pump (400);
    }

    static void xdotool (const juce::String& arguments)
    {
        const auto command = "xdotool " + arguments;
        EXPECT_EQ (std::system (command.toRawUTF8()), 0) << command;
    }

    /** Clicks the middle of component (on screen), holding modifierKey if given. */
    static void click (juce::Component& component, const juce::String& modifierKey = {})
    {
        const auto centre = component.getScreenBounds().getCentre();
        xdotool ("mousemove " + juce::String (centre.x) + " " + juce::String (centre.y));

        if (modifierKey.isNotEmpty())
            xdotool ("keydown " + modifierKey + " click 1 keyup " + modifierKey);
        else
            xdotool ("click 1");

        XNetworkViewTest::pump (150);
    }

    /** The whole screen, once painted, beside the test program. */
    static void picture (const juce::String& name)
    {
        XNetworkViewTest::pump (200);
        XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), name);
    }

    std::unique_ptr<juce::DocumentWindow> window;
};
