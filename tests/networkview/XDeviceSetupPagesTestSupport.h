#pragma once

#include "XNetworkViewTestSupport.h"

#include <base/identities/XPelmorDeviceID.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/physical/XDSPPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

//==============================================================================
/** A proxy of any family that records its remote commands instead of
    running them (any thread). */
template <class Proxy>
class XRecordingProxyOf : public Proxy
{
public:
    using Proxy::Proxy;

    /** The recorded commands, as (command, first argument). */
    std::vector<std::pair<int, juce::var>> commands()
    {
        const std::lock_guard<std::mutex> lock (callLock);
        return recorded;
    }

    /** The first arguments of every recorded command of one kind. */
    juce::Array<juce::var> argsOf (int command)
    {
        juce::Array<juce::var> result;

        for (const auto& [kind, arg] : commands())
            if (kind == command)
                result.add (arg);

        return result;
    }

    /** Every argument of the last recorded command of one kind. */
    juce::Array<juce::var> lastArgsOf (int command)
    {
        const std::lock_guard<std::mutex> lock (callLock);

        for (auto it = allArgs.rbegin(); it != allArgs.rend(); ++it)
            if (it->first == command)
                return it->second;

        return {};
    }

protected:
    bool xprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType command, const juce::var* args, int count) override
    {
        const std::lock_guard<std::mutex> lock (callLock);
        recorded.push_back ({ (int) command, count > 0 ? args[0] : juce::var() });
        allArgs.push_back ({ (int) command, juce::Array<juce::var> (args, count) });
        return true;
    }

private:
    std::mutex callLock;
    std::vector<std::pair<int, juce::var>> recorded;
    std::vector<std::pair<int, juce::Array<juce::var>>> allArgs;
};

using XRecordingPelmorDSPProxy = XRecordingProxyOf<XPelmorDSPDeviceProxy>;

//==============================================================================
/** Main-family processors (and, for "TARPA-AMP" and the "ZNB-IO-" models,
    wall-plate devices) built directly on recording proxies, with the shipped
    definitions; deleted after each test. */
class XDeviceSetupPagesTest : public XNetworkViewTest
{
protected:
    void SetUp() override
    {
        XNetworkViewTest::SetUp();
        XGUIConstant::XinitializeConstant();
    }

    void TearDown() override
    {
        devices.clear();
        proxies.clear();
        XGUIConstant::XreleaseConstant();
        XNetworkViewTest::TearDown();
    }

    /** A device of model: its identity is the test's to fill before use. */
    XPelmorDSPPhysicalDevice& make (const juce::String& model, bool online = true, XObjectDefinition* definition = nullptr)
    {
        auto* identity = new XPelmorDeviceID();
        identity->deviceID = 0x0A0B0C0D0E00 + (juce::uint64) devices.size();
        identity->deviceName = "Room " + juce::String ((int) devices.size() + 1);
        identity->deviceModelName = model;
        const bool wallPlate = model == "TARPA-AMP" || model.startsWith ("ZNB-IO-");

        if (wallPlate)
            proxies.push_back (std::make_unique<XRecordingProxyOf<XPelmorZNBIODeviceProxy>> (identity));
        else
            proxies.push_back (std::make_unique<XRecordingPelmorDSPProxy> (identity));

        auto& proxy = *proxies.back();
        proxy.XsetDeviceDefinitionCache (definition != nullptr ? definition : XDefinitionLibraryManager::XgetDefinition (model));
        proxy.XsetDeviceOnlineStatus (online);

        if (wallPlate)
            devices.push_back (std::make_unique<XPelmorZNBIOPhysicalDevice> (&proxy));
        else
            devices.push_back (std::make_unique<XPelmorDSPPhysicalDevice> (&proxy));

        devices.back()->XobjectInitialize();
        pump (5);
        return *devices.back();
    }

    static XPelmorDeviceID& identityOf (XProxyPhysicalDevice& device)
    {
        return *dynamic_cast<XPelmorDeviceID*> (device.XgetDeviceProxy()->XgetDeviceID());
    }

    /** The recorded commands of device's proxy (a processor or a wall plate). */
    static juce::Array<juce::var> commandsOf (XProxyPhysicalDevice& device, int command)
    {
        if (auto* dsp = dynamic_cast<XRecordingPelmorDSPProxy*> (device.XgetDeviceProxy()))
            return dsp->argsOf (command);

        if (auto* plate = dynamic_cast<XRecordingProxyOf<XPelmorZNBIODeviceProxy>*> (device.XgetDeviceProxy()))
            return plate->argsOf (command);

        return {};
    }

    /** Paints component into an image of its size. */
    static juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    /** Writes image as name into the working folder for a look. */
    static void keep (const juce::Image& image, const juce::String& name)
    {
        auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    std::vector<std::unique_ptr<XPelmorDSPDeviceProxy>> proxies;
    std::vector<std::unique_ptr<XPelmorDSPPhysicalDevice>> devices;
};
