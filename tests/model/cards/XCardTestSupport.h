#pragma once

#include "connectivity/XConnectivityTestSupport.h"

#include <model/cards/XCardConnectivityComponent.h>

#include <vector>

//==============================================================================
/** The fixture IO boards and devices.

    Boards (group 3 of their IO dimensions gives the points):
    - 600000 CARD_CUSTOM_MASTER: configurable, no points.
    - 600001 MASTER_8: fixed, 8 audio inputs labelled "Mic 1".."Mic 8" in the
      board, 8 audio outputs without labels, 2 logic outputs.
    - 600002 AIN4: 4 audio inputs (the first labelled "Line L"), module 65505.
    - 600003 AOUT4: 4 audio outputs, module 65506, rate 0 only.
    - 600004 LOG8: 8 logic inputs, module 65507, rate 1 only.
    - 600005 BIG200: 200 audio inputs, module 65508.
    - 600100 DANTE_2_8: 8 Dante inputs and outputs, range 2 to 8, module 65510.
    - 600101 DANTE_64: 64 Dante inputs and outputs, range 0 to 64, rate 0 only, module 65511.
    - 600102 DANTE_16: 16 Dante inputs and outputs, range 16 to 16, module 65512.
    - 600103 NETLOG: 4 network logic inputs and outputs, range 1 to 4.
    - 600104 NETCTL: 4 network control inputs, range 2 to 4.

    Devices:
    - 701500 DEV_SLOTS: custom master; 4 slots choosing AIN4, AOUT4, LOG8 or
      BIG200 (slot 4 holds LOG8 fixed); Dante chosen among DANTE_2_8 and
      DANTE_64; network cards NETLOG and NETCTL; at most 8 analog inputs and
      4 analog outputs.
    - 701501 DEV_FIXED: master MASTER_8; no slots; Dante fixed by rate:
      DANTE_64 at 48 kHz, DANTE_16 at 96 and 192 kHz.
    - 701502 DEV_BARE: no card at all.
    - 701503 DEV_UNKNOWN: names a master, a slot card and network cards that
      do not exist.
*/
namespace XCardFixture
{
    constexpr KavrelObjectID customMaster = 600000, master8 = 600001, ain4 = 600002, aout4 = 600003, log8 = 600004,
                             big200 = 600005, dante2to8 = 600100, dante64 = 600101, dante16 = 600102,
                             netLogic = 600103, netControl = 600104;

    constexpr KavrelObjectID slots = 701500, fixed = 701501, bare = 701502, unknown = 701503;
}

//==============================================================================
/**
    A card-based device as the device classes will be: device point names, a
    sampling rate the test sets (3 and above included), and hooks that record
    their calls as "slot <n> <module> <count>", "dante <module> <count>",
    "logic <module> <count>" and "control <module> <count>".
*/
class XFixtureCardDevice : public XCardConnectivityComponent
{
public:
    void XobjectInitialize() override;
    KavrelDSPSamplingRate XgetComponentSamplingRate() override   { return (KavrelDSPSamplingRate) rate; }

    /** "\n<DEVICE", XupdateXML, "\n</DEVICE>". */
    juce::String XsaveElement();

    XIO& in (int i)     { return *inputPoints[i]; }
    XIO& out (int i)    { return *outputPoints[i]; }

    int rate = XSAMPLING_48KHZ;
    juce::StringArray hooks;

protected:
    void xpostCardSlotChangedAction (unsigned int slot, KavrelObjectID cardModuleID, int pointCount) override;
    void xpostDanteCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount) override;
    void xpostNetworkLogicCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount) override;
    void xpostNetworkControlCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount) override;
};

//==============================================================================
/** Registers the point, link and card classes and loads the fixture boards
    and devices; empties the libraries again at the end. */
struct XCardScope : public XConnectivityScope
{
    XCardScope();
};

/** A device of kind, initialised as the factory does it; points not built. */
std::unique_ptr<XFixtureCardDevice> XmakeCardDevice (KavrelObjectID kind, int rate = XSAMPLING_48KHZ);

/** A device of kind read from text (one element) into a fresh device. */
std::unique_ptr<XFixtureCardDevice> XloadCardDevice (const juce::String& text, KavrelObjectID kind,
                                                     bool expected = true);

/** Installs a custom master card of count audio inputs and nothing else. */
void XsetMasterAudioInputs (XCardConnectivityComponent& device, int count);

/** Counts the point objects the factory makes from the moment it is made
    until it goes (the system point classes, re-registered with a counter). */
struct XPointCreationCounter
{
    XPointCreationCounter();

    int count() const;

private:
    XScopedObjectFactory factoryBefore;
};

/** The kind, direction and card slot of each point of a list, as
    "<kind>/<direction>/<slot>". */
juce::StringArray XdescribePoints (const juce::Array<XIO*>& points);

/** The base labels of a list. */
juce::StringArray XbaseLabelsOf (const juce::Array<XIO*>& points);
