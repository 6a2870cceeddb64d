#include "XGenericProtocolXML.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

bool XGenericProtocolXML::XopenStartTag (juce::OutputStream* stream, const juce::String& tag)
{
    return XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + tag);
}

bool XGenericProtocolXML::XcloseStartTag (juce::OutputStream* stream)
{
    return XXMLUtility::XappendText (stream, XXMLUtility::C_sgt);
}

bool XGenericProtocolXML::XcloseEmptyElement (juce::OutputStream* stream, const juce::String& tag)
{
    return XXMLUtility::XappendText (stream, XXMLUtility::C_sgt + XXMLUtility::C_scloselt + tag + XXMLUtility::C_sgt);
}

bool XGenericProtocolXML::XwriteEndTagInLine (juce::OutputStream* stream, const juce::String& tag)
{
    return XXMLUtility::XappendText (stream, XXMLUtility::C_scloselt + tag + XXMLUtility::C_sgt);
}

bool XGenericProtocolXML::XwriteEndTag (juce::OutputStream* stream, const juce::String& tag)
{
    return XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_scloselt + tag + XXMLUtility::C_sgt);
}

bool XGenericProtocolXML::XwriteFlag (juce::OutputStream* stream, const juce::String& name, bool set)
{
    return ! set || XDefinitionXML::XwriteAttribute (stream, name, XXMLUtility::C_strue);
}

bool XGenericProtocolXML::XwriteNumber (juce::OutputStream* stream, const juce::String& name, juce::int64 value)
{
    return XDefinitionXML::XwriteSignedAttribute (stream, name, value);
}

bool XGenericProtocolXML::XwriteHexByte (juce::OutputStream* stream, const juce::String& name, juce::uint8 value)
{
    return XDefinitionXML::XwriteAttribute (stream, name, juce::String::toHexString ((int) value).paddedLeft ('0', 2));
}

bool XGenericProtocolXML::XwriteHexBytes (juce::OutputStream* stream, const juce::String& name, const void* data, size_t size)
{
    return XDefinitionXML::XwriteAttribute (stream, name, XUtility::XformatHexStringData (data, (juce::uint32) size));
}
