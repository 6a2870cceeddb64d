#pragma once

#include "connectivity/XConnectivityTestSupport.h"

#include <model/component/XBOMData.h>
#include <model/system/XSystemComponent.h>
#include <export/XDxfDocWriter.h>

//==============================================================================
/** A system object made by the factory from its kind, owned by owner. */
template <class T = XBaseObject>
std::unique_ptr<T> XcreateSystemObject (KavrelObjectID kind, XBaseObject* owner = nullptr)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (kind, owner, nullptr));
    EXPECT_NE (made, nullptr) << kind;
    auto* typed = dynamic_cast<T*> (made.get());
    EXPECT_NE (typed, nullptr) << kind;

    if (typed != nullptr)
        made.release();

    return std::unique_ptr<T> (typed);
}

/** The DXF writer's state for one test: origin and images reset, put back empty after. */
struct XDxfScope
{
    XDxfScope (int originX = 0, int originY = 0)
    {
        auto& writer = XDxfDocWriter::C_SingletonDXF;
        writer.imageList.clear();
        writer.originX = originX;
        writer.originY = originY;
    }

    ~XDxfScope()
    {
        auto& writer = XDxfDocWriter::C_SingletonDXF;
        writer.imageList.clear();
        writer.originX = writer.originY = 0;
    }
};

/** What object's XprintDXFAttribute draws at position, starting at handle 1000. */
std::vector<XDxfEntity> XdrawAttribute (XBaseObject& object, juce::Point<int> position, juce::Point<int> extent = { 40, 6 });

/** The entities a whole object draws (XprintDXF) with origin. */
std::vector<XDxfEntity> XdrawObject (XBaseObject& object, juce::Point<int> origin);

/** The "420" colour group of rgb as the writer puts it. */
juce::String XdxfColour (juce::uint32 rgb);

/** Entity types joined by blanks ("MTEXT HATCH"). */
juce::String XentityTypes (const std::vector<XDxfEntity>& entities);

/** Loads the shipped system-component library and registers the system
    classes; empties the libraries after. */
struct XSystemScope : public XConnectivityScope
{
    XSystemScope();
};
