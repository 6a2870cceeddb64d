// The SCHEMATIC element and the schematic file "Schematic.xml": its
// attributes, the system modules inside their tags, and reading it from a
// file, an embedded resource or bytes received from a device.

#include "XSchematicContainer.h"

#include <model/component/XComponentXML.h>
#include <model/connectivity/XLink.h>

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>

#include <cstdio>

const juce::String XSchematicContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XSchematicContainer::C_elementName ("SCHEMATIC");
const juce::String XSchematicContainer::C_fileName ("Schematic.xml");
const juce::String XSchematicContainer::C_cpuModuleTag ("CPU_COMP");
const juce::String XSchematicContainer::C_hardwareModuleTag ("HW_COMP");
const juce::String XSchematicContainer::C_systemModuleTag ("SYS_COMP");
const juce::String XSchematicContainer::C_secondCoreModuleTag ("SYS_COMP_CORE2");
const juce::String XSchematicContainer::C_dspTypeTag (XComponentXML::XmakeTag ("DSP_TYPE"));
const juce::String XSchematicContainer::C_numCoresTag (XComponentXML::XmakeTag ("NUM_DSP_CORE"));
const juce::String XSchematicContainer::C_samplingRateTag (XComponentXML::XmakeTag ("SAMPLING_RATE"));
const juce::String XSchematicContainer::C_mipsTag (XComponentXML::XmakeTag ("MIPS"));
const juce::String XSchematicContainer::C_memoryTag[C_numMemoryKinds] =
{
    XComponentXML::XmakeTag ("Memory1"), XComponentXML::XmakeTag ("Memory2"), XComponentXML::XmakeTag ("Memory3"),
    XComponentXML::XmakeTag ("Memory4"), XComponentXML::XmakeTag ("Memory5"), XComponentXML::XmakeTag ("Memory6"),
    XComponentXML::XmakeTag ("Memory7")
};
const juce::String XSchematicContainer::C_audioIOBufferTag (XComponentXML::XmakeTag ("AUDIO_IO_BUFFER"));
const juce::String XSchematicContainer::C_logicIOBufferTag (XComponentXML::XmakeTag ("LOGIC_IO_BUFFER"));
const juce::String XSchematicContainer::C_phantomTag (XComponentXML::XmakeTag ("Phatom"));
const juce::String XSchematicContainer::C_modelTag (XComponentXML::XmakeTag ("MODEL"));
const juce::String XSchematicContainer::C_fileHashTag (XComponentXML::XmakeTag ("FILE_HASH"));
const juce::String XSchematicContainer::C_modelName ("Generic");
const juce::String XSchematicContainer::C_fileHashPlaceholder (juce::String::repeatedString (" ", 32));

namespace
{
    /** What a failed system-module read logs, in the order of the slots. */
    const char* const moduleLoadFailure[] =
    {
        "XSchematicContainer::XloadXML: Error loading in cpu module.",
        "XSchematicContainer::XloadXML: Error loading in hardward module.",
        "XSchematicContainer::XloadXML: Error loading in system module.",
        "XSchematicContainer::XloadXML: Error loading in system module core2."
    };

    const juce::String* const moduleTags[] =
    {
        &XSchematicContainer::C_cpuModuleTag, &XSchematicContainer::C_hardwareModuleTag,
        &XSchematicContainer::C_systemModuleTag, &XSchematicContainer::C_secondCoreModuleTag
    };

    constexpr uint16_t moduleIDs[] =
    {
        XSchematicContainer::C_cpuModuleID, XSchematicContainer::C_hardwareModuleID,
        XSchematicContainer::C_systemModuleID, XSchematicContainer::C_secondCoreSystemModuleID
    };

    constexpr int numSystemModules = 4;

    /** Blank, line feed, carriage return and tab: what separates the figures of the cores. */
    const juce::String figureSeparators (" \n\r\t");

    /** Attaches the links of point that start there, to whatever their ends
        are; only those that end at a system module unless all. False when one
        could not be attached (logged by the link). */
    bool xSchematicReconnectPointLinks (XSchematicContainer& schematic, XIO& point, bool all)
    {
        bool result = true;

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
            for (auto* points : { &component.outputPoints, &component.inputPoints })
                for (auto* point : *points)
                    if (point != nullptr)
                        result = xSchematicReconnectPointLinks (schematic, *point, all) && result;
        };

        for (auto* child : schematic.children)
            if (auto* component = dynamic_cast<XConnectivityComponent*> (child))
                reconnect (*component, false);

        for (auto id : { XSchematicContainer::C_cpuModuleID, XSchematicContainer::C_hardwareModuleID,
                         XSchematicContainer::C_systemModuleID, XSchematicContainer::C_secondCoreSystemModuleID })
            if (auto* module = schematic.XgetSystemModule (id))
                reconnect (*module, true);

        return result;
    }

    /** Up to two figures of an attribute into core 1 and core 2; those
        without a number keep their value. */
    void readFigures (const juce::XmlElement* element, const juce::String& tag, double& core1, double& core2)
    {
        const auto* text = XComponentXML::XfindValue (element, tag);

        if (text == nullptr)
            return;

        juce::StringArray tokens;
        tokens.addTokens (*text, figureSeparators, {});
        tokens.removeEmptyStrings();

        if (tokens.size() > 0)
            core1 = tokens[0].getDoubleValue();

        if (tokens.size() > 1)
            core2 = tokens[1].getDoubleValue();
    }
}

juce::String XSchematicContainer::XformatFigure (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}

//==============================================================================
std::unique_ptr<XDSPCompilableComponent>* XSchematicContainer::xsystemModuleSlotAt (int index)
{
    switch (index)
    {
        case 0:     return &cpuModule;
        case 1:     return &hardwareModule;
        case 2:     return &systemModule;
        case 3:     return &secondCoreSystemModule;
        default:    return nullptr;
    }
}

std::unique_ptr<XDSPCompilableComponent>* XSchematicContainer::xsystemModuleSlot (const juce::String& tag)
{
    for (int i = 0; i < numSystemModules; ++i)
        if (tag.equalsIgnoreCase (*moduleTags[i]))
            return xsystemModuleSlotAt (i);

    return nullptr;
}

//==============================================================================
bool XSchematicContainer::XacceptsChild (XBaseObject* child) const
{
    return dynamic_cast<XBaseContainer*> (child) == nullptr;
}

bool XSchematicContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XDocumentContainer::XloadXMLAttribute (element);

    dspType = XComponentXML::XreadInt (element, C_dspTypeTag, 0);

    // The counts are unsigned: a negative one would save as its unsigned twin
    // and read back clamped, so the file is refused instead.
    for (const auto& count : { std::make_pair (&C_numCoresTag, &numCores), std::make_pair (&C_audioIOBufferTag, &audioIOBuffers),
                               std::make_pair (&C_logicIOBufferTag, &logicIOBuffers) })
    {
        if (! XComponentXML::XreadUnsigned32 (element, *count.first, count.first == &C_numCoresTag ? 1u : 0u, *count.second))
        {
            XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadXMLAttribute:" + *count.first
                                         + XComponentXML::XreadText (element, *count.first, {})
                                         + "\" is no count from 0 to 4294967295, the schematic is refused");
            return false;
        }
    }

    samplingRate = XComponentXML::XreadInt (element, C_samplingRateTag, 0);

    readFigures (element, C_mipsTag, mipsPercentage[0], mipsPercentage[1]);

    for (int k = 0; k < C_numMemoryKinds; ++k)
        readFigures (element, C_memoryTag[k], memoryPercentage[0][k], memoryPercentage[1][k]);

    const auto* phantom = XComponentXML::XfindValue (element, C_phantomTag);
    phantomLoad = phantom != nullptr ? phantom->getDoubleValue() : -1.0;

    return true;
}

bool XSchematicContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    juce::uint32 mipsUsed = 0, memoryUsed[C_numMemoryKinds] {};
    xreGenerateSchematicResource (false, (int) audioIOBuffers, (int) logicIOBuffers, mipsUsed, memoryUsed);

    if (! XDocumentContainer::XupdateXMLAttribute (stream, second, third)
        || ! XComponentXML::XwriteInt (stream, C_dspTypeTag, dspType)
        || ! XComponentXML::XwriteRaw (stream, C_numCoresTag, juce::String (numCores))
        || ! XComponentXML::XwriteInt (stream, C_samplingRateTag, samplingRate))
        return false;

    // One figure per core for the first two cores; none at all without a core.
    auto figures = [this] (double core1, double core2)
    {
        if (numCores == 0)
            return juce::String();

        return numCores >= 2 ? XformatFigure (core1) + " " + XformatFigure (core2) : XformatFigure (core1);
    };

    if (! XComponentXML::XwriteRaw (stream, C_mipsTag, figures (mipsPercentage[0], mipsPercentage[1])))
        return false;

    for (int k = 0; k < C_numMemoryKinds; ++k)
        if (! XComponentXML::XwriteRaw (stream, C_memoryTag[k], figures (memoryPercentage[0][k], memoryPercentage[1][k])))
            return false;

    return XComponentXML::XwriteRaw (stream, C_audioIOBufferTag, juce::String (audioIOBuffers))
        && XComponentXML::XwriteRaw (stream, C_logicIOBufferTag, juce::String (logicIOBuffers))
        && (phantomLoad < 0.0 || XComponentXML::XwriteRaw (stream, C_phantomTag, XformatFigure (phantomLoad)))
        && XComponentXML::XwriteRaw (stream, C_modelTag, C_modelName)
        && XComponentXML::XwriteRaw (stream, C_fileHashTag, C_fileHashPlaceholder);
}

//==============================================================================
bool XSchematicContainer::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    loading = true;
    const bool childrenRead = XloadXMLAttribute (element) && XloadContainerXML (element);
    loading = false;

    if (! childrenRead)
        return false;

    bool result = true;

    for (auto* holder : element->getChildIterator())
    {
        auto* slot = xsystemModuleSlot (holder->getTagName());

        if (slot == nullptr)
            continue;

        int index = 0;

        while (xsystemModuleSlotAt (index) != slot)
            ++index;

        for (auto* moduleElement : holder->getChildIterator())
        {
            if (! moduleElement->getTagName().equalsIgnoreCase (XDSPModuleComponent::C_elementName))
                continue;

            if (*slot == nullptr)
            {
                const auto id = moduleElement->hasAttribute (C_objectIDAttribute)
                                    ? (KavrelObjectID) XUtility::XatoiText (moduleElement->getStringAttribute (C_objectIDAttribute))
                                    : XOBJECT_ID_NONE;
                std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, xgetContainerObject(), nullptr));

                // Only a module that compiles can stand for the processor; anything
                // else would be written back as something it is not.
                if (auto* module = dynamic_cast<XDSPCompilableComponent*> (made.get()))
                {
                    made.release();
                    slot->reset (module);
                }
                else if (made != nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadXML: Object ID " + juce::String (id)
                                                   + " under " + holder->getTagName() + " is not a DSP module");
                }
            }

            const XComponentXML::Scope scope (*moduleElement);

            if (*slot == nullptr || ! (*slot)->XloadXML (moduleElement))
            {
                XLogger::Xlog (XLOG_ERROR, moduleLoadFailure[index]);
                result = false;
                break;
            }

            (*slot)->dspDeviceType = dspType;
            (*slot)->componentID = moduleIDs[index];
        }

        if (! result)
            break;
    }

    if (result && ! xSchematicReconnectSystemModuleLinks (*this))
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadXML: Error re-connecting the links of the system modules");
        result = false;
    }

    XupdateCardModuleReferences();
    return result;
}

bool XSchematicContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        || ! XBaseObject::XupdateXML (stream, false, second, third)
        || ! XupdateContainerXML (stream, full, second, third))
        return false;

    for (int i = 0; i < numSystemModules; ++i)
    {
        const auto& module = *xsystemModuleSlotAt (i);

        if (module == nullptr)
            continue;

        if (! XXMLUtility::XappendText (stream, "\n<" + *moduleTags[i] + ">")
            || ! module->XupdateXML (stream, full, second, third)
            || ! XXMLUtility::XappendText (stream, "\n</" + *moduleTags[i] + ">"))
            return false;
    }

    return XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

//==============================================================================
bool XSchematicContainer::xloadParsedSchematic (std::unique_ptr<juce::XmlElement> root, const juce::String& error,
                                                const juce::String& parseFailure, const juce::String& notFound)
{
    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, parseFailure + " *** Error : " + error);
        return false;
    }

    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (C_elementName))
            return XloadXML (child);

    XLogger::Xlog (XLOG_ERROR, notFound);
    return false;
}

bool XSchematicContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    const juce::String name (resourceName != nullptr ? resourceName : "");
    int size = 0;
    const auto* data = name.isNotEmpty() ? BinaryData::getNamedResource (name.toRawUTF8(), size) : nullptr;
    juce::String error ("no such resource");
    std::unique_ptr<juce::XmlElement> root;

    if (data != nullptr)
        root = XXMLReader::XparseData (data, (size_t) size, name, &error);

    return xloadParsedSchematic (std::move (root), error,
                                 "XSchematicContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:" + name,
                                 "XSchematicContainer->XloadContainerXMLFromResource: Node NOT found:" + name);
}

bool XSchematicContainer::XloadContainerXMLFromDataBuffer (unsigned char* data, unsigned int size)
{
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

bool XSchematicContainer::XloadSchematicXML (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadSchematicXML: Schematic file does not exists!");
        return false;
    }

    auto root = XXMLReader::XparseFile (file);

    if (root != nullptr)
        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (C_elementName))
                return XloadXML (child);

    XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!");
    return false;
}

//==============================================================================
bool XSchematicContainer::XsaveSchematicXML (const juce::File& target, bool full, bool ownerOnly)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsaveSchematicXML: Error creating temp file");
        return false;
    }

    // Which step failed, for the log; the temporary file never replaces the
    // target unless every step succeeded.
    const char* failure = "XSchematicContainer::XsaveSchematicXML: Error creating temp file";

    const auto result = XreplaceFileThroughTemporary (target, ownerOnly, [&] (juce::OutputStream& out)
    {
        failure = "XSchematicContainer::XsaveSchematicXML: Error writing header";

        if (! XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_SCHEMATIC))
            return false;

        failure = "XSchematicContainer::XsaveSchematicXML: Error writing schematic XML";

        if (! XupdateXML (&out, full, false, false))
            return false;

        failure = "XSchematicContainer::XsaveSchematicXML: Error writing footer";

        if (! XXMLUtility::XwriteXMLFooter (&out))
            return false;

        failure = "XSchematicContainer::XsaveSchematicXML: Error creating temp file";
        return true;
    });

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

    XpropagateChildModifiedState (false);
    return true;
}
