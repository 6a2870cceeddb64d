#pragma once

#include "XModelTestSupport.h"

#include <model/drawing/XDrawingRegistration.h>

#include <base/core/XObjectFactory.h>
#include <export/XDxfDocWriter.h>

//==============================================================================
/** What one drawing object writes into a DXF drawing from handle 1000 on, its
    container at origin; the writer's image list is emptied before and after. */
struct XDrawnEntities
{
    XDrawnEntities (XBaseObject& object, juce::Point<int> origin, unsigned int firstHandle = 1000)
        : handle (firstHandle)
    {
        XDxfDocWriter::C_SingletonDXF.imageList.clear();
        XRecordingOutputStream out;
        juce::Point<int> extent;
        EXPECT_TRUE (object.XprintDXF (&out, &origin, &extent, handle));
        text = out.text();
        entities = XparseDxfEntities (text);
    }

    ~XDrawnEntities()   { XDxfDocWriter::C_SingletonDXF.imageList.clear(); }

    juce::StringArray types() const
    {
        juce::StringArray result;

        for (const auto& e : entities)
            result.add (e.type);

        return result;
    }

    unsigned int handle;
    juce::String text;
    std::vector<XDxfEntity> entities;
};

/** A drawing object built by the factory from its object id. */
template <class T>
std::unique_ptr<T> XmakeDrawing (KavrelObjectID id, XBaseObject* owner = nullptr)
{
    XDrawingRegistration::XregisterClasses();
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, owner, nullptr));
    auto* typed = dynamic_cast<T*> (object.get());
    EXPECT_NE (typed, nullptr) << "object id " << (int) id;

    if (typed == nullptr)
        return {};

    object.release();
    return std::unique_ptr<T> (typed);
}

/** The full element an object writes (XupdateXML). */
inline juce::String XelementTextOf (XBaseObject& object)
{
    XRecordingOutputStream out;
    EXPECT_TRUE (object.XupdateXML (&out, true, false, false));
    return out.text();
}
