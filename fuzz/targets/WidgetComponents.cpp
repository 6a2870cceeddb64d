// The COMPONENT element of a panel widget as a project or panel file holds it:
// the control's attributes and each widget class's own (button pictures in
// base 64, dial remap numbers, meter segment counts, wall-control options and
// bitmaps, preset numbers, text-box types, graph links). DEF_ID picks the
// class. Each element is read into a fresh widget, saved, read again and
// saved again, which must give the same text; the dial's remapped texts and
// conversions, the graph's band counts and the text box's entry rules then
// run over whatever the file gave.
//
// Input: an XML document; every "COMPONENT" child of its root is one widget.

#include "XFuzzTarget.h"

#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlCANControlComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlDravoControlComponent.h>
#include <model/widgets/XControlGraphComponent.h>
#include <model/widgets/XControlLedComponent.h>
#include <model/widgets/XControlMeterComponent.h>
#include <model/widgets/XControlMiniControlComponent.h>
#include <model/widgets/XControlPresetButtonComponent.h>
#include <model/widgets/XControlTextBoxComponent.h>

#include <memory>

namespace
{
    XControlBaseComponent* construct (int id)
    {
        switch (id)
        {
            case 112005: return new XControlButtonComponent();
            case 112000: return new XControlDialComponent();
            case 112010: return new XControlGraphComponent();
            case 112006: return new XControlLedComponent();
            case 112003: return new XControlMeterComponent();
            case 113003: return new XControlDravoControlComponent();
            case 113000: return new XControlMiniButtonComponent();
            case 113001: return new XControlMiniDialComponent();
            case 113004: return new XControlCANButtonComponent();
            case 112012: return new XControlPresetButtonComponent();
            case 116005: return new XControlCTLTextBoxComponent();
            case 116006: return new XControlCTLTextEditorComponent();
            default:     return nullptr;
        }
    }

    std::unique_ptr<XControlBaseComponent> make (int id)
    {
        std::unique_ptr<XControlBaseComponent> widget (construct (id));

        if (widget != nullptr)
        {
            static_cast<XBaseObject&> (*widget).objectID = (KavrelObjectID) id;
            widget->XobjectInitialize();
        }

        return widget;
    }

    juce::String widgetComponentsSaved (XControlBaseComponent& widget, bool olderPanelForm)
    {
        juce::MemoryOutputStream out;
        XfuzzCheck (widget.XupdateXML (&out, true, false, olderPanelForm), "writing a widget to memory failed");
        return out.toUTF8();
    }

    std::unique_ptr<XControlBaseComponent> widgetComponentsReread (int id, const juce::String& text)
    {
        const auto element = XfuzzParseXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        XfuzzCheck (element != nullptr, "a saved widget does not read back as XML");

        auto widget = make (id);
        XfuzzCheck (widget->XloadXML (element.get()), "a saved widget does not load again");
        return widget;
    }

    void widgetComponentsExercise (XControlBaseComponent& widget)
    {
        if (auto* dial = dynamic_cast<XControlDialComponent*> (&widget))
        {
            for (int v : { dial->uiMin, dial->uiMax, 0, -1, 2147483647 })
            {
                dial->XgetDSPDisplayStringFromDSPValue (v);
                dial->XconvertDisplayDoubleToDisplayRawValue ((double) v);
                dial->XconvertDisplayRawValueToDisplayDouble (v);
            }

            juce::StringArray names;
            juce::Array<int> values;
            dial->XgetRadioChoices (names, values);
        }

        if (auto* graph = dynamic_cast<XControlGraphComponent*> (&widget))
            for (int bands : { 0, 3, 40 })
                graph->XsetNumberOfFrequencyBand ((juce::uint8) bands);

        if (auto* box = dynamic_cast<XControlCTLTextBoxComponent*> (&widget))
            for (const char* typed : { "", "12.38", "41 42 zz", "192.168.0.1", "-0" })
                for (bool hex : { false, true })
                    box->XconvertEntry (typed, hex);

        if (auto* item = dynamic_cast<XControlDravoControlComponent*> (&widget))
            for (int raw : { item->uiMin, item->uiMax, 0 })
                item->XgetDSPDisplayStirngFromDisplayRawValue (raw);
    }
}

KAVREL_FUZZ_TARGET (WidgetComponents)
{
    XFuzzScope scope;
    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName() != "COMPONENT")
            continue;

        const int id = child->getIntAttribute ("DEF_ID");
        auto widget = make (id);

        if (widget == nullptr || ! widget->XloadXML (child))
            continue;

        const auto older = widgetComponentsSaved (*widget, true);
        XfuzzCheck (XfuzzParseXml (older.toRawUTF8(), older.getNumBytesAsUTF8()) != nullptr,
                    "the older panel form of a widget is not XML");

        const auto first = widgetComponentsSaved (*widget, false);
        auto again = widgetComponentsReread (id, first);
        const auto second = widgetComponentsSaved (*again, false);
        XfuzzCheck (widgetComponentsSaved (*widgetComponentsReread (id, second), false) == second, "a saved widget saves differently after loading");

        widgetComponentsExercise (*widget);
    }

    return 0;
}
