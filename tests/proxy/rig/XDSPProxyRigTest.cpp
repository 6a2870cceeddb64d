/*
 * Exercises DSP parameter proxies end to end over three transports: the Pelmor service, plain HTTP
 * and the Ostrevin service. A test fills in a parameter ID, regenerates its key, gets the proxy
 * from XDSPProxyManager, prepares it, writes or reads through it and finishes it at the end.
 * Results are checked on both sides: what the device or server received, and what the proxy then
 * holds, with state 0 as the sign that it is idle again. The managers and the processor pool are
 * singletons shared by the tests, so each fixture deletes them in TearDown.
 */
#include "XRigSupport.h"
#include <XScopedShippedCatalogue.h>

#include <base/identities/XHalvercottDeviceID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/ostrevin/XOstrevinService.h>
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <XPelmorProxyTestSupport.h>
#include <XScopedObjectFactory.h>
#include "../../model/panel/XModulePanelCatalogue.h"

#include <model/container/XModelRegistration.h>
#include <model/widgets/XControlButtonComponent.h>
#include <proxy/dsp/XProxyDSPSeam.h>

#include <thread>
#include <optional>

namespace
{
    /** Counts the change messages a proxy posts (message thread). */
    struct XDSPProxyRigChanges : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++count; }
        int count = 0;
    };

    /** Pumps the message loop until condition holds. */
    bool xDSPProxyRigPumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        // Elapsed time is counted in pumped slices of 20 ms, so the default limit gives 500
        // rounds. Time spent inside condition itself is not counted.
        for (int waited = 0; waited < timeoutMs; waited += 20)
        {
            if (condition())
                return true;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        // A last look after the final slice, so that a message delivered in it still counts. With
        // a timeout of zero or less this is the only check.
        return condition();
    }

    /** The maker's proxies over the Pelmor service, with devsim's device 0
        known to the Pelmor device proxy manager. */
    class XDSPProxyRigTest : public XPelmorRigTest
    {
    protected:
        /** The embedded libraries, loaded once for the suite. */
        std::optional<XScopedShippedCatalogue> catalogue;

        void SetUp() override
        {
            // The base fixture goes first, since the lines below already use its service and log.
            XPelmorRigTest::SetUp();
            // The proxy manager listens before the device becomes known, so that no DSP message of
            // the service can pass it by.
            service->dspListeners.XaddListener (XDSPProxyManager::XgetInstance());
            // Loaded before the device is announced, so the definitions are there when its proxy
            // starts working. An optional lets TearDown choose the moment they go.
            catalogue.emplace (XScopedShippedCatalogue::everyEmbeddedDocument());
            ASSERT_TRUE (catalogue->loaded);
            XPelmorProxyRegistration::XregisterClasses();
            auto identity = XDevsim::identity (0);
            identity.deviceModelName = "PELMOR_BRASK";
            XPelmorDSPDeviceProxy::C_onlineRetryPauseMs = 20;
            XPelmorDeviceProxyManager::XgetInstance()->XDeviceInfoReceived (XDevsim::deviceID (0), &identity, true, false);

            // The processor's online check (devsim's device holds no design)
            // ends before the test's own requests, so it takes none of their
            // answers: an empty device's check ends at once, as "No Data".
            ASSERT_TRUE (XrigWaitUntil ([&] { return log.contains ("detected empty device!"); }));
        }

        void TearDown() override
        {
            // The service must stop calling the proxy manager before that manager is deleted
            // further down.
            service->dspListeners.XremoveAllListeners();
            XProxyProcessorPool::XdeleteInstance();
            service->XstopService();
            service->XstopClient();
            // The pool is deleted a second time because work still running while the service
            // stopped may have made it anew. Both deletions come before the managers go, so that
            // no pooled processor works on proxies that are gone.
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XPelmorDeviceProxyManager::XdeleteInstance();
            // The definitions go only after the proxies that were made while they were loaded.
            catalogue.reset();
            XPelmorRigTest::TearDown();
        }

        XScopedObjectFactory factory;

        /** A DSP parameter of the Pelmor line on device 0. */
        static void gain (XDSPKavrelParameterID& parameter)
        {
            parameter.dspType = 1;
            parameter.processType = XPELMOR_PROCESS_DSP;
            parameter.moduleDescription.moduleDefinitionName = "Gain";
            parameter.moduleDescription.modulePermID = 4;
            parameter.parameterDescription.dspModType = 1;
            parameter.parameterDescription.dspParamID = 2;
            parameter.XsetDevicePhysicalID (XDevsim::deviceID (0));
            // Comes after all the fields are set. Tests read controlString and ask the manager for
            // a proxy only after this call, so a field changed later needs a new key as well.
            parameter.XregenerateProxyKey();
        }

        // Lives from before SetUp until after TearDown, because change messages and the pumping
        // helper need JUCE's message manager throughout.
        juce::ScopedJuceInitialiser_GUI messageManager;
    };
}

//==============================================================================
TEST_F (XDSPProxyRigTest, APelmorParameterIsSetAndGotAndFollowsTheDevice)
{
    XDSPKavrelParameterID parameter;
    gain (parameter);
    // The same path names the parameter in devsim's queries and in the frames on the wire, so one
    // string checks both.
    const auto path = parameter.controlString.toStdString();
    auto* proxy = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject ((juce::int64) XDevsim::deviceID (0), &parameter);
    ASSERT_NE (proxy, nullptr);
    proxy->XpreppareProxyObjectForAsyncProcessing();
    EXPECT_TRUE (proxy->XisProxyOnline());

    XDSPProxyRigChanges changes;
    // The listener is a local object, so it has to be removed again before the test ends, while
    // the manager still keeps the proxy.
    proxy->addChangeListener (&changes);

    // A user value goes out as "Set".
    juce::var value (-7);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    // The comparison includes the status word of the answer, so an error answer or an earlier
    // value just keeps the wait going.
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.command ("pelmor value 0 " + path) == "ok -7"; }));
    // The hex escape ends by itself here because S is not a hexadecimal digit. A command beginning
    // with a letter from A to F would be swallowed into the escape and would need a split literal.
    EXPECT_EQ (devsim.pelmor ("last 0 Set"), XrigHex ("\x1bSet " + path + ":-7\r"));
    // The write has to be over before the device's value is altered below, or the -7 still under
    // way could mix with the 12 that the read should bring.
    ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return proxy->XgetState() == 0; }));

    // A read asks "Get" and shows the device's value.
    devsim.pelmor ("setvalue 0 " + path + " 12");
    // The value 12 was put into the device directly and differs from the -7 last written, so
    // seeing it in the proxy proves that the answer was taken over.
    proxy->XreadProxyDSPValueFromNetwork();
    ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return proxy->XcopyProxyValue() == juce::var (12); }));
    EXPECT_EQ (devsim.pelmor ("last 0 Get"), XrigHex ("\x1bGet " + path + ":\r"));
    EXPECT_TRUE (proxy->XisValueReceived());

    // A value changed at the device comes back over the update connection.
    auto identity = XDevsim::identity (0);
    juce::String target (parameter.controlString);
    service->XsendDSPSubscriptionMessage (&identity, { &target });
    // The update below can only travel to a subscriber, so the test waits until devsim lists
    // exactly this one path.
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("subscriptions 0") == "1 " + path; }));

    // The write and the read may have posted changes already. Only a count above this one shows
    // that the update itself reached the listener.
    const int before = changes.count;
    EXPECT_EQ (devsim.pelmor ("update 0 " + path + "=-20"), "1");
    ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return proxy->XcopyProxyValue() == juce::var (-20) && changes.count > before; }));

    proxy->removeChangeListener (&changes);
    proxy->XfinishProxyObjectForAsyncProcessing();
}

TEST_F (XDSPProxyRigTest, AFailedWriteReturnsTheProxyToIdle)
{
    XDSPKavrelParameterID parameter;
    gain (parameter);
    auto* proxy = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject ((juce::int64) XDevsim::deviceID (0), &parameter);
    ASSERT_NE (proxy, nullptr);
    proxy->XpreppareProxyObjectForAsyncProcessing();

    devsim.pelmor ("knob 0 error 1");
    juce::var value (5);
    proxy->XupdateNetwork (value, false);
    // The outcome of the write is taken from the log rather than from the return value of
    // XupdateNetwork, as the error comes up while the command is being sent.
    ASSERT_TRUE (XrigWaitUntil ([&] { return log.contains ("XDSPKavrelProxy->xDSPWrite: Error sending Pelmor DSP write command"); }));
    ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return proxy->XgetState() == 0; }));
    // A write that failed must not leave the proxy claiming a value confirmed by the device.
    EXPECT_FALSE (proxy->XisValueReceived());

    // A device value is taken again at once.
    proxy->XupdateUIObject (juce::var (9));
    // Checked without pumping in between, so XupdateUIObject has to store the value before it
    // returns. A proxy still busy with the failed write would not show the 9 here.
    EXPECT_EQ (proxy->XcopyProxyValue(), juce::var (9));
    proxy->XfinishProxyObjectForAsyncProcessing();
}

//==============================================================================
namespace
{
    /** An HTTP server on 198.18.0.1:8000 that answers every request with
        status and keeps the request line and body of the last one. */
    class XHalvercottRigServer
    {
    public:
        explicit XHalvercottRigServer (int answer) : status (answer)
        {
            // Set before the thread starts and not changed afterwards, so a test may read it
            // without the lock.
            bound = listener.createListener (8000, "198.18.0.1");
            // Started in the constructor's body because the thread member is declared before
            // stopping, lock and request. In the initialiser list it could run before those were
            // constructed.
            thread = std::thread ([this] { serve(); });
        }

        ~XHalvercottRigServer()
        {
            stopping = true;
            // The order matters: the flag is up first, closing the listener then wakes the thread
            // from its wait for a connection, and only then can join return.
            listener.close();
            thread.join();
        }

        bool bound = false;
        std::atomic<int> status;

        juce::String lastRequest() const
        {
            // The string is written on the server's thread, so it is copied out under the lock.
            const juce::ScopedLock sl (lock);
            return request;
        }

    private:
        void serve()
        {
            while (! stopping)
            {
                // Waits for the next client and gives null once the listener is closed, which ends
                // the thread. If the port could not be bound it gives null at once, and the
                // destructor still has a thread to join.
                std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

                if (client == nullptr)
                    return;

                juce::MemoryBlock received;
                char buffer[2048];

                // A client that sends nothing more for a second, or closes, ends the loop, and
                // whatever has arrived by then is treated as the request.
                while (client->waitUntilReady (true, 1000) == 1)
                {
                    // Does not wait for the buffer to fill, so a request may come in several
                    // pieces. That is why the text is examined again after each one.
                    const int got = client->read (buffer, sizeof (buffer), false);

                    if (got <= 0)
                        break;

                    received.append (buffer, (size_t) got);
                    const auto text = received.toString();
                    const int end = text.indexOf ("\r\n\r\n");

                    if (end >= 0)
                    {
                        // A missing header gives an empty string and so a length of 0, which makes
                        // the request complete at the blank line.
                        const int length = text.fromFirstOccurrenceOf ("Content-Length:", false, true).getIntValue();

                        // The 4 stands for the blank line's own characters. With the headers
                        // ending at index 100 and a body of [0], length is 3 and the text must
                        // have at least 107 characters. Characters equal bytes only while the
                        // request is plain ASCII.
                        if (text.length() >= end + 4 + length)
                            break;
                    }
                }

                {
                    // Stored before the answer is written, so once a proxy has finished its write
                    // the test is sure to find the request here. The block releases the lock
                    // before the network is used again.
                    const juce::ScopedLock sl (lock);
                    const auto text = received.toString();
                    request = text.upToFirstOccurrenceOf ("\r\n", false, false) + "|" + text.fromFirstOccurrenceOf ("\r\n\r\n", false, false);
                }

                // Integer division picks out the class of the status: 200 and 204 both give 2,
                // while 500 gives 5 and the error body.
                const juce::String body = status.load() / 100 == 2 ? "[0]" : "error";
                const auto answer = "HTTP/1.1 " + juce::String (status.load()) + " X\r\nContent-Type: application/json\r\nContent-Length: "
                                    + juce::String (body.length()) + "\r\nConnection: close\r\n\r\n" + body;
                client->write (answer.toRawUTF8(), (int) answer.getNumBytesAsUTF8());
                // One connection carries one request, as the Connection header announces, so the
                // loop can go back to waiting for the next client.
                client->close();
            }
        }

        juce::StreamingSocket listener;
        std::thread thread;
        std::atomic<bool> stopping { false };
        mutable juce::CriticalSection lock;
        juce::String request;
    };

    // Proxies for a Halvercott device that is entered into its manager by hand, online from the
    // start and with the address XHalvercottRigServer listens on. No discovery is needed, but a
    // test must create the server itself before it writes.
    class XHalvercottProxyRigTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            auto* identity = new XHalvercottDeviceID();
            identity->deviceID = 0x4800000000A1;
            const juce::uint8 address[4] = { 198, 18, 0, 1 };
            identity->XsetDeviceIP (address);
            auto copy = std::make_unique<XDeviceProxy> (identity);
            // Nothing in this fixture finds the device on the network, so its online state has to
            // be set here before a proxy is asked for.
            copy->XsetDeviceOnlineStatus (true);
            XHalvercottDeviceProxyManager::XgetInstance()->XaddDeviceProxy (0x4800000000A1, std::move (copy));
        }

        void TearDown() override
        {
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XHalvercottDeviceProxyManager::XdeleteInstance();
        }

        // Fills the fixture's parameter, not a local one, so that it outlives the call. May return
        // null, in which case nothing was prepared; otherwise the caller must finish the proxy
        // when done.
        XDSPProxy* proxy()
        {
            parameter.XsetDevicePhysicalID (0x4800000000A1);
            parameter.instance = 1;
            parameter.awModuleName = "Mixer";
            parameter.handleName = "Gain";
            parameter.offset = 0;
            // Built from the same instance, module, handle and offset as the fields above, so a
            // change to one of them has to be made here too. The key is regenerated after it.
            parameter.targetPath = XDSPHalvercottParameterID::XgenerateProtocolTargetString (1, "Mixer", "Gain", 0);
            parameter.XregenerateProxyKey();
            auto* made = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject (0x4800000000A1, &parameter);

            if (made != nullptr)
                made->XpreppareProxyObjectForAsyncProcessing();

            return made;
        }

        juce::ScopedJuceInitialiser_GUI messageManager;
        XDSPHalvercottParameterID parameter;
    };
}

TEST_F (XHalvercottProxyRigTest, AValueIsPutAsAOneElementArrayAndOnlyA2xxAnswerCounts)
{
    XLogCapture log (XLOG_ERROR);
    // Running before the proxy exists, so that even its first request finds a listener.
    XHalvercottRigServer server (200);
    ASSERT_TRUE (server.bound);
    auto* dsp = proxy();
    ASSERT_NE (dsp, nullptr);
    EXPECT_EQ (dsp->objectID, 310004);

    juce::var zero (0);
    dsp->XupdateNetwork (zero, true);
    // Both conditions are needed. The state may still be 0 before the write has begun, and the
    // request is recorded before its answer has been sent.
    ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return server.lastRequest().isNotEmpty() && dsp->XgetState() == 0; }));
    // The path carries the parameter's fields in order: instance 1, module Mixer, handle Gain and
    // offset 0. After the bar comes the body, where the single value is wrapped in an array.
    EXPECT_EQ (server.lastRequest(), "PUT /dspcName/1/Mixer/Gain/0/1 HTTP/1.1|[0]");
    EXPECT_FALSE (log.contains ("XDSPHalvercottProxy->xDSPWrite: Error sending Halvercott DSP write command"));

    // A 500 answer fails the write.
    server.status = 500;
    juce::var value (-12);
    dsp->XupdateNetwork (value, false);
    ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return log.contains ("XDSPHalvercottProxy->xDSPWrite: Error sending Halvercott DSP write command"); }));
    // The value did reach the server, so the failure logged above comes from the answer and not
    // from the connection.
    EXPECT_TRUE (server.lastRequest().endsWith ("|[-12]"));
    ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return dsp->XgetState() == 0; }));
    EXPECT_FALSE (dsp->XisValueReceived());

    dsp->XfinishProxyObjectForAsyncProcessing();
}

//==============================================================================
namespace
{
    /** The older line's parameters over the Ostrevin service to devsim's
        Ostrevin device 0 (198.18.0.12, after the two Pelmor devices), found
        by the discovery broadcast as the application finds it. */
    class XOstrevinProxyRigTest : public ::testing::Test
    {
    protected:
        // A proxy is made only for a model the catalogue knows.
        static void SetUpTestSuite()
        {
            // Done once for all the tests of the suite. The libraries stay loaded across the
            // fixtures' SetUp and TearDown and are cleaned up after the last test.
            juce::String error;
            XDefinitionLibraryManager::XloadLibraries (error);
        }

        static void TearDownTestSuite()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
        }

        void SetUp() override
        {
            juce::Array<int> unbound;
            ASSERT_TRUE (service->XstartService (unbound));
            // Must come before the request below, or the device's answer could arrive with nobody
            // there to make its proxy.
            service->deviceListeners.XaddListener (XOstrevinDeviceProxyManager::XgetInstance());
            XOstrevinService::XsendDeviceInfoRequest();
            ASSERT_TRUE (XrigWaitUntil ([&]
                                        {
                                            // The proxy appears only when the answer to the
                                            // broadcast has been handled, so null is the normal
                                            // result of the first rounds. Existing is not enough;
                                            // the device must be online too.
                                            auto* device = XOstrevinDeviceProxyManager::XgetInstance()->XgetDeviceProxy (C_device);
                                            return device != nullptr && device->XisDeviceOnline();
                                        }))
                << log.text();
        }

        void TearDown() override
        {
            // Detaches the device proxy manager first, so that the service cannot call it while it
            // is being deleted below.
            service->deviceListeners.XremoveAllListeners();
            XProxyProcessorPool::XdeleteInstance();
            XOstrevinService::XstopService();
            XOstrevinService::XstopClients();
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XOstrevinDeviceProxyManager::XdeleteInstance();
        }

        static constexpr juce::uint64 C_device = 0x024F53000000ull;

        juce::ScopedJuceInitialiser_GUI messageManager;
        // Declared before devsim and the service pointer, so it already captures while those are
        // set up and still does while devsim is destroyed.
        XLogCapture log { XLOG_ERROR };
        XDevsim devsim;
        XOstrevinService* service = XOstrevinService::XgetInstance();
    };
}

TEST_F (XOstrevinProxyRigTest, AnOstrevinParameterIsWrittenToTheDevice)
{
    XDSPKavrelParameterID parameter;
    parameter.dspType = 0;
    parameter.moduleDescription.moduleDefinitionName = "GAIN";
    parameter.moduleDescription.modulePermID = 0x1234;
    parameter.parameterDescription.dspModType = 2;
    parameter.parameterDescription.dspChannelID = 1;
    parameter.parameterDescription.dspParamID = 3;
    parameter.XsetDevicePhysicalID (C_device);
    parameter.XregenerateProxyKey();

    auto* proxy = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject ((juce::int64) C_device, &parameter);
    ASSERT_NE (proxy, nullptr);
    proxy->XpreppareProxyObjectForAsyncProcessing();
    EXPECT_TRUE (proxy->XisProxyOnline());

    // Address with the write bit on the module ID, then the value, big-endian.
    const std::pair<int, std::string> writes[] = { { -7, "4741494e00000000" "02" "9234" "01" "00" "03" "fffffff9" },
                                                   { 300, "4741494e00000000" "02" "9234" "01" "00" "03" "0000012c" } };

    for (const auto& write : writes)
    {
        const auto& payload = write.second;
        SCOPED_TRACE (write.first);
        juce::var taken (write.first);
        ASSERT_TRUE (proxy->XupdateNetwork (taken, true));
        // The two payloads differ, so a match cannot be a leftover of the previous round.
        ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.ok ("ostrevin lastdsp 0") == payload; })) << devsim.ok ("ostrevin lastdsp 0");
        // The proxy is idle before the next value is handed over, so each write goes out as a
        // frame of its own.
        ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return proxy->XgetState() == 0; }));
    }

    EXPECT_FALSE (log.contains ("XDSPKavrelProxy->xDSPWrite: Error sending Ostrevin DSP write command")) << log.text();
    proxy->XfinishProxyObjectForAsyncProcessing();
}

TEST_F (XOstrevinProxyRigTest, TheDeviceResourcePanelsMasterMuteReachesTheDeviceAndTheDevicesStateComesBackToIt)
{
    XScopedObjectFactory factory;
    // The classes have to be registered before the panel is created from its object ID further
    // down.
    XModelRegistration::XregisterClasses();
    XProxyDSPSeam::XinstallSeam();

    // The panel the processor's Device Resource button opens, bound to its
    // system module (permanent id 3) as the editor binds it, each time the
    // window is made.
    struct Panel
    {
        Panel()
        {
            system.reset (XModulePanelCatalogue::makeModule (2, 1, 0, 3));
            page.reset (dynamic_cast<XExpandableControlPanelContainer*> (
                XBaseObject::XcreateObject (XExpandableControlPanelContainer::C_objectID, nullptr, nullptr)));

            // A constructor cannot use the fatal assertions, so a failure only leaves mute null.
            // Whoever makes a Panel has to check mute before using it.
            if (system == nullptr || page == nullptr || ! page->XloadContainerXMLFromResource ("Kavrel_DeviceResource_xml"))
                return;

            XModulePanelCatalogue::expandFor (*page, { system.get() });

            // Its one button.
            for (auto* child : page->children)
                if (auto* button = dynamic_cast<XControlButtonComponent*> (child))
                    mute = button;
        }

        /** The button online on device, as the operated window connects it. */
        void connect (juce::uint64 device)
        {
            // Needs a mute button. The offline module is detached and the path mode set before the
            // remap, which then connects the button to the given device.
            mute->xdetachOfflineDSPModule();
            mute->valuePathMode = 1;
            mute->xremapAllDSPProxyToNewDevice ((juce::int64) device, nullptr);
        }

        // Declared before page, so the page is destroyed first and never outlives the module it
        // was expanded for.
        std::unique_ptr<XCompilableComponent> system;
        std::unique_ptr<XExpandableControlPanelContainer> page;
        XControlButtonComponent* mute = nullptr;
    };

    // Muted by a click, then unmuted: each frame carries the system module's
    // address (the write bit on its id) and the state, and devsim keeps it.
    {
        // The inner scope ends this panel before the pool and the proxy manager are deleted below,
        // as its button holds proxies of that manager.
        Panel panel;
        ASSERT_NE (panel.mute, nullptr);
        EXPECT_EQ (panel.mute->offText, "Unmuted");
        EXPECT_EQ (panel.mute->onText, "Muted");
        panel.connect (C_device);

        // The system module's ID 3 with 0x8000 set gives 8003. Neighbouring frames differ, so each
        // wait sees its own click, and the last click leaves the device muted for the second
        // window to find.
        const std::pair<int, std::string> clicks[] = { { 1, "5359535f5f5f5f30" "00" "8003" "ff" "00" "00" "00000001" },
                                                        { 0, "5359535f5f5f5f30" "00" "8003" "ff" "00" "00" "00000000" },
                                                        { 1, "5359535f5f5f5f30" "00" "8003" "ff" "00" "00" "00000001" } };

        for (const auto& click : clicks)
        {
            SCOPED_TRACE (click.first);
            panel.mute->XupdateNetworkDSPValue (click.first);
            ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.ok ("ostrevin lastdsp 0") == click.second; })) << devsim.ok ("ostrevin lastdsp 0");
        }

        auto* proxy = dynamic_cast<XDSPProxy*> (panel.mute->proxies.getFirst());
        ASSERT_NE (proxy, nullptr);
        ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return proxy->XgetState() == 0; }));
    }

    // The window made anew once the live values are gone (online again):
    // the button waits for the device, reads it and shows what it holds.
    XProxyProcessorPool::XdeleteInstance();
    // With the old proxies gone, the state shown by the new window cannot come from a value
    // remembered here.
    XDSPProxyManager::XdeleteInstance();
    Panel again;
    ASSERT_NE (again.mute, nullptr);
    again.connect (C_device);
    ASSERT_TRUE (xDSPProxyRigPumpUntil ([&] { return again.mute->onlineReady; })) << log.text();
    // The device still holds the 1 of the last click, although this panel has written nothing.
    EXPECT_EQ (again.mute->displayRawValue, 1);
    // The last frame is a read: the ID is 0003 without the write bit, and no value follows the
    // address. It also shows that connecting the window did not overwrite the device's state.
    EXPECT_EQ (devsim.ok ("ostrevin lastdsp 0"), "5359535f5f5f5f30" "00" "0003" "ff" "00" "00");
    EXPECT_FALSE (log.contains ("Error sending Ostrevin DSP")) << log.text();
}
