/*
 * Keeps a module's parameter values through initialisation, cloning, loading, saving and a rebuild
 * from the definition. The current values live in one preset of their own and the stored presets
 * in numbered slots. Loading places the PRESET children first, then either records the shape of
 * the values it found or generates new ones, and reads the editing attributes last. The compile
 * methods at the end hold no logic: they pass the module to XSignalGraphWalk, as the file import
 * and export pass it to XModuleParameterFile.
 */
#include "XCompilableComponent.h"
#include "XModuleParameterFile.h"
#include "XSignalGraphWalk.h"

#include <model/component/XComponentXML.h>

#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/modules/XDSPModuleDefinition.h>

const juce::String XCompilableComponent::C_moduleDSPTypeTag (XComponentXML::XmakeTag ("DSP_TYPE"));
const juce::String XCompilableComponent::C_spaceString (" ");
// An element name, not an attribute, so it is plain text without XmakeTag; XloadXML compares it
// ignoring case.
const juce::String XCompilableComponent::C_editAttributeTag ("EDIT_ATTR");
const juce::String XCompilableComponent::C_definedParamSuffix ("_Param_xml");

XUniqueAudioIOBufferID* XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
XUniqueLogicIOBufferID* XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;

XModuleParamCopyBuffer& XCompilableComponent::C_globalModuleParamCopyBuffer()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // source files are initialised.
    static XModuleParamCopyBuffer buffer;
    return buffer;
}

//==============================================================================
XDSPModuleDefinition* XCompilableComponent::XgetDSPModuleDefinition() const
{
    // Null when there is no definition or it is of another kind; callers test for that before use.
    return dynamic_cast<XDSPModuleDefinition*> (definition);
}

std::unique_ptr<XModulePreset> XCompilableComponent::xmakePreset()
{
    // The preset is built directly, so its id and owner are filled in by hand before it is
    // initialised. The guiObjectID comes after, so XOBJECT_ID_NONE holds whatever the
    // initialisation put there.
    auto preset = std::make_unique<XModulePreset>();
    preset->objectID = XModulePreset::C_objectID;
    preset->owner = this;
    preset->XobjectInitialize();
    preset->guiObjectID = XOBJECT_ID_NONE;
    return preset;
}

void XCompilableComponent::XaddModuleListener (XModuleComponentListener* listener)
{
    XaddListenerOnce (moduleListeners, listener);
}

void XCompilableComponent::XremoveModuleListener (XModuleComponentListener* listener)
{
    // Removing one match is enough because the list has no duplicates. The list does not own its
    // listeners, so each must be taken off before it is destroyed.
    moduleListeners.removeFirstMatchingValue (listener);
}

// Walks from the end: when the listener at index 2 of three removes itself, the next index is 1
// and nobody is skipped. If several go at once, an index past the end reads as null and is passed
// over.
void XCompilableComponent::xnotifyCurrentValueUpdated (unsigned int key, bool all)
{
    // A listener may take itself off while it is told.
    for (int i = moduleListeners.size(); --i >= 0;)
        if (auto* listener = moduleListeners[i])
            listener->XcurrentValueUpdatedHandler (key, all);
}

bool XCompilableComponent::XexportCurrentValueToFile (const juce::File& file, juce::String& message)
{
    return XModuleParameterFile::Xwrite (*this, file, message);
}

bool XCompilableComponent::XimportCurrentValueFromFile (const juce::File& file, juce::String& message)
{
    if (! XModuleParameterFile::Xread (*this, file, message))
        return false;

    // The flag says that all values changed, so key 0 names no single one.
    xnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
void XCompilableComponent::XobjectInitialize()
{
    editingAttributes.reset();
    dspDeviceType = 0;
    numBands = 0;
    // Marks the shape as never generated. The module listeners are not dropped here and outlive a
    // new initialisation.
    generatedChannels = generatedAux = generatedParameters = -1;
    currentValues.reset();

    presets.XremoveAll();
    XModuleConnectivityComponent::XobjectInitialize();
}

void XCompilableComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XModuleConnectivityComponent::XobjectClone (target, copy);
    auto* module = dynamic_cast<XCompilableComponent*> (target);

    if (module == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XobjectClone: Invalid object type!");
        return;
    }

    module->dspDeviceType = dspDeviceType;
    module->numBands = numBands;
    // Cleared first, so a source without current values leaves the target without any too.
    module->currentValues.reset();

    if (currentValues != nullptr)
    {
        // Made by the target, so that the new preset is set up with the target as its owner, not
        // this module.
        module->currentValues = module->xmakePreset();
        currentValues->XobjectClone (module->currentValues.get(), copy);
    }

    // Visits every slot, filled or not, so that the target's earlier presets do not survive. If
    // only slot 3 is filled here, the target gets slot 3 and its other slots are cleared.
    for (int slot = 0; slot < XModulePreset::C_numPresets; ++slot)
    {
        if (auto* preset = presets.XgetPreset ((size_t) slot))
        {
            module->xcreateEmptyPreset ((juce::uint16) slot);
            preset->XobjectClone (module->presets.XgetPreset ((size_t) slot), copy);
        }
        else
        {
            module->presets.XremovePreset ((size_t) slot);
        }
    }
}

//==============================================================================
bool XCompilableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;

    // Must be known before presets are placed, because xplacePreset decides by it what id 70
    // means.
    dspDeviceType = XComponentXML::XreadInt (element, C_moduleDSPTypeTag, 0);
    return true;
}

bool XCompilableComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XModuleConnectivityComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_moduleDSPTypeTag, dspDeviceType);
}

bool XCompilableComponent::xplacePreset (std::unique_ptr<XModulePreset> preset)
{
    const int id = preset->presetID;

    // Tested before the slot range, since 70 is also a valid slot. On DSP type 0, preset 70
    // becomes the current values and is renumbered to 1000, so it is saved under that id; on type
    // 1 it goes into slot 70.
    if (id == XModulePreset::C_currentValuePresetID || (dspDeviceType == 0 && id == 70))
    {
        // The second family's files keep the current values as preset 70.
        preset->presetID = XModulePreset::C_currentValuePresetID;
        currentValues = std::move (preset);
        return true;
    }

    if (id < XModulePreset::C_numPresets)
    {
        // A later preset with the same id replaces the earlier one.
        presets[(size_t) id] = std::move (preset);
        return true;
    }

    XLogger::Xlog (XLOG_ERROR, "XCompilableComponent->XloadXML: Invalid Preset id:" + juce::String (id));
    return false;
}

bool XCompilableComponent::XloadXML (juce::XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXML (element))
        return false;

    if (element != nullptr)
    {
        for (auto* child : element->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (XModulePreset::C_elementName))
                continue;

            auto preset = xmakePreset();
            const XComponentXML::Scope scope (*child);

            if (! preset->XloadXML (child))
            {
                XLogger::Xlog (XLOG_ERROR, "XCompilableComponent->XloadXML: Error loading Preset data!");
                return false;
            }

            // A refused id ends the whole load; presets placed before it stay in the module.
            if (! xplacePreset (std::move (preset)))
                return false;
        }
    }

    if (currentValues != nullptr)
    {
        // The values come from the file; a later generation with this shape
        // only adds what the definition has gained since.
        int channels = 0, aux = 0, parameters = 0;
        xcomputeShape (channels, aux, parameters);
        generatedChannels = channels;
        generatedAux = aux;

        // Without a DSP definition the parameter count keeps its former value, which is -1 after
        // initialisation.
        if (XgetDSPModuleDefinition() != nullptr)
            generatedParameters = parameters;

        // Also works on the stored presets, so it has to follow the loop that places them.
        xspreadWholeModuleValues();
    }
    else
    {
        xreGenerateCurrentValueList (true, false, 0);
    }

    if (element != nullptr)
    {
        for (auto* child : element->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (C_editAttributeTag))
                continue;

            const auto id = (KavrelObjectID) XComponentXML::XreadInt (child, XBaseObject::C_objectIDTag, XOBJECT_ID_NONE);
            // The id in the element selects the class to create, with this module as owner.
            editingAttributes.reset (XBaseObject::XcreateObject (id, this, nullptr));

            if (editingAttributes == nullptr || ! editingAttributes->XloadXMLAttribute (child))
            {
                XLogger::Xlog (XLOG_ERROR, "XCompilableComponent->XloadXML: Error loading Editing Attriubte!");
                // Drops the half-read object, so that a failed load leaves no editing attributes
                // behind.
                editingAttributes.reset();
                return false;
            }
        }
    }

    return true;
}

bool XCompilableComponent::xupdatePresetsXML (juce::OutputStream* stream, bool second, bool third)
{
    // Missing current values are not a failure; they are simply not written.
    if (currentValues != nullptr && ! currentValues->XupdateXML (stream, true, second, third))
        return false;

    for (auto& preset : presets)
        if (preset != nullptr && ! preset->XupdateXML (stream, true, second, third))
            return false;

    return editingAttributes == nullptr || editingAttributes->XupdateXML (stream, true, second, third);
}

bool XCompilableComponent::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    if (! XModuleConnectivityComponent::XupdateXML (stream, full, second, third))
        return false;

    // Without full, the output ends after the points and links and still counts as a success.
    return ! full || xupdatePresetsXML (stream, second, third);
}

//==============================================================================
bool XCompilableComponent::XreConstructIOPointsFromDefinition()
{
    if (! XModuleConnectivityComponent::XreConstructIOPointsFromDefinition())
        return false;

    // No reset is asked for, so keys that remain keep their values through the rebuild.
    xreGenerateCurrentValueList (false, false, 0);

    // Runs after the generation because the packaged values replace the generated ones. A
    // definition named "Gain" would look for the resource "Gain_Param_xml". The message is
    // dropped, and a failed import does not change the result.
    if (auto* dsp = XgetDSPModuleDefinition(); dsp != nullptr && dsp->XisDefinedParam())
    {
        juce::String ignored;
        XimportCurrentValueFromResource (dsp->XgetName() + C_definedParamSuffix, ignored);
    }

    return true;
}

//==============================================================================
void XCompilableComponent::XresetCompileState()
{
    XSignalGraphWalk::XresetCompileState (*this);
}

// With connected inputs at hop counts 2 and 4 the highest is 4, which puts the module's own output
// at 5.
bool XCompilableComponent::xfindInputHopCount (int& highest)
{
    return XSignalGraphWalk::XfindInputHopCount (*this, highest);
}

bool XCompilableComponent::XcompileObject()
{
    return XSignalGraphWalk::XcompileObject (*this);
}

void XCompilableComponent::XsetComponentInputHopCount (int index, int hopCount)
{
    XSignalGraphWalk::XsetInputHopCount (*this, index, hopCount);
}

void XCompilableComponent::XsetComponentInputIOBuffer (int index, uint16_t buffer)
{
    XSignalGraphWalk::XsetInputIOBuffer (*this, index, buffer);
}

void XCompilableComponent::XassignIOBuffer (int hopCount, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    XSignalGraphWalk::XassignIOBuffer (*this, hopCount, highestAudio, highestLogic);
}

void XCompilableComponent::XreleaseAllInputPointIOBuffers()
{
    XSignalGraphWalk::XreleaseInputBuffers (*this);
}

// Needs a new pass number for each check, since modules already marked with it are not walked
// again. Marks start at 0, so 0 would make untouched modules look visited.
bool XCompilableComponent::XcheckLinkLoop (XComponent* origin, bool flag, unsigned int pass)
{
    return XSignalGraphWalk::XcheckLinkLoop (*this, origin, flag, pass);
}
