#pragma once

#include "XPelmorDSPDevice.h"

class XDSPCompilableComponent;

//==============================================================================
/**
    A wall-plate I/O processor (USB, Bluetooth or XLR connections) or the
    Tarpa amplifier: a Pelmor DSP device whose design is fixed by its model,
    a schematic of one CPU, one hardware and two system modules read from the
    embedded template the definition names, plus the model's built-in Dante
    card where its rate has one. It places no other card.

    Message thread only.
*/
class XPelmorZNBIODevice : public XPelmorDSPDevice
{
public:
    explicit XPelmorZNBIODevice (XPhysicalDevice* device) : XPelmorDSPDevice (device) {}
    ~XPelmorZNBIODevice() override = default;

    /** The fixed design, added with the definition's physical IO and the
        default Dante card; null, logged, when it cannot be read. */
    XBaseObject* XcreateDefaultChild() override;

    /** The first schematic child's hardware, core-1 system and CPU modules
        (each may be null); three nulls without a schematic first child. */
    void XgetSystemModules (XDSPCompilableComponent*& hardware, XDSPCompilableComponent*& system,
                            XDSPCompilableComponent*& cpu);

private:
    JUCE_DECLARE_NON_COPYABLE (XPelmorZNBIODevice)
};
