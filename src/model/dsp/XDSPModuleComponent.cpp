/*
 * Keeps a DSP module's band count, validity flag and third-party control entries through
 * initialisation, cloning, XML and property edits, and serves the compile with IO buffers. An edit
 * enters through the property update, which rebuilds the points or resizes the value list and then
 * tells the listeners. Buffers are drawn from pools shared by the modules of a running compile,
 * and the highest number drawn is tracked for the caller. Third-party entries live in a list made
 * when first needed, while the used names and the running count belong to the caller and must be
 * kept in step with it.
 */
#include "XDSPModuleComponent.h"

#include <model/compilable/XDSPComponentEditingAttributes.h>
#include <model/component/XComponentXML.h>

#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>
#include <base/parameters/XUniqueName.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XDSPModuleDefinition.h>

// The tags are part of the saved form. If this one changed, files already written would load with
// a band count of 0.
const juce::String XDSPModuleComponent::C_numFrequencyTag (XComponentXML::XmakeTag ("NUM_FRQ"));
const juce::String XDSPModuleComponent::C_invalidModuleTag (XComponentXML::XmakeTag ("INVALID"));
const juce::String XDSPModuleComponent::C_elementName ("COMPONENT");

// The third-octave centre frequencies from 20 Hz to 20 kHz in rising order, with K for a thousand.
const juce::String XDSPModuleComponent::C_GEQFrequencyLabelString[C_numGEQFrequencyLabels] = {
    "20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
    "800", "1K", "1.25K", "1.6K", "2K", "2.5K", "3.15K", "4K", "5K", "6.3K", "8K", "10K", "12.5K", "16K", "20K"
};

// The last three entries are equal, so a count of 4095 does not lead back to a single position.
const int XDSPModuleComponent::C_firTapTable[C_numFirTaps] = { 127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095, 4095, 4095 };

namespace
{
    const juce::String thirdPartyListTag ("DSP_3RDPARTY_LIST");

    // Definitions whose band selection has a property of its own.
    constexpr juce::uint32 roomCombinerDefinition = 125;
    // Both FIR definitions show their band count as a number of taps; the custom one also gets the
    // coefficient entries.
    constexpr juce::uint32 firDefinition = 65;
    constexpr juce::uint32 customFirDefinition = 66;

    // The configurable echo canceller, whose configuration has a dialog of its own.
    constexpr juce::uint32 configurableDefinition = 151;

    bool isAudioPool (int ioType)   { return ioType == XIOTYPE_LOCAL_AUDIO; }
    // Logic and control points draw from one pool, so their buffers share one range of numbers and
    // one highest value.
    bool isLogicPool (int ioType)   { return ioType == XIOTYPE_LOCAL_LOGIC || ioType == XIOTYPE_LOCAL_CONTROL; }

    // The highest value only rises. With 5 reached so far, a reused buffer 3 leaves it at 5 and a
    // buffer 7 lifts it to 7.
    void dspModuleComponentRaise (juce::uint16& highest, juce::uint16 buffer) noexcept
    {
        if (buffer > highest)
            highest = buffer;
    }

    /** A buffer drawn by draw from the pool of ioType (audio, or logic and
        control), raising that pool's highest; 0, logged as operation's
        invalid point type, for another type or while no compile runs. */
    juce::uint16 dspModuleComponentDraw (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic,
                                         const char* operation, juce::uint16 (*draw) (XIOBufferIDPool&))
    {
        // The pools exist only while a compile runs, and only the compile asks.
        if (auto* audio = XCompilableComponent::C_audioIOBufferSequencePtr; audio != nullptr && isAudioPool (ioType))
        {
            const auto buffer = draw (*audio);
            dspModuleComponentRaise (highestAudio, buffer);
            return buffer;
        }

        if (auto* logic = XCompilableComponent::C_logicIOBufferSequencePtr; logic != nullptr && isLogicPool (ioType))
        {
            const auto buffer = draw (*logic);
            dspModuleComponentRaise (highestLogic, buffer);
            return buffer;
        }

        XLogger::Xlog (XLOG_ERROR, juce::String ("XDSPModuleComponent::") + operation + ": Invalid point type!");
        return 0;
    }
}

XDSPModuleComponent::~XDSPModuleComponent() = default;

//==============================================================================
void XDSPModuleComponent::XobjectInitialize()
{
    valid = true;
    bandCount = 0;
    thirdPartyList.reset();
    XCompilableComponent::XobjectInitialize();
    xsetAllowedTags (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                     XIO::C_numDSPAllowedIO);

    // A module with selectable bands starts at the first count its definition offers, so an offer
    // of 5, 10 and 15 starts it at 5. This follows the base initialisation so that the count
    // stands over whatever the base put into numBands.
    if (auto* dsp = XgetDSPModuleDefinition(); dsp != nullptr && dsp->XisMultiFrequency()
                                                && ! dsp->XgetFrequencyCounts().isEmpty())
        bandCount = numBands = dsp->XgetFrequencyCounts().getFirst();
}

// Builds an empty list that belongs to this module. Loading, cloning and the first new entry all
// go through here, so each list has its owner and limit set before any entry goes in.
std::unique_ptr<XDSP3rdPartyControlList> XDSPModuleComponent::xmakeThirdPartyList()
{
    auto list = std::make_unique<XDSP3rdPartyControlList>();
    list->objectID = XDSP3rdPartyControlList::C_objectID;
    list->owner = this;
    list->XobjectInitialize();
    // The GUI id and the limit are set after the initialisation so that it cannot overwrite them.
    list->guiObjectID = XOBJECT_ID_NONE;
    list->maximumConfigurations = XgetMaximum3rdPartyConfigs();
    return list;
}

void XDSPModuleComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XCompilableComponent::XobjectClone (target, copy);
    auto* module = XBaseObject::XcloneTarget<XDSPModuleComponent> (target, "XDSPModuleComponent::XobjectClone: Invalid object type!");

    if (module == nullptr)
        return;

    module->valid = valid;
    module->bandCount = bandCount;
    // The target's old list goes first, so cloning a module without entries leaves the target
    // without any.
    module->thirdPartyList.reset();

    if (thirdPartyList != nullptr)
    {
        // The target makes the list itself, which gives it the target as owner and the target's
        // own limit; only the contents come from this module.
        module->thirdPartyList = module->xmakeThirdPartyList();
        thirdPartyList->XobjectClone (module->thirdPartyList.get(), copy);
    }
}

//==============================================================================
bool XDSPModuleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XCompilableComponent::XloadXMLAttribute (element))
        return false;

    // The two band fields are set together because the module uses both: this class saves
    // bandCount, while the parameter copy compares numBands. A missing tag reads as 0.
    bandCount = numBands = XComponentXML::XreadInt (element, C_numFrequencyTag, 0);
    // The flag is stored the other way round: its presence marks an invalid module, and a file
    // without it gives a valid one.
    valid = ! XComponentXML::XreadFlag (element, C_invalidModuleTag);

    // The band count sizes the module's value blocks and goes into the
    // netlist as a 16-bit word: the definition's largest count bounds it.
    int most = 0xFFFF;

    if (auto* dsp = XgetDSPModuleDefinition(); dsp != nullptr && ! dsp->XgetFrequencyCounts().isEmpty())
    {
        // The search starts from 0 so that the definition's counts alone set the limit, in
        // whatever order they come. Counts of 5, 15 and 10 give 15, while a definition without
        // counts leaves the 16-bit limit of 65535.
        most = 0;

        for (const int count : dsp->XgetFrequencyCounts())
            most = juce::jmax (most, count);
    }

    return xcountAllowed ("XDSPModuleComponent::XloadXMLAttribute", C_numFrequencyTag, bandCount, most);
}

bool XDSPModuleComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // The chain stops at the first write that fails. A valid module writes no flag at all, which
    // the loader reads as valid.
    return XCompilableComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_numFrequencyTag, bandCount)
        && (valid || XComponentXML::XwriteFlag (stream, C_invalidModuleTag));
}

bool XDSPModuleComponent::XloadXML (juce::XmlElement* element)
{
    if (! XCompilableComponent::XloadXML (element))
        return false;

    juce::XmlElement* child = nullptr;

    if (element != nullptr)
        for (auto* candidate : element->getChildIterator())
            if (candidate->getTagName().equalsIgnoreCase (thirdPartyListTag))
            {
                // The first matching child is taken and later ones are ignored.
                child = candidate;
                break;
            }

    // Having no such child is normal for a module without third-party entries, so it counts as
    // success.
    if (child == nullptr)
        return true;

    thirdPartyList = xmakeThirdPartyList();

    if (! thirdPartyList->XloadXML (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPModuleComponent->XloadXML: Error loading 3rd Party Config data!");
        // A list that failed halfway is dropped, so the module does not keep part of its entries.
        thirdPartyList.reset();
        return false;
    }

    return true;
}

bool XDSPModuleComponent::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The opening tag is left without its closing bracket, so the base call has to finish it after
    // the attributes. The third-party list is written before the end tag, which makes it a child
    // of this element, where XloadXML looks for it.
    return stream != nullptr && stream->write ("\n<", 2) && XXMLUtility::XappendText (stream, C_elementName)
        && XCompilableComponent::XupdateXML (stream, full, second, third)
        && (thirdPartyList == nullptr || thirdPartyList->XupdateXML (stream, full, second, third))
        && stream->write ("\n</", 3) && XXMLUtility::XappendText (stream, C_elementName) && stream->write (">", 1);
}

//==============================================================================
bool XDSPModuleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XModuleConnectivityComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    auto* dsp = XgetDSPModuleDefinition();

    // Without a usable definition only the base entries are shown, and that is no failure.
    if (dsp == nullptr || dsp->XgetDefinitionID() == 0)
        return true;

    // Values can be changed only when both flags are set and the module is not locked; editing
    // alone still gives read-only entries.
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;
    const auto id = dsp->XgetDefinitionID();

    if (dsp->XisMultiFrequency())
    {
        if (id == firDefinition || id == customFirDefinition)
        {
            list.XaddPropertyData (KPROP_NUMBER_OF_TAPS, readOnly, bandCount);

            if (id == customFirDefinition)
            {
                juce::var coefficients;
                int words = 0;

                // The coefficients are held as a binary block of four bytes each, so 1024 bytes
                // are shown as 256. A missing value or one that is not binary shows 0.
                if (XgetCurrentValue (0, 255, 0, 6, coefficients))
                    if (auto* block = coefficients.getBinaryData())
                        words = (int) (block->getSize() / 4);

                list.XaddPropertyData (KPROP_LOAD_COEFFICIENTS, readOnly, XUtility::XgetLabel (846, "Load Coefficients"));
                list.XaddPropertyData (KPROP_NUM_OF_TAPS_IN_COEF_DATA, true, words);
            }
        }
        else
        {
            // A room combiner's walls follow its rooms: shown, not chosen.
            const bool rooms = id == roomCombinerDefinition;
            // The wall count of a room combiner is derived from its inputs in
            // XupdatePropertyAttributes, so a choice made here could contradict the number of
            // rooms.
            const auto property = rooms ? KPROP_NUM_OF_GROUPS : KPROP_NUM_OF_BANDS;
            list.XsetPropertyOptions (property, dsp->XgetFrequencyTexts(), dsp->XgetFrequencyCounts());
            list.XaddPropertyData (property, readOnly || rooms, bandCount);
        }
    }
    else if (id == configurableDefinition)
    {
        list.XaddPropertyData (KPROP_MODIFY_CONFIG, readOnly, XUtility::XgetLabel (615, "Modify Config"));
    }

    return true;
}

// Changes the band count in a fixed order: first both fields, then the value list sized by them,
// and last the resource listeners, who can therefore read the new state when called.
void XDSPModuleComponent::xsetBands (int bands)
{
    bandCount = numBands = bands;
    xreGenerateCurrentValueList (false, false, 0);

    // Running backwards lets a listener remove itself during the call without another being
    // skipped. The null test covers an index that has fallen outside a shortened list.
    for (int i = resourceListeners.size(); --i >= 0;)
        if (auto* listener = resourceListeners[i])
            listener->XmoduleResourceUpdateRequestHandler (this);
}

// Raises a label change on the owning device as if one of the device's own points had been
// renamed. It does so with a temporary copy, so the module's point keeps its direction and type.
// The result is true in every case: a label that cannot be passed on does not undo the change.
bool XDSPModuleComponent::xforwardPointLabelToDevice (XComponent* source, XComponent* requester, juce::String& newLabel,
                                                      int ioType,
                                                      const std::function<bool (const juce::Array<XIO*>&, XIO&, std::optional<int>&)>& deviceNumber,
                                                      const char* failureLog)
{
    const juce::Array<XIO*>* list = nullptr;
    // The search also reports which list the point was found in, input or output, and the callback
    // receives that list.
    auto* point = xinOrOutPoint (source, list);

    if (point == nullptr)
        return true;

    std::optional<int> number;
    auto* device = dynamic_cast<XComponent*> (owner);

    // The callback decides whether the device is told at all, and may set a number that replaces
    // the point's own.
    if (! deviceNumber (*list, *point, number) || device == nullptr)
        return true;

    // The copy is made from the point's object id so that it is of the same kind. It is destroyed
    // on return, so the device must not keep a pointer to it.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (point->objectID, nullptr, nullptr));
    auto* copy = dynamic_cast<XIO*> (made.get());

    if (copy == nullptr)
    {
        if (failureLog != nullptr)
            XLogger::Xlog (XLOG_ERROR, failureLog + juce::String ((int) point->objectID));

        return true;
    }

    // The clone has to come before the assignments below, which it would otherwise overwrite.
    // Input 3 then reaches the device as output 3, or as output 7 if the callback set 7.
    point->XobjectClone (copy, false);

    if (number.has_value())
        copy->ioPointNum = *number;

    copy->ioInOut = point->ioInOut == XIO_INPUT ? XIO_OUTPUT : XIO_INPUT;
    copy->ioPointType = ioType;
    device->XtriggerConnectivityComponentLabelChange (false, copy, requester, true, newLabel);
    return true;
}

bool XDSPModuleComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The base gets the first chance, and a property it handles ends here without touching points
    // or bands.
    if (XNamedComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id == KPROP_NUM_OF_INPUT || id == KPROP_NUM_OF_OUTPUT)
    {
        (id == KPROP_NUM_OF_INPUT ? numInGroups : numOutGroups) = (int) value;
        // The points are rebuilt from the new group count before the walls are worked out from it.
        XreConstructIOPointsFromDefinition();

        // Rooms side by side: one movable wall between each neighbouring pair.
        if (auto* dsp = XgetDSPModuleDefinition(); dsp != nullptr && dsp->XgetDefinitionID() == roomCombinerDefinition
                                                   && id == KPROP_NUM_OF_INPUT && bandCount != juce::jmax (1, numInGroups - 1))
        {
            // Four rooms in a row have three walls. A single room still gets one, because the
            // count is held at 1 or more; going from one room to two therefore changes nothing and
            // is skipped.
            xsetBands (juce::jmax (1, numInGroups - 1));

            for (int i = moduleListeners.size(); --i >= 0;)
                if (auto* listener = moduleListeners[i])
                    listener->XnumOfFrequencyBandUpdatedHandler ((unsigned int) bandCount);
        }
    }
    else if (id == KPROP_NUM_OF_BANDS || id == KPROP_NUM_OF_GROUPS || id == KPROP_NUMBER_OF_TAPS)
    {
        // Resource listeners hear of each change made here through xsetBands, while the module
        // listeners are told only about a new tap count.
        xsetBands ((int) value);

        // The views of an FIR draw their taps from the band count.
        if (id == KPROP_NUMBER_OF_TAPS)
            for (int i = moduleListeners.size(); --i >= 0;)
                if (auto* listener = moduleListeners[i])
                    listener->XnumOfFrequencyBandUpdatedHandler ((unsigned int) bandCount);
    }
    else
    {
        // An unknown property returns before the module is marked as modified.
        return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

juce::String XDSPModuleComponent::XgetModuleDefinitionName()
{
    auto* dsp = XgetDSPModuleDefinition();
    return dsp != nullptr ? dsp->XgetName() : juce::String();
}

//==============================================================================
juce::uint16 XDSPModuleComponent::XgetNextIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    // The helper takes a plain function pointer, so this lambda must not capture anything.
    return dspModuleComponentDraw (ioType, highestAudio, highestLogic, "XgetNextIOBuffer",
                                   [] (XIOBufferIDPool& pool) { return pool.XgetNextIOBufferID(); });
}

void XDSPModuleComponent::XreleaseIOBuffer (int ioType, juce::uint16 buffer)
{
    // Releasing does not lower the highest values, which keep the peak reached during the compile.
    // The error below is also logged when the pool for a valid type does not exist.
    if (isAudioPool (ioType) && C_audioIOBufferSequencePtr != nullptr)
        C_audioIOBufferSequencePtr->XreleaseIOBufferID (buffer);
    else if (isLogicPool (ioType) && C_logicIOBufferSequencePtr != nullptr)
        C_logicIOBufferSequencePtr->XreleaseIOBufferID (buffer);
    else
        XLogger::Xlog (XLOG_ERROR, "XDSPModuleComponent::XreleaseIOBuffer: Invalid point type!");
}

juce::uint16 XDSPModuleComponent::XgetEmptyInputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    // Shares the path of an ordinary draw, so the buffer given to an empty input counts towards
    // the highest value as well.
    return dspModuleComponentDraw (ioType, highestAudio, highestLogic, "XgetEmptyInputIOBuffer",
                                   [] (XIOBufferIDPool& pool) { return pool.XgetEmptyInputIOBufferID(); });
}

juce::uint16 XDSPModuleComponent::XgetEmptyOutputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    return dspModuleComponentDraw (ioType, highestAudio, highestLogic, "XgetEmptyOutputIOBuffer",
                                   [] (XIOBufferIDPool& pool) { return pool.XgetEmptyOutputIOBufferID(); });
}

int XDSPModuleComponent::XdeterminePelmorProcessType (int valueType)
{
    return valueType == XVALUE_TYPE_BINARY ? 2 : 0;
}

XBaseObject* XDSPModuleComponent::XcreateEditingAttributes()
{
    // The attributes are made on first use and then reused. The module keeps ownership, so the
    // caller must not delete them, and if none could be made the next call tries again.
    if (editingAttributes == nullptr)
        editingAttributes.reset (XBaseObject::XcreateObject (XDSPComponentEditingAttributes::C_objectID, this, nullptr));

    return editingAttributes.get();
}

//==============================================================================
bool XDSPModuleComponent::XapplyParamCopyBuffer()
{
    auto* dsp = XgetDSPModuleDefinition();
    auto& buffer = C_globalModuleParamCopyBuffer();

    // Values are taken over only between modules of the same definition and the same shape. A copy
    // from a module with 10 bands is refused by one with 5, even when channels and aux match, and
    // a refusal leaves the module unchanged.
    if (dsp == nullptr || buffer.definitionName != dsp->XgetName() || buffer.numChannels != numInGroups
        || buffer.numAux != numOutGroups || buffer.numBands != numBands)
        return false;

    buffer.XapplyPreset (currentValues.get());
    // Listeners are told only once the new values are in place.
    xnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
    return true;
}

// Adds this module's entries to a list gathered over several calls. The position is passed by
// reference so that the numbering runs on from one call to the next.
void XDSPModuleComponent::XfillModule3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, int& position,
                                                                juce::uint16 deviceProjectID, const juce::String& deviceName)
{
    if (thirdPartyList == nullptr)
        return;

    auto* dsp = XgetDSPModuleDefinition();
    XDSP3rdPartyConfigComparator order;

    for (auto& [key, config] : thirdPartyList->configurations)
    {
        if (config == nullptr)
            continue;

        // The number is raised before it is stored, so a position starting at 0 gives the first
        // entry 1. It is renewed on each call, even for an entry whose details are already filled
        // in.
        config->listPosition = ++position;

        if (! config->filled)
        {
            config->filled = true;
            // Only the address is kept, for the module name below too, so the caller's string must
            // live as long as the entry is used.
            config->deviceName = &deviceName;
            config->moduleName = &compName;
            config->deviceProjectID = deviceProjectID;
            config->moduleComponentID = componentID;
            config->channel = config->description.dspChannelID;
            config->meter = config->description.dspModType == 1;

            // The lookup gives null when the id names no parameter of this type; the entry is
            // still listed, but its name, limits and texts are not set here.
            auto* parameter = dsp != nullptr ? dynamic_cast<XDSPParameterDefinition*> (dsp->XgetParameter (config->description.dspParamID))
                                             : nullptr;

            if (parameter != nullptr)
            {
                // A value of -1 marks a definition that does not use aux, since 0 is a possible
                // aux number.
                config->aux = dsp->XisUseAux() ? (int) config->description.dspAuxID : -1;
                config->parameterName = &parameter->XgetName();
                config->thirdPartyType = parameter->XgetThirdPartyType();
                config->thirdPartyToggle = parameter->XisThirdPartyToggle();
                config->thirdPartyIncrement = parameter->XisThirdPartyIncrement();
                config->rawMaximum = parameter->XgetMaximum();
                config->rawMinimum = parameter->XgetMinimum();
                config->maximumText = parameter->XconvertRawValueToDisplayString (config->rawMaximum);
                config->minimumText = parameter->XconvertRawValueToDisplayString (config->rawMinimum);
            }
        }

        // The list receives plain pointers while the third-party list keeps ownership, so it must
        // not be used after one of its entries has been removed.
        list.addSorted (order, config.get());
    }
}

// Renames the entry under the key, or adds one if there is none. False means that the name is
// taken, the limit is reached or the list refused the entry.
bool XDSPModuleComponent::Xset3rdPartyConfig (int key, const juce::String& name, XUniqueName& names, unsigned int& count)
{
    if (thirdPartyList == nullptr)
        thirdPartyList = xmakeThirdPartyList();

    if (auto* config = thirdPartyList->XgetConfig (key))
    {
        if (config->name != name)
        {
            // Its own name does not stand in the way of a change of letter case.
            if (! config->name.equalsIgnoreCase (name) && names.XisNameUsed (name))
                return false;

            // The old name leaves before the new one enters, so a change from Gain to GAIN does
            // not run into its own entry.
            names.XreleaseName (config->name);
            names.XaddName (name);
            config->name = name;
        }

        XpropagateParentModifiedState (true);
        return true;
    }

    // The limit is tested against the caller's running count and not the size of this module's
    // list, so entries counted elsewhere use it up too.
    if (names.XisNameUsed (name) || count >= (unsigned int) thirdPartyList->maximumConfigurations)
        return false;

    auto config = std::make_unique<XDSP3rdPartyConfigData>();
    // The key packs four bytes, highest first: 0x01020304 gives type 1, channel 2, aux 3 and
    // parameter 4. The conversion to unsigned keeps the shifts free of sign bits when the key is
    // negative.
    const auto bits = (juce::uint32) key;
    config->description.dspModType = (unsigned char) (bits >> 24);
    config->description.dspChannelID = (unsigned char) (bits >> 16);
    config->description.dspAuxID = (unsigned char) (bits >> 8);
    config->description.dspParamID = (unsigned char) bits;
    config->name = name;

    if (! thirdPartyList->XaddConfig (std::move (config)))
        return false;

    // Name and count change only after the list has accepted the entry, so a refusal leaves both
    // as they were.
    names.XaddName (name);
    ++count;
    XpropagateParentModifiedState (true);
    return true;
}

bool XDSPModuleComponent::Xremove3rdPartyConfig (int key, XUniqueName& names, unsigned int& count)
{
    if (thirdPartyList == nullptr)
        return false;

    // Settles the caller's records for one entry but does not erase it. It reads the entry's name,
    // so it has to run before the entry is destroyed.
    const auto forget = [&] (const XDSP3rdPartyConfigData& config)
    {
        names.XreleaseName (config.name);

        // The count is unsigned, and going below 0 would wrap it to a huge number that blocks
        // every new entry.
        if (count > 0)
            --count;
    };

    // The key -1 stands for all entries. It succeeds and marks the module as modified even when
    // the list is already empty.
    if (key == -1)
    {
        for (const auto& [entryKey, config] : thirdPartyList->configurations)
            if (config != nullptr)
                forget (*config);

        thirdPartyList->configurations.clear();
    }
    else
    {
        // The conversion turns the signed key into the unsigned form under which the entries are
        // stored.
        const auto found = thirdPartyList->configurations.find ((juce::uint32) key);

        if (found == thirdPartyList->configurations.end())
            return false;

        if (found->second != nullptr)
            forget (*found->second);

        thirdPartyList->configurations.erase (found);
    }

    XpropagateParentModifiedState (true);
    return true;
}

void XDSPModuleComponent::XaddResourceListener (XModuleComponentListener* listener)
{
    // The listener is not owned and has to be removed before it is destroyed, because xsetBands
    // calls it through this pointer.
    XaddListenerOnce (resourceListeners, listener);
}

void XDSPModuleComponent::XremoveResourceListener (XModuleComponentListener* listener)
{
    // Removing a listener that was not added does nothing.
    resourceListeners.removeFirstMatchingValue (listener);
}
