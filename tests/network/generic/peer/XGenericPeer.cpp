#include "XGenericPeer.h"

#include <XChildProcess.h>

namespace
{
    constexpr int xGenericPeerControlPort = 19099;

    /** devsim for the whole run. */
    class XGenericPeerEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            const juce::StringArray arguments { KAVREL_DEVSIM, "--devices", "generic:4", "--first-address", "127.0.0.2",
                                                "--control", "127.0.0.1:" + juce::String (xGenericPeerControlPort),
                                                "--seconds", "900" };
            devsim = std::make_unique<XChildProcess>();
            ASSERT_TRUE (devsim->start (arguments, 0)) << "devsim did not start";
            ASSERT_TRUE (XwaitUntil ([] { return XGenericPeers::command ("ping") == "ok pong"; }, 10000))
                << "devsim's control channel did not answer";
        }

        void TearDown() override
        {
            XGenericPeers::command ("quit");

            if (devsim != nullptr && ! devsim->waitForProcessToFinish (5000))
                devsim->kill();

            devsim.reset();
        }

    private:
        std::unique_ptr<XChildProcess> devsim;
    };

    const auto* const peerEnvironment = ::testing::AddGlobalTestEnvironment (new XGenericPeerEnvironment());
}

std::string XGenericPeers::command (const std::string& line)
{
    juce::StreamingSocket socket;

    if (! socket.connect ("127.0.0.1", xGenericPeerControlPort, 1000))
        return "error no control channel";

    const auto text = line + "\n";

    if (socket.write (text.data(), (int) text.size()) != (int) text.size())
        return "error cannot write";

    std::string answer;
    char c = 0;

    while (socket.waitUntilReady (true, 5000) == 1 && socket.read (&c, 1, true) == 1 && c != '\n')
        answer += c;

    return answer;
}

void XGenericPeers::load (int n, const std::string& script)
{
    const auto file = juce::File::createTempFile (".scenario");
    ASSERT_TRUE (file.replaceWithText (script));
    const auto answer = command ("generic load " + std::to_string (n) + " " + file.getFullPathName().toStdString());
    file.deleteFile();
    ASSERT_EQ (answer.rfind ("ok steps", 0), 0u) << answer;
}

std::string XGenericPeers::status (int n)
{
    const auto answer = command ("generic status " + std::to_string (n));
    return answer.rfind ("ok ", 0) == 0 ? answer.substr (3) : answer;
}

int XGenericPeers::statusValue (int n, const std::string& word)
{
    const auto words = juce::StringArray::fromTokens (juce::String (status (n)), " ", {});
    const int at = words.indexOf (juce::String (word));
    return at >= 0 && at + 1 < words.size() ? words[at + 1].getIntValue() : -1;
}

bool XGenericPeers::waitForScriptEnd (int n, int timeoutMs)
{
    return XwaitUntil ([n] { return statusValue (n, "step") == statusValue (n, "of"); }, timeoutMs);
}

juce::String XGenericPeers::frameLog (int n)
{
    const auto file = juce::File::createTempFile (".log");
    command ("generic log " + std::to_string (n) + " " + file.getFullPathName().toStdString());
    const auto text = file.loadFileAsString();
    file.deleteFile();
    return text;
}

//==============================================================================
void XGenericRecorder::XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                               void* data, unsigned int length)
{
    const juce::ScopedLock sl (lock);
    heard.push_back ({ transport, ip, port, XgenericHex (data, length) });
}

void XGenericRecorder::XgenericDeviceUnreachableHandler (juce::String& ip, int port)
{
    const juce::ScopedLock sl (lock);
    unreachableAddresses.add (ip + ":" + juce::String (port));
}

juce::StringArray XGenericRecorder::unreachable() const
{
    const juce::ScopedLock sl (lock);
    return unreachableAddresses;
}

std::vector<XGenericRecorder::XMessage> XGenericRecorder::messages() const
{
    const juce::ScopedLock sl (lock);
    return heard;
}

std::vector<std::string> XGenericRecorder::bytes() const
{
    std::vector<std::string> result;

    for (auto& message : messages())
        result.push_back (message.bytes);

    return result;
}

bool XGenericRecorder::waitForCount (size_t n, int timeoutMs) const
{
    return XwaitUntil ([this, n] { return messages().size() >= n; }, timeoutMs);
}
