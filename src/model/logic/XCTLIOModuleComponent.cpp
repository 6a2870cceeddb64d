#include "XCTLIOModuleComponent.h"

#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/XDefinitionLibraryManager.h>

#include <cstdio>

const juce::String XCTLIOModuleComponent::C_uiMaxTag (XComponentXML::XmakeTag ("UI_MAX"));
const juce::String XCTLIOModuleComponent::C_uiMinTag (XComponentXML::XmakeTag ("UI_MIN"));
const juce::String XCTLIOModuleComponent::C_uiStepTag (XComponentXML::XmakeTag ("UI_STEP"));
const juce::String XCTLIOModuleComponent::C_dspMaxTag (XComponentXML::XmakeTag ("DSP_MAX"));
const juce::String XCTLIOModuleComponent::C_dspMinTag (XComponentXML::XmakeTag ("DSP_MIN"));

namespace
{
    /** Six significant digits, as the ranges have always been written. */
    juce::String realText (double value)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%g", value);
        return text;
    }

    double readReal (const juce::XmlElement* element, const juce::String& tag, double absent)
    {
        const auto* value = XComponentXML::XfindValue (element, tag);
        return value != nullptr ? value->getDoubleValue() : absent;
    }

    /** A new empty parameter of the same kind as id, or null for another kind. */
    std::unique_ptr<XDSPParameterID> makeSameKind (XDSPParameterID* id)
    {
        if (dynamic_cast<XDSPKavrelParameterID*> (id) != nullptr)
            return std::make_unique<XDSPKavrelParameterID>();

        if (dynamic_cast<XDSP3rdPartyParameterID*> (id) != nullptr)
            return std::make_unique<XDSP3rdPartyParameterID>();

        if (dynamic_cast<XDSPGenericParameterID*> (id) != nullptr)
            return std::make_unique<XDSPGenericParameterID>();

        return {};
    }

    std::unique_ptr<XDSPParameterID> copyOf (XDSPParameterID* id)
    {
        auto copy = makeSameKind (id);

        if (copy != nullptr)
        {
            copy->XcopyFromIDObject (id);
            copy->XregenerateProxyKey();
        }

        return copy;
    }
}

XCTLIOModuleComponent::~XCTLIOModuleComponent() = default;

//==============================================================================
void XCTLIOModuleComponent::XobjectInitialize()
{
    parameter.reset();
    dspMaximum = 2147483647;
    dspMinimum = -2147483647;
    uiMaximum = 2147483647.0;
    uiMinimum = -2147483647.0;
    uiStep = 2147483647.0;
    XCTLCompilableComponent::XobjectInitialize();
}

void XCTLIOModuleComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XCTLCompilableComponent::XobjectClone (target, copy);
    auto* block = dynamic_cast<XCTLIOModuleComponent*> (target);

    if (block == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLIOModuleComponent::XobjectClone: Invalid object type!");
        return;
    }

    if (parameter != nullptr)
        block->parameter = copyOf (parameter.get());
}

bool XCTLIOModuleComponent::XaddDSPParameter (XDSPParameterID* id)
{
    if (parameter != nullptr || id == nullptr)
        return false;

    auto copy = copyOf (id);

    if (copy == nullptr)
        return false;

    parameter = std::move (copy);
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XCTLIOModuleComponent::XloadXML (juce::XmlElement* element)
{
    if (! XCTLCompilableComponent::XloadXML (element))
        return false;

    struct Kind
    {
        const juce::String* tag;
        std::unique_ptr<XDSPParameterID> (*make)();
        const char* failure;
    };

    const Kind kinds[] = {
        { &XDSPKavrelParameterID::C_elementName, [] { return std::unique_ptr<XDSPParameterID> (new XDSPKavrelParameterID()); },
          "XCTLModuleComponent->XloadXML: Error loading parameter ID from XML. XML read aborted!" },
        { &XDSP3rdPartyParameterID::C_elementName, [] { return std::unique_ptr<XDSPParameterID> (new XDSP3rdPartyParameterID()); },
          "XCTLModuleComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!" },
        { &XDSP3rdPartyParameterID::C_alternateElementName, [] { return std::unique_ptr<XDSPParameterID> (new XDSP3rdPartyParameterID()); },
          "XCTLModuleComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!" },
        { &XDSPGenericParameterID::C_elementName, [] { return std::unique_ptr<XDSPParameterID> (new XDSPGenericParameterID()); },
          "XCTLModuleComponent->XloadXML: Error loading generic parameter ID from XML. XML read aborted!" },
    };

    for (const auto& kind : kinds)
    {
        for (auto* child : element->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (*kind.tag))
                continue;

            auto id = kind.make();

            if (! id->XloadDSPParamXML (child))
            {
                XLogger::Xlog (XLOG_ERROR, kind.failure);
                return false;
            }

            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (id.get()))
                if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (generic->protocolID)))
                    generic->valueTable = protocol->XgetLookupTable (generic->writeMessageID, generic->writeReplyMessageID,
                                                                     generic->readMessageID, generic->readReplyMessageID);

            parameter = std::move (id);
        }
    }

    return true;
}

bool XCTLIOModuleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XCTLCompilableComponent::XloadXMLAttribute (element);
    uiMaximum = readReal (element, C_uiMaxTag, 2147483647.0);
    uiMinimum = readReal (element, C_uiMinTag, -2147483647.0);
    uiStep = readReal (element, C_uiStepTag, 2147483647.0);
    dspMaximum = XComponentXML::XreadInt (element, C_dspMaxTag, 2147483647);
    dspMinimum = XComponentXML::XreadInt (element, C_dspMinTag, -2147483647);
    return true;
}

bool XCTLIOModuleComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XCTLCompilableComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteRaw (stream, C_uiMaxTag, realText (uiMaximum))
        && XComponentXML::XwriteRaw (stream, C_uiMinTag, realText (uiMinimum))
        && XComponentXML::XwriteRaw (stream, C_uiStepTag, realText (uiStep))
        && XComponentXML::XwriteInt (stream, C_dspMaxTag, dspMaximum)
        && XComponentXML::XwriteInt (stream, C_dspMinTag, dspMinimum);
}

bool XCTLIOModuleComponent::XupdateBlockChildrenXML (juce::OutputStream* stream)
{
    return parameter == nullptr || parameter->XupdateDSPParamXML (stream);
}
