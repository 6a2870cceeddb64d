/*
 * Keeps a project's devices as children and its presets, schedule and control logic as separately
 * owned parts, and carries loading, saving, modified state and project roles across both. A
 * project is read either from a whole tree with XloadXML() or from a file, child by child, with
 * XloadProjectXML(). Both read the devices first and then hand the remaining parts to
 * readProjectParts(), which ends by clearing the modified state. Adding and removing devices also
 * adjusts which processor is scheduler or controller and which control devices the processors
 * refer to.
 */
#include "XProjectContainer.h"
#include "XContainerChildStream.h"
#include "XContainerEditors.h"
#include "XProjectScheduleContainer.h"

#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XComponentXML.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/XLuaDriverCheck.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <model/devices/ostrevin/XOstrevinBaseDevice.h>
#include <model/devices/pelmor/XHalvercottDSPDevice.h>
#include <model/project/XProjectPreset.h>
#include <model/schematic/XSchematicContainer.h>
#include <model/system/XSystemComponent.h>

#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XXMLStreamReader.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

// The plain third-party device writes THIRD_PARTY_DEVICE; without it here a
// project holding one would lose it on the way back in.
const juce::String XProjectContainer::C_allowedXMLNode[C_numAllowedXMLNodes] = {
    "COMPONENT", "OSTREVIN_DEVICE", "QEVPANEL_MINI_DEVICE", "QEVPANEL_TOUCH_DEVICE", "QEVPANEL_PC_DEVICE",
    "OSTREVIN_SITE_MASTER_DEVICE", "DANTE_DEVICE", "GENERIC_DEVICE", "QEVCONSOLE_DEVICE", "PELMOR_DSP_DEVICE",
    "PELMOR_CONTROL_DEVICE", "DRAVO_DEVICE", "PELMOR_ZNB_IO_DEVICE", "ZNB_QUILO_DEVICE", "HALVERCOTT_DSP_DEVICE",
    "THIRD_PARTY_DEVICE"
};

const juce::String XProjectContainer::C_elementName ("PROJECT");
const juce::String XProjectContainer::C_oldPresetTag ("PROJECT_PRESET");
const juce::String XProjectContainer::C_companyNameTag (XComponentXML::XmakeTag ("COMPANY_NAME"));
const juce::String XProjectContainer::C_projectTypeTag (XComponentXML::XmakeTag ("PROJECT_TYPE"));
const juce::String XProjectContainer::C_projectIDTag (XComponentXML::XmakeTag ("PROJECT_ID"));
const juce::String XProjectContainer::C_companyAddressTag (XComponentXML::XmakeTag ("COMPANY_ADDRESS"));
const juce::String XProjectContainer::C_authorTag (XComponentXML::XmakeTag ("AUTHOR"));
const juce::String XProjectContainer::C_descriptionTag (XComponentXML::XmakeTag ("DESC"));
const juce::String XProjectContainer::C_noteTag (XComponentXML::XmakeTag ("NOTE"));
const juce::String XProjectContainer::C_keyTag (XComponentXML::XmakeTag ("KEY"));
const juce::String XProjectContainer::C_powerOnPresetTag (XComponentXML::XmakeTag ("POWERON_PRESET"));
// The project compile passes these two names to XgetDataFile() and writes both files there.
const juce::String XProjectContainer::C_schedulerFileName ("systemScheduler.conf");
const juce::String XProjectContainer::C_controlSchematicFileName ("ProjectControlSchematic.xml");

namespace
{
    // Number of the label that stands for having no power-on preset; XupdatePropertyAttributes()
    // compares the chosen text with it.
    constexpr int labelLastPowerOffValue = 696;

    // The modified state belongs to XComponent, hence the cast; an object of another kind is
    // passed over.
    void markModified (XBaseObject* object)
    {
        if (auto* component = dynamic_cast<XComponent*> (object))
            component->XpropagateParentModifiedState (true);
    }

    /** The children of PROJECT other than devices that its reading takes. */
    bool isProjectPart (const juce::String& tag)
    {
        // XloadProjectXML() sets aside the children named here and drops any other that is not an
        // allowed device tag, so a new part of PROJECT has to be added to this list to survive
        // loading. Case is ignored, as in the reading below.
        for (auto* name : { &XProjectPresetContainer::C_elementName, &XProjectContainer::C_oldPresetTag,
                            &XProjectScheduleContainer::C_elementName, &XControlSchematicContainer::C_elementName,
                            &XComponentEditingAttributes::C_elementName })
            if (tag.equalsIgnoreCase (*name))
                return true;

        return false;
    }

    /** What a PROJECT element holds besides its devices, read after them as
        a whole tree is read: the presets (the first PROJECT_PRESET_LIST, else
        the old PROJECT_PRESET children), the schedule and the control logic
        (the last of each), then the devices' associated control devices. */
    bool readProjectParts (XProjectContainer& project, juce::XmlElement& element)
    {
        // Files of older versions keep their presets directly under PROJECT.
        juce::XmlElement* list = nullptr;

        for (auto* child : element.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (XProjectPresetContainer::C_elementName))
            {
                list = child;
                break;
            }

        if (list != nullptr)
        {
            if (! project.presetContainer->XloadXML (list))
                return false;
        }
        else
        {
            for (auto* child : element.getChildIterator())
            {
                if (! child->getTagName().equalsIgnoreCase (XProjectContainer::C_oldPresetTag))
                    continue;

                auto preset = std::make_unique<XProjectPreset>();
                // The ID and owner are in place before XobjectInitialize() runs, the same order
                // the constructor uses for the parts it creates.
                preset->objectID = XProjectContainer::C_presetObjectID;
                preset->owner = project.presetContainer.get();
                preset->XobjectInitialize();
                preset->guiObjectID = XOBJECT_ID_NONE;

                if (! preset->XloadXML (child))
                    return false;

                // Ownership passes to the container only once the preset has been read; on the
                // failure above, the unique_ptr still frees it.
                project.presetContainer->XaddChild (preset.release());
            }

            // Done once after the last preset. The power-on preset property offers its choices
            // from the container's option lists, so they have to match the presets just added.
            project.presetContainer->xregeneratePresetOptionNameIDList();
        }

        for (auto* child : element.getChildIterator())
        {
            if (project.scheduleContainer != nullptr && child->getTagName().equalsIgnoreCase (XProjectScheduleContainer::C_elementName))
            {
                // Emptied before each element, so with two schedules in the file the second
                // replaces the first instead of being merged into it. The control logic below
                // works the same way.
                project.scheduleContainer->XclearContainer();

                if (! project.scheduleContainer->XloadXML (child))
                    return false;
            }
            else if (child->getTagName().equalsIgnoreCase (XControlSchematicContainer::C_elementName))
            {
                project.controlSchematic->XclearContainer();

                if (! project.controlSchematic->XloadXML (child))
                    return false;
            }
        }

        // By now all devices are children, so a processor can find a control device that stands
        // after it in the file.
        for (auto* child : project.children)
            if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && device->XisPelmorDSPDevice())
                device->XreGenerateAssociatedControlDeviceObject();

        // Has to stay last: building the parts can raise modified flags, and a project that has
        // just been read should count as unchanged. An earlier return leaves the flags as they
        // are.
        project.XpropagateChildModifiedState (false);
        return true;
    }
}

void XProjectContainer::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();
    factory.XregisterClass ("XProjectContainer", [] (const XObjectExtra&) -> XBaseObject* { return new XProjectContainer(); });
    factory.XregisterClass ("XControlSchematicContainer",
                            [] (const XObjectExtra&) -> XBaseObject* { return new XControlSchematicContainer(); });
}

// The key is JUCE's 64-bit string hash written as a decimal number. Equal passwords give equal
// keys, so two keys can be compared without the password; a different hash would no longer match
// keys made with this one.
juce::String XProjectContainer::XpasswordKey (const juce::String& password)
{
    return juce::String (password.hashCode64());
}

//==============================================================================
XProjectContainer::XProjectContainer()
{
    containerKind = XSELECTION_PROJECT;
    XsetAllowedTags (C_allowedXMLNode, C_numAllowedXMLNodes);

    // The presets, schedule and control logic name the project as their owner but are kept outside
    // children. Code that walks the children therefore misses them and has to visit them
    // separately, as propagation, saving and the destructor do.
    presetContainer = std::make_unique<XProjectPresetContainer>();
    presetContainer->objectID = XProjectPresetContainer::C_objectID;
    presetContainer->owner = this;
    presetContainer->XobjectInitialize();
    presetContainer->guiObjectID = XOBJECT_ID_NONE;
    presetContainer->XaddPresetListener (this);

    // Made through the object factory, unlike the other two parts. If nothing comes back, or an
    // object of another type, scheduleContainer stays null and the unique_ptr frees whatever was
    // created. This is why the schedule is tested for null throughout while the presets and
    // control logic are not.
    std::unique_ptr<XBaseObject> schedule (XBaseObject::XcreateObject (C_scheduleObjectID, this, nullptr));

    if (auto* typed = dynamic_cast<XProjectScheduleContainer*> (schedule.get()))
    {
        // Released before the reset so that two smart pointers do not own the object at once.
        schedule.release();
        scheduleContainer.reset (typed);
    }

    controlSchematic = std::make_unique<XControlSchematicContainer>();
    controlSchematic->objectID = XControlSchematicContainer::C_objectID;
    controlSchematic->owner = this;
    controlSchematic->XobjectInitialize();
    controlSchematic->guiObjectID = XOBJECT_ID_NONE;

    growToFit = true;
    childDrawing = true;
}

XProjectContainer::~XProjectContainer()
{
    // The listener is taken off while the container still exists. The parts are then destroyed
    // here in the body, while the project they point to as owner still has all its members.
    presetContainer->XremovePresetListener (this);
    presetContainer.reset();
    scheduleContainer.reset();
    controlSchematic.reset();
}

// The first matching type decides, so the order of the casts matters for a block that fits more
// than one. Blocks of other kinds are left untouched.
void XProjectContainer::XprepareToPlace (XSizableComponent& block)
{
    // A processor's design comes with it; a console's points would otherwise
    // first be laid out when the saved project is opened again.
    if (auto* pelmor = dynamic_cast<XPelmorBaseDevice*> (&block))
    {
        pelmor->XreConstructIOPointsFromDefinition();

        // Only a processor without children gets the default design; one that already brings its
        // own, such as a copy, keeps it.
        if (pelmor->children.isEmpty())
            pelmor->XcreateDefaultChild();
    }
    else if (auto* halvercott = dynamic_cast<XHalvercottBasedDevice*> (&block))
    {
        if (halvercott->children.isEmpty())
            halvercott->XcreateDefaultChild();
    }
    else if (auto* ostrevin = dynamic_cast<XOstrevinBaseDevice*> (&block))
    {
        ostrevin->XreConstructIOPointsFromDefinition();
    }
    else if (auto* system = dynamic_cast<XSystemComponent*> (&block))
    {
        system->XreConstructIOPointsFromDefinition();
    }
}

// Milliseconds since 1970 as decimal text, so two calls within the same millisecond give the same
// ID.
void XProjectContainer::XreGenerateProjectID()
{
    projectID = juce::String (juce::Time::currentTimeMillis());
}

//==============================================================================
bool XProjectContainer::XpropagateChildModifiedState (bool isModified)
{
    // Taken before the walk: a flag set elsewhere while it runs counts as set
    // after it.
    const auto marks = XComponent::XgetModifiedMarks();

    XNamedContainer::XpropagateChildModifiedState (isModified);

    // The base walk covers the project and its children; the three parts held beside them need
    // their own calls.
    presetContainer->XpropagateChildModifiedState (isModified);

    if (scheduleContainer != nullptr)
        scheduleContainer->XpropagateChildModifiedState (isModified);

    controlSchematic->XpropagateChildModifiedState (isModified);

    // Clearing remembers the mark count from before the walk; setting forgets it, so
    // XisStillClear() is false until the next clearing.
    if (isModified)
        clearedAtMarks.reset();
    else
        clearedAtMarks = marks;

    return true;
}

// True if nothing has been marked since the last clearing. If the count was 41 when the walk began
// and a component was marked during it, 41 is compared with 42 and the answer is false. The count
// is shared by all components, so a mark outside this project also gives false: the answer may err
// towards modified, not towards clear.
bool XProjectContainer::XisStillClear() const noexcept
{
    return clearedAtMarks.has_value() && *clearedAtMarks == XComponent::XgetModifiedMarks();
}

// Gives a new processor the roles that nobody holds yet. The first one in an empty project becomes
// both scheduler and controller if it supports them, and a second one becomes neither. A device
// that is not new, such as one read from a file, keeps the roles it came with.
void XProjectContainer::XaddChild (XBaseObject* child)
{
    XDocumentContainer::XaddChild (child);

    auto* added = dynamic_cast<XBaseDevice*> (child);

    if (added == nullptr)
        return;

    // The added device is already among the children at this point and has to be left out, or a
    // role it brought along would count as taken.
    auto someProcessorHolds = [this, added] (KavrelProjectOptionComponent role)
    {
        for (auto* other : children)
            if (auto* device = dynamic_cast<XBaseDevice*> (other); device != nullptr && device != added
                && device->XisPelmorDSPDevice() && device->XgetProjectRole (role))
                return true;

        return false;
    };

    if (added->XisPelmorDSPDevice() && added->XisNewDevice())
    {
        // A site manager in the project rules out a processor as scheduler but has no bearing on
        // the controller role.
        const bool scheduler = added->XisProjectRoleSupported (XPROJECT_OPTION_SCHEDULER)
                            && ! someProcessorHolds (XPROJECT_OPTION_SCHEDULER)
                            && ! XcheckSiteManagerDeviceExists();
        // Set even when false, which clears a role the device may have carried over from where it
        // was copied.
        added->XsetProjectRole (XPROJECT_OPTION_SCHEDULER, scheduler);
        markModified (child);

        const bool controller = added->XisProjectRoleSupported (XPROJECT_OPTION_CONTROLLER)
                             && ! someProcessorHolds (XPROJECT_OPTION_CONTROLLER);
        added->XsetProjectRole (XPROJECT_OPTION_CONTROLLER, controller);
        markModified (child);
    }
    else if (added->XisSiteManagerDevice())
    {
        // The older line's site manager runs the schedule of the whole site.
        for (auto* other : children)
            if (auto* device = dynamic_cast<XBaseDevice*> (other); device != nullptr && device->XisPelmorDSPDevice()
                && device->XgetProjectRole (XPROJECT_OPTION_SCHEDULER))
            {
                device->XsetProjectRole (XPROJECT_OPTION_SCHEDULER, false);
                markModified (other);
            }
    }
}

void XProjectContainer::XremoveChild (XBaseObject* child)
{
    // The processors drop their references before the base class removes the control device, while
    // the pointer is certainly still valid. Doing it afterwards could leave them referring to a
    // device that is gone.
    if (auto* removed = dynamic_cast<XBaseDevice*> (child); removed != nullptr && removed->XisPelmorControlDevice())
        for (auto* other : children)
            if (auto* device = dynamic_cast<XBaseDevice*> (other); device != nullptr && device->XisPelmorDSPDevice())
                device->XremoveAssoicatedControlDevice (removed);

    XDocumentContainer::XremoveChild (child);
}

XBaseObject* XProjectContainer::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    // Only a direct child of the project gets an editor; a device nested deeper is refused like an
    // unknown one.
    if (child == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return XContainerEditors::XcreateEditor (C_editorObjectID, editorOwner, xgetContainerObject(),
                                             "XProjectContainer->XcreateObjectEditorForChild");
}

//==============================================================================
bool XProjectContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XDocumentContainer::XloadPropertyAttributes (list, editing, dragAndDrop);

    // The power-on preset is offered for projects of type 1 only; the others show just the
    // document's properties.
    if (projectType != 1)
        return true;

    // Editable only when editing and dragAndDrop are both true and the project is not locked by
    // nonEditable. With editing true and dragAndDrop false, the value is shown read-only.
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;
    list.XaddPropertyData (C_powerOnPresetProperty, readOnly, presetContainer->XgetPresetName (powerOnPreset));
    list.XsetPropertyOptions (C_powerOnPresetProperty, presetContainer->optionNames, presetContainer->optionValues);
    return true;
}

bool XProjectContainer::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (id != C_powerOnPresetProperty)
        return XDocumentContainer::XupdatePropertyAttributes (id, value);

    const auto text = value.toString();
    // Stays in force for the label text and also for a name that matches no preset. Of two presets
    // with the same name, the first one is taken.
    uint16_t selected = C_noPowerOnPreset;

    if (text != XUtility::XgetLabel (labelLastPowerOffValue, "Last Power Off Value"))
    {
        for (auto* child : presetContainer->children)
            if (auto* preset = dynamic_cast<XProjectPreset*> (child); preset != nullptr && preset->presetName == text)
            {
                selected = preset->presetID;
                break;
            }
    }

    // False means that nothing changed; choosing the current value again does not mark the project
    // modified.
    if (selected == powerOnPreset)
        return false;

    powerOnPreset = selected;
    XpropagateParentModifiedState (true);
    return true;
}

bool XProjectContainer::XallowComponentPaste (unsigned int pasteKind)
{
    // One bit in common with the mask is enough.
    return (pasteKind & C_pasteMask) != 0;
}

//==============================================================================
bool XProjectContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XDocumentContainer::XloadXMLAttribute (element);
    companyName = XComponentXML::XreadText (element, C_companyNameTag, {});
    projectType = XComponentXML::XreadInt (element, C_projectTypeTag, 0);
    projectID = XComponentXML::XreadText (element, C_projectIDTag, {});
    companyAddress = XComponentXML::XreadText (element, C_companyAddressTag, {});
    author = XComponentXML::XreadText (element, C_authorTag, {});
    description = XComponentXML::XreadText (element, C_descriptionTag, {});
    note = XComponentXML::XreadText (element, C_noteTag, {});
    key = XComponentXML::XreadText (element, C_keyTag, {});
    // A missing attribute reads as C_noPowerOnPreset, which fits the writing side:
    // XupdateXMLAttribute() leaves the attribute out for exactly that value.
    powerOnPreset = (uint16_t) XComponentXML::XreadInt (element, C_powerOnPresetTag, C_noPowerOnPreset);
    return true;
}

bool XProjectContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // An empty text is left out and counts as written, since XloadXMLAttribute() reads a missing
    // one back as empty. The project type is always written, even when it is 0.
    auto optional = [stream] (const juce::String& tag, const juce::String& value)
    {
        return value.isEmpty() || XComponentXML::XwriteText (stream, tag, value);
    };

    return XDocumentContainer::XupdateXMLAttribute (stream, second, third)
        && optional (C_companyNameTag, companyName)
        && XComponentXML::XwriteInt (stream, C_projectTypeTag, projectType)
        && optional (C_projectIDTag, projectID)
        && optional (C_companyAddressTag, companyAddress)
        && optional (C_authorTag, author)
        && optional (C_descriptionTag, description)
        && optional (C_noteTag, note)
        && optional (C_keyTag, key)
        && (powerOnPreset == C_noPowerOnPreset
            || XComponentXML::XwriteRaw (stream, C_powerOnPresetTag, juce::String ((unsigned int) powerOnPreset)));
}

bool XProjectContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The && chain fixes the order of the file: attributes, devices, presets, schedule, control
    // logic. It stops at the first failed write and returns false, so the stream may then hold an
    // element that is not closed.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && presetContainer->XupdateXML (stream, full, second, third)
        && (scheduleContainer == nullptr || scheduleContainer->XupdateXML (stream, full, second, third))
        && controlSchematic->XupdateXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

//==============================================================================
bool XProjectContainer::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XloadXML: Null element");
        return false;
    }

    // Covers the attributes and devices and is cleared before the result is tested, so a failed
    // read does not leave it set. readProjectParts() runs with it already false, here and in
    // XloadProjectXML().
    loading = true;
    XloadXMLAttribute (element);
    const bool childrenRead = XloadContainerXML (element);
    loading = false;

    return childrenRead && readProjectParts (*this, *element);
}

// Returns true only if all drivers were found and everything was read. Both pointers may be null.
// After a failure the project can hold the devices read so far, so the caller should not go on
// using it as complete.
bool XProjectContainer::XloadProjectXML (const juce::File& file, juce::String* driverMessages,
                                         std::atomic<double>* progress)
{
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XloadProjectXML: Project file does not exists!");
        return false;
    }

    // Set before anything is parsed, so it names the file even when reading fails later.
    filePath = file.getFullPathName();

    // The file is read one child of PROJECT at a time, each freed once read:
    // the parsed tree of a large design's file is several times the size of
    // the design it builds. The devices are read as they come; the small
    // parts wait for the end, where a whole tree's reading took them.
    XXMLStreamReader reader (file);
    const auto attributes = reader.XopenElement (C_elementName);

    if (attributes == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XloadProjectXML: Project Node not found, Invalid XML file!");
        return false;
    }

    // Stands in for the PROJECT element of a whole tree: it collects the non-device children in
    // file order, so the first-list and last-schedule rules of readProjectParts() still hold.
    juce::XmlElement parts (C_elementName);
    juce::String messages;
    bool driversFound = true, childrenRead = true;

    loading = true;
    XloadXMLAttribute (attributes.get());

    // The modules of each schematic are parsed one at a time as the schematic
    // reads them, each small tree read while it is still in the cache.
    reader.XdeferChildrenOf (XSchematicContainer::C_elementName);
    std::unique_ptr<juce::XmlElement> child;
    // At least 1, so the progress below does not divide by zero for an empty file. With 30 of 120
    // bytes read, the progress is 0.25.
    const auto fileSize = juce::jmax ((juce::int64) 1, file.getSize());

    // Hands the previous child back to the reader as it asks for the next. That child is null in
    // the first round and after a part has been moved into parts.
    while ((child = reader.XreadNextChild (std::move (child))) != nullptr)
    {
        const XContainerChildStream stream (reader);

        if (progress != nullptr)
            *progress = juce::jlimit (0.0, 1.0, (double) reader.XgetReadPosition() / (double) fileSize);

        if (XisAllowedTag (child->getTagName()))
        {
            // Every device's driver is checked, even after a failure, so the
            // user learns of all missing drivers at once.
            auto* element = child.release();
            // The driver check expects a PROJECT element with devices below it, so the device is
            // lent to a temporary one. It is taken out again without being deleted before single
            // is destroyed, because an XmlElement deletes its children.
            juce::XmlElement single (C_elementName);
            single.addChildElement (element);
            driversFound = XLuaDriverCheck::XcheckProjectElement (single, this, messages) && driversFound;
            single.removeChildElement (element, false);
            child.reset (element);

            // Here the flags stand first, the reverse of the check above: after a missing driver
            // or a failed read, later devices are still checked but no longer built.
            childrenRead = childrenRead && driversFound && XloadContainerChildXML (*child);
        }
        else if (isProjectPart (child->getTagName()))
        {
            // Read after the reader has moved on.
            childrenRead = XContainerChildStream::XrestoreChildren (*child) && childrenRead;
            // From here on parts owns the element and frees it when the function ends.
            parts.addChildElement (child.release());
        }
    }

    // Passed on before any failure is acted upon, so the caller also gets the messages when
    // loading fails.
    if (driverMessages != nullptr)
        *driverMessages << messages;

    // The loop ends on a null child both at the end of the project and on a parse error; this
    // tells a complete file from one that is cut short.
    if (! reader.XfinishedCleanly())
        childrenRead = false;

    for (auto* part : parts.getChildIterator())
        childrenRead = childrenRead && driversFound && XloadContainerEditingXML (*part);

    // Waits until all devices exist, since a link can lead to a device that comes later in the
    // file.
    if (childrenRead && driversFound && ! XreConnectChildComponentLinks())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XloadProjectXML: Error re-connecting all links");
        childrenRead = false;
    }

    loading = false;

    // The parts are read only if everything before succeeded, so a failed load does not reach the
    // clearing of the modified state.
    return driversFound && childrenRead && readProjectParts (*this, parts);
}

//==============================================================================
void XProjectContainer::XbuildDeviceMaps (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                          XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes) const
{
    // All four maps are keyed by the device's ID within the project. Entries are written over but
    // not cleared beforehand, so the caller passes empty maps.
    for (auto* child : children)
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);

        if (device == nullptr)
            continue;

        const auto id = child->componentID;
        // A device that supports control mapping is known by its controlDeviceID, any other by the
        // ID of the box it is mapped to. Both land in the same map, so compiling can look up a
        // device without knowing its kind.
        const auto deviceID = device->XisSupportControlMapping() ? (juce::int64) device->controlDeviceID
                                                                  : device->mappedDeviceID;
        ids[id] = deviceID;

        // dspIds and dspTypes get the same keys, a subset of those in ids.
        if (device->XisDSPDevice() && dynamic_cast<XDSPBaseDevice*> (child) != nullptr)
        {
            dspIds[id] = deviceID;
            dspTypes[id] = device->XgetDSPDeviceType();
        }

        // Entered for every device, including one that returns null, so readers of the map have to
        // test the pointer as well as the key.
        genericParameters[id] = device->XgetGenericControlDeviceParameter();
    }
}
