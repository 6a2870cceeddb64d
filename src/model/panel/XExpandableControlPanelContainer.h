#pragma once

#include "XControlPanelContainer.h"

class XCompilableComponent;
class XControlBaseComponent;
class XExpandableComponent;

//==============================================================================
/**
    The small control panel the editor opens for one DSP module or control-logic
    block: EXPANABLE_PANEL, read from the embedded template "Kavrel_" + the
    module's definition name + "_xml", which is drawn for one channel.

    XexpandMultiChannelControlElements turns the template into the panel for
    the module in its current state: the children flagged per input, output,
    band or card (XExpandableComponent) are copied once per channel (or input
    and output pair, or band), every widget is bound to the module, channel and
    aux of its parameter, labels are numbered or named, widgets of physically
    unconnected channels are disabled online, and the page is sized to its
    content. Copies carry multiChannelCopy, so the next expansion removes them
    and starts again from the templates. Nothing of the expansion is saved.

    The page accepts no paste.

    @code
    auto* panel = ...XcreateObject (XExpandableControlPanelContainer::C_objectID, module, nullptr);
    panel->XloadContainerXMLFromResource ("Kavrel_" + module->XgetModuleDefinitionName() + "_xml");
    panel->XexpandMultiChannelControlElements (inputs, outputs, bands, offset, &inLabels, &outLabels,
                                               physicalIn, physicalOut, modules);
    @endcode

    Message thread only.
*/
class XExpandableControlPanelContainer : public XControlPanelContainer
{
public:
    XExpandableControlPanelContainer();

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;

    /** Expands the templates for the module's counts (see the class note).
        Does nothing when the counts and labels equal those of the last call.
        A channel above 254 is refused and logged: that copy keeps its
        template's binding and is not placed.
        @param inputs, outputs       the module's audio channel counts
        @param frequencies           the module's band count, 0 when it has none
        @param channelOffset         the module's channel offset
        @param inputLabels           channel labels; may be null, entries may be null
        @param outputLabels          likewise
        @param physicalInputs        physically connected inputs; -1 or 0 when not applicable
        @param physicalOutputs       likewise for outputs
        @param modules               the modules the panel binds to (not owned) */
    void XexpandMultiChannelControlElements (int inputs, int outputs, int frequencies, int channelOffset,
                                             const juce::Array<juce::String*>* inputLabels,
                                             const juce::Array<juce::String*>* outputLabels,
                                             int physicalInputs, int physicalOutputs,
                                             const juce::Array<XCompilableComponent*>& modules);

    //==============================================================================
    int lastInputCount = -1;
    int lastOutputCount = -1;
    int lastFrequencyCount = -1;
    juce::StringArray lastInputLabels;
    juce::StringArray lastOutputLabels;
    juce::Array<XCompilableComponent*> modules;     ///< not owned

    static constexpr KavrelObjectID C_objectID = 130021;
    static constexpr int C_maxChannel = 254;
    static const juce::String C_elementName;        ///< "EXPANABLE_PANEL"
    static const juce::String C_templatePrefix;     ///< "Kavrel_"
    static const juce::String C_templateSuffix;     ///< "_xml"

private:
    struct Expansion;

    /** Copies, places and binds one template for the whole grid. */
    void xexpandTemplate (XExpandableComponent& templ, const Expansion& run);

    /** The text of a label copy at input i, output or band j. */
    void xnameCopy (XExpandableComponent& object, const Expansion& run, int i, int j, int inner);

    /** Channel and aux of a control copy; false (logged) for a channel the
        byte cannot carry. */
    bool xbindChannel (XControlBaseComponent& control, const XExpandableComponent& templ, const Expansion& run,
                       bool perIn, bool perOut, bool perFreq, int i, int j, int inner);

    /** Lays each graphic equalizer's graph over its channel's band faders,
        its plot from the first band's fader to the last. */
    void xspanGraphicEqualizerGraphs (int bands);

    /** Moves each graph that stands right of its strip's bands to stand
        just right of the last of them. */
    void xplaceGraphsBesideTheirBands();

    /** Detached from the proxies, offline on module, refreshed, views told. */
    void xgoOffline (XControlBaseComponent& control, XCompilableComponent* module);
};
