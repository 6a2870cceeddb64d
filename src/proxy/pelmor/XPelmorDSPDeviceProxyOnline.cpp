// The online check of a Pelmor DSP processor and its current-value reads.

#include "XPelmorDSPDeviceProxy.h"
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>
#include <network/pelmor/service/XPelmorService.h>

namespace
{
    // Compares what a processor reports about itself with the cached images and the recorded
    // identity, and reads over what differs. A check goes through clock, files, design summary,
    // options, netlist, schematic and presets, then the current values if asked; one changed flag
    // gathers the differences and leads to a single design letter. With commit off the cached
    // images are still filled, which is how a push reads back its own work, but the netlist and
    // schematic hashes are not recorded and no cache file is written. Value reads have their own
    // flag, lock and condition variable.
    const juce::String xPelmorDSPOnlinePrefix ("XPelmorDSPDeviceProxy->xcheckDSPDeviceOnlineAction: ");
    constexpr juce::uint32 xPelmorDSPOnlineUnreadable = 0xFFFFFFFFu;
    constexpr int xPelmorDSPOnlinePresets = XDSPKavrelPreset::C_maxPresetCount;

    void xPelmorDSPOnlineFail (const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, xPelmorDSPOnlinePrefix + text);
    }

    /** Hands take (target, its length, data or null, its length) every pair of
        a current-value buffer that has a target, in order; stops at the first
        malformed pair. Never reads outside the buffer. */
    template <class Take>
    void xPelmorDSPOnlineForEachPair (const juce::uint8* buffer, juce::uint32 length, Take&& take)
    {
        if (buffer == nullptr)
            return;

        juce::uint32 position = 0, targetLength = 0, dataLength = 0;
        const unsigned char* target = nullptr;
        const unsigned char* data = nullptr;

        // The parser call moves position forward, so the length test comes first and keeps the
        // parser from being called once the buffer is used up.
        while (position < length
               && XUtility::XobtainNextTargetDataPairFromBuffer (buffer, length, position, target, targetLength, data, dataLength))
            if (target != nullptr && targetLength > 0)
                take (target, targetLength, data, dataLength);
    }
}

//==============================================================================
bool XPelmorDSPDeviceProxy::xcheckDSPDeviceOnlineAction (bool forceRead, bool readValues, bool commit)
{
    return xrunOnlineCheckOnce ([&]
    {
        // The flag is tested whether or not the check succeeded: a check that fails midway may
        // already have updated the identity or some presets, and listeners have to hear of that.
        bool changed = false;
        const bool result = xonlineCheck (forceRead, readValues, commit, changed);

        if (changed)
            XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);

        return result;
    });
}

bool XPelmorDSPDeviceProxy::xonlineCheck (bool forceRead, bool readValues, bool commit, bool& changed)
{
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
    {
        xPelmorDSPOnlineFail ("Invalid Device ID object");
        return false;
    }

    auto* service = &pelmorService;

    // Clock.
    juce::String clock;
    bool ahead = false;

    if (service->XreadDeviceRTClock (pelmor, clock))
    {
        xsetLocalStatusBit (C_clockInvalidBit, ! XUtility::XvalidateTimeWithSystemClock (clock, ahead));
        // The validation above fills ahead as a side result, so this bit can only be set after it.
        xsetLocalStatusBit (C_clockAheadBit, ahead);
    }
    else
    {
        // A clock that cannot be read counts as invalid but not as ahead, which also clears an
        // ahead bit left by an earlier check.
        xsetLocalStatusBit (C_clockInvalidBit, true);
        xsetLocalStatusBit (C_clockAheadBit, false);
    }

    xcheckDSPDeviceConfigFileStatus (changed);

    // Configuration summary. Sizes are the device's word: beyond what the
    // images can hold they are as unreadable as no answer.
    juce::String projectID, netlistHash, schematicHash;
    juce::uint32 netlistSize = 0, schematicSize = 0;

    // Later steps rely on these limits: netlistSize becomes the length taken from a buffer as
    // large as the cached image, and schematicSize the length of a new schematic buffer. This is
    // also the one failure in the method that sets the load-failed status; the others just return
    // false.
    if (! service->XreadDeviceConfigInfo (pelmor, projectID, netlistHash, netlistSize, schematicHash, schematicSize)
        || netlistSize == xPelmorDSPOnlineUnreadable || schematicSize == xPelmorDSPOnlineUnreadable
        || netlistSize > cachedNetlist.XgetTotalSize() || schematicSize > C_maxSchematicSize)
    {
        xPelmorDSPOnlineFail ("error reading device config!");
        XchangeReadyStatus (XDEVICE_LOAD_FAILED);
        return false;
    }

    // Scheduler and controller.
    bool schedulerOn = false, controllerOn = false;
    juce::String schedulerHash, controllerHash;
    // Neither call can fail the check. An option that cannot be read comes back as off with an
    // empty hash, and is compared below like a real answer.
    xreadOptionState ("/Dev/Scheduler/Enable", "XreadDeviceSchedulerInfo", "/root/data/scheduler.conf", schedulerOn, schedulerHash);
    xreadOptionState ("/Dev/Controller/Enable", "XreadDeviceControllerInfo", "/root/data/ProjectControlSchematic.xml",
                      controllerOn, controllerHash);

    {
        // The four fields are compared and replaced under one lock, so a thread that takes the
        // same lock never sees a new flag beside an old hash.
        const juce::ScopedLock sl (deviceMutex);

        if (schedulerOn != pelmor->deviceSchedulerEnabled || schedulerHash != pelmor->deviceSchedulerHash
            || controllerOn != pelmor->deviceControllerEnabled || controllerHash != pelmor->deviceControllerHash)
        {
            pelmor->deviceSchedulerEnabled = schedulerOn;
            pelmor->deviceSchedulerHash = schedulerHash;
            pelmor->deviceControllerEnabled = controllerOn;
            pelmor->deviceControllerHash = controllerHash;
            changed = true;
        }
    }

    // Netlist.
    if (netlistSize != 0 && netlistHash.isNotEmpty() && (forceRead || netlistHash != pelmor->deviceNetlistHash))
    {
        // The service gets room for the whole cached image, but only the netlistSize bytes the
        // device declared are loaded from it. The jmax keeps the allocation at one byte or more
        // when the total size is 0, a case the test below turns into a failure.
        juce::HeapBlock<juce::uint8> read (juce::jmax ((juce::uint32) 1, cachedNetlist.XgetTotalSize()), true);

        if (cachedNetlist.XgetTotalSize() == 0
            || ! service->XreadDeviceNetlist (pelmor, read.get(), cachedNetlist.XgetTotalSize())
            || ! cachedNetlist.XloadFromMemoryBuffer (read.get(), netlistSize))
        {
            xPelmorDSPOnlineFail ("error reading Netlist Data from Device!");
            return false;
        }

        // The hash is made anew after the read, so when xverifyPush compares it with the pushed
        // netlist it tests the bytes that came back and not the device's own statement.
        cachedNetlist.XgenerateHash();

        if (commit)
        {
            {
                const juce::ScopedLock sl (deviceMutex);
                pelmor->deviceNetlistHash = cachedNetlist.XgetHash();
                pelmor->deviceNetlistSize = netlistSize;
            }

            changed = true;

            // Only logged, because the netlist is already in memory and recorded; the check can go
            // on without the file.
            if (! cachedNetlist.XwriteToCacheFile())
                xPelmorDSPOnlineFail ("error writing Netlist to cache file!");
        }
    }

    // A check that keeps nothing (a push's verification) must not record the
    // device's netlist as known: a corrupt read-back would then never be read again.
    if (commit)
    {
        const juce::ScopedLock sl (deviceMutex);
        pelmor->deviceNetlistHash = netlistHash;
    }

    // Schematic.
    if (schematicSize != 0 && schematicHash.isNotEmpty()
        && (forceRead || schematicSize != pelmor->deviceSchematicSize || schematicHash != pelmor->deviceSchematicHash))
    {
        if (! xreadSchematic (schematicSize) || (commit && ! cachedSchematic.XwriteToCacheFile()))
        {
            xPelmorDSPOnlineFail ("error reading Schematic Data from Device!");
            return false;
        }

        cachedSchematic.XgenerateHash();

        if (commit)
        {
            {
                const juce::ScopedLock sl (deviceMutex);
                pelmor->deviceSchematicHash = cachedSchematic.XgetHash();
                pelmor->deviceSchematicSize = schematicSize;
            }

            changed = true;

            if (! cachedSchematic.XwriteToCacheFile())
            {
                xPelmorDSPOnlineFail ("error writing Schematic to cache file!");
                return false;
            }
        }
    }

    // A device without a design holds no presets either. It is the device's
    // ordinary state before its first push, not a failed check: trying again
    // would find the same.
    designAbsent = netlistSize == 0 || schematicSize == 0 || netlistHash.isEmpty() || schematicHash.isEmpty();

    if (designAbsent)
    {
        XLogger::Xlog (XLOG_DEBUG, xPelmorDSPOnlinePrefix + "detected empty device!");

        // Presets left in the cache from an earlier design would mislead the next push, which
        // decides by comparing with this cache which slots need no upload.
        for (juce::uint16 slot = 0; slot < (juce::uint16) xPelmorDSPOnlinePresets; ++slot)
            cachedPresets.XclearPreset (slot);

        if (commit)
            cachedPresets.XwriteToCacheFile();

        // The check succeeds with the status at loading, and leaves before the preset and value
        // reads even when readValues is set.
        XchangeReadyStatus (XDEVICE_LOADING);
        return true;
    }

    bool presetChanged = false;
    const bool presetsRead = xcheckPresets (commit, presetChanged);

    // Passed on before the failure test, because slots handled ahead of a failing one have already
    // changed in the cache.
    if (presetChanged)
        changed = true;

    if (! presetsRead)
        return false;

    if (readValues && ! XupdateAllDSPValueFromNetwork())
    {
        xPelmorDSPOnlineFail ("error reading or applying Current Value from Device!");
        return false;
    }

    // Runs after the values and has no say in the result: a processor that does not name its
    // preset still passes the check.
    if (readValues)
        xreadActivePreset();

    return true;
}

void XPelmorDSPDeviceProxy::xreadActivePreset()
{
    const juce::String target (XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_CURRENT_PRESET]);
    juce::int64 key = 0;
    XPelmorMessage::XdetermineTargetID (reinterpret_cast<const unsigned char*> (target.toRawUTF8()),
                                        (juce::uint32) target.getNumBytesAsUTF8(), key);
    // An answer that leaves this at -1 ends as C_noActivePreset below, while a failed read stores
    // -1 itself. So activePreset keeps "unknown" (-1) apart from "none" (C_noActivePreset).
    int preset = -1;

    if (! pelmorService.XsendDSPRead (identity.get(), target, key, &preset))
    {
        XLogger::Xlog (XLOG_WARNING, "XPelmorDSPDeviceProxy::xreadActivePreset: the processor did not say which preset it runs");
        activePreset = -1;
        return;
    }

    // Any number past the last preset (the device's 1000 among them) is none.
    activePreset = preset >= 0 && preset < C_noActivePreset ? preset : C_noActivePreset;
}

bool XPelmorDSPDeviceProxy::xreadSchematic (juce::uint32 size)
{
    // The buffer belongs to the cached schematic, so the earlier content is gone before the device
    // answers; a failed read leaves zeros or a partial image there. The caller has already held
    // size to C_maxSchematicSize.
    auto* buffer = cachedSchematic.XcreateSchematicBuffer (size);

    if (buffer == nullptr)
        return false;

    // What a shorter answer does not fill stays zero.
    std::memset (buffer, 0, size);
    return pelmorService.XreadDeviceSchematic (identity.get(), buffer, size);
}

void XPelmorDSPDeviceProxy::xreadOptionState (const char* target, const char* operation, const char* file,
                                              bool& enabled, juce::String& hash)
{
    juce::uint32 size = 0;

    // The file is asked about only when the flag reads as on. An option that is off is a normal
    // answer and leaves hash as the caller passed it in.
    if (! xreadEnableFlag (target, operation, enabled)
        || (enabled && ! pelmorService.XreadDeviceFileInfo (identity.get(), file, size, hash)))
    {
        // Since xreadEnableFlag starts by setting enabled to false, a true value here means that
        // the flag was read and the file information was not. Only that case is logged here.
        if (enabled)
            XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorService->") + operation + ": Error reading file hash");

        enabled = false;
        hash = {};
    }
}

bool XPelmorDSPDeviceProxy::xreadEnableFlag (const char* target, const char* operation, bool& enabled)
{
    juce::StringArray values;
    enabled = false;

    if (! pelmorService.XreadDeviceValues (identity.get(), operation, juce::StringArray (target), values))
        return false;

    // A juce::StringArray returns an empty string for an index it does not have, so an answer
    // without values reads as off. Anything but exactly "1" is off too.
    enabled = values[0] == "1";
    return true;
}

bool XPelmorDSPDeviceProxy::xcheckPresets (bool commit, bool& presetChanged)
{
    juce::uint8 present[xPelmorDSPOnlinePresets] = {};
    int sizes[xPelmorDSPOnlinePresets] = {};
    juce::String texts[xPelmorDSPOnlinePresets], hashes[xPelmorDSPOnlinePresets];

    if (! pelmorService.XreadDevicePresetInfo (identity.get(), present, sizes, texts, hashes))
    {
        xPelmorDSPOnlineFail ("error reading preset info!");
        return false;
    }

    bool result = true;

    for (juce::uint16 slot = 0; slot < (juce::uint16) xPelmorDSPOnlinePresets && result; ++slot)
    {
        // A slot marked 0xFF and a slot with a size of 0 or less are handled alike, as not present
        // on the device; a cached preset in that slot is dropped.
        if (present[slot] == 0xFF || sizes[slot] <= 0)
        {
            if (cachedPresets.XhasPreset (slot))
            {
                cachedPresets.XclearPreset (slot);
                presetChanged = true;
            }

            continue;
        }

        // Equal hashes save the transfer, and two empty ones also leave here. After a push, the
        // cache still holds the old hashes of the uploaded slots, so those are the slots that get
        // read back.
        if (hashes[slot] == cachedPresets.XgetHash (slot))
            continue;

        if (hashes[slot].isEmpty())
        {
            // A present slot without a hash cannot be compared with anything, so the cached copy
            // is cleared instead of being kept as if it matched.
            cachedPresets.XclearPreset (slot);
            presetChanged = true;
            continue;
        }

        // Only the bytes the device declared are held, with room for the
        // slot's header: the whole slot is a megabyte, and a processor has 200.
        // A size beyond the slot is the device's error, not a reason to read.
        const auto capacity = (juce::uint32) juce::jmin ((juce::int64) cachedPresets.XgetBufferSize(),
                                                         (juce::int64) XDSPPelmorPreset::C_headerSize + juce::jmax (0, sizes[slot]));
        auto* buffer = sizes[slot] < 0 || sizes[slot] > cachedPresets.XgetMaxDataSize()
                         ? nullptr : cachedPresets.XgetPresetBufferPrefix (slot, capacity);

        // A null buffer stands for a size beyond the slot as well as for a buffer that could not
        // be had. Both end the loop as a failed read, while the slots before this one keep their
        // new content.
        if (buffer == nullptr
            || ! pelmorService.XreadDevicePresetData (identity.get(), slot, buffer, capacity))
        {
            xPelmorDSPOnlineFail ("error reading preset data!");
            result = false;
            break;
        }

        cachedPresets.XupdatePresetDataSize (slot, sizes[slot]);
        cachedPresets.XgenerateHash (slot);
        presetChanged = true;
    }

    // Comes before the failure test on purpose: slots read before a failing one reach the file and
    // need no second transfer while their hashes stay the same.
    if (presetChanged && commit)
        cachedPresets.XwriteToCacheFile();

    if (! result)
        return false;

    const juce::ScopedLock sl (deviceMutex);

    if (auto* pelmor = XgetPelmorDeviceID())
    {
        // The list is rebuilt from nothing, so a slot that vanished since the last check leaves no
        // hash behind. What is recorded is the hash the device reported, not the one generated
        // here.
        pelmor->devicePresetHashes.clear();

        for (juce::uint16 slot = 0; slot < (juce::uint16) xPelmorDSPOnlinePresets; ++slot)
        {
            if (cachedPresets.XhasPreset (slot) && hashes[slot].isNotEmpty())
                pelmor->XsetDevicePresetHash (slot, hashes[slot]);
        }
    }

    return true;
}

void XPelmorDSPDeviceProxy::xcheckDSPDeviceConfigFileStatus (bool& changed)
{
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
        return;

    auto* service = &pelmorService;
    const auto presence = [&] (const juce::String& path, juce::String* hash)
    {
        juce::uint32 size = 0;
        juce::String read;
        // Each of these files is there only when the device made one.
        const bool present = service->XreadDeviceFileInfo (pelmor, path, size, read, true) && size != 0;

        // A missing or empty file yields an empty hash, so a file that has disappeared shows up in
        // the comparison below as a change.
        if (hash != nullptr)
            *hash = present ? read : juce::String();

        return present;
    };

    // The mode is loaded once, so all the lines below follow the same value even if it changes
    // meanwhile. Each && keeps the device from being asked about a file its mode rules out;
    // outside mode 1 backupHash therefore stays empty, which also empties the recorded project
    // hash.
    const auto mode = C_pelmorDeviceProxyMode.load();
    juce::String backupHash, glivenHash;

    hasDiagnosticReport = mode != 0 && presence (C_diagnosticFileName, nullptr);
    xsetRuntimeLogPresent (mode == 1 && presence (C_logfileFileName, nullptr));
    hasProjectBackup = mode == 1 && presence (C_projectBackupFileName, &backupHash);
    hasGlivenConfig = presence (C_glivenConfigFileName, &glivenHash);

    const juce::ScopedLock sl (deviceMutex);

    if (backupHash != pelmor->deviceProjectHash || glivenHash != pelmor->deviceGlivenConfigHash)
    {
        pelmor->deviceProjectHash = backupHash;
        pelmor->deviceGlivenConfigHash = glivenHash;
        changed = true;
    }
}

//==============================================================================
bool XPelmorDSPDeviceProxy::XupdateAllDSPValueFromNetwork()
{
    // The exchange tests and claims the flag in one step. A caller that finds a read already
    // running gets true at once, so true does not promise that the values are fresh on return.
    if (valueReadActive.exchange (true))
        return true;

    // The lock has to be recursive, because xapplyDeviceCurrentValueToDSPProxy takes it again on
    // the same thread.
    const std::lock_guard<std::recursive_mutex> lock (valueReadLock);
    const auto deviceId = (juce::int64) (identity != nullptr ? identity->deviceID : 0);

    juce::Array<XDSPParameterID*> bound;
    XDSPProxyManager::XgetInstance()->XgetAllDSPProxyParametersForDevice (deviceId, bound);

    // A push counts this read as part of its own plan, so the step count is set only when nobody
    // owns one.
    if (! progressPlanOwned)
        XsetLocalProgressSteps (1);

    auto* service = &pelmorService;
    bool result = true;

    // With no control client and no bound parameter the read is skipped, and that counts as
    // success.
    if (service->XgetControlClient() != nullptr || ! bound.isEmpty())
    {
        juce::HeapBlock<juce::uint8> buffer (C_currentValueCapacity);
        // The variable enters the read as the capacity and is then used as the length to apply;
        // the && makes sure nothing is applied after a failed read.
        auto length = C_currentValueCapacity;
        result = service->XreadDeviceCurrentDSPValue (identity.get(), buffer.get(), length)
              && xapplyDeviceCurrentValueToDSPProxy (buffer.get(), length);
    }

    xclearProgressPlan();

    {
        // The flag is lowered under the mutex of the condition variable. Otherwise a waiter could
        // see it still raised, miss the notification that follows, and sleep until its timeout.
        const std::lock_guard<std::mutex> ended (valueReadEndLock);
        valueReadActive = false;
    }

    valueReadEnded.notify_all();
    return result;
}

bool XPelmorDSPDeviceProxy::XwaitForValueRead (int timeoutMs)
{
    // A negative timeout becomes 0, which just asks for the present state. The result is false if
    // the read is still running when the time is up.
    std::unique_lock<std::mutex> ended (valueReadEndLock);
    return valueReadEnded.wait_for (ended, std::chrono::milliseconds (juce::jmax (0, timeoutMs)),
                                    [this] { return ! valueReadActive.load(); });
}

void XPelmorDSPDeviceProxy::xclearProgressPlan()
{
    progressPlanOwned = false;
    progressSteps = 0;
    progressStep = 0;
}

void XPelmorDSPDeviceProxy::XforEachCurrentValue (const juce::uint8* buffer, juce::uint32 length,
                                                  const std::function<void (const juce::String&, const juce::String&)>& take)
{
    // A pair without data reaches take as an empty string, so the receiver cannot tell a missing
    // value from an empty one.
    xPelmorDSPOnlineForEachPair (buffer, length, [&] (const unsigned char* target, juce::uint32 targetLength,
                                                      const unsigned char* data, juce::uint32 dataLength)
    {
        // The device's bytes are repaired before they become text: a sequence
        // cut short would otherwise be read beyond its end later.
        take (XUTF8Text::XrepairedText (target, targetLength),
              data != nullptr ? XUTF8Text::XrepairedText (data, dataLength) : juce::String());
    });
}

bool XPelmorDSPDeviceProxy::xapplyDeviceCurrentValueToDSPProxy (const juce::uint8* buffer, juce::uint32 length)
{
    auto* manager = XDSPProxyManager::XgetInstance();
    const auto deviceId = (juce::int64) (identity != nullptr ? identity->deviceID : 0);

    // The kept targets belong to the value read; a periodic read applies the
    // same targets again, found by their bytes without a decode or a text.
    const std::lock_guard<std::recursive_mutex> lock (valueReadLock);

    xPelmorDSPOnlineForEachPair (buffer, length, [&] (const unsigned char* target, juce::uint32 targetLength,
                                                      const unsigned char* data, juce::uint32 dataLength)
    {
        auto& entry = valueTargets.XfindOrDecode ((juce::uint64) deviceId, target, targetLength);
        auto* parameter = entry.parameter;

        if (parameter == nullptr)
            return;

        // A target comes back many times in one read: its proxy is searched
        // for and held once, at its first value.
        auto* held = entry.proxy;

        if (held == nullptr)
        {
            // A value can arrive for a parameter that has no proxy yet. One is then created and
            // handed to heldProxies; a proxy that already existed is not.
            if (! manager->XhasDSPProxy (deviceId, parameter))
            {
                auto* created = manager->XgetDSPProxyObject (deviceId, parameter);

                if (created == nullptr)
                    return;

                heldProxies.Xhold (created);
            }

            held = manager->XholdForNetworkValue (parameter);

            if (held == nullptr)
                return;

            valueTargets.XholdForRead (entry, held);
        }

        // Text that is already terminated is applied in place; only when none can be had is a
        // repaired copy made.
        if (const auto* text = valueTargets.XterminatedValue (data, dataLength))
            XDSPProxyManager::XapplyNetworkValue (*held, juce::CharPointer_UTF8 (text));
        else
            XDSPProxyManager::XapplyNetworkValue (*held, XUTF8Text::XrepairedText (data, dataLength));
    });

    // Has to follow the last pair, because entries keep their held proxy for the whole walk. A
    // malformed pair ends that walk early, but the method still returns true.
    valueTargets.XendRead();
    return true;
}
