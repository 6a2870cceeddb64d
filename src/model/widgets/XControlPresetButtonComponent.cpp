#include "XControlPresetButtonComponent.h"
#include <model/component/XWebAppend.h>
#include "XControlWidgetRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <model/component/XComponentXML.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XProjectContainer.h>

const juce::String XControlPresetButtonComponent::C_presetButtonNameTag (XComponentXML::XmakeTag ("PRESET_NAME"));
const juce::String XControlPresetButtonComponent::C_presetButtonIDTag (XComponentXML::XmakeTag ("PRESET_ID"));

namespace
{
    constexpr int controlPresetButtonComponentDefaultWidth = 80;
    constexpr int controlPresetButtonComponentDefaultHeight = 40;
}

//==============================================================================
XControlPresetButtonComponent::~XControlPresetButtonComponent()
{
    XleavePresetContainer();
}

XProjectContainer* XControlPresetButtonComponent::xfindProject()
{
    XBaseObject* current = this;

    for (;;)
    {
        if (auto* project = dynamic_cast<XProjectContainer*> (current))
            return project;

        auto* next = current->owner;

        if (next == nullptr || (dynamic_cast<XProjectContainer*> (next) == nullptr && dynamic_cast<XComponent*> (next) == nullptr))
            return nullptr;

        current = next;
    }
}

void XControlPresetButtonComponent::XleavePresetContainer()
{
    if (presetContainer == nullptr)
        return;

    presetContainer->XremovePresetListener (this);
    presetContainer->XremoveDestroyedListener (this);
    presetContainer = nullptr;
}

//==============================================================================
void XControlPresetButtonComponent::XobjectInitialize()
{
    presetName.clear();
    presetID = C_defaultPresetID;

    XControlBaseComponent::XobjectInitialize();

    sendUnchanged = true;
    onlineReady = false;
    compWidth = controlPresetButtonComponentDefaultWidth;
    compHeight = controlPresetButtonComponentDefaultHeight;

    XleavePresetContainer();

    auto* project = xfindProject();

    if (project == nullptr || project->presetContainer == nullptr)
        return;

    presetContainer = project->presetContainer.get();
    presetContainer->XaddPresetListener (this);
    // Told when the container goes first, so the button never reaches a freed list.
    presetContainer->XaddDestroyedListener (this);
}

void XControlPresetButtonComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* button = XControlWidgetRules::XcloneTarget<XControlPresetButtonComponent> (target, "XControlPresetButtonComponent::XobjectClone: Invalid object type!");

    if (button == nullptr)
        return;

    button->presetName = presetName;
    button->presetID = presetID;
}

bool XControlPresetButtonComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    presetName = XComponentXML::XreadText (element, C_presetButtonNameTag, {});
    presetID = (juce::uint16) XComponentXML::XreadInt (element, C_presetButtonIDTag, C_defaultPresetID);
    return true;
}

bool XControlPresetButtonComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    return XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm)
        && (presetName.isEmpty() || XComponentXML::XwriteText (stream, C_presetButtonNameTag, presetName))
        && XComponentXML::XwriteRaw (stream, C_presetButtonIDTag, juce::String ((int) presetID));
}

bool XControlPresetButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    for (auto id : { KPROP_UI_MAX_VALUE, KPROP_UI_MIN_VALUE, KPROP_UI_STEP_SIZE })
        list.XremovePropertyData (id);

    return true;
}

//==============================================================================
void XControlPresetButtonComponent::XpresetModified (XBaseObject* sender)
{
    // A button moved out of the project since it joined no longer follows it.
    if (presetContainer != nullptr)
    {
        auto* project = xfindProject();

        if (project == nullptr || project->presetContainer.get() != presetContainer)
        {
            XleavePresetContainer();
            return;
        }
    }

    if (auto* container = dynamic_cast<XProjectPresetContainer*> (sender))
        presetName = container->XgetPresetName (presetID);
    else
        presetName.clear();

    sendChangeMessage();
}

void XControlPresetButtonComponent::XcomponentDestroyedHandler (XBaseObject* object)
{
    if (object != nullptr && object == static_cast<XBaseObject*> (presetContainer))
    {
        // The container is inside its destructor: its lists are not touched.
        presetContainer = nullptr;
        return;
    }

    XControlBaseComponent::XcomponentDestroyedHandler (object);
}

//==============================================================================
bool XControlPresetButtonComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                                       XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // A button that recalls through no parameter cannot work in the browser;
    // it is left off the page rather than failing the whole site.
    if (parameterIDs.isEmpty())
    {
        auto* page = dynamic_cast<XNamedComponent*> (xgetOwnerComponent());
        XLogger::Xlog (XLOG_ERROR, "XControlPresetButtonComponent::XgenerateWebFiles: preset button "
                                   + juce::String ((int) componentID) + " on web page \"" + (page != nullptr ? page->compName : juce::String())
                                   + "\" has no parameter and is left out");
        return true;
    }

    if (js != nullptr)
        XopenWebEntry (*js, objectIndex, "PresetButton");

    if (! XControlBaseComponent::XgenerateWebFiles (html, js, map, pageIndex, objectIndex))
        return false;

    XWebAppend::Xappend (*js, ",\n");

    if (toAllDevices && ! allDeviceIDs.isEmpty())
    {
        juce::StringArray devices;

        for (auto id : allDeviceIDs)
            devices.add (XWebText::XjsDeviceID (id));

        XWebAppend::Xappend (*js, "toAllDevice:true, deviceList:[" + devices.joinIntoString (", ") + "],\n");
    }

    XWebAppend::Xappend (*js, "presetID:" + juce::String ((int) presetID) + ", presetNameString:\"" + XWebText::XjsString (presetName) + "\"\n");
    XWebAppend::Xappend (*js, "\n};\n");

    const auto name = XwebObjectName();
    XWebAppend::Xappend (*html, "   <!-- Preset Button -->\n");
    XWebAppend::Xappend (*html, "   <div class=\"XPresetObject\" id=\"" + name + "_Obj\" >\n");
    XWebAppend::Xappend (*html, "   <div class=\"XPresetNumber\" id=\"" + name + "_Number\"></div>\n");
    XWebAppend::Xappend (*html, "   <div class=\"XPresetName\" id=\"" + name + "_Name\"></div>\n");
    XWebAppend::Xappend (*html, "   <div class=\"XPresetAction\" id=\"" + name + "_Action\"></div>\n   </div>\n");
    return true;
}
