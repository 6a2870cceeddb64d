// The read-only schematic of a device whose design is a list of Audio Weaver
// modules: the device reports the list as JSON and the control panel is built
// from the modules made here. The text comes from the network, so it is
// screened before JUCE's parser sees it.

#include "XSchematicAWDesign.h"
#include "XSchematicContainer.h"

#include <model/dsp/XAWDSPModuleComponent.h>

#include <base/core/XLogger.h>
#include <base/images/XDSPKavrelSchematic.h>
#include <base/utilities/XJSONText.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XAWDSPModuleDefinition.h>

namespace
{
    constexpr int moduleX = 10;
    constexpr int moduleWidth = 100;
    constexpr int moduleHeight = 60;
    constexpr int firstModuleY = 10;
    constexpr int moduleStep = 70;

    /** The kinds a design may hold: the Audio Weaver modules this system knows. */
    bool isAudioWeaverKind (KavrelObjectID id)
    {
        return id == 2057 || id == 2068 || id == 2155;
    }

    /** The bytes up to size or the first zero, each byte one character. */
    juce::String latin1Text (const unsigned char* data, unsigned int size)
    {
        return XUTF8Text::XbytesAsCharacters (data, size);
    }

    /** A value the description gives as text; numbers and truth values in
        their written form, anything else empty (an object's text would carry
        its address). */
    juce::String textOf (const juce::var& value)
    {
        if (value.isString() || value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
            return value.toString();

        return {};
    }

    /** The hexadecimal number in text, other characters skipped; held at
        limit once it passes it. */
    juce::uint32 hexValue (const juce::String& text, juce::uint32 limit)
    {
        juce::uint64 value = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());

            if (digit >= 0)
                value = juce::jmin ((juce::uint64) limit + 1, (value << 4) | (juce::uint64) digit);
        }

        return (juce::uint32) juce::jmin ((juce::uint64) limit, value);
    }

    /** The low 16 bits of the hexadecimal number in text. */
    KavrelObjectID kindOf (const juce::String& text)
    {
        juce::uint32 value = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());

            if (digit >= 0)
                value = ((value << 4) | (juce::uint32) digit) & 0xFFFFu;
        }

        return (KavrelObjectID) value;
    }

    bool holds (const juce::var& object, const juce::String& first, const juce::String& second)
    {
        auto* dynamic = object.getDynamicObject();
        return dynamic != nullptr && dynamic->hasProperty (first) && dynamic->hasProperty (second);
    }

    /** The size of the last control named channelName; 0 without one. A size
        beyond what a module can carry is held at the limit, logged. */
    int channelCountOf (const juce::var& element, const juce::String& channelName, const juce::String& moduleName)
    {
        const auto& controls = element[juce::Identifier (XDSPKavrelSchematic::C_ctrlListTag)];

        if (! controls.isArray())
            return 0;

        const auto limit = (juce::uint32) XSchematicContainer::C_maxAWChannels;
        juce::uint32 count = 0;
        bool clamped = false;

        for (const auto& control : *controls.getArray())
        {
            if (! holds (control, XDSPKavrelSchematic::C_ctrlNameTag, XDSPKavrelSchematic::C_ctrlSizeTag)
                || textOf (control[juce::Identifier (XDSPKavrelSchematic::C_ctrlNameTag)]) != channelName)
                continue;

            const auto sizeText = textOf (control[juce::Identifier (XDSPKavrelSchematic::C_ctrlSizeTag)]);
            count = hexValue (sizeText, limit + 1);
            clamped = count > limit;
        }

        if (clamped)
        {
            XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XloadContainerAWJsonFromDataBuffer: Channel count of module "
                                           + moduleName + " limited to " + juce::String (limit));
            count = limit;
        }

        return (int) count;
    }
}

//==============================================================================
XSchematicAWDesign::XSchematicAWDesign (XSchematicContainer& schematicToUse)
    : schematic (schematicToUse)
{
}

bool XSchematicAWDesign::XloadFromDataBuffer (const unsigned char* data, unsigned int size)
{
    juce::var description;

    if (! XJSONText::Xparse (XUtility::XunescapeString (latin1Text (data, size)), description,
                             "XSchematicContainer::XloadContainerAWJsonFromDataBuffer"))
        return false;

    auto* elements = description.getArray();

    if (elements == nullptr)
        return true;

    const juce::Identifier nameKey (XDSPKavrelSchematic::C_modNameTag);
    const juce::Identifier kindKey (XDSPKavrelSchematic::C_classIDTag);
    int y = firstModuleY;

    for (const auto& element : *elements)
    {
        if (! holds (element, XDSPKavrelSchematic::C_modNameTag, XDSPKavrelSchematic::C_classIDTag))
            continue;

        // Only the known kinds are asked of the factory: an id from a device
        // could otherwise name any class of the system.
        const auto kind = kindOf (textOf (element[kindKey]));

        if (! isAudioWeaverKind (kind))
            return false;

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind, &schematic, nullptr));
        auto* module = dynamic_cast<XAWDSPModuleComponent*> (object.get());

        if (module == nullptr)
            return false;

        object.release();

        const auto name = textOf (element[nameKey]);
        auto* awDefinition = dynamic_cast<XAWDSPModuleDefinition*> (module->definition);
        const auto channelName = awDefinition != nullptr ? awDefinition->XgetChannelParameter() : juce::String();

        module->compX = moduleX;
        module->compY = y;
        module->compWidth = moduleWidth;
        module->compHeight = moduleHeight;
        module->XsetName (name);
        module->numChannels = channelCountOf (element, channelName, name);
        schematic.XaddChild (module);

        y += moduleStep;
    }

    return true;
}
