/*
 * Carries the access settings, driver ids and DSP list of a control device between XML, property
 * rows and clones, and manages the pages it holds as children. Loading replaces all of these
 * members, while initialising resets only the settings. Saving leaves out empty passwords, empty
 * lists and a missing timeout, and loading falls back to the same values, so a short element
 * restores the same state. Edits made through the property rows mark the device modified. Pages
 * are compiled ahead of a save, and their editors are made either all together or for a single
 * page.
 */
#include "XPelmorControlDevice.h"
#include "XPelmorNumberList.h"

#include <model/component/XComponentXML.h>
#include <model/container/XContainerEditors.h>
#include <model/panel/XControlPanelPages.h>

#include <base/core/XDisplayOrder.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>

const juce::String XPelmorControlDevice::C_allowedXMLNode[1] = { "PELMOR_PANEL" };
const juce::String XPelmorControlDevice::C_elementName ("PELMOR_CONTROL_DEVICE");
const juce::String XPelmorControlDevice::C_passwordTag (XComponentXML::XmakeTag ("PASSWORD"));
const juce::String XPelmorControlDevice::C_loadPasswordTag (XComponentXML::XmakeTag ("LOAD_PASSWORD"));
const juce::String XPelmorControlDevice::C_displayScreenMenuTag (XComponentXML::XmakeTag ("SCREEN_MENU"));
const juce::String XPelmorControlDevice::C_accessPasswordTag (XComponentXML::XmakeTag ("ACCESS_PASSWORD"));
const juce::String XPelmorControlDevice::C_accessTimeoutTag (XComponentXML::XmakeTag ("ACCESS_TIMEOUT"));
const juce::String XPelmorControlDevice::C_installedDriversTag (XComponentXML::XmakeTag ("INSTALLED_DRIVERS"));
const juce::String XPelmorControlDevice::C_dspDevicesTag (XComponentXML::XmakeTag ("DSP_DEVICES"));
// Held bare, unlike the tags above: loading needs the plain attribute name, and saving puts the
// blank, the index and the quote around it. Index 0 gives DSP_HASH_0 both ways.
const juce::String XPelmorControlDevice::C_dspHashPrefix ("DSP_HASH_");

// Runs in parallel with C_timeoutValues, so an entry must be added, moved or removed in both at
// the same index. Index 3 pairs "3 mins" with 180000, which is 3 x 60 x 1000 milliseconds.
const char* const XPelmorControlDevice::C_timeoutNames[C_numTimeoutChoices] = {
    "No timeout", "30 secs", "1 min", "3 mins", "5 mins", "10 mins", "30 mins", "1 hour", "3 hours", "6 hours",
    "12 hours", "24 hours"
};

// "30 mins" carries thirty minutes: the entry is named for what the user reads.
const int XPelmorControlDevice::C_timeoutValues[C_numTimeoutChoices] = {
    -1, 30000, 60000, 180000, 300000, 600000, 1800000, 3600000, 10800000, 21600000, 43200000, 86400000
};

namespace
{
    constexpr KavrelObjectID pelmorControlDevicePageEditorID = 220011;

    XBaseObject* pageEditor (XBaseObject* owner, XPelmorControlPanelContainer* page)
    {
        return XContainerEditors::XcreateEditor (pelmorControlDevicePageEditorID, owner, page, "XPelmorControlDevice::XcreateObjectEditor");
    }
}

//==============================================================================
XPelmorControlDevice::XPelmorControlDevice (XPhysicalDevice* device)
    : XPelmorBaseDevice (device)
{
    compWidth = C_blockWidth;
    compHeight = C_blockHeight;
    // The count must match the length of C_allowedXMLNode.
    XsetAllowedTags (C_allowedXMLNode, 1);
}

XPelmorControlDevice::~XPelmorControlDevice()
{
    panelConfig = nullptr;
}

void XPelmorControlDevice::XobjectInitialize()
{
    panelPassword.clear();
    loadPassword.clear();
    accessPassword.clear();
    accessTimeout = C_noTimeout;
    showLaunchPad = true;
    XPelmorBaseDevice::XobjectInitialize();
}

void XPelmorControlDevice::XobjectClone (XBaseObject* target, bool deep)
{
    // The family's part is copied before the target's type is known, so a target of another class
    // still receives that much. The driver ids, DSP ids and hashes are not copied at this level.
    XPelmorBaseDevice::XobjectClone (target, deep);
    auto* other = XBaseObject::XcloneTarget<XPelmorControlDevice> (target, "XPelmorControlDevice::XobjectClone: Invalid object type!");

    if (other == nullptr)
        return;

    other->panelPassword = panelPassword;
    other->loadPassword = loadPassword;
    other->accessPassword = accessPassword;
    other->showLaunchPad = showLaunchPad;
    other->accessTimeout = accessTimeout;
}

//==============================================================================
bool XPelmorControlDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    XPelmorBaseDevice::XloadXMLAttribute (element);

    panelPassword = XComponentXML::XreadText (element, C_passwordTag, {});
    loadPassword = XComponentXML::XreadText (element, C_loadPasswordTag, {});
    accessPassword = XComponentXML::XreadText (element, C_accessPasswordTag, {});
    // The fallback equals the value that saving leaves out, so a file without the attribute loads
    // as no timeout.
    accessTimeout = XComponentXML::XreadInt (element, C_accessTimeoutTag, C_noTimeout);
    showLaunchPad = XComponentXML::XreadFlag (element, C_displayScreenMenuTag);
    installedDrivers = XPelmorNumberList::XreadInts (XComponentXML::XreadText (element, C_installedDriversTag, {}));

    // Both lists are emptied together, so loading a second time replaces the entries and the
    // indices of the two lists stay paired.
    dspDevices.clearQuick();
    dspHashes.clearQuick();
    const auto pieces = XPelmorNumberList::XsplitPieces (XComponentXML::XreadText (element, C_dspDevicesTag, {}));

    // Each id pulls in the hash of the same index: "12 40" gives ids 12 and 40 with DSP_HASH_0 and
    // DSP_HASH_1. An absent hash is added as an empty string rather than skipped, because a
    // skipped one would shift later hashes onto the wrong device.
    for (int i = 0; i < pieces.size(); ++i)
    {
        dspDevices.add (pieces[i].getLargeIntValue());
        dspHashes.add (element != nullptr ? element->getStringAttribute (C_dspHashPrefix + juce::String (i)) : juce::String());
    }

    return true;
}

bool XPelmorControlDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xwriteDeviceElement (stream, C_elementName, full, second, third, nullptr);
}

bool XPelmorControlDevice::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XPelmorBaseDevice::XupdateXMLAttribute (stream, second, third))
        return false;

    // Each setting is written only when it differs from its fallback: a timeout of 60000 goes out,
    // -1 does not. A launch pad that is switched off leaves no attribute, so absence has to read
    // back as off. The first failed write ends the chain and the method.
    if ((panelPassword.isNotEmpty() && ! XComponentXML::XwriteText (stream, C_passwordTag, panelPassword))
        || (loadPassword.isNotEmpty() && ! XComponentXML::XwriteText (stream, C_loadPasswordTag, loadPassword))
        || (accessPassword.isNotEmpty() && ! XComponentXML::XwriteText (stream, C_accessPasswordTag, accessPassword))
        || (accessTimeout != C_noTimeout && ! XComponentXML::XwriteInt (stream, C_accessTimeoutTag, accessTimeout))
        || (showLaunchPad && ! XComponentXML::XwriteFlag (stream, C_displayScreenMenuTag)))
        return false;

    // A list of numbers holds nothing that needs escaping, so it can go out raw; the passwords are
    // free text and go through XwriteText.
    if (! installedDrivers.isEmpty()
        && ! XComponentXML::XwriteRaw (stream, C_installedDriversTag, XPelmorNumberList::XjoinUnsigned (installedDrivers)))
        return false;

    if (! dspDevices.isEmpty()
        && ! XComponentXML::XwriteRaw (stream, C_dspDevicesTag, XPelmorNumberList::XjoinUnsigned (dspDevices)))
        return false;

    // Hashes are hexadecimal digits; they go out as they are.
    for (int i = 0; i < dspHashes.size(); ++i)
        if (! XComponentXML::XwriteRaw (stream, " " + C_dspHashPrefix + juce::String (i) + "=\"", dspHashes[i]))
            return false;

    return true;
}

//==============================================================================
bool XPelmorControlDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XPelmorBaseDevice::XloadPropertyAttributes (list, editing, dragAndDrop);
    // Rows can be edited only when editing and dragAndDrop are both true and nonEditable is false.
    // With editing true and dragAndDrop false they are still read-only.
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;

    list.XaddPropertyData (KPROP_PANEL_SETTINGS_PASSWORD, readOnly, juce::var (panelPassword));
    list.XaddPropertyData (KPROP_REMOTE_LOADING_PASSWORD, readOnly, juce::var (loadPassword));
    list.XaddPropertyData (KPROP_PANEL_MASTER_PASSWORD, readOnly, juce::var (accessPassword));
    list.XaddPropertyData (KPROP_MASTER_TIMEOUT, readOnly, juce::var (accessTimeout));

    // Names and values go over as two lists matched by index. The row itself holds the number, so
    // a timeout of 300000 corresponds to "5 mins" at index 4.
    juce::StringArray names;
    juce::Array<int> values;

    for (int i = 0; i < C_numTimeoutChoices; ++i)
    {
        names.add (C_timeoutNames[i]);
        values.add (C_timeoutValues[i]);
    }

    list.XsetPropertyOptions (KPROP_MASTER_TIMEOUT, names, values);
    list.XaddPropertyData (KPROP_SHOW_LAUNCHPAD, readOnly, juce::var (showLaunchPad));
    return true;
}

bool XPelmorControlDevice::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // An id the card level accepts ends here, and the modified mark below is then not set by this
    // method.
    if (XCardConnectivityComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id == KPROP_PANEL_SETTINGS_PASSWORD)
        panelPassword = value.toString();
    else if (id == KPROP_REMOTE_LOADING_PASSWORD)
        loadPassword = value.toString();
    else if (id == KPROP_PANEL_MASTER_PASSWORD)
        accessPassword = value.toString();
    else if (id == KPROP_MASTER_TIMEOUT)
        accessTimeout = (int) value;
    else if (id == KPROP_SHOW_LAUNCHPAD)
        showLaunchPad = (bool) value;
    else
        return false;

    // Reached only when one of the five ids above matched; an unknown id has already left with
    // false. The mark is set even when the new value equals the old one.
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
XBaseObject* XPelmorControlDevice::XcreateDefaultChild()
{
    auto page = std::make_unique<XPelmorControlPanelContainer>();
    page->objectID = XPelmorControlPanelContainer::C_objectID;
    page->owner = this;
    page->XobjectInitialize();
    // Assigned after XobjectInitialize, as is the name, so that nothing the initialisation sets
    // can replace them. The object id and the owner are in place before it runs.
    page->guiObjectID = XOBJECT_ID_NONE;
    page->XsetName (XgetDefaultScreenName());

    // Until this point the smart pointer would delete the page if a step above threw. From here on
    // the page belongs with the children, and the caller gets a plain pointer to it.
    auto* made = page.release();
    XaddChild (made);
    return made;
}

void XPelmorControlDevice::XsaveDevicePreProcessing (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                                     XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes)
{
    // Children that are not control panels are passed over. The four maps go by reference through
    // the pages in turn, so a page that fails leaves behind what earlier pages entered.
    for (auto* child : children)
    {
        auto* page = dynamic_cast<XControlPanelContainer*> (child);

        if (page == nullptr)
            continue;

        // Fresh for each page and dropped afterwards: a failure ends the loop but is not reported
        // to the caller.
        auto status = XRESULT_OK;
        juce::String message;

        if (! page->XcompilePanel (ids, dspIds, genericParameters, dspTypes, status, message))
            break;
    }
}

bool XPelmorControlDevice::XvalidateDeviceForSave (KavrelResultStatus& status, juce::String&)
{
    // Set explicitly so that a status left in the caller's variable by an earlier step does not
    // count against this device.
    status = XRESULT_OK;
    return true;
}

bool XPelmorControlDevice::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                                juce::Array<XBaseObject*>& editors)
{
    panelType = XEDITING_PANEL_PAGES;

    // Editors are appended to whatever the caller's array already holds. Children of another type
    // and pages whose editor comes back null add nothing, so the array can grow by fewer entries
    // than there are children.
    XvisitInDisplayOrder (children, [&] (XBaseObject& held)
    {
        if (auto* page = dynamic_cast<XPelmorControlPanelContainer*> (&held))
            if (auto* editor = pageEditor (editorOwner, page))
                editors.add (editor);
    });

    return true;
}

XBaseObject* XPelmorControlDevice::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    auto* page = dynamic_cast<XPelmorControlPanelContainer*> (child);

    // The type test also catches a null child. The second test is needed because a page belonging
    // to another control device has the right type but is not among these children.
    if (page == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorControlDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    // Can still be null when the editor cannot be made, so callers have to test the result even
    // for a page this device holds.
    return pageEditor (editorOwner, page);
}
