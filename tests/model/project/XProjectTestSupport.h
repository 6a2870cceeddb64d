#pragma once

#include "XModelTestSupport.h"

#include <model/container/XProjectPresetContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/project/XProjectPreset.h>
#include <model/project/XProjectScheduleComponent.h>
#include <model/project/XProjectThirdPartyControlComponent.h>

/** A new T made by the factory (kind id, owner, initialised), or null. */
template <class T>
std::unique_ptr<T> XmakeByFactory (KavrelObjectID id, XBaseObject* owner = nullptr)
{
    XBaseContainer::XregisterClasses();
    auto* object = XBaseObject::XcreateObject (id, owner, nullptr);
    auto* typed = dynamic_cast<T*> (object);
    EXPECT_NE (typed, nullptr) << id;

    if (typed == nullptr)
        delete object;

    return std::unique_ptr<T> (typed);
}

/** What container writes with XupdateXML (flags true, false, false). */
inline juce::String XwrittenElement (XBaseObject& object)
{
    XRecordingOutputStream out;
    EXPECT_TRUE (object.XupdateXML (&out, true, false, false));
    return out.text();
}

/** Reads the first element of text into a fresh T of kind id through its
    XloadXML, writes it again and expects text; the fresh object is returned. */
template <class T>
std::unique_ptr<T> XexpectElementRoundTrip (const juce::String& text, KavrelObjectID id)
{
    auto document = juce::parseXML ("<ROOT>" + text + "</ROOT>");
    EXPECT_NE (document, nullptr) << text;
    auto reread = XmakeByFactory<T> (id);

    if (document == nullptr || reread == nullptr || document->getFirstChildElement() == nullptr)
        return reread;

    EXPECT_TRUE (reread->XloadXML (document->getFirstChildElement()));
    EXPECT_EQ (XwrittenElement (*reread), text);
    return reread;
}

/** The names of the named children of container, in child order, joined by blanks. */
inline juce::String XnamesOfChildren (const XBaseContainer& container)
{
    juce::StringArray names;

    for (auto* child : container.children)
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
            names.add (named->compName);

    return names.joinIntoString (" ");
}
