#pragma once

#include "widgets/XWidgetTestSupport.h"

#include <model/panel/XControlPanelPages.h>

#include <functional>
#include <memory>
#include <vector>

class XObjectDefinition;

/** A definition for objects made without one. */
XObjectDefinition& XwebSiteDefinition();

//==============================================================================
/** Web pages made for one compile of the site manager's web site; the array
    handed to the compile points at them. Objects get ids 1, 2, 3... in the
    order they are added, so their web names are "X_1", "X_2"... */
struct XWebSiteFixture
{
    XControlPanelWebContainer& page (const juce::String& name, const juce::String& password = {});

    template <class T>
    T& add (XControlPanelWebContainer& page, std::unique_ptr<T> object)
    {
        auto* raw = object.release();
        adopt (page, *raw);

        if (raw->definition == nullptr)
            raw->definition = &XwebSiteDefinition();

        page.XaddChild (raw);
        return *raw;
    }

    /** Compiles with project device 2 bound to the device of that id. */
    bool compile (long long deviceID = 0x0012345678ABll);

    /** A file of the compiled site, by its path under "web". */
    juce::String file (const juce::String& path) const;

    juce::Array<XBaseObject*> pages;
    std::vector<std::unique_ptr<XControlPanelWebContainer>> owned;
    KavrelResultStatus status {};
    juce::String message;
    int nextID = 1;

private:
    void adopt (XControlPanelWebContainer& page, XBaseObject& object);
};

/** The exit code and output of a program (-1: not started, -2: still running
    after a minute). */
int XwebSiteRun (const juce::StringArray& command, juce::String& output);

/** A page of every kind of object, its texts taken from text in turn. */
void XwebSiteEveryKind (XWebSiteFixture& site, XControlPanelWebContainer& page, const std::function<juce::String()>& text);
