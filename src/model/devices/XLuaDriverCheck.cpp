#include "XLuaDriverCheck.h"
#include "XDanteLuaDevice.h"

#include <model/container/XProjectContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/logic/XCTLModuleComponent.h>
#include <model/panel/XControlPanelContainer.h>

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/utilities/XUtility.h>

namespace
{
    void repoint (XDSPParameterID* binding, const std::map<uint16_t, juce::uint32>& renumbered)
    {
        auto* parameter = dynamic_cast<XDSPGenericParameterID*> (binding);

        if (parameter == nullptr)
            return;

        const auto found = renumbered.find (parameter->deviceProjectPermID);

        if (found != renumbered.end())
            parameter->protocolID = found->second;
    }
}

//==============================================================================
XLuaDriverCheck::Outcome XLuaDriverCheck::XcheckDevice (XDanteLuaDevice& device, juce::String& messages)
{
    Outcome outcome;
    juce::String text;
    outcome.passed = device.XcheckAndValidateCustomLuaDriver (outcome.newID, outcome.remap, text);

    if (! outcome.passed)
        messages << text;

    return outcome;
}

bool XLuaDriverCheck::XcheckProjectElement (const juce::XmlElement& project, XBaseObject* owner, juce::String& messages)
{
    bool passed = true;

    for (auto* child : project.getChildIterator())
    {
        // The DEF_ID decides the class, not the element's name: a Lua device
        // read from under another name would be saved as a DANTE_DEVICE and
        // refused at the next open for the driver not checked now.
        const auto id = child->hasAttribute (XBaseContainer::C_objectIDAttribute)
                      ? (juce::int64) XUtility::XatoiText (child->getStringAttribute (XBaseContainer::C_objectIDAttribute))
                      : (juce::int64) XOBJECT_ID_NONE;

        if (! XDanteLuaDevice::XisLuaDriverID (id))
            continue;

        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KavrelObjectID) id, owner, nullptr));
        auto* device = dynamic_cast<XDanteLuaDevice*> (made.get());

        // Reading needs no bound box; the element is read only for the
        // driver's identity.
        if (device == nullptr || ! device->XloadXML (const_cast<juce::XmlElement*> (child)))
            continue;

        if (! XcheckDevice (*device, messages).passed)
            passed = false;
    }

    return passed;
}

void XLuaDriverCheck::XrepointBindings (XProjectContainer& project, const std::map<uint16_t, juce::uint32>& renumbered)
{
    if (renumbered.empty())
        return;

    for (auto* device : project.children)
    {
        // A re-mapped device has moved its own controls already.
        auto* container = dynamic_cast<XBaseContainer*> (device);

        if (container == nullptr || dynamic_cast<XDanteLuaDevice*> (device) != nullptr)
            continue;

        for (auto* page : container->children)
            if (auto* panel = dynamic_cast<XControlPanelContainer*> (page))
                for (auto* item : panel->children)
                    if (auto* control = dynamic_cast<XControlBaseComponent*> (item); control != nullptr && ! control->parameterIDs.isEmpty())
                        repoint (control->parameterIDs.getFirst(), renumbered);
    }

    if (auto* schematic = project.controlSchematic.get())
        for (auto* child : schematic->children)
            if (auto* block = dynamic_cast<XCTLModuleComponent*> (child))
                repoint (block->XgetDSPParameterID(), renumbered);
}
