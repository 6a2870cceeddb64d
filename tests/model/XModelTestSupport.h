#pragma once

#include <model/container/XBaseContainer.h>
#include <model/component/XComponent.h>
#include <model/component/XComponentPrompt.h>
#include <model/component/XDrawingComponent.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XUndoableContainer.h>

#include <base/core/XObjectFactory.h>

#include "KavrelTestSupport.h"
#include "XScopedObjectFactory.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

//==============================================================================
/** Counts the change messages of a broadcaster. They are posted, so a test
    delivers them with delivered(); a message thread must exist
    (juce::ScopedJuceInitialiser_GUI) for them to be posted at all. */
struct XChangeCounter : public juce::ChangeListener
{
    explicit XChangeCounter (juce::ChangeBroadcaster& b) : source (b)   { source.addChangeListener (this); }
    ~XChangeCounter() override                                          { source.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override     { ++count; }

    /** Delivers what is pending; the number of callbacks so far. */
    int delivered()     { source.dispatchPendingMessages(); return count; }

    juce::ChangeBroadcaster& source;
    int count = 0;
};

//==============================================================================
/** Stands in for the GUI: records every box the model shows and answers it;
    a message row reads as "<row>" (message row 192 as "<192>"), a label row
    as "[row]". */
struct XScriptedPrompt : public XComponentPrompt
{
    XScriptedPrompt()             { XComponentPrompt::XsetPrompt (this); }
    ~XScriptedPrompt() override   { XComponentPrompt::XsetPrompt (nullptr); }

    bool XshowPromptBox (const XComponentPromptBox& box) override
    {
        boxes.push_back (box);
        return answer;
    }

    juce::String XgetMessageText (int row) override
    {
        return "<" + juce::String (row) + ">";
    }

    /** A label row reads as "[row]". */
    juce::String XgetLabelText (int row) override
    {
        return "[" + juce::String (row) + "]";
    }

    std::vector<XComponentPromptBox> boxes;
    bool answer = true;
};

//==============================================================================
/** A schematic-like container component: named, with children and undo. */
class XTestContainer : public XUndoableContainer
{
public:
    XTestContainer()    { XsetAllowedTags (C_allowedXMLNode, 3); }

    /** The element names the fixtures of these tests are saved under. */
    static inline const juce::String C_allowedXMLNode[3] = { "COMPONENT", "CHILD", "FIXTURE" };
};

/** A module of a DSP schematic as the module classes will describe themselves. */
class XTestModule : public XSizableComponent
{
public:
    XDxfModuleStyle XgetDxfModuleStyle() const override   { return style; }
    XDxfModuleStyle style;
};

/** The project, reached as the component the walks up the owners find. The
    project makes its schedule through the factory, so that class is
    registered first. */
struct XRegisteredContainerClasses
{
    XRegisteredContainerClasses()
    {
        XObjectFactory::XgetInstance().XregisterClass ("XProjectScheduleContainer",
                                                       [] (const XObjectExtra&) -> XBaseObject* { return new XProjectScheduleContainer(); });
    }

    XScopedObjectFactory factoryBefore;
};

/** Lets the factory build className with constructor (null: not at all)
    while it lives, then puts back what was registered before, so that a
    stand-in does not reach the suites that run after. */
class XScopedFactoryClass
{
public:
    XScopedFactoryClass (const char* className, XObjectFactory::Constructor constructor)
        : name (className), previous (XObjectFactory::XgetInstance().XgetConstructor (className))
    {
        put (constructor);
    }

    ~XScopedFactoryClass()      { put (previous); }

private:
    void put (XObjectFactory::Constructor constructor)
    {
        auto& factory = XObjectFactory::XgetInstance();

        if (constructor != nullptr)
            factory.XregisterClass (name, constructor);
        else
            factory.XunregisterClass (name);
    }

    const char* name;
    XObjectFactory::Constructor previous;

    JUCE_DECLARE_NON_COPYABLE (XScopedFactoryClass)
};

class XTestProject : private XRegisteredContainerClasses, public XProjectContainer
{
public:
    XComponent& component()     { return *this; }
};

//==============================================================================
/** A new T initialised as the factory does it: kind and owner, then
    XobjectInitialize. */
template <class T>
std::unique_ptr<T> XmakeComponent (XBaseObject* owner = nullptr, KavrelObjectID id = XOBJECT_ID_NONE)
{
    auto object = std::make_unique<T>();
    static_cast<XBaseObject&> (*object).objectID = id;
    static_cast<XBaseObject&> (*object).owner = owner;
    object->XobjectInitialize();
    return object;
}

/** A container of the given size with a name set, as the factory gives one. */
std::unique_ptr<XTestContainer> XmakeContainer (int width, int height, bool withNameSet = true);

/** The attribute text an object writes (XupdateXMLAttribute). */
juce::String XattributesOf (XBaseObject& object);

/** "<T" + attributes + "/>" parsed. */
std::unique_ptr<juce::XmlElement> XelementWith (const juce::String& attributes);

/** Writes object's attributes, reads them into a fresh initialised T, writes
    that again, and expects the same text. The fresh object is returned. */
template <class T>
std::unique_ptr<T> XexpectRoundTrip (T& object)
{
    const auto written = XattributesOf (object);
    auto element = XelementWith (written);
    auto reread = XmakeComponent<T> (nullptr, static_cast<XBaseObject&> (object).objectID);
    EXPECT_TRUE (reread->XloadXMLAttribute (element.get()));
    EXPECT_EQ (XattributesOf (*reread), written);
    return reread;
}

/** Runs write once on a sound stream to count its writes, then once for every
    write n on a stream that fails from write n: write must answer false, stop
    at write n, and have written exactly what the sound run wrote before it. */
void XexpectEveryFailedWriteStops (const std::function<bool (juce::OutputStream&)>& write);

//==============================================================================
/** An owner that answers the requests that travel up, and records them. */
class XAnsweringOwner : public XComponent
{
public:
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceID, juce::String& name) override
    {
        asked << "name " << (int) deviceID << " " << name << ";";
        return true;
    }

    int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceID) override
    {
        asked << "count " << (int) deviceID << ";";
        return 7;
    }

    bool XpropagateParentSet3rdPartyControlConfigRequest (int index, unsigned short deviceID,
                                                         unsigned short configID, juce::String& config) override
    {
        asked << "set " << index << " " << (int) deviceID << " " << (int) configID << " " << config << ";";
        return true;
    }

    bool XpropagateParentRemove3rdPartyControlConfigRequest (int index, unsigned short deviceID,
                                                            unsigned short configID) override
    {
        asked << "remove " << index << " " << (int) deviceID << " " << (int) configID << ";";
        return true;
    }

    bool XpropagateParentCheckConfigIPUsedRequest (juce::String& ip, juce::String& name) override
    {
        asked << "ip " << ip << " " << name << ";";
        return true;
    }

    bool XtriggerConnectivityComponentCheckLabelName (bool, XComponent*, XComponent*, juce::String& label,
                                                      juce::String&) override
    {
        asked << "check " << label << ";";
        return true;
    }

    bool XtriggerConnectivityComponentLabelChange (bool, XComponent*, XComponent*, bool, juce::String& label) override
    {
        asked << "change " << label << ";";
        return true;
    }

    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent*, XComponent*,
                                                                 juce::String& label) override
    {
        asked << "post " << label << ";";
        return false;
    }

    void XtriggerSizableComponentDataModelUpdatedCallback() override   { asked << "updated;"; }

    unsigned short XgetAssociatedDeviceProjectID() override            { return componentID; }

    juce::String asked;
};

//==============================================================================
/** One DXF entity: its type and its groups after the "0" group. */
struct XDxfEntity
{
    juce::String type;
    std::vector<std::pair<juce::String, juce::String>> groups;

    /** Every value of code, in order. */
    juce::StringArray values (const juce::String& code) const;

    /** The first value of code; empty when there is none. */
    juce::String value (const juce::String& code) const;
};

/** The entities of text written by the entity writers (lines each behind a
    line feed). */
std::vector<XDxfEntity> XparseDxfEntities (const juce::String& text);
