#pragma once

#include "XGenericValueTable.h"
#include <definitions/devices/XManufacturerDefinition.h>
#include <definitions/library/XObjectDefinitionLibrary.h>

#include <base/parameters/XUniqueName.h>

#include <map>
#include <memory>

//==============================================================================
/**
    One user-describable control protocol for devices of other makers, with the
    object-definition identity around it and a flag for protocols the user made.

    The protocol description itself (ports, framing, messages, tables...) belongs
    to the generic protocol subsystem. Until that subsystem reads it, the
    definition keeps the protocol's DEFINITION element as an owned copy and
    writes its protocol attributes and children back verbatim, so nothing of a
    protocol is lost between loading, cloning and writing.

    What bound controls need already now is read when the definition loads:
    the value tables ("VALUE_TABLE") and which table each message ("MSG")
    names, so that XgetLookupTable can answer.

    Read at start-up, read without locks; custom protocols are edited, written
    and removed on the message thread.
*/
class XGenericProtocolDefinition : public XManufacturerDefinition
{
public:
    XGenericProtocolDefinition() = default;
    ~XGenericProtocolDefinition() override = default;

    /** Manufacturer part, "CUSTOM", then the protocol description (kept as XML)
        with its value tables and message table ids, replacing those of an
        earlier load. Repeated or negative table ids and repeated or
        non-positive message ids are logged and the element skipped. Returns the id; 0 when the manufacturer part is not usable. A custom
        protocol raises C_maxCustomProtocolID to its id. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Writes the whole "\n<DEFINITION ...>...\n</DEFINITION>" element: the
        manufacturer attributes, CUSTOM when set, the protocol's own attributes,
        ">", its child elements and the end tag. False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) override;

    /** Manufacturer fields; the custom flag and a deep copy of the protocol
        description when target is an XGenericProtocolDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    bool XisCustom() const noexcept                          { return custom; }
    void XsetCustom (bool isCustom) noexcept                 { custom = isCustom; }

    /** The value table of a bound value, from its message ids in the order
        write message, write reply, read message, read reply: the ids are tried
        as write, read, write reply, read reply (0 is skipped), and the first
        message that exists and names a table the protocol holds gives it.
        Null when none does. The table is owned by this definition. */
    const XGenericValueTable* XgetLookupTable (juce::uint32 writeMessage, juce::uint32 writeReply,
                                               juce::uint32 readMessage, juce::uint32 readReply) const;

    /** The protocol description as read: the DEFINITION element's protocol
        attributes and children (null before a load). Owned by the definition. */
    const juce::XmlElement* XgetProtocolXML() const noexcept { return protocolXML.get(); }

    /** The object ids generic protocols take, first and last. */
    static constexpr juce::uint32 C_firstProtocolID = 2000000;
    static constexpr juce::uint32 C_lastProtocolID = 3999999;

    /** The highest custom protocol id loaded so far; at least 2500000. */
    static juce::uint32 C_maxCustomProtocolID;

    static const juce::String C_customTag;          ///< "CUSTOM"
    static const juce::String C_definitionTag;      ///< "DEFINITION"

private:
    void xreadLookupTables (const juce::XmlElement& element);

    bool custom = false;
    std::unique_ptr<juce::XmlElement> protocolXML;
    std::map<int, int> messageLookupTables;         ///< message id -> LOOKUP_TABLE
    std::map<int, XGenericValueTable> valueTables;  ///< by TABLE_ID; a map keeps addresses stable
};

//==============================================================================
/** The generic protocols, built-in and custom, with a register of their names so
    that a new custom protocol gets a name no other protocol has. Message thread. */
class XGenericProtocolDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XGenericProtocolDefinitionLibrary() = default;
    ~XGenericProtocolDefinitionLibrary() override = default;

    /** The base clean-up, then the name register is emptied. */
    void XcleanupLibraries() override;

    /** The base add; when the library now holds the definition its name is
        registered. */
    bool xaddDefinition (XObjectDefinition* definition) override;

    /** Releases the name, then the base remove. */
    void xremoveDefinition (XObjectDefinition* definition) override;

    /** Creates, loads and adds an XGenericProtocolDefinition; false (logged,
        destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;

    /** The names of the protocols held. */
    const XUniqueName& XgetNameChecker() const noexcept    { return *names; }

private:
    // Held by pointer: a clean-up replaces the register, which has no clear.
    std::unique_ptr<XUniqueName> names = std::make_unique<XUniqueName>();
};
