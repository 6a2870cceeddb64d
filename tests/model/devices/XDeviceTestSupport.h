#pragma once

#include "cards/XCardTestSupport.h"

#include <model/devices/XBaseDevice.h>

#include <XFakeDeviceSeam.h>

#include <map>
#include <vector>

//==============================================================================
/** The card fixtures plus the device models of these tests, the device
    classes registered, a scripted prompt and a recording seam.

    Models (all with the custom master card unless said):
    - 701004 GENERIC_DEVICE: MANUFACTURER "Unknown", DESC "User device".
    - 701002 GENERIC_DANTE: CONF_MAP.
    - 950001 AMP_2: MANUFACTURER "Acme", DESC "Amp 2"; CTL_MAP, generic
      protocol 960001 (a protocol definition of the library).
    - 950002 PROJ_LUA: CTL_MAP, Lua driver 4000001 (not installed).
    - 950003 EVIL_CHILD: CHILD "../Settings.xml".
    - 950004 PANEL_CHILD: CHILD "panel.xml".
    - 950005 SITE_BOX: PELMOR_CTL.
*/
struct XDeviceScope : public XCardScope
{
    XDeviceScope();
    ~XDeviceScope();

    XScriptedPrompt prompt;
    XRecordingDeviceSeam seam;
};

namespace XDeviceFixture
{
    constexpr KavrelObjectID genericModel = 701004, genericDante = 701002, amp = 950001, luaModel = 950002,
                             evilChild = 950003, panelChild = 950004, pelmorControls = 950005;
    constexpr int genericProtocol = 960001;
}

/** A device of class Device and model kind, made and initialised as the
    factory does it, bound to device when given. */
template <class Device>
std::unique_ptr<Device> XmakeDevice (KavrelObjectID kind, XPhysicalDevice* device = nullptr)
{
    auto made = std::make_unique<Device> (device);
    made->objectID = kind;
    made->XobjectInitialize();
    made->XreConstructIOPointsFromDefinition();
    return made;
}

/** The device's element as it saves it. */
juce::String XsaveDevice (XBaseObject& device);

//==============================================================================
/** The maps and outputs of one device compile, run with XcompileDevice. */
struct XDeviceCompileRun
{
    bool run (XBaseDevice& device)
    {
        return device.XcompileDevice (ids, dspIds, parameters, types, selected, targetName, targetOnline, modified,
                                      message, status);
    }

    XDeviceIDMap ids, dspIds;
    XDeviceParameterMap parameters;
    XDeviceDSPTypeMap types;
    bool selected = false, targetOnline = false;
    juce::String targetName, message;
    KavrelDSPNetlistModifiedType modified = XNETLIST_DIFFERENT;
    KavrelResultStatus status = XRESULT_OK;
};
