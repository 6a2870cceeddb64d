/*
 * Unpacks the seven untyped values of a push command into a request; values must point to at least
 * seven entries, since no count is passed.
 */
#include "XPelmorDesignPushRequest.h"

bool XPelmorDesignPushRequest::XfromCommandValues (const juce::var* values, bool force, XPelmorDesignPushRequest& request)
{
    auto* netlist = dynamic_cast<XDSPKavrelNetlist*> (values[0].getObject());
    auto* schematic = dynamic_cast<XDSPKavrelSchematic*> (values[1].getObject());
    auto* preset = dynamic_cast<XDSPKavrelPreset*> (values[2].getObject());
    auto* config = dynamic_cast<XDSPKavrel3rdPartyControlConfig*> (values[3].getObject());

    // A value that holds no object, or one of another class, casts to null. Testing all four
    // before the first assignment keeps a refused request as it was.
    if (netlist == nullptr || schematic == nullptr || preset == nullptr || config == nullptr)
        return false;

    request.netlist = netlist;
    request.preset = preset;
    request.schematic = schematic;
    request.config = config;
    request.withGlivenConfig = (bool) values[4];
    request.deviceName = values[5].toString();
    request.backupTag = values[6].toString();
    request.force = force;
    return true;
}
