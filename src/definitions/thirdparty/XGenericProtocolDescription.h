#pragma once

#include "XGenericMessageDescription.h"
#include "XGenericStringToValueTable.h"
#include "XGenericValueTable.h"

#include <base/core/KavrelControlTransportType.h>

#include <map>
#include <memory>

class XDSPGenericParameterID;
class XDeviceGenericParameterID;

//==============================================================================
/** How received bytes are cut into messages ("FRAME_TYPE"). The transports
    cut only for 1, 2 and 4; with any other type nothing is delivered. */
enum KavrelGenericFrameType : int
{
    X_FRAME_TYPE_NONE                   = 0,
    X_START_STOP_BYTE                   = 1,    ///< start bytes ... stop bytes
    X_STOP_BYTE_ONLY                    = 2,    ///< ... stop bytes
    X_FIXED_LENGTH                      = 3,
    X_USE_IP_FRAME                      = 4,    ///< each socket read is one message
    X_LENGTH_IN_MESSAGE                 = 5,
    X_LENGTH_IN_MESSAGE_WITH_START_STOP = 6
};

//==============================================================================
/** How a TCP device must be greeted before it takes commands ("AUTH_TYPE"). */
enum KavrelGenericAuthenticationType : int
{
    X_AUTH_NONE     = 0,
    /** The device greets each connection with "PJLINK 0" (no password) or
        "PJLINK 1 " and a random text, and then wants every command prefixed
        with the MD5 hex of that text followed by the password. */
    X_AUTH_PJLINK   = 1
};

//==============================================================================
/**
    One entry of a start-up or periodic list ("OUT_MESSAGE"): the message to
    send, resolved by ID in the same description (none when the ID names no
    message: the entry is kept and skipped by every user), its period, the
    delay of its first sending and the pause after it, all in milliseconds
    and -1 when not given.
*/
struct XGenericOutgoingMessageDescription
{
    /** Writes the element, starting on a new line; the numbers that are not
        -1 only. False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) const;

    /** Reads the four numbers (absent: -1); the message is left to the caller. */
    void XloadXML (const juce::XmlElement& element);

    const XGenericMessageDescription* message = nullptr;    ///< not owned; the description's
    int messageID = -1;
    int periodicTime = -1;
    int startOffset = -1;
    int sendGap = -1;

    static const juce::String C_elementName;    ///< "OUT_MESSAGE"
    static const juce::String C_messageIDTag, C_periodicTimeTag, C_sendGapTag, C_startOffsetTag;
};

//==============================================================================
/**
    The description of one key or device attribute of the parameter
    identifiers a protocol (or a Lua driver) uses ("KEY_PARAM_ID",
    "DEVICE_PARAM_ID"): its ID (a negative one is not kept), its attribute
    type (XGenericAttributeType), the name the user sees and its default text.
*/
struct XGenericParameterIDDescription
{
    /** Reads the element; returns the ID read. */
    int XloadXML (const juce::XmlElement& element);

    /** Writes one element with tag, starting on a new line; false at the
        first failed write. */
    bool XupdateXML (juce::OutputStream* stream, const juce::String& tag) const;

    int id = -1;
    int dataType = 0;
    juce::String name;
    juce::String defaultValue;

    static const juce::String C_idTag, C_dataTypeTag, C_nameTag, C_defaultTag;
};

//==============================================================================
/**
    Everything known of one protocol of a device of another maker that a user
    described in XML: how the device is reached, how received bytes are cut
    into messages, the message layouts, the lookup tables their fields use,
    the messages sent at connection and periodically, the incoming messages to
    look for, and the key and device attributes of the parameter identifiers
    of controls bound to the device.

    @code
    <DEFINITION ID="2500001" NAME="Acme amp" REMOTE_PORT="5000" TRANSPORT="0" TCP_KEEP="TRUE"
                FRAME_TYPE="2" STOP_BYTES="0d" PROCESS_MESSAGE_ID_LIST="2">
    <KEY_PARAM_ID ID="0" PARAM_ID_D_TYPE="2" NAME="Channel" DEFAULT="1"></KEY_PARAM_ID>
    <MSG ID="1" NAME="SetGain" DESC="Gain" IN_OUT="0"> ... </MSG>
    </DEFINITION>
    @endcode

    Ownership: a generic-protocol definition owns exactly one description,
    which owns everything in it; the process message list and the outgoing
    entries only point into the message table.

    Threads: filled once on the message thread while the definition libraries
    load; read afterwards, without locks, by every thread of the generic
    protocol transports and services.
*/
class XGenericProtocolDescription
{
public:
    /** TCP, all ports 0, keeps its TCP connection, frame type 4, empty lists. */
    XGenericProtocolDescription() = default;
    ~XGenericProtocolDescription();

    //==============================================================================
    /** Fills the description from a DEFINITION element, adding to the lists
        and tables it holds: protocol attributes, byte lists, parameter-ID
        descriptions, value and string tables, messages, the process message
        list and the outgoing lists. Refused parts are logged at ERROR and
        skipped; reading goes on. */
    void XloadXML (const juce::XmlElement* definition);

    /** Writes the protocol attributes, the ">" closing the definition's start
        tag and the child elements; false at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) const;

    /** Deletes every message, table, parameter-ID description and outgoing
        entry and empties the process message list; the transport, ports,
        framing and TAMBE setting stay. */
    void xcleanup();

    /** Makes this description a deep copy of other. */
    void XcopyFrom (const XGenericProtocolDescription& other);

    //==============================================================================
    /** Empties the key and device attributes of id and lays out one key
        attribute per key parameter-ID description and one device attribute
        per device description, with their defaults. Null does nothing. */
    void XinitializeParameterIDData (XDSPGenericParameterID* id) const;

    /** The same for the device attributes only. */
    void XinitializeDeviceParameterIDData (XDeviceGenericParameterID* id) const;

    //==============================================================================
    /** The message of that ID, or null. */
    const XGenericMessageDescription* XgetMessage (int messageID) const;

    const XGenericValueTable* XgetValueTable (int tableID) const;
    const XGenericStringToValueTable* XgetStringTable (int tableID) const;

    //==============================================================================
    KavrelControlTransportType transport = X_TRANSPORT_TCP;
    int remotePort = 0;
    int localUDPPort = 0;
    bool tcpKeep = true;
    bool needUDPServer = false;
    int udpServerPort = 0;
    int frameType = X_USE_IP_FRAME;
    juce::MemoryBlock startBytes;
    juce::MemoryBlock stopBytes;
    int fixedLength = 0;
    int lengthSize = 0;
    int lengthStart = -1;
    juce::OwnedArray<XGenericParameterIDDescription> keyParameterIDs;
    juce::OwnedArray<XGenericParameterIDDescription> deviceParameterIDs;
    std::map<int, std::unique_ptr<XGenericMessageDescription>> messages;     ///< by ID, 1 or more
    juce::Array<const XGenericMessageDescription*> processMessages;          ///< into messages; repeats allowed
    juce::OwnedArray<XGenericOutgoingMessageDescription> tcpStartMessages;
    juce::OwnedArray<XGenericOutgoingMessageDescription> tcpPeriodicMessages;
    juce::OwnedArray<XGenericOutgoingMessageDescription> udpPeriodicMessages;
    std::map<int, std::unique_ptr<XGenericValueTable>> valueTables;          ///< by ID, 0 or more
    std::map<int, std::unique_ptr<XGenericStringToValueTable>> stringTables; ///< by ID, 0 or more
    bool tambeSpecialHandle = false;
    int authentication = X_AUTH_NONE;   ///< a KavrelGenericAuthenticationType
    int authenticationParamID = -1;     ///< the DEVICE_PARAM_ID holding the password; -1: none

    /** The index among the device attributes of the password, -1 when the
        protocol names none or names a device parameter it does not have. */
    int XgetAuthenticationAttributeIndex() const;

    //==============================================================================
    /** The longest start or stop sequence read from a file. */
    static constexpr int C_maximumByteListSize = 255;

    static const juce::String C_remotePortTag, C_transportTag, C_localUDPPortTag, C_udpServerPortTag,
                              C_needUDPServerTag, C_tcpKeepTag, C_frameTypeTag, C_startBytesTag, C_stopBytesTag,
                              C_fixedLengthTag, C_lengthSizeTag, C_lengthStartTag, C_processMessageListTag,
                              C_tambeSpecialHandleTag, C_authenticationTag, C_authenticationParamTag;
    static const juce::String C_tcpStartMessageTag, C_tcpPeriodicMessageTag, C_udpPeriodicMessageTag,
                              C_keyParamIDTag, C_deviceParamIDTag;

private:
    void xreadByteList (const juce::XmlElement& element, const juce::String& name, juce::MemoryBlock& bytes);
    void xreadOutgoingList (const juce::XmlElement& element, const juce::String& tag,
                            juce::OwnedArray<XGenericOutgoingMessageDescription>& list);
    bool xwriteOutgoingList (juce::OutputStream* stream, const juce::String& tag,
                             const juce::OwnedArray<XGenericOutgoingMessageDescription>& list) const;

    JUCE_DECLARE_NON_COPYABLE (XGenericProtocolDescription)
};
