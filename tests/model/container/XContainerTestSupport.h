#pragma once

#include "XModelTestSupport.h"

#include <model/container/XContainerListener.h>

#include <base/core/XObjectFactory.h>
#include <base/settings/XXMLUtility.h>

//==============================================================================
/** A placed, named child that writes its own COMPONENT element, as the
    module and control classes do. */
class XTestItem : public XNamedComponent
{
public:
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override
    {
        return XXMLUtility::XappendText (stream, "\n<COMPONENT")
            && XNamedComponent::XupdateXML (stream, full, second, third)
            && XXMLUtility::XappendText (stream, "\n</COMPONENT>");
    }
};

/** Registers XTestItem for the kinds the container tests load (module kind 1,
    the drawing line 70016 and the system components 70018-70020) and the
    editing attributes, for as long as it lives. */
struct XContainerTestKinds
{
    XContainerTestKinds();

    XScopedObjectFactory factoryBefore;
};

/** A new item of kind 1 named name, with the given id (0: none yet) and
    display order, not in any container. */
XTestItem* XnewItem (const juce::String& name = "Item", uint16_t id = 0, int displayOrder = -1);

//==============================================================================
/** Records what a container tells its listeners, one line per call:
    "add <name>", "remove <name>", "size WxH", "undo start", "undo end". */
struct XRecordingContainerListener : public XContainerListener
{
    void XchildAddedHandler (XBaseObject* child) override           { told.add ("add " + nameOf (child)); }
    void XchildRemovedHandler (XBaseObject* child) override         { told.add ("remove " + nameOf (child)); }
    void XcontainerSizeChangedHandler (int w, int h) override       { told.add ("size " + juce::String (w) + "x" + juce::String (h)); }
    void XcontainerBackgroundChangedHandler (juce::String&, juce::String&) override   { told.add ("background"); }
    void XcontainerUndoOperationStart() override                    { told.add ("undo start"); }
    void XcontainerUndoOperationEnd() override                      { told.add ("undo end"); }

    static juce::String nameOf (XBaseObject* child)
    {
        auto* named = dynamic_cast<XNamedComponent*> (child);
        return named != nullptr ? named->compName : juce::String ("?");
    }

    juce::StringArray told;
};

/** The component ids of the children, in child order, joined by blanks. */
juce::String XidsOf (const XBaseContainer& container);

/** The display orders of the children, in child order, joined by blanks. */
juce::String XordersOf (const XBaseContainer& container);

/** The names of the children, in child order, joined by blanks. */
juce::String XnamesOf (const XBaseContainer& container);
