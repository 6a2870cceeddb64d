// The project compile of the go-online flow: the control logic, every device,
// the scheduler and control-schematic files, the backup check and the
// comparison of each processor's roles with what its box reported.
//
// The control logic is ordered, numbered and bound before any device
// compiles, so the processor that runs it writes the logic as it is now, not
// as the last save left it.

#include "XProjectContainer.h"
#include "XProjectScheduleContainer.h"
#include "XScopedPelmorPools.h"

#include <model/compilable/XCompilableIO.h>
#include <model/devices/XBaseDevice.h>
#include <model/logic/XCTLIOModuleComponent.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/settings/XSystemSetting.h>

namespace
{
    // Logs the reason, appends it to message as a line of its own and sets the error status. It
    // does not stop anything: the caller still has to return false itself.
    void fail (juce::String& message, KavrelResultStatus& status, const juce::String& reason)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::xcompileProject: " + reason);
        message << reason << "\n";
        status = XRESULT_ERROR;
    }

    /** Entry i of table from the buffer of point i, below count and the table's size. */
    void fillBufferTable (XCTLCompilableComponent::IOBufferTable& table, const juce::Array<XIO*>& points, int count)
    {
        // The smallest of the three bounds wins, so neither the table nor the points are read past
        // their end. With a count of 4, 3 points and a larger table, entries 0 to 2 are visited.
        // Entries beyond that, and those whose point is not an XCompilableIO, keep the value they
        // had.
        const int limit = juce::jmin (count, (int) table.size(), points.size());

        for (int i = 0; i < limit; ++i)
            if (auto* point = dynamic_cast<XCompilableIO*> (points.getUnchecked (i)))
                table[(size_t) i] = (int) point->ioBuffer;
    }

    /** Orders, binds and numbers the control logic and stores its results in
        the schematic. */
    bool compileControlLogic (XControlSchematicContainer& logic, const XDeviceIDMap& ids,
                              const XDeviceParameterMap& genericParameters, juce::String& message,
                              KavrelResultStatus& status)
    {
        // A block with more inputs or outputs than the controller's tables
        // hold cannot be described to it; better refused than cut short.
        for (auto* child : logic.children)
            if (auto* block = dynamic_cast<XCTLCompilableComponent*> (child))
                if (block->XgetDeclaredInputCount() > XCTLCompilableComponent::C_maxIOBuffers
                    || block->XgetDeclaredOutputCount() > XCTLCompilableComponent::C_maxIOBuffers)
                {
                    fail (message, status, "Control logic block \"" + block->compName + "\" declares "
                                           + juce::String (block->XgetDeclaredInputCount()) + " inputs and "
                                           + juce::String (block->XgetDeclaredOutputCount())
                                           + " outputs; at most "
                                           + juce::String (XCTLCompilableComponent::C_maxIOBuffers)
                                           + " of each are supported.");
                    return false;
                }

        // A local object, so it lasts through the ordering, binding and numbering below and ends
        // on whichever return is taken.
        XScopedPelmorPools pools;
        juce::Array<XCTLCompilableComponent*> sequence;
        juce::uint16 blocks = 0, points = 0, highestAudio = 0, highestLogic = 0;

        // The callee gets status and message itself, so a failure here returns without going
        // through fail(). Of its results, sequence and highestLogic are used further down.
        if (! logic.xpreCompileSchematic (sequence, blocks, points, highestAudio, highestLogic, status, message))
            return false;

        for (auto* block : sequence)
        {
            // A block that is no IO module and an IO module without a parameter both end up as a
            // null parameter, so one test skips the two cases.
            auto* io = dynamic_cast<XCTLIOModuleComponent*> (block);
            auto* parameter = io != nullptr ? io->XgetDSPParameterID() : nullptr;

            if (parameter == nullptr)
                continue;

            // A parameter with device ID 0 names no device of the project; its physical ID is left
            // as it is.
            const auto device = parameter->XgetDeviceProjectPermID();

            if (device == 0)
                continue;

            // Translates the device's ID within the project into the ID of the box it is mapped
            // to. If device 7 is mapped to 1200, the parameter gets 1200; if device 7 is no longer
            // in the project, it gets 0, so a binding from an earlier compile does not linger.
            const auto id = ids.find (device);
            parameter->XsetDevicePhysicalID (id != ids.end() ? (unsigned long long) id->second : 0ull);

            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (parameter))
            {
                // The map can hold a null description for a device that has no generic parameter,
                // so finding the entry is not enough to copy from it.
                const auto description = genericParameters.find (device);

                if (description != genericParameters.end() && description->second != nullptr)
                    generic->XcopyFromDeviceIDObject (description->second);
            }
        }

        // Numbers follow the processing order that xpreCompileSchematic() produced, not the order
        // of the children: three blocks get 0, 1 and 2 in the order they run.
        juce::uint16 number = 0;

        for (auto* block : sequence)
        {
            block->XsetSequenceNumber (number++);
            fillBufferTable (block->XgetInputIOBufferTable(), block->inputPoints, block->XgetDeclaredInputCount());
            fillBufferTable (block->XgetOutputIOBufferTable(), block->outputPoints, block->XgetDeclaredOutputCount());
        }

        logic.maxIOBuffer = highestLogic;
        // Rebuilt from nothing on each compile, so the protocol of a block that has been deleted
        // drops out. Each protocol is listed once: blocks with protocols 5, 5 and 9 give 5 and 9.
        logic.installedDrivers.clear();

        for (auto* child : logic.children)
            if (auto* io = dynamic_cast<XCTLIOModuleComponent*> (child))
                if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (io->XgetDSPParameterID()))
                    logic.installedDrivers.addIfNotAlreadyThere ((int) generic->protocolID);

        return true;
    }
}

// Compiles the control logic alone, with device maps built for this call. Here a missing schematic
// is an error, whereas xcompileProject() skips the logic and carries on.
bool XProjectContainer::XcompileControlLogic (juce::String& message, KavrelResultStatus& status)
{
    if (controlSchematic == nullptr)
    {
        fail (message, status, "The project has no control logic schematic.");
        return false;
    }

    XDeviceIDMap ids, dspIds;
    XDeviceParameterMap genericParameters;
    XDeviceDSPTypeMap dspTypes;
    XbuildDeviceMaps (ids, dspIds, genericParameters, dspTypes);
    return compileControlLogic (*controlSchematic, ids, genericParameters, message, status);
}

// The per-device arrays are parallel: each compiled device appends one entry to all of them, so
// index i means the same device everywhere. That holds as long as the caller passes them in empty.
// A false return can leave the entries of devices compiled before the failure.
bool XProjectContainer::xcompileProject (juce::Array<XBaseDevice*>& devices, juce::StringArray& names,
                                         juce::Array<bool>& bound, juce::StringArray& boundTexts,
                                         juce::Array<bool>& online, juce::Array<bool>& selected,
                                         juce::Array<KavrelDSPNetlistModifiedType>& modifiedTypes,
                                         juce::Array<bool>& outOfDate, juce::Array<bool>& backup,
                                         juce::String& backupMessage, bool& backupAllowed,
                                         juce::String& message, KavrelResultStatus& status)
{
    // Built once and handed to the logic and to every device, so all of them resolve IDs against
    // the same state of the project.
    XDeviceIDMap ids, dspIds;
    XDeviceParameterMap genericParameters;
    XDeviceDSPTypeMap dspTypes;
    XbuildDeviceMaps (ids, dspIds, genericParameters, dspTypes);

    if (controlSchematic != nullptr && ! compileControlLogic (*controlSchematic, ids, genericParameters, message, status))
        return false;

    // Control devices first: the processors' compiles look at them.
    for (const bool controlPass : { true, false })
    {
        for (auto* child : children)
        {
            auto* device = dynamic_cast<XBaseDevice*> (child);

            // Both passes walk all children; a device is compiled in the pass that matches its
            // kind and skipped in the other.
            if (device == nullptr || device->XisPelmorControlDevice() != controlPass)
                continue;

            // Fresh for each device, so a value that XcompileDevice() does not set cannot carry
            // over from the device before.
            auto kind = XNETLIST_NOT_COMPARED;
            bool isBound = false, isOnline = false;
            juce::String boundText;

            if (! device->XcompileDevice (ids, dspIds, genericParameters, dspTypes, isBound, boundText, isOnline,
                                          kind, message, status))
                return false;

            // Reached after a successful compile only. A bound device starts out selected.
            // Anything other than XNETLIST_SAME counts as out of date, including
            // XNETLIST_NOT_COMPARED, where nothing is known about what the box runs. The backup
            // entry stays false until the roles are looked at below.
            devices.add (device);
            names.add (device->XgetDeviceListName());
            bound.add (isBound);
            boundTexts.add (boundText);
            online.add (isOnline);
            selected.add (isBound);
            modifiedTypes.add (kind);
            outOfDate.add (kind != XNETLIST_SAME);
            backup.add (false);
        }
    }

    auto& settings = XSystemSetting::XgetSettings();
    // Emptied first, so that a project without a schedule does not keep the hash of an earlier
    // compile. The role comparison below needs the new hash, which is why the files are written
    // before it.
    schedulerHash = {};

    if (scheduleContainer != nullptr
        && ! scheduleContainer->XcompileScheduler (settings.XgetDataFile (C_schedulerFileName), schedulerHash))
    {
        fail (message, status, "Cannot create config files. Scheduler NOT saved!");
        return false;
    }

    controlSchematicHash = {};

    // Comes after compileControlLogic() has ordered, bound and numbered the blocks; saving earlier
    // would write the state before those steps.
    if (controlSchematic != nullptr
        && ! controlSchematic->XsaveControlSchematicXML (settings.XgetDataFile (C_controlSchematicFileName),
                                                         controlSchematicHash))
    {
        fail (message, status, "Cannot save the control schematic file. Control logic NOT saved!");
        return false;
    }

    // Exceeding the limit does not fail the compile. It only keeps the backup flags false, with
    // backupMessage passed along for the caller.
    backupAllowed = XcheckProjectBackupFileSizeLimit (backupMessage);

    for (int i = 0; i < devices.size(); ++i)
    {
        auto* device = devices.getUnchecked (i);

        if (! device->XisPelmorDSPDevice())
            continue;

        const bool scheduler = device->XgetProjectRole (XPROJECT_OPTION_SCHEDULER);
        const bool controller = device->XgetProjectRole (XPROJECT_OPTION_CONTROLLER);
        XPhysicalDevice::XReportedProjectRoles reported;

        // Looks only for reasons to turn a device from up to date to out of date. One that is
        // already out of date, is not mapped to a box, or whose box reports no roles keeps the
        // result of its own compile.
        if (! outOfDate[i] && device->mappedDeviceID != 0 && device->mappedPhysicalDevice != nullptr
            && device->mappedPhysicalDevice->XgetReportedProjectRoles (reported))
        {
            // A role that differs in either direction is a mismatch; the hash matters only when
            // the project gives this processor the role. If both sides say it is no scheduler,
            // differing schedule hashes are ignored. If both say it is, a changed schedule makes
            // it out of date even though its own design is the same. The controller is examined
            // only when the scheduler matches, as one mismatch is enough.
            if (scheduler != reported.scheduler || (scheduler && reported.schedulerHash != schedulerHash))
                outOfDate.set (i, true);
            else if (controller != reported.controller || (controller && reported.controllerHash != controlSchematicHash))
                outOfDate.set (i, true);
        }

        // The backup goes with the scheduler role, so processors without that role keep false.
        if (backupAllowed && scheduler)
            backup.set (i, true);
    }

    return true;
}
