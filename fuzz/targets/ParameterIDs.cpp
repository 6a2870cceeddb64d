// The parameter identifiers that projects and control panels hold: processor
// parameters ("DSP_CONTROL"), Halvercott parameters ("HALVERCOTT_CONTROL"),
// third-party parameters ("THIRD_PARTY_CONTROL") and the graph links of
// control-panel graphs ("GRAPH_CONTROL"), and saved again.
//
// Input: an XML document; each child of its root is read by its tag.

#include "XFuzzTarget.h"

#include <base/parameters/XControlGraphID.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>

#include <memory>

namespace
{
    std::unique_ptr<XDSPParameterID> makeIdentifier (const juce::String& tag)
    {
        if (tag.equalsIgnoreCase (XDSPKavrelParameterID::C_elementName))      return std::make_unique<XDSPKavrelParameterID>();
        if (tag.equalsIgnoreCase (XDSPHalvercottParameterID::C_elementName))  return std::make_unique<XDSPHalvercottParameterID>();
        if (tag.equalsIgnoreCase (XDSP3rdPartyParameterID::C_elementName))    return std::make_unique<XDSP3rdPartyParameterID>();
        return {};
    }

    void useIdentifier (XDSPParameterID& id)
    {
        id.XregenerateProxyKey();
        id.XregenerateParamKey();
        id.XisPeriodicBroadcastFromNetwork();
        id.XneedPeriodicQueryFromNetwork();
        id.XgetDevicePhysicalID();
        id.XgetModuleDefinitionName();
    }
}

KAVREL_FUZZ_TARGET (ParameterIDs)
{
    XFuzzScope scope;
    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    juce::MemoryOutputStream saved;
    saved << "<SAVED>";

    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (XControlGraphID::C_elementName))
        {
            XControlGraphID link;
            link.XloadControlGraphParamXML (child);
            XfuzzCheck (link.XupdateControlGraphParamXML (&saved), "writing a graph link to memory failed");
            continue;
        }

        auto id = makeIdentifier (child->getTagName());

        if (id == nullptr || ! id->XloadDSPParamXML (child))
            continue;

        useIdentifier (*id);

        // A proxy works on its own copy of the identifier.
        auto copy = makeIdentifier (child->getTagName());
        copy->XcopyFromIDObject (id.get());
        useIdentifier (*copy);
        copy->XisTheSame (id.get());
        copy->XisSimilarModuleParamType (id.get());

        XfuzzCheck (id->XupdateDSPParamXML (&saved), "writing a parameter identifier to memory failed");
    }

    saved << "</SAVED>";
    XfuzzCheckReadsBack (saved, "parameter identifiers are saved as text that does not read back");
    return 0;
}
