// The schematic's part of its SCHEMATIC element and of the schematic file:
// its attributes, the system modules inside their tags, and reading the
// element from a file, an embedded resource or bytes received from a device.

#include "XSchematicXML.h"
#include "XSchematicContainer.h"

#include <model/component/XComponentXML.h>
#include <model/connectivity/XLink.h>

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>

// Moves a schematic between its object and XML. The load functions parse their source, look for
// the schematic element directly below the root and pass it to the schematic's own XloadXML;
// XsaveFile runs the schematic's XupdateXML into a temporary file. The attribute and system-module
// functions are the two halves of that element, and each read has a matching write using the same
// tags. Attributes have to be read before the system modules, which take over the DSP type, and
// the system modules' links are attached last, once both ends can exist.
const juce::String XSchematicXML::C_cpuModuleTag ("CPU_COMP");
const juce::String XSchematicXML::C_hardwareModuleTag ("HW_COMP");
const juce::String XSchematicXML::C_systemModuleTag ("SYS_COMP");
const juce::String XSchematicXML::C_secondCoreModuleTag ("SYS_COMP_CORE2");
const juce::String XSchematicXML::C_dspTypeTag (XComponentXML::XmakeTag ("DSP_TYPE"));
const juce::String XSchematicXML::C_numCoresTag (XComponentXML::XmakeTag ("NUM_DSP_CORE"));
const juce::String XSchematicXML::C_samplingRateTag (XComponentXML::XmakeTag ("SAMPLING_RATE"));
const juce::String XSchematicXML::C_mipsTag (XComponentXML::XmakeTag ("MIPS"));
// The position in this array is the memory kind, the second index of memoryPercentage, so
// reordering the tags would load saved figures into the wrong kind.
const juce::String XSchematicXML::C_memoryTag[C_numMemoryKinds] =
{
    XComponentXML::XmakeTag ("Memory1"), XComponentXML::XmakeTag ("Memory2"), XComponentXML::XmakeTag ("Memory3"),
    XComponentXML::XmakeTag ("Memory4"), XComponentXML::XmakeTag ("Memory5"), XComponentXML::XmakeTag ("Memory6"),
    XComponentXML::XmakeTag ("Memory7")
};
const juce::String XSchematicXML::C_audioIOBufferTag (XComponentXML::XmakeTag ("AUDIO_IO_BUFFER"));
const juce::String XSchematicXML::C_logicIOBufferTag (XComponentXML::XmakeTag ("LOGIC_IO_BUFFER"));
// This text is what saved files carry. With any other text the value in those files would not be
// found and the load would read as -1.0.
const juce::String XSchematicXML::C_phantomTag (XComponentXML::XmakeTag ("Phatom"));
const juce::String XSchematicXML::C_modelTag (XComponentXML::XmakeTag ("MODEL"));
const juce::String XSchematicXML::C_fileHashTag (XComponentXML::XmakeTag ("FILE_HASH"));
const juce::String XSchematicXML::C_modelName ("Generic");
const juce::String XSchematicXML::C_fileHashPlaceholder (juce::String::repeatedString (" ", 32));

static_assert (XSchematicXML::C_numMemoryKinds == XSchematicContainer::C_numMemoryKinds,
               "one Memory attribute per memory kind of the schematic");

namespace
{
    using Schematic = XSchematicContainer;
    using Room = XSchematicXML;

    /** What a failed system-module read logs, in the order of the slots. */
    const char* const moduleLoadFailure[] =
    {
        "XSchematicContainer::XloadXML: Error loading in cpu module.",
        "XSchematicContainer::XloadXML: Error loading in hardward module.",
        "XSchematicContainer::XloadXML: Error loading in system module.",
        "XSchematicContainer::XloadXML: Error loading in system module core2."
    };

    // This table, the failure texts above, the IDs below and xsystemModuleSlotAt share one order:
    // CPU, hardware, system, second core. Index 2, for example, has to mean the system module in
    // all four. Only addresses are stored here, so the tag strings are not read while statics are
    // being initialised.
    const juce::String* const moduleTags[] =
    {
        &Room::C_cpuModuleTag, &Room::C_hardwareModuleTag,
        &Room::C_systemModuleTag, &Room::C_secondCoreModuleTag
    };

    constexpr uint16_t moduleIDs[] =
    {
        Schematic::C_cpuModuleID, Schematic::C_hardwareModuleID,
        Schematic::C_systemModuleID, Schematic::C_secondCoreSystemModuleID
    };

    // The bound for loops over the tables above and over xsystemModuleSlotAt; a larger value would
    // read past the arrays and dereference a null slot.
    constexpr int numSystemModules = 4;

    /** Blank, line feed, carriage return and tab: what separates the figures of the cores. */
    const juce::String figureSeparators (" \n\r\t");

    /** Attaches the links of point that start there, to whatever their ends
        are; only those that end at a system module unless all. False when one
        could not be attached (logged by the link). */
    bool xSchematicReconnectPointLinks (XSchematicContainer& schematic, XIO& point, bool all)
    {
        bool result = true;

        // An input point starts no link, so there is nothing to attach and that counts as success.
        // In-out points go on, as they can be the source of a link.
        if (point.ioInOut == XIO_INPUT)
            return true;

        for (auto* links : { &point.ioOutputLinks, &point.ioInOutSourceLinks })
            for (auto* item : *links)
                if (auto* link = dynamic_cast<XLink*> (item))
                    if (all || schematic.XgetSystemModule (link->linkDestCompID) != nullptr)
                        result = link->XreConnectLinks() && result;

        return result;
    }

    /** The children's links are reconnected while the schematic's children
        are read, before its system modules are: a wire to a system module
        finds no end then, and one from a system module is not read yet. Once
        every module exists, those links are attached: of the children's links
        only those that end at a system module (the others are attached, and
        attaching an in-out link twice warns), and every link of the system
        modules. */
    bool xSchematicReconnectSystemModuleLinks (XSchematicContainer& schematic)
    {
        bool result = true;

        auto reconnect = [&] (XConnectivityComponent& component, bool all)
        {
            // Input points are walked too because an in-out point may be listed there; plain
            // inputs drop out in xSchematicReconnectPointLinks.
            for (auto* points : { &component.outputPoints, &component.inputPoints })
                for (auto* point : *points)
                    if (point != nullptr)
                        result = xSchematicReconnectPointLinks (schematic, *point, all) && result;
        };

        // A wire from a child to a system module is attached in this loop; a wire that starts at a
        // system module, whatever it ends at, is attached in the next one.
        for (auto* child : schematic.children)
            if (auto* component = dynamic_cast<XConnectivityComponent*> (child))
                reconnect (*component, false);

        for (auto id : moduleIDs)
            if (auto* module = schematic.XgetSystemModule (id))
                reconnect (*module, true);

        return result;
    }

    /** Up to two figures of an attribute into core 1 and core 2; those
        without a number keep their value. */
    void readFigures (const juce::XmlElement* element, const juce::String& tag, double& core1, double& core2)
    {
        const auto* text = XComponentXML::XfindValue (element, tag);

        // A missing attribute leaves both figures as they were, so a caller that wants a default
        // has to set it beforehand.
        if (text == nullptr)
            return;

        juce::StringArray tokens;
        tokens.addTokens (*text, figureSeparators, {});
        // Two separators in a row produce an empty token between them. Without this step "12.5",
        // two blanks and "40" would give core 2 the empty token, read as 0, instead of 40. Tokens
        // after the second are ignored.
        tokens.removeEmptyStrings();

        if (tokens.size() > 0)
            core1 = tokens[0].getDoubleValue();

        if (tokens.size() > 1)
            core2 = tokens[1].getDoubleValue();
    }
}

//==============================================================================
XSchematicXML::XSchematicXML (XSchematicContainer& schematicToUse)
    : schematic (schematicToUse)
{
}

// Hands out the address of the owning pointer, not the module, so that a caller can see that a
// slot is empty and fill it. An index outside 0 to 3 gives null.
std::unique_ptr<XDSPCompilableComponent>* XSchematicXML::xsystemModuleSlotAt (int index)
{
    switch (index)
    {
        case 0:     return &schematic.cpuModule;
        case 1:     return &schematic.hardwareModule;
        case 2:     return &schematic.systemModule;
        case 3:     return &schematic.secondCoreSystemModule;
        default:    return nullptr;
    }
}

// Null means that the tag belongs to no system module; XreadSystemModules uses this to pass over
// the other children of the schematic element.
std::unique_ptr<XDSPCompilableComponent>* XSchematicXML::xsystemModuleSlot (const juce::String& tag)
{
    for (int i = 0; i < numSystemModules; ++i)
        if (tag.equalsIgnoreCase (*moduleTags[i]))
            return xsystemModuleSlotAt (i);

    return nullptr;
}

//==============================================================================
bool XSchematicXML::XreadAttributes (juce::XmlElement* element)
{
    schematic.dspType = XComponentXML::XreadInt (element, Room::C_dspTypeTag, 0);

    // The counts are unsigned: a negative one would save as its unsigned twin
    // and read back clamped, so the file is refused instead.
    for (const auto& count : { std::make_pair (&Room::C_numCoresTag, &schematic.numCores),
                               std::make_pair (&Room::C_audioIOBufferTag, &schematic.audioIOBuffers),
                               std::make_pair (&Room::C_logicIOBufferTag, &schematic.logicIOBuffers) })
    {
        // The list holds addresses, so each count is stored straight into the schematic, and the
        // tag comparison is one of addresses too, not of text. The core count is given 1 where the
        // buffer counts are given 0. When a later count is refused, the DSP type and the earlier
        // counts have already been changed.
        if (! XComponentXML::XreadUnsigned32 (element, *count.first, count.first == &Room::C_numCoresTag ? 1u : 0u,
                                              *count.second))
        {
            XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadXMLAttribute:" + *count.first
                                         + XComponentXML::XreadText (element, *count.first, {})
                                         + "\" is no count from 0 to 4294967295, the schematic is refused");
            return false;
        }
    }

    schematic.samplingRate = XComponentXML::XreadInt (element, Room::C_samplingRateTag, 0);

    // Index 0 is core 1 and index 1 is core 2. A file with a single figure leaves the value of
    // core 2 untouched.
    readFigures (element, Room::C_mipsTag, schematic.mipsPercentage[0], schematic.mipsPercentage[1]);

    for (int k = 0; k < Room::C_numMemoryKinds; ++k)
        readFigures (element, Room::C_memoryTag[k], schematic.memoryPercentage[0][k], schematic.memoryPercentage[1][k]);

    // A negative load stands for none. XwriteAttributes leaves the attribute out for it, so a
    // schematic without a load comes back without one, while a load of 0 is written and read as 0.
    const auto* phantom = XComponentXML::XfindValue (element, Room::C_phantomTag);
    schematic.phantomLoad = phantom != nullptr ? phantom->getDoubleValue() : -1.0;

    return true;
}

// Stops at the first write that fails, leaving the stream with part of the attributes; the caller
// has to discard the output when this returns false.
bool XSchematicXML::XwriteAttributes (juce::OutputStream* stream)
{
    const auto cores = schematic.numCores;

    if (! XComponentXML::XwriteInt (stream, Room::C_dspTypeTag, schematic.dspType)
        || ! XComponentXML::XwriteRaw (stream, Room::C_numCoresTag, juce::String (cores))
        || ! XComponentXML::XwriteInt (stream, Room::C_samplingRateTag, schematic.samplingRate))
        return false;

    // One figure per core for the first two cores; none at all without a core.
    auto figures = [cores] (double core1, double core2)
    {
        // An empty value holds no tokens, so readFigures leaves both cores alone when it is read
        // back. With four cores still only two figures are written, separated by one blank.
        if (cores == 0)
            return juce::String();

        return cores >= 2 ? Schematic::XformatFigure (core1) + " " + Schematic::XformatFigure (core2)
                          : Schematic::XformatFigure (core1);
    };

    if (! XComponentXML::XwriteRaw (stream, Room::C_mipsTag, figures (schematic.mipsPercentage[0], schematic.mipsPercentage[1])))
        return false;

    for (int k = 0; k < Room::C_numMemoryKinds; ++k)
        if (! XComponentXML::XwriteRaw (stream, Room::C_memoryTag[k],
                                        figures (schematic.memoryPercentage[0][k], schematic.memoryPercentage[1][k])))
            return false;

    // Where there is no load, the middle condition is already true and the chain moves on to the
    // model without writing anything for it.
    return XComponentXML::XwriteRaw (stream, Room::C_audioIOBufferTag, juce::String (schematic.audioIOBuffers))
        && XComponentXML::XwriteRaw (stream, Room::C_logicIOBufferTag, juce::String (schematic.logicIOBuffers))
        && (schematic.phantomLoad < 0.0
            || XComponentXML::XwriteRaw (stream, Room::C_phantomTag, Schematic::XformatFigure (schematic.phantomLoad)))
        && XComponentXML::XwriteRaw (stream, Room::C_modelTag, Room::C_modelName)
        && XComponentXML::XwriteRaw (stream, Room::C_fileHashTag, Room::C_fileHashPlaceholder);
}

//==============================================================================
bool XSchematicXML::XreadSystemModules (juce::XmlElement& element)
{
    bool result = true;

    for (auto* holder : element.getChildIterator())
    {
        auto* slot = xsystemModuleSlot (holder->getTagName());

        if (slot == nullptr)
            continue;

        int index = 0;

        // Recovers the table index from the slot, for the failure text and the component ID. It
        // ends because the slot came from xsystemModuleSlotAt in the first place.
        while (xsystemModuleSlotAt (index) != slot)
            ++index;

        for (auto* moduleElement : holder->getChildIterator())
        {
            if (! moduleElement->getTagName().equalsIgnoreCase (XDSPModuleComponent::C_elementName))
                continue;

            // A module that already exists is kept and loaded over. This also holds for a second
            // module element under the same tag, which loads into the object made for the first.
            if (*slot == nullptr)
            {
                const auto id = moduleElement->hasAttribute (XBaseContainer::C_objectIDAttribute)
                                    ? (KavrelObjectID) XUtility::XatoiText (moduleElement->getStringAttribute (XBaseContainer::C_objectIDAttribute))
                                    : XOBJECT_ID_NONE;
                // The new object stays owned here until its type is known; if it turns out not to
                // be a compilable module, it is deleted at the end of this block.
                std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, &schematic, nullptr));

                // Only a module that compiles can stand for the processor; anything
                // else would be written back as something it is not.
                if (auto* module = dynamic_cast<XDSPCompilableComponent*> (made.get()))
                {
                    // Ownership is given up before the slot takes the same object under its other
                    // type, otherwise both pointers would delete it.
                    made.release();
                    slot->reset (module);
                }
                else if (made != nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadXML: Object ID " + juce::String (id)
                                                   + " under " + holder->getTagName() + " is not a DSP module");
                }
            }

            // Has to be a named local: it lives until the end of this pass and so spans the load
            // below, where a temporary would be gone before it.
            const XComponentXML::Scope scope (*moduleElement);

            // The slot is still empty when no object could be made or it was of the wrong type,
            // and that fails the load as well. After a good load the DSP type and the component ID
            // are set from the schematic and the table, replacing whatever the element carried, so
            // the order of load and assignment matters.
            if (*slot == nullptr || ! (*slot)->XloadXML (moduleElement))
            {
                XLogger::Xlog (XLOG_ERROR, moduleLoadFailure[index]);
                result = false;
                break;
            }

            (*slot)->dspDeviceType = schematic.dspType;
            (*slot)->componentID = moduleIDs[index];
        }

        // The inner break only leaves the module elements of one tag; this one stops the remaining
        // tags from being read after a failure.
        if (! result)
            break;
    }

    // Waits until every tag has been read, since a link may run between two system modules and the
    // later one would not exist yet inside the loop.
    if (result && ! xSchematicReconnectSystemModuleLinks (schematic))
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadXML: Error re-connecting the links of the system modules");
        result = false;
    }

    return result;
}

bool XSchematicXML::XwriteSystemModules (juce::OutputStream* stream, bool full, bool second, bool third)
{
    for (int i = 0; i < numSystemModules; ++i)
    {
        // A reference, because the slot owns its module and cannot be copied.
        const auto& module = *xsystemModuleSlotAt (i);

        // An absent module leaves no tag at all, so reading the file back creates nothing for that
        // slot.
        if (module == nullptr)
            continue;

        if (! XXMLUtility::XappendText (stream, "\n<" + *moduleTags[i] + ">")
            || ! module->XupdateXML (stream, full, second, third)
            || ! XXMLUtility::XappendText (stream, "\n</" + *moduleTags[i] + ">"))
            return false;
    }

    return true;
}

//==============================================================================
bool XSchematicXML::xloadParsedSchematic (std::unique_ptr<juce::XmlElement> root, const juce::String& error,
                                          const juce::String& parseFailure, const juce::String& notFound)
{
    // The error text is only used here, when parsing gave no tree. The tree itself is owned by
    // this function and deleted on return, so nothing may hold on to its elements after the load.
    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, parseFailure + " *** Error : " + error);
        return false;
    }

    // Only direct children of the root are looked at, and the first match decides: its load result
    // is returned even if another schematic element follows.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (Schematic::C_elementName))
            return schematic.XloadXML (child);

    XLogger::Xlog (XLOG_ERROR, notFound);
    return false;
}

bool XSchematicXML::XloadFromResource (const char* resourceName)
{
    const juce::String name (resourceName != nullptr ? resourceName : "");
    int size = 0;
    const auto* data = name.isNotEmpty() ? BinaryData::getNamedResource (name.toRawUTF8(), size) : nullptr;
    // Stays in place when the name is null, empty or unknown, because the parser is then never
    // run; the log gets this reason instead of a blank one.
    juce::String error ("no such resource");
    std::unique_ptr<juce::XmlElement> root;

    if (data != nullptr)
        root = XXMLReader::XparseData (data, (size_t) size, name, &error);

    return xloadParsedSchematic (std::move (root), error,
                                 "XSchematicContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:" + name,
                                 "XSchematicContainer->XloadContainerXMLFromResource: Node NOT found:" + name);
}

bool XSchematicXML::XloadFromDataBuffer (unsigned char* data, unsigned int size)
{
    // Refused before parsing, so that an empty transfer is logged as missing data and not as
    // broken XML.
    if (data == nullptr || size == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer->XloadContainerXMLFromDataBuffer: No data.");
        return false;
    }

    juce::String error;
    auto root = XXMLReader::XparseData (data, (size_t) size, "schematic buffer", &error);

    return xloadParsedSchematic (std::move (root), error,
                                 "XSchematicContainer->XloadContainerXMLFromDataBuffer: Cannot Parse XML from buffer. Buffer size:"
                                     + juce::String (size),
                                 "XSchematicContainer->XloadContainerXMLFromDataBuffer: Node NOT found:");
}

bool XSchematicXML::XloadFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadSchematicXML: Schematic file does not exists!");
        return false;
    }

    auto root = XXMLReader::XparseFile (file);

    // No error text is requested from the parser here, so a file that cannot be parsed and one
    // without a schematic element end in the same log line below.
    if (root != nullptr)
        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (Schematic::C_elementName))
                return schematic.XloadXML (child);

    XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!");
    return false;
}

//==============================================================================
bool XSchematicXML::XsaveFile (const juce::File& target, bool full, bool ownerOnly)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsaveSchematicXML: Error creating temp file");
        return false;
    }

    // Which step failed, for the log; the temporary file never replaces the
    // target unless every step succeeded.
    const char* failure = "XSchematicContainer::XsaveSchematicXML: Error creating temp file";

    // The writer returns false at the first step that fails. The failure text is set before each
    // step, so at that moment it names the step that was running.
    const auto result = XreplaceFileThroughTemporary (target, ownerOnly, [&] (juce::OutputStream& out)
    {
        failure = "XSchematicContainer::XsaveSchematicXML: Error writing header";

        if (! XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_SCHEMATIC))
            return false;

        failure = "XSchematicContainer::XsaveSchematicXML: Error writing schematic XML";

        if (! schematic.XupdateXML (&out, full, false, false))
            return false;

        failure = "XSchematicContainer::XsaveSchematicXML: Error writing footer";

        if (! XXMLUtility::XwriteXMLFooter (&out))
            return false;

        // All content is written by now; what can still go wrong is the temporary file itself, so
        // the text goes back to that.
        failure = "XSchematicContainer::XsaveSchematicXML: Error creating temp file";
        return true;
    });

    // Kept apart from the other failures because the writer's text does not fit: the content was
    // written, but the target could not be replaced by it.
    if (result == XFileReplacement::cannotReplace)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsaveSchematicXML: Error copying temp file");
        return false;
    }

    if (result != XFileReplacement::done)
    {
        XLogger::Xlog (XLOG_ERROR, failure);
        return false;
    }

    // Cleared only once the target has really been replaced; after a failed save the schematic
    // still counts as modified and the user's changes are not taken for saved.
    schematic.XpropagateChildModifiedState (false);
    return true;
}
