#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XDeviceModelDefinition.h"

//==============================================================================
/**
    The device model definitions, indexed beside id and name by boot id, so a
    device's model is found from the code it reports.

    The boot-id index owns nothing; the definitions belong to the base library.
    A second definition with a boot id already indexed stays reachable by id
    and name only (logged at ERROR). Filled at start-up, read without locks.
*/
class XDeviceModelDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XDeviceModelDefinitionLibrary() = default;
    ~XDeviceModelDefinitionLibrary() override;

    /** Creates and loads an XDeviceModelDefinition, adds it and enters it in the
        boot-id index. False (logged, definition destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;

    /** Also empties the boot-id index. */
    void XcleanupLibraries() override;

    /** Also takes the definition out of the boot-id index when it is the one held there. */
    void xremoveDefinition (XObjectDefinition* definition) override;

    /** The definition under that boot id, or null; logs nothing. */
    XDeviceModelDefinition* XgetDeviceModelDefinition (juce::uint16 bootID) const;

    /** The same lookup through the device model library registered with
        XDefinitionLibraryManager; null when none is registered. */
    static XDeviceModelDefinition* XfindRegisteredDeviceModel (juce::uint16 bootID);

private:
    juce::HashMap<int, XDeviceModelDefinition*> bootIDIndex;
};
