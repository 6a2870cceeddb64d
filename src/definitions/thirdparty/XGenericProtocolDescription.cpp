#include "XGenericProtocolDescription.h"
#include <definitions/library/XDefinitionXML.h>
#include "XGenericProtocolXML.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XGenericTokens.h>
#include <base/utilities/XUtility.h>

const juce::String XGenericOutgoingMessageDescription::C_elementName ("OUT_MESSAGE");
const juce::String XGenericOutgoingMessageDescription::C_messageIDTag ("MESSAGE_ID");
const juce::String XGenericOutgoingMessageDescription::C_periodicTimeTag ("PERIODIC_TIME");
const juce::String XGenericOutgoingMessageDescription::C_sendGapTag ("MSG_SEND_GAP");
const juce::String XGenericOutgoingMessageDescription::C_startOffsetTag ("MSG_START_OFFSET");

const juce::String XGenericParameterIDDescription::C_idTag ("ID");
const juce::String XGenericParameterIDDescription::C_dataTypeTag ("PARAM_ID_D_TYPE");
const juce::String XGenericParameterIDDescription::C_nameTag ("NAME");
const juce::String XGenericParameterIDDescription::C_defaultTag ("DEFAULT");

const juce::String XGenericProtocolDescription::C_remotePortTag ("REMOTE_PORT");
const juce::String XGenericProtocolDescription::C_transportTag ("TRANSPORT");
const juce::String XGenericProtocolDescription::C_localUDPPortTag ("LOCAL_UDP_PORT");
const juce::String XGenericProtocolDescription::C_udpServerPortTag ("UDP_SERVER_PORT");
const juce::String XGenericProtocolDescription::C_needUDPServerTag ("NEED_UDP_SERVER");
const juce::String XGenericProtocolDescription::C_tcpKeepTag ("TCP_KEEP");
const juce::String XGenericProtocolDescription::C_frameTypeTag ("FRAME_TYPE");
const juce::String XGenericProtocolDescription::C_startBytesTag ("START_BYTES");
const juce::String XGenericProtocolDescription::C_stopBytesTag ("STOP_BYTES");
const juce::String XGenericProtocolDescription::C_fixedLengthTag ("FIXED_LENGTH");
const juce::String XGenericProtocolDescription::C_lengthSizeTag ("LENGTH_SIZE");
const juce::String XGenericProtocolDescription::C_lengthStartTag ("LENGTH_START");
const juce::String XGenericProtocolDescription::C_processMessageListTag ("PROCESS_MESSAGE_ID_LIST");
const juce::String XGenericProtocolDescription::C_tambeSpecialHandleTag ("TAMBE_SPECIAL_HANDLE");
const juce::String XGenericProtocolDescription::C_authenticationTag ("AUTH_TYPE");
const juce::String XGenericProtocolDescription::C_authenticationParamTag ("AUTH_PARAM_ID");
const juce::String XGenericProtocolDescription::C_tcpStartMessageTag ("TCP_START_MESSAGE");
const juce::String XGenericProtocolDescription::C_tcpPeriodicMessageTag ("TCP_PERIODIC_MESSAGE");
const juce::String XGenericProtocolDescription::C_udpPeriodicMessageTag ("UDP_PERIODIC_MESSAGE");
const juce::String XGenericProtocolDescription::C_keyParamIDTag ("KEY_PARAM_ID");
const juce::String XGenericProtocolDescription::C_deviceParamIDTag ("DEVICE_PARAM_ID");

namespace
{
    const char* const xGenericProtocolLoadPrefix = "XGenericProtocolDescription->XloadXML: ";

    /** The byte a byte-list piece spells, or -1 when its value passes FF. */
    int xGenericProtocolPieceByte (const juce::String& piece) noexcept
    {
        juce::uint32 value = 0;

        // The value only grows, so it is checked digit by digit before it
        // could wrap.
        for (auto c = piece.getCharPointer(); ! c.isEmpty(); ++c)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (*c);

            if (digit >= 0 && (value = value * 16 + (juce::uint32) digit) > 0xFF)
                return -1;
        }

        return (int) value;
    }

    /** Stores a table read from element under its ID unless the ID is negative
        or taken, which is logged with what. */
    template <typename Table>
    void xGenericProtocolStoreTable (const juce::XmlElement& element, std::map<int, std::unique_ptr<Table>>& tables,
                                     const char* what)
    {
        auto table = std::make_unique<Table>();
        table->XloadXML (element);
        const int tableID = table->XgetTableID();

        if (tableID < 0 || tables.count (tableID) != 0)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (xGenericProtocolLoadPrefix) + "Duplicate " + what + " lookup table ID :"
                                           + juce::String (tableID));
            return;
        }

        tables.emplace (tableID, std::move (table));
    }

    template <typename Element>
    const Element* xGenericProtocolFind (const std::map<int, std::unique_ptr<Element>>& elements, int id)
    {
        const auto found = elements.find (id);
        return found != elements.end() ? found->second.get() : nullptr;
    }

    template <typename Table>
    void xGenericProtocolCopyTables (const std::map<int, std::unique_ptr<Table>>& from, std::map<int, std::unique_ptr<Table>>& to)
    {
        for (const auto& entry : from)
            to.emplace (entry.first, std::make_unique<Table> (*entry.second));
    }
}

//==============================================================================
bool XGenericOutgoingMessageDescription::XupdateXML (juce::OutputStream* stream) const
{
    using XML = XGenericProtocolXML;

    return XML::XopenStartTag (stream, C_elementName)
        && (messageID == -1 || XML::XwriteNumber (stream, C_messageIDTag, messageID))
        && (periodicTime == -1 || XML::XwriteNumber (stream, C_periodicTimeTag, periodicTime))
        && (sendGap == -1 || XML::XwriteNumber (stream, C_sendGapTag, sendGap))
        && (startOffset == -1 || XML::XwriteNumber (stream, C_startOffsetTag, startOffset))
        && XML::XcloseEmptyElement (stream, C_elementName);
}

void XGenericOutgoingMessageDescription::XloadXML (const juce::XmlElement& element)
{
    messageID = XDefinitionXML::XreadInt (element, C_messageIDTag, -1);
    periodicTime = XDefinitionXML::XreadInt (element, C_periodicTimeTag, -1);
    sendGap = XDefinitionXML::XreadInt (element, C_sendGapTag, -1);
    startOffset = XDefinitionXML::XreadInt (element, C_startOffsetTag, -1);
}

//==============================================================================
int XGenericParameterIDDescription::XloadXML (const juce::XmlElement& element)
{
    id = XDefinitionXML::XreadInt (element, C_idTag, -1);
    dataType = XDefinitionXML::XreadInt (element, C_dataTypeTag, 0);
    name = XDefinitionXML::XreadText (element, C_nameTag);
    defaultValue = XDefinitionXML::XreadText (element, C_defaultTag);
    return id;
}

bool XGenericParameterIDDescription::XupdateXML (juce::OutputStream* stream, const juce::String& tag) const
{
    return XGenericProtocolXML::XopenStartTag (stream, tag)
        && XGenericProtocolXML::XwriteNumber (stream, C_idTag, id)
        && XGenericProtocolXML::XwriteNumber (stream, C_dataTypeTag, dataType)
        && XDefinitionXML::XwriteAttribute (stream, C_nameTag, name)
        && XDefinitionXML::XwriteAttribute (stream, C_defaultTag, defaultValue)
        && XGenericProtocolXML::XcloseEmptyElement (stream, tag);
}

//==============================================================================
XGenericProtocolDescription::~XGenericProtocolDescription()
{
    xcleanup();
}

void XGenericProtocolDescription::xcleanup()
{
    for (auto& message : messages)
        message.second->xcleanup();

    messages.clear();
    valueTables.clear();
    stringTables.clear();
    keyParameterIDs.clear();
    deviceParameterIDs.clear();
    tcpStartMessages.clear();
    tcpPeriodicMessages.clear();
    udpPeriodicMessages.clear();
    processMessages.clear();
}

void XGenericProtocolDescription::xreadByteList (const juce::XmlElement& element, const juce::String& name,
                                                 juce::MemoryBlock& bytes)
{
    bytes.reset();
    juce::MemoryBlock read;

    for (const auto& piece : juce::StringArray::fromTokens (element.getStringAttribute (name), " ", {}))
    {
        if (piece.isEmpty())
            continue;

        const int byte = xGenericProtocolPieceByte (piece);

        if (byte < 0)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (xGenericProtocolLoadPrefix) + "Byte above FF in " + name + " skipped: "
                                           + piece.substring (0, 16));
            continue;
        }

        if ((int) read.getSize() == C_maximumByteListSize)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (xGenericProtocolLoadPrefix) + "More than "
                                           + juce::String (C_maximumByteListSize) + " bytes in " + name + ". List ignored");
            return;
        }

        const auto value = (juce::uint8) byte;
        read.append (&value, 1);
    }

    bytes = std::move (read);
}

void XGenericProtocolDescription::xreadOutgoingList (const juce::XmlElement& element, const juce::String& tag,
                                                     juce::OwnedArray<XGenericOutgoingMessageDescription>& list)
{
    XDefinitionXML::XforEachChild (element, tag, [this, &list] (const juce::XmlElement& listElement)
    {
        for (auto* child : listElement.getChildIterator())
        {
            auto* entry = list.add (new XGenericOutgoingMessageDescription());
            entry->XloadXML (*child);
            entry->message = XgetMessage (entry->messageID);
        }
    });
}

void XGenericProtocolDescription::XloadXML (const juce::XmlElement* definition)
{
    if (definition == nullptr)
        return;

    const auto& element = *definition;

    remotePort = XDefinitionXML::XreadInt (element, C_remotePortTag, 0);
    localUDPPort = XDefinitionXML::XreadInt (element, C_localUDPPortTag, 0);
    udpServerPort = XDefinitionXML::XreadInt (element, C_udpServerPortTag, 0);
    transport = (KavrelControlTransportType) XDefinitionXML::XreadInt (element, C_transportTag, 0);
    needUDPServer = XDefinitionXML::XreadFlag (element, C_needUDPServerTag);
    tcpKeep = XDefinitionXML::XreadFlag (element, C_tcpKeepTag);
    frameType = XDefinitionXML::XreadInt (element, C_frameTypeTag, X_FRAME_TYPE_NONE);
    tambeSpecialHandle = XDefinitionXML::XreadFlag (element, C_tambeSpecialHandleTag);
    authentication = XDefinitionXML::XreadInt (element, C_authenticationTag, X_AUTH_NONE);
    authenticationParamID = XDefinitionXML::XreadInt (element, C_authenticationParamTag, -1);

    if (authentication != X_AUTH_NONE && authentication != X_AUTH_PJLINK)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (xGenericProtocolLoadPrefix) + "Unknown authentication type " + juce::String (authentication)
                                       + ", the protocol is used without authentication");
        authentication = X_AUTH_NONE;
    }

    xreadByteList (element, C_startBytesTag, startBytes);
    xreadByteList (element, C_stopBytesTag, stopBytes);
    fixedLength = XDefinitionXML::XreadInt (element, C_fixedLengthTag, 0);
    lengthSize = XDefinitionXML::XreadInt (element, C_lengthSizeTag, 0);
    lengthStart = XDefinitionXML::XreadInt (element, C_lengthStartTag, 0);

    for (auto* list : { &keyParameterIDs, &deviceParameterIDs })
    {
        const auto& tag = list == &keyParameterIDs ? C_keyParamIDTag : C_deviceParamIDTag;

        XDefinitionXML::XforEachChild (element, tag, [list] (const juce::XmlElement& child)
        {
            auto description = std::make_unique<XGenericParameterIDDescription>();

            if (description->XloadXML (child) >= 0)
                list->add (description.release());
        });
    }

    XDefinitionXML::XforEachChild (element, XGenericValueTable::C_elementName, [this] (const juce::XmlElement& child)
    {
        xGenericProtocolStoreTable (child, valueTables, "value");
    });

    XDefinitionXML::XforEachChild (element, XGenericStringToValueTable::C_elementName, [this] (const juce::XmlElement& child)
    {
        xGenericProtocolStoreTable (child, stringTables, "string");
    });

    XDefinitionXML::XforEachChild (element, XGenericMessageDescription::C_elementName, [this] (const juce::XmlElement& child)
    {
        auto message = std::make_unique<XGenericMessageDescription>();
        message->XloadXML (child);

        if (message->id <= 0 || messages.count (message->id) != 0)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (xGenericProtocolLoadPrefix) + "Duplicate message ID :" + juce::String (message->id));
            message->xcleanup();
            return;
        }

        message->XresolveStringTables (stringTables);
        messages.emplace (message->id, std::move (message));
    });

    for (const auto& piece : XGenericTokens::Xsplit (element.getStringAttribute (C_processMessageListTag)))
        if (const auto* message = XgetMessage (XUtility::XatoiText (piece)))
            processMessages.add (message);

    xreadOutgoingList (element, C_tcpStartMessageTag, tcpStartMessages);
    xreadOutgoingList (element, C_tcpPeriodicMessageTag, tcpPeriodicMessages);
    xreadOutgoingList (element, C_udpPeriodicMessageTag, udpPeriodicMessages);
}

//==============================================================================
bool XGenericProtocolDescription::xwriteOutgoingList (juce::OutputStream* stream, const juce::String& tag,
                                                      const juce::OwnedArray<XGenericOutgoingMessageDescription>& list) const
{
    if (list.isEmpty())
        return true;

    if (! (XGenericProtocolXML::XopenStartTag (stream, tag) && XGenericProtocolXML::XcloseStartTag (stream)))
        return false;

    for (auto* entry : list)
        if (! entry->XupdateXML (stream))
            return false;

    return XGenericProtocolXML::XwriteEndTag (stream, tag);
}

bool XGenericProtocolDescription::XupdateXML (juce::OutputStream* stream) const
{
    using XML = XGenericProtocolXML;

    const bool overTCP = transport == X_TRANSPORT_TCP;
    juce::StringArray incoming;

    for (const auto& message : messages)
        if (message.second->inOut == 1)
            incoming.add (juce::String (message.first));

    // A TCP protocol may ask for a UDP server too: its ports and flag are
    // written whenever they are set, so that they survive being saved.
    if (! (XML::XwriteNumber (stream, C_remotePortTag, remotePort)
           && XML::XwriteNumber (stream, C_transportTag, transport)
           && ((overTCP && localUDPPort == 0) || XML::XwriteNumber (stream, C_localUDPPortTag, localUDPPort))
           && ((overTCP && udpServerPort == 0) || XML::XwriteNumber (stream, C_udpServerPortTag, udpServerPort))
           && XML::XwriteFlag (stream, C_needUDPServerTag, needUDPServer)
           && XML::XwriteFlag (stream, C_tcpKeepTag, overTCP && tcpKeep)
           && XML::XwriteNumber (stream, C_frameTypeTag, frameType)
           && (frameType != X_START_STOP_BYTE
               || XML::XwriteHexBytes (stream, C_startBytesTag, startBytes.getData(), startBytes.getSize()))
           && ((frameType != X_START_STOP_BYTE && frameType != X_STOP_BYTE_ONLY)
               || XML::XwriteHexBytes (stream, C_stopBytesTag, stopBytes.getData(), stopBytes.getSize()))
           && (incoming.isEmpty() || XDefinitionXML::XwriteAttribute (stream, C_processMessageListTag, incoming.joinIntoString (" ")))
           && XML::XwriteFlag (stream, C_tambeSpecialHandleTag, tambeSpecialHandle)
           && (authentication == X_AUTH_NONE || XML::XwriteNumber (stream, C_authenticationTag, authentication))
           && (authenticationParamID < 0 || XML::XwriteNumber (stream, C_authenticationParamTag, authenticationParamID))
           && XML::XcloseStartTag (stream)
           && xwriteOutgoingList (stream, C_tcpStartMessageTag, tcpStartMessages)
           && xwriteOutgoingList (stream, C_tcpPeriodicMessageTag, tcpPeriodicMessages)
           && xwriteOutgoingList (stream, C_udpPeriodicMessageTag, udpPeriodicMessages)))
        return false;

    for (auto* description : keyParameterIDs)
        if (! description->XupdateXML (stream, C_keyParamIDTag))
            return false;

    for (auto* description : deviceParameterIDs)
        if (! description->XupdateXML (stream, C_deviceParamIDTag))
            return false;

    for (const auto& table : valueTables)
        if (! table.second->XupdateXML (stream))
            return false;

    for (const auto& table : stringTables)
        if (! table.second->XupdateXML (stream))
            return false;

    for (const auto& message : messages)
        if (! message.second->XupdateXML (stream))
            return false;

    return true;
}

int XGenericProtocolDescription::XgetAuthenticationAttributeIndex() const
{
    if (authenticationParamID < 0)
        return -1;

    for (int i = 0; i < deviceParameterIDs.size(); ++i)
        if (deviceParameterIDs.getUnchecked (i)->id == authenticationParamID)
            return i;

    return -1;
}

//==============================================================================
void XGenericProtocolDescription::XcopyFrom (const XGenericProtocolDescription& other)
{
    if (&other == this)
        return;

    xcleanup();

    transport = other.transport;
    remotePort = other.remotePort;
    localUDPPort = other.localUDPPort;
    tcpKeep = other.tcpKeep;
    needUDPServer = other.needUDPServer;
    udpServerPort = other.udpServerPort;
    frameType = other.frameType;
    // Copied through a new block: the framework's copy assignment hands an
    // empty block's null data to memcpy.
    startBytes = juce::MemoryBlock (other.startBytes);
    stopBytes = juce::MemoryBlock (other.stopBytes);
    fixedLength = other.fixedLength;
    lengthSize = other.lengthSize;
    lengthStart = other.lengthStart;
    tambeSpecialHandle = other.tambeSpecialHandle;
    authentication = other.authentication;
    authenticationParamID = other.authenticationParamID;

    for (auto* description : other.keyParameterIDs)
        keyParameterIDs.add (new XGenericParameterIDDescription (*description));

    for (auto* description : other.deviceParameterIDs)
        deviceParameterIDs.add (new XGenericParameterIDDescription (*description));

    xGenericProtocolCopyTables (other.valueTables, valueTables);
    xGenericProtocolCopyTables (other.stringTables, stringTables);

    for (const auto& entry : other.messages)
    {
        auto message = std::make_unique<XGenericMessageDescription>();
        message->XcopyFrom (*entry.second);
        message->XresolveStringTables (stringTables);
        messages.emplace (entry.first, std::move (message));
    }

    for (const auto* message : other.processMessages)
        if (const auto* own = XgetMessage (message->id))
            processMessages.add (own);

    for (auto* list : { &tcpStartMessages, &tcpPeriodicMessages, &udpPeriodicMessages })
    {
        const auto& from = list == &tcpStartMessages ? other.tcpStartMessages
                         : list == &tcpPeriodicMessages ? other.tcpPeriodicMessages : other.udpPeriodicMessages;

        for (auto* entry : from)
        {
            auto* copy = list->add (new XGenericOutgoingMessageDescription (*entry));
            copy->message = entry->message != nullptr ? XgetMessage (entry->messageID) : nullptr;
        }
    }
}

//==============================================================================
void XGenericProtocolDescription::XinitializeParameterIDData (XDSPGenericParameterID* id) const
{
    if (id == nullptr)
        return;

    id->XclearData();

    for (auto* description : keyParameterIDs)
        id->keyAttributes.XappendDefaultValue (description->dataType, description->defaultValue);

    XinitializeDeviceParameterIDData (id);
}

void XGenericProtocolDescription::XinitializeDeviceParameterIDData (XDeviceGenericParameterID* id) const
{
    if (id == nullptr)
        return;

    id->XclearData();

    for (auto* description : deviceParameterIDs)
        id->deviceAttributes.XappendDefaultValue (description->dataType, description->defaultValue);
}

//==============================================================================
const XGenericMessageDescription* XGenericProtocolDescription::XgetMessage (int messageID) const
{
    return xGenericProtocolFind (messages, messageID);
}

const XGenericValueTable* XGenericProtocolDescription::XgetValueTable (int tableID) const
{
    return xGenericProtocolFind (valueTables, tableID);
}

const XGenericStringToValueTable* XGenericProtocolDescription::XgetStringTable (int tableID) const
{
    return xGenericProtocolFind (stringTables, tableID);
}
