/*
 * Checks the seam through which the device model reaches the proxy layer: finding physical devices
 * by id, registering protocol and Lua driver processing, laying out device attributes and
 * installing the seam itself. Lookups go to the shared physical device manager, which gains and
 * loses devices as its proxy handlers are called. Registrations and attribute layouts depend on
 * definitions in the shared libraries and return false when the definition is not there; a refused
 * registration also fills in a message. Since managers, libraries and the installed seam are
 * shared by the whole process, the tests that fill them also empty them.
 */
#include <base/identities/XOstrevinDeviceID.h>
#include <KavrelTestSupport.h>
#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <proxy/core/XDeviceProxy.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyDeviceSeam.h>

#include <gtest/gtest.h>

namespace
{
    // Keeps the pointers of destroyed devices for comparison only; they must not be followed,
    // since the device is going away.
    struct DestroyedRecorder : public XPhysicalDeviceStatusListener
    {
        void XdeviceDestroyedHandler (XPhysicalDevice* device) override   { destroyed.add (device); }
        juce::Array<XPhysicalDevice*> destroyed;
    };
}

//==============================================================================
TEST (XProxyDeviceSeam, FindsTheManagersDevicesUntilTheirProxiesGo)
{
    constexpr juce::uint64 id = 0x7B0000000001;
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    auto* identity = new XOstrevinDeviceID();
    identity->deviceID = id;
    identity->deviceName = "Rack A";
    identity->deviceModelName = "QX-8";
    auto proxy = std::make_unique<XDeviceProxy> (identity);
    // Address bytes in reading order, so index 0 holds the 10 that is checked below.
    const juce::uint8 ip[4] { 10, 0, 0, 4 };
    proxy->XsetDeviceAddresses (nullptr, ip);

    DestroyedRecorder recorder;
    XPhysicalDevice* device = nullptr;

    {
        XProxyDeviceSeam seam;
        EXPECT_EQ (seam.XfindPhysicalDevice ((juce::int64) id), nullptr);

        // The test calls the handler itself, in the place of a proxy manager that announces the
        // proxy. The proxy stays owned by this test.
        manager->XproxyAddedHandler (proxy.get());
        device = seam.XfindPhysicalDevice ((juce::int64) id);
        ASSERT_NE (device, nullptr);
        // A second lookup must give the same object, not a new device for the same id.
        EXPECT_EQ (seam.XfindPhysicalDevice ((juce::int64) id), device);
        EXPECT_TRUE (device->XhasProxy());
        EXPECT_EQ (device->XgetIdentityID(), (juce::int64) id);
        EXPECT_EQ (device->XgetIdentityName(), "Rack A");
        EXPECT_EQ (device->XgetIdentityModelName(), "QX-8");
        EXPECT_EQ (juce::String (device->XgetDeviceIPAddress()[0]), "10");
        EXPECT_FALSE (device->XisDanteCapable());
        EXPECT_FALSE (device->XisProxyOnline());
        // The device was built while the proxy was offline, so the change seen on the next line
        // shows that the state is read through the proxy and not copied.
        proxy->XsetDeviceOnlineStatus (true);
        EXPECT_TRUE (device->XisProxyOnline());

        // Added twice on purpose: the single entry expected in the recorder at the end shows that
        // a repeated listener is told once.
        device->XaddStatusListener (&recorder);
        device->XaddStatusListener (&recorder);

        // A proxy that goes takes its device with it: the listeners are told
        // and the seam no longer finds it.
        manager->XproxyRemovedHandler (proxy.get());
        EXPECT_EQ (seam.XfindPhysicalDevice ((juce::int64) id), nullptr);
    }

    EXPECT_EQ (recorder.destroyed.size(), 1);
    // The device is gone by now; only the pointer value is compared.
    EXPECT_EQ (recorder.destroyed[0], device);
}

TEST (XProxyDeviceSeam, RegistrationsWithoutTheirProtocolOrDriverAreRefusedWithAReason)
{
    XProxyDeviceSeam seam;
    juce::String message;
    // The id belongs to no loaded protocol. The refusal is the fixed reason followed by the id and
    // a line break, which lets the caller show it as it is.
    EXPECT_FALSE (seam.XregisterGenericProtocolProcessing ("10.0.0.1", 2960001, nullptr, message));
    EXPECT_EQ (message, juce::String (XProxyDeviceSeam::C_noGenericProtocol) + "2960001\n");

    // Emptied so that the next comparison sees the Lua reason alone.
    message.clear();
    EXPECT_FALSE (seam.XregisterLuaDeviceDriverProcessing ("10.0.0.2", 4000001, nullptr, message));
    EXPECT_EQ (message, juce::String (XProxyDeviceSeam::C_noLuaDriver) + "4000001\n");
    // A refused registration must leave no processor behind for the address.
    EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("10.0.0.2"), nullptr);
}

TEST (XProxyDeviceSeam, ALibraryDriverRegistersWithACopyOfTheDevicesParameters)
{
    XScopedSettings settings;
    // Lets the script below run although it was written here; the scoped settings above confine
    // the change to this test.
    XSystemSetting::XgetSettings().allowAllLuaDriverScripts = true;

    auto* driver = new XLuaDeviceDriverDefinition();
    driver->XsetDefinitionID (4500077);
    driver->XsetName ("SeamDriver");
    // The script sends its address and the parameter called Name back as one update, which makes
    // the values it was given visible to the recorder.
    driver->XsetScript ("function LuaDriverInitialization (id, address, parameters)\n"
                        "  XUIUpdateRequest (id, 'started', address .. ' ' .. parameters.Name)\n"
                        "end\n");
    // Attribute 0 is a text called Name, so the first value added to the device's parameters is
    // what the script reads as parameters.Name.
    driver->XsetDeviceParameters ({ { 0, XGENERIC_ATTR_TEXT, "Name", "" } });
    auto& library = XDefinitionLibraryManager::C_Singleton.luaDeviceDriverLibrary;
    ASSERT_TRUE (library.xaddDefinition (driver));

    struct Recorder : public XLuaDeviceDriverListener
    {
        void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID*, juce::var& value, bool) override
        {
            // Updates can arrive on the driver's thread while the test reads, so both sides take
            // this lock.
            const juce::ScopedLock sl (lock);
            values.add (value.toString());
        }

        void XLuaDeviceDriverDataGetState (XDSPGenericParameterID*, juce::var&) override {}
        void XLuaDeviceDriverConsoleLogUpdated (juce::String&) override {}

        juce::CriticalSection lock;
        juce::StringArray values;
    } recorder;

    auto* manager = XLuaDeviceDriverManager::XgetInstance();
    manager->XaddLuaDeviceDriverListener (&recorder);

    {
        // The device's parameters go before the driver is done with them.
        auto parameters = std::make_unique<XDeviceGenericParameterID>();
        // "Hall B" is the only attribute and has index 0. The object is destroyed at the end of
        // this block, so a driver that kept the pointer instead of a copy would read freed memory.
        parameters->XaddDeviceAttr (juce::String ("Hall B"));
        XProxyDeviceSeam seam;
        juce::String message;
        EXPECT_TRUE (seam.XregisterLuaDeviceDriverProcessing ("10.0.0.9", 4500077, parameters.get(), message));
        // One address takes one driver. The message then holds just this refusal, which also shows
        // that the successful call before it wrote nothing.
        EXPECT_FALSE (seam.XregisterLuaDeviceDriverProcessing ("10.0.0.9", 4500077, parameters.get(), message));
        EXPECT_EQ (message, juce::String (XLuaDeviceDriverManager::C_alreadyRegistered) + "10.0.0.9\n");
    }

    auto* processor = manager->XgetDeviceDriverProcessor ("10.0.0.9");
    ASSERT_NE (processor, nullptr);
    // The script runs on its own time; without the wait, of at most ten seconds, the values could
    // still be empty when they are compared.
    EXPECT_TRUE (processor->XwaitUntilIdle (10000));

    {
        const juce::ScopedLock sl (recorder.lock);
        EXPECT_EQ (recorder.values, juce::StringArray ("10.0.0.9 Hall B"));
    }

    // The order matters: first the processing ends, then the recorder, which lives on this stack,
    // is taken off, and last the definition that the driver was made from goes.
    manager->XclearAllLuaDeviceDriverProcessing();
    manager->XremoveLuaDeviceDriverListener (&recorder);
    library.xremoveDefinition (driver);
}

TEST (XProxyDeviceSeam, GenericProtocolsLayOutTheirDeviceAttributes)
{
    auto& protocols = XDefinitionLibraryManager::C_Singleton.genericProtocolLibrary;
    // The library is shared, so it is emptied before the load and again at the end; definitions
    // left by another test could otherwise clash with these ids.
    XDefinitionLibraryManager::XcleanupLibraries();
    ASSERT_TRUE (protocols.XloadLibraryText ("<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"2500050\" NAME=\"With device\"><DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" DEFAULT=\"admin\"/>"
        "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"3\" DEFAULT=\"8080\"/></DEFINITION>"
        "<DEFINITION ID=\"2500051\" NAME=\"Without\"><KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\"/></DEFINITION>"
        "</LIBRARY></KAVREL>"));

    XProxyDeviceSeam seam;
    XDeviceGenericParameterID parameter;
    // A leftover attribute, there to show that the layout replaces what it finds: the count
    // expected below is 2, not 3.
    parameter.XaddDeviceAttr (1);

    ASSERT_TRUE (seam.XinitializeGenericProtocolParameter (2500050, parameter));
    EXPECT_EQ (parameter.deviceAttributes.count, 2);
    EXPECT_EQ (parameter.deviceAttributes.XgetValueText (0), "admin");
    EXPECT_EQ (parameter.deviceAttributes.XgetValueText (1), "8080");

    // Three ways to have no device attributes: a definition with a key parameter only, an id that
    // is not in the library, and the id 0.
    EXPECT_FALSE (seam.XinitializeGenericProtocolParameter (2500051, parameter));
    EXPECT_FALSE (seam.XinitializeGenericProtocolParameter (2500052, parameter));
    EXPECT_FALSE (seam.XinitializeGenericProtocolParameter (0, parameter));
    XDefinitionLibraryManager::XcleanupLibraries();
}

TEST (XProxyDeviceSeam, InstallingMakesItTheModelsSeam)
{
    XProxyDeviceSeam::XinstallSeam();
    EXPECT_NE (XDeviceSeam::XgetSeam(), nullptr);
    // Installing again must be harmless, since a seam is already in place.
    XProxyDeviceSeam::XinstallSeam();
    EXPECT_NE (XDeviceSeam::XgetSeam(), nullptr);
    // Takes the seam out again so that later tests start without one.
    XDeviceSeam::XsetSeam (nullptr);
}
