/*
 * Starts and stops the Dante kit and sits between it and the rest of the console: it listens to
 * the browse, conmon and routing processors, keeps the device records current and passes news on
 * to its own listeners. A device comes in through a browse event, which creates its record and
 * queues an identity query; once its routing opens it is pinged, and a good ping marks it online.
 * Removal, a failed ping and a rename end in xendRecord, which destroys the record. Work on a
 * record belongs on the Dante thread, so calls by device name hand themselves over to it. That
 * thread must be stopped before the kit handles are deleted.
 */
#include "XDanteBase.h"

#include "XDanteBrowseProcessor.h"
#include "XDanteConmonProcessor.h"
#include "XDanteRouteProcessor.h"

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>

#include <dante/kit/dgcp/cmm_client.h>
#include <dante/kit/conmon/conmon_client.h>
#include <dante/kit/dapi/dapi.h>
#include <dante/kit/browse/db_browse.h>
#include <dante/kit/routing/dr_device.h>
#include <dante/kit/routing/dr_devices.h>

#include <arpa/inet.h>

const char* const XDanteBase::C_environmentErrorText
    = "Error setting up Dante Environment! Do you want to exit application?";

namespace
{
    XSingletonHolder<XDanteBase> xDanteBaseSingleton;

    juce::StringArray xDanteBaseDefaultNames()
    {
        juce::StringArray names;

        // Counts from 1, so entry 0 is "01" and entry 9 is "10". The padding only fills up to two
        // digits; a 100 would keep its three.
        for (int i = 1; i <= XDanteProcessDevice::C_maxChannels; ++i)
            names.add (juce::String (i).paddedLeft ('0', 2));

        return names;
    }

    XDanteProcessDeviceList* xDanteBaseList()   { return XDanteProcessDeviceList::XgetInstance(); }

    /** Off the Dante thread, while it runs: hands again over to it (true);
        on it, or with no thread: false, the caller goes on. */
    bool xDanteBaseHandOver (std::function<void()> again)
    {
        // Asks for an existing processor only, so a late call during shutdown does not create one
        // again.
        auto* browse = XDanteBrowseProcessor::XgetExistingInstance();

        if (browse == nullptr || browse->XisDanteThread())
            return false;

        // The caller must return as soon as this reports true: the posted copy does the whole job,
        // and going on would do it twice.
        browse->XpostCommand (std::move (again));
        return true;
    }
}

// Filled during static initialisation, so static objects in other source files must not read it
// while they are being constructed.
const juce::StringArray XDanteBase::C_defaultChannelName = xDanteBaseDefaultNames();

XDanteBase::XDanteBase() = default;

XDanteBase::~XDanteBase()
{
    // The thread goes first, because the cleanup deletes handles that it works with.
    XstopDanteProcessing();
    xcleanupDante();
}

XDanteBase* XDanteBase::XgetInstance()                   { return xDanteBaseSingleton.XgetInstance(); }
XDanteBase* XDanteBase::XinstallInstance()               { return xDanteBaseSingleton.XinstallInstance(); }
XDanteBase* XDanteBase::XgetExistingInstance() noexcept  { return xDanteBaseSingleton.XgetExistingInstance(); }
void XDanteBase::XdeleteInstance()                       { xDanteBaseSingleton.XdeleteInstance(); }

void XDanteBase::XnotifySystemError (KavrelDanteErrorType type, const juce::String& text)
{
    // The lambda holds references to the parameters, which is fine as long as the listeners are
    // called before this returns.
    XdanteTellListeners (systemErrorListeners, [&] (XDanteSystemErrorListener& l) { l.XdanteSystemErrorHandler (type, text); });
}

//==============================================================================
bool XDanteBase::XstartDanteProcessing (const XStartOptions& options)
{
    // A second start while running changes nothing and still counts as a success.
    if (started)
        return true;

    // The record list and the three processors exist, and report to this object, before the kit
    // can produce its first event.
    XDanteProcessDeviceList::XgetInstance();
    auto* browse = XDanteBrowseProcessor::XgetInstance();
    auto* conmon = XDanteConmonProcessor::XgetInstance();
    auto* route = XDanteRouteProcessor::XgetInstance();
    browse->listeners.XaddListener (this);
    conmon->listeners.XaddListener (this);
    route->listeners.XaddListener (this);

    // The order of the tests matters: the runtime and the domain handler are asked for only once
    // the API object is known to exist. If a later test fails, the API object stays in the member
    // and xcleanupDante deletes it.
    if (dapi_new (&api) != AUD_SUCCESS || api == nullptr || (runtime = dapi_get_runtime (api)) == nullptr
         || (domainHandler = dapi_get_domain_handler (api)) == nullptr)
    {
        XnotifySystemError (KAVREL_DANTE_ERROR_FATAL, C_environmentErrorText);
        return false;
    }

    // From here on the start succeeds. Routing, conmon, CMM and browse are set up one by one, and
    // one that cannot be created is left out without stopping the others.
    started = true;

    // The processors borrow this pointer; the API object stays owned here and is deleted last in
    // xcleanupDante.
    route->api = api;

    if (dr_devices_new_dapi (api, &route->devices) != AUD_SUCCESS)
        XLogger::Xlog (XLOG_ERROR, "XinitializeRoutingService->run: Cannot Create devices");
    else
        dr_devices_set_request_limit (route->devices, 100);

    conmon->api = api;

    // The configuration is needed only to create the client, so it is deleted right after. A port
    // of 0 leaves the kit's own default in place.
    if (auto* config = conmon_client_config_new ("Kavrel Dante Console"))
    {
        if (options.conmonPort != 0)
            conmon_client_config_set_server_port (config, options.conmonPort);

        conmon_client_new_dapi (api, config, &conmon->client);
        conmon_client_config_delete (config);
    }

    // Success is judged by the pointer rather than a return code; without a client the connection
    // attempt is skipped.
    if (conmon->client != nullptr)
    {
        conmon_client_set_context (conmon->client, api);
        conmon_client_set_request_limit (conmon->client, 100);
        // The outcome arrives later in the connect handler. The request id is required by the call
        // but not kept.
        conmon_client_request_id_t id = nullptr;
        conmon_client_connect (conmon->client, XDanteConmonProcessor::XdanteConmonConnectHandler, &id);
    }

    // The CMM client does not depend on the conmon client above and is tried even when that one is
    // missing.
    if ((conmon->cmmClient = cmm_client_new_dapi (api)) != nullptr)
    {
        if (options.cmmPort != 0)
            cmm_client_set_port (conmon->cmmClient, options.cmmPort);

        cmm_client_init (conmon->cmmClient, "Conmon Manager Client");
        cmm_client_set_context (conmon->cmmClient, api);
        // The callback is set before connecting, so the first events already have somewhere to go.
        cmm_client_set_event_cb (conmon->cmmClient, XDanteConmonProcessor::XdanteCMMCallback);
        cmm_client_connect (conmon->cmmClient);
    }

    browse->api = api;
    browse->runtime = runtime;

    if (db_browse_new_dapi (api, DB_BROWSE_TYPES_ALL, &browse->browse) == AUD_SUCCESS)
    {
        // The configuration stays with the processor while browsing runs and is freed in
        // xcleanupDante after the browse has been stopped.
        browse->browseConfig = new db_browse_config();
        db_browse_config_init_defaults (browse->browseConfig);
        // The three callbacks are in place before browsing starts; otherwise the devices found
        // first could go unnoticed.
        db_browse_set_node_changed_callback (browse->browse, XDanteBrowseProcessor::XdanteBrowseNodeChangedHandler);
        db_browse_set_network_changed_callback (browse->browse, XDanteBrowseProcessor::XdanteBrowseNetworkChangedHandler);
        db_browse_set_sockets_changed_callback (browse->browse, XDanteBrowseProcessor::XdanteBrowseSocketChangedHandler);
        db_browse_start_config (browse->browse, browse->browseConfig);
    }

    browse->XmarkStarting();
    // The thread starts last, when the handles stored above are complete, so it does not see a
    // half-built setup. It starts even if browsing could not be created, as conmon and routing may
    // still work.
    browse->startThread();
    return true;
}

// Ends only the thread. The kit handles and the started flag stay as they are until xcleanupDante.
void XDanteBase::XstopDanteProcessing()
{
    if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
    {
        // The flag is raised first so the loop can leave by itself. The call after it waits up to
        // 10 seconds, and JUCE then ends the thread by force.
        browse->stopFlag = true;
        browse->stopThread (10000);
    }
}

bool XDanteBase::XpostCommand (std::function<void()> command)
{
    // With no browse processor there is no thread to run the command, so it is dropped and the
    // caller gets false.
    auto* browse = XDanteBrowseProcessor::XgetExistingInstance();
    return browse != nullptr && browse->XpostCommand (std::move (command));
}

// Takes things down from the outside in: browse, conmon, routing, records and finally the API
// object they were built on. The null checks let it run after a start that failed halfway, and
// again when nothing is left.
void XDanteBase::xcleanupDante()
{
    if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
    {
        if (browse->browse != nullptr)
        {
            // The browse is stopped before it is deleted, and its configuration goes only after
            // that.
            db_browse_stop (browse->browse);
            db_browse_delete (browse->browse);
            browse->browse = nullptr;
        }

        delete browse->browseConfig;
        browse->browseConfig = nullptr;
        browse->listeners.XremoveListener (this);
        XDanteBrowseProcessor::XdeleteInstance();
    }

    if (auto* conmon = XDanteConmonProcessor::XgetExistingInstance())
    {
        if (conmon->client != nullptr)
            conmon_client_delete (conmon->client);

        if (conmon->cmmClient != nullptr)
            cmm_client_delete (conmon->cmmClient);

        conmon->client = nullptr;
        conmon->cmmClient = nullptr;
        XDanteConmonProcessor::XdeleteInstance();
    }

    // Fetched before the routing part because the records hold the open routing devices. Only an
    // existing list is taken, so the cleanup does not create one.
    auto* list = XDanteProcessDeviceList::XgetExistingInstance();

    if (auto* route = XDanteRouteProcessor::XgetExistingInstance())
    {
        // The records' open routing devices are closed first, so the kit can
        // delete the routing context before the API object goes.
        if (list != nullptr)
        {
            // The devices are let go without telling the network listeners; this is a shutdown,
            // not a set of devices leaving.
            for (auto* record : list->XgetRecords())
            {
                if (record->routingHandle != nullptr)
                    dr_device_close (record->routingHandle);

                record->routingHandle = nullptr;
                record->txHandles = nullptr;
                record->rxHandles = nullptr;
            }
        }

        if (route->devices != nullptr)
            dr_devices_delete (route->devices);

        route->devices = nullptr;
        XDanteRouteProcessor::XdeleteInstance();
    }

    // The records may go only now, since the loop above still needed them to reach their routing
    // handles.
    XDanteProcessDeviceList::XdeleteInstance();

    if (api != nullptr)
        dapi_delete (api);

    api = nullptr;
    runtime = nullptr;
    domainHandler = nullptr;
    // With the flag cleared, a later start builds everything anew.
    started = false;
}

//==============================================================================
void XDanteBase::xcheckForNewModifiedDevice (const juce::String& name)
{
    // Serves both added and modified nodes. Whether the device is new is decided by the record
    // list, not by the kind of event, so a repeated "added" for a known name creates no second
    // record.
    auto* list = xDanteBaseList();
    auto* browse = XDanteBrowseProcessor::XgetInstance();
    auto* record = list->XfindByName (name);

    if (record != nullptr)
    {
        // Until the routing is open no ping is queued here; the first one is sent by
        // XdanteDeviceRoutingOpenHandler.
        if (record->routingReady)
            browse->XaddPing (*record);
    }
    else
    {
        record = list->XcreateProcessDevice (name);

        if (record == nullptr)
            return;

        // Queued only when the record is created. The result comes back through
        // XdanteConMonKeepAliveRegistrationStatusHandler.
        browse->XaddKeepAliveRegistration (*record);
    }

    if (record->identityKnown)
        return;

    const auto now = XDanteClock::Xget().XnowMs();

    // Zero means no query has been queued yet, so the first pass goes through. After a query at
    // time t, events before t + C_identityRetryMs are passed over, and the first one at or after
    // that moment asks again if the identity is still unknown.
    if (record->nextIdentityQueryTime != 0 && now < record->nextIdentityQueryTime)
        return;

    browse->XaddBackgroundQueryList (*record, 193);
    record->nextIdentityQueryTime = now + XDanteBrowseProcessor::C_identityRetryMs;
}

void XDanteBase::xcheckForRemoveDevice (const juce::String& name)
{
    // The name is captured by value because the caller's string may be gone when the command runs.
    // No record pointer is captured, as the record could be destroyed in between; it is looked up
    // again on the other side.
    if (xDanteBaseHandOver ([name] { xcheckForRemoveDevice (name); }))
        return;

    auto* record = xDanteBaseList()->XfindByName (name);

    // This can happen when a failed ping has ended the record before the browse reports the node
    // as removed.
    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteBase->xcheckForRemoveDevice: Cannot obtain process device object");
        return;
    }

    XgetInstance()->xendRecord (*record);
}

// The common end of a record. The order is deliberate: pending work is dropped, conmon and a
// waiting rename are settled, listeners are told, queues are emptied, the routing is closed and
// the record is destroyed.
void XDanteBase::xendRecord (XDanteProcessDevice& record)
{
    // Both are taken now because they are needed up to the last line: the reference identifies the
    // record in the slots and queues, and the name must not live inside the object being
    // destroyed.
    const auto ref = XDanteProcessDeviceList::XrefOf (record);
    const auto name = record.name;
    auto* conmon = XDanteConmonProcessor::XgetInstance();
    auto* route = XDanteRouteProcessor::XgetInstance();

    conmon->slots.Xpurge (ref);
    route->slots.Xpurge (ref);

    // Unregistering makes sense only for a registration that succeeded, and needs a connection to
    // send it over.
    if (record.keepAliveSubscribed && conmon->XisConnected())
        conmon->XunRegisterDeviceMessage (record);

    // Whoever asked for the rename must still hear that it failed, since the callback disappears
    // with the record.
    if (record.heldRename.isNotEmpty())
        xgiveUpHeldRename (record, "the device left before its routing opened");

    record.keepAliveSubscribed = false;
    record.online = false;
    // Listeners get one of two messages. If "A" was renamed to "B" they hear of the rename and not
    // that "A" went offline; otherwise they hear that it is offline.
    const auto renamedTo = record.renamedTo;

    if (renamedTo.isNotEmpty())
        xtellNetwork ([&] (XDanteNetworkListener& l) { l.XdeviceRenamedHandler (name, renamedTo); });
    else
        xtellNetwork ([&] (XDanteNetworkListener& l) { l.XdeviceOnlineStatusUpdateHandler (name, false); });

    // Every queue lets go of the record, so nothing queued acts on it later.
    if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
        browse->XpurgeRecord (ref);

    route->XpurgeRecord (ref);

    // A routing handle still open here (a removal from the browse) would be
    // left to the kit with nobody to close it.
    if (record.routingHandle != nullptr)
    {
        // Callers that went through xdropRouting with an open routing have already closed and
        // cleared the handle, so it is not closed twice.
        dr_device_close (record.routingHandle);
        record.routingHandle = nullptr;
    }

    // The reference passed in is invalid after this line; callers must not touch the record again.
    xDanteBaseList()->XdestroyProcessDevice (name);
}

void XDanteBase::XsendDeviceIfstatQuery (const juce::String& name)
{
    if (xDanteBaseHandOver ([name] { XsendDeviceIfstatQuery (name); }))
        return;

    auto* record = xDanteBaseList()->XfindByName (name);

    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteBase::XsendDeviceIfstatQuery: Cannot obtain destination device :" + XdanteEscapeForLog (name));
        return;
    }

    XDanteConmonProcessor::XgetInstance()->XsendIfstatQuery (*record);
}

//==============================================================================
void XDanteBase::XdanteConMonInitConnectionFailedHandler (const juce::String& text)
{
    // Every path that ends here has logged its own line, at its own level
    // (a missing service is a warning, a failed registration an error).
    // Browse and routing go on without the local conmon service, and the kit
    // keeps trying to reach it; the console hears of it once.
    if (! conmonFailureReported.exchange (true))
        XnotifySystemError (KAVREL_DANTE_ERROR_WARNING, text);
}

// The stored result decides whether xendRecord has a registration to take back.
void XDanteBase::XdanteConMonKeepAliveRegistrationStatusHandler (XDanteProcessDevice* record, bool ok)
{
    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteBase->XdanteConMonKeepAliveRegistrationStatusHandler: Cannot obtain process device object");
        return;
    }

    record->keepAliveSubscribed = ok;
}

void XDanteBase::XdanteDeviceNodeDetectedHandler (const juce::String& name, db_node_change_t change)
{
    // Added and modified share one path, since xcheckForNewModifiedDevice tells known devices from
    // new ones itself. Other kinds of change are ignored.
    switch (change)
    {
        case DB_NODE_CHANGE_ADDED:
            XLogger::Xlog (XLOG_INFO, "******* node added  detected for device:" + XdanteEscapeForLog (name));
            xcheckForNewModifiedDevice (name);
            break;

        case DB_NODE_CHANGE_MODIFIED:
            XLogger::Xlog (XLOG_INFO, "******* node modified detected for device:" + XdanteEscapeForLog (name));
            xcheckForNewModifiedDevice (name);
            break;

        case DB_NODE_CHANGE_REMOVED:
            XLogger::Xlog (XLOG_INFO, "******* node remove detected for device:" + XdanteEscapeForLog (name));
            xcheckForRemoveDevice (name);
            break;

        default:
            break;
    }
}

void XDanteBase::XdanteDeviceKeepAliveMessageDetectedHandler (XDanteProcessDevice* record, juce::uint16 status)
{
    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteBase->XdanteDeviceKeepAliveMessageDetectedHandler: Null process device. Abort!");
        return;
    }

    switch (status)
    {
        // These values need no reaction. Anything else is only logged and leaves the record
        // unchanged: 259 gets its own text, while 300, say, would get the general one.
        case 0: case 1: case 2: case 16: case 17: case 18: case 257: case 258: case 272:
            return;

        default:
            XLogger::Xlog (XLOG_DEBUG, "XDanteBase->XdanteDeviceKeepAliveMessageDetectedHandler: --> NODE UNKNOWN STATUS Detected name:\""
                                           + XdanteEscapeForLog (record->name) + "\" Status:\""
                                           + (status == 259 ? "RX STATUS INVALID REPLY" : "Unknow RX Status") + "\"");
    }
}

void XDanteBase::XdanteDeviceRoutingOpenHandler (XDanteProcessDevice* record, bool ok)
{
    if (record == nullptr)
        return;

    // A failed open changes only this flag. The open request and the pass counter are reset on
    // success alone, and a waiting rename keeps waiting until it is due.
    record->routingReady = ok;

    if (ok)
    {
        record->routingOpenRequested = false;
        record->reopenPassCount = 0;

        // The rename closes the routing and ends the record: no ping first.
        if (record->heldRename.isNotEmpty())
        {
            // The rename is taken out of the record before it is carried out. Left in place, it
            // would look abandoned to xendRecord, and the callback would hear false after it had
            // already heard the real result.
            const auto newName = record->heldRename;
            auto outcome = std::move (record->heldRenameOutcome);
            record->heldRename.clear();
            record->heldRenameOutcome = nullptr;
            xrename (*record, newName, std::move (outcome));
            // The record may be destroyed by now, so nothing below may use it.
            return;
        }

        // The first ping of a freshly opened device; false marks it as new rather than a repeat.
        // Its answer puts the device online.
        XDanteRouteProcessor::XgetInstance()->XpingDevice (*record, false);
    }
}

//==============================================================================
void XDanteBase::XrenameDevice (XDanteProcessDevice& record, const juce::String& newName, std::function<void (bool)> outcome)
{
    // Both are needed: a handle can already exist while the routing is still opening.
    if (record.routingHandle != nullptr && record.routingReady)
    {
        xrename (record, newName, std::move (outcome));
        return;
    }

    // Found again a moment ago, the device is listed before its routing is
    // open, and the kit renames only through it: the rename waits for it.
    if (record.heldRename.isNotEmpty())
        xgiveUpHeldRename (record, "a later rename to " + XdanteEscapeForLog (newName) + " replaces it");

    // One rename can wait per record. If "B" is waiting and "C" is asked for, the caller for "B"
    // hears false and "C" takes its place. It is then carried out by
    // XdanteDeviceRoutingOpenHandler or given up by XexpireHeldRenames.
    record.heldRename = newName;
    record.heldRenameDueMs = XDanteClock::Xget().XnowMs() + C_heldRenameMs;
    record.heldRenameOutcome = std::move (outcome);
    XLogger::Xlog (XLOG_INFO, "XDanteBase::XconfigSetDeviceName: " + XdanteEscapeForLog (record.name)
                                 + " is not ready yet; renamed to " + XdanteEscapeForLog (newName) + " once its routing is open");
}

void XDanteBase::xrename (XDanteProcessDevice& record, const juce::String& newName, std::function<void (bool)> outcome)
{
    // Copied because the removal at the end looks the record up by this name and destroys it, so a
    // reference into the record would not last.
    const auto oldName = record.name;
    const bool renamed = XDanteRouteProcessor::XgetInstance()->XsetDanteDeviceName (record, newName);

    if (renamed)
    {
        XLogger::Xlog (XLOG_INFO, "XDanteBase::XconfigSetDeviceName: Device Renamed to :" + XdanteEscapeForLog (newName));
        // Set only on success: xendRecord reads it to report a rename instead of a device going
        // offline.
        record.renamedTo = newName;
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteBase::XconfigSetDeviceName: Renaming to :" + XdanteEscapeForLog (newName)
                                     + " failed; the device keeps the name " + XdanteEscapeForLog (oldName));
    }

    // The callback may be empty, and calling an empty one would throw. It runs before the removal,
    // so the caller knows the result before the network listeners hear about the device.
    if (outcome)
        outcome (renamed);

    // The kit closed the routing handle either way: the record ends and the
    // device is found again under the name it really has.
    xcheckForRemoveDevice (oldName);
}

void XDanteBase::xgiveUpHeldRename (XDanteProcessDevice& record, const juce::String& why)
{
    XLogger::Xlog (XLOG_ERROR, "XDanteBase::XconfigSetDeviceName: Renaming " + XdanteEscapeForLog (record.name) + " to :"
                                 + XdanteEscapeForLog (record.heldRename) + " given up: " + why);
    // The callback is moved out and the fields are cleared before it is called. It may ask for
    // another rename straight away, and clearing afterwards would wipe that one.
    auto outcome = std::move (record.heldRenameOutcome);
    record.heldRename.clear();
    record.heldRenameOutcome = nullptr;

    if (outcome)
        outcome (false);
}

// Gives up only the waiting rename; the device and its record stay. Nothing here repeats by
// itself, so it has to be called regularly for the limit to hold.
void XDanteBase::XexpireHeldRenames()
{
    auto* list = XDanteProcessDeviceList::XgetExistingInstance();

    if (list == nullptr)
        return;

    // Read once, so the records are measured against the same moment. A rename due exactly now
    // already counts as expired. The logged limit is in whole seconds: 1500 ms would read as 1 s.
    const auto now = XDanteClock::Xget().XnowMs();

    for (auto* record : list->XgetRecords())
        if (record->heldRename.isNotEmpty() && now >= record->heldRenameDueMs)
            xgiveUpHeldRename (*record, "its routing did not open within " + juce::String (C_heldRenameMs / 1000) + " s");
}

void XDanteBase::XdanteDevicePingResultHandler (XDanteProcessDevice* record, bool ok)
{
    if (record == nullptr)
        return;

    // An answer of either kind ends the ping. XdanteDeviceRequestTimeOutHandler checks this flag,
    // so a timeout that arrives late does no harm to a device that has answered.
    record->pingOutstanding = false;
    record->pingRetriesLeft = -1;
    const auto name = record->name;

    if (ok)
    {
        // Listeners are told after each good ping, not only when the device was offline before, so
        // they must accept repeats.
        record->online = true;
        XLogger::Xlog (XLOG_DEBUG, "XDanteBase::XdanteDevicePingResultHandler: Ping result okay for Device: " + XdanteEscapeForLog (name));
        xtellNetwork ([&] (XDanteNetworkListener& l) { l.XdeviceOnlineStatusUpdateHandler (name, true); });

        // Without conmon no interface status comes: the routing address stands
        // in for interface 0, so the device still shows.
        auto* conmon = XDanteConmonProcessor::XgetExistingInstance();
        aud_sockaddr address {};

        // Applies only while no interface is known, so it does not overwrite real interface data
        // and runs once per record. The address is asked for last, when the other conditions hold.
        if ((conmon == nullptr || ! conmon->XisConnected()) && record->numInterfaces == 0
             && record->routingHandle != nullptr && dr_device_get_address (record->routingHandle, &address))
        {
            record->numInterfaces = 1;
            // Kept in network byte order like the other addresses in the record; the update
            // handler called next converts it.
            record->ip[0] = address.address;
            XdeviceInterfaceUpdateHandler (record, 0);
            // The speed is given as 0 because the routing address says nothing about it.
            XdeviceInterfaceOnlineStatusUpdateHandler (record, 0, true, 0);
        }

        return;
    }

    // A failed answer, unlike a timeout, is not retried: the routing is closed and the device is
    // treated as gone. The name was copied above and the record no longer exists after xendRecord.
    xdropRouting (*record);
    XLogger::Xlog (XLOG_ERROR, "XDanteBase::XdanteDevicePingResultHandler: PING request failure for device:" + XdanteEscapeForLog (name));
    xendRecord (*record);
}

void XDanteBase::xdropRouting (XDanteProcessDevice& record)
{
    // A handle whose routing is not ready yet is left alone here, and xendRecord closes it. The
    // flags below are reset in either case.
    if (record.routingReady && record.routingHandle != nullptr)
    {
        dr_device_close (record.routingHandle);
        record.routingHandle = nullptr;
    }

    record.routingOpenRequested = false;
    record.routingReady = false;
    record.reopenPassCount = 0;
}

// Only a ping and a routing update lead to action; the other known kinds are just logged, and
// unknown ones are ignored.
void XDanteBase::XdanteDeviceRequestTimeOutHandler (XDanteProcessDevice* record, int kind)
{
    if (record == nullptr)
        return;

    switch (kind)
    {
        case KAVREL_DANTE_REQUEST_CONMON:
            XLogger::Xlog (XLOG_ERROR, "XDanteBase::XdanteDeviceRequestTimeOutHandler: ConMon request timeout detected!");
            break;

        case KAVREL_DANTE_REQUEST_CONMON_KEEPALIVE:
            XLogger::Xlog (XLOG_ERROR, "XDanteBase::XdanteDeviceRequestTimeOutHandler: ConMon Keepalive request timeout detected!");
            break;

        case KAVREL_DANTE_REQUEST_PING:
            // The answer came in before the timeout was handled, so there is nothing to repeat.
            if (! record->pingOutstanding)
                break;

            // While retries are left the ping is sent again, with true marking it as a repeat. At
            // 0 the device is given up in the same way as after a failed ping.
            if (record->pingRetriesLeft > 0)
            {
                XDanteRouteProcessor::XgetInstance()->XpingDevice (*record, true);
                break;
            }

            XLogger::Xlog (XLOG_ERROR, "XDanteBase::XdanteDeviceRequestTimeOutHandler: ping fail after retry!!!!");
            record->pingRetriesLeft = -1;

            xdropRouting (*record);
            record->reopenAttemptsLeft = 0;
            xendRecord (*record);
            break;

        case KAVREL_DANTE_REQUEST_CHANNEL_SUBSCRIBE:
            XLogger::Xlog (XLOG_ERROR, "XDanteBase::XdanteDeviceRequestTimeOutHandler: Routig channel subscribe request timeout detected!");
            break;

        case KAVREL_DANTE_REQUEST_CAPABILITY:
            XLogger::Xlog (XLOG_ERROR, "XDanteBase::XdanteDeviceRequestTimeOutHandler: Routing capability request timeout detected!");
            break;

        case KAVREL_DANTE_REQUEST_ROUTING_UPDATE:
            XLogger::Xlog (XLOG_ERROR, "XDanteBase::XdanteDeviceRequestTimeOutHandler: Routing update request timeout detected!");
            // Without the answer the record may hold outdated routing data, so it is read again
            // instead of waiting for the next change.
            XDanteRouteProcessor::XgetInstance()->XreadAgainAfterDrop (*record, "a routing update went unanswered");
            break;

        case KAVREL_DANTE_REQUEST_CHANNEL_OPERATION:
            XLogger::Xlog (XLOG_ERROR, "XDanteBase::XdanteDeviceRequestTimeOutHandler: Channel operation request timeout detected!");
            break;

        default:
            break;
    }
}

// For this handler and the four below, the conmon message only says what kind of thing changed;
// the routing processor is asked to update it. A null record is ignored.
void XDanteBase::XdanteConmonReceiveChannelChangedHandler (XDanteProcessDevice* r)   { if (r != nullptr) XDanteRouteProcessor::XgetInstance()->XupdateReceiveChannelInfo (*r); }
void XDanteBase::XdanteConmonReceiveFlowChangedHandler (XDanteProcessDevice* r)      { if (r != nullptr) XDanteRouteProcessor::XgetInstance()->XupdateReceiveChannelFlow (*r); }
void XDanteBase::XdanteConmonTransmitChannelChangedHandler (XDanteProcessDevice* r)  { if (r != nullptr) XDanteRouteProcessor::XgetInstance()->XupdateTransmitChannelInfo (*r); }
void XDanteBase::XdanteConmonTransmitLabelChangedHandler (XDanteProcessDevice* r)    { if (r != nullptr) XDanteRouteProcessor::XgetInstance()->XupdateTransmitLabel (*r); }
void XDanteBase::XdanteConmonPropertyChangedHandler (XDanteProcessDevice* r)         { if (r != nullptr) XDanteRouteProcessor::XgetInstance()->XupdatePropertyInfo (*r); }

//==============================================================================
void XDanteBase::XdeviceIdentityUpdateHandler (XDanteProcessDevice* r)
{
    // This handler and those below use the record without a null check, so callers must pass a
    // valid one. The pointer is captured, not the data, so listeners read the values as they are
    // at the time of the call.
    xtellNetwork ([r] (XDanteNetworkListener& l)
    {
        l.XdeviceIdentityUpdateHandler (r->name, r->manufacturerName, r->manufacturerId, r->modelName, r->modelId, r->modelVersion);
    });
}

void XDanteBase::XdeviceInterfaceUpdateHandler (XDanteProcessDevice* r, int n)
{
    // The number indexes the per-interface arrays, so one outside 0 to C_maxInterfaces - 1 is
    // dropped without telling anybody.
    if (n < 0 || n >= XDanteProcessDevice::C_maxInterfaces)
        return;

    xtellNetwork ([r, n] (XDanteNetworkListener& l)
    {
        l.XdeviceInterfaceUpdateHandler (r->name, (juce::uint64) r->id, r->numInterfaces, n, r->mac[n], ntohl (r->ip[n]));
    });
}

void XDanteBase::XdeviceInterfaceOnlineStatusUpdateHandler (XDanteProcessDevice* r, int n, bool online, juce::uint32 speed)
{
    // The interface number is only passed on here, not used as an index, so it has no range check.
    xtellNetwork ([=] (XDanteNetworkListener& l)
    {
        l.XdeviceInterfaceOnlineStatusUpdateHandler (r->name, (juce::uint64) r->id, n, online, (int) speed);
    });
}

void XDanteBase::XdeviceInterfaceDetailUpdateHandler (XDanteProcessDevice* r, int n)
{
    if (n < 0 || n >= XDanteProcessDevice::C_maxInterfaces)
        return;

    xtellNetwork ([r, n] (XDanteNetworkListener& l)
    {
        l.XdeviceInterfaceDetailUpdateHandler (r->name, n, ntohl (r->subnet[n]), ntohl (r->gateway[n]), ntohl (r->dns[n]), r->dhcp[n]);
    });
}

void XDanteBase::XdeviceVersionUpdateHandler (XDanteProcessDevice* r)
{
    xtellNetwork ([r] (XDanteNetworkListener& l)
    {
        l.XdeviceVersionUpdateHandler (r->name, r->danteModelName, r->danteSoftwareVersion, r->danteFirmwareVersion, r->capabilityFlags);
    });
}

void XDanteBase::XdeviceSamplingRateUpdateHandler (XDanteProcessDevice* r)
{
    xtellNetwork ([r] (XDanteNetworkListener& l) { l.XdeviceSamplingRateUpdateHandler (r->name, r->sampleRate, r->availableSampleRates); });
}

void XDanteBase::XdeviceEncodingUpdateHandler (XDanteProcessDevice* r)
{
    xtellNetwork ([r] (XDanteNetworkListener& l) { l.XdeviceEncodingUpdateHandler (r->name, r->encoding, r->availableEncodings); });
}

void XDanteBase::XdeviceClockingDetailUpdateHandler (XDanteProcessDevice* r)
{
    xtellNetwork ([r] (XDanteNetworkListener& l)
    {
        l.XdeviceClockingDetailUpdateHandler (r->name, r->clockServoState, r->clockPreferred, r->clockDrift, r->clockMaxDrift,
                                              r->clockCapabilities);
    });
}

void XDanteBase::XdeviceClockingStateUpdateHandler (XDanteProcessDevice* r, int p)
{
    // Clock ports share the limit of the interfaces, as their states are checked against the same
    // maximum.
    if (p < 0 || p >= XDanteProcessDevice::C_maxInterfaces)
        return;

    xtellNetwork ([r, p] (XDanteNetworkListener& l) { l.XdeviceClockingStateUpdateHandler (r->name, p, r->clockPortState[p]); });
}

void XDanteBase::XdeviceIfstatUpdateHandler (XDanteProcessDevice* r, int n)
{
    if (n < 0 || n >= XDanteProcessDevice::C_maxInterfaces)
        return;

    // Two values travel in one 64-bit word, utilisation in the upper half and errors in the lower:
    // a utilisation of 5 with 3 errors gives 0x0000000500000003. The cast must come before the
    // shift, because shifting a 32-bit value by 32 is undefined.
    const auto txWord = ((juce::uint64) r->txUtil[n] << 32) | r->txErrors[n];
    const auto rxWord = ((juce::uint64) r->rxUtil[n] << 32) | r->rxErrors[n];
    xtellNetwork ([=] (XDanteNetworkListener& l) { l.XdeviceIfstatUpdateHandler (r->name, n, txWord, rxWord, r->statFlags[n]); });
}

void XDanteBase::XdeviceUnicastLatencyUpdateHandler (XDanteProcessDevice* r)
{
    xtellNetwork ([r] (XDanteNetworkListener& l)
    {
        l.XdeviceUnicastLatencyUpdateHandler (r->name, r->txLatencyMin, r->txFramesPerPacket, r->rxLatencyMin);
    });
}

void XDanteBase::XdeviceNumberOfDanteIOUpdateHandler (XDanteProcessDevice* r, int rx, int tx)
{
    // Receive comes before transmit in both calls; as both are plain integers, the compiler would
    // not notice a swap.
    xtellNetwork ([=] (XDanteNetworkListener& l) { l.XdeviceNumberOfDanteIOUpdateHandler (r->name, rx, tx); });
}

void XDanteBase::XdeviceDanteTransmitChannelNameChangedHandler (XDanteProcessDevice* r, int k)
{
    // The channel number is a direct index into the record's array, so callers must pass one that
    // exists. The same holds for the other channel handlers below.
    xtellNetwork ([r, k] (XDanteNetworkListener& l) { l.XdeviceDanteTransmitChannelNameChangedHandler (r->name, k, r->tx[k].name, r->tx[k].label); });
}

void XDanteBase::XdeviceDanteTransmitChannelInfoChangedHandler (XDanteProcessDevice* r, int k)
{
    xtellNetwork ([r, k] (XDanteNetworkListener& l)
    {
        l.XdeviceDanteTransmitChannelInfoChangedHandler (r->name, k, r->tx[k].sampleRate, r->tx[k].enabled, r->tx[k].muted);
    });
}

void XDanteBase::XdeviceDanteReceiveChannelNameChangedHandler (XDanteProcessDevice* r, int k)
{
    xtellNetwork ([r, k] (XDanteNetworkListener& l) { l.XdeviceDanteReceiveChannelNameChangedHandler (r->name, k, r->rx[k].name); });
}

void XDanteBase::XdeviceDanteReceiveChannelConnectionChangedHandler (XDanteProcessDevice* r, int k)
{
    xtellNetwork ([r, k] (XDanteNetworkListener& l) { l.XdeviceDanteReceiveChannelConnectionChangedHandler (r->name, k, r->rx[k].connection); });
}

void XDanteBase::XdeviceDanteReceiveChannelInfoChangedHandler (XDanteProcessDevice* r, int k)
{
    xtellNetwork ([r, k] (XDanteNetworkListener& l) { l.XdeviceDanteReceiveChannelInfoChangedHandler (r->name, k, r->rx[k].sampleRate, r->rx[k].muted); });
}

void XDanteBase::XdanteCMMCurrentPrimaryInterfaceUpdated (const juce::String& name)
{
    // CMM news concerns this computer's own network interfaces rather than a device, and goes to a
    // separate listener list.
    XdanteTellListeners (cmmListeners, [&] (XDanteCMMNetworkListener& l) { l.XdanteCMMCurrentPrimaryInterfaceUpdated (name); });
}

void XDanteBase::XdanteCMMAvailableNetworkInterfaceUpdated (const juce::StringArray& names)
{
    XdanteTellListeners (cmmListeners, [&] (XDanteCMMNetworkListener& l) { l.XdanteCMMAvailableNetworkInterfaceUpdated (names); });
}
