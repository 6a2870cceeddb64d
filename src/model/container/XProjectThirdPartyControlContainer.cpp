/*
 * Keeps the named entries that expose DSP parameters to outside control, and guards which
 * parameters and names may enter. XfindEntry is the base of both checks: a parameter that has an
 * entry cannot be added again, and one without an entry cannot be renamed.
 * XaddControlParameterOkay only gives a verdict, so adding the entry is a separate step for the
 * caller. Saving, the editor and the sorted list work from the same children.
 */
#include "XProjectThirdPartyControlContainer.h"

#include "XContainerEditors.h"

#include <model/project/XProjectThirdPartyControlComponent.h>

#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

const juce::String XProjectThirdPartyControlContainer::C_allowedXMLNode[1] = { "THIRD_PARTY_CONTROL_OBJECT" };
const juce::String XProjectThirdPartyControlContainer::C_elementName ("THIRD_PARTY_CONTROL");

namespace
{
    // Rows of the message table.
    constexpr int messageNotSupported = 270, messageExists = 271, messageNotFound = 273;
    constexpr int projectThirdPartyControlContainerMessageNameEmpty = 274, projectThirdPartyControlContainerMessageNameUsed = 275;

    // Meters (module type 1) are sent by the device itself; outside control
    // cannot set them.
    constexpr unsigned char meterModuleType = 1;
}

XProjectThirdPartyControlContainer::XProjectThirdPartyControlContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
}

bool XProjectThirdPartyControlContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // Order matters, as the attributes belong inside the start tag that the first call leaves
    // open. A failed write stops the chain, so the end tag is never written after a broken entry.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XProjectThirdPartyControlContainer::XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                                                              juce::Array<XBaseObject*>& editors)
{
    // The panel type is assigned whether or not an editor can be made; editors grows only on
    // success.
    panelType = XEDITING_PANEL_SINGLE;
    auto* editor = XContainerEditors::XcreateEditor (C_editorObjectID, owner, xgetContainerObject(),
                                                     "XProjectThirdPartyControlContainer->XcreateObjectEditor");

    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

//==============================================================================
XProjectThirdPartyControlComponent* XProjectThirdPartyControlContainer::XfindEntry (XDSPKavrelParameterID* parameter) const
{
    // Entries are matched by the parameter they stand for, through XisTheSame, and not by name or
    // by pointer. A caller can therefore pass its own parameter object, and renaming an entry does
    // not affect the search.
    for (auto* child : children)
        if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child);
            entry != nullptr && entry->parameter.XisTheSame (parameter))
            return entry;

    return nullptr;
}

bool XProjectThirdPartyControlContainer::XaddControlParameterOkay (XDSPKavrelParameterID* parameter, juce::String& message)
{
    // A null parameter is refused without a text, so message keeps whatever the caller had in it.
    if (parameter == nullptr)
        return false;

    // Tested before the search, so a meter gets the "not supported" text even if an entry for it
    // exists.
    if (parameter->XgetDSPModType() == meterModuleType)
    {
        message = XUtility::XgetMessage (messageNotSupported, "Control parameter not supported by 3rd party control protocol.");
        return false;
    }

    if (XfindEntry (parameter) != nullptr)
    {
        message = XUtility::XgetMessage (messageExists, "Control parameter already exists.");
        return false;
    }

    return true;
}

bool XProjectThirdPartyControlContainer::XrenameControlObjectName (XDSPKavrelParameterID* parameter,
                                                                   const juce::String& newName, juce::String& message)
{
    // A null parameter is treated like one without an entry and gets the same message.
    auto* entry = parameter != nullptr ? XfindEntry (parameter) : nullptr;

    if (entry == nullptr)
    {
        message = XUtility::XgetMessage (messageNotFound, "Cannot rename control object. Object NOT found.");
        return false;
    }

    if (newName.isEmpty())
    {
        message = XUtility::XgetMessage (projectThirdPartyControlContainerMessageNameEmpty, "Control object name cannot be empty. Please retry.");
        return false;
    }

    // Leaves before the name is tested, so confirming a dialog without changing the name is not
    // reported as a clash with the entry itself.
    if (newName == entry->compName)
        return true;

    // XobtainAvailableName is used as a test: if it gives back anything but the name asked for,
    // that name is taken. The user's choice is then refused and not silently replaced by the
    // variant. XreplaceName runs only for a free name, and a refusal from it ends in the same
    // message.
    if (XobtainAvailableName (newName) != newName || ! entry->XreplaceName (newName))
    {
        message = XUtility::XgetMessage (projectThirdPartyControlContainerMessageNameUsed, "Control object name has already been used. Please select a different name.");
        return false;
    }

    return true;
}

void XProjectThirdPartyControlContainer::Xfill3rdPartyControlList (juce::Array<XProjectThirdPartyControlComponent*>& list,
                                                                   bool byName) const
{
    // Only children of the entry class are gathered, and the merge then puts them between what
    // list already holds. The list gets pointers to the container's own children, so they must not
    // be used after an entry is removed and deleted.
    juce::Array<XProjectThirdPartyControlComponent*> entries;

    for (auto* child : children)
        if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
            entries.add (entry);

    using Entry = XProjectThirdPartyControlComponent;

    // Both orders use a strict "less than", so equal entries keep their child order. By device,
    // ids 7, 3, 7 come out as 3, then the first 7, then the second.
    if (byName)
        XContainerEditors::XmergeSorted (list, entries, [] (const Entry* a, const Entry* b)
                                                        { return a->compName.compare (b->compName) < 0; });
    else
        XContainerEditors::XmergeSorted (list, entries, [] (Entry* a, Entry* b)
                                                        { return a->parameter.XgetDeviceProjectPermID() < b->parameter.XgetDeviceProjectPermID(); });
}

bool XProjectThirdPartyControlContainer::XacceptsChild (XBaseObject* child) const
{
    // The cast also turns null away, so a null child is not accepted.
    return dynamic_cast<XProjectThirdPartyControlComponent*> (child) != nullptr;
}
