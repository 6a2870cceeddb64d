#pragma once

#include "XModelTestSupport.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XControlMiniControlSettings.h>
#include <model/panel/XControlPanelPages.h>

#include <memory>

//==============================================================================
/** The page kinds, the drawing objects and stand-ins for the widgets (plain
    controls, and mini controls for the mini keys and dials) registered with
    the factory, until the widget classes exist. */
struct XScopedPanelClasses
{
    XScopedPanelClasses();

    XScopedObjectFactory factoryBefore;
    juce::ScopedJuceInitialiser_GUI messageThread;

    /** The id the stand-in dial (a plain control) is built under. */
    static constexpr KavrelObjectID C_dialID = 112000;
    /** The id the stand-in mini dial is built under. */
    static constexpr KavrelObjectID C_miniDialID = 113001;
    static constexpr KavrelObjectID C_labelID = 112100;
    static constexpr KavrelObjectID C_imageID = 112101;
    static constexpr KavrelObjectID C_pageButtonID = 112016;
};

/** A control of a mini panel as the mini widgets will be: a control with a
    hardware control number and a reverse flag. */
class XTestMiniDial : public XControlBaseComponent,
                      public XControlMiniControlSettings
{
public:
    juce::uint8 XgetControllerID() const override   { return controllerID; }
    juce::uint8 XgetReverseFlag() const override    { return reverse; }

    juce::uint8 controllerID = 0;
    juce::uint8 reverse = 0;
};

/** A page of kind P, initialised as the factory does it. */
template <class P>
std::unique_ptr<P> XmakePage (KavrelObjectID id = P::C_objectID)
{
    return XmakeComponent<P> (nullptr, id);
}

/** The page's whole element as it saves it. */
juce::String XpageTextOf (XControlPanelContainer& page);

/** A page of kind P read from text (the first element of "<ROOT>" + text + "</ROOT>"). */
template <class P>
std::unique_ptr<P> XreadPage (const juce::String& text, bool* result = nullptr)
{
    auto page = XmakePage<P>();
    auto root = juce::parseXML ("<ROOT>" + text + "</ROOT>");
    const bool ok = root != nullptr && root->getFirstChildElement() != nullptr
                 && page->XloadXML (root->getFirstChildElement());

    if (result != nullptr)
        *result = ok;

    return page;
}

/** Whether xmllint accepts text as a document. */
bool XxmllintAccepts (const juce::String& text);
