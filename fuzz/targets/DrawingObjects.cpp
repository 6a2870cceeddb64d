// The COMPONENT elements of drawing objects as a project file holds them:
// shapes, labels, images with their picture bytes, page buttons and web
// browsers. Each element is built through the factory from its DEF_ID, read,
// saved, read again and saved again, which must give the same text; then it
// is drawn into a DXF drawing in memory.
//
// Input: an XML document; every "COMPONENT" child of its root whose DEF_ID
// names a drawing object is one object.

#include "XFuzzTarget.h"

#include <model/component/XDrawingComponent.h>
#include <model/drawing/XDrawingRegistration.h>
#include <export/XDxfDocWriter.h>

#include <memory>

namespace
{
    std::unique_ptr<XDrawingComponent> makeDrawing (int id)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject ((KavrelObjectID) id, nullptr, nullptr));

        if (dynamic_cast<XDrawingComponent*> (object.get()) == nullptr)
            return {};

        return std::unique_ptr<XDrawingComponent> (static_cast<XDrawingComponent*> (object.release()));
    }

    juce::String drawingObjectsSaved (XDrawingComponent& drawing)
    {
        juce::MemoryOutputStream out;
        XfuzzCheck (drawing.XupdateXML (&out, true, false, false), "writing a drawing object to memory failed");
        return out.toUTF8();
    }

    juce::String resaved (const juce::String& text, int id)
    {
        const auto element = XfuzzParseXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        XfuzzCheck (element != nullptr, "a saved drawing object does not read back as XML");

        auto again = makeDrawing (id);
        XfuzzCheck (again != nullptr && again->XloadXML (element.get()), "a saved drawing object does not load again");
        return drawingObjectsSaved (*again);
    }
}

KAVREL_FUZZ_TARGET (DrawingObjects)
{
    XFuzzScope scope;
    XDrawingRegistration::XregisterClasses();
    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName() != "COMPONENT")
            continue;

        const int id = child->getIntAttribute ("DEF_ID");
        auto drawing = makeDrawing (id);

        if (drawing == nullptr || ! drawing->XloadXML (child))
            continue;

        const auto first = drawingObjectsSaved (*drawing);
        const auto second = resaved (first, id);
        XfuzzCheck (resaved (second, id) == second, "a saved drawing object saves differently after loading");

        juce::MemoryOutputStream dxf;
        juce::Point<int> origin (0, 1000), extent;
        unsigned int handle = 50;
        XfuzzCheck (drawing->XprintDXF (&dxf, &origin, &extent, handle), "drawing a drawing object failed");
        XDxfDocWriter::C_SingletonDXF.imageList.clear();
    }

    return 0;
}
