// The COMPONENT element of a control widget as a project file holds it: the
// control's attributes, its bindings of every family (also the older forms),
// its to-all-devices lists and its graph links. Each element is read into a
// fresh control, saved with and without the definition block, read again
// and saved again, which must give the same text; the conversions and a user
// value then run over whatever range and step the file gave.
//
// Input: an XML document; every "COMPONENT" child of its root is one control.

#include "XFuzzTarget.h"

#include <model/controls/XControlBaseComponent.h>

#include <memory>

namespace
{
    std::unique_ptr<XControlBaseComponent> makeControl()
    {
        auto control = std::make_unique<XControlBaseComponent>();
        static_cast<XBaseObject&> (*control).objectID = 112000;
        control->XobjectInitialize();
        return control;
    }

    juce::String controlComponentSaved (XControlBaseComponent& control, bool withDefinition)
    {
        juce::MemoryOutputStream out;
        XfuzzCheck (control.XupdateXML (&out, true, withDefinition, false), "writing a control to memory failed");
        return out.toUTF8();
    }

    std::unique_ptr<XControlBaseComponent> controlComponentReread (const juce::String& text)
    {
        const auto element = XfuzzParseXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        XfuzzCheck (element != nullptr, "a saved control does not read back as XML");

        auto control = makeControl();
        XfuzzCheck (control->XloadXML (element.get()), "a saved control does not load again");
        return control;
    }
}

KAVREL_FUZZ_TARGET (ControlComponent)
{
    XFuzzScope scope;
    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName() != "COMPONENT")
            continue;

        auto control = makeControl();

        if (! control->XloadXML (child))
            continue;

        // The panel form carries the definition block; it must stay readable XML.
        const auto panel = controlComponentSaved (*control, true);
        XfuzzCheck (XfuzzParseXml (panel.toRawUTF8(), panel.getNumBytesAsUTF8()) != nullptr,
                    "the panel form of a control is not XML");

        const auto first = controlComponentSaved (*control, false);
        auto again = controlComponentReread (first);
        const auto second = controlComponentSaved (*again, false);
        XfuzzCheck (controlComponentSaved (*controlComponentReread (second), false) == second, "a saved control saves differently after loading");

        for (int v : { control->uiMin, control->uiMax, 0, -1, 2147483647 })
        {
            control->XconvertDisplayDoubleToDSPRawValue ((double) v);
            control->XconvertDisplayDoubleToDisplayRawValue ((double) v / 3.0);
            control->XgetDSPDisplayStringFromDSPValue (v);
            control->XupdateNetworkDSPValue (v);
        }
    }

    return 0;
}
