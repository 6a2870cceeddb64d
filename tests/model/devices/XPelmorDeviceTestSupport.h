#pragma once

#include "XDeviceTestSupport.h"

#include "XScopedManagerLibraries.h"
#include "XScopedShippedCatalogue.h"

#include <model/devices/pelmor/XPelmorDSPDevice.h>

class XSchematicContainer;

//==============================================================================
/** The shipped catalogue (every library the program loads at start-up, loaded
    once for the suite: XScopedShippedCatalogue), the device, container, point
    and card classes registered, a scripted prompt and a recording seam, plus
    the fixtures of these tests:

    - board 600950 DANTE_16_64: a Dante card of 16 to 64 points, module 65525,
      rate 0 only.
    - 950101 TEST_PROC: a processor of the shipped PELMOR_DSP processor,
      design "VEK_XLR_xml", SCHEDULER, CONTROLLER, CAN, built-in Dante
      DANTE_16_64, PRESET_TRIGGER.
    - 950102 TEST_PLAIN: the same design without roles, CAN or Dante.
    - 950103 TEST_MISSING: a design name no resource has.
    - 950104 TEST_SLOTS: 4 configurable slots, cards in slots 0 and 2.
    - 950105 TEST_HARD_25, 950106 TEST_HARD_2: 25 and 2 hard-coded cards.
*/
struct XPelmorScope
{
    XPelmorScope();
    ~XPelmorScope();

    XScopedObjectFactory factoryBefore;
    XLogCapture log;        ///< also a data folder of its own
    XScopedShippedCatalogue libraries;
    XScriptedPrompt prompt;
    XRecordingDeviceSeam seam;
    bool loaded = false;
};

namespace XPelmorFixture
{
    constexpr KavrelObjectID processor = 950101, plain = 950102, missing = 950103, slots = 950104, hard25 = 950105,
                             hard2 = 950106;
    constexpr KavrelObjectID brask = 701001, control = 701003, dravo = 701021, quilo = 701026;
    constexpr KavrelObjectID usbPlate = 701023, btPlate = 701025, xlrPlate = 701028, amplifier = 701030;
    constexpr KavrelObjectID halvercott = 701500;
}

/** The processor exposing its built-in Dante card placement. */
class XTestPelmorDSPDevice : public XPelmorDSPDevice
{
public:
    using XPelmorDSPDevice::XPelmorDSPDevice;
    using XPelmorDSPDevice::xplaceDefaultDanteCard;
};

/** A device of class Device and model kind made as the factory makes it:
    kind, owner, initialisation, points; its channel offsets count as done,
    as on every device that was saved and read once. */
template <class Device>
std::unique_ptr<Device> XmakePelmorDevice (KavrelObjectID kind, XBaseObject* owner = nullptr)
{
    auto made = std::make_unique<Device> (nullptr);
    made->objectID = kind;
    made->owner = owner;
    made->XobjectInitialize();
    made->XreConstructIOPointsFromDefinition();
    made->chOffsetDone = true;
    return made;
}

/** device read back from its own element into a fresh device of the same
    class and kind; null (a test failure) when it does not read. */
template <class Device>
std::unique_ptr<Device> XreloadPelmorDevice (Device& device, XBaseObject* owner = nullptr)
{
    auto element = XparseElement (XsaveDevice (device));
    EXPECT_NE (element, nullptr);

    if (element == nullptr)
        return {};

    auto loaded = XmakePelmorDevice<Device> (device.objectID, owner);
    EXPECT_TRUE (loaded->XloadXML (element.get()));
    return loaded;
}

/** Whether text parses as XML (xmllint's well-formedness, through juce). */
bool XisWellFormed (const juce::String& text);

/** The card modules of a schematic's slot (with inputsOnly a network card's
    output companion left out), as "<object id>/<points>" in child order. */
juce::StringArray XcardModulesOfSlot (XSchematicContainer& schematic, unsigned int slot, bool inputsOnly = true);

/** Gives source, after its points, a network logic output port of port index
    6 and a network control output port of port index 9; the logic port's
    index among source's outputs (the control port's is the next). */
int XaddNetworkPorts (XPelmorDSPDevice& source);
