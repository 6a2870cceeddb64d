#pragma once

#include "controls/XControlTestSupport.h"

#include <base/parameters/XPropertyDataList.h>
#include <model/widgets/XControlGraphComponent.h>

//==============================================================================
/** The control fixtures plus "CTLW_WIDGET" (831) in the DSP library:
    1 "Level": 0 to 1000, default 250;
    2 "Freq": 20 to 20000, "Hz"; 3 "Q": 1 to 100, PRECISION 1;
    4 "Bypass": 0 to 1; 5 "Gain": -150 to 150, PRECISION 1, "dB";
    6 "Many": 0 to 64; 7 "TooMany": 0 to 65;
    8 "Names": -10 to 3, MAP_STR "A" to "D" for 0 to 3; all held once by
    the module. Held a band (aux) each: 9 "BandGain" as 5, 10 "BandFreq"
    as 2, 11 "BandQ" as 3. */
struct XWidgetScope : public XControlScope
{
    XWidgetScope();
};

/** A widget of class T initialised as the factory does it, with id. */
template <class T>
std::unique_ptr<T> XmakeWidget (KavrelObjectID id, XBaseObject* owner = nullptr)
{
    return XmakeComponent<T> (owner, id);
}

/** A maker-DSP binding of parameter p of module (CTLW_WIDGET unless named)
    with id modulePermID of project device 2. */
XDSPKavrelParameterID* XmakeWidgetBinding (int p, const juce::String& module = "CTLW_WIDGET", int modulePermID = 9);

/** The attribute text a widget writes with the older-panel flag. */
juce::String XolderAttributesOf (XBaseObject& object);

/** One property edit, as the sheet applies it. */
bool XeditRow (XControlBaseComponent& widget, KavrelPropertyID id, juce::var value);

/** The rows the widget reports with the sheet's two flags. */
XPropertyDataList XrowsOf (XControlBaseComponent& widget, bool editing = true, bool dragAndDrop = true);

/** Records what a graph tells its views. */
struct XRecordingGraphListener : public XControlGraphComponentListener
{
    void XcontrolGraphComponentValueChangedHandler (XBaseObject*, KavrelControlGraphType type) override   { types.push_back (type); }

    std::vector<KavrelControlGraphType> types;
};
