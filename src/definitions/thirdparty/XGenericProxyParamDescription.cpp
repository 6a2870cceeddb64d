#include "XGenericProxyParamDescription.h"
#include <definitions/library/XDefinitionXML.h>
#include "XGenericMessageDescription.h"
#include "XGenericProtocolXML.h"

#include <base/core/XLogger.h>
#include <base/parameters/XGenericTokens.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>

const juce::String XGenericHardcodedKeyAttribute::C_elementName ("HARDCODE_PARAM_ID");
const juce::String XGenericHardcodedKeyAttribute::C_keyNumberTag ("PARAM_KEY_NUM");
const juce::String XGenericHardcodedKeyAttribute::C_dataTypeTag ("FIELD_D_TYPE");
const juce::String XGenericHardcodedKeyAttribute::C_valueTag ("HARDCODED_VALUE");
const juce::String XGenericHardcodedKeyAttribute::C_widthTag ("VALUE_WIDTH");

const juce::String XGenericProxyParamDescription::C_elementName ("PROCESS_PROXY");
const juce::String XGenericProxyParamDescription::C_idTag ("ID");
const juce::String XGenericProxyParamDescription::C_keyFieldsTag ("KEY_FIELDS");
const juce::String XGenericProxyParamDescription::C_valueFieldTag ("VALUE_FIELD");
const juce::String XGenericProxyParamDescription::C_createProxyTag ("CREATE_PROXY_IF_NEEDED");
const juce::String XGenericProxyParamDescription::C_valueBitMaskTag ("VALUE_BIT_MASK");
const juce::String XGenericProxyParamDescription::C_valueBitShiftTag ("VALUE_BIT_SHIFT");

const juce::String XGenericProxyFieldDescription::C_elementName ("FIELD_PROXY");

//==============================================================================
void XGenericHardcodedKeyAttributes::XloadEntry (const juce::XmlElement& element, bool inFieldProxy)
{
    using Entry = XGenericHardcodedKeyAttribute;

    Entry entry;
    entry.keyNumber = XDefinitionXML::XreadInt (element, Entry::C_keyNumberTag, -1);
    entry.dataType = XDefinitionXML::XreadInt (element, Entry::C_dataTypeTag, X_FIELD_UNKNOW_TYPE);
    const auto text = XDefinitionXML::XreadText (element, Entry::C_valueTag);

    if (text.isEmpty())
        return;

    if (XGenericFieldDescription::XisTextType (entry.dataType))
    {
        const auto utf8 = text.toRawUTF8();
        const auto byteCount = (int) XUTF8Text::XgetStoredByteCount (text);

        if (inFieldProxy)
        {
            const int width = XDefinitionXML::XreadInt (element, Entry::C_widthTag, -1);

            if (width > Entry::C_maximumWidth)
            {
                XLogger::Xlog (XLOG_ERROR, "XGenericProxyFieldDescription::XloadXML: Hard-coded value width "
                                               + juce::String (width) + " too large. Entry skipped");
                return;
            }

            if (width <= 0)
                return;

            // A text shorter than its width is padded with zeros rather than
            // taking bytes from beyond its end.
            entry.value.setSize ((size_t) width, true);
            entry.value.copyFrom (utf8, 0, (size_t) juce::jmin (width, byteCount));
            entry.width = width;
        }
        else
        {
            entry.value.replaceAll (utf8, (size_t) byteCount);
            entry.width = byteCount;
        }
    }
    else
    {
        entry.value = XGenericTokens::XhexBytes (text);
        entry.width = (int) entry.value.getSize();
    }

    if (entry.keyNumber >= 0 && entry.width > 0)
        entries.push_back (std::move (entry));
}

void XGenericHardcodedKeyAttributes::XloadEntries (const juce::XmlElement& element, bool inFieldProxy)
{
    XDefinitionXML::XforEachChild (element, XGenericHardcodedKeyAttribute::C_elementName,
                                   [this, inFieldProxy] (const juce::XmlElement& child) { XloadEntry (child, inFieldProxy); });
}

bool XGenericHardcodedKeyAttributes::XupdateXML (juce::OutputStream* stream) const
{
    using Entry = XGenericHardcodedKeyAttribute;

    for (const auto& entry : entries)
    {
        juce::String value;

        if (entry.width > 0 && ! entry.value.isEmpty())
        {
            const auto* bytes = static_cast<const char*> (entry.value.getData());
            const auto size = juce::jmin (entry.value.getSize(), (size_t) entry.width);

            if (XGenericFieldDescription::XisTextType (entry.dataType))
                value = XUTF8Text::XrepairedText (bytes, XGenericFieldDescription::XtextLength (bytes, size));
            else
                value = XUtility::XformatHexStringData (bytes, (juce::uint32) size);
        }

        if (! (XGenericProtocolXML::XopenStartTag (stream, Entry::C_elementName)
               && XGenericProtocolXML::XwriteNumber (stream, Entry::C_keyNumberTag, entry.keyNumber)
               && XGenericProtocolXML::XwriteNumber (stream, Entry::C_dataTypeTag, entry.dataType)
               && XDefinitionXML::XwriteAttribute (stream, Entry::C_valueTag, value)
               && XGenericProtocolXML::XwriteNumber (stream, Entry::C_widthTag, entry.width)
               && XGenericProtocolXML::XcloseEmptyElement (stream, Entry::C_elementName)))
            return false;
    }

    return true;
}

const XGenericHardcodedKeyAttribute* XGenericHardcodedKeyAttributes::XfindEntry (int keyNumber) const
{
    for (const auto& entry : entries)
        if (entry.keyNumber == keyNumber && entry.width != 0)
            return &entry;

    return nullptr;
}

//==============================================================================
void XGenericProxyParamDescription::XloadXML (const juce::XmlElement& element, int position)
{
    for (const auto& piece : XGenericTokens::Xsplit (XDefinitionXML::XreadText (element, C_keyFieldsTag)))
        keyFields.add (XUtility::XatoiText (piece));

    valueField = XDefinitionXML::XreadInt (element, C_valueFieldTag, -1);
    createProxyIfNeeded = XDefinitionXML::XreadFlag (element, C_createProxyTag);
    valueBitMask = (juce::uint8) (XGenericTokens::XhexValue (XDefinitionXML::XreadText (element, C_valueBitMaskTag)) & 0xFFu);
    valueBitShift = (juce::uint8) (XDefinitionXML::XreadInt (element, C_valueBitShiftTag, 0) & 0xFF);
    hardcoded.XloadEntries (element, false);
    id = (juce::uint8) (position & 0xFF);
}

bool XGenericProxyParamDescription::XupdateXML (juce::OutputStream* stream) const
{
    juce::StringArray keys;

    for (const int key : keyFields)
        keys.add (juce::String (key));

    if (! (XGenericProtocolXML::XopenStartTag (stream, C_elementName)
           && XGenericProtocolXML::XwriteNumber (stream, C_idTag, id)
           && XDefinitionXML::XwriteAttribute (stream, C_keyFieldsTag, keys.joinIntoString (" "))
           && XGenericProtocolXML::XwriteNumber (stream, C_valueFieldTag, valueField)
           && (valueBitMask == 0 || XGenericProtocolXML::XwriteHexByte (stream, C_valueBitMaskTag, valueBitMask))
           && (valueBitShift == 0 || XGenericProtocolXML::XwriteNumber (stream, C_valueBitShiftTag, valueBitShift))
           && XGenericProtocolXML::XwriteFlag (stream, C_createProxyTag, createProxyIfNeeded)
           && XGenericProtocolXML::XcloseStartTag (stream)
           && hardcoded.XupdateXML (stream)))
        return false;

    return hardcoded.entries.empty() ? XGenericProtocolXML::XwriteEndTagInLine (stream, C_elementName)
                                     : XGenericProtocolXML::XwriteEndTag (stream, C_elementName);
}

//==============================================================================
void XGenericProxyFieldDescription::XloadXML (const juce::XmlElement& element)
{
    hardcoded.XloadEntries (element, true);
}

bool XGenericProxyFieldDescription::XupdateXML (juce::OutputStream* stream) const
{
    return XGenericProtocolXML::XopenStartTag (stream, C_elementName)
        && XGenericProtocolXML::XcloseStartTag (stream)
        && hardcoded.XupdateXML (stream)
        && XGenericProtocolXML::XwriteEndTag (stream, C_elementName);
}
