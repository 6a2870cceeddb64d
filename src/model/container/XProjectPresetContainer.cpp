/*
 * Keeps the project's presets as child objects beside two derived views: a table of name pointers
 * indexed by preset number, and two parallel option lists for choices. Adding or removing a child
 * updates the pointer table, while the option lists are rebuilt as a whole after a load, an
 * addition, a rename or a removal. Edits follow one order: change the preset, rebuild the lists,
 * then tell the listeners, so a listener that reads the options finds the new state. Loading
 * through XloadXML rebuilds the lists without notifying from here.
 */
#include "XProjectPresetContainer.h"

#include <model/component/XComponentXML.h>
#include <model/project/XProjectPreset.h>

#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

const juce::String XProjectPresetContainer::C_allowedXMLNode[1] = { "PROJECT_PRESET" };
const juce::String XProjectPresetContainer::C_elementName ("PROJECT_PRESET_LIST");
const juce::String XProjectPresetContainer::C_lastOnlineTag (XComponentXML::XmakeTag ("LAST_ONLINE"));
const juce::String XProjectPresetContainer::C_lastOfflineTag (XComponentXML::XmakeTag ("LAST_OFFLINE"));

namespace
{
    // Rows of the label table.
    constexpr int labelInvalidPreset = 652;
    constexpr int labelLastPowerOff = 696;

    // Bit 2 of the kind mask, value 4: a mask of 6 is accepted, a mask of 3 is not.
    constexpr unsigned int presetPasteBit = 1u << 2;

    juce::String lastPowerOffLabel()    { return XUtility::XgetLabel (labelLastPowerOff, "Last Power Off Value"); }
}

XProjectPresetContainer::XProjectPresetContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
    containerWidth = 0;
    containerHeight = 0;
    // With no children yet this leaves one option, the last power-off entry, so the lists are
    // usable before anything is loaded.
    xregeneratePresetOptionNameIDList();
}

// The base initialisation runs first, so the zero position and sizes set here are the ones that
// remain.
void XProjectPresetContainer::XobjectInitialize()
{
    XNamedContainer::XobjectInitialize();
    compX = compY = compWidth = compHeight = 0;
    containerWidth = containerHeight = 0;
}

bool XProjectPresetContainer::XallowComponentPaste (unsigned int pasteKind)
{
    return (pasteKind & presetPasteBit) != 0;
}

//==============================================================================
void XProjectPresetContainer::XaddChild (XBaseObject* child)
{
    XBaseContainer::XaddChild (child);
    XpropagateParentModifiedState (true);

    auto* preset = dynamic_cast<XProjectPreset*> (child);

    if (preset == nullptr)
        return;

    // A preset failing this test stays a child and the project stays marked modified; it only gets
    // no table entry, so XgetPresetNameEntry does not find it while XgetProjectPreset still does.
    if (preset->presetID >= C_numPresetEntries || preset->presetName.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectPresetContainer::XaddChild: Invalid preset ID or name");
        return;
    }

    // The table borrows the address of the preset's own string, so the entry is valid only while
    // the preset lives. If two children share a number, the one added last holds the entry.
    presetNames[preset->presetID] = &preset->presetName;
}

// The table entry is cleared only if it points at this very preset's name, so removing one of two
// presets with the same number cannot wipe the entry of the other.
void XProjectPresetContainer::XremoveChild (XBaseObject* child)
{
    auto* preset = dynamic_cast<XProjectPreset*> (child);

    // A preset without an entry (number above 199) goes all the same.
    if (preset != nullptr && preset->presetID < C_numPresetEntries && presetNames[preset->presetID] == &preset->presetName)
        presetNames[preset->presetID] = nullptr;

    // The preset is not read after this call, only compared with null, so the table must be
    // cleared beforehand.
    XBaseContainer::XremoveChild (child);
    XpropagateParentModifiedState (true);

    // Whatever names the removed preset (choices, preset buttons) must stop naming it now.
    if (preset != nullptr)
    {
        xregeneratePresetOptionNameIDList();
        xnotifyPresetListeners();
    }
}

// Null means no entry. A returned pointer refers to the preset's live string, so it shows later
// renames and must not be kept past the preset's removal.
const juce::String* XProjectPresetContainer::XgetPresetNameEntry (uint16_t id) const noexcept
{
    return id < C_numPresetEntries ? presetNames[id] : nullptr;
}

//==============================================================================
bool XProjectPresetContainer::XloadXML (juce::XmlElement* element)
{
    if (! XloadXMLAttribute (element) || ! XloadContainerXML (element))
        return false;

    xregeneratePresetOptionNameIDList();
    return true;
}

bool XProjectPresetContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XNamedContainer::XloadXMLAttribute (element);
    // An absent attribute gives the power-off number, so a list without these two values still
    // loads.
    lastOnlinePreset = (uint16_t) XComponentXML::XreadInt (element, C_lastOnlineTag, C_powerOffPresetID);
    lastOfflinePreset = (uint16_t) XComponentXML::XreadInt (element, C_lastOfflineTag, C_powerOffPresetID);
    return true;
}

bool XProjectPresetContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The chain stops at the first write that fails, so the closing tag is written only after
    // everything before it succeeded.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XProjectPresetContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XNamedContainer::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteRaw (stream, C_lastOnlineTag, juce::String ((unsigned int) lastOnlinePreset))
        && XComponentXML::XwriteRaw (stream, C_lastOfflineTag, juce::String ((unsigned int) lastOfflinePreset));
}

//==============================================================================
bool XProjectPresetContainer::XmodifyProjectPresetName (uint16_t id, const juce::String& name)
{
    auto* preset = XgetProjectPreset (id);

    if (preset == nullptr || name.isEmpty())
        return false;

    // The name table points at the preset's own string, so it follows the rename.
    preset->presetName = name;
    // The option lists need a rebuild after a rename, unlike the pointer table.
    xregeneratePresetOptionNameIDList();
    xnotifyPresetListeners();
    return true;
}

bool XProjectPresetContainer::XremoveProjectPresetData (uint16_t id)
{
    auto* preset = XgetProjectPreset (id);

    if (preset == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectPresetContainer::XremoveProjectPresetData: Cannot locate preset:" + juce::String ((unsigned int) id));
        return false;
    }

    // XremoveChild also clears the table entry, rebuilds the lists and notifies, so nothing is
    // repeated here.
    XremoveChild (preset);
    return true;
}

XProjectPreset* XProjectPresetContainer::XgetProjectPreset (uint16_t id) const
{
    for (auto* child : children)
        if (auto* preset = dynamic_cast<XProjectPreset*> (child); preset != nullptr && preset->presetID == id)
            return preset;

    return nullptr;
}

juce::String XProjectPresetContainer::XgetPresetName (uint16_t id) const
{
    // Both special numbers are answered before the search, so they give the power-off label
    // without logging an error.
    if (id == C_powerOffPresetID || id == C_noPresetID)
        return lastPowerOffLabel();

    if (auto* preset = XgetProjectPreset (id))
        return preset->presetName;

    XLogger::Xlog (XLOG_ERROR, "XProjectPresetContainer::XgetPresetName: Cannot locate preset:" + juce::String ((unsigned int) id));
    return XUtility::XgetLabel (labelInvalidPreset, "Invalid Preset");
}

bool XProjectPresetContainer::XaddProjectPresetData (uint16_t id, const juce::String& name, bool noMute)
{
    if (id > C_maximumPresetID)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectPresetContainer::XaddProjectPresetData: Invalid preset ID:" + juce::String ((unsigned int) id));
        return false;
    }

    if (name.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectPresetContainer::XaddProjectPresetData: Preset name cannot be empty string.");
        return false;
    }

    // Number and name must each be unique: with preset 3 named "Evening" present, both 3 with
    // another name and 4 named "Evening" are refused. All checks come before the allocation, so a
    // refusal changes nothing.
    for (auto* child : children)
    {
        if (auto* preset = dynamic_cast<XProjectPreset*> (child);
            preset != nullptr && (preset->presetID == id || preset->presetName == name))
        {
            XLogger::Xlog (XLOG_ERROR, "XProjectPresetContainer::XaddProjectPresetData: Duplicate ID or name");
            return false;
        }
    }

    auto* preset = new XProjectPreset();
    preset->objectID = XProjectPreset::C_objectID;
    preset->owner = dynamic_cast<XBaseObject*> (static_cast<XNamedComponent*> (this));
    preset->XobjectInitialize();
    preset->guiObjectID = XOBJECT_ID_NONE;
    preset->presetID = id;
    preset->presetName = name;
    preset->noMute = noMute;
    // XaddChild reads the number and name to fill the table, so both must be set before this call.
    XaddChild (preset);

    xregeneratePresetOptionNameIDList();
    xnotifyPresetListeners();
    return true;
}

void XProjectPresetContainer::xnotifyPresetListeners()
{
    auto* sender = static_cast<XBaseObject*> (static_cast<XNamedComponent*> (this));

    // Walks backwards, so the listener registered last is told first.
    for (int i = presetListeners.size(); --i >= 0;)
    {
        if (auto* listener = presetListeners[i])
            listener->XpresetModified (sender);

        // A callback may remove listeners. With three registered and i at 2, a callback that
        // removes two leaves a size of 1; i becomes 1 and the loop goes on at index 0.
        i = juce::jmin (i, presetListeners.size());
    }
}

// Entry i of both lists describes the same choice, so they must be filled together. The power-off
// entry comes first, then the presets in child order, not sorted by number.
void XProjectPresetContainer::xregeneratePresetOptionNameIDList()
{
    optionNames.clearQuick();
    optionValues.clearQuick();
    optionNames.add (lastPowerOffLabel());
    optionValues.add (C_powerOffOptionValue);

    for (auto* child : children)
    {
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
        {
            optionNames.add (preset->presetName);
            // The option value is the preset number plus one: preset 0 gives 1 and preset 199
            // gives 200. Code turning a choice back into a preset has to subtract one.
            optionValues.add ((int) preset->presetID + 1);
        }
    }
}

void XProjectPresetContainer::XaddPresetListener (XProjectPresetContainerListener* listener)
{
    XaddListenerOnce (presetListeners, listener);
}

// Removing a listener that is not registered does nothing.
void XProjectPresetContainer::XremovePresetListener (XProjectPresetContainerListener* listener)
{
    presetListeners.removeAllInstancesOf (listener);
}

bool XProjectPresetContainer::XacceptsChild (XBaseObject* child) const
{
    return dynamic_cast<XProjectPreset*> (child) != nullptr;
}
