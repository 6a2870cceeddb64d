// A generic protocol's DEFINITION element, as the user's protocol file and
// exported protocol files hold it: read into a protocol description, written,
// and read and written again, which from the second writing on must give the
// same text; copied, which must write the same text; and laid out into
// parameter identifiers.
//
// Input: the element's text (a DEFINITION root, or a library document whose
// first DEFINITION is taken).

#include "XFuzzTarget.h"

#include <definitions/thirdparty/XGenericProtocolDefinition.h>

#include <base/parameters/XDSPGenericParameterID.h>

namespace
{
    const juce::XmlElement* genericProtocolXMLDefinition (const juce::XmlElement& root)
    {
        if (root.hasTagName (XGenericProtocolDefinition::C_definitionTag))
            return &root;

        for (auto* library : root.getChildIterator())
            if (auto* definition = library->getChildByName (XGenericProtocolDefinition::C_definitionTag))
                return definition;

        return nullptr;
    }

    juce::MemoryBlock genericProtocolXMLWrite (XGenericProtocolDefinition& protocol)
    {
        juce::MemoryOutputStream out;
        XfuzzCheck (protocol.XupdateXML (&out), "writing a protocol to memory failed");
        return out.getMemoryBlock();
    }

    /** The text a protocol read from written writes. */
    juce::MemoryBlock genericProtocolXMLReread (const juce::MemoryBlock& written)
    {
        auto root = XfuzzParseXml (written.getData(), written.getSize());
        XGenericProtocolDefinition reread;
        XfuzzCheck (root != nullptr && reread.XloadXML (root.get()) != 0, "a written protocol does not load again");
        return genericProtocolXMLWrite (reread);
    }
}

KAVREL_FUZZ_TARGET (GenericProtocolXML)
{
    XFuzzScope scope;
    auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    auto* element = const_cast<juce::XmlElement*> (genericProtocolXMLDefinition (*root));
    XGenericProtocolDefinition protocol;

    if (element == nullptr || protocol.XloadXML (element) == 0)
        return 0;

    XDSPGenericParameterID id;
    protocol.XgetProtocolDescription().XinitializeParameterIDData (&id);

    // The first writing puts every element in its place (a processing
    // proxy's ID becomes its place after the fields); from then on the text
    // must not change.
    const auto written = genericProtocolXMLWrite (protocol);
    const auto second = genericProtocolXMLReread (written);
    XfuzzCheck (genericProtocolXMLReread (second) == second, "a protocol read back writes other text");

    XGenericProtocolDefinition copy;
    protocol.XcloneObject (&copy);
    XfuzzCheck (genericProtocolXMLWrite (copy) == written, "a copied protocol writes other text");
    return 0;
}
