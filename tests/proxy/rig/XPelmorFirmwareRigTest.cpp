#include "XRigSupport.h"

#include <base/firmware/XPelmorFirmware.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>

#include <XPelmorProxyTestSupport.h>

#include <thread>

namespace
{
    /** Network firmware loads against devsim's Pelmor device 0, which keeps
        the files it is sent and answers their reads from them. */
    class XPelmorFirmwareRigTest : public XPelmorRigTest
    {
    protected:
        static void SetUpTestSuite()
        {
            juce::String error;
            XDefinitionLibraryManager::XloadLibraries (error);
        }

        static void TearDownTestSuite()   { XDefinitionLibraryManager::XcleanupLibraries(); }

        static bool offThread (const std::function<bool()>& operation)
        {
            std::atomic<int> result { -1 };
            std::thread worker ([&] { result = operation() ? 1 : 0; });
            XpumpMessagesUntil ([&] { return result.load() >= 0; }, 60000);
            worker.join();
            return result.load() == 1;
        }

        /** A package of kind 4 with a CPU image whose byte 10 is 0x5A. */
        static XPelmorFirmware::Ptr package (juce::uint32 cpu, juce::uint32 main, const juce::String& mainVersion,
                                             juce::uint32 front = 0, const juce::String& frontVersion = {})
        {
            XPelmorFirmware::Ptr f (new XPelmorFirmware());
            f->firmwareType = XFIRMWARE_PELMOR;
            fill (f->firmwareData, f->firmwareSize, cpu, 1);
            fill (f->mainBoardData, f->mainBoardSize, main, 2);
            fill (f->frontPanelData, f->frontPanelSize, front, 3);
            f->mainBoardVersion = mainVersion;
            f->frontPanelVersion = frontVersion;
            return f;
        }

        static void fill (juce::HeapBlock<juce::uint8>& data, juce::uint32& size, juce::uint32 n, int seed)
        {
            size = n;

            if (n == 0)
                return;

            data.allocate (n, true);

            for (juce::uint32 i = 0; i < n; ++i)
                data[i] = (juce::uint8) ((i * 7 + (juce::uint32) seed) & 0xFF);

            if (n > 10)
                data[10] = 0x5A;
        }

        /** The definition of the model whose boot ID is given. */
        static XPelmorDeviceDefinition* definitionFor (juce::uint16 bootID)
        {
            auto* model = XDefinitionLibraryManager::XgetDeviceModelDefinition (bootID);

            if (model == nullptr)
                return nullptr;

            for (auto& name : model->XgetModelTypeNames())
                if (auto* d = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (name)))
                    return d;

            return nullptr;
        }

        /** A proxy of device 0 whose version text is version. */
        template <typename Proxy>
        std::unique_ptr<Proxy> proxyOf (const juce::String& version, juce::uint16 bootID)
        {
            auto identity = XDevsim::identity (0);
            identity.deviceMainVersion = version;
            auto proxy = std::make_unique<Proxy> (new XPelmorDeviceID (identity));
            proxy->XobjectInitialize();

            if (bootID != 0)
                proxy->XsetDeviceDefinitionCache (definitionFor (bootID));

            return proxy;
        }

        std::string fileSize (const std::string& path)
        {
            const auto answer = devsim.command ("pelmor file 0 " + path);
            return answer.rfind ("ok ", 0) == 0 ? answer.substr (3, answer.find (' ', 3) - 3) : answer;
        }

        /** Whether the device's request log since the last clearing names path in an upload. */
        bool uploaded (const std::string& path)
        {
            const auto requests = devsim.pelmor ("log 0");
            return requests.find ("UploadFile " + path) != std::string::npos;
        }
    };
}

TEST_F (XPelmorFirmwareRigTest, ALoadIsReadBackByteForByteBeforeTheDeviceIsToldToRunIt)
{
    auto proxy = proxyOf<XPelmorDeviceProxy> ("5.0", 0);
    auto image = package (300, 0, {});
    devsim.pelmor ("clearlog 0");

    EXPECT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_FIRMWARE, juce::var (image.get())); }));
    EXPECT_EQ (fileSize ("/root/tmp/Firmware.zip"), "300");
    EXPECT_NE (devsim.pelmor ("log 0").find ("Run /Dev/FirmwareRun;"), std::string::npos);

    // The device gives byte 10 back as 0: no run request follows.
    devsim.pelmor ("knob 0 corrupt 10");
    devsim.pelmor ("clearlog 0");
    EXPECT_FALSE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_FIRMWARE, juce::var (image.get())); }));
    EXPECT_TRUE (log.contains ("XPelmorDeviceProxy::xloadDeviceFirmware: Validation error at positoin :10 value:90 device value:0"));
    EXPECT_EQ (devsim.pelmor ("log 0").find ("FirmwareRun"), std::string::npos);
    devsim.pelmor ("knob 0 corrupt -1");

    // An image of the older line is not this device's: nothing is sent.
    image->firmwareType = XFIRMWARE_OSTREVIN_IMAGE;
    const int uploads = devsim.count (0, "UploadFile");
    EXPECT_FALSE (offThread ([&] { return proxy->xloadDeviceFirmware (image.get()); }));
    EXPECT_TRUE (log.contains ("XPelmorDeviceProxy::xloadDeviceFirmware: Invalid firmware type."));
    EXPECT_EQ (devsim.count (0, "UploadFile"), uploads);
}

TEST_F (XPelmorFirmwareRigTest, TheQuiloPlateGetsItsMainBoardImageOnlyWhenTheVersionsDiffer)
{
    ASSERT_NE (definitionFor (0x6120), nullptr);

    struct Row { const char* plate; const char* package; bool mainBoard; const char* type; };

    for (auto row : { Row { "1.0", "2.0", true, "2" }, Row { "2.0", "2.0", false, "1" } })
    {
        devsim.pelmor ("clearlog 0");
        auto proxy = proxyOf<XZNBQuiloDeviceProxy> (row.plate, 0x6120);
        auto image = package (200, 120, row.package);

        EXPECT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_FIRMWARE, juce::var (image.get())); })) << row.plate;
        EXPECT_TRUE (uploaded ("/root/tmp/Firmware.zip"));
        EXPECT_EQ (uploaded ("/root/tmp/board/mainboard.xfw"), row.mainBoard);
        EXPECT_EQ (devsim.pelmor ("value 0 /Dev/FirmwareRun"), row.type);
    }

    // A definition without boot ID refuses the load.
    auto proxy = proxyOf<XZNBQuiloDeviceProxy> ("1.0", 0);
    auto image = package (200, 120, "2.0");
    EXPECT_FALSE (offThread ([&] { return proxy->xloadDeviceFirmware (image.get()); }));
    EXPECT_TRUE (log.contains ("XZNBQuiloDeviceProxy::xloadDeviceFirmware: Invalid Device ID object"));
}

TEST_F (XPelmorFirmwareRigTest, TheWallPlateIOLoadSelectsTheUpgradeTypeOfTheImagesItSent)
{
    ASSERT_NE (definitionFor (0x6123), nullptr);

    struct Row { const char* device; const char* main; juce::uint32 front; const char* frontVersion; const char* type; };

    for (auto row : { Row { "1.0-1.0", "1.0", 0, "", "1" }, Row { "1.0-1.0", "2.0", 0, "", "2" },
                      Row { "1.0-1.0", "1.0", 64, "2.0", "4" }, Row { "1.0-1.0", "2.0", 64, "2.0", "6" },
                      Row { "1.0-1.0", "1.0", 0, "2.0", "1" } })
    {
        devsim.pelmor ("clearlog 0");
        auto proxy = proxyOf<XPelmorZNBIODeviceProxy> (row.device, 0x6123);
        auto image = package (200, 120, row.main, row.front, row.frontVersion);

        EXPECT_TRUE (offThread ([&] { return proxy->xloadDeviceFirmware (image.get()); })) << row.type;
        EXPECT_EQ (devsim.pelmor ("value 0 /Dev/FirmwareRun"), row.type);
        EXPECT_EQ (uploaded ("/root/tmp/board/frontpanel.bin"), row.front > 0 && *row.frontVersion != 0);
    }

    EXPECT_TRUE (log.contains ("XPelmorZNBIODeviceProxy::xloadDeviceFirmware: Detected new version of FW but no FW file found! Skipping FP upgrade"));

    // The CPU image read back wrong at byte 10.
    devsim.pelmor ("knob 0 corrupt 10");
    auto proxy = proxyOf<XPelmorZNBIODeviceProxy> ("1.0-1.0", 0x6123);
    auto image = package (200, 120, "1.0");
    EXPECT_FALSE (offThread ([&] { return proxy->xloadDeviceFirmware (image.get()); }));
    EXPECT_TRUE (log.contains ("XPelmorZNBIODeviceProxy::xloadDeviceFirmware: CPU FW Validation error at positoin :10 value:90 device value:0"));
    devsim.pelmor ("knob 0 corrupt -1");
}

TEST_F (XPelmorFirmwareRigTest, TheProcessorsVersionsPickTheUpgradeTypeOrTheRunRequestAndGateTheMainBoard)
{
    ASSERT_NE (definitionFor (0x5020), nullptr);

    struct Row { const char* cpu; const char* main; int kind; bool mainBoard; const char* request; };

    // A processor from 4.1.0 on is told the upgrade type; an older one gets
    // the run request. The main board of a 0x5020 below 6.0 is never replaced.
    for (auto row : { Row { "4.1.0", "6.0", XPELMOR_UPGRADE_CPU_MAIN, true, "2" },
                      Row { "4.1.0", "7.0", XPELMOR_UPGRADE_CPU_MAIN, false, "1" },
                      Row { "4.1.0", "5.9", XPELMOR_UPGRADE_CPU_MAIN, false, "1" },
                      Row { "4.0.9", "6.0", XPELMOR_UPGRADE_CPU_MAIN, true, "run" },
                      Row { "4.2.0", "6.0", XPELMOR_UPGRADE_CPU, false, "1" } })
    {
        SCOPED_TRACE (juce::String (row.cpu) + " " + row.main);
        auto proxy = proxyOf<XPelmorDSPDeviceProxy> (row.main, 0x5020);
        proxy->XgetPelmorDeviceID()->deviceVersion = row.cpu;
        auto image = package (200, 120, "7.0");
        image->upgradeType = (KavrelPelmorFWUpgradeType) row.kind;
        devsim.pelmor ("clearlog 0");

        EXPECT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_FIRMWARE, juce::var (image.get())); }));
        EXPECT_TRUE (uploaded ("/root/tmp/Firmware.zip"));
        EXPECT_EQ (uploaded ("/root/tmp/board/mainboard.xfw"), row.mainBoard);

        const auto requests = devsim.pelmor ("log 0");

        if (std::string (row.request) == "run")
        {
            EXPECT_NE (requests.find ("Run /Dev/FirmwareRun;"), std::string::npos);
            EXPECT_EQ (requests.find ("SetStr /Dev/FirmwareRun"), std::string::npos);
        }
        else
        {
            EXPECT_EQ (devsim.pelmor ("value 0 /Dev/FirmwareRun"), row.request);
            EXPECT_EQ (requests.find ("Run /Dev/FirmwareRun;"), std::string::npos);
        }
    }
}
