// The physical devices of each family: the class the manager makes for each
// proxy, and the checks the firmware, recovery and setup operations make
// before they hand a command to the proxy.

#include <XPelmorProxyTestSupport.h>

#include <base/identities/XOstrevinDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <proxy/pelmor/XGlivenDeviceProxy.h>
#include <proxy/pelmor/XPelmorControlDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <base/images/XOstrevinPanelConfig.h>
#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinMiniDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinPanelDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinSMDeviceProxy.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <model/container/XModelRegistration.h>
#include <network/pelmor/service/XPelmorService.h>

#include <typeinfo>
#include <vector>

namespace
{
    /** A proxy that records the remote commands handed to it instead of
        queueing them; accept decides what queueing answers. */
    template <typename Base>
    struct XFamiliesRecordingProxy : public Base
    {
        using Base::Base;
        using Base::XprocessRemoteCommand;

        // One command as it was handed over: its code and its arguments in call order. values
        // stays empty for the overload that takes no argument.
        struct Sent
        {
            int command;
            juce::Array<juce::var> values;
        };

        // These three overrides would hide the base's other overloads of the same name, which is
        // why the using declaration above brings them back into view. The processing mode is not
        // recorded, so a test cannot check it.
        bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType command) override
        {
            sent.push_back ({ command, {} });
            return accept;
        }

        bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType command, juce::var a1) override
        {
            sent.push_back ({ command, { a1 } });
            return accept;
        }

        bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType command, juce::var a1, juce::var a2) override
        {
            sent.push_back ({ command, { a1, a2 } });
            return accept;
        }

        // Filled in the order of the calls. A command is pushed before accept is returned, so one
        // that is turned down is recorded too.
        std::vector<Sent> sent;
        bool accept = true;
    };

    /** A recovery file: CRC-32 (big-endian) of what follows, the two boot-ID
        bytes, then body. */
    juce::File xFamiliesRecoveryFile (const XTestFolder& folder, const juce::String& name, juce::uint8 high, juce::uint8 low,
                                      size_t bodySize = 600)
    {
        // Everything the checksum covers is gathered here first, since the checksum has to stand
        // in front of it in the file. With the default body the file has 4 + 2 + 600 = 606 bytes.
        juce::MemoryBlock rest;
        rest.append (&high, 1);
        rest.append (&low, 1);

        for (size_t i = 0; i < bodySize; ++i)
        {
            // The cast wraps at 256: i = 36 gives 252 and i = 37 gives 259 - 256 = 3. The body is
            // the same on each run, yet neighbouring bytes differ.
            const auto b = (juce::uint8) (i * 7);
            rest.append (&b, 1);
        }

        // The word stored is the bitwise complement of what XcalculateCRC32 returns for start
        // value 0. Changing a boot-ID byte changes the checksum as well, so a file for another
        // board is still well formed and is refused for its ID, not for damage.
        const auto crc = ~XUtility::XcalculateCRC32 (0, static_cast<const unsigned char*> (rest.getData()), (int) rest.getSize());
        // Shifting by hand puts the high byte first whatever the host's byte order: 0x12345678 is
        // stored as 12 34 56 78.
        const juce::uint8 word[] = { (juce::uint8) (crc >> 24), (juce::uint8) (crc >> 16), (juce::uint8) (crc >> 8), (juce::uint8) crc };
        juce::MemoryBlock file (word, 4);
        file.append (rest.getData(), rest.getSize());

        auto target = folder.file (name);
        // An existing file of that name is replaced, so a loop may ask for the same name in each
        // pass.
        target.replaceWithData (file.getData(), file.getSize());
        return target;
    }

    class XPhysicalDeviceFamiliesTest : public XPelmorProxyTest
    {
    protected:
        // Builds a recording proxy for a model. Each one starts from the same brask identity and
        // device id; only the model name, the version and the online state vary. The caller owns
        // the proxy, and the physical devices merely point to it, so a test declares the proxy
        // before the device that borrows it.
        template <typename ProxyClass>
        std::unique_ptr<XFamiliesRecordingProxy<ProxyClass>> pelmorProxy (const juce::String& model, bool online = true,
                                                                           const juce::String& version = "4.1.0")
        {
            auto* identity = new XPelmorDeviceID (brask (0x001A2B3C4D60));
            identity->deviceModelName = model;
            identity->deviceVersion = version;
            auto proxy = std::make_unique<XFamiliesRecordingProxy<ProxyClass>> (identity);
            // If the lookup gives null, the cast below gives null as well, and the else branch
            // then passes that null on as the definition.
            auto* definition = XDefinitionLibraryManager::XgetDefinition (model);

            // The wall-plate proxy takes its model's design through the Pelmor definition.
            if (auto* pelmorDefinition = dynamic_cast<XPelmorDeviceDefinition*> (definition))
                proxy->XsetDeviceDefinitionCache (pelmorDefinition);
            else
                proxy->XsetDeviceDefinitionCache (definition);
            proxy->XsetProxyOnlineStatus (online);
            return proxy;
        }

        XTestFolder folder;
        XLogCapture log { XLOG_DEBUG };
    };
}

//==============================================================================
TEST_F (XPhysicalDeviceFamiliesTest, TheManagerMakesTheClassOfEachProxyWithItsTile)
{
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
    // The heartbeats below reach the physical device manager through these two lists, so it has to
    // be registered before the first of them is sent.
    pelmor->XgetAddedProxyListeners().XaddListener (physical);
    pelmor->XgetRemovedProxyListeners().XaddListener (physical);

    // Pelmor-line models arrive by heartbeat and get the proxy class their model names.
    // The classes are what the project devices' pushes check before they
    // hand a load to the box: a wall plate loads as a processor, a Quilo
    // plate as a wall controller.
    using P = KavrelPhysicalDeviceClass;
    using C = KavrelProxyClass;
    // The object typeid refers to lives until the program ends, so a row can hold a reference to
    // it instead of a copy, which type_info does not allow.
    struct PelmorRow { const char* model; KavrelObjectID id; int tile; const std::type_info& type; P physicalClass; C proxyClass; };
    const PelmorRow pelmorRows[] = {
        { "PELMOR_BRASK",    320008, 410008, typeid (XPelmorDSPPhysicalDevice),   P::pelmorDSP, C::pelmorDSP },
        { "ZNB-IO-XLR",      320013, 410012, typeid (XPelmorZNBIOPhysicalDevice), P::pelmorDSP, C::pelmorDSP },
        { "PELMOR_GLIVEN50", 320011, 410009, typeid (XGlivenPhysicalDevice),      P::gliven,    C::gliven },
        { "PELMOR_DRAVO",    320012, 410011, typeid (XDravoPhysicalDevice),       P::dravo,     C::dravo },
        { "ZNB-QUILO",       320014, 410011, typeid (XZNBQuiloPhysicalDevice),    P::dravo,     C::dravo },
        { "PELMOR_CONTROL",  320009, 410009, typeid (XPelmorControlPhysicalDevice), P::pelmorControl, C::pelmorControl },
        { "PELMOR_CAN_PANEL", 320009, 410009, typeid (XPelmorControlPhysicalDevice), P::pelmorControl, C::pelmorControl },
    };
    // Raised at the start of each row, so no two devices share an id. The seven rows here use
    // 0x001A2B3C4E01 to 0x001A2B3C4E07, and the older line's six carry on from 0x001A2B3C4E08.
    juce::uint64 id = 0x001A2B3C4E00;

    for (auto& row : pelmorRows)
    {
        SCOPED_TRACE (row.model);
        ++id;
        pelmor->XNewDeviceHeartBeatReceived (id, row.model, "198.18.0.10", "198.18.0.1", "255.255.255.0", false);
        auto* device = physical->XgetDevice (id);
        // A null device ends the test here, because the checks that follow dereference it. Those
        // use EXPECT, so one wrong field does not hide the others.
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->objectID, row.id);
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), row.tile);
        // typeid of the object compares its exact class. A dynamic_cast would also let through a
        // class derived from the expected one.
        EXPECT_EQ (typeid (*device), row.type);
        EXPECT_EQ (device->compWidth, 250);
        EXPECT_EQ (device->compHeight, 120);
        EXPECT_EQ (device->XgetPhysicalDeviceClass(), row.physicalClass);
        EXPECT_EQ (device->XgetProxyClass(), row.proxyClass);
    }

    // The older line's proxies, as its manager announces them.
    auto* definition = XDefinitionLibraryManager::XgetDefinition (juce::String ("QEV-OSTREVIN-0808"));
    // One definition serves all six rows below, so the class of the device that is made must
    // follow from the class of the proxy and not from the definition's model.
    ASSERT_NE (definition, nullptr);

    // make builds the proxy only when its row runs. missing is the part of the log line that
    // differs between the classes; the handler's name before it and the words on aborting after it
    // are added in the loop.
    struct OstrevinRow { std::function<XOstrevinDeviceProxy*()> make; KavrelObjectID id; int tile; const std::type_info& type; const char* missing;
                         P physicalClass; C proxyClass; };
    const OstrevinRow ostrevinRows[] = {
        { [] { return new XOstrevinDSPDeviceProxy (new XOstrevinDeviceID()); },   320002, 410002, typeid (XOstrevinDSPPhysicalDevice),   "Ostrevin DSP Device Definition is null",
          P::ostrevinDSP, C::ostrevinDSP },
        { [] { return new XOstrevinMiniDeviceProxy (new XOstrevinDeviceID()); },  320003, 410003, typeid (XOstrevinMiniPhysicalDevice),  "Ostrevin Mini Device Definition is null",
          P::ostrevinMini, C::ostrevinMini },
        { [] { return new XOstrevinTouchDeviceProxy (new XOstrevinDeviceID()); }, 320004, 410004, typeid (XOstrevinTouchPhysicalDevice), "Ostrevin Touch Device Definition is null",
          P::ostrevinTouch, C::ostrevinTouch },
        { [] { return new XOstrevinPCDeviceProxy (new XOstrevinDeviceID()); },    320005, 410005, typeid (XOstrevinPCPhysicalDevice),    "Ostrevin PC Device Definition is null",
          P::ostrevinPC, C::ostrevinPC },
        { [] { return new XOstrevinSMDeviceProxy (new XOstrevinDeviceID()); },    320006, 410006, typeid (XOstrevinSMPhysicalDevice),    "Ostrevin SM Device Definition is null",
          P::ostrevinSiteManager, C::ostrevinSiteManager },
        { [] { return new XPelmorControlDeviceProxy (new XOstrevinDeviceID()); }, 320009, 410009, typeid (XPelmorControlPhysicalDevice), "Pelmor Control Device Definition is null",
          P::pelmorControl, C::pelmorControl },
    };
    // Keeps each proxy alive beyond its own pass: the physical devices point to them until the
    // manager is deleted at the end, and bare borrows the first one.
    std::vector<std::unique_ptr<XOstrevinDeviceProxy>> proxies;

    for (auto& row : ostrevinRows)
    {
        SCOPED_TRACE (row.missing);
        ++id;

        // Without a definition nothing is made.
        proxies.emplace_back (row.make());
        // The id must be set before the handler runs, because the device is looked up by it
        // afterwards.
        proxies.back()->XgetDeviceID()->deviceID = id;
        physical->XproxyAddedHandler (proxies.back().get());
        EXPECT_EQ (physical->XgetDevice (id), nullptr);
        // For the PC row the whole line reads "XPhysicalDeviceManager::XproxyAddedHandler:
        // Ostrevin PC Device Definition is null. Abort Adding Device!".
        EXPECT_TRUE (log.contains (juce::String ("XPhysicalDeviceManager::XproxyAddedHandler: ") + row.missing + ". Abort Adding Device!"));

        // The same proxy is announced a second time, now with a definition. The refusal before
        // must have left nothing behind that keeps this attempt from making the device.
        proxies.back()->XsetDeviceDefinitionCache (definition);
        physical->XproxyAddedHandler (proxies.back().get());
        auto* device = physical->XgetDevice (id);
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->objectID, row.id);
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), row.tile);
        EXPECT_EQ (typeid (*device), row.type);
        EXPECT_EQ (device->XgetPhysicalDeviceClass(), row.physicalClass);
        EXPECT_EQ (device->XgetProxyClass(), row.proxyClass);
    }

    // The bases, made outside the manager, load nothing.
    XOstrevinPhysicalDevice bare (proxies.front().get());
    // The proxy behind bare is the DSP one of the first row, for which the manager's device
    // answered ostrevinDSP. The physical class therefore comes from the device's own type, not
    // from its proxy.
    EXPECT_EQ (bare.XgetPhysicalDeviceClass(), P::other);
    XOstrevinPhysicalDevice none (nullptr);
    // Without a proxy the answer is none; the null pointer must not be followed.
    EXPECT_EQ (none.XgetProxyClass(), C::none);

    // The physical devices go before the proxies they borrow.
    XPhysicalDeviceManager::XdeleteInstance();
}

//==============================================================================
TEST_F (XPhysicalDeviceFamiliesTest, FirmwareUpgradesRefuseBeforeTheyTouchAFile)
{
    // No file of this name is ever written. A check that came after loading would end in a load
    // error instead of the results expected below.
    const auto image = folder.file ("missing.xfw");
    juce::File file (image);

    // Offline: message 210, nothing in the slot, nothing sent.
    auto offline = pelmorProxy<XPelmorDSPDeviceProxy> ("PELMOR_BRASK", false);
    XPelmorDSPPhysicalDevice dsp (offline.get());
    juce::String error;
    EXPECT_FALSE (dsp.XperformDeviceFirmwareUpgrade (XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU, file, error));
    // The expected text is fetched with the same number and English wording as the message itself,
    // so the comparison follows whatever XgetMessage returns for that number.
    EXPECT_EQ (error, XUtility::XgetMessage (210, "Device is NOT online. Aborting firmware upgrade"));
    EXPECT_EQ (dsp.XgetFirmwareImage(), nullptr);
    EXPECT_TRUE (offline->sent.empty());

    // A touch panel takes only application packages: the text stays.
    auto panel = pelmorProxy<XGlivenDeviceProxy> ("PELMOR_GLIVEN50");
    XGlivenPhysicalDevice gliven (panel.get());
    // A marker: this refusal must return without writing to error, so the word has to survive the
    // call. The two refusals further down rely on the same marker.
    error = "kept";
    EXPECT_FALSE (gliven.XperformDeviceFirmwareUpgrade (XFIRMWARE_PELMOR, XPELMOR_UPGRADE_XFW, file, error));
    EXPECT_EQ (error, "kept");
    EXPECT_TRUE (panel->sent.empty());

    // Wrong proxy class or firmware kind for the DSP override: false, no text.
    XPelmorDSPPhysicalDevice wrong (panel.get());
    // Here the firmware kind fits but the proxy is a touch panel's.
    EXPECT_FALSE (wrong.XperformDeviceFirmwareUpgrade (XFIRMWARE_PELMOR, XPELMOR_UPGRADE_XFW, file, error));
    auto online = pelmorProxy<XPelmorDSPDeviceProxy> ("PELMOR_BRASK");
    XPelmorDSPPhysicalDevice brask (online.get());
    // Here the proxy fits but the firmware kind does not, so each of the two conditions is tried
    // alone.
    EXPECT_FALSE (brask.XperformDeviceFirmwareUpgrade (XFIRMWARE_ANDROID_ZIP, XPELMOR_UPGRADE_XFW, file, error));
    // Covers both calls above, since neither is preceded by a reset of the text.
    EXPECT_EQ (error, "kept");
}

TEST_F (XPhysicalDeviceFamiliesTest, WholeFileUpgradeNamesWhatTheDeviceLacks)
{
    juce::File file (folder.file ("pelmor.xfw"));

    // rows lists the message numbers the refusal is made of, in the order in which their texts are
    // joined.
    struct Row { const char* model; const char* version; const char* mainBoard; juce::StringArray rows; };
    // The rows enclose the limits. CPU firmware 4.0.9 brings message 442 and 4.1.0 does not; a
    // Brask main board at 5.9 brings 443 and one at "6.0-1" does not, so the part after the dash
    // does no harm. XF12 gets 443 even with its main board at 9.0. Message 441 leads in each row.
    const Row rows[] = {
        // XF12 (0x5023) has no network main-board upgrade; its CPU firmware is old.
        { "PELMOR_XF12",  "4.0.9", "9.0", { "441", "442", "443" } },
        { "PELMOR_XF12",  "4.1.0", "9.0", { "441", "443" } },
        // A Brask whose main board is at 6.0 and whose CPU is too old; then one at 5.9.
        { "PELMOR_BRASK", "4.0.0", "6.0-1", { "441", "442" } },
        { "PELMOR_BRASK", "4.2.0", "5.9", { "441", "443" } },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.model) + " " + row.version);
        auto proxy = pelmorProxy<XPelmorDSPDeviceProxy> (row.model, true, row.version);
        // The helper takes only the CPU firmware version, so the main board's is set here, before
        // the upgrade reads it.
        proxy->XgetPelmorDeviceID()->XsetDeviceMainBoardVersion (row.mainBoard);
        XPelmorDSPPhysicalDevice device (proxy.get());
        juce::String error, expected;
        const char* const english[] = { "Device Firmware version does not support network upgrade of your device components.\n\n",
                                        "Please upgrade the device to latest firmware version first.\n\n",
                                        "Please upgrade the Main Board BIOS to latest version using USB firmware recovery.\n\n" };

        // The number less 441 is the index into the English texts: "441" takes entry 0 and "443"
        // takes 443 - 441 = 2, the main board's text. No separator is added, as each text ends
        // with its own blank line.
        for (auto& r : row.rows)
            expected << XUtility::XgetMessage (r.getIntValue(), english[r.getIntValue() - 441]);

        EXPECT_FALSE (device.XperformDeviceFirmwareUpgrade (XFIRMWARE_PELMOR, XPELMOR_UPGRADE_XFW, file, error));
        EXPECT_EQ (error, expected);
        // Two empty strings would be equal too, so the text built by the loop is checked for its
        // opening words.
        EXPECT_TRUE (expected.startsWith ("Device Firmware version does not support network upgrade"));
        EXPECT_EQ (device.XgetFirmwareImage(), nullptr);
        EXPECT_TRUE (proxy->sent.empty());
    }
}

TEST_F (XPhysicalDeviceFamiliesTest, AnAmplifierPackageWithoutItsPartsIsRefusedWithThePartNamed)
{
    // A zip archive, but with neither the amplifier's CPU nor its front-panel part.
    juce::File file (folder.file ("amplifier.xfw"));
    {
        // The scope ends before the upgrade is tried, which destroys the output stream and so
        // flushes and closes the file.
        juce::ZipFile::Builder zip;
        // The stream keeps its own copy of the five bytes, and the builder takes ownership of the
        // stream. Level 0 stores the entry without compressing it.
        zip.addEntry (new juce::MemoryInputStream ("notes", 5, true), 0, "readme.txt", juce::Time());
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (zip.writeToStream (out, nullptr));
    }

    auto amp = pelmorProxy<XPelmorZNBIODeviceProxy> ("TARPA-AMP");
    XPelmorZNBIOPhysicalDevice device (amp.get());
    // Checked first, so that the refusal below can be put down to the package and not to a device
    // that has no boot ID.
    ASSERT_NE (XOstrevinPhysicalDevice::XgetDeviceBootID (amp.get()), 0);

    juce::String error;
    EXPECT_FALSE (device.XperformDeviceFirmwareUpgrade (XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU_MAIN, file, error));
    // Both parts are absent, but only the CPU's message comes back: the text is a single message
    // and not a list as for the whole-file upgrade above.
    EXPECT_EQ (error, XUtility::XgetMessage (451, "Firmware file does not contain CPU firmware data."));
    EXPECT_EQ (device.XgetFirmwareImage(), nullptr);
    EXPECT_TRUE (amp->sent.empty());
    EXPECT_TRUE (log.contains ("amplifier.xfw refused: " + error)) << log.text();
}

TEST_F (XPhysicalDeviceFamiliesTest, NetworkRecoveryNeedsThisModelsRecoveryFile)
{
    auto proxy = pelmorProxy<XPelmorDSPDeviceProxy> ("PELMOR_BRASK");
    XPelmorDSPPhysicalDevice device (proxy.get());
    const auto boot301 = XUtility::XgetMessage (301, "Boot ID not supported by this device. Abort.");

    // 0x5020 is the boot ID this model expects. The two files differ only in the last boot-ID byte
    // and the checksum that follows from it, so other is turned down for its ID alone.
    auto own = xFamiliesRecoveryFile (folder, "own.xfw", 0x50, 0x20);
    auto other = xFamiliesRecoveryFile (folder, "other.xfw", 0x50, 0x21);
    juce::String error;

    // own carries the right boot ID, so this refusal is due to the firmware kind, although the
    // message is the one for a wrong ID.
    EXPECT_FALSE (device.XperformDeviceNetworkRecovery (XFIRMWARE_ANDROID_ZIP, own, error));
    EXPECT_EQ (error, boot301);
    // Cleared because the next call expects the same text, and a leftover would let its check pass
    // without a message being written.
    error.clear();
    EXPECT_FALSE (device.XperformDeviceNetworkRecovery (XFIRMWARE_QUORV_RECOVERY, other, error));
    EXPECT_EQ (error, boot301);
    EXPECT_TRUE (proxy->sent.empty());

    // A Quorv module takes part 1 as it is, through the network load.
    error.clear();
    EXPECT_TRUE (device.XperformDeviceNetworkRecovery (XFIRMWARE_QUORV_RECOVERY, own, error)) << error;
    ASSERT_EQ (proxy->sent.size(), 1u);
    EXPECT_EQ (proxy->sent[0].command, XPROXY_CMD_LOAD_FIRMWARE);
    // The command carries the very object that sits in the device's firmware slot, not a copy. The
    // var holds a counted reference to it, so a change made through the slot would be seen by the
    // command too.
    EXPECT_EQ (dynamic_cast<XKavrelFirmware*> (proxy->sent[0].values[0].getObject()), device.XgetFirmwareImage());
    // The 606 bytes of the file less 4 for the checksum and 2 for the boot ID leave the 600 of the
    // body.
    EXPECT_EQ (device.XgetFirmwareImage()->firmwareSize, 600u);

    // The older line has none.
    XOstrevinPhysicalDevice ostrevin (proxy.get());
    // The proxy and the file are the ones just accepted, yet the base class refuses them with a
    // message of its own.
    EXPECT_FALSE (ostrevin.XperformDeviceNetworkRecovery (XFIRMWARE_PELMOR, own, error));
    EXPECT_EQ (error, XUtility::XgetMessage (327, "Operation not supported by this device type."));
}

TEST_F (XPhysicalDeviceFamiliesTest, USBRecoveryMatchesTheBootIDOfBoardsThatCarryOne)
{
    // The proxy is made offline, so none of the results below can depend on the device being
    // reachable over the network.
    auto proxy = pelmorProxy<XPelmorDeviceProxy> ("PELMOR_BRASK", false);
    XPelmorPhysicalDevice device (proxy.get());
    const auto prefix = XUtility::XgetMessage (213, "Invalid Firmware File Type. (Expected->Actual) : ");

    struct Row { int kind; juce::uint8 high, low; const char* shown; };
    // shown is the tail of the message, expected ID before actual ID. Each byte is written in
    // hexadecimal, two places wide and filled with a blank: 0x05 and 0x01 give " 5 1", while 0x00
    // and 0x10 give " 0" and "10", hence " 010". A change to zero filling would break these rows.
    const Row refused[] = {
        { 2, 0x50, 0x21, "5020->5021" },
        { 2, 0x05, 0x01, "5020-> 5 1" },
        { 7, 0x61, 0x20, "5020->6120" },
        { 6, 0x00, 0x10, "5020-> 010" },
    };

    for (auto& row : refused)
    {
        SCOPED_TRACE (row.shown);
        auto file = xFamiliesRecoveryFile (folder, "board.xfw", row.high, row.low);
        juce::String error;
        // The row's number is cast to the recovery type. Kinds 2, 6 and 7 are all held against the
        // same expected ID, 5020.
        EXPECT_FALSE (device.XperformDeviceUSBFirmwareRecovery ((KavrelPelmorRecoveryType) row.kind, "/dev/ttyUSB9", file, error));
        EXPECT_EQ (error, prefix + row.shown);
        // A refused file must not stay in the slot, where a later command could pick it up.
        EXPECT_EQ (device.XgetFirmwareImage(), nullptr);
    }

    EXPECT_TRUE (proxy->sent.empty());

    // Boards without a boot ID of their own are handed over as they are, with
    // their port, also when the device is offline.
    for (int kind : { 4, 5, 10, 13 })
    {
        // 0x6199 is not this model's 5020 and would be refused for the kinds in the table above.
        // That it passes shows that no ID is compared for these kinds.
        auto file = xFamiliesRecoveryFile (folder, "io.xfw", 0x61, 0x99);
        juce::String error;
        EXPECT_TRUE (device.XperformDeviceUSBFirmwareRecovery ((KavrelPelmorRecoveryType) kind, "/dev/ttyUSB9", file, error)) << kind;
        ASSERT_NE (device.XgetFirmwareImage(), nullptr);
        // The port travels inside the firmware object, so it has to be set there for each load.
        EXPECT_EQ (device.XgetFirmwareImage()->serialPortName, "/dev/ttyUSB9");
    }

    // An unreadable file or a command that cannot be queued: message 214.
    const auto load214 = XUtility::XgetMessage (214, "Error loading in Firmware File. Abort.");
    juce::File missing (folder.file ("none.xfw"));
    juce::String error;
    EXPECT_FALSE (device.XperformDeviceUSBFirmwareRecovery (XRECOVERY_PELMOR_MAIN_BOARD, "/dev/ttyUSB9", missing, error));
    EXPECT_EQ (error, load214);
    // The loop above left an image in the slot, so null here shows that a failed load empties the
    // slot instead of keeping the previous image.
    EXPECT_EQ (device.XgetFirmwareImage(), nullptr);

    // The older line takes only kinds 0 and 1.
    XOstrevinPhysicalDevice ostrevin (proxy.get());
    // The boot ID in this file fits the model, which leaves the recovery kind as the reason for
    // the refusal.
    auto own = xFamiliesRecoveryFile (folder, "own.xfw", 0x50, 0x20);
    error = "kept";
    EXPECT_FALSE (ostrevin.XperformDeviceUSBFirmwareRecovery (XRECOVERY_PELMOR_MAIN_BOARD, "/dev/ttyUSB9", own, error));
    EXPECT_EQ (error, "kept");
    EXPECT_EQ (ostrevin.XgetFirmwareImage(), nullptr);
}

TEST_F (XPhysicalDeviceFamiliesTest, ReconnectArchiveAndSettingsCommands)
{
    auto plain = pelmorProxy<XPelmorDeviceProxy> ("PELMOR_BRASK");
    XPelmorPhysicalDevice device (plain.get());

    // A device that is not WAN based has nothing to reconnect: the call answers false and no
    // command is recorded.
    EXPECT_FALSE (device.XreconnectWanDevice());
    EXPECT_TRUE (plain->sent.empty());

    auto wan = pelmorProxy<XPelmorWanDeviceProxy> ("PELMOR_BRASK");
    // The flag is set before the call, since the proxy's class alone is not what this test relies
    // on.
    wan->XsetDeviceAsWanBased (true);
    XPelmorPhysicalDevice remote (wan.get());
    wan->accept = false;
    EXPECT_TRUE (remote.XreconnectWanDevice());   // also when the pool is full
    // The result is true although accept is false, so it cannot be read as proof that the command
    // was queued. The record shows that exactly one attempt was made.
    ASSERT_EQ (wan->sent.size(), 1u);
    EXPECT_EQ (wan->sent[0].command, XPROXY_CMD_REQUEST_WAN_INFO);

    // The next four operations all end at the same proxy, two through the device and two through
    // static functions that take the proxy. The indexes into sent below depend on this order.
    device.XreadDiagnosticZipFile ("/tmp/report.gz");
    XOstrevinPhysicalDevice::XsetTimeZone (plain.get(), true, "Asia/Shanghai");
    const juce::uint8 dns[] = { 10, 1, 2, 254 };
    device.XsetDeviceDNS (dns);
    XOstrevinPhysicalDevice::XperformUDPLoopTestStart (plain.get(), "198.18.0.1");

    // One command for each of the four calls; the reconnect refused earlier added none.
    ASSERT_EQ (plain->sent.size(), 4u);
    EXPECT_EQ (plain->sent[0].command, XPROXY_CMD_READ_DIAGNOSTIC_ARCHIVE);
    EXPECT_EQ (plain->sent[0].values[0].toString(), "/tmp/report.gz");
    EXPECT_EQ (plain->sent[1].command, XPROXY_CMD_SET_TIME_ZONE);
    EXPECT_TRUE ((bool) plain->sent[1].values[0]);
    EXPECT_EQ (plain->sent[1].values[1].toString(), "Asia/Shanghai");
    EXPECT_EQ (plain->sent[2].command, XPROXY_CMD_SET_DNS);
    EXPECT_EQ ((juce::uint32) (int) plain->sent[2].values[0], 0x0A0102FEu);
    EXPECT_EQ (plain->sent[3].values[0].toString(), "198.18.0.1");

    // New Dante settings travel with the device's own address and no DNS.
    const juce::uint8 ip1[] = { 192, 168, 1, 5 }, mask[] = { 255, 255, 255, 0 }, gateway[] = { 192, 168, 1, 1 };
    // The first interface gets a fixed address. The second uses DHCP, so null is passed for its
    // address, mask and gateway and must not be dereferenced.
    EXPECT_TRUE (device.XsetDeviceDanteEthernet (ip1, mask, gateway, false, nullptr, nullptr, nullptr, true));
    auto* config = device.XgetNetworkConfig();
    ASSERT_NE (config, nullptr);
    // The command refers to the device's own configuration object, so the fields checked below are
    // those the proxy receives.
    EXPECT_EQ (dynamic_cast<XKavrelNetworkConfig*> (plain->sent.back().values[0].getObject()), config);
    EXPECT_EQ (juce::String (config->ipAddress[0]) + "." + juce::String (config->ipAddress[3]), "198.10");
    EXPECT_EQ (config->danteIPAddress[0][3], 5);
    // Octets cannot be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ (config->dnsServerAddress[0] + config->dnsServerAddress[3], 0);
    EXPECT_TRUE (config->danteDHCP[1]);

    // Without an auxiliary Dante proxy the device's own Dante interface 1
    // answers for either interface.
    plain->XgetPelmorDeviceID()->deviceDanteIP1[3] = 77;
    ASSERT_NE (device.XgetDanteDeviceIp (1), nullptr);
    EXPECT_EQ (device.XgetDanteDeviceIp (1)[3], 77);
    // This compares pointers: both interface numbers must lead to the same array, not merely to
    // equal bytes.
    EXPECT_EQ (device.XgetDanteDeviceIp (0), device.XgetDanteDeviceIp (1));

    // A login writes the device list whatever its outcome, even without a proxy.
    const auto list = juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile ("Devices.xml");
    // Deleted first, so that the file found afterwards can only have been written by this login.
    list.deleteFile();
    EXPECT_FALSE (XOstrevinPhysicalDevice::XloginToDevice (nullptr, "pw", false));
    EXPECT_TRUE (list.existsAsFile());
    XPhysicalDeviceManager::XdeleteInstance();
}

TEST_F (XPhysicalDeviceFamiliesTest, USBLettersReachTheDetailListeners)
{
    // Notes each status call as two digits, finished and then failed, so "10" means finished
    // without failure.
    struct Follower : XPhysicalDeviceStatusDetailListener
    {
        void XdeviceUSBStatusChangedHandler (XPhysicalDevice*, bool finished, bool failed) override
        {
            calls.add (juce::String ((int) finished) + juce::String ((int) failed));
        }

        juce::StringArray calls;
    } follower;

    auto proxy = pelmorProxy<XPelmorDeviceProxy> ("PELMOR_BRASK");
    XPelmorPhysicalDevice device (proxy.get());
    device.XaddStatusListener (&follower);

    // The callback is called directly and runs at once, so no message loop is needed. "l" reports
    // neither flag, "m" reports finished and "n" reports failed; the order in calls follows the
    // order of the letters.
    for (auto* letter : { "l", "m", "n" })
        device.actionListenerCallback (letter);

    EXPECT_EQ (follower.calls, juce::StringArray ({ "00", "10", "01" }));
    // The device holds only a pointer to the follower, which is a local variable, so it is taken
    // off the list before the test ends.
    device.XremoveStatusListener (&follower);
}

//==============================================================================
TEST_F (XPhysicalDeviceFamiliesTest, ExportWithoutADesignReadFromTheDeviceWritesNothing)
{
    XModelRegistration::XregisterClasses();
    // The plate is online and has its definition, but no design has been read from it, so that is
    // the one thing the export lacks.
    auto plate = pelmorProxy<XPelmorZNBIODeviceProxy> ("ZNB-IO-XLR");
    XPelmorDSPPhysicalDevice device (plate.get());
    auto none = folder.file ("none.sxml");
    EXPECT_FALSE (device.XexportDeviceSchamaticAndPresetToFile (none));
    // The export has to give up before it creates the file; an empty file left behind would look
    // like a saved design.
    EXPECT_FALSE (none.existsAsFile());
    EXPECT_TRUE (log.contains ("XPelmorDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: cannot obtain device schematic or preset data. operation aborted!"));

    // A processor of the other family is not exported as this one.
    XPelmorDSPPhysicalDevice foreign (nullptr);
    // A null proxy takes the place of a foreign one. It ends in another message than the missing
    // design above, so the log tells the two refusals apart.
    EXPECT_FALSE (foreign.XexportDeviceSchamaticAndPresetToFile (none));
    EXPECT_TRUE (log.contains ("XPelmorDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: error creating schematic. Operation aborted!"));
}

TEST_F (XPhysicalDeviceFamiliesTest, WallPlateSettersSendOnlyThroughAWallPlateProxy)
{
    auto dsp = pelmorProxy<XPelmorDSPDeviceProxy> ("PELMOR_BRASK");
    XPelmorZNBIOPhysicalDevice onProcessor (dsp.get());
    // Both setters must return without sending, because the proxy is a processor's and not a wall
    // plate's. Silence in the log is the evidence, as a send without a device behind it leaves an
    // XPelmorService line.
    onProcessor.XsetPhysicalDeviceAmpChannelConfig (0, 1, 2, -1);
    onProcessor.XsetPhysicalDeviceBTPINEnable (false);
    EXPECT_FALSE (log.contains ("XPelmorService"));

    // With no device to answer, every send that was made is logged once.
    auto amp = pelmorProxy<XPelmorZNBIODeviceProxy> ("TARPA-AMP");
    XPelmorZNBIOPhysicalDevice device (amp.get());
    device.XsetPhysicalDeviceAmpChannelConfig (0, 1, 2, -1);
    // Neither 7 nor 9 bytes is a length that is sent on: the log must show no
    // XsendTCPBinaryCommand line.
    device.XsetPhysicalDeviceAmpTestCmd (juce::MemoryBlock (7));
    device.XsetPhysicalDeviceAmpTestCmd (juce::MemoryBlock (9));
    device.XsetPhysicalDeviceAmpCh2Mute (true);
    device.XsetPhysicalDeviceAmpChannelName (5, "no such channel");

    EXPECT_TRUE (log.contains ("XPelmorService->XsendDeviceAmpChannelConfig: Error sending message"));
    EXPECT_FALSE (log.contains ("XPelmorService->XsendTCPBinaryCommand"));
    // Channel 2 is index 1 of an array counted from zero. The mute is kept in the identity even
    // though no device answered.
    EXPECT_TRUE (amp->XgetPelmorDeviceID()->deviceAmpChannelMute[1]);
}

TEST_F (XPhysicalDeviceFamiliesTest, APelmorDeviceTellsItsPasswordStateThroughTheOlderLinesProxy)
{
    // The setup pages reach every processor's proxy as the older line's: the
    // Pelmor identity must answer there too.
    auto proxy = pelmorProxy<XPelmorDeviceProxy> ("PELMOR_BRASK");
    // The calls go through a reference to the older line's class on purpose, to show that they
    // reach the Pelmor identity's password from there.
    XOstrevinDeviceProxy& line = *proxy;
    auto* identity = proxy->XgetPelmorDeviceID();
    ASSERT_NE (identity, nullptr);

    EXPECT_FALSE (line.XisDeviceHasPassword());
    EXPECT_TRUE (line.XisDevicePasswordValid()) << "no password: nothing to enter";

    identity->devicePassword = "GATE7";
    EXPECT_EQ (line.XgetDevicePassword(), "GATE7");
    EXPECT_TRUE (line.XisDeviceHasPassword());
    // The device now has a password and nobody has entered it, so the state that was valid a
    // moment ago no longer is.
    EXPECT_FALSE (line.XisDevicePasswordValid());

    EXPECT_TRUE (line.XloginToDevice ("GATE7", false));
    // A login that succeeds keeps the entered password as the local one, and from then on the
    // state counts as valid.
    EXPECT_EQ (line.XgetDeviceLocalPassword(), "GATE7");
    EXPECT_TRUE (line.XisDevicePasswordValid());
}

//==============================================================================
TEST_F (XPhysicalDeviceFamiliesTest, AControlDeviceHeardByHeartbeatShowsItsTileLoginStateAndStaysInTheDeviceList)
{
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
    pelmor->XgetAddedProxyListeners().XaddListener (physical);
    pelmor->XgetRemovedProxyListeners().XaddListener (physical);
    // Keeps the changes below from saving the device list; the test writes it into memory itself.
    physical->XsetDeviceListSaving (false);

    // Its heartbeat makes the control proxy on the newer line's identity.
    constexpr juce::uint64 id = 0x001A2B3C4F10;
    pelmor->XNewDeviceHeartBeatReceived (id, "PELMOR_CONTROL", "198.18.0.30", "198.18.0.1", "255.255.255.0", false);
    auto* device = dynamic_cast<XPelmorControlPhysicalDevice*> (physical->XgetDevice (id));
    ASSERT_NE (device, nullptr);
    auto* proxy = dynamic_cast<XPelmorControlDeviceProxy*> (device->XgetDeviceProxy());
    ASSERT_NE (proxy, nullptr);
    // The class table test builds this same proxy class on an XOstrevinDeviceID, whereas a
    // heartbeat must give it the Pelmor identity.
    EXPECT_NE (dynamic_cast<XPelmorDeviceID*> (proxy->XgetDeviceID()), nullptr);
    EXPECT_NE (proxy->XgetDeviceDefinitionCache(), nullptr);
    EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410009);

    // Its heartbeats ask for the full information every 10001 ms, as the line's others do.
    bool tooSoon = true, unknown = true, refresh = false;
    // The time is passed in, so nothing has to wait. The call at 500000 asks for a refresh and the
    // one at 501000 does not. At 510001 exactly 10001 ms have passed since the last refresh,
    // though only 9001 since the last heartbeat, so the interval runs from the refresh. unknown
    // starts as true and refresh as false, so a call that set neither would fail.
    pelmor->XDeviceHeartBeatReceivedAt (id, 500000, tooSoon, unknown, refresh);
    EXPECT_FALSE (unknown);
    EXPECT_TRUE (refresh);
    pelmor->XDeviceHeartBeatReceivedAt (id, 501000, tooSoon, unknown, refresh);
    EXPECT_FALSE (refresh);
    pelmor->XDeviceHeartBeatReceivedAt (id, 510001, tooSoon, unknown, refresh);
    EXPECT_TRUE (refresh);

    // The information names it and tells its password; the tile reads the
    // login state through the physical device.
    XPelmorDeviceID info;
    // Starts as a copy of the present identity, so that the name and the password are all that
    // changes.
    info.XcopyFromIDObject (proxy->XgetDeviceID(), false);
    info.deviceName = "Lobby-Panel";
    info.devicePassword = "K7";
    pelmor->XDeviceInfoReceived (id, &info, true, false);
    EXPECT_EQ (physical->XgetDevice (id), device) << "the same device, updated";
    EXPECT_EQ (proxy->XgetDeviceName(), "Lobby-Panel");
    EXPECT_TRUE (device->XisDeviceHasPassword());
    EXPECT_FALSE (device->XisDevicePasswordValid());
    EXPECT_FALSE (XOstrevinPhysicalDevice::XloginToDevice (proxy, "k7", false)) << "case counts";
    EXPECT_FALSE (device->XisDevicePasswordValid());
    EXPECT_TRUE (XOstrevinPhysicalDevice::XloginToDevice (proxy, "K7", false));
    EXPECT_TRUE (device->XisDevicePasswordValid());
    EXPECT_EQ (XOstrevinPhysicalDevice::XgetDevicePassword (proxy), "K7");

    // The device list keeps it as one of its own line, so the next start
    // restores it with the same proxy class.
    juce::MemoryOutputStream list;
    ASSERT_TRUE (physical->XwriteDeviceList (list));
    auto root = juce::parseXML (list.toString());
    ASSERT_NE (root, nullptr);
    auto* entry = root->getChildByName ("DEVICES")->getChildByName ("DEVICE_PELMOR");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getStringAttribute ("MODEL_NAME"), "PELMOR_CONTROL");

    XPelmorDeviceID restored;
    // entry points into the tree owned by root, which therefore has to stay alive up to here.
    ASSERT_TRUE (restored.XloadDeviceIDXMLAttribute (entry));
    ASSERT_TRUE (physical->XremoveOfflinePhysicalDevice (id) == false) << "online devices stay";
    // Removal works only for an offline device, so the status is changed between the two attempts.
    proxy->XsetDeviceOnlineStatus (false);
    ASSERT_TRUE (physical->XremoveOfflinePhysicalDevice (id));
    EXPECT_EQ (physical->XgetDevice (id), nullptr);
    // No heartbeat is sent this time: the identity read from the list entry has to bring back the
    // device, its class, its name and its password.
    pelmor->XDeviceInfoReceived (restored.deviceID, &restored, false, false);
    auto* again = physical->XgetDevice (id);
    ASSERT_NE (again, nullptr);
    EXPECT_NE (dynamic_cast<XPelmorControlPhysicalDevice*> (again), nullptr);
    EXPECT_EQ (again->XgetDeviceProxy()->XgetDeviceName(), "Lobby-Panel");
    EXPECT_TRUE (again->XisDeviceHasPassword());

    XPhysicalDeviceManager::XdeleteInstance();
}

TEST_F (XPhysicalDeviceFamiliesTest, AControlDeviceLoadsItsPanelOnEitherLinesIdentity)
{
    // No device answers at this address: the load gets past the identity
    // check to the upload and fails there, whichever line's identity it holds.
    XOstrevinPanelConfig config;
    // Four bytes are both requested and copied, so the text's closing zero is not part of the
    // configuration.
    std::memcpy (config.XcreatePanelConfigBuffer (4), "<P/>", 4);
    const juce::String refusal ("XPelmorControlDeviceProxy::xloadDevicePanelConfig: Invalid Device ID object");
    // Counts over the whole captured log, which keeps growing from row to row. Each row therefore
    // compares the count after the load with the one taken before it.
    const auto refusals = [&]
    {
        int n = 0;
        for (auto& line : juce::StringArray::fromLines (log.text()))
            n += line.contains (refusal) ? 1 : 0;
        return n;
    };

    struct Row { XDeviceID* identity; bool refused; };
    const Row rows[] = { { new XPelmorDeviceID(), false }, { new XOstrevinDeviceID(), false }, { new XDeviceID(), true } };

    for (auto& row : rows)
    {
        const juce::uint8 address[4] = { 127, 0, 73, 250 };
        row.identity->XsetDeviceIP (address);
        XPelmorControlDeviceProxy proxy (row.identity);
        const int before = refusals();
        // The load fails for all three identities, so the return value cannot tell a refused
        // identity from a failed upload. The refusal line in the log is what separates them: one
        // more for the plain XDeviceID, none for the other two.
        EXPECT_FALSE (proxy.xloadDevicePanelConfig (config, "Lobby"));
        EXPECT_EQ (refusals() - before, row.refused ? 1 : 0);
    }
}
