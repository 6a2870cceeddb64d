#pragma once

#include "devices/XDeviceTestSupport.h"
#include "project/XProjectTestSupport.h"

#include <model/container/XProjectContainer.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/XGenericDevice.h>
#include <model/compilable/XDSP3rdPartyControlList.h>

#include <functional>
#include <map>

//==============================================================================
/**
    A project device that plays the device kinds of the later device classes
    through the virtuals the project asks: a Pelmor processor (roles, the
    processor's DSP interface), a Pelmor control device or a site manager.
    Its compile appends its name to compileLog and answers as scripted.
*/
class XScriptedDevice : public XGenericDevice,
                        public XDSPBaseDevice
{
public:
    enum Kind { plain, processor, control, siteManager, dspConsole };

    explicit XScriptedDevice (XPhysicalDevice* device) : XGenericDevice (device) {}

    bool XisPelmorDSPDevice() override                  { return kind == processor; }
    bool XisPelmorControlDevice() override              { return kind == control; }
    bool XisSiteManagerDevice() override                { return kind == siteManager; }
    bool XisDSPDevice() override                        { return kind == processor || kind == dspConsole; }

    bool XgetProjectRole (KavrelProjectOptionComponent role) override               { return roles[role]; }
    void XsetProjectRole (KavrelProjectOptionComponent role, bool held) override    { roles[role] = held; }
    bool XisProjectRoleSupported (KavrelProjectOptionComponent role) override       { return supported[role]; }
    bool XisNewDevice() override                                                    { return isNew; }
    void XreGenerateAssociatedControlDeviceObject() override                        { ++regenerated; }
    void XremoveAssoicatedControlDevice (XBaseDevice* device) override              { droppedControls.add (device); }

    bool XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceParameterMap&, XDeviceDSPTypeMap&, bool& selected,
                         juce::String& targetName, bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                         juce::String& message, KavrelResultStatus& status) override
    {
        if (compileLog != nullptr)
            compileLog->add (compName);

        if (onCompile)
            onCompile();

        if (failCompile)
        {
            message << compName << " failed\n";
            status = XRESULT_ERROR;
            return false;
        }

        selected = boundResult;
        targetName = "box of " + compName;
        targetOnline = onlineResult;
        modifiedType = modifiedResult;
        return true;
    }

    //==============================================================================
    juce::String XgetDSPModuleName (juce::uint16 module) override
    {
        auto found = moduleNames.find (module);
        return found != moduleNames.end() ? found->second : juce::String();
    }

    juce::String XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter) override
    {
        return moduleNames.count (module) != 0 ? "P" + juce::String ((int) parameter) : juce::String();
    }

    void XgetDSPModuleParameterRange (juce::uint16, juce::uint8, double& maximum, double& minimum, int& rawMaximum,
                                      int& rawMinimum, juce::String& unit) override
    {
        maximum = 10.0;
        minimum = -10.0;
        rawMaximum = 100;
        rawMinimum = -100;
        unit = "dB";
    }

    bool XhasPresetDefined (juce::uint16 preset) override     { return definedPresets.contains ((int) preset); }

    bool Xcheck3rdPartyControlConfigName (juce::String& name) override     { return ! configs.contains (name); }
    int Xget3rdPartyControlConfigCount() override                         { return configs.size(); }

    bool Xset3rdPartyControlConfig (int key, juce::uint16 module, juce::String& name) override
    {
        requests.add ("set " + juce::String (key) + " " + juce::String (module) + " " + name);
        if (refuse)
            return false;
        configs.addIfNotAlreadyThere (name);
        return true;
    }

    bool Xremove3rdPartyControlConfig (int key, juce::uint16 module) override
    {
        requests.add ("remove " + juce::String (key) + " " + juce::String (module));
        return ! refuse;
    }

    void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list) override
    {
        for (auto& entry : listed)
            list.add (&entry);
    }

    //==============================================================================
    Kind kind = plain;
    bool roles[2] {}, supported[2] {}, isNew = false;
    int regenerated = 0;
    juce::Array<XBaseDevice*> droppedControls;

    juce::StringArray* compileLog = nullptr;
    std::function<void()> onCompile;
    bool failCompile = false, boundResult = false, onlineResult = false;
    KavrelDSPNetlistModifiedType modifiedResult = XNETLIST_NOT_COMPARED;

    std::map<juce::uint16, juce::String> moduleNames;
    juce::Array<int> definedPresets;
    juce::StringArray configs, requests;
    bool refuse = false;
    std::vector<XDSP3rdPartyConfigData> listed;
};

/** A project as the console makes one, through the factory. */
inline std::unique_ptr<XProjectContainer> XmakeTestProject()
{
    XProjectContainer::XregisterClasses();
    return XmakeByFactory<XProjectContainer> (XProjectContainer::C_objectID);
}

/** Adds a scripted device named name of kind to project, prepared by prepare
    before it is added, and returns it. */
inline XScriptedDevice& XaddScriptedDevice (XProjectContainer& project, XScriptedDevice::Kind kind,
                                            const juce::String& name,
                                            const std::function<void (XScriptedDevice&)>& prepare = {})
{
    auto device = XmakeDevice<XScriptedDevice> (XDeviceFixture::genericModel);
    device->kind = kind;
    device->compName = name;

    if (prepare)
        prepare (*device);

    auto& added = *device;
    project.XaddChild (device.release());
    return added;
}
