#include "XComponent.h"

#include "XBOMData.h"
#include "XComponentPrompt.h"
#include "XComponentXML.h"

#include <model/container/XProjectContainer.h>
#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/core/XObjectCast.h>
#include <base/parameters/XPropertyDataList.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <algorithm>
#include <atomic>
#include <vector>

const juce::String XComponent::C_blackColourName ("black");
const juce::String XComponent::C_whiteColourName ("white");
const juce::String XComponent::C_darkGreyColourName ("darkslategrey");
const juce::String XComponent::C_limeColourName ("lime");
const juce::String XComponent::C_transparentBlackName ("transparentBlack");
const juce::String XComponent::C_transparentWhiteName ("transparentWhite");
const juce::String XComponent::C_transparentName ("transparent");

const juce::String XComponent::C_componentIDTag (XComponentXML::XmakeTag ("COMP_ID"));
const juce::String XComponent::C_displayOrderTag (XComponentXML::XmakeTag ("DISPLAY_ORDER"));
const juce::String XComponent::C_nonEditTag (XComponentXML::XmakeTag ("NON_EDITABLE"));
const juce::String XComponent::C_overrideModelTag (XComponentXML::XmakeTag ("O_MODEL"));
const juce::String XComponent::C_overrideManufacturerTag (XComponentXML::XmakeTag ("O_MANUFACTURER"));

const juce::String XComponent::C_unknownDescription ("Unknown");

namespace
{
    // The label and message rows of the two boxes the model shows.
    constexpr int componentLabelOk = 79, componentLabelCancel = 80, componentLabelYes = 81, componentLabelNo = 82;
    constexpr int componentLabelPleaseSelect = 85, componentLabelWarningDetected = 341;

    XComponentPromptBox warningBox()
    {
        XComponentPromptBox box;
        box.kind = XComponentPromptBox::XWARNING;
        box.titleRow = componentLabelWarningDetected;
        box.firstButtonRow = componentLabelOk;
        box.secondButtonRow = componentLabelCancel;
        return box;
    }

    /** The project answers the owner requests; until it is a component itself
        no walk can reach it, and this finds nothing. */
    XComponent* asProject (XBaseObject* object)
    {
        return dynamic_cast<XProjectContainer*> (object) != nullptr ? dynamic_cast<XComponent*> (object) : nullptr;
    }
}

//==============================================================================
XComponent::~XComponent()
{
    // A listener may take itself or others off the list while it is told, so
    // the list is searched afresh each step for the last one not told yet.
    std::vector<XComponentDestroyedListener*> told;

    for (;;)
    {
        XComponentDestroyedListener* next = nullptr;

        for (int i = destroyedListeners.size(); --i >= 0;)
        {
            auto* candidate = destroyedListeners.getUnchecked (i);

            if (std::find (told.begin(), told.end(), candidate) == told.end())
            {
                next = candidate;
                break;
            }
        }

        if (next == nullptr)
            break;

        told.push_back (next);
        next->XcomponentDestroyedHandler (this);
    }

    destroyedListeners.clear();
}

//==============================================================================
void XComponent::XobjectInitialize()
{
    definition = XDefinitionLibraryManager::XgetDefinition ((juce::uint32) objectID);
    containerComponent = XgetContainerComponent();
    nonEditable = false;
    modified = false;
    overrideModel.clear();
    overrideManufacturer.clear();
    XBaseObject::XobjectInitialize();
}

void XComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XBaseObject::XobjectClone (target, copy);

    auto* component = XBaseObject::XcloneTarget<XComponent> (target, "XComponent::XobjectClone: Invalid object type!");

    if (component == nullptr)
        return;

    component->definition = definition;
    component->nonEditable = nonEditable;
    component->overrideModel = overrideModel;
    component->overrideManufacturer = overrideManufacturer;
}

bool XComponent::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XComponent::XloadXML: Null element");
        return false;
    }

    return XloadXMLAttribute (element);
}

bool XComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    componentID = (uint16_t) XComponentXML::XreadInt (element, C_componentIDTag, 0);
    displayOrder = XComponentXML::XreadInt (element, C_displayOrderTag, -1);
    nonEditable = XComponentXML::XreadFlag (element, C_nonEditTag);
    overrideModel = XComponentXML::XreadText (element, C_overrideModelTag, {});
    overrideManufacturer = XComponentXML::XreadText (element, C_overrideManufacturerTag, {});
    return true;
}

bool XComponent::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    return XBaseObject::XupdateXML (stream, false, second, third);
}

bool XComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool, bool)
{
    return XBaseObject::XupdateXMLAttribute (stream, false, false)
        && (componentID == 0 || XComponentXML::XwriteInt (stream, C_componentIDTag, componentID))
        && (displayOrder < 0 || XComponentXML::XwriteInt (stream, C_displayOrderTag, displayOrder))
        && (! nonEditable || XComponentXML::XwriteFlag (stream, C_nonEditTag))
        && (overrideModel.isEmpty() || XComponentXML::XwriteText (stream, C_overrideModelTag, overrideModel))
        && (overrideManufacturer.isEmpty() || XComponentXML::XwriteText (stream, C_overrideManufacturerTag, overrideManufacturer));
}

bool XComponent::XloadPropertyAttributes (XPropertyDataList& list, bool, bool)
{
    list.XaddPropertyData (KPROP_ID, true, juce::var ((int) componentID));
    list.XaddPropertyData (KPROP_TYPE, true, juce::var (definition != nullptr ? definition->XgetDescription()
                                                                              : C_unknownDescription));
    return true;
}

bool XComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    juce::String* field = id == KPROP_MANUFACTURER ? &overrideManufacturer
                        : id == KPROP_MODEL_PART   ? &overrideModel
                                                   : nullptr;

    if (field == nullptr)
        return false;

    const auto text = value.toString();

    if (text == *field)
        return false;

    *field = text;
    XpropagateParentModifiedState (true);
    return true;
}

void XComponent::XreMapObjectID (KavrelObjectID newID)
{
    XBaseObject::XreMapObjectID (newID);
    definition = XDefinitionLibraryManager::XgetDefinition ((juce::uint32) newID);
}

//==============================================================================
void XComponent::XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                               bool newItem, int& itemCounter, int& subCounter)
{
    if (bom == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XComponent::XfillBOMList: null bomData");
        added = false;
        return;
    }

    xnumberBOMRow (*bom, addToList, added, list, newItem, itemCounter, subCounter);
}

void XComponent::xnumberBOMRow (XBOMData& bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                                bool newItem, int& itemCounter, int& subCounter)
{
    if (newItem)
        ++itemCounter;
    else
        ++subCounter;

    bom.itemNumber = itemCounter;
    bom.relatedItemNumber = subCounter;

    if (addToList)
    {
        added = true;
        list.add (&bom);
    }
}

//==============================================================================
namespace
{
    std::atomic<juce::uint64> xComponentModifiedMarks { 0 };
}

void XComponent::XsetModifiedFlag (bool m) noexcept
{
    // Only a flag that was clear is counted: one already set was counted when
    // it was set, and an edit sets its component's flag again and again.
    if (m && ! modified)
        xComponentModifiedMarks.fetch_add (1, std::memory_order_relaxed);

    modified = m;
}

juce::uint64 XComponent::XgetModifiedMarks() noexcept
{
    return xComponentModifiedMarks.load (std::memory_order_relaxed);
}

void XComponent::XpropagateParentModifiedState (bool m)
{
    const bool changed = modified != m;
    XsetModifiedFlag (m);

    if (m)
        sendChangeMessage();

    if (changed)
        if (auto* parent = xgetOwnerComponent())
            parent->XpropagateParentModifiedState (m);
}

bool XComponent::XpropagateChildModifiedState (bool m)
{
    const bool changed = modified != m;
    XsetModifiedFlag (m);

    if (m)
        sendChangeMessage();

    return changed;
}

void XComponent::XpropagateToParts (const juce::Array<XBaseObject*>& children, bool m)
{
    for (auto* child : children)
        if (auto* component = XobjectCast<XComponent> (child))
            component->XpropagateChildModifiedState (m);
}

bool XComponent::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceID, juce::String& name)
{
    auto* parent = xgetOwnerComponent();
    return parent != nullptr && parent->XpropagateParentCheck3rdPartyControlConfigNameRequest (deviceID, name);
}

int XComponent::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceID)
{
    auto* parent = xgetOwnerComponent();
    return parent != nullptr ? parent->XpropagateParentCheck3rdPartyControlConfigCountRequest (deviceID) : 0;
}

bool XComponent::XpropagateParentSet3rdPartyControlConfigRequest (int index, unsigned short deviceID,
                                                                  unsigned short configID, juce::String& config)
{
    auto* parent = xgetOwnerComponent();
    return parent != nullptr && parent->XpropagateParentSet3rdPartyControlConfigRequest (index, deviceID, configID, config);
}

bool XComponent::XpropagateParentRemove3rdPartyControlConfigRequest (int index, unsigned short deviceID,
                                                                     unsigned short configID)
{
    auto* parent = xgetOwnerComponent();
    return parent != nullptr && parent->XpropagateParentRemove3rdPartyControlConfigRequest (index, deviceID, configID);
}

bool XComponent::XpropagateParentCheckConfigIPUsedRequest (juce::String& ip, juce::String& name)
{
    auto* parent = xgetOwnerComponent();
    return parent != nullptr && parent->XpropagateParentCheckConfigIPUsedRequest (ip, name);
}

void XComponent::XtriggerSizableComponentDataModelUpdatedCallback()
{
    if (auto* parent = xgetOwnerComponent())
        parent->XtriggerSizableComponentDataModelUpdatedCallback();
}

bool XComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                              juce::String& newLabel, juce::String& message)
{
    auto* parent = xgetOwnerComponent();
    return parent != nullptr
        && parent->XtriggerConnectivityComponentCheckLabelName (propagate, source, requester, newLabel, message);
}

bool XComponent::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* source, XComponent* requester,
                                                           bool flag, juce::String& newLabel)
{
    auto* parent = xgetOwnerComponent();
    return parent != nullptr
        && parent->XtriggerConnectivityComponentLabelChange (propagate, source, requester, flag, newLabel);
}

bool XComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                         XComponent* requester, juce::String& newLabel)
{
    auto* parent = xgetOwnerComponent();
    return parent == nullptr
        || parent->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, source, requester, newLabel);
}

unsigned short XComponent::XgetAssociatedDeviceProjectID()
{
    return containerComponent != nullptr ? containerComponent->XgetAssociatedDeviceProjectID() : 0;
}

void XComponent::XupdateParentContainer (XComponent* container)
{
    containerComponent = container;
}

void XComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    XsetModifiedFlag (true);
    sendChangeMessage();
}

void XComponent::actionListenerCallback (const juce::String& message)
{
    XLogger::Xlog (XLOG_ERROR, "XComponent::actionListenerCallback: Unhandled Action:" + message);
}

//==============================================================================
XComponent* XComponent::XgetContainerProject()
{
    if (auto* project = asProject (this))
        return project;

    for (XComponent* current = this;;)
    {
        auto* parent = current->owner;

        if (parent == nullptr)
            return nullptr;

        if (auto* project = asProject (parent))
            return project;

        current = dynamic_cast<XComponent*> (parent);

        if (current == nullptr)
            return nullptr;
    }
}

void XComponent::XaddDestroyedListener (XComponentDestroyedListener* listener)
{
    XaddListenerOnce (destroyedListeners, listener);
}

void XComponent::XremoveDestroyedListener (XComponentDestroyedListener* listener)
{
    destroyedListeners.removeFirstMatchingValue (listener);
}

XComponent* XComponent::xgetOwnerComponent() const noexcept
{
    return XobjectCast<XComponent> (owner);
}

//==============================================================================
void XComponent::xshowWarningMessage (const juce::String& text)
{
    auto box = warningBox();
    box.message = text;
    XComponentPrompt::XshowBox (box);
}

void XComponent::xshowWarningMessage (int messageRow)
{
    auto box = warningBox();
    box.messageRow = messageRow;
    XComponentPrompt::XshowBox (box);
}

bool XComponent::xshowYesNoMessage (const juce::String& text)
{
    XComponentPromptBox box;
    box.kind = XComponentPromptBox::XQUESTION;
    box.titleRow = componentLabelPleaseSelect;
    box.firstButtonRow = componentLabelYes;
    box.secondButtonRow = componentLabelNo;
    box.message = text;
    return XComponentPrompt::XshowBox (box);
}
