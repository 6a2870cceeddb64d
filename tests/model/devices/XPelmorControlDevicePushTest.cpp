/*
 * Pushes one small panel configuration to a recording fake box and checks who takes it, what the
 * queued command carries and what a refusal leaves behind. Every case opens a new XDeviceScope and
 * adds its box to that scope's seam, so no recorded command or status carries over between cases.
 * The outcome is read from three places that have to agree: the returned flag, the device list and
 * message the push fills, and the statuses and commands recorded on the box.
 */
#include "XDeviceTestSupport.h"

#include <model/devices/XPelmorControlDevice.h>

namespace
{
    XFakePhysicalDevice& pelmorControlDevicePushAddBox (XRecordingDeviceSeam& seam, KavrelPhysicalDeviceClass kind, KavrelProxyClass proxy)
    {
        auto& box = seam.add (60);
        box.physicalClass = kind;
        box.proxyClass = proxy;
        return box;
    }

    // Three bytes are enough, because their hash is a well-known value that the success test can
    // compare literally.
    XOstrevinPanelConfig::Ptr panelConfig()
    {
        XOstrevinPanelConfig::Ptr config (new XOstrevinPanelConfig());
        auto* bytes = config->XcreatePanelConfigBuffer (3);
        bytes[0] = 'a'; bytes[1] = 'b'; bytes[2] = 'c';
        return config;
    }
}

//==============================================================================
TEST (XPelmorControlDevicePush, ControlTargetsGetTwoValuesTouchPanelsThree)
{
    struct Case { KavrelPhysicalDeviceClass kind; KavrelProxyClass proxy; int values; };
    const Case cases[] = {
        { KavrelPhysicalDeviceClass::pelmorControl, KavrelProxyClass::pelmorControl, 2 },
        { KavrelPhysicalDeviceClass::gliven, KavrelProxyClass::gliven, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.values);
        XDeviceScope scope;
        auto& box = pelmorControlDevicePushAddBox (scope.seam, c.kind, c.proxy);
        const auto config = panelConfig();
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;

        ASSERT_TRUE (XPelmorControlDevice::XgenericPushProjectToPhysicalDevice ("Wall", &box, config, devices,
                                                                               "4500000 4500001", message));
        EXPECT_TRUE (message.isEmpty()) << message;
        // The list started empty, so equality also shows that the box was appended exactly once.
        EXPECT_EQ (devices, juce::Array<XPhysicalDevice*> { &box });
        EXPECT_EQ (config->XgetHash(), "900150983cd24fb0d6963f7d28e17f72");   // MD5 of "abc"

        // An ASSERT, because the next line indexes the first command and must not run when nothing
        // was queued.
        ASSERT_EQ (box.commands.size(), 1u);
        const auto& command = box.commands[0];
        EXPECT_EQ (command.mode, 0);
        EXPECT_EQ (command.command, 19);
        ASSERT_EQ (command.values.size(), c.values);
        // Compared by pointer: the command has to carry this very configuration object, and a copy
        // with equal bytes would fail.
        EXPECT_EQ (command.values[0].getObject(), config.get());
        EXPECT_EQ (command.values.getLast().toString(), "Wall");

        // The project name is last in both shapes. With two values it follows the configuration
        // directly; with three, the driver text sits between them at index 1.
        if (c.values == 3)
        {
            EXPECT_EQ (command.values[1].toString(), "4500000 4500001");
        }

        // These two statuses were noted as the command was queued, so the push has to mark both
        // box and proxy as loading before it sends, not afterwards.
        EXPECT_EQ (command.readyAtQueue, XDEVICE_LOADING);
        EXPECT_EQ (command.proxyReadyAtQueue, XDEVICE_LOADING);
        EXPECT_EQ (box.readyStatus, XDEVICE_LOADING);
        EXPECT_EQ (box.readyMessages, 1);
    }
}

TEST (XPelmorControlDevicePush, RefusedTargetsAndFailures)
{
    using K = KavrelPhysicalDeviceClass;
    using P = KavrelProxyClass;

    struct Case
    {
        const char* what;
        K kind;
        P proxy;
        bool withProxy, accept, withConfig;
        const char* message;
        // Expected length of the device list and number of commands the box recorded. Only the
        // refused command gets as far as the box, so that row alone has 0 and 1.
        int appended, commands;
    };
    const Case cases[] = {
        { "second-family touch panel", K::ostrevinTouch, P::ostrevinTouch, true, true, true, "<12>Wall<15>\n", 0, 0 },
        { "second-family PC panel", K::ostrevinPC, P::ostrevinPC, true, true, true, "<12>Wall<15>\n", 0, 0 },
        { "second-family mini panel", K::ostrevinMini, P::ostrevinMini, true, true, true, "<12>Wall<15>\n", 0, 0 },
        { "no configuration", K::pelmorControl, P::pelmorControl, true, true, false, "<68>Wall\n", 0, 0 },
        { "no proxy", K::pelmorControl, P::pelmorControl, false, true, true, "<75>Wall\n", 0, 0 },
        { "a touch panel's proxy behind a control device", K::pelmorControl, P::gliven, true, true, true, "<75>Wall\n", 0, 0 },
        { "the command refused", K::gliven, P::gliven, true, false, true, "<75>Wall\n", 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDeviceScope scope;
        auto& box = pelmorControlDevicePushAddBox (scope.seam, c.kind, c.proxy);
        box.proxy = c.withProxy;
        box.acceptCommands = c.accept;
        // Neither ready nor loading, so the check after the push can tell a status left or put
        // back as it was from one merely reset to ready.
        box.readyStatus = XDEVICE_LOAD_FAILED;
        juce::Array<XPhysicalDevice*> devices;
        juce::String message;

        EXPECT_FALSE (XPelmorControlDevice::XgenericPushProjectToPhysicalDevice ("Wall", &box,
                                                                                c.withConfig ? panelConfig() : nullptr,
                                                                                devices, "7", message));
        EXPECT_EQ (message, c.message);
        EXPECT_EQ (devices.size(), c.appended);
        EXPECT_EQ ((int) box.commands.size(), c.commands);
        EXPECT_EQ (box.readyStatus, XDEVICE_LOAD_FAILED);
        EXPECT_EQ (box.proxyReadyStatus, XDEVICE_READY);
        EXPECT_EQ (box.readyMessages, 0);
    }

    // A null box is reported with the same text as a box of a family that is not served, and must
    // not be dereferenced on the way.
    XDeviceScope scope;
    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    EXPECT_FALSE (XPelmorControlDevice::XgenericPushProjectToPhysicalDevice ("Wall", nullptr, panelConfig(), devices, {}, message));
    EXPECT_EQ (message, "<12>Wall<15>\n");
}

TEST (XPelmorControlDevicePush, AProxyAlreadyLoadingIsNotAnnouncedAgain)
{
    XDeviceScope scope;
    auto& box = pelmorControlDevicePushAddBox (scope.seam, KavrelPhysicalDeviceClass::pelmorControl, KavrelProxyClass::pelmorControl);
    // The push still succeeds and the box still turns to loading, but the count of ready messages
    // stays 0, where the first test, starting from an idle proxy, gets 1.
    box.proxyReadyStatus = XDEVICE_LOADING;
    juce::Array<XPhysicalDevice*> devices;
    juce::String message;

    ASSERT_TRUE (XPelmorControlDevice::XgenericPushProjectToPhysicalDevice ("Wall", &box, panelConfig(), devices, {}, message));
    EXPECT_EQ (box.readyStatus, XDEVICE_LOADING);
    EXPECT_EQ (box.proxyReadyStatus, XDEVICE_LOADING);
    EXPECT_EQ (box.readyMessages, 0);
}
