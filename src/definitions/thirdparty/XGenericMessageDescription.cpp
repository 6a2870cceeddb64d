#include "XGenericMessageDescription.h"
#include <definitions/library/XDefinitionXML.h>
#include "XGenericProtocolXML.h"
#include "XGenericStringToValueTable.h"

#include <base/parameters/XGenericTokens.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>

#include <cstring>

const juce::String XGenericFieldDescription::C_elementName ("FIELD");
const juce::String XGenericFieldDescription::C_idTag ("ID");
const juce::String XGenericFieldDescription::C_isKeyTag ("IS_KEY");
const juce::String XGenericFieldDescription::C_isDeviceKeyTag ("IS_DEVICE_KEY");
const juce::String XGenericFieldDescription::C_isValueTag ("IS_VALUE");
const juce::String XGenericFieldDescription::C_isProxyTag ("IS_PROXY");
const juce::String XGenericFieldDescription::C_isDynamicUDPPortTag ("IS_DYNAMIC_UDP_PORT");
const juce::String XGenericFieldDescription::C_isSequenceNumberTag ("IS_SEQUENCE_NUMBER");
const juce::String XGenericFieldDescription::C_paramNumTag ("PARAM_NUM");
const juce::String XGenericFieldDescription::C_widthTag ("WIDTH");
const juce::String XGenericFieldDescription::C_byteOrderLETag ("BYTE_ORDER_LE");
const juce::String XGenericFieldDescription::C_writeTermTag ("WRITE_TERM");
const juce::String XGenericFieldDescription::C_readTermTag ("READ_TERM");
const juce::String XGenericFieldDescription::C_termByteTag ("TERM_BYTE");
const juce::String XGenericFieldDescription::C_strFormatTag ("STR_FORMAT");
const juce::String XGenericFieldDescription::C_dataTypeTag ("FIELD_D_TYPE");
const juce::String XGenericFieldDescription::C_csReqTag ("CS_REQ");
const juce::String XGenericFieldDescription::C_csTypeTag ("CS_TYPE");
const juce::String XGenericFieldDescription::C_valueNumDecTag ("VALUE_NUM_DEC");
const juce::String XGenericFieldDescription::C_validateTag ("VALIDATE");
const juce::String XGenericFieldDescription::C_stringLookupTableTag ("STRING_LOOKUP_TABLE");
const juce::String XGenericFieldDescription::C_definedValueTag ("DEFINED_V");

const juce::String XGenericMessageDescription::C_elementName ("MSG");
const juce::String XGenericMessageDescription::C_idTag ("ID");
const juce::String XGenericMessageDescription::C_nameTag ("NAME");
const juce::String XGenericMessageDescription::C_descTag ("DESC");
const juce::String XGenericMessageDescription::C_lookupTableTag ("LOOKUP_TABLE");
const juce::String XGenericMessageDescription::C_inOutTag ("IN_OUT");

namespace
{
    template <typename Value>
    void xGenericFieldStoreConstant (juce::MemoryBlock& block, Value value)
    {
        block.replaceAll (&value, sizeof (value));
    }

    /** 1 when text is word, compared ignoring case, else 0. */
    juce::int32 xGenericFieldWordFlag (const juce::String& text, const char* word)
    {
        return text.equalsIgnoreCase (word) ? 1 : 0;
    }
}

//==============================================================================
int XGenericFieldDescription::XgetNativeSize (int type) noexcept
{
    switch (type)
    {
        case X_FIELD_UINT8: case X_FIELD_INT8: case X_FIELD_ASCII_HEX_BYTE:
        case X_FIELD_TAMBE_BYTE: case X_FIELD_TAMBE_DEVICE_ID:
            return 1;
        case X_FIELD_UINT16: case X_FIELD_INT16:
            return 2;
        case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_FLOAT: case X_FIELD_BOOL_TRUE_FALSE:
        case X_FIELD_BOOL_YES_NO: case X_FIELD_BOOL_ON_OFF: case X_FIELD_ASCII_INT32: case X_FIELD_TAMBE_INT:
            return 4;
        case X_FIELD_UINT64: case X_FIELD_INT64: case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:
            return 8;
        default:
            return 0;
    }
}

size_t XGenericFieldDescription::XtextLength (const void* bytes, size_t size) noexcept
{
    if (bytes == nullptr)
        return 0;

    const auto* zero = std::memchr (bytes, 0, size);
    return zero != nullptr ? (size_t) (static_cast<const char*> (zero) - static_cast<const char*> (bytes)) : size;
}

juce::String XGenericFieldDescription::XgetTypeDisplayName (int type)
{
    switch (type)
    {
        case X_FIELD_BINARY:                return "Binary Data";
        case X_FIELD_UINT8:                 return "uint8";
        case X_FIELD_UINT16:                return "uint16";
        case X_FIELD_UINT32:                return "uint32";
        case X_FIELD_UINT64:                return "uint64";
        case X_FIELD_INT8:                  return "int8";
        case X_FIELD_INT16:                 return "int16";
        case X_FIELD_INT32:                 return "int32";
        case X_FIELD_INT64:                 return "int64";
        case X_FIELD_DOUBLE:                return "double";
        case X_FIELD_FLOAT:                 return "float";
        case X_FIELD_BOOL_TRUE_FALSE:       return "boolean (True/False)";
        case X_FIELD_BOOL_YES_NO:           return "boolean (Yes/No)";
        case X_FIELD_BOOL_ON_OFF:           return "boolean (On/off)";
        case X_FIELD_ASCII:                 return "ASCII";
        case X_FIELD_QUOTED_ASCII:          return "Quoted ASCII";
        case X_FIELD_DOUBLE_QUOTED_ASCII:   return "Double Quoted ASCII";
        case X_FIELD_ASCII_HEX_BYTE:        return "ASCII (Hex Byte)";
        case X_FIELD_ASCII_DOUBLE:          return "ASCII (Double)";
        case X_FIELD_ASCII_INT32:           return "ASCII (int32)";
        case X_FIELD_CHECKSUM:              return "CheckSum";
        default:                            return {};
    }
}

void XGenericFieldDescription::XsetupDataValue (const juce::String& text)
{
    definedValue.reset();

    switch (dataType)
    {
        case X_FIELD_BINARY:
            definedValue = XGenericTokens::XhexBytes (text);
            break;

        case X_FIELD_UINT8: case X_FIELD_INT8: case X_FIELD_ASCII_HEX_BYTE:
            xGenericFieldStoreConstant (definedValue, (juce::uint8) XUtility::XparseInteger64 (text));
            break;

        case X_FIELD_UINT16: case X_FIELD_INT16:
            xGenericFieldStoreConstant (definedValue, (juce::uint16) XUtility::XparseInteger64 (text));
            break;

        case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_ASCII_INT32:
            xGenericFieldStoreConstant (definedValue, (juce::uint32) XUtility::XparseInteger64 (text));
            break;

        case X_FIELD_UINT64:
            xGenericFieldStoreConstant (definedValue, XUtility::XparseUnsigned64 (text));
            break;

        case X_FIELD_INT64:
            xGenericFieldStoreConstant (definedValue, XUtility::XparseInteger64 (text));
            break;

        case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:
            xGenericFieldStoreConstant (definedValue, XUtility::XparseDouble (text));
            break;

        case X_FIELD_FLOAT:
            xGenericFieldStoreConstant (definedValue, (float) XUtility::XparseDouble (text));
            break;

        case X_FIELD_BOOL_TRUE_FALSE:   xGenericFieldStoreConstant (definedValue, xGenericFieldWordFlag (text, "TRUE")); break;
        case X_FIELD_BOOL_YES_NO:       xGenericFieldStoreConstant (definedValue, xGenericFieldWordFlag (text, "YES")); break;
        case X_FIELD_BOOL_ON_OFF:       xGenericFieldStoreConstant (definedValue, xGenericFieldWordFlag (text, "ON")); break;

        case X_FIELD_ASCII: case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
            definedValue.replaceAll (text.toRawUTF8(), XUTF8Text::XgetStoredByteCount (text));
            break;

        default:
            break;
    }

    hasDefinedValue = ! definedValue.isEmpty();
    definedText = hasDefinedValue ? text : juce::String();
}

void XGenericFieldDescription::XloadXML (const juce::XmlElement& element)
{
    id = (juce::uint8) (XDefinitionXML::XreadInt (element, C_idTag, 0) & 0xFF);
    isKey = XDefinitionXML::XreadFlag (element, C_isKeyTag);
    isDeviceKey = XDefinitionXML::XreadFlag (element, C_isDeviceKeyTag);
    isValue = XDefinitionXML::XreadFlag (element, C_isValueTag);
    isProxy = XDefinitionXML::XreadFlag (element, C_isProxyTag);
    isDynamicUDPPort = XDefinitionXML::XreadFlag (element, C_isDynamicUDPPortTag);
    isSequenceNumber = XDefinitionXML::XreadFlag (element, C_isSequenceNumberTag);
    paramNum = (juce::int8) (juce::uint8) (XDefinitionXML::XreadInt (element, C_paramNumTag, -1) & 0xFF);
    width = XDefinitionXML::XreadInt (element, C_widthTag, -1);
    fixedWidth = width > 0;
    byteOrderLE = XDefinitionXML::XreadFlag (element, C_byteOrderLETag);
    writeTerm = XDefinitionXML::XreadFlag (element, C_writeTermTag);
    readTerm = XDefinitionXML::XreadFlag (element, C_readTermTag);
    termByte = (juce::uint8) (XGenericTokens::XhexValue (XDefinitionXML::XreadText (element, C_termByteTag)) & 0xFFu);
    strFormat = XDefinitionXML::XreadText (element, C_strFormatTag);
    dataType = XDefinitionXML::XreadInt (element, C_dataTypeTag, X_FIELD_UNKNOW_TYPE);
    valueNumDec = XDefinitionXML::XreadInt (element, C_valueNumDecTag, 0);
    csType = XDefinitionXML::XreadInt (element, C_csTypeTag, 0);
    csReq = XDefinitionXML::XreadFlag (element, C_csReqTag);
    validate = XDefinitionXML::XreadFlag (element, C_validateTag);
    stringLookupTable = XDefinitionXML::XreadInt (element, C_stringLookupTableTag, -1);
    stringTable = nullptr;

    const auto constant = XDefinitionXML::XreadText (element, C_definedValueTag);
    definedValue.reset();
    hasDefinedValue = false;
    definedText.clear();

    if (constant.isNotEmpty())
        XsetupDataValue (constant);

    fieldProxy.reset();

    if (isProxy)
        XDefinitionXML::XforEachChild (element, XGenericProxyFieldDescription::C_elementName, [this] (const juce::XmlElement& child)
        {
            fieldProxy = std::make_unique<XGenericProxyFieldDescription>();
            fieldProxy->XloadXML (child);
        });
}

bool XGenericFieldDescription::XupdateXML (juce::OutputStream* stream) const
{
    using XML = XGenericProtocolXML;

    // Variable-width words (20 to 22) end at their terminator too, so it is
    // written for them as for the texts (30 to 35).
    const bool textWithTerminator = ! fixedWidth && ((dataType >= X_FIELD_BOOL_TRUE_FALSE && dataType <= X_FIELD_BOOL_ON_OFF)
                                                     || (dataType >= X_FIELD_ASCII && dataType <= X_FIELD_ASCII_INT32));

    const bool written = XML::XopenStartTag (stream, C_elementName)
        && XML::XwriteNumber (stream, C_idTag, id)
        && XML::XwriteFlag (stream, C_isKeyTag, isKey)
        && XML::XwriteFlag (stream, C_isDeviceKeyTag, isDeviceKey)
        && XML::XwriteFlag (stream, C_isValueTag, isValue)
        && XML::XwriteFlag (stream, C_isProxyTag, isProxy)
        && XML::XwriteFlag (stream, C_isDynamicUDPPortTag, isDynamicUDPPort)
        && XML::XwriteFlag (stream, C_isSequenceNumberTag, isSequenceNumber)
        && (! ((isKey || isDeviceKey) && paramNum >= 0) || XML::XwriteNumber (stream, C_paramNumTag, paramNum))
        && (width == -1 || XML::XwriteNumber (stream, C_widthTag, width))
        && XML::XwriteFlag (stream, C_byteOrderLETag, byteOrderLE)
        && (! textWithTerminator || (XML::XwriteFlag (stream, C_writeTermTag, writeTerm)
                                     && XML::XwriteFlag (stream, C_readTermTag, readTerm)
                                     && XML::XwriteHexByte (stream, C_termByteTag, termByte)))
        && (strFormat.isEmpty() || XDefinitionXML::XwriteAttribute (stream, C_strFormatTag, strFormat))
        && XML::XwriteNumber (stream, C_dataTypeTag, dataType)
        && XML::XwriteFlag (stream, C_csReqTag, csReq)
        && (! (dataType == X_FIELD_CHECKSUM || csReq) || XML::XwriteNumber (stream, C_csTypeTag, csType))
        && (valueNumDec == 0 || XML::XwriteNumber (stream, C_valueNumDecTag, valueNumDec))
        && XML::XwriteFlag (stream, C_validateTag, validate)
        && (stringLookupTable < 0 || XML::XwriteNumber (stream, C_stringLookupTableTag, stringLookupTable))
        && (definedText.isEmpty() || XDefinitionXML::XwriteAttribute (stream, C_definedValueTag, definedText))
        && XML::XcloseStartTag (stream)
        && (! isProxy || fieldProxy == nullptr || fieldProxy->XupdateXML (stream));

    return written && XGenericProtocolXML::XwriteEndTagInLine (stream, C_elementName);
}

void XGenericFieldDescription::XcopyFrom (const XGenericFieldDescription& other)
{
    id = other.id;
    isKey = other.isKey;
    isDeviceKey = other.isDeviceKey;
    isValue = other.isValue;
    hasDefinedValue = other.hasDefinedValue;
    isProxy = other.isProxy;
    isDynamicUDPPort = other.isDynamicUDPPort;
    isSequenceNumber = other.isSequenceNumber;
    paramNum = other.paramNum;
    fixedWidth = other.fixedWidth;
    width = other.width;
    byteOrderLE = other.byteOrderLE;
    writeTerm = other.writeTerm;
    readTerm = other.readTerm;
    termByte = other.termByte;
    strFormat = other.strFormat;
    dataType = other.dataType;
    valueNumDec = other.valueNumDec;
    csReq = other.csReq;
    csType = other.csType;
    validate = other.validate;
    stringLookupTable = other.stringLookupTable;
    stringTable = nullptr;
    fieldProxy = other.fieldProxy != nullptr ? std::make_unique<XGenericProxyFieldDescription> (*other.fieldProxy) : nullptr;
    definedText = other.definedText;
    definedValue = juce::MemoryBlock (other.definedValue);     // never the copy assignment: see XcopyFrom of the protocol
}

//==============================================================================
XGenericFieldDescription* XGenericMessageDescription::xcreateField()
{
    return fields.add (new XGenericFieldDescription());
}

XGenericProxyParamDescription* XGenericMessageDescription::xcreateProcessingProxy()
{
    return processingProxies.add (new XGenericProxyParamDescription());
}

void XGenericMessageDescription::xregenerateDynamicProxyFieldList()
{
    dynamicProxyFields.clearQuick();

    for (auto* field : fields)
        if (field->isProxy)
            dynamicProxyFields.add (field);
}

bool XGenericMessageDescription::XcarriesValue() const
{
    for (auto* field : fields)
        if (field->isValue)
            return true;

    return false;
}

void XGenericMessageDescription::xcleanup()
{
    dynamicProxyFields.clear();
    fields.clear();
    processingProxies.clear();
}

void XGenericMessageDescription::XloadXML (const juce::XmlElement& element)
{
    id = XDefinitionXML::XreadInt (element, C_idTag, 0);
    name = XDefinitionXML::XreadText (element, C_nameTag);
    desc = XDefinitionXML::XreadText (element, C_descTag);
    lookupTable = XDefinitionXML::XreadInt (element, C_lookupTableTag, -1);
    inOut = XDefinitionXML::XreadInt (element, C_inOutTag, 0);

    XDefinitionXML::XforEachChild (element, XGenericFieldDescription::C_elementName, [this] (const juce::XmlElement& child)
    {
        xcreateField()->XloadXML (child);
    });

    // A processing proxy's ID is its place among all children of the message.
    int position = 0;

    for (auto* child : element.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (XGenericProxyParamDescription::C_elementName))
            xcreateProcessingProxy()->XloadXML (*child, position);

        ++position;
    }

    xregenerateDynamicProxyFieldList();
}

void XGenericMessageDescription::XresolveStringTables (const std::map<int, std::unique_ptr<XGenericStringToValueTable>>& tables)
{
    for (auto* field : fields)
    {
        const auto found = field->stringLookupTable >= 0 ? tables.find (field->stringLookupTable) : tables.end();
        field->stringTable = found != tables.end() ? found->second.get() : nullptr;
    }
}

bool XGenericMessageDescription::XupdateXML (juce::OutputStream* stream) const
{
    using XML = XGenericProtocolXML;

    if (! (XML::XopenStartTag (stream, C_elementName)
           && XML::XwriteNumber (stream, C_idTag, id)
           && XDefinitionXML::XwriteAttribute (stream, C_nameTag, name)
           && XDefinitionXML::XwriteAttribute (stream, C_descTag, desc)
           && (lookupTable < 0 || XML::XwriteNumber (stream, C_lookupTableTag, lookupTable))
           && XML::XwriteNumber (stream, C_inOutTag, inOut)
           && XML::XcloseStartTag (stream)))
        return false;

    for (auto* field : fields)
        if (! field->XupdateXML (stream))
            return false;

    for (auto* proxy : processingProxies)
        if (! proxy->XupdateXML (stream))
            return false;

    return XML::XwriteEndTag (stream, C_elementName);
}

void XGenericMessageDescription::XcopyFrom (const XGenericMessageDescription& other)
{
    xcleanup();
    id = other.id;
    name = other.name;
    desc = other.desc;
    lookupTable = other.lookupTable;
    inOut = other.inOut;

    for (auto* field : other.fields)
        xcreateField()->XcopyFrom (*field);

    for (auto* proxy : other.processingProxies)
        *xcreateProcessingProxy() = *proxy;

    xregenerateDynamicProxyFieldList();
}
