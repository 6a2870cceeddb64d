// A new project built from the devices selected in the network view.

#include "Console.h"

#include "XConsoleTexts.h"

#include <base/core/XBaseObject.h>
#include <base/core/XLogger.h>
#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/library/XObjectDefinition.h>
#include <proxy/XDeviceProxy.h>
#include <proxy/XPhysicalDeviceManager.h>

using namespace XConsoleTexts;

namespace
{
    // The physical-device manager keeps the proxy each device stands on; the
    // identity the proxy carries tells the device's family.
    enum class DeviceFamily
    {
        processor,      // the Ostrevin line and the Pelmor family built on it
        dante,
        other
    };

    struct FoundDevice
    {
        bool found = false;
        DeviceFamily family = DeviceFamily::other;
        juce::String modelName;
    };

    // Reads what the handler needs under the manager's lock, which is held
    // only for the look-up.
    FoundDevice findDevice (XPhysicalDeviceManager& manager, juce::uint64 id)
    {
        const juce::ScopedLock sl (manager.deviceLock);
        FoundDevice result;

        if (auto* proxy = manager.XgetDeviceProxy (id))
        {
            auto* identity = proxy->XgetDeviceID();
            result.found = true;

            if (dynamic_cast<XOstrevinDeviceID*> (identity) != nullptr || dynamic_cast<XPelmorDeviceID*> (identity) != nullptr)
                result.family = DeviceFamily::processor;
            else if (dynamic_cast<XDanteDeviceID*> (identity) != nullptr)
                result.family = DeviceFamily::dante;

            if (identity != nullptr)
                result.modelName = identity->deviceModelName;
        }

        return result;
    }

    constexpr KavrelObjectID danteDeviceObjectID = 701002;
}

//==============================================================================
void Console::XcreateNewProjectHandler (juce::Array<long long>& deviceIds)
{
    if (project != nullptr)
    {
        XMessageBox::XshowWarningMessage (message (111));
        return;
    }

    project = xcreateProjectContainer();

    if (project == nullptr)
        return;

    project->XreGenerateProjectID();
    auto* deviceManager = XPhysicalDeviceManager::XgetInstance();

    for (auto id : deviceIds)
    {
        const auto device = findDevice (*deviceManager, (juce::uint64) id);

        if (! device.found)
            continue;

        KavrelObjectID objectID = XOBJECT_ID_NONE;

        if (device.family == DeviceFamily::processor)
        {
            // A model the libraries do not define creates nothing, silently.
            auto* definition = XDefinitionLibraryManager::XgetDefinition (device.modelName);

            if (definition == nullptr)
                continue;

            objectID = (KavrelObjectID) definition->XgetDefinitionID();
        }
        else if (device.family == DeviceFamily::dante)
        {
            objectID = danteDeviceObjectID;
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: Unknown physical device type. Device NOT created!");
            continue;
        }

        // The project device classes (processors, Dante devices) are not part
        // of this build: the factory refuses their ids, and whatever it might
        // give cannot join the project, which holds no devices yet. So every
        // entry ends here, and with no processor device in the project the
        // design template is never offered.
        std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (objectID, project.get(), nullptr));
        XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: Invalid device created! Add aborted!");
    }

    xshowProjectEditor ("New Project", true);
    project->XpropagateChildModifiedState (true);
    xprojectViewSelected();
}
