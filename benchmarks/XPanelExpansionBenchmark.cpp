// The per-module panel of a 64-input x 64-output matrix: one gain control
// repeated per input and output pair (4096 controls, each bound to channel i
// and aux j of its crosspoint) and one label per input and per output, expanded from the
// template, then expanded again with one output label changed, which removes
// every copy and rebuilds the panel.
//
// BM_PanelExpansion64x64: time per full expansion; counters give the objects
// on the panel after it and the heap allocations per object made.

#include "XCountingAllocator.h"
#include "XProcessCPUTime.h"

#include <base/core/XObjectFactory.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingRegistration.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    constexpr int panelExpansionBenchmarkNumChannels = 64;
    constexpr KavrelObjectID dialID = 112000;
    constexpr KavrelObjectID labelID = 112100;

    /** The dial widget class does not exist yet; a plain control stands in. */
    struct BenchDial : public XControlBaseComponent {};

    template <class T>
    std::unique_ptr<T> made (KavrelObjectID id)
    {
        std::unique_ptr<T> object (dynamic_cast<T*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
        return object;
    }

    std::unique_ptr<XExpandableControlPanelContainer> makeTemplatePanel()
    {
        auto& factory = XObjectFactory::XgetInstance();
        XControlPanelContainer::XregisterClasses();
        XDrawingRegistration::XregisterClasses();
        factory.XregisterClass ("XControlDialComponent", [] (const XObjectExtra&) -> XBaseObject* { return new BenchDial(); });

        auto panel = made<XExpandableControlPanelContainer> (XExpandableControlPanelContainer::C_objectID);

        auto gain = made<XControlBaseComponent> (dialID);
        gain->compX = 80;
        gain->compY = 40;
        gain->compWidth = 30;
        gain->compHeight = 20;
        gain->multiXOffset = 2;
        gain->multiYOffset = 2;
        gain->perChInput = gain->perChOutput = true;
        gain->useAux = true;
        auto* binding = new XDSPKavrelParameterID();
        binding->XsetModuleDefinitionName (juce::String ("MATRIX_0"));
        binding->XsetDSPParamID (1);
        gain->parameterIDs.add (binding);
        panel->XaddChild (gain.release());

        for (const auto& [pattern, perInput] : { std::pair<const char*, bool> { "In #i", true }, { "Out #o", false } })
        {
            auto label = made<XDrawingLabelComponent> (labelID);
            label->dynamicLabelText = pattern;
            label->compX = perInput ? 80 : 10;
            label->compY = perInput ? 10 : 40;
            label->compWidth = 30;
            label->compHeight = 20;
            label->multiXOffset = label->multiYOffset = 2;
            label->perChInput = perInput;
            label->perChOutput = ! perInput;
            panel->XaddChild (label.release());
        }

        return panel;
    }
}

static void BM_PanelExpansion64x64 (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread;
    auto panel = makeTemplatePanel();
    const juce::Array<XCompilableComponent*> modules;

    juce::StringArray inputs, outputs;

    for (int i = 0; i < panelExpansionBenchmarkNumChannels; ++i)
    {
        inputs.add ("In " + juce::String (i + 1));
        outputs.add ("Out " + juce::String (i + 1));
    }

    juce::Array<juce::String*> inputPointers, outputPointers;

    for (int i = 0; i < panelExpansionBenchmarkNumChannels; ++i)
    {
        inputPointers.add (&inputs.getReference (i));
        outputPointers.add (&outputs.getReference (i));
    }

    std::size_t allocations = 0;
    int round = 0;

    // Timed in the thread's CPU time, as the schematic save is.
    for (auto _ : state)
    {
        // A changed label makes every round a full rebuild.
        outputs.set (0, "Out 1 " + juce::String (++round));
        const double start = XgetThreadCPUSeconds();
        const auto before = XCountingAllocator::XgetAllocationCount();
        panel->XexpandMultiChannelControlElements (panelExpansionBenchmarkNumChannels, panelExpansionBenchmarkNumChannels, 0, 0, &inputPointers, &outputPointers,
                                                   -1, -1, modules);
        allocations += XCountingAllocator::XgetAllocationCount() - before;
        state.SetIterationTime (XgetThreadCPUSeconds() - start);
    }

    const auto objects = panel->children.size();
    state.counters["objects"] = (double) objects;
    state.counters["allocs/object"] = (double) allocations / ((double) state.iterations() * (double) objects);
}

BENCHMARK (BM_PanelExpansion64x64)->UseManualTime()->Unit (benchmark::kMillisecond);
