/*
 * Creates, clones, loads and saves a DSP processor block with its roles, built-in control device
 * and CAN controller, and serves its property sheet, DXF drawing and label changes. Loading takes
 * the family's part first, then the control device, the association list that depends on it, and
 * the CAN controller. The control device and the CAN controller are owned members beside the
 * ordinary children, so cloning and saving handle them explicitly. A role change from the sheet
 * goes through the project, where other processors give the role up before this one takes it.
 */
#include "XPelmorDSPDevice.h"

#include <model/component/XComponentPrompt.h>
#include <model/component/XComponentXML.h>
#include <model/container/XCANControllerContainer.h>
#include <model/container/XContainerEditors.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XDSPDeviceDesignFile.h>
#include <model/devices/XDeviceSchematics.h>
#include <model/panel/XControlPanelContainer.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <export/XDxfDocWriter.h>

#include "XPelmorNumberList.h"

// The constructor passes this array together with its length, so a tag added here needs the count
// there raised as well.
const juce::String XPelmorDSPDevice::C_allowedXMLNode[1] = { "SCHEMATIC" };
const juce::String XPelmorDSPDevice::C_elementName ("PELMOR_DSP_DEVICE");
// The option tags hold the text as it stands in the file up to the opening quote, not the bare
// attribute name, so the writers can put them straight into the stream. Where a bare name is
// needed, XnameOfTag takes it out again.
const juce::String XPelmorDSPDevice::C_webOptionTag (XComponentXML::XmakeTag ("WEB_OPTION"));
const juce::String XPelmorDSPDevice::C_scheduleOptionTag (XComponentXML::XmakeTag ("SCHEDULE_OPTION"));
const juce::String XPelmorDSPDevice::C_controllerOptionTag (XComponentXML::XmakeTag ("CONTROLLER_OPTION"));
const juce::String XPelmorDSPDevice::C_glivenAssocTag (XComponentXML::XmakeTag ("GLIVEN_ID"));
const juce::String XPelmorDSPDevice::C_dxfControllerText ("Project Controller");
const juce::String XPelmorDSPDevice::C_dxfSchedulerText ("Project Scheduler");
const juce::String XPelmorDSPDevice::C_dxfCANControllerText ("CAN Bus Controller");

namespace
{
    constexpr int labelEnableAsMaster = 721, labelDisable = 269;
    constexpr int pelmorDSPDeviceLabelWarningTitle = 341, pelmorDSPDeviceLabelOk = 79, pelmorDSPDeviceLabelCancel = 80, pelmorDSPDeviceLabelYes = 81, pelmorDSPDeviceLabelNo = 82;
    constexpr int messageSiteManagerHasScheduler = 286, messageSchedulerElsewhere = 282, messageControllerElsewhere = 283;
    // Stands for a missing object id attribute when a control device element is read.
    constexpr KavrelObjectID noObject = 9999999;

    /** The label text of a row as the sheet shows it; English when no prompt answers. */
    juce::String roleLabel (int row)
    {
        // The property sheet offers these texts as choices and XupdatePropertyAttributes compares
        // the chosen text with them again, so both sides must get their labels from this function.
        const auto text = XComponentPrompt::XlabelText (row);

        if (text.isNotEmpty())
            return text;

        return row == labelEnableAsMaster ? "Enable as Master" : "Disable";
    }

    /** Points every page of a control device at the processor that holds it. */
    void retargetPages (XPelmorControlDevice& controlDevice, juce::uint16 processorID)
    {
        // Pages carry the id of the processor they control. Whenever they arrive from another
        // device or from a file, they must be pointed at the new holder, or they would go on
        // addressing the old id.
        for (auto* child : controlDevice.children)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                page->XupdatePelmorControlObjectTargetDeviceID (processorID, 0);
    }
}

//==============================================================================
XPelmorDSPDevice::XPelmorDSPDevice (XPhysicalDevice* device)
    : XOstrevinDevice (device)
{
    compWidth = C_blockWidth;
    compHeight = C_blockHeight;
    XsetAllowedTags (C_allowedXMLNode, 1);
}

// The destructor has to be defined in this file: the header only forward-declares
// XCANControllerContainer, and a unique_ptr needs the complete type to delete it.
XPelmorDSPDevice::~XPelmorDSPDevice()
{
    ownControlDevice.reset();
    canController.reset();
}

bool XPelmorDSPDevice::xhasCAN() const
{
    // A device without a definition counts as having no CAN bus, so the callers need no null
    // check.
    const auto* device = XgetDeviceDefinition();
    return device != nullptr && device->XhasCapability (XPelmorDeviceDefinition::XCAP_CAN);
}

std::unique_ptr<XCANControllerContainer> XPelmorDSPDevice::xmakeCANController()
{
    auto controller = std::make_unique<XCANControllerContainer>();
    // The id and the owner are in place before the initialisation runs, while guiObjectID is set
    // after it so that no value left there by the initialisation survives.
    controller->objectID = C_canControllerObjectID;
    controller->owner = this;
    controller->XobjectInitialize();
    controller->guiObjectID = XOBJECT_ID_NONE;
    return controller;
}

void XPelmorDSPDevice::XobjectInitialize()
{
    // Own state is emptied before the family's initialisation, and the CAN controller is made
    // after it, when the definition is asked for the capability.
    webRole = schedulerRole = controllerRole = false;
    newlyCreated = true;
    associatedIDs.clearQuick();
    associatedDevices.clearQuick();
    ownControlDevice.reset();
    canController.reset();
    XOstrevinDevice::XobjectInitialize();

    if (xhasCAN())
        canController = xmakeCANController();
}

void XPelmorDSPDevice::XobjectClone (XBaseObject* target, bool deep)
{
    // The family's part is copied before the type is checked, so a target of another class still
    // receives that part; the rest is then skipped with a log entry.
    XOstrevinDevice::XobjectClone (target, deep);
    auto* other = dynamic_cast<XPelmorDSPDevice*> (target);

    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XobjectClone: Invalid object type!");
        return;
    }

    other->webRole = webRole;
    other->schedulerRole = schedulerRole;
    other->controllerRole = controllerRole;
    other->ownControlDevice.reset();
    other->canController.reset();

    if (ownControlDevice != nullptr)
    {
        // The copy is made from the source's object id, so it is of the same kind as the original.
        // Until the cast succeeds the object belongs to made, which deletes it if it turns out to
        // be something else.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (ownControlDevice->objectID, other, nullptr));

        if (auto* copy = dynamic_cast<XPelmorControlDevice*> (made.get()))
        {
            made.release();
            other->ownControlDevice.reset (copy);
            ownControlDevice->XobjectClone (copy, true);
            // The cloned pages still name the source processor. If the source is device 3 and the
            // copy device 7, they are changed from 3 to 7 here.
            retargetPages (*copy, other->componentID);
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XobjectClone: Cannot create the built-in control device");
        }
    }

    // Must follow the copy of the control device, because the entry 65535 depends on whether the
    // target now has one.
    other->xaddDefaultControlDeviceToAssociateList();

    // The association lists hold raw pointers found by id, so the processors of this device's
    // project look theirs up again after the clone.
    if (auto* project = XBaseObject::XfindSelfOrOwner<XProjectContainer> (this))
        for (auto* child : project->children)
            if (auto* processor = dynamic_cast<XPelmorDSPDevice*> (child))
                processor->XreGenerateAssociatedControlDeviceObject();

    // The target gets a controller of its own whenever this model has a CAN bus, even if this
    // device holds none at the moment; in that case it stays as initialised.
    if (xhasCAN())
    {
        other->canController = other->xmakeCANController();

        if (canController != nullptr)
            canController->XobjectClone (other->canController.get(), true);
    }
}

void XPelmorDSPDevice::XcontainerClone (XBaseContainer* target)
{
    XOstrevinDevice::XcontainerClone (target);
    auto* other = dynamic_cast<XPelmorDSPDevice*> (target);

    // Copies contents between two existing control devices and creates none, so nothing happens
    // unless both sides already have one.
    if (other != nullptr && ownControlDevice != nullptr && other->ownControlDevice != nullptr)
        ownControlDevice->XcontainerClone (other->ownControlDevice.get());
}

//==============================================================================
bool XPelmorDSPDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    XOstrevinDevice::XloadXMLAttribute (element);

    webRole = XComponentXML::XreadFlag (element, C_webOptionTag);
    schedulerRole = XComponentXML::XreadFlag (element, C_scheduleOptionTag);
    controllerRole = XComponentXML::XreadFlag (element, C_controllerOptionTag);

    // Emptied first so that reading into a device already in use does not append to its old ids. A
    // stored text of "3 7" gives the ids 3 and 7.
    associatedIDs.clearQuick();

    for (auto id : XPelmorNumberList::XreadInts (XComponentXML::XreadText (element, C_glivenAssocTag, {})))
        associatedIDs.add ((juce::uint16) id);

    // A device read from a file is no longer new, which is what XisNewDevice reports.
    newlyCreated = false;
    return true;
}

bool XPelmorDSPDevice::XloadXML (juce::XmlElement* element)
{
    // The family's reading binds the stored box as well.
    if (! XOstrevinDevice::XloadXML (element))
        return false;

    // Counts over the schematics, so it has to wait until the family's reading has created them.
    XrecountThirdPartyConfigurations();

    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (XPelmorControlDevice::C_elementName))
            continue;

        const auto kind = (KavrelObjectID) child->getIntAttribute (XComponentXML::XnameOfTag (C_objectIDTag), (int) noObject);

        if (! xadoptControlDevice (kind, *child))
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XloadXML: Cannot read the built-in control device");
            return false;
        }

        // The first control device element is the one used; later ones are ignored.
        break;
    }

    // The saved list leaves out 65535, so the entry is restored here, once it is known whether a
    // control device was read. With one present, ids 3 and 7 become 65535, 3, 7.
    xaddDefaultControlDeviceToAssociateList();
    // A controller made at initialisation is dropped. If the file has no CAN element the member
    // stays null, even for a CAN model, so users of canController must allow for null.
    canController.reset();

    if (xhasCAN())
    {
        for (auto* child : element->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (XCANControllerContainer::C_elementName))
                continue;

            canController = xmakeCANController();

            if (! canController->XloadXML (child))
            {
                XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XloadXML: Cannot read the CAN controller");
                return false;
            }
        }
    }

    return true;
}

bool XPelmorDSPDevice::xadoptControlDevice (KavrelObjectID kind, juce::XmlElement& element)
{
    // The new object stays with made until it has been read completely. A failure therefore
    // deletes it and leaves the present built-in control device as it was.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (kind, this, nullptr));
    auto* controlDevice = dynamic_cast<XPelmorControlDevice*> (made.get());

    if (controlDevice == nullptr || ! controlDevice->XloadXML (&element))
        return false;

    // Ownership passes from made to the member; without the release both would delete the same
    // object.
    made.release();
    ownControlDevice.reset (controlDevice);
    retargetPages (*controlDevice, componentID);
    return true;
}

//==============================================================================
bool XPelmorDSPDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The chain stops at the first failed write, and its order is the order of the parts in the
    // file. The opening tag is left without its closing bracket because the attributes still
    // follow. An absent control device or CAN controller counts as written.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XCardConnectivityComponent::XupdateXML (stream, full, second, third)
        && (ownControlDevice == nullptr || ownControlDevice->XupdateXML (stream, full, second, third))
        && (canController == nullptr || ! xhasCAN() || canController->XupdateXML (stream, full, second, third))
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XPelmorDSPDevice::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XOstrevinDevice::XupdateXMLAttribute (stream, second, third))
        return false;

    // A role that is not held writes nothing, and the missing attribute reads back as false.
    if ((webRole && ! XComponentXML::XwriteFlag (stream, C_webOptionTag))
        || (schedulerRole && ! XComponentXML::XwriteFlag (stream, C_scheduleOptionTag))
        || (controllerRole && ! XComponentXML::XwriteFlag (stream, C_controllerOptionTag)))
        return false;

    juce::Array<juce::uint16> listed;

    // 65535 is no real component id and is put back on loading, so it is kept out of the file:
    // 65535, 3, 7 is saved as 3 and 7.
    for (auto id : associatedIDs)
        if (id != C_ownControlDeviceID)
            listed.add (id);

    // With nothing left to list the attribute is omitted, and that is a success.
    return listed.isEmpty() || XComponentXML::XwriteRaw (stream, C_glivenAssocTag, XPelmorNumberList::XjoinUnsigned (listed));
}

//==============================================================================
bool XPelmorDSPDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XOstrevinDevice::XloadPropertyAttributes (list, editing, dragAndDrop);
    // The rows can be edited only when both flags are set and the device itself is not locked by
    // nonEditable.
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;
    // Choices and values run in parallel, and the rows below rely on index 0 being the enabled
    // text.
    const juce::StringArray choices { roleLabel (labelEnableAsMaster), roleLabel (labelDisable) };
    const juce::Array<int> values { 1, 0 };

    const struct { KavrelPropertyID id; KavrelProjectOptionComponent role; bool held; } rows[] = {
        { KPROP_PROJECT_SCHEDULER, XPROJECT_OPTION_SCHEDULER, schedulerRole },
        { KPROP_PROJECT_CONTROLLER, XPROJECT_OPTION_CONTROLLER, controllerRole },
    };

    for (const auto& row : rows)
    {
        if (! XisProjectRoleSupported (row.role))
            continue;

        // The row's value is the label text, not the 1 or 0 from values; the update compares text
        // as well.
        list.XaddPropertyData (row.id, readOnly, juce::var (row.held ? choices[0] : choices[1]));
        list.XsetPropertyOptions (row.id, choices, values);
    }

    return true;
}

bool XPelmorDSPDevice::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The card rows get the first chance; an id they accept never reaches the role handling.
    if (XCardConnectivityComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KPROP_PROJECT_SCHEDULER && id != KPROP_PROJECT_CONTROLLER)
        return false;

    // Text other than the enabling label switches the role off.
    const bool held = value.toString() == roleLabel (labelEnableAsMaster);
    return XsetRoleFromSheet (id == KPROP_PROJECT_SCHEDULER ? XPROJECT_OPTION_SCHEDULER : XPROJECT_OPTION_CONTROLLER, held);
}

//==============================================================================
bool XPelmorDSPDevice::XgetProjectRole (KavrelProjectOptionComponent role)
{
    // Roles other than scheduler and controller answer false here, and the setter below ignores
    // them; webRole is not reached through either.
    return role == XPROJECT_OPTION_SCHEDULER ? schedulerRole : role == XPROJECT_OPTION_CONTROLLER && controllerRole;
}

void XPelmorDSPDevice::XsetProjectRole (KavrelProjectOptionComponent role, bool held)
{
    if (role == XPROJECT_OPTION_SCHEDULER)
        schedulerRole = held;
    else if (role == XPROJECT_OPTION_CONTROLLER)
        controllerRole = held;
}

bool XPelmorDSPDevice::XisProjectRoleSupported (KavrelProjectOptionComponent role)
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
        return false;

    return device->XhasCapability (role == XPROJECT_OPTION_SCHEDULER ? XPelmorDeviceDefinition::XCAP_SCHEDULER
                                                                     : XPelmorDeviceDefinition::XCAP_CONTROLLER);
}

bool XPelmorDSPDevice::XsetRoleFromSheet (KavrelProjectOptionComponent role, bool held)
{
    // False means nothing was changed. This test also ensures that a holder found further down is
    // some other device.
    if (held == XgetProjectRole (role))
        return false;

    auto* project = XBaseObject::XfindSelfOrOwner<XProjectContainer> (owner);

    if (project == nullptr)
        return false;

    // Switching a role off cannot create a second holder, so it skips the checks and questions.
    if (held)
    {
        XComponentPromptBox box;
        box.kind = XComponentPromptBox::XWARNING;
        box.titleRow = pelmorDSPDeviceLabelWarningTitle;
        box.firstButtonRow = pelmorDSPDeviceLabelOk;
        box.secondButtonRow = pelmorDSPDeviceLabelCancel;

        // Comes before the question about another holder, because a site manager rules the
        // scheduler out whatever the user would answer.
        if (role == XPROJECT_OPTION_SCHEDULER && project->XcheckSiteManagerDeviceExists())
        {
            box.messageRow = messageSiteManagerHasScheduler;
            XComponentPrompt::XshowBox (box);
            return false;
        }

        if (project->XcheckProjectOptionComponentExists (role))
        {
            box.kind = XComponentPromptBox::XQUESTION;
            box.firstButtonRow = pelmorDSPDeviceLabelYes;
            box.secondButtonRow = pelmorDSPDeviceLabelNo;
            box.messageRow = role == XPROJECT_OPTION_SCHEDULER ? messageSchedulerElsewhere : messageControllerElsewhere;

            if (! XComponentPrompt::XshowBox (box))
                return false;
        }

        // Every other holder among the project's processors gives the role up, not just the first.
        // XsetProjectRole is used directly so that no further prompts appear, and each changed
        // device is marked as modified itself.
        for (auto* child : project->children)
            if (auto* processor = dynamic_cast<XPelmorDSPDevice*> (child);
                processor != nullptr && processor != this && processor->XgetProjectRole (role))
            {
                processor->XsetProjectRole (role, false);
                processor->XpropagateParentModifiedState (true);
            }
    }

    // Reached only after the other processors have let go, so the project does not end up with two
    // of them holding the role.
    XsetProjectRole (role, held);
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XPelmorDSPDevice::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                           juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    XOstrevinDevice::XprintDXFAttribute (stream, origin, extent, handle, colour);
    const auto* device = XgetDeviceDefinition();

    // Without a definition or an origin the role boxes are left out, but the drawing still counts
    // as done.
    if (device == nullptr || origin == nullptr)
        return true;

    // Centres the box on the block: with a width of 250 and a box of 90 it starts (250 - 90) / 2 =
    // 80 units from the block's left edge.
    const int x = compX + origin->x + (compWidth - C_roleBoxWidth) / 2;
    // Screen y grows downwards and drawing y upwards, so the block's foot is subtracted from the
    // origin. With origin y 1000, compY 200 and height 120 the foot lies at 680.
    const int y0 = origin->y - (compY + compHeight);

    auto drawBox = [&] (int y, const juce::String& text)
    {
        const juce::Point<int> corner (x, y);
        XDxfDocWriter::XwriteFillRectangle (stream, handle, corner, C_roleBoxWidth, C_roleBoxHeight, C_roleBoxCorner,
                                            C_roleBoxColour);
        XDxfDocWriter::XwriteString (stream, handle, text, corner, C_roleBoxWidth, C_roleBoxHeight, 5.0f,
                                     XDXF_ALIGN_MIDDLE_CENTRE, C_roleTextColour);
    };

    // The boxes stack upwards from the block's foot in the order the block's
    // buttons stack on screen: controller, scheduler, CAN bus controller.
    int drawn = 0;

    auto drawNext = [&] (const juce::String& text)
    {
        // The step is 46 - 29 = 17, so the boxes sit at y0 + 29, y0 + 46 and y0 + 63. With a
        // height of 15 that leaves a gap of 2. Counting only drawn boxes closes the space of a
        // role that is not held.
        drawBox (y0 + C_roleBoxFirstOffset + drawn * (C_roleBoxSecondOffset - C_roleBoxFirstOffset), text);
        ++drawn;
    };

    if (device->XhasCapability (XPelmorDeviceDefinition::XCAP_CONTROLLER) && controllerRole)
        drawNext (C_dxfControllerText);

    if (device->XhasCapability (XPelmorDeviceDefinition::XCAP_SCHEDULER) && schedulerRole)
        drawNext (C_dxfSchedulerText);

    // Depends on the model alone, as there is no role to switch for the CAN bus; with neither role
    // held this box takes the first place.
    if (device->XhasCapability (XPelmorDeviceDefinition::XCAP_CAN))
        drawNext (C_dxfCANControllerText);

    return true;
}

bool XPelmorDSPDevice::XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message)
{
    return XDeviceSchematics (children).Xvalidate (this, status, message);
}

bool XPelmorDSPDevice::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                            juce::Array<XBaseObject*>& editors)
{
    return XDSPDeviceDesignFile::XcreateSchematicEditor ("XPelmorDSPDevice", XgetFirstSchematic(), editorOwner, panelType,
                                                         editors);
}

XBaseObject* XPelmorDSPDevice::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    return XDSPDeviceDesignFile::XcreateSchematicEditorForChild ("XPelmorDSPDevice", children, editorOwner, child);
}

//==============================================================================
bool XPelmorDSPDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* source, XComponent*, bool byKind,
                                                                 juce::String& label)
{
    // When no point matches, listeners are not notified and the caller learns of it through false.
    if (! XDSPDeviceDesignFile::XrelabelPoint (inputPoints, outputPoints, source, byKind, label))
        return false;

    sendChangeMessage();
    return true;
}

bool XPelmorDSPDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* source, XComponent*,
                                                                               juce::String& label)
{
    auto* schematic = XgetFirstSchematic();
    auto* point = dynamic_cast<XIO*> (source);

    // Having no schematic or no IO point leaves nothing to carry over, which is not treated as a
    // failure.
    if (schematic == nullptr || point == nullptr)
        return true;

    // The schematic is given the type, direction and position of the point rather than the point
    // itself, so the position has to be worked out from this device's own lists.
    schematic->XsetPhysicalIOCardModulePointLabel (point->ioPointType, point->ioInOut,
        XDSPDeviceDesignFile::XpositionAmongLikePoints (inputPoints, outputPoints, *point), label);
    return true;
}

bool XPelmorDSPDevice::XpropagateChildModifiedState (bool modifiedState)
{
    XOstrevinDevice::XpropagateChildModifiedState (modifiedState);

    // The family's propagation knows nothing of this member, so the control device has to be told
    // separately.
    if (ownControlDevice != nullptr)
        ownControlDevice->XpropagateChildModifiedState (modifiedState);

    return true;
}

bool XPelmorDSPDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short, juce::String& name)
{
    // The device id passed in is ignored: this processor puts its own componentID into the request
    // on its way up. An owner that is missing or is no component answers false.
    auto* parent = dynamic_cast<XComponent*> (owner);
    return parent != nullptr && parent->XpropagateParentCheck3rdPartyControlConfigNameRequest (componentID, name);
}

int XPelmorDSPDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short)
{
    auto* parent = dynamic_cast<XComponent*> (owner);
    // Without a parent to ask, the count is 0.
    return parent != nullptr ? parent->XpropagateParentCheck3rdPartyControlConfigCountRequest (componentID) : 0;
}

bool XPelmorDSPDevice::XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short, unsigned short moduleID,
                                                                       juce::String& name)
{
    auto* parent = dynamic_cast<XComponent*> (owner);
    // Key and module id pass through unchanged and just the device id is replaced: module 12
    // inside processor 3 goes up as device 3, module 12.
    return parent != nullptr && parent->XpropagateParentSet3rdPartyControlConfigRequest (key, componentID, moduleID, name);
}

bool XPelmorDSPDevice::XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short, unsigned short moduleID)
{
    auto* parent = dynamic_cast<XComponent*> (owner);
    // Must name the device in the same way as the set request above, so that both refer to the
    // same entry.
    return parent != nullptr && parent->XpropagateParentRemove3rdPartyControlConfigRequest (key, componentID, moduleID);
}
