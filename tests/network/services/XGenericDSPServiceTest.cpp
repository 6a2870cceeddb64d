#include "XGenericTestSupport.h"

#include <KavrelTestSupport.h>

#include <network/services/XGenericDSPService.h>

#include <base/parameters/XDSPGenericParameterID.h>

#include <gtest/gtest.h>

namespace
{
    /** Every value the service tells, with the key attributes as hex. */
    struct XGenericServiceRecorder : XGenericDSPServiceListener
    {
        struct XTold
        {
            std::string keys;
            juce::var value;
            bool create;
            juce::String ip;
        };

        void XDSPGenericDataUpdated (XDSPGenericParameterID* parameter, juce::var& value, bool create) override
        {
            const auto& keys = parameter->keyAttributes;
            told.push_back ({ XgenericHex (keys.buffer.get(), keys.usedLength), value, create, parameter->ipAddress });
        }

        std::vector<XTold> told;
    };

    struct XGenericServiceScopedListener
    {
        explicit XGenericServiceScopedListener (XGenericServiceRecorder& r) : recorder (r)
        {
            XGenericDSPService::XgetInstance()->dspListeners.XaddListener (&recorder);
        }

        ~XGenericServiceScopedListener()
        {
            XGenericDSPService::XgetInstance()->dspListeners.XremoveListener (&recorder);
            XGenericDSPService::XgetInstance()->XclearAllGenericProtocolProcessing();
        }

        XGenericServiceRecorder& recorder;
    };

    std::unique_ptr<XGenericProtocolDefinition> xGenericServiceTokenProtocol()
    {
        return XgenericLoadDefinition (XgenericFixtureText ("KavrelTokenProcessor.xml"));
    }
}

//==============================================================================
TEST (XGenericDSPService, TokenRepliesSetTheKeysAndTheValueAndTellOnce)
{
    auto protocol = xGenericServiceTokenProtocol();
    ASSERT_NE (protocol, nullptr);
    XGenericServiceRecorder recorder;
    XGenericServiceScopedListener scoped (recorder);

    XDSPGenericParameterID id;
    protocol->XgetProtocolDescription().XinitializeParameterIDData (&id);
    id.ipAddress = "10.0.0.20";

    const auto bytes = XgenericBytes ("01 57 20 03 c1 c2 c3 c4 0B 22 12 20 21 24 1F 44 02 1F");
    EXPECT_EQ (XGenericDSPService::XgetInstance()->XparseTokenMessage (&id, bytes.data(), (unsigned int) bytes.size()), 1);

    ASSERT_EQ (recorder.told.size(), 1u);
    EXPECT_EQ (recorder.told[0].value, juce::var (100));
    EXPECT_FALSE (recorder.told[0].create);
    EXPECT_EQ (recorder.told[0].keys.substr (0, 11), "C1 C2 C3 C4");
    EXPECT_NE (recorder.told[0].keys.find ("02"), std::string::npos);
}

TEST (XGenericDSPService, TokenRepliesThatAreShortOrForeignTellNothing)
{
    auto protocol = xGenericServiceTokenProtocol();
    ASSERT_NE (protocol, nullptr);
    XGenericServiceRecorder recorder;
    XGenericServiceScopedListener scoped (recorder);
    XDSPGenericParameterID id;
    protocol->XgetProtocolDescription().XinitializeParameterIDData (&id);

    for (const char* hex : { "", "01 57 20", "02 57 20 1F", "01 57 20 03 c1 c2", "01 57 20 12 20", "01 57 20 02 1F",
                             "01 57 20 18 20 20 20 20 20 20 20 20" })
    {
        const auto bytes = XgenericBytes (hex);
        EXPECT_EQ (XGenericDSPService::XgetInstance()->XparseTokenMessage (&id, bytes.data(), (unsigned int) bytes.size()), 0) << hex;
    }

    EXPECT_EQ (XGenericDSPService::XgetInstance()->XparseTokenMessage (nullptr, nullptr, 9), 0);

    // Nine digits wrap at 32 bits rather than overflow.
    const auto nine = XgenericBytes ("01 57 20 18 7F 7F 7F 7F 7F 7F 7F 7F 7F 1F");
    EXPECT_EQ (XGenericDSPService::XgetInstance()->XparseTokenMessage (&id, nine.data(), (unsigned int) nine.size()), 1);
    EXPECT_TRUE (recorder.told.back().value.isInt());
}

TEST (XGenericDSPService, RegistrationsWithoutTheServiceRunningFileTheirLists)
{
    auto tokens = xGenericServiceTokenProtocol();
    auto other = xGenericServiceTokenProtocol();
    ASSERT_NE (tokens, nullptr);
    XGenericServiceRecorder recorder;
    XGenericServiceScopedListener scoped (recorder);
    auto* service = XGenericDSPService::XgetInstance();
    const auto* description = &tokens->XgetProtocolDescription();

    juce::String error;
    ASSERT_TRUE (service->XregisterGenericProtocolProcessing ("10.0.0.21", description, nullptr, error));
    const int lists = service->XgetNumLists();
    EXPECT_EQ (lists, 3);     // processing, start-up, periodic

    // The same protocol again: nothing more; another protocol on the address: refused.
    EXPECT_TRUE (service->XregisterGenericProtocolProcessing ("10.0.0.21", description, nullptr, error));
    EXPECT_EQ (service->XgetNumLists(), lists);
    EXPECT_FALSE (service->XregisterGenericProtocolProcessing ("10.0.0.21", &other->XgetProtocolDescription(), nullptr, error));
    EXPECT_TRUE (error.startsWith ("Another control protocol has been registered to the same IP address."));
    EXPECT_TRUE (error.endsWith ("10.0.0.21"));

    // A token report from the registered device reaches the listeners.
    const auto bytes = XgenericBytes ("01 57 20 03 0a 0b 0c 0d 0B 23 12 20 20 2A 1F 02");
    juce::String ip ("10.0.0.21");
    service->XgenericMessageHandler (X_TRANSPORT_TCP, ip, 10010, (void*) bytes.data(), (unsigned int) bytes.size());
    ASSERT_EQ (recorder.told.size(), 1u);
    EXPECT_EQ (recorder.told[0].value, juce::var (10));
    EXPECT_EQ (recorder.told[0].ip, "10.0.0.21");

    // Data for an address never registered is dropped.
    juce::String stranger ("10.0.0.99");
    service->XgenericMessageHandler (X_TRANSPORT_TCP, stranger, 10010, (void*) bytes.data(), (unsigned int) bytes.size());
    EXPECT_EQ (recorder.told.size(), 1u);

    service->XclearAllGenericProtocolProcessing();
    EXPECT_EQ (service->XgetNumLists(), 0);
    EXPECT_FALSE (service->XisEnabled());
}

TEST (XGenericDSPService, RequestsWithoutClientsOrRegistrationAreRefusedAndLogged)
{
    auto protocol = xGenericServiceTokenProtocol();
    ASSERT_NE (protocol, nullptr);
    XLogCapture log (XLOG_ERROR);
    auto* service = XGenericDSPService::XgetInstance();
    const auto& description = protocol->XgetProtocolDescription();
    XDSPGenericParameterID id;
    description.XinitializeParameterIDData (&id);
    id.ipAddress = "10.0.0.22";
    juce::var value (3);

    EXPECT_FALSE (service->XsendDSPTCPCommand (&description, description.XgetMessage (1), nullptr, &id, nullptr, value));
    EXPECT_TRUE (log.contains ("XGenericDSPService->XsendDSPTCPCommand: TCP Client not started yet!"));

    EXPECT_FALSE (service->XsendDSPUDPCommand (&description, nullptr, &id, nullptr, value));
    EXPECT_FALSE (service->XsendDSPUDPCommand (&description, description.XgetMessage (1), &id, nullptr, value));
    EXPECT_TRUE (log.contains ("XGenericDSPService->XsendDSPUDPCommand: Error sending DSP outGoing UDP command. Send Aborted!"));
}
