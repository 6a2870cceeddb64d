// A new project built from the devices selected in the network view.

#include "XNewProjectFromDevices.h"

#include <base/core/XBaseObject.h>
#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/library/XObjectDefinition.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XDanteDevice.h>
#include <model/devices/ostrevin/XOstrevinBaseDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/schematic/XSchematicContainer.h>
#include <proxy/core/XDeviceProxy.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

namespace
{
    // What a physical device becomes in the project, by its class (the
    // physical device's object id names it).
    enum class XNewProjectKind
    {
        pelmorDSP,      // a DSP processor of the Pelmor family (wall-plate I/O processors included)
        processor,      // any other device of the Ostrevin line and the Pelmor family built on it
        dante,
        other
    };

    XNewProjectKind xnewProjectKindOf (KavrelObjectID physicalClass)
    {
        switch ((int) physicalClass)
        {
            case 320008: case 320013:
                return XNewProjectKind::pelmorDSP;

            case 320001: case 320002: case 320003: case 320004: case 320005: case 320006:
            case 320009: case 320011: case 320012: case 320014:
                return XNewProjectKind::processor;

            case 320007:
                return XNewProjectKind::dante;

            default:
                return XNewProjectKind::other;
        }
    }

    /** What the handler reads of a physical device, taken under the manager's
        lock, which is held only for the look-up. */
    struct XNewProjectSource
    {
        XProxyPhysicalDevice* device = nullptr;
        XNewProjectKind kind = XNewProjectKind::other;
        juce::String modelName;
        const XPelmorDeviceID* pelmorIdentity = nullptr;
        juce::int64 identityID = 0;
    };

    XNewProjectSource xnewProjectFind (XPhysicalDeviceManager& manager, juce::uint64 id)
    {
        const juce::ScopedLock sl (manager.XgetDeviceLock());
        XNewProjectSource source;
        source.device = manager.XgetDevice (id);

        if (source.device == nullptr)
            return source;

        source.kind = xnewProjectKindOf (source.device->objectID);

        if (auto* proxy = source.device->XgetDeviceProxy())
        {
            if (auto* identity = proxy->XgetDeviceID())
            {
                source.modelName = identity->deviceModelName;
                source.identityID = (juce::int64) identity->deviceID;
                source.pelmorIdentity = dynamic_cast<const XPelmorDeviceID*> (identity);
            }
        }

        return source;
    }

    constexpr KavrelObjectID xnewProjectDanteDevice = 701002;
    constexpr KavrelObjectID xnewProjectRetiredCard = 600143;
    constexpr KavrelObjectID xnewProjectCardReplacement = 600119;
    constexpr int xnewProjectMaxLabelledPoints = 128;
    constexpr int xnewProjectMinimumStep = 150;
    constexpr int xnewProjectGap = 20;

    /** text when it holds a character other than white space, else empty. */
    juce::String xnewProjectLabel (const juce::String& text)
    {
        return text.trim().isEmpty() ? juce::String() : text;
    }

    /** A project device made for a box: the block on the canvas and the
        device side of the same object. */
    struct XNewProjectDevice
    {
        std::unique_ptr<XBaseObject> object;
        XConnectivityComponent* block = nullptr;
        XBaseDevice* device = nullptr;

        bool XisMade() const noexcept   { return object != nullptr; }
    };

    /** The project device of a processor from its model's definition: a
        device of the Pelmor line (the Ostrevin processors among them) or of
        the Ostrevin console line, the families the proxy managers take;
        nothing, logged, when the factory gives neither. */
    XNewProjectDevice xnewProjectMakeProcessor (const XObjectDefinition& definition, XProjectContainer& project)
    {
        XNewProjectDevice made;
        made.object.reset (XBaseObject::XcreateObject ((KavrelObjectID) definition.XgetDefinitionID(), &project, nullptr));
        auto* object = made.object.get();
        const bool family = dynamic_cast<XPelmorBaseDevice*> (object) != nullptr || dynamic_cast<XOstrevinBaseDevice*> (object) != nullptr;
        made.block = dynamic_cast<XConnectivityComponent*> (object);
        made.device = dynamic_cast<XBaseDevice*> (object);

        if (! family || made.block == nullptr || made.device == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: Invalid device created! Add aborted!");
            return {};
        }

        return made;
    }

    /** The option cards and the Dante card the box reports, slot by slot. */
    void xnewProjectTakeCards (XPelmorBaseDevice& device, const XPelmorDeviceDefinition& definition, const XPelmorDeviceID* identity)
    {
        if (definition.XisIOCardConfigurable())
        {
            const int slots = juce::jmin (definition.XgetIOCardMax(), XCardConnectivityComponent::C_numSlots);

            for (int slot = 0; slot < slots; ++slot)
            {
                auto card = identity != nullptr ? (KavrelObjectID) identity->deviceCardID[slot] : (KavrelObjectID) 0;

                if (card == XOBJECT_ID_NONE)
                    continue;

                if (card == xnewProjectRetiredCard)
                    card = xnewProjectCardReplacement;

                if (device.XgetDeviceDefinition() != nullptr)
                    device.XupdateSlotFromCardID (slot, card);
            }
        }

        if (definition.XisDanteOptionAvailable())
        {
            const auto card = identity != nullptr ? (KavrelObjectID) identity->deviceDanteCardID : (KavrelObjectID) 0;

            if (card != XOBJECT_ID_NONE)
                device.XupdateDanteSlotFromCardID (card);
        }
    }

    /** The first schematic among the device's children, or null. */
    XSchematicContainer* xnewProjectSchematicOf (XPelmorDSPDevice& device)
    {
        for (auto* child : device.children)
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                return schematic;

        return nullptr;
    }

    /** A Dante project device (object id 701002, tile 400007, 250 x 120)
        with the box's channel counts and names; null, logged, when the
        factory gives none. */
    std::unique_ptr<XDanteDevice> xnewProjectMakeDante (XProxyPhysicalDevice& physical, XProjectContainer& project)
    {
        std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (xnewProjectDanteDevice, &project, nullptr));

        if (dynamic_cast<XDanteDevice*> (created.get()) == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: Invalid device created! Add aborted!");
            return {};
        }

        std::unique_ptr<XDanteDevice> device (static_cast<XDanteDevice*> (created.release()));
        device->XsetNumOfDanteInputOutput (physical.XgetDanteNumOfInterface(), physical.XgetDanteNumOfInput(),
                                           physical.XgetDanteNumOfOutput());

        if (const auto* names = physical.XgetDanteReceiveChannelNames())
            for (int i = 0; i < juce::jmin (device->inputPoints.size(), xnewProjectMaxLabelledPoints); ++i)
                device->inputPoints[i]->ioLabel = xnewProjectLabel ((*names)[i]);

        const auto* labels = physical.XgetDanteTransmitChannelLabels();
        const auto* transmitNames = physical.XgetDanteTransmitChannelNames();

        for (int i = 0; i < juce::jmin (device->outputPoints.size(), xnewProjectMaxLabelledPoints); ++i)
        {
            auto text = labels != nullptr ? (*labels)[i] : juce::String();

            if (text.isEmpty() && transmitNames != nullptr)
                text = (*transmitNames)[i];

            if (labels != nullptr || transmitNames != nullptr)
                device->outputPoints[i]->ioLabel = xnewProjectLabel (text);
        }

        return device;
    }
}

//==============================================================================
XNewProjectFromDevices::XNewProjectFromDevices (XPhysicalDeviceManager& m) : manager (m)
{
}

XPelmorDSPDevice* XNewProjectFromDevices::XaddDevices (XProjectContainer& project, const juce::Array<long long>& deviceIds) const
{
    int x = 100;
    int dspDevices = 0;
    XPelmorDSPDevice* lastDSPDevice = nullptr;
    int danteInputs = 0, danteOutputs = 0;

    for (auto id : deviceIds)
    {
        const auto source = xnewProjectFind (manager, (juce::uint64) id);

        if (source.device == nullptr)
            continue;

        auto& physical = *source.device;
        std::unique_ptr<XBaseObject> made;
        XSizableComponent* placed = nullptr;

        // The points, the box's name, the default designs, the binding and
        // the Dante names, for every device but a Pelmor DSP processor.
        auto bindToBox = [&] (XConnectivityComponent& block, XBaseDevice& device)
        {
            block.XreConstructIOPointsFromDefinition();
            block.XsetName (physical.compName);
            device.XcreateDefaultChild();
            device.XmapPhysicalDevice (source.identityID);
            device.XupdateDanteIONamesFromPhysicalDevice (danteInputs, danteOutputs);
        };

        if (source.kind == XNewProjectKind::pelmorDSP || source.kind == XNewProjectKind::processor)
        {
            // A model the libraries do not define creates nothing, silently.
            const auto* definition = XDefinitionLibraryManager::XgetDefinition (source.modelName);

            if (definition == nullptr)
                continue;

            const auto* pelmorDefinition = dynamic_cast<const XPelmorDeviceDefinition*> (definition);
            auto processor = xnewProjectMakeProcessor (*definition, project);

            if (! processor.XisMade())
                continue;

            auto* device = dynamic_cast<XPelmorBaseDevice*> (processor.object.get());

            if (source.kind == XNewProjectKind::pelmorDSP && pelmorDefinition != nullptr && device != nullptr)
            {
                device->XcreateDefaultChild();
                xnewProjectTakeCards (*device, *pelmorDefinition, source.pelmorIdentity);
                device->XreConstructIOPointsFromDefinition();
                device->XsetName (physical.compName);
                device->XmapPhysicalDevice (source.identityID);
                device->XupdateDanteIONamesFromPhysicalDevice (danteInputs, danteOutputs);

                if (auto* dsp = dynamic_cast<XPelmorDSPDevice*> (device))
                {
                    ++dspDevices;
                    lastDSPDevice = dsp;

                    if (auto* schematic = xnewProjectSchematicOf (*dsp))
                        schematic->samplingRate = source.pelmorIdentity != nullptr ? source.pelmorIdentity->deviceSamplingRate : 0;
                }
                else
                {
                    lastDSPDevice = nullptr;
                }
            }
            else
            {
                bindToBox (*processor.block, *processor.device);
            }

            placed = processor.block;
            made = std::move (processor.object);
        }
        else if (source.kind == XNewProjectKind::dante)
        {
            auto device = xnewProjectMakeDante (physical, project);

            if (device == nullptr)
                continue;

            bindToBox (*device, *device);
            placed = device.get();
            made = std::move (device);
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: Unknown physical device type. Device NOT created!");
            continue;
        }

        // The row steps at least one block's width and a gap: a plain 150
        // step laid each block over half of the one before it.
        placed->compX = x;
        placed->compY = 50;
        x += juce::jmax (xnewProjectMinimumStep, placed->compWidth + xnewProjectGap);
        project.XaddChild (made.release());
    }

    return dspDevices == 1 ? lastDSPDevice : nullptr;
}
