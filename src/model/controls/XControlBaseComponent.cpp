/*
 * Holds the shared state of a control-panel widget and fixes the order of its life steps:
 * defaults, copying, saving, loading, limits, view notification and teardown. The detailed work
 * sits in collaborator objects that are built with a reference to the control, so a method here
 * often settles just how the base class call, the collaborator call and the result follow one
 * another. Loading goes from attributes to bindings to proxies, each stage using what the one
 * before it stored. Teardown cuts the connections to other objects first and deletes the bindings
 * and graph links last.
 */
#include "XControlBaseComponent.h"
#include "XControlBindings.h"
#include "XControlDescriptions.h"
#include "XControlDisplayUnitLink.h"
#include "XControlOfflinePath.h"
#include "XControlOnlinePath.h"
#include "XControlPropertyRows.h"
#include "XControlValueConverter.h"
#include "XControlWebExport.h"
#include "XControlXMLCodec.h"

#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/component/XComponentXML.h>
#include <model/container/XBaseContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/dsp/XCompilableComponent.h>

//==============================================================================
const juce::String XControlBaseComponent::C_controlThirdPartyTag (XComponentXML::XmakeTag ("THIRD_PARTY"));
const juce::String XControlBaseComponent::C_control3rdPartyTag (XComponentXML::XmakeTag ("3RD_PARTY"));
const juce::String XControlBaseComponent::C_controlGenericTag (XComponentXML::XmakeTag ("GENERIC"));
const juce::String XControlBaseComponent::C_controlLuaDriverTag (XComponentXML::XmakeTag ("LUA_DRIVER"));
const juce::String XControlBaseComponent::C_controlHalvercottTag (XComponentXML::XmakeTag ("HALVERCOTT"));
const juce::String XControlBaseComponent::C_controlMaxTag (XComponentXML::XmakeTag ("MAX"));
const juce::String XControlBaseComponent::C_controlMinTag (XComponentXML::XmakeTag ("MIN"));
const juce::String XControlBaseComponent::C_controlStepTag (XComponentXML::XmakeTag ("STEP"));
const juce::String XControlBaseComponent::C_controlTargetTag (XComponentXML::XmakeTag ("VALUE"));
const juce::String XControlBaseComponent::C_nonControlTag (XComponentXML::XmakeTag ("NON_CONTROLLABLE"));
const juce::String XControlBaseComponent::C_onlineDisabledTag (XComponentXML::XmakeTag ("ONLINE_DISABLE"));
const juce::String XControlBaseComponent::C_controlUseAuxTag (XComponentXML::XmakeTag ("USE_AUX"));
const juce::String XControlBaseComponent::C_controlToAllDeviceTag (XComponentXML::XmakeTag ("TO_ALL_DEVICES"));
const juce::String XControlBaseComponent::C_controlDeviceListTag (XComponentXML::XmakeTag ("ALL_DEVICE_ID"));
const juce::String XControlBaseComponent::C_controlDSPTypeListTag (XComponentXML::XmakeTag ("ALL_DSP_TYPE"));
const juce::String XControlBaseComponent::C_controlNetworkDelayTag (XComponentXML::XmakeTag ("NET_DELAY"));
const juce::String XControlBaseComponent::C_controlAlwaysOnlineTag (XComponentXML::XmakeTag ("ALWAYS_ONLINE"));
const juce::String XControlBaseComponent::C_controlDescriptionTag (XComponentXML::XmakeTag ("CTRL_DESC"));
const juce::String XControlBaseComponent::C_controlShowUnitTag (XComponentXML::XmakeTag ("SHOW_UNIT"));

const juce::String XControlBaseComponent::C_ostrevinPresetModuleDefName ("CPU____0");
const juce::String XControlBaseComponent::C_pelmorPresetModuleDefName ("PELCPU_0");
const juce::StringArray XControlBaseComponent::C_emptyStringArray;
const juce::Array<int> XControlBaseComponent::C_emptyValueArray;
const juce::String XControlBaseComponent::C_optionStringTokens (",");
const juce::String XControlBaseComponent::C_optionStringQuotes ("'");
const juce::String XControlBaseComponent::C_elementName ("COMPONENT");

namespace
{
    // Every control's box and the containers that take it when pasted.
    constexpr int controlBaseComponentDefaultWidth = 60;
    constexpr int controlBaseComponentDefaultHeight = 40;
    // The four bits add up to 0xD8 (8 + 16 + 64 + 128). XobjectInitialize ORs them into
    // allowedPasteTargets, so they add to whatever the base class allows.
    constexpr juce::uint32 controlPasteBits = 0x08u | 0x10u | 0x40u | 0x80u;
}

//==============================================================================
XControlBaseComponent::XControlBaseComponent()
    : displayUnitLink (std::make_unique<XControlDisplayUnitLink> (*this)),
      conversions (std::make_unique<XControlValueConverter> (*this, *displayUnitLink)),
      bindingList (std::make_unique<XControlBindings> (*this, *conversions)),
      bindingTexts (std::make_unique<XControlDescriptions> (*this)),
      onlinePath (std::make_unique<XControlOnlinePath> (*this)),
      offlinePath (std::make_unique<XControlOfflinePath> (*this, *bindingList)),
      elementCodec (std::make_unique<XControlXMLCodec> (*this, *bindingList)),
      propertyRowSet (std::make_unique<XControlPropertyRows> (*this, *bindingTexts, *conversions)),
      webExport (std::make_unique<XControlWebExport> (*this))
{
}

// The order matters: links to other controls, proxies and the module are cut while the bindings
// and collaborators still exist. The collaborators themselves are destroyed after this body, when
// the members go.
XControlBaseComponent::~XControlBaseComponent()
{
    displayUnitLink->Xunlink();
    // This function is virtual, but inside a destructor the call resolves to this class's version.
    // A widget that overrides it has to leave its own proxies in its own destructor.
    xdetachAllDSPProxy();
    xdetachOfflineDSPModule();
    lastOfflineModule = nullptr;
    // Both caches are plain pointers to the first binding, which parameterIDs owns. They are
    // nulled before the array is cleared so that neither is left pointing at a deleted binding.
    thirdPartyParameterCache = nullptr;
    genericParameterCache = nullptr;
    parameterIDs.clear();
    parameterKeys.clear();

    for (auto& graph : graphIDs)
        graph.reset();
}

void XControlBaseComponent::XobjectInitialize()
{
    periodicBroadcast = false;
    onlineReady = true;
    onlineDisabled = false;
    controlKind = 1;
    valuePathMode = 1;
    subscribed = false;
    // Bindings and graph links are left alone: a fresh object holds none.
    showUnit = true;
    // These extremes mean "not set". As the largest and smallest limits they drop out of the jmin
    // and jmax in xeffectiveMaximum and xeffectiveMinimum, so the definition's own range applies.
    // The step needs an explicit test in xeffectiveStep instead, because there the larger value
    // wins.
    uiMax = 2147483647;
    uiMin = -2147483647;
    uiStep = 2147483647;
    actionValue = -1;
    description.clear();
    nonControllable = false;
    toAllDevices = false;
    // clearQuick empties the array but keeps its memory; minimiseStorageOverheads then gives the
    // memory back. The same pair is used for the other arrays below.
    allDeviceIDs.clearQuick();
    allDeviceIDs.minimiseStorageOverheads();
    allDSPTypes.clearQuick();
    allDSPTypes.minimiseStorageOverheads();
    sendUnchanged = false;
    // The module and proxy pointers are simply forgotten here, with no detaching. On a control
    // that is already attached, call xdetachOfflineDSPModule and xdetachAllDSPProxy first.
    offlineModule = nullptr;
    proxies.clearQuick();
    proxies.minimiseStorageOverheads();
    displayRawValue = 0;
    displayValue = 0.0;
    roundedDisplayValue = 0.0;
    displayString.clear();
    dspValue = -1;
    toolTipText.clear();
    networkDelay = -1;
    lastOfflineModule = nullptr;
    offlineAttached = false;
    useAux = false;
    alwaysOnline = false;
    parameterDefinition = nullptr;
    thirdPartyParameterCache = nullptr;
    genericParameterCache = nullptr;

    XExpandableComponent::XobjectInitialize();

    // Size and paste bits come after the base initialisation so that they hold whatever the base
    // class sets for them.
    compWidth = controlBaseComponentDefaultWidth;
    compHeight = controlBaseComponentDefaultHeight;
    allowedPasteTargets |= controlPasteBits;
}

//==============================================================================
void XControlBaseComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XDragableComponent::XobjectClone (target, copy);

    // Yields null for a target of another class, with the given text as the error message. The
    // base part has already been copied by then.
    auto* control = XBaseObject::XcloneTarget<XControlBaseComponent> (target, "XControlBaseComponent::XobjectClone: Invalid object type!");

    if (control == nullptr)
        return;

    // Only settings and the last device value are copied here. The listeners, proxies, module
    // pointers, value path mode and display forms of the value belong to the running object and
    // are not carried over by these lines.
    control->periodicBroadcast = periodicBroadcast;
    control->onlineDisabled = onlineDisabled;
    control->controlKind = controlKind;
    control->showUnit = showUnit;
    control->uiMax = uiMax;
    control->uiMin = uiMin;
    control->uiStep = uiStep;
    control->actionValue = actionValue;
    control->description = description;
    control->nonControllable = nonControllable;
    control->toAllDevices = toAllDevices;

    // The target may be this very control. The plain fields above survive being assigned to
    // themselves; the arrays are skipped in that case.
    if (control != this)
    {
        control->allDeviceIDs = allDeviceIDs;
        control->allDSPTypes = allDSPTypes;
    }

    control->sendUnchanged = sendUnchanged;
    control->dspValue = dspValue;
    control->toolTipText = toolTipText;
    control->networkDelay = networkDelay;
    control->offlineAttached = offlineAttached;
    control->useAux = useAux;
    control->alwaysOnline = alwaysOnline;

    // For a self-clone the binding list would be both source and destination, so the copy stops
    // before it.
    if (control == this)
        return;

    bindingList->XcloneInto (*control->bindingList);
}

//==============================================================================
void XControlBaseComponent::XcloneDynamicDisplayNames (XBaseObject* target)
{
    // The test asks for the wider expandable type, not for a control. An expandable target that is
    // no control still receives the names from the base call, and just the range and step below
    // are left out.
    if (dynamic_cast<XExpandableComponent*> (target) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!");
        return;
    }

    XDragableComponent::XcloneDynamicDisplayNames (target);

    if (auto* control = dynamic_cast<XControlBaseComponent*> (target))
    {
        control->uiMax = uiMax;
        control->uiMin = uiMin;
        control->uiStep = uiStep;
    }
}

void XControlBaseComponent::XclearDynamicDisplayNames()
{
    XDragableComponent::XclearDynamicDisplayNames();
    // With the limits unset again, the effective range and step fall back to those of the
    // parameter definition, if there is one.
    uiMax = 2147483647;
    uiMin = -2147483647;
    uiStep = 2147483647;
    actionValue = -1;
}

//==============================================================================
void XControlBaseComponent::XaddControlComponentListener (XControlComponentListener* listener)
{
    XaddListenerOnce (listeners, listener);
}

void XControlBaseComponent::XremoveControlComponentListener (XControlComponentListener* listener)
{
    // A listener that was never added is no error: nothing is removed.
    listeners.removeAllInstancesOf (listener);
}

void XControlBaseComponent::xnotifyValueChanged()
{
    // A view may take itself off the list from inside its call.
    for (int i = listeners.size(); --i >= 0;)
    {
        // Going backwards, a view that removes itself shifts only views already told. The size
        // test covers a call that removes several: with three views, if the call at index 2
        // removes two, the size is 1, index 1 is skipped and index 0 is still told. getUnchecked
        // does no range check of its own.
        if (i < listeners.size())
            listeners.getUnchecked (i)->XcontrolComponentValueChangedHandler (this);
    }

    // Followers come after the control's own views, and are told even when the control has no
    // views.
    displayUnitLink->XnotifyFollowers();
}

void XControlBaseComponent::xnotifyOnlineStatus (bool enabled)
{
    onlinePath->XnotifyOnlineStatus (enabled);
}

//==============================================================================
XProjectContainer* XControlBaseComponent::xgetProject()
{
    // Null both when the control is in no container and when its outermost container is of another
    // type, so callers must test the result.
    return dynamic_cast<XProjectContainer*> (XgetContainerProject());
}

juce::int64 XControlBaseComponent::xeffectiveMaximum() const
{
    // The tighter limit wins, so the widget can narrow the definition's range but not widen it.
    // With a definition maximum of 100, uiMax 50 gives 50, while uiMax 200 or an unset one gives
    // 100. Both sides are cast because jmin needs a single type.
    return parameterDefinition != nullptr ? juce::jmin ((juce::int64) parameterDefinition->XgetMaximum(), (juce::int64) uiMax)
                                          : (juce::int64) uiMax;
}

juce::int64 XControlBaseComponent::xeffectiveMinimum() const
{
    // Mirror image of the maximum: with a definition minimum of -80, uiMin -20 gives -20, while
    // -100 or an unset one gives -80.
    return parameterDefinition != nullptr ? juce::jmax ((juce::int64) parameterDefinition->XgetMinimum(), (juce::int64) uiMin)
                                          : (juce::int64) uiMin;
}

int XControlBaseComponent::xeffectiveStep() const
{
    // Without a definition the result may be 2147483647, which means "no step" and must not be
    // used as an increment.
    if (parameterDefinition == nullptr)
        return uiStep;

    const int definitionStep = parameterDefinition->XgetStep();
    // The widget may make the step coarser but not finer. With a definition step of 5, an unset
    // step or 2 gives 5, and 12 gives 12; it is not rounded to a multiple of 5.
    return (uiStep == 2147483647 || uiStep < definitionStep) ? definitionStep : uiStep;
}

//==============================================================================
bool XControlBaseComponent::XupdateXML (juce::OutputStream* stream, bool first, bool withDefinition, bool olderPanelForm)
{
    // The tag is left open here, because the attributes still have to go inside it. A failure
    // further on returns at once and leaves a partial element in the stream, so the caller has to
    // discard the output on false.
    if (! XXMLUtility::XappendText (stream, "\n<" + C_elementName))
        return false;

    if (! XBaseObject::XupdateXML (stream, false, withDefinition, olderPanelForm))
        return false;

    // The cast looks at the widget's actual class: it succeeds for a widget that is also a
    // container, whose children are then written ahead of the bindings and graph links.
    if (auto* container = dynamic_cast<XBaseContainer*> (this))
        if (! container->XupdateContainerXML (stream, first, withDefinition, olderPanelForm))
            return false;

    if (! elementCodec->XwriteChildren (stream))
        return false;

    return XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XControlBaseComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    if (! XDragableComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm))
        return false;

    return elementCodec->XwriteAttributes (stream, withDefinition);
}

bool XControlBaseComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XDragableComponent::XloadXMLAttribute (element);
    return elementCodec->XreadAttributes (element);
}

bool XControlBaseComponent::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr || ! XSizableComponent::XloadXML (element))
        return false;

    if (! elementCodec->XreadChildren (element))
        return false;

    // Proxies are found through the bindings, so this must follow XreadChildren. Its result is
    // also the result of the load: a binding without a proxy makes it false although the element
    // has been read.
    return xremapAllDSPProxy();
}

//==============================================================================
bool XControlBaseComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XDragableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    propertyRowSet->XaddRows (list, editing, dragAndDrop);
    return true;
}

bool XControlBaseComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The base class gets the edit first, and an id it accepts never reaches the control's own
    // rows. A false from it means "not mine", so the edit is passed on.
    if (XDragableComponent::XupdatePropertyAttributes (id, value))
        return true;

    return propertyRowSet->XapplyEdit (id, value);
}

//==============================================================================
bool XControlBaseComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                               XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    if (! XDragableComponent::XgenerateWebFiles (html, js, map, pageIndex, objectIndex))
        return false;

    // js is dereferenced without a test and must not be null here. The page recorded in map is
    // what XgenerateWebConfigFiles later turns into configuration lines, so the widgets' web files
    // have to be generated before that call.
    webExport->XwriteEntryLines (*js, map, pageIndex);
    return true;
}

bool XControlBaseComponent::XgenerateWebConfigFiles (juce::OutputStream* stream, XWebControlHash& map)
{
    // A null stream counts as success: nothing is written and the records stay in map.
    if (stream != nullptr)
        webExport->XwriteConfigLines (*stream, map);

    return true;
}

void XControlBaseComponent::XopenWebEntry (juce::OutputStream& js, int& objectIndex, const juce::String& type) const
{
    // objectIndex is a reference and moves on with each opened entry, so a widget calls this once
    // per entry and must not advance the index again.
    webExport->XopenEntry (js, objectIndex, type);
}

juce::String XControlBaseComponent::XwebObjectName() const
{
    return webExport->XobjectName();
}

juce::String XControlBaseComponent::XwebValueLines (const juce::String& holderClass, const juce::String& valueClass) const
{
    // The text is returned, not written, so the calling widget decides where in its HTML block it
    // goes.
    return webExport->XvalueLines (holderClass, valueClass);
}

juce::String XControlBaseComponent::XwebTailLines() const
{
    return webExport->XtailLines();
}
