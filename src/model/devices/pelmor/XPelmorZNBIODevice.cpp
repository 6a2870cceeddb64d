/*
 * Builds the device's single schematic from its model definition and hands out that schematic's
 * system modules.
 */
#include "XPelmorZNBIODevice.h"

#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

XBaseObject* XPelmorZNBIODevice::XcreateDefaultChild()
{
    const auto* device = XgetDeviceDefinition();
    auto made = XmakeDefinitionSchematic (*this, device);

    if (made == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorZNBIODevice::XcreateDefaultChild: Error creating child schematic");
        return nullptr;
    }

    // Ownership leaves the smart pointer here. The schematic is added before the physical I/O
    // update, which is not handed it as an argument.
    auto* schematic = made.release();
    XaddChild (schematic);
    xupdateSchematicPhysicalIO();

    // The default card is placed only where the definition doesn't offer Dante as an option.
    if (! device->XisDanteOptionAvailable())
        xplaceDefaultDanteCard (*schematic);

    return schematic;
}

void XPelmorZNBIODevice::XgetSystemModules (XDSPCompilableComponent*& hardware, XDSPCompilableComponent*& system,
                                            XDSPCompilableComponent*& cpu)
{
    // The modules stay owned by the schematic, so callers must not delete them.
    auto* schematic = XgetFirstSchematic();
    hardware = schematic != nullptr ? schematic->hardwareModule.get() : nullptr;
    system = schematic != nullptr ? schematic->systemModule.get() : nullptr;
    cpu = schematic != nullptr ? schematic->cpuModule.get() : nullptr;
}
