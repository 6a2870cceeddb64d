#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Root of the parameter identifiers: the address of one tunable value that a
    control, a control-logic block or a proxy binds to. Every identifier in the
    program is one of its subclasses (one per protocol family); the root only
    fixes the virtual interface and holds the description name and the cached
    proxy key.

    Keys: the proxy key (signed 64-bit, -1 = not computed) names the live value
    on its device; the proxy manager keeps one proxy per proxy key within a
    device. The param key (signed 32-bit) names the parameter within its owner.
    XgenerateXxxKey returns the cache, computing it only when it holds -1;
    XregenerateXxxKey recomputes, stores and returns. Readers and setters never
    touch the caches: owners call XregenerateProxyKey and XgenerateParamKey
    right after loading, and whoever changes a keyed field regenerates.

    Persistence: a subclass writes a line feed, "<" and its element name, calls
    the root XupdateDSPParamXML (which writes the subclass attributes through
    XupdateDSPParamXMLAttribute, then the optional DESC_NAME last, then ">"),
    and writes the closing tag. Every write is checked; the first failure ends
    the writer with false.

    Threads: no lock of its own. Identifiers owned by the model are used on the
    message thread; proxies work on their own copies (XcopyFromIDObject).
*/
class XDSPParameterID
{
public:
    XDSPParameterID() = default;
    virtual ~XDSPParameterID() = default;

    XDSPParameterID (const XDSPParameterID&) = delete;
    XDSPParameterID& operator= (const XDSPParameterID&) = delete;

    //==============================================================================
    /** Reads the identifier from the element's attributes (the caller has already
        matched the element name). False when the element cannot be used; the
        caller then discards the identifier. Calls XloadDSPParamXMLAttribute. */
    virtual bool XloadDSPParamXML (juce::XmlElement* element);

    /** Reads DESC_NAME (empty when absent); never fails in the root, also not
        for a null element. Subclasses read their own attributes and this one. */
    virtual bool XloadDSPParamXMLAttribute (juce::XmlElement* element);

    /** Writes the subclass attributes (XupdateDSPParamXMLAttribute), then
        ` DESC_NAME="<escaped>"` when the name is not empty, then ">".
        False at the first failed write (or for a null stream). */
    virtual bool XupdateDSPParamXML (juce::OutputStream* stream);

    /** Writes the subclass attributes, each as one write of a space, the name,
        "=", a double quote, the escaped value and a double quote. Root: nothing. */
    virtual bool XupdateDSPParamXMLAttribute (juce::OutputStream* stream);

    //==============================================================================
    /** True when the device reports this value by itself. Root: false. */
    virtual bool XisPeriodicBroadcastFromNetwork();

    /** True when the application has to poll this value. Root: true. */
    virtual bool XneedPeriodicQueryFromNetwork();

    //==============================================================================
    /** Comparisons take any identifier; subclasses answer false for null or an
        identifier of another class. The root answers false to all of them. */
    virtual bool XisTheSame (XDSPParameterID* other);
    virtual bool XisSimilarModuleType (XDSPParameterID* other);
    virtual bool XisTheSameDevice (XDSPParameterID* other);
    virtual bool XisTheSameModulePermID (XDSPParameterID* other);
    virtual bool XisSimilarModuleParamType (XDSPParameterID* other);
    virtual bool XisTheSameChannel (XDSPParameterID* other);
    virtual bool XisTheSameAux (XDSPParameterID* other);
    virtual bool XisTheSameParamID (XDSPParameterID* other);

    /** Makes this identifier a copy of other: the description name from an
        identifier of any class; subclasses copy their own fields only from
        their own class. Null changes nothing. The key caches are not copied
        by the root. */
    virtual void XcopyFromIDObject (XDSPParameterID* other);

    //==============================================================================
    /** Address parts; the root holds none and answers 0 / the empty text. */
    virtual unsigned long long XgetDevicePhysicalID();
    virtual unsigned short XgetDeviceProjectPermID();
    virtual unsigned short XgetModulePermID();
    virtual const juce::String& XgetModuleDefinitionName();
    virtual unsigned char XgetDSPModType();
    virtual unsigned char XgetDSPChannelID();
    virtual unsigned char XgetDSPAuxID();
    virtual unsigned char XgetDSPParamID();

    /** Setters of the address parts; the root ignores them. They leave the key
        caches alone. */
    virtual void XsetDevicePhysicalID (unsigned long long id);
    virtual void XsetDeviceProjectPermID (unsigned short id);
    virtual void XsetModulePermID (unsigned short id);
    virtual void XsetModuleDefinitionName (const juce::String& name);
    virtual void XsetModuleDefinitionName (const char* name);
    virtual void XsetDSPModType (unsigned char type);
    virtual void XsetDSPChannelID (unsigned char channel);
    virtual void XsetDSPAuxID (unsigned char aux);
    virtual void XsetDSPParamID (unsigned char param);

    //==============================================================================
    /** Root: the cached proxy key unchanged (-1 unless a subclass stored one). */
    virtual long long XgenerateProxyKey();

    /** Root: 0. */
    virtual int XgenerateParamKey();

    /** Root: the cached proxy key unchanged. */
    virtual long long XregenerateProxyKey();

    /** Root: 0. */
    virtual int XregenerateParamKey();

    //==============================================================================
    /** Replaces the free label written as DESC_NAME. */
    void XsetParameterDescriptionName (juce::String name);

    /** The free label written as DESC_NAME. */
    const juce::String& XgetParameterDescriptionName() const noexcept    { return parameterDescriptionName; }

    /** The proxy key as cached, without computing it (-1: not computed). */
    long long XgetCachedProxyKey() const noexcept                         { return cachedProxyKey; }

    //==============================================================================
    static const juce::String C_paramDescNameAttribute;  ///< "DESC_NAME"
    static const juce::String C_paramDescNameTag;        ///< " DESC_NAME=\""
    static const juce::String C_endQuote;                ///< "\""

protected:
    /** Writes one attribute in one write: tag (a space, the name, "=" and a
        double quote, as the classes' C_xxxTag constants hold it), the value
        escaped by XXMLUtility::XconvertTextForXML, and C_endQuote. False for a
        null stream or a failed write. For the subclass writers. */
    static bool XwriteAttribute (juce::OutputStream* stream, const juce::String& tag,
                                 const juce::String& value);

    /** The attribute read as C atoi reads it (XUtility::XatoiText); 0 when the
        attribute or the element is absent. */
    static int XreadIntAttribute (const juce::XmlElement* element, const juce::String& name);

    /** Writes the text's UTF-8 bytes in one write; false for a null stream or a
        failed write. */
    static bool XwriteText (juce::OutputStream* stream, const juce::String& text);

    juce::String parameterDescriptionName;
    long long cachedProxyKey = -1;   ///< -1: not computed
};
