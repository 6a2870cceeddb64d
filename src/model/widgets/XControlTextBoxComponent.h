#pragma once

#include <model/controls/XControlBaseComponent.h>

//==============================================================================
/**
    The value text box: shows the control's display string and sends what is
    typed as text through the base's string path. No attribute of its own.

    Message thread only.
*/
class XControlTextBoxComponent : public XControlBaseComponent
{
public:
    XControlTextBoxComponent() = default;
    ~XControlTextBoxComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool copy) override;
    /** The widget's object-list entry, then its HTML block. */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlTextBoxComponent)
};

//==============================================================================
/**
    A typed entry turned into the value it sends, or refused with the text
    the view shows.
*/
struct XControlTextEntry
{
    enum Kind
    {
        XNONE,      ///< refused, or a value type that takes no entries
        XTEXT,      ///< through the base's string path
        XINTEGER,   ///< through the base's integer path
        XDECIMAL,   ///< a double in device units
        XBYTES      ///< a byte block
    };

    Kind kind = XNONE;
    juce::var value;
    juce::String refusal;   ///< the message of a refused entry; empty otherwise
};

//==============================================================================
/**
    The text box of the control-logic panels: numbers, byte strings and IP
    addresses typed as text. TEXT_VT is the value type (0 text, 1 whole
    number, 2 decimal, 3 percentage, 4 byte string, 5 IPv4 address),
    HEX_CONV the hexadecimal display option (0 none; 1 and 2 a switch
    starting in hex or ASCII; 3 ASCII only), MAX_ASCII the length limit of
    text entries (0 or less: none).

    The entry rules live here, as the one function the view calls.

    Message thread only.
*/
class XControlCTLTextBoxComponent : public XControlBaseComponent
{
public:
    XControlCTLTextBoxComponent() = default;
    ~XControlCTLTextBoxComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool copy) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm) override;

    //==============================================================================
    /** What typed becomes under the value type: the length limit (text, and
        byte strings in ASCII display), the percentage range 0.0 to 100.0
        (cut to one decimal), the IPv4 check, hex pairs in hex display.
        Value type 0 typed in hex display sends the decoded text. */
    XControlTextEntry XconvertEntry (const juce::String& typed, bool hexDisplay) const;

    /** Converts typed and sends it through the base's online or offline path
        when it differs from the current value (or sendUnchanged). False with
        refusal set when the entry is refused; false and logged when the
        binding's kind takes no such value. */
    bool XsubmitEntry (const juce::String& typed, bool hexDisplay, juce::String& refusal);

    /** Whether the display may turn from hex to ASCII for value: refused
        (message 392 in refusal) when its bytes, or for value type 0 its hex
        text's bytes, hold 0x80 or above, CR or LF. */
    bool XcanSwitchToASCII (const juce::var& value, juce::String& refusal) const;

    //==============================================================================
    int valueType = 0;          ///< TEXT_VT
    int hexOption = 0;          ///< HEX_CONV
    int maxASCII = -1;          ///< MAX_ASCII, -1 no limit

    static const juce::String C_textDataTypeTag;
    static const juce::String C_textHexStringTag;
    static const juce::String C_textMaxAsciiTag;

private:
    bool xexceedsLimit (const juce::String& typed, juce::String& refusal) const;

    JUCE_DECLARE_NON_COPYABLE (XControlCTLTextBoxComponent)
};

//==============================================================================
/**
    The script editor of the control-logic script block. LOAD_FILE shows the
    button row (submit, load, save); a new editor has it, one read from a
    file without the attribute not.

    Message thread only.
*/
class XControlCTLTextEditorComponent : public XControlBaseComponent
{
public:
    XControlCTLTextEditorComponent() = default;
    ~XControlCTLTextEditorComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool copy) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm) override;

    //==============================================================================
    /** The text a submit sends: each carriage return as backslash and "r". */
    static juce::String XtextForSubmit (const juce::String& text);

    /** A stored value as the editor shows it: backslash and "r" back to a
        carriage return. */
    static juce::String XtextForDisplay (const juce::String& value);

    /** Reads a script file for the editor: refused (logged, error set) when
        it is missing, larger than C_maximumScriptBytes, or not UTF-8 text
        (a zero byte or a malformed sequence). */
    static bool XloadScriptFile (const juce::File& file, juce::String& text, juce::String& error);

    bool loadFromFile = true;   ///< LOAD_FILE

    static const juce::String C_supportLoadFromFileTag;

    static constexpr juce::int64 C_maximumScriptBytes = 1024 * 1024;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlCTLTextEditorComponent)
};
