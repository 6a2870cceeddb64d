/*
 * Carries one parameter's values to and from its device through the transport it was built with.
 * Initialisation stores an own copy of the parameter and the data type used to convert its values;
 * reads, writes and command texts then fetch that parameter and the cached device identity, and
 * stop with a log entry when either is missing. A transport reports failure as a text, and an
 * empty text means success. The exchange runs under the I/O mutex, and its result is handed to the
 * base class after that lock is released.
 */
#include "XDSPKavrelProxy.h"

#include "XDSPKavrelLines.h"
#include "XDSPProxyManager.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSPKavrelParameterID.h>

XDSPKavrelProxy::XDSPKavrelProxy (const XDSPProxyManager& m, std::shared_ptr<XDSPKavrelTransport> line)
    : manager (m), transport (std::move (line))
{
    objectID = 310001;
}

XDSPKavrelProxy::~XDSPKavrelProxy()
{
    const juce::ScopedLock sl (listenerLock);
    listeners.clear();
}

// Null when no parameter is held or it is of another kind, so each caller checks the result before
// using it.
XDSPKavrelParameterID* XDSPKavrelProxy::xparameter() const
{
    return dynamic_cast<XDSPKavrelParameterID*> (parameterID.get());
}

void XDSPKavrelProxy::XinitializeDSPProxyObject (XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);

    if (auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (id))
    {
        // The proxy keeps its own copy, so it does not depend on the caller's object afterwards.
        // The key is regenerated once the copied fields are in place.
        auto copy = std::make_unique<XDSPKavrelParameterID>();
        copy->XcopyFromIDObject (kavrel);
        copy->XregenerateProxyKey();
        parameterID = std::move (copy);
        // Called only to fill the cache early; a device not found yet is looked up again on later
        // use.
        XgetDeviceIDCache();
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
    }

    // A null id has been logged above by now; the value data type keeps what it had.
    if (id == nullptr)
        return;

    KavrelValueDataType type = (KavrelValueDataType) 0;

    if (auto* kavrel = xparameter())
        manager.XgetParamDataType (XDSPProxyManager::XgetParamTextId (kavrel->XgetModuleDefinitionName(), kavrel->XgetDSPParamID()),
                                   type);

    valueDataType = type;
}

// Only a found identity ends the search for good: a null result leaves the cache empty, so the
// next call asks the lines again and picks up a device that has appeared since.
XDeviceID* XDSPKavrelProxy::XgetDeviceIDCache()
{
    if (auto* cached = deviceIDCache.load())
        return cached;

    auto* kavrel = xparameter();

    if (kavrel == nullptr)
        return nullptr;

    auto* found = manager.XgetKavrelLines().XfindDeviceID (kavrel->XgetDevicePhysicalID());
    deviceIDCache = found;
    return found;
}

void XDSPKavrelProxy::XclearDeviceIDCache()
{
    deviceIDCache = nullptr;
}

// Needs no device identity, only the parameter and a line; without either the answer is false.
bool XDSPKavrelProxy::XfollowsBySubscription()
{
    auto* kavrel = xparameter();
    return kavrel != nullptr && transport != nullptr && transport->XfollowsBySubscription (*kavrel);
}

//==============================================================================
void XDSPKavrelProxy::XaddSubscriptionListener (XDSPKavrelProxyListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void XDSPKavrelProxy::XremoveSubscriptionListener (XDSPKavrelProxyListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

void XDSPKavrelProxy::XnotifySubscriptionStateChanged (juce::uint64 device, const juce::String& target, bool subscribed)
{
    // The callbacks run on a copy, outside the lock. A listener may add or remove listeners from
    // its callback without disturbing this loop; the change counts from the next notice.
    juce::Array<XDSPKavrelProxyListener*> found;

    {
        const juce::ScopedLock sl (listenerLock);
        found = listeners;
    }

    for (int i = found.size(); --i >= 0;)
        found.getUnchecked (i)->XDSPSubscriptionStateChangedHandler (device, target, subscribed);
}

//==============================================================================
bool XDSPKavrelProxy::xDSPWrite()
{
    xpaceWrite();
    juce::var taken;

    // Nothing queued counts as success, and no device or parameter is needed for it.
    if (! xtakeQueuedValue (taken))
        return true;

    auto* kavrel = xparameter();
    auto* device = XgetDeviceIDCache();

    // The value has already left the queue here, so the base class is told that the exchange
    // failed.
    if (kavrel == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->xDSPWrite: Null device ID object or Null parameter ID.");
        xexchangeFailed();
        return false;
    }

    juce::String error;

    {
        // The inner block releases the mutex before xfinishWrite runs, which keeps the I/O and
        // state mutexes from being held together.
        const juce::ScopedLock io (ioMutex);

        // A parameter of neither line sends nothing and counts as written.
        if (transport != nullptr)
            error = transport->XwriteValue (*device, *kavrel, taken, valueDataType);
    }

    return xfinishWrite (error);
}

bool XDSPKavrelProxy::xDSPRead()
{
    auto* kavrel = xparameter();
    auto* device = XgetDeviceIDCache();

    if (kavrel == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->xDSPRead: Null device ID object or Null parameter ID.");
        return false;
    }

    juce::String error;
    juce::var readValue;

    {
        // The same mutex as in xDSPWrite, so a read waits for this proxy's write in progress and
        // the other way round.
        const juce::ScopedLock io (ioMutex);

        // A parameter of neither line reads nothing: a void value.
        if (transport != nullptr)
            error = transport->XreadValue (*device, *kavrel, valueDataType, readValue);
    }

    if (error.isNotEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, error);
        xexchangeFailed();
        return false;
    }

    xreadSucceeded (readValue);
    return true;
}

//==============================================================================
void XDSPKavrelProxy::XobtainDSPWriteCommandString (juce::var toWrite, juce::String& text)
{
    // The text is built from a whole number: a value of 2.7 appears as 2, whereas xDSPWrite hands
    // the transport the value unconverted.
    const int intValue = (int) toWrite;
    auto* kavrel = xparameter();
    auto* device = XgetDeviceIDCache();

    if (kavrel == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.");
        text.clear();
        return;
    }

    if (transport != nullptr)
        text = transport->XgetWriteCommandText (*device, *kavrel, intValue);
}

void XDSPKavrelProxy::XobtainDSPReadCommandString (juce::String& text)
{
    auto* kavrel = xparameter();
    auto* device = XgetDeviceIDCache();

    // With no device or parameter the text is emptied, so a caller's earlier text is not mistaken
    // for this command.
    if (kavrel == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID.");
        text.clear();
        return;
    }

    if (transport != nullptr)
        text = transport->XgetReadCommandText (*device, *kavrel);
}
