// What devsim's Pelmor devices hold from their defaults, seen through the
// application's own service: the password a user can type, the model, firmware
// and cards the catalogue knows, the current values of a running netlist, and
// what a recalled preset tells the subscribers of those values.

#include "XRigSupport.h"
#include "XRigLibraries.h"

#include <network/pelmor/service/XPelmorSegments.h>

#include <base/utilities/XUtility.h>

#include <thread>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    /** The device's information, asked for as a remote device is; a device
        whose unit was just replaced may drop the first ask with its old
        connection. */
    XPelmorDeviceID informationOf (XPelmorService& service, int device)
    {
        auto identity = XDevsim::identity (device);
        EXPECT_TRUE (XrigWaitUntil ([&] { return service.XsendWanDeviceInfoQueryRequest (identity); }, 10000));
        return identity;
    }

    using Bytes = std::vector<unsigned char>;

    /** A one-core netlist image whose parameter section holds text. */
    Bytes netlistWith (const std::string& text)
    {
        Bytes image (8192, 0);
        image.resize (8192 + 0x6000, 0xFF);
        image.insert (image.end(), text.begin(), text.end());
        return image;
    }

    /** The image of a preset of slot holding text. */
    Bytes presetWith (int slot, const std::string& text)
    {
        Bytes image (80, 0xFF);
        image[0] = (unsigned char) (slot >> 8);
        image[1] = (unsigned char) slot;

        for (int i = 0; i < 4; ++i)
            image[(size_t) (2 + i)] = (unsigned char) (text.size() >> (24 - 8 * i));

        image[6] = 0;
        std::fill (image.begin() + 7, image.begin() + 39, 0);
        image.insert (image.end(), text.begin(), text.end());
        return image;
    }

    std::string currentValues (XPelmorService& service, XPelmorDeviceID& identity)
    {
        Bytes buffer (1048576, 0);
        auto size = (unsigned int) buffer.size();
        EXPECT_TRUE (service.XreadDeviceCurrentDSPValue (&identity, buffer.data(), size));
        return std::string (buffer.begin(), buffer.begin() + size);
    }
}

//==============================================================================
TEST_F (XPelmorRigTest, DevicesReportAPasswordAUserCanTypeAndTakeTheOneTheApplicationSets)
{
    // The application upper-cases what a user types and compares it exactly.
    auto identity = informationOf (*service, 0);
    EXPECT_EQ (identity.devicePassword, "DEVSIM");
    EXPECT_EQ (identity.devicePassword, identity.devicePassword.toUpperCase());

    EXPECT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_SET_STR, "/Dev/Password", "HALL7"));
    EXPECT_EQ (informationOf (*service, 0).devicePassword, "HALL7");

    devsim.pelmor ("knob 0 password none");
    EXPECT_EQ (informationOf (*service, 0).devicePassword, "");

    // A reset gives the default back; the other devices kept it throughout.
    EXPECT_EQ (informationOf (*service, 1).devicePassword, "DEVSIM");
    devsim.pelmor ("reset");
    EXPECT_EQ (informationOf (*service, 0).devicePassword, "DEVSIM");
}

TEST_F (XPelmorRigTest, ADeviceKeepsTheNameTheApplicationSets)
{
    // As it started; then renamed, which its information and a read report.
    EXPECT_EQ (informationOf (*service, 3).deviceName, "Simulated 3");
    auto identity = XDevsim::identity (3);
    EXPECT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_SET_STR, "/Dev/Name", "Lobby"));
    EXPECT_EQ (informationOf (*service, 3).deviceName, "Lobby");
    EXPECT_EQ (devsim.pelmor ("value 3 /Dev/Name"), "Lobby");
    EXPECT_EQ (informationOf (*service, 4).deviceName, "Simulated 4");

    // A reset names it as it started.
    devsim.pelmor ("reset");
    EXPECT_EQ (informationOf (*service, 3).deviceName, "Simulated 3");
}

TEST_F (XPelmorRigTest, EveryModelReportsFirmwareAndCardsItsDefinitionAccepts)
{
    const XRigLibraries libraries;

    ASSERT_TRUE (libraries.loaded) << libraries.luaErrors;

    struct Case { const char* model; const char* firmware; int dante; std::vector<int> cards; };
    const Case cases[] =
    {
        { "PELMOR_BRASK",    "4.2.7", 0,  { 1, 1, 3, 3, 0, 0, 0, 0 } },     // the family's default
        { "PELMOR_BRASK_D",  "4.2.7", 21, { 1, 1, 3, 3, 0, 0, 0, 0 } },
        { "PELMOR_TOLK",     "4.2.7", 21, { 1, 3 } },     // with its Dante option card
        { "PELMOR_XF12",     "4.2.7", 0,  { 2, 4 } },
        { "KAVREL_IO_8",     "4.2.7", 0,  { 2, 2, 4, 4, 0, 0, 0, 0 } },
        { "TARPA-AMP",       "2.3.1", 0,  {} },
        { "ZNB-IO-XLR",      "2.3.1", 0,  {} },     // the wall plate's default
        { "ZNB-IO-22",       "2.3.1", 0,  {} },
        { "PELMOR_DRAVO",    "2.0.4", 0,  {} },
        { "PELMOR_GLIVEN80", "4.1.0", 0,  {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.model);

        if (juce::String (c.model) != "PELMOR_BRASK")
            devsim.pelmor ("model 3 " + std::string (c.model) + " 0");

        const auto identity = informationOf (*service, 3);
        EXPECT_EQ (identity.deviceModelName, c.model);
        EXPECT_EQ (identity.deviceVersion, c.firmware);
        EXPECT_EQ (identity.deviceDanteCardType, c.dante);

        for (size_t slot = 0; slot < (size_t) XPelmorDeviceID::C_numberOfSlots; ++slot)
            EXPECT_EQ (identity.deviceCardType[slot], slot < c.cards.size() ? c.cards[slot] : 0) << "slot " << slot + 1;

        // The catalogue knows the model, takes its firmware as current and
        // fits each card in its slot.
        auto* definition = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (juce::String (c.model)));
        ASSERT_NE (definition, nullptr);
        auto* board = XDefinitionLibraryManager::XgetDeviceModelDefinition (definition->XgetBootID());
        ASSERT_NE (board, nullptr);
        EXPECT_TRUE (XUtility::XcheckDeviceVersion (board->XgetCPUFirmware(), identity.deviceVersion)) << board->XgetCPUFirmware();
        EXPECT_LE ((int) c.cards.size(), std::max (0, definition->XgetIOCardMax()));

        for (size_t slot = 0; slot < c.cards.size(); ++slot)
        {
            if (c.cards[slot] == 0)
                continue;

            auto* card = XDefinitionLibraryManager::XgetDefinition ((juce::uint32) board->XgetIOBoardForCardType (c.cards[slot]));
            ASSERT_NE (card, nullptr) << "slot " << slot + 1;
            EXPECT_TRUE (definition->XgetSlotChoiceNames ((int) slot, 0).contains (card->XgetName())) << card->XgetName();
        }

        if (c.dante != 0)
        {
            auto* card = XDefinitionLibraryManager::XgetDefinition ((juce::uint32) board->XgetIOBoardForCardType (c.dante));
            ASSERT_NE (card, nullptr);

            // A Dante option card is one the model offers; a built-in one the model's own.
            if (definition->XisDanteOptionAvailable())
                EXPECT_TRUE (definition->XgetDanteChoiceNames (0).contains (card->XgetName())) << card->XgetName();
            else
                EXPECT_EQ (card->XgetName(), definition->XgetDanteDefaultCard (0));
        }
    }

    // A card set on the control channel replaces the model's in that slot only.
    devsim.pelmor ("model 3 PELMOR_BRASK 0");
    devsim.pelmor ("card 3 2 4");
    devsim.pelmor ("card 3 dante 21");
    EXPECT_EQ (devsim.pelmor ("cards 3"), "21 1 4 3 3 0 0 0 0");
    EXPECT_EQ (informationOf (*service, 3).deviceCardType[1], 4);
    EXPECT_EQ (devsim.pelmor ("cards 4"), "0 1 1 3 3 0 0 0 0");
}

TEST_F (XPelmorRigTest, AUnitOfAnotherModelInADevicesPlaceLeavesTheNetworkFirst)
{
    // The application knows device 5; another model takes its place.
    ASSERT_TRUE (XrigWaitUntil ([&] { return ! devices.events ("info", XDevsim::deviceID (5)).empty(); }));
    devsim.pelmor ("model 5 TARPA-AMP 2");
    EXPECT_EQ (devsim.pelmor ("model 5"), "TARPA-AMP");

    auto identity = XDevsim::identity (5);
    EXPECT_FALSE (service->XsendWanDeviceInfoQueryRequest (identity));
    ASSERT_TRUE (XrigWaitUntil ([&] { return service->XsendWanDeviceInfoQueryRequest (identity); }, 10000));
    EXPECT_EQ (identity.deviceModelName, "TARPA-AMP");
    EXPECT_EQ (identity.deviceVersion, "2.3.1");
}

TEST_F (XPelmorRigTest, ARunningNetlistHoldsItsCurrentValuesAndTheirChanges)
{
    auto identity = XDevsim::identity (2);

    // Before any netlist runs there are no values: the lone CR.
    EXPECT_EQ (currentValues (*service, identity), "\r");

    const std::string defaults = XrigBytes ("/Dsp/Gain/1:-6;/CTL/Name/1:Hall\0;/Dsp/Mute/1:0\r");
    const auto netlist = netlistWith (defaults);
    const auto preset = presetWith (2, "/Dsp/Gain/1:-20;/Dsp/Mute/1:1\r");
    ASSERT_TRUE (service->XloadDeviceNetlist (&identity, netlist.data(), (unsigned int) netlist.size()));
    ASSERT_TRUE (service->XsendTCPBinaryCommand (&identity, PELMOR_COMMAND_UPLOAD, "/Dev/Preset/3", preset.data(), (int) preset.size()));

    // Without a power-on preset the netlist's defaults; with one, its pairs.
    ASSERT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"));
    EXPECT_EQ (currentValues (*service, identity), defaults);

    ASSERT_TRUE (service->XsendDevicePowerOnPresetRequest (&identity, 2));
    ASSERT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"));
    EXPECT_EQ (currentValues (*service, identity), XrigBytes ("/Dsp/Gain/1:-20;/CTL/Name/1:Hall\0;/Dsp/Mute/1:1\r"));

    // A set of a parameter and of a text value, then a recall of the preset.
    ASSERT_TRUE (service->XsendDSPWrite (&identity, "/Dsp/Gain/1", -3));
    ASSERT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_SET_STR, "/CTL/Name/1", "Foyer"));
    EXPECT_EQ (currentValues (*service, identity), XrigBytes ("/Dsp/Gain/1:-3;/CTL/Name/1:Foyer\0;/Dsp/Mute/1:1\r"));

    ASSERT_TRUE (service->XsendDSPWrite (&identity, "/Dsp/Mute/1", 0));
    ASSERT_TRUE (service->XsendTCPCommand (&identity, "/Dev/CurrentPreset", "2"));
    EXPECT_EQ (currentValues (*service, identity), XrigBytes ("/Dsp/Gain/1:-20;/CTL/Name/1:Foyer\0;/Dsp/Mute/1:1\r"));

    // A change made on the device reaches the application and stays.
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("sessions 2") == "1 1"; }));
    EXPECT_EQ (devsim.pelmor ("update 2 /Dsp/Gain/1=-9"), "1");
    ASSERT_TRUE (XrigWaitUntil ([&] { return ! devices.events ("value", XDevsim::deviceID (2)).empty(); }));
    EXPECT_EQ (devices.events ("value", XDevsim::deviceID (2)).front().text, "-9");
    EXPECT_EQ (currentValues (*service, identity), XrigBytes ("/Dsp/Gain/1:-9;/CTL/Name/1:Foyer\0;/Dsp/Mute/1:1\r"));

    // A preset image's pair format read back as the device holds it.
    EXPECT_EQ (devsim.pelmor ("currentvalues 2").substr (0, 2), "3 ");
}

TEST_F (XPelmorRigTest, ARecalledPresetReportsTheSubscribedValuesItChangedOnTheUpdateConnection)
{
    // Gain and mute of channel 1 subscribed at the update connection's start.
    values.subscribes = [] (juce::uint64 id) { return id == XDevsim::deviceID (5); };
    auto identity = XDevsim::identity (5);
    const auto netlist = netlistWith ("/Dsp/Gain/1:-6;/Dsp/Mute/1:0;/Dsp/Gain/2:3\r");
    const auto preset = presetWith (1, "/Dsp/Gain/1:-50;/Dsp/Mute/1:0;/Dsp/Gain/2:7\r");
    ASSERT_TRUE (service->XloadDeviceNetlist (&identity, netlist.data(), (unsigned int) netlist.size()));
    ASSERT_TRUE (service->XsendTCPBinaryCommand (&identity, PELMOR_COMMAND_UPLOAD, "/Dev/Preset/2", preset.data(), (int) preset.size()));
    ASSERT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"));
    service->XreconnectRemoteDeviceUpdateConnection (&identity);
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("subscriptions 5") == "2 /Dsp/Gain/1 /Dsp/Mute/1"; }));
    const auto heard = [&] { return devices.events ("value", XDevsim::deviceID (5)); };
    ASSERT_TRUE (heard().empty());

    // The recall changes the gain, leaves the mute as it was and changes a
    // gain nobody subscribed: only the first is told, with its new value.
    ASSERT_TRUE (service->XsendTCPCommand (&identity, "/Dev/CurrentPreset", "1"));
    ASSERT_TRUE (XrigWaitUntil ([&] { return ! heard().empty(); }));
    EXPECT_EQ (heard().front().text, "-50");
    EXPECT_EQ (heard().front().hash, XrigTargetKey ("/Dsp/Gain/1"));

    // Recalled again, nothing changes, and nothing more is told: a change
    // made on the device afterwards is the next report.
    ASSERT_TRUE (service->XsendTCPCommand (&identity, "/Dev/CurrentPreset", "1"));
    EXPECT_EQ (devsim.pelmor ("update 5 /Dsp/Mute/1=1"), "1");
    ASSERT_TRUE (XrigWaitUntil ([&] { return heard().size() >= 2; }));
    EXPECT_EQ (heard().size(), 2u);
    EXPECT_EQ (heard().back().text, "1");
    EXPECT_EQ (heard().back().hash, XrigTargetKey ("/Dsp/Mute/1"));
}

TEST_F (XPelmorRigTest, AValueOneControllerSetsIsToldToTheDevicesOtherControllersOnly)
{
    // The application subscribes gain and mute of channel 1 on its update
    // connection; another controller (devsim's own client, from another
    // address) subscribes the gain on one of its own and listens.
    values.subscribes = [] (juce::uint64 id) { return id == XDevsim::deviceID (6); };
    auto identity = XDevsim::identity (6);
    const auto netlist = netlistWith ("/Dsp/Gain/1:-6;/Dsp/Mute/1:0\r");
    ASSERT_TRUE (service->XloadDeviceNetlist (&identity, netlist.data(), (unsigned int) netlist.size()));
    ASSERT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"));
    service->XreconnectRemoteDeviceUpdateConnection (&identity);
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("subscriptions 6") == "2 /Dsp/Gain/1 /Dsp/Mute/1"; }));

    XPelmorNumericMessage subscribe;
    subscribe.XinitializeMessage (PELMOR_COMMAND_SUBSCRIBE);
    XPelmorSegments::XaddEmpty (subscribe, PELMOR_COMMAND_SUBSCRIBE, "/Dsp/Gain/1");
    const std::string frame ((const char*) subscribe.XgetMessageBuffer(), subscribe.XgetMessageLength());
    std::string heardByOther;
    std::thread other ([&]
    {
        XDevsim channel;
        heardByOther = channel.pelmor ("client " + XDevsim::ipText (6).toStdString() + " 19151 3000 " + XrigHex (frame));
    });
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("subscriptions 6") == "1 /Dsp/Gain/1 /Dsp/Mute/1"; }));

    // A set that changes the gain, and one that leaves the mute as it was.
    ASSERT_TRUE (service->XsendDSPWrite (&identity, "/Dsp/Gain/1", -3));
    ASSERT_TRUE (service->XsendDSPWrite (&identity, "/Dsp/Mute/1", 0));
    other.join();

    juce::MemoryBlock bytes;
    bytes.loadFromHexString (juce::String (heardByOther));
    XPelmorNumericMessage update;
    ASSERT_TRUE (update.XinterpretMessageBuffer (static_cast<const unsigned char*> (bytes.getData()), (juce::uint32) bytes.getSize()))
        << heardByOther;
    EXPECT_EQ (update.XgetCommandID(), PELMOR_COMMAND_UPDATE);
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    EXPECT_NE (text.find ("/Dsp/Gain/1"), std::string::npos);
    EXPECT_NE (text.find ("-3"), std::string::npos);
    EXPECT_EQ (text.find ("/Dsp/Mute/1"), std::string::npos);

    // The application, which set it, is not told its own value back.
    EXPECT_TRUE (devices.events ("value", XDevsim::deviceID (6)).empty());
}

TEST_F (XPelmorRigTest, AReadOfAParameterAnswersTheValueTheProcessorRuns)
{
    auto identity = XDevsim::identity (7);
    const juce::String gain ("/DSP/PEQ____0/14/0/0/0/0"), text ("/CTL/Name/1");
    const auto read = [&] (const juce::String& target)
    {
        juce::int64 key = 0;
        XPelmorMessage::XdetermineTargetID (reinterpret_cast<const unsigned char*> (target.toRawUTF8()),
                                            (juce::uint32) target.getNumBytesAsUTF8(), key);
        int value = 12345;
        EXPECT_TRUE (service->XsendDSPRead (&identity, target, key, &value)) << target;
        return value;
    };
    const auto readText = [&] (const juce::String& target)
    {
        juce::int64 key = 0;
        XPelmorMessage::XdetermineTargetID (reinterpret_cast<const unsigned char*> (target.toRawUTF8()),
                                            (juce::uint32) target.getNumBytesAsUTF8(), key);
        juce::String value ("none");
        EXPECT_TRUE (service->XsendCTLRead (&identity, target, key, value)) << target;
        return value;
    };

    // The design pushed with the gain its user set, run.
    auto netlist = netlistWith (XrigBytes ("/DSP/PEQ____0/14/0/0/0/0:120;/CTL/Name/1:Hall\0\r"));
    ASSERT_TRUE (service->XloadDeviceNetlist (&identity, netlist.data(), (unsigned int) netlist.size()));
    ASSERT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"));
    EXPECT_EQ (read (gain), 120);
    EXPECT_EQ (readText (text), "Hall");

    // Set online, then a design with another gain pushed and run: a read
    // gives the new design's gain, not the one set before it.
    ASSERT_TRUE (service->XsendDSPWrite (&identity, gain, -60));
    EXPECT_EQ (read (gain), -60);
    netlist = netlistWith (XrigBytes ("/DSP/PEQ____0/14/0/0/0/0:90;/CTL/Name/1:Hall\0\r"));
    ASSERT_TRUE (service->XloadDeviceNetlist (&identity, netlist.data(), (unsigned int) netlist.size()));
    ASSERT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"));
    EXPECT_EQ (read (gain), 90);

    // A recalled preset's value is what a read gives too.
    const auto preset = presetWith (4, "/DSP/PEQ____0/14/0/0/0/0:-30\r");
    ASSERT_TRUE (service->XsendTCPBinaryCommand (&identity, PELMOR_COMMAND_UPLOAD, "/Dev/Preset/5", preset.data(), (int) preset.size()));
    ASSERT_TRUE (service->XsendTCPCommand (&identity, "/Dev/CurrentPreset", "4"));
    EXPECT_EQ (read (gain), -30);
}

//==============================================================================
TEST_F (XPelmorRigTest, HalvercottDevicesAnnounceThemselvesOnTheirOwnAddressAndServeTheirControlList)
{
    // The rig's ninth device, after the eight Pelmor devices.
    constexpr juce::uint64 halvercott = 0x024843000000ull;
    const juce::String address ("198.18.0.18");
    EXPECT_EQ (devsim.ok ("halvercott count"), "1");
    EXPECT_EQ (devsim.ok ("halvercott ip 0"), address.toStdString());

    ASSERT_TRUE (XrigWaitUntil ([&] { return ! devices.events ("info", halvercott).empty(); }));
    EXPECT_EQ (devices.events ("new", halvercott).front().text, "HALVERCOTT_DSP|" + address + "|198.18.0.1|255.255.255.0");
    const auto identity = devices.events ("info", halvercott).front().identity;
    EXPECT_EQ (identity.deviceModelName, "HALVERCOTT_DSP");
    EXPECT_EQ (identity.deviceIPText, address);
    EXPECT_EQ (identity.deviceVersion, "1.2.0");
    // Named by its place in the rig's list, as the Pelmor devices before it.
    EXPECT_EQ (identity.deviceName, "Simulated 8");

    // Its control list is served on the address it announced.
    juce::StreamingSocket http;
    ASSERT_TRUE (http.connect (address, 8000, 5000));
    const std::string request = "GET /dspmodctrllist/0 HTTP/1.1\r\nHost: " + address.toStdString() + "\r\n\r\n";
    ASSERT_EQ (http.write (request.data(), (int) request.size()), (int) request.size());
    std::string answer;
    char chunk[4096];

    for (int n = 0; http.waitUntilReady (true, 5000) == 1 && (n = http.read (chunk, sizeof (chunk), false)) > 0;)
        answer.append (chunk, (size_t) n);

    EXPECT_EQ (answer.rfind ("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE (answer.find ("\"mod_name\":\"Scaler1\""), std::string::npos) << answer;
}
