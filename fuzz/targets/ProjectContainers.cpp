// The project's item lists as the project file holds them: the preset list,
// schedules, third-party control lists, web-server and CAN-controller pages,
// a DSP module's third-party control list and graph settings; each read
// through its container's child loop, saved, read again and saved until the
// text settles (which it must after one round), then taken apart again with
// undo-free removals; each schedule entry writes its scheduler line.
//
// Input: an XML document; each child of its root is read by its tag:
// "PROJECT_PRESET_LIST", "SCHEDULER", "THIRD_PARTY_CONTROL", "WEB_SERVER",
// "CAN_CONTROLLER", "DSP_3RDPARTY_LIST" or "EDIT_ATTR" (as a DSP module's).

#include "XFuzzTarget.h"

#include <model/compilable/XDSP3rdPartyControlList.h>
#include <model/compilable/XDSPComponentEditingAttributes.h>
#include <model/container/XCANControllerContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/project/XProjectScheduleComponent.h>

#include <memory>

namespace
{
    KavrelObjectID projectContainersKindOf (const juce::String& tag)
    {
        if (tag == "PROJECT_PRESET_LIST")   return 78100;
        if (tag == "SCHEDULER")             return 78102;
        if (tag == "THIRD_PARTY_CONTROL")   return 78104;
        if (tag == "WEB_SERVER")            return 130014;
        if (tag == "CAN_CONTROLLER")        return 130025;
        if (tag == "DSP_3RDPARTY_LIST")     return 230003;
        if (tag == "EDIT_ATTR")             return 231002;
        return XOBJECT_ID_NONE;
    }

    bool projectContainersLoad (XBaseObject& object, juce::XmlElement& element)
    {
        if (auto* attributes = dynamic_cast<XComponentEditingAttributes*> (&object))
            return attributes->XloadXMLAttribute (&element);

        return object.XloadXML (&element);
    }

    juce::String projectContainersSaved (XBaseObject& object)
    {
        juce::MemoryOutputStream out;
        XfuzzCheck (object.XupdateXML (&out, true, false, false), "writing a project list to memory failed");
        XfuzzCheckReadsBack (out, "a saved project list does not read back as XML");
        return out.toUTF8();
    }

    juce::String projectContainersSavedAgain (const juce::String& text, KavrelObjectID kind)
    {
        const auto element = XfuzzParseXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        XfuzzCheck (element != nullptr, "a saved project list does not read back as XML");

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind, nullptr, nullptr));
        XfuzzCheck (object != nullptr, "the factory cannot make a project list it made before");
        XfuzzCheck (projectContainersLoad (*object, *element), "a saved project list does not load again");
        return projectContainersSaved (*object);
    }
}

KAVREL_FUZZ_TARGET (ProjectContainers)
{
    XFuzzScope scope;
    XBaseContainer::XregisterClasses();

    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    for (auto* child : root->getChildIterator())
    {
        const auto kind = projectContainersKindOf (child->getTagName());

        if (kind == XOBJECT_ID_NONE)
            continue;

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind, nullptr, nullptr));

        if (object == nullptr || ! projectContainersLoad (*object, *child))
            continue;

        const auto first = projectContainersSaved (*object);
        const auto second = projectContainersSavedAgain (first, kind);
        XfuzzCheck (projectContainersSavedAgain (second, kind) == second, "a saved project list saves differently after loading");

        if (auto* schedule = dynamic_cast<XProjectScheduleContainer*> (object.get()))
        {
            for (auto* entry : schedule->children)
            {
                juce::MemoryOutputStream line;
                XfuzzCheck (dynamic_cast<XProjectScheduleComponent*> (entry)->XgenerateScheduleConfigFile (&line),
                            "writing a scheduler line to memory failed");
            }
        }

        if (auto* container = dynamic_cast<XBaseContainer*> (object.get()))
        {
            container->XclearContainer();
            XfuzzCheck (container->children.isEmpty(), "a cleared container keeps children");
        }
    }

    return 0;
}
