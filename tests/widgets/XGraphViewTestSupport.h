#pragma once

#include "XWidgetViewTestSupport.h"

#include <gui/controls/XGUIControlGraphComponent.h>
#include <model/compilable/XDSPComponentEditingAttributes.h>
#include <model/widgets/XControlGraphComponent.h>

/** The parameters of the graph fixture module CTLW_GRAPH. */
enum GraphViewTestParam { pGain = 1, pFreq, pBand, pBypass, pSlope, pType, pAngle, pHPOn, pLPOn, pHPFreq, pLPFreq, pHPCorner, pLPCorner };

/** A link of type to module 7 of CTLW_GRAPH with every parameter of the fixture. */
std::unique_ptr<XControlGraphID> XmakeGraphViewTestLink (int type);

//==============================================================================
/** A graph model on the offline path through the fixture module, with the
    graph parameters of CTLW_GRAPH. */
struct XGraphViewFixture : public XWidgetViewFixture
{
    XGraphViewFixture();

    /** A graph with links of types, bandCount bands, not yet offline. */
    XControlGraphComponent& graph (std::initializer_list<int> types, int bandCount, int w = 600, int h = 300)
    {
        auto* g = makeModel<XControlGraphComponent> (112010, w, h);
        auto* anchor = new XDSPKavrelParameterID();
        anchor->XsetModuleDefinitionName (juce::String ("CTLW_GRAPH"));
        anchor->XsetModulePermID (7);
        anchor->XsetDeviceProjectPermID (2);
        anchor->XsetDSPParamID (pGain);
        anchor->XregenerateProxyKey();
        anchor->XregenerateParamKey();
        EXPECT_TRUE (g->XaddDSPParameter (anchor));

        for (int t : types)
            g->graphIDs[(size_t) t] = XmakeGraphViewTestLink (t);

        g->XsetNumberOfFrequencyBand ((juce::uint8) bandCount);
        return *g;
    }

    /** Stores raw for (type, role, band) in the module. */
    void set (XControlGraphComponent& g, int type, int role, int band, int raw)
    {
        const auto& bindings = g.XgetGraphRole (type, role).bindings;
        ASSERT_LT (band, bindings.size());
        module->currentValues->XsetValue (bindings[band]->XgenerateParamKey(), juce::var (raw));
    }

    /** A parametric band: gain dB, frequency Hz, Q. */
    void peq (XControlGraphComponent& g, int band, double gain, int frequency, double q)
    {
        set (g, 0, XControlGraphID::XGRAPH_PARAM_GAIN, band, juce::roundToInt (gain * 10.0));
        set (g, 0, XControlGraphID::XGRAPH_PARAM_FREQUENCY, band, frequency);
        set (g, 0, XControlGraphID::XGRAPH_PARAM_BAND, band, juce::roundToInt (q * 100.0));
    }

    void pass (XControlGraphComponent& g, int type, int frequency, int slope, int filterType)
    {
        set (g, type, XControlGraphID::XGRAPH_PARAM_FREQUENCY, 0, frequency);
        set (g, type, XControlGraphID::XGRAPH_PARAM_SLOPE, 0, slope);
        set (g, type, XControlGraphID::XGRAPH_PARAM_FILTER_TYPE, 0, filterType);
    }

    void offline (XControlGraphComponent& g)
    {
        g.valuePathMode = 0;
        g.xattachOfflineDSPModule (module.get());
        g.XcurrentValueUpdatedHandler (0, true);
    }

    XDSPComponentEditingAttributes& attributes()
    {
        auto* a = dynamic_cast<XDSPComponentEditingAttributes*> (module->XcreateEditingAttributes());
        EXPECT_NE (a, nullptr);
        return *a;
    }

    int raw (XControlGraphComponent& g, int type, int role, int band)
    {
        return g.XgetGraphRole (type, role).bands[(size_t) band].value;
    }

    XGUIControlGraphComponent* view (XControlGraphComponent& g)
    {
        auto* v = makeView<XGUIControlGraphComponent> (g);
        project->modified = false;
        return v;
    }
};

