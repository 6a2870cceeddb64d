#include "XLuaDeviceDriverManager.h"

#include "XLuaDriverTrust.h"
#include "XLuaHostCall.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>

#include <juce_events/juce_events.h>

std::atomic<bool> XLuaDeviceDriverManager::C_debugMode { false };
std::atomic<bool> XLuaDeviceDriverManager::C_kavrelDesignerLogMode { false };

const char* const XLuaDeviceDriverManager::C_alreadyRegistered = "Device Driver already registered for IP address : ";
const char* const XLuaDeviceDriverManager::C_notFound = "Cannot find Lua processor for IP address : ";

namespace
{
    std::atomic<XLuaDeviceDriverManager*> xLuaDriverManagerInstance { nullptr };
    std::atomic<XLuaDriverApprovalSeam*> xLuaDriverManagerApprovalSeam { nullptr };
    juce::CriticalSection xLuaDriverManagerCreateLock;

    constexpr const char* xLuaDriverManagerRefused =
        "*** Error *** The Lua driver script was not allowed to run on this computer\n";
}

//==============================================================================
XLuaDeviceDriverManager* XLuaDeviceDriverManager::XgetInstance()
{
    const juce::ScopedLock sl (xLuaDriverManagerCreateLock);

    if (xLuaDriverManagerInstance.load() == nullptr)
        xLuaDriverManagerInstance = new XLuaDeviceDriverManager (XLuaDriverResources::XBounds());

    return xLuaDriverManagerInstance.load();
}

XLuaDeviceDriverManager* XLuaDeviceDriverManager::XmakeInstance (const XLuaDriverResources::XBounds& bounds)
{
    const juce::ScopedLock sl (xLuaDriverManagerCreateLock);

    if (xLuaDriverManagerInstance.load() != nullptr)
        return nullptr;

    xLuaDriverManagerInstance = new XLuaDeviceDriverManager (bounds);
    return xLuaDriverManagerInstance.load();
}

XLuaDeviceDriverManager* XLuaDeviceDriverManager::XgetExistingInstance() noexcept
{
    return xLuaDriverManagerInstance.load();
}

void XLuaDeviceDriverManager::XdeleteInstance()
{
    const juce::ScopedLock sl (xLuaDriverManagerCreateLock);

    if (auto* manager = xLuaDriverManagerInstance.load())
    {
        // The drivers go while the instance can still be found: a host
        // function running meanwhile finds its processor or nothing.
        manager->XclearAllLuaDeviceDriverProcessing();
        xLuaDriverManagerInstance = nullptr;

        // A thread still stuck may be inside one of the manager's relays; at
        // shut-down the memory is better left than freed under it.
        if (manager->xwaitForAbandoned (XLuaDeviceDriverProcessor::C_stopLimitMs))
            delete manager;
        else
            XLogger::Xlog (XLOG_ERROR, "XLuaDeviceDriverManager::XdeleteInstance: Lua driver threads are still running; "
                                       "the driver manager is left to them");
    }
}

XLuaDeviceDriverManager::~XLuaDeviceDriverManager()
{
    XclearAllLuaDeviceDriverProcessing();
    xwaitForAbandoned (XLuaDeviceDriverProcessor::C_stopLimitMs);
}

bool XLuaDeviceDriverManager::xwaitForAbandoned (int timeoutMs)
{
    const juce::ScopedLock sl (managerLock);
    return abandoned.XwaitForAll (timeoutMs);
}

void XLuaDeviceDriverManager::XsetApprovalSeam (XLuaDriverApprovalSeam* seam) noexcept
{
    xLuaDriverManagerApprovalSeam = seam;
}

//==============================================================================
int XLuaDeviceDriverManager::xaddressKey (const juce::String& address)
{
    return (int) XUtility::XconvertStringToIPAddress (address);
}

bool XLuaDeviceDriverManager::XregisterLuaDeviceDriverProcessing (const juce::String& address,
                                                                  const XLuaDeviceDriverDefinition* definition,
                                                                  const XDeviceGenericParameterID* deviceParameters,
                                                                  juce::String& errorText)
{
    const juce::ScopedLock sl (managerLock);
    abandoned.Xreap();
    const int key = xaddressKey (address);

    if (key == 0 || addressMap.contains (key) || definition == nullptr)
    {
        errorText = C_alreadyRegistered + address;
        return false;
    }

    auto processor = std::make_unique<XLuaDeviceDriverProcessor> (address, *definition, deviceParameters,
                                                                   XLuaDriverLimits::XfromSettings(), resources);
    const auto id = (int) processorIDs.XnextID (processor.get());

    if (id == 0)
    {
        errorText = C_alreadyRegistered + address;
        return false;
    }

    processor->XaddDataUpdatedListener (this);
    auto* registered = processor.release();
    addressMap.set (key, registered);

    {
        const juce::ScopedLock il (idMapLock);
        idMap.set (id, registered);
    }

    registered->XstartProcessor (id);
    return true;
}

XLuaDeviceDriverProcessor* XLuaDeviceDriverManager::XgetDeviceDriverProcessor (const juce::String& address)
{
    const juce::ScopedLock sl (managerLock);
    const int key = xaddressKey (address);
    return key != 0 ? addressMap[key] : nullptr;
}

bool XLuaDeviceDriverManager::XunregisterLuaDeviceDriverProcessing (const juce::String& address, juce::String& errorText)
{
    const juce::ScopedLock sl (managerLock);
    const int key = xaddressKey (address);
    auto* processor = key != 0 ? addressMap[key] : nullptr;

    if (processor == nullptr)
    {
        errorText = C_notFound + address;
        return false;
    }

    addressMap.remove (key);
    xforgetProcessor (processor, processor->XstopProcessor (XLuaDeviceDriverProcessor::C_stopLimitMs),
                      XLuaDeviceDriverProcessor::C_stopLimitMs);
    abandoned.Xreap();
    return true;
}

void XLuaDeviceDriverManager::XclearAllLuaDeviceDriverProcessing()
{
    const juce::ScopedLock sl (managerLock);
    juce::Array<XLuaDeviceDriverProcessor*> all;

    for (juce::HashMap<int, XLuaDeviceDriverProcessor*>::Iterator i (addressMap); i.next();)
        all.add (i.getValue());

    addressMap.clear();

    // Every driver is told first, so they all wind down together, and the
    // wait for their threads lasts no longer than one stop.
    for (auto* processor : all)
        processor->xsignalStop();

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) XLuaDeviceDriverProcessor::C_stopLimitMs;
    juce::Array<XLuaDeviceDriverProcessor*> ended;

    for (auto* processor : all)
    {
        const int left = (int) (end - juce::jmin (end, juce::Time::getMillisecondCounter()));

        if (processor->xwaitForThread (left))
            ended.add (processor);
        else
            xforgetProcessor (processor, false, left);
    }

    // Then every server, client and request of every driver is told, before
    // any is waited for: each driver's closing then finds its threads ended
    // or ending, rather than waiting out their slices one driver after another.
    for (auto* processor : ended)
        processor->xbeginClosing();

    for (auto* processor : ended)
    {
        processor->xfinishStop();
        xforgetProcessor (processor, true, XLuaDeviceDriverProcessor::C_stopLimitMs);
    }

    abandoned.Xreap();
    C_debugMode = false;
}

void XLuaDeviceDriverManager::xforgetProcessor (XLuaDeviceDriverProcessor* processor, bool ended, int timeoutMs)
{
    {
        const juce::ScopedLock il (idMapLock);
        idMap.removeValue (processor);
    }

    // The id may go to a new driver at once: an abandoned thread's host calls
    // find their processor only through the id map, and it is no longer there.
    processorIDs.XreleaseID ((juce::uint32) processor->XgetProcessorID());

    if (! ended)
    {
        // Its thread may be inside a listener call now: it tells nobody from
        // here on, and lives until the thread has ended by itself.
        processor->abandoned = true;
        XLogger::Xlog (XLOG_ERROR, "XLuaDeviceDriverManager->xremoveProcessor: the thread of the Lua driver for "
                                       + processor->XgetDeviceAddress() + " did not end within "
                                       + juce::String (timeoutMs) + " ms; it is left to end by itself");
        abandoned.Xadd (std::unique_ptr<XLuaDeviceDriverProcessor> (processor));
        return;
    }

    processor->XremoveDataUpdatedListener (this);
    delete processor;
}

void XLuaDeviceDriverManager::XUIUpdated (const juce::String& address, const juce::String& objectName,
                                          const juce::String& valueText)
{
    const juce::ScopedLock sl (managerLock);
    const int key = xaddressKey (address);

    if (auto* processor = key != 0 ? addressMap[key] : nullptr)
        processor->XUIUpdatedHandler (objectName, valueText);
}

XLuaDeviceDriverProcessor* XLuaDeviceDriverManager::XgetCallingProcessor (int id)
{
    auto* manager = xLuaDriverManagerInstance.load();
    auto* calling = XLuaDeviceDriverProcessor::C_running;

    if (manager == nullptr || calling == nullptr)
        return nullptr;

    const juce::ScopedLock il (manager->idMapLock);
    return manager->idMap[id] == calling ? calling : nullptr;
}

XLuaDeviceDriverProcessor* XLuaDeviceDriverManager::XgetCallingProcessor (lua_State* state, const char* kinds)
{
    return XLuaHostCall::XhasArguments (state, kinds) ? XgetCallingProcessor (XLuaHostCall::XtoInteger (state, 1)) : nullptr;
}

//==============================================================================
void XLuaDeviceDriverManager::xaskToAllowScript (const XLuaDeviceDriverProcessor& processor)
{
    const int id = processor.XgetProcessorID();
    const auto address = processor.XgetDeviceAddress();
    const auto name = processor.XgetDriverName();
    const auto digest = XLuaDriverTrust::XgetDigest (processor.xchosenScript());

    juce::MessageManager::callAsync ([id, address, name, digest]
    {
        // Nobody is asked about a driver that has gone or started anew.
        if (xfindWaitingProcessor (id, address) == nullptr)
            return;

        auto* seam = xLuaDriverManagerApprovalSeam.load();

        if (seam == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XLuaDeviceDriverManager->xaskToAllowScript: nobody can allow the script of "
                                         "Lua driver " + name + " for " + address);
            return;
        }

        seam->XaskToAllowScript (name, address, digest, [id, address] (bool allowed)
        {
            auto* manager = XgetExistingInstance();

            if (manager == nullptr)
                return;

            // The driver may have gone or started anew meanwhile.
            const juce::ScopedLock sl (manager->managerLock);
            auto* waiting = xfindWaitingProcessor (id, address);

            if (waiting == nullptr)
                return;

            if (! allowed)
            {
                waiting->XConsoleLog (xLuaDriverManagerRefused);
                return;
            }

            XLuaDriverTrust::XallowScript (waiting->xchosenScript());
            waiting->XstartProcessor (id);
        });
    });
}

XLuaDeviceDriverProcessor* XLuaDeviceDriverManager::xfindWaitingProcessor (int id, const juce::String& address)
{
    auto* manager = XgetExistingInstance();

    if (manager == nullptr)
        return nullptr;

    const juce::ScopedLock sl (manager->managerLock);
    const int key = xaddressKey (address);
    auto* processor = key != 0 ? manager->addressMap[key] : nullptr;

    return processor != nullptr && processor->XgetProcessorID() == id && processor->XisAwaitingApproval() ? processor
                                                                                                         : nullptr;
}

//==============================================================================
void XLuaDeviceDriverManager::XaddLuaDeviceDriverListener (XLuaDeviceDriverListener* listener)
{
    listeners.Xadd (listener);
}

void XLuaDeviceDriverManager::XremoveLuaDeviceDriverListener (XLuaDeviceDriverListener* listener)
{
    listeners.Xremove (listener);
}

juce::Array<XLuaDeviceDriverListener*> XLuaDeviceDriverManager::XgetLuaDeviceDriverListeners() const
{
    return listeners.XgetListeners();
}

void XLuaDeviceDriverManager::XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool create)
{
    listeners.XcallEach ([&] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverDataUpdated (id, value, create); });
}

void XLuaDeviceDriverManager::XLuaDeviceDriverDataGetState (XDSPGenericParameterID* id, juce::var& value)
{
    listeners.XcallEach ([&] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverDataGetState (id, value); });
}

void XLuaDeviceDriverManager::XLuaDeviceDriverConsoleLogUpdated (juce::String& consoleText)
{
    listeners.XcallEach ([&] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverConsoleLogUpdated (consoleText); });
}

//==============================================================================
const std::vector<XLuaDeviceDriverManager::XHostFunction>& XLuaDeviceDriverManager::XgetHostFunctions()
{
    static const std::vector<XHostFunction> functions {
        { "XTCPServerSetup", &XTCPServerSetup },
        { "XTCPServerClose", &XTCPServerClose },
        { "XTCPServerReplyMessage", &XTCPServerReplyMessage },
        { "XTCPClientSetup", &XTCPClientSetup },
        { "XTCPClientClose", &XTCPClientClose },
        { "XTCPClientIsConnected", &XTCPClientIsConnected },
        { "XTCPClientSendMessage", &XTCPClientSendMessage },
        { "XUDPServerSetup", &XUDPServerSetup },
        { "XUDPServerClose", &XUDPServerClose },
        { "XUDPClientSendMessage", &XUDPClientSendMessage },
        { "XURLClientSetup", &XURLClientSetup },
        { "XURLClientClose", &XURLClientClose },
        { "XURLSendGetRequest", &XURLSendGetRequest },
        { "XURLSendBackgroundGetRequest", &XURLSendBackgroundGetRequest },
        { "XURLSendRequest", &XURLSendRequest },
        { "XURLSendBackgroundRequest", &XURLSendBackgroundRequest },
        { "XURLJsonGetString", &XURLJsonGetString },
        { "XURLJsonGetInteger", &XURLJsonGetInteger },
        { "XURLJsonGetDouble", &XURLJsonGetDouble },
        { "XHTTPClientSetup", &XHTTPClientSetup },
        { "XHTTPClientClose", &XHTTPClientClose },
        { "XHTTPSetPassword", &XHTTPSetPassword },
        { "XHTTPSendRequest", &XHTTPSendRequest },
        { "XHTTPSendBackgroundRequest", &XHTTPSendBackgroundRequest },
        { "XUIUpdateRequest", &XUIUpdateRequest },
        { "XUIGetStatus", &XUIGetStatus },
        { "XStartTimer", &XStartTimer },
        { "XStopTimer", &XStopTimer },
        { "XSleep", &XSleep },
        { "XConsoleLog", &XConsoleLog },
    };

    return functions;
}

