#pragma once

#include "XIO.h"
#include "XLink.h"

//==============================================================================
/**
    The share every concrete point class has: it sets its kind on
    initialisation, names the links it makes, writes its element under the
    name of its kind and direction and reads its own link children.

    @code
    class XLocalAudioIO : public XKindedPoint<XCompilableIO>
    {
    public:
        XLocalAudioIO() : XKindedPoint (C_kind) {}
        static const XPointKind C_kind;   // "LA", kind 0, links 290000 read from "LA_LNK"
    };
    @endcode
*/
template <class Base>
class XKindedPoint : public Base
{
public:
    explicit XKindedPoint (const XIO::XPointKind& pointKind) : kind (pointKind) {}

    /** The base's initialisation, then the kind. */
    void XobjectInitialize() override
    {
        Base::XobjectInitialize();
        this->ioPointType = kind.ioType;
    }

    /** The point, then its own link children (output and in-out points). */
    bool XloadXML (juce::XmlElement* element) override
    {
        return this->xloadKindXML (kind, element);
    }

    /** "\n<NAME", the point with its links, "</NAME>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override
    {
        return this->xupdateKindXML (kind, stream, full, second, third);
    }

    juce::String XgetSavedElementName() const override
    {
        return kind.elementPrefix == nullptr ? juce::String() : XIO::XgetElementName (kind.elementPrefix, this->ioInOut);
    }

    KavrelObjectID XgetLinkObjectID() override     { return kind.linkObjectID; }

    const XIO::XPointKind& kind;
};

//==============================================================================
/**
    The share every link class with an element name of its own has: it writes
    "\n<NAME", its attributes, ">" and "\n</NAME>".
*/
template <class Base>
class XNamedLink : public Base
{
public:
    explicit XNamedLink (const char* name) : elementName (name) {}

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override
    {
        return this->xupdateNamedXML (elementName, stream, full, second, third);
    }

    const char* const elementName;
};
