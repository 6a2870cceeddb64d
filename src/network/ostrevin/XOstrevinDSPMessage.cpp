#include "XOstrevinDSPMessage.h"

#include <base/parameters/XDSPKavrelParameterID.h>

namespace
{
    constexpr juce::uint32 nameSize = 8;
}

//==============================================================================
void XOstrevinDSPReadPayload::XinitializeMessage (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32& position)
{
    moduleName.Xbind (buffer, bufferLength, position, nameSize);
    moduleType.Xbind (buffer, bufferLength, position + 8);
    moduleID.Xbind (buffer, bufferLength, position + 9);
    channel.Xbind (buffer, bufferLength, position + 11);
    aux.Xbind (buffer, bufferLength, position + 12);
    parameter.Xbind (buffer, bufferLength, position + 13);
    position += C_addressSize;
}

void XOstrevinDSPReadPayload::XloadDSPParameter (XDSPKavrelParameterID* id)
{
    if (id == nullptr || ! parameter.XisBound())
        return;

    XwriteAddress (moduleName.XgetAddress(), *id, writeFlag);
}

void XOstrevinDSPReadPayload::XreadAddress (const juce::uint8* address, XDSPKavrelParameterID& id)
{
    id.XsetModuleDefinitionName (XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (address), (int) nameSize));
    id.XsetDSPModType (address[8]);
    id.XsetModulePermID ((unsigned short) (XOstrevinBytes::XreadUint16 (address + 9) & ~C_writeBit));
    id.XsetDSPChannelID (address[11]);
    id.XsetDSPAuxID (address[12]);
    id.XsetDSPParamID (address[13]);
}

void XOstrevinDSPReadPayload::XwriteAddress (juce::uint8* address, XDSPKavrelParameterID& id, bool write)
{
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (address), (int) nameSize, id.XgetModuleDefinitionName());
    address[8] = id.XgetDSPModType();

    const auto moduleID = (juce::uint16) ((id.XgetModulePermID() & ~C_writeBit) | (write ? C_writeBit : 0));
    XOstrevinBytes::XwriteUint16 (address + 9, moduleID);

    address[11] = id.XgetDSPChannelID();
    address[12] = id.XgetDSPAuxID();
    address[13] = id.XgetDSPParamID();
}

//==============================================================================
void XOstrevinDSPWritePayload::XinitializeMessage (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32& position)
{
    XOstrevinDSPReadPayload::XinitializeMessage (buffer, bufferLength, position);
    value.Xbind (buffer, bufferLength, position);
    position += 4;
}

void XOstrevinDSPWriteMessage::XreadDSPParameter (XDSPKavrelParameterID* id, juce::int32* value) const
{
    const auto& p = Xpayload();

    if (id == nullptr || value == nullptr || ! p.value.XisBound())
        return;

    XOstrevinDSPReadPayload::XreadAddress (p.moduleName.XgetAddress(), *id);
    *value = p.value.Xget();
}

//==============================================================================
void XOstrevinDSPMultiWritePayload::XinitializeMessage (juce::uint8* frame, juce::uint32 frameLength, juce::uint32& position)
{
    buffer = frame;
    bufferLength = frameLength;
    count.Xbind (frame, frameLength, position);
    firstEntry = position + 2;
    position += 2;
}

juce::uint32 XOstrevinDSPMultiWritePayload::XcalculateMessageLength() const
{
    return 2 + (juce::uint32) count.Xget() * XOstrevinDSPWritePayload::C_entrySize;
}

juce::uint8* XOstrevinDSPMultiWritePayload::XgetEntry (juce::uint16 index) const noexcept
{
    const auto end = (juce::uint64) firstEntry + ((juce::uint64) index + 1) * XOstrevinDSPWritePayload::C_entrySize;

    if (buffer == nullptr || index >= C_maxEntries || end > bufferLength)
        return nullptr;

    return buffer + firstEntry + (juce::uint32) index * XOstrevinDSPWritePayload::C_entrySize;
}

//==============================================================================
void XOstrevinDSPMultiWriteMessage::XreadDSPParameter (juce::uint16 index, XDSPKavrelParameterID* id, juce::int32* value) const
{
    const auto* entry = Xpayload().XgetEntry (index);

    if (entry == nullptr || id == nullptr || value == nullptr)
        return;

    XOstrevinDSPReadPayload::XreadAddress (entry, *id);
    *value = (juce::int32) XOstrevinBytes::XreadUint32 (entry + XOstrevinDSPReadPayload::C_addressSize);
}

bool XOstrevinDSPMultiWriteMessage::XloadDSPParameter (juce::uint16 index, XDSPKavrelParameterID& id, juce::int32 value)
{
    auto* entry = Xpayload().XgetEntry (index);

    if (entry == nullptr)
        return false;

    XOstrevinDSPReadPayload::XwriteAddress (entry, id, true);
    XOstrevinBytes::XwriteUint32 (entry + XOstrevinDSPReadPayload::C_addressSize, (juce::uint32) value);
    return true;
}
