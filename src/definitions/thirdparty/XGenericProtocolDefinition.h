#pragma once

#include "XGenericProtocolDescription.h"
#include <definitions/devices/XManufacturerDefinition.h>
#include <definitions/library/XObjectDefinitionLibrary.h>

#include <base/parameters/XUniqueName.h>

#include <memory>

//==============================================================================
/**
    One user-describable control protocol for devices of other makers: the
    object-definition identity around it, a flag for protocols the user made,
    and the protocol description (XGenericProtocolDescription) it owns, read
    from and written to its DEFINITION element.

    Read at start-up, read without locks; custom protocols are edited, written
    and removed on the message thread.
*/
class XGenericProtocolDefinition : public XManufacturerDefinition
{
public:
    XGenericProtocolDefinition() = default;
    ~XGenericProtocolDefinition() override = default;

    /** Manufacturer part, "CUSTOM", then a new protocol description read
        from the same element (XGenericProtocolDescription::XloadXML). Returns
        the id; 0 when the manufacturer part is not usable. A custom protocol
        raises C_maxCustomProtocolID to its id. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Writes the whole "\n<DEFINITION ...>...\n</DEFINITION>" element: the
        manufacturer attributes, CUSTOM when set, the description's attributes,
        ">" and child elements, and the end tag. False at the first failed write. */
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

    /** The protocol description; owned by the definition for its whole life. */
    const XGenericProtocolDescription& XgetProtocolDescription() const noexcept { return *description; }
    XGenericProtocolDescription& XgetProtocolDescription() noexcept             { return *description; }

    /** The object ids generic protocols take, first and last. */
    static constexpr juce::uint32 C_firstProtocolID = 2000000;
    static constexpr juce::uint32 C_lastProtocolID = 3999999;

    /** The highest custom protocol id loaded so far; at least 2500000. */
    static juce::uint32 C_maxCustomProtocolID;

    static const juce::String C_customTag;          ///< "CUSTOM"
    static const juce::String C_definitionTag;      ///< "DEFINITION"

private:
    bool custom = false;
    std::unique_ptr<XGenericProtocolDescription> description = std::make_unique<XGenericProtocolDescription>();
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
