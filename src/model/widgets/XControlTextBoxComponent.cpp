#include "XControlTextBoxComponent.h"
#include <model/component/XWebAppend.h>
#include "XControlWidgetRules.h"
#include "XControlLedComponent.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <model/component/XComponentXML.h>

#include <cmath>

const juce::String XControlCTLTextBoxComponent::C_textDataTypeTag (XComponentXML::XmakeTag ("TEXT_VT"));
const juce::String XControlCTLTextBoxComponent::C_textHexStringTag (XComponentXML::XmakeTag ("HEX_CONV"));
const juce::String XControlCTLTextBoxComponent::C_textMaxAsciiTag (XComponentXML::XmakeTag ("MAX_ASCII"));
const juce::String XControlCTLTextEditorComponent::C_supportLoadFromFileTag (XComponentXML::XmakeTag ("LOAD_FILE"));

namespace
{
    constexpr int controlTextBoxComponentDefaultWidth = 100;
    constexpr int controlTextBoxComponentDefaultHeight = 30;

    constexpr int notASCIIMessageRow = 392;
    constexpr int percentageMessageRow = 393;
    constexpr int controlTextBoxComponentInvalidIPMessageRow = 394;
    constexpr int tooLongMessageRow = 492;
    constexpr int notHexMessageRow = 498;

    enum ValueType
    {
        valueText = 0,
        valueInteger = 1,
        valueDecimal = 2,
        valuePercentage = 3,
        valueBytes = 4,
        valueIPAddress = 5
    };

    /** The bytes of a hex entry. Letters beyond f (as in "0x1B") are refused
        with message 498, since skipping them would send other bytes than
        meant; every other character that is not a hex digit separates bytes. */
    bool controlTextBoxHexBytes (const juce::String& typed, juce::MemoryBlock& bytes, juce::String& refusal)
    {
        juce::String spaced;

        for (auto p = typed.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (juce::CharacterFunctions::isLetter (c) && juce::CharacterFunctions::getHexDigitValue (c) < 0)
            {
                refusal = XUtility::XgetMessage (notHexMessageRow,
                                                 "Hex data may hold only the digits 0-9 and the letters a-f, with blanks or punctuation between the bytes.");
                return false;
            }

            spaced << (juce::CharacterFunctions::getHexDigitValue (c) >= 0 ? juce::String::charToString (c) : juce::String (" "));
        }

        return XUtility::XloadMemoryBlockWithHexString (spaced.trim(), bytes);
    }

    /** x cut toward zero to one decimal; the product is rounded at the sixth
        decimal first so that 2.3 is not cut to 2.2 by its binary form. */
    double cutToOneDecimal (double x)
    {
        return std::trunc (std::round (x * 10.0 * 1.0e6) / 1.0e6) / 10.0;
    }

    bool bytesAreASCII (const juce::MemoryBlock& block)
    {
        return XUtility::XisASCIIHexData (block);
    }
}

//==============================================================================
void XControlTextBoxComponent::XobjectInitialize()
{
    XControlBaseComponent::XobjectInitialize();

    onlineReady = false;
    compWidth = controlTextBoxComponentDefaultWidth;
    compHeight = controlTextBoxComponentDefaultHeight;
}

void XControlTextBoxComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    if (dynamic_cast<XControlTextBoxComponent*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XControlTextBoxComponent::XobjectClone: Invalid object type!");
}

//==============================================================================
bool XControlTextBoxComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                                  XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // The page's runtime picks an entry's behaviour by its type and finds its
    // elements by its name, so the text box announces both.
    if (js != nullptr)
        XopenWebEntry (*js, objectIndex, "TextBox");

    if (! XControlBaseComponent::XgenerateWebFiles (html, js, map, pageIndex, objectIndex))
        return false;

    XWebAppend::Xappend (*js, "\n};\n");
    XControlLedComponent::XwriteLedWebBlock (*html, *this, "Text Box");
    return true;
}

void XControlCTLTextBoxComponent::XobjectInitialize()
{
    valueType = 0;
    hexOption = 0;
    maxASCII = -1;

    XControlBaseComponent::XobjectInitialize();

    onlineReady = false;
    compWidth = controlTextBoxComponentDefaultWidth;
    compHeight = controlTextBoxComponentDefaultHeight;
}

void XControlCTLTextBoxComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* box = XControlWidgetRules::XcloneTarget<XControlCTLTextBoxComponent> (target, "XControlCTLTextBoxComponent::XobjectClone: Invalid object type!");

    if (box == nullptr)
        return;

    box->valueType = valueType;
    box->hexOption = hexOption;
    box->maxASCII = maxASCII;
}

bool XControlCTLTextBoxComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    valueType = XComponentXML::XreadInt (element, C_textDataTypeTag, 0);
    hexOption = XComponentXML::XreadInt (element, C_textHexStringTag, 0);
    maxASCII = XComponentXML::XreadInt (element, C_textMaxAsciiTag, -1);
    return true;
}

bool XControlCTLTextBoxComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    return XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm)
        && (valueType == 0 || XComponentXML::XwriteInt (stream, C_textDataTypeTag, valueType))
        && (hexOption == 0 || XComponentXML::XwriteInt (stream, C_textHexStringTag, hexOption))
        && (maxASCII == -1 || XComponentXML::XwriteInt (stream, C_textMaxAsciiTag, maxASCII));
}

//==============================================================================
bool XControlCTLTextBoxComponent::xexceedsLimit (const juce::String& typed, juce::String& refusal) const
{
    if (maxASCII <= 0 || typed.length() <= maxASCII)
        return false;

    refusal = XUtility::XgetMessage (tooLongMessageRow, "Text cannot be longer than ") + juce::String (maxASCII) + " Characters";
    return true;
}

XControlTextEntry XControlCTLTextBoxComponent::XconvertEntry (const juce::String& typed, bool hexDisplay) const
{
    XControlTextEntry entry;

    switch (valueType)
    {
        case valueText:
        {
            if (hexDisplay)
            {
                juce::MemoryBlock bytes;

                if (! controlTextBoxHexBytes (typed, bytes, entry.refusal))
                    return entry;

                if (! bytesAreASCII (bytes))
                {
                    entry.refusal = XUtility::XgetMessage (notASCIIMessageRow,
                                                           "Hex data contains non ASCII data, cannot switch to ASCII display mode.");
                    return entry;
                }

                const auto text = bytes.toString();

                if (xexceedsLimit (text, entry.refusal))
                    return entry;

                entry.kind = XControlTextEntry::XTEXT;
                entry.value = text;
                return entry;
            }

            if (xexceedsLimit (typed, entry.refusal))
                return entry;

            entry.kind = XControlTextEntry::XTEXT;
            entry.value = typed;
            return entry;
        }

        case valueInteger:
            entry.kind = XControlTextEntry::XINTEGER;
            entry.value = XUtility::XatoiText (typed);
            return entry;

        case valueDecimal:
            entry.kind = XControlTextEntry::XDECIMAL;
            entry.value = XUtility::XparseDouble (typed);
            return entry;

        case valuePercentage:
        {
            const double x = XUtility::XparseDouble (typed);

            if (! (x >= 0.0 && x <= 100.0))
            {
                entry.refusal = XUtility::XgetMessage (percentageMessageRow, "Percentage value need to be within 0.0 and 100.0");
                return entry;
            }

            entry.kind = XControlTextEntry::XDECIMAL;
            entry.value = cutToOneDecimal (x);
            return entry;
        }

        case valueBytes:
        {
            juce::MemoryBlock bytes;

            if (hexDisplay)
            {
                if (! controlTextBoxHexBytes (typed, bytes, entry.refusal))
                    return entry;
            }
            else
            {
                if (xexceedsLimit (typed, entry.refusal))
                    return entry;

                const auto utf8 = typed.toRawUTF8();
                bytes.append (utf8, std::strlen (utf8));
            }

            entry.kind = XControlTextEntry::XBYTES;
            entry.value = juce::var (std::move (bytes));
            return entry;
        }

        case valueIPAddress:
        {
            if (XUtility::XconvertStringToIPAddress (typed) == 0)
            {
                entry.refusal = XUtility::XgetMessage (controlTextBoxComponentInvalidIPMessageRow, "Invalid IP address.");
                return entry;
            }

            entry.kind = XControlTextEntry::XTEXT;
            entry.value = typed;
            return entry;
        }

        default:
            return entry;
    }
}

bool XControlCTLTextBoxComponent::XsubmitEntry (const juce::String& typed, bool hexDisplay, juce::String& refusal)
{
    auto entry = XconvertEntry (typed, hexDisplay);

    if (entry.kind == XControlTextEntry::XNONE)
    {
        refusal = entry.refusal;
        return false;
    }

    switch (entry.kind)
    {
        case XControlTextEntry::XTEXT:
        {
            auto text = entry.value.toString();
            XupdateNetworkDSPValue (text);
            return true;
        }

        case XControlTextEntry::XINTEGER:
            XupdateNetworkDSPValue ((int) entry.value);
            return true;

        case XControlTextEntry::XDECIMAL:
            if (controlKind == 2 || (controlKind != 1 && controlKind != 5 && controlKind != 3 && controlKind != 4))
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: Double type not supported other than Generic parameter");
                return false;
            }
            break;

        case XControlTextEntry::XBYTES:
            if (controlKind != 1 && controlKind != 5)
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter");
                return false;
            }
            break;

        case XControlTextEntry::XNONE:
            return false;
    }

    if (entry.value == dspValue && ! sendUnchanged)
        return true;

    dspValue = entry.value;
    displayRawValue = 0;
    displayValue = roundedDisplayValue = entry.value.isBinaryData() ? 0.0 : (double) entry.value;
    displayString = entry.value.isBinaryData() ? XUtility::XconvertMemoryBlockToDisplayString (*entry.value.getBinaryData())
                                               : entry.value.toString();
    xdispatchValue (dspValue);
    return true;
}

bool XControlCTLTextBoxComponent::XcanSwitchToASCII (const juce::var& value, juce::String& refusal) const
{
    bool ascii = true;

    if (auto* block = value.getBinaryData())
    {
        ascii = bytesAreASCII (*block);
    }
    else if (valueType == valueText)
    {
        const auto text = value.toString();
        juce::MemoryBlock bytes;
        ascii = text.isEmpty() || (text.containsOnly ("0123456789abcdefABCDEF ")
                                   && XUtility::XloadMemoryBlockWithHexString (text, bytes) && bytesAreASCII (bytes));
    }

    if (! ascii)
        refusal = XUtility::XgetMessage (notASCIIMessageRow, "Hex data contains non ASCII data, cannot switch to ASCII display mode.");

    return ascii;
}

//==============================================================================
void XControlCTLTextEditorComponent::XobjectInitialize()
{
    loadFromFile = true;
    XControlBaseComponent::XobjectInitialize();
}

void XControlCTLTextEditorComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* editor = XControlWidgetRules::XcloneTarget<XControlCTLTextEditorComponent> (target, "XControlCTLTextEditorComponent::XobjectClone: Invalid object type!");

    if (editor == nullptr)
        return;

    editor->loadFromFile = loadFromFile;
}

bool XControlCTLTextEditorComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    loadFromFile = XComponentXML::XreadFlag (element, C_supportLoadFromFileTag);
    return true;
}

bool XControlCTLTextEditorComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    return XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm)
        && (! loadFromFile || XComponentXML::XwriteFlag (stream, C_supportLoadFromFileTag));
}

juce::String XControlCTLTextEditorComponent::XtextForSubmit (const juce::String& text)
{
    return text.replace (XUtility::C_cr, XUtility::C_escapedCr);
}

juce::String XControlCTLTextEditorComponent::XtextForDisplay (const juce::String& value)
{
    return value.replace (XUtility::C_escapedCr, XUtility::C_cr);
}

bool XControlCTLTextEditorComponent::XloadScriptFile (const juce::File& file, juce::String& text, juce::String& error)
{
    auto refuse = [&error, &file] (const juce::String& reason)
    {
        error = reason + file.getFullPathName();
        XLogger::Xlog (XLOG_ERROR, "XControlCTLTextEditorComponent::XloadScriptFile: " + error);
        return false;
    };

    if (! file.existsAsFile())
        return refuse ("Script file not found: ");

    if (file.getSize() > C_maximumScriptBytes)
        return refuse ("Script file larger than 1 MB: ");

    juce::MemoryBlock bytes;

    // Read at most one byte past the limit, in case the file grew since it was measured.
    {
        juce::FileInputStream in (file);

        if (in.failedToOpen())
            return refuse ("Cannot open script file: ");

        in.readIntoMemoryBlock (bytes, (ssize_t) C_maximumScriptBytes + 1);
    }

    if ((juce::int64) bytes.getSize() > C_maximumScriptBytes)
        return refuse ("Script file larger than 1 MB: ");

    // An empty block has no data pointer at all, and memchr must not see null.
    if (bytes.isEmpty())
    {
        text.clear();
        return true;
    }

    const auto* data = static_cast<const char*> (bytes.getData());

    if (std::memchr (data, 0, bytes.getSize()) != nullptr || ! juce::CharPointer_UTF8::isValidString (data, (int) bytes.getSize()))
        return refuse ("Script file is not a text file: ");

    text = juce::String::fromUTF8 (data, (int) bytes.getSize());
    return true;
}
