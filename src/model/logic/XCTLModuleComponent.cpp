#include "XCTLModuleComponent.h"

#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>

const juce::String XCTLModuleComponent::C_elementName ("COMPONENT");
const juce::String XCTLModuleComponent::C_compileModIDTag (XComponentXML::XmakeTag ("COMPILED_ID"));
const juce::MemoryBlock XCTLModuleComponent::C_emptyMemoryBlock;

namespace
{
    /** A copy of parameter of its own kind with its proxy key regenerated, or
        null for a kind a block cannot stand for. */
    std::unique_ptr<XDSPParameterID> copyOf (XDSPParameterID* parameter)
    {
        std::unique_ptr<XDSPParameterID> copy;

        if (dynamic_cast<XDSPKavrelParameterID*> (parameter) != nullptr)
            copy = std::make_unique<XDSPKavrelParameterID>();
        else if (dynamic_cast<XDSP3rdPartyParameterID*> (parameter) != nullptr)
            copy = std::make_unique<XDSP3rdPartyParameterID>();
        else if (dynamic_cast<XDSPGenericParameterID*> (parameter) != nullptr)
            copy = std::make_unique<XDSPGenericParameterID>();

        if (copy != nullptr)
        {
            copy->XcopyFromIDObject (parameter);
            copy->XregenerateProxyKey();
        }

        return copy;
    }

    struct BindingKind
    {
        const juce::String& tag;
        std::unique_ptr<XDSPParameterID> (*make)();
        const char* failure;
    };

    template <class T>
    std::unique_ptr<XDSPParameterID> makeID()     { return std::make_unique<T>(); }

    const char* const kavrelFailure = "XCTLModuleComponent->XloadXML: Error loading parameter ID from XML. XML read aborted!";
    const char* const thirdPartyFailure = "XCTLModuleComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!";
    const char* const genericFailure = "XCTLModuleComponent->XloadXML: Error loading generic parameter ID from XML. XML read aborted!";
}

XCTLModuleComponent::XCTLModuleComponent() = default;
XCTLModuleComponent::~XCTLModuleComponent() = default;

//==============================================================================
void XCTLModuleComponent::XobjectInitialize()
{
    compiledID = 0;
    binding.reset();
    xsetProcessingNeeded (false);
    XCompilableComponent::XobjectInitialize();
    xsetAllowedTags (XIO::C_CTLAllowedInputIO, XIO::C_CTLAllowedOutputIO, XIO::C_CTLAllowedInputOutputIO,
                     XIO::C_numCTLAllowedIO);
    allowedPasteTargets |= C_pasteMask;
}

void XCTLModuleComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XCompilableComponent::XobjectClone (target, copy);
    auto* block = XBaseObject::XcloneTarget<XCTLModuleComponent> (target, "XCTLModuleComponent::XobjectClone: Invalid object type!");

    if (block == nullptr)
        return;

    block->compiledID = compiledID;

    if (binding != nullptr)
        block->binding = copyOf (binding.get());
}

bool XCTLModuleComponent::XaddDSPParameter (XDSPParameterID* parameter)
{
    if (binding != nullptr || parameter == nullptr)
        return false;

    auto copy = copyOf (parameter);

    if (copy == nullptr)
        return false;

    binding = std::move (copy);
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XCTLModuleComponent::XloadXML (juce::XmlElement* element)
{
    if (! XCompilableComponent::XloadXML (element))
        return false;

    // Kind by kind, each child replacing the binding: of several, the last
    // one of the last kind wins.
    const BindingKind kinds[] = {
        { XDSPKavrelParameterID::C_elementName, makeID<XDSPKavrelParameterID>, kavrelFailure },
        { XDSP3rdPartyParameterID::C_elementName, makeID<XDSP3rdPartyParameterID>, thirdPartyFailure },
        { XDSP3rdPartyParameterID::C_alternateElementName, makeID<XDSP3rdPartyParameterID>, thirdPartyFailure },
        { XDSPGenericParameterID::C_elementName, makeID<XDSPGenericParameterID>, genericFailure },
    };

    for (const auto& kind : kinds)
    {
        for (auto* child : element->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (kind.tag))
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

            binding = std::move (id);
        }
    }

    return true;
}

bool XCTLModuleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XCompilableComponent::XloadXMLAttribute (element))
        return false;

    compiledID = (juce::uint16) XComponentXML::XreadInt (element, C_compileModIDTag, 0);
    return true;
}

bool XCTLModuleComponent::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XCompilableComponent::XupdateXML (stream, full, second, third)
        && (binding == nullptr || binding->XupdateDSPParamXML (stream))
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XCTLModuleComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XCompilableComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteRaw (stream, C_compileModIDTag, juce::String (compiledID));
}

//==============================================================================
juce::String XCTLModuleComponent::XgetModuleDefinitionName()
{
    auto* dsp = XgetDSPModuleDefinition();
    return dsp != nullptr ? dsp->XgetName() : juce::String();
}

int XCTLModuleComponent::XdeterminePelmorProcessType (int)
{
    // Every control-logic parameter is addressed under "/CTL/", whatever its
    // value type.
    return XPELMOR_PROCESS_CTL;
}

XBaseObject* XCTLModuleComponent::XcreateEditingAttributes()
{
    if (editingAttributes == nullptr)
        editingAttributes.reset (XBaseObject::XcreateObject (XComponentEditingAttributes::C_objectID, this, nullptr));

    return editingAttributes.get();
}

//==============================================================================
void XCTLModuleComponent::XinitializeProcessControl()
{
    xsetProcessingNeeded (true);
}

void XCTLModuleComponent::XcleanupProcessControl()
{
}

bool XCTLModuleComponent::XneedToProcessModule (const juce::uint8*)
{
    return false;
}

void XCTLModuleComponent::XprocessControlModule (juce::var**, juce::uint8*, juce::uint8*, int,
                                                 juce::Array<juce::String*>&, juce::StringArray&)
{
    xsetProcessingNeeded (false);
}

void XCTLModuleComponent::XupdateModuleParamFromNetwork (juce::uint8, juce::uint8, juce::uint8, juce::String)
{
    xsetProcessingNeeded (true);
}

void XCTLModuleComponent::XaddWakeUpListener (XCTLWakeUpListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    wakeUpListeners.addIfNotAlreadyThere (listener);
}

void XCTLModuleComponent::XremoveWakeUpListener (XCTLWakeUpListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    wakeUpListeners.removeFirstMatchingValue (listener);
}

//==============================================================================
void XCTLModuleComponent::xsetProcessingNeeded (bool needed)
{
    const juce::ScopedLock sl (blockLock);
    needsProcessing.store (needed ? 1 : 0);
}

juce::String XCTLModuleComponent::XmakeTargetString (juce::uint32 key)
{
    return XDSPKavrelParameterID::XgenerateProtocolTargetString (XPELMOR_PROCESS_CTL, XgetModuleDefinitionName(),
                                                                 componentID, (unsigned char) (key >> 24),
                                                                 (unsigned char) (key >> 16), (unsigned char) (key >> 8),
                                                                 (unsigned char) key);
}

void XCTLModuleComponent::xreadCurrentValue (juce::uint32 key, juce::var& holder)
{
    XgetCurrentValue ((juce::uint8) (key >> 24), (juce::uint8) (key >> 16), (juce::uint8) (key >> 8),
                      (juce::uint8) key, holder);
}

void XCTLModuleComponent::xnotifyWakeUpListeners()
{
    // A listener may leave the list from its own callback.
    const juce::ScopedLock sl (listenerLock);

    for (int i = wakeUpListeners.size(); --i >= 0;)
    {
        if (i >= wakeUpListeners.size())
            continue;

        wakeUpListeners.getUnchecked (i)->XlogicWakeUpHandler();
    }
}
