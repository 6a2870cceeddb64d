// The control-panel pages as a project file holds them: every page kind's
// element with its attributes (password, time-outs, background colour,
// picture name and base-64 picture bytes, CAN bus id and template name), its
// drawing-object children and its editing window. Each page is read, saved,
// read again and saved until the text settles (which it must after one
// round); then its picture list is taken and a per-module page is expanded
// over the children it read.
//
// Input: an XML document; each child of its root named like a page kind
// ("PC_PANEL", "MINI_PANEL", "TOUCH_PANEL", "WEB_PANEL", "LUA_PANEL",
// "CAN_PANEL", "DRAVO_PANEL", "EXPANABLE_PANEL", "PELMOR_PANEL") is one page.

#include "XFuzzTarget.h"

#include <model/drawing/XDrawingRegistration.h>
#include <model/panel/XControlPanelPages.h>

#include <base/images/XOstrevinPanelImageConfig.h>

#include <memory>

namespace
{
    KavrelObjectID controlPanelPagesKindOf (const juce::String& tag)
    {
        if (tag == "PC_PANEL")          return 130003;
        if (tag == "MINI_PANEL")        return 130004;
        if (tag == "TOUCH_PANEL")       return 130009;
        if (tag == "WEB_PANEL")         return 130015;
        if (tag == "LUA_PANEL")         return 130027;
        if (tag == "CAN_PANEL")         return 130024;
        if (tag == "DRAVO_PANEL")       return 130023;
        if (tag == "EXPANABLE_PANEL")   return 130021;
        if (tag == "PELMOR_PANEL")      return 130020;
        return XOBJECT_ID_NONE;
    }

    juce::String controlPanelPagesSaved (XBaseObject& page)
    {
        juce::MemoryOutputStream out;
        XfuzzCheck (page.XupdateXML (&out, true, false, false), "writing a page to memory failed");
        XfuzzCheckReadsBack (out, "a saved page does not read back as XML");
        return out.toUTF8();
    }

    juce::String controlPanelPagesSavedAgain (const juce::String& text, KavrelObjectID kind)
    {
        const auto element = XfuzzParseXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
        XfuzzCheck (element != nullptr, "a saved page does not read back as XML");

        std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (kind, nullptr, nullptr));
        XfuzzCheck (page != nullptr, "the factory cannot make a page it made before");
        XfuzzCheck (page->XloadXML (element.get()), "a saved page does not load again");
        return controlPanelPagesSaved (*page);
    }
}

KAVREL_FUZZ_TARGET (ControlPanelPages)
{
    XFuzzScope scope;
    XBaseContainer::XregisterClasses();
    XDrawingRegistration::XregisterClasses();

    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    for (auto* child : root->getChildIterator())
    {
        const auto kind = controlPanelPagesKindOf (child->getTagName());

        if (kind == XOBJECT_ID_NONE)
            continue;

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind, nullptr, nullptr));
        auto* page = dynamic_cast<XControlPanelContainer*> (object.get());

        if (page == nullptr || ! page->XloadXML (child))
            continue;

        const auto first = controlPanelPagesSaved (*page);
        const auto second = controlPanelPagesSavedAgain (first, kind);
        XfuzzCheck (controlPanelPagesSavedAgain (second, kind) == second, "a saved page saves differently after loading");

        XOstrevinPanelImageConfig images;
        KavrelResultStatus status = XRESULT_OK;
        juce::String message;
        page->XgenerateImageList (&images, status, message);

        if (auto* expandable = dynamic_cast<XExpandableControlPanelContainer*> (page))
        {
            const juce::Array<XCompilableComponent*> modules;
            expandable->XexpandMultiChannelControlElements (3, 2, 10, 250, nullptr, nullptr, 1, 1, modules);
            expandable->XexpandMultiChannelControlElements (1, 0, 0, 0, nullptr, nullptr, -1, -1, modules);
        }
    }

    return 0;
}
