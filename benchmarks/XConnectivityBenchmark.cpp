// Saving and loading a large wired schematic: 1000 components of 16 points
// (8 inputs, 4 in-out points, 4 outputs), two links leaving every output and
// every in-out point, each with a drawn path. Saving writes to memory; loading
// reads the components from an already parsed tree and reconnects the links.
// JUCE's parse of the same text stands beside them.

#include "XProcessCPUTime.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XLink.h>
#include <model/container/XUndoableContainer.h>
#include <model/system/XSystemIO.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    // In-out points are kept with the inputs, so a component has 12 entries in inputPoints and 4
    // in outputPoints.
    constexpr int numComponents = 1000;
    constexpr int numInputs = 8, numInOuts = 4, numOutputs = 4;

    class BenchComponent : public XConnectivityComponent
    {
    public:
        void XobjectInitialize() override
        {
            XConnectivityComponent::XobjectInitialize();
            xsetAllowedTags (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                             XIO::C_numDSPAllowedIO);
        }

        // Makes the points in code instead of reading a definition. The order fixes the indices
        // that the links use: inputs take 0 to 7 of inputPoints, in-out points 8 to 11, and
        // outputs 0 to 3 of their own list.
        bool XreConstructIOPointsFromDefinition() override
        {
            auto add = [this] (juce::Array<XIO*>& list, int direction, const juce::String& label)
            {
                auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, this, nullptr));
                point->ioInOut = direction;
                // The size is read before the point is added, so it is the new point's index, and
                // the label counts one higher over the whole list: the first in-out point has
                // index 8 and is called "Bus 9".
                point->ioBaseLabel = label + " " + juce::String (list.size() + 1);
                point->XsetPointIndex (list.size());
                list.add (point);
            };

            for (int i = 0; i < numInputs; ++i)
                add (inputPoints, XIO_INPUT, "In");

            for (int i = 0; i < numInOuts; ++i)
                add (inputPoints, XIO_INOUT, "Bus");

            for (int i = 0; i < numOutputs; ++i)
                add (outputPoints, XIO_OUTPUT, "Out");

            numInPoints = inputPoints.size();
            numOutPoints = outputPoints.size();
            chOffsetDone = true;
            return true;
        }
    };

    class BenchSchematic : public XUndoableContainer
    {
    };

    // Makes an empty schematic with its own set of names. The classes are registered first because
    // the points are made through the factory by ID; this repeats on each call, so the load
    // benchmarks time it as well.
    std::unique_ptr<BenchSchematic> makeSchematic()
    {
        XIO::XregisterClasses();
        XCompilableIO::XregisterClasses();
        XSystemIO::XregisterClasses();

        auto schematic = std::make_unique<BenchSchematic>();
        schematic->XobjectInitialize();
        schematic->XsetUniqueNameSet (std::make_unique<XUniqueName>());
        schematic->loading = true;
        return schematic;
    }

    // Draws a path with two corners, shifted by k so that the components save different numbers.
    // For k = 10 it runs from (110, 50) to (260, 50), down to (260, 100) and on to (410, 100). The
    // object passed must be an XLink.
    void setPath (XBaseObject* object, int k)
    {
        auto* link = dynamic_cast<XLink*> (object);
        link->linkXStart = 100 + k;
        link->linkYStart = 40 + k;
        link->linkXEnd = 400 + k;
        link->linkYEnd = 90 + k;
        link->linkType = 2;
        link->linkPointCount = 2;
        link->linkXCoord[0] = link->linkXCoord[1] = 250 + k;
        link->linkYCoord[0] = 40 + k;
        link->linkYCoord[1] = 90 + k;
    }

    /** Component k's outputs feed inputs of k + 1 and k + 2 (each input once);
        its in-out points feed the same in-out points of both. */
    std::unique_ptr<BenchSchematic> buildSchematic()
    {
        auto schematic = makeSchematic();
        // Plain pointers for the second pass; the schematic owns the components.
        std::vector<BenchComponent*> components;

        for (int k = 0; k < numComponents; ++k)
        {
            auto component = std::make_unique<BenchComponent>();
            component->objectID = 700;
            component->owner = schematic.get();
            // IDs start at 1, so component k has ID k + 1, which the target IDs below rely on.
            component->componentID = (uint16_t) (k + 1);
            component->XobjectInitialize();
            component->XsetName ("Module " + juce::String (k + 1));
            // Component 123 sits in column 23 of row 2: compX 460, compY 400.
            component->compX = 20 * (k % 50);
            component->compY = 200 * (k / 50);
            component->XreConstructIOPointsFromDefinition();
            components.push_back (component.get());
            schematic->XaddChild (component.release());
        }

        // A second pass, because links point ahead to later components and, at the end, back to
        // the first ones; all of them have their IDs and points by now.
        for (int k = 0; k < numComponents; ++k)
        {
            auto* from = components[(size_t) k];
            const auto id = from->componentID;
            // The modulo closes the ring: k = 998 feeds IDs 1000 and 1, k = 999 feeds 1 and 2.
            const uint16_t next = (uint16_t) ((k + 1) % numComponents + 1);
            const uint16_t afterNext = (uint16_t) ((k + 2) % numComponents + 1);

            for (int o = 0; o < numOutputs; ++o)
            {
                // Even inputs are fed from the component before, odd ones from the one two before.
                // Output 3 goes to input 6 of next and input 7 of afterNext, so the four outputs
                // cover all eight inputs without sharing one.
                setPath (from->outputPoints[o]->XcreateNewOutputLink (id, o, next, 2 * o), k);
                setPath (from->outputPoints[o]->XcreateNewOutputLink (id, o, afterNext, 2 * o + 1), k);
            }

            for (int b = numInputs; b < numInputs + numInOuts; ++b)
            {
                // Index b is the same at both ends, so each in-out point has two links leaving and
                // two arriving. With the eight from the outputs, a component starts 16 links, the
                // schematic 16,000.
                setPath (from->inputPoints[b]->XcreateNewInputAndOutputSourceLink (id, b, next, b), k);
                setPath (from->inputPoints[b]->XcreateNewInputAndOutputSourceLink (id, b, afterNext, b), k);
            }
        }

        return schematic;
    }

    void save (BenchSchematic& schematic, juce::MemoryOutputStream& out)
    {
        out << "<SCHEMATIC>";

        for (auto* child : schematic.children)
        {
            // The tag is left open here: XupdateXML has to write the attributes and close it
            // before the end tag follows. Each child must be a BenchComponent, as the cast is not
            // checked.
            out << "\n<MODULE";
            dynamic_cast<BenchComponent*> (child)->XupdateXML (&out, true, false, false);
            out << "\n</MODULE>";
        }

        out << "\n</SCHEMATIC>";
    }

    // Built and saved once, on the first call, then shared as the reference text. The benchmarks
    // call it before their loops so that this work is not timed.
    const juce::String& savedText()
    {
        static const juce::String text = []
        {
            auto schematic = buildSchematic();
            juce::MemoryOutputStream out;
            save (*schematic, out);
            return out.toUTF8();
        }();

        return text;
    }

    void connectivityBenchmarkSetBytes (benchmark::State& state)
    {
        const auto size = (int64_t) savedText().getNumBytesAsUTF8();
        state.SetBytesProcessed ((int64_t) state.iterations() * size);
        state.counters["text_bytes"] = (double) size;
    }

    // Prepares each component as buildSchematic does, with the same object ID, owner and
    // initialisation, before it reads its element. Only reads root, so one tree serves every
    // iteration. Links stay unconnected until XreConnectChildComponentLinks runs.
    void load (BenchSchematic& schematic, const juce::XmlElement& root)
    {
        for (auto* element : root.getChildIterator())
        {
            auto component = std::make_unique<BenchComponent>();
            component->objectID = 700;
            component->owner = &schematic;
            component->XobjectInitialize();
            component->XloadXML (element);
            // The schematic takes over the component only after its element has been read.
            schematic.XaddChild (component.release());
        }
    }

    //==============================================================================
    void BM_SaveSchematicToMemory (benchmark::State& state)
    {
        auto schematic = buildSchematic();
        // Reserves the whole text and some room to spare, so the buffer need not grow while saving
        // is timed; reset() keeps the memory.
        juce::MemoryOutputStream out ((size_t) savedText().getNumBytesAsUTF8() + 1024);

        // Timed in the thread's CPU time: on a machine others load, the wall
        // time of a run doubled whenever its process waited for a core.
        for (auto _ : state)
        {
            const double start = XgetThreadCPUSeconds();
            out.reset();
            save (*schematic, out);
            benchmark::DoNotOptimize (out.getData());
            // Goes with UseManualTime at the registration, which needs a time set in every
            // iteration and reports it in place of the library's own measurement.
            state.SetIterationTime (XgetThreadCPUSeconds() - start);
        }

        // Compares the last save with text from a separately built schematic, so saving must
        // neither change the schematic nor depend on the run. The check lies outside the timing.
        if (out.toUTF8() != savedText())
            state.SkipWithError ("the saved text differs from the first save");

        connectivityBenchmarkSetBytes (state);
    }

    void BM_ParseSchematicText (benchmark::State& state)
    {
        const auto& text = savedText();

        // The parsed tree is freed at the end of the statement, so its destruction counts as part
        // of the parse.
        for (auto _ : state)
            benchmark::DoNotOptimize (juce::XmlDocument (text).getDocumentElement());

        connectivityBenchmarkSetBytes (state);
    }

    void BM_LoadSchematicFromParsedTree (benchmark::State& state)
    {
        // Parsed once ahead of the loop, which leaves the text parsing out of the load time.
        const auto root = juce::parseXML (savedText());

        for (auto _ : state)
        {
            auto schematic = makeSchematic();
            load (*schematic, *root);

            // Destroying 1000 components is kept out of the load time.
            state.PauseTiming();
            schematic.reset();
            state.ResumeTiming();
        }

        connectivityBenchmarkSetBytes (state);
    }

    // Does the same work as the benchmark above plus the reconnection, so the difference between
    // the two times is the cost of reconnecting.
    void BM_LoadAndReconnectSchematicFromParsedTree (benchmark::State& state)
    {
        const auto root = juce::parseXML (savedText());

        for (auto _ : state)
        {
            auto schematic = makeSchematic();
            load (*schematic, *root);

            // A link that finds no partner marks the run as failed, so the time of an incomplete
            // schematic is not taken for a result.
            if (! schematic->XreConnectChildComponentLinks())
                state.SkipWithError ("a link did not reconnect");

            state.PauseTiming();
            schematic.reset();
            state.ResumeTiming();
        }

        connectivityBenchmarkSetBytes (state);
    }
}

BENCHMARK (BM_SaveSchematicToMemory)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ParseSchematicText)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadSchematicFromParsedTree)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadAndReconnectSchematicFromParsedTree)->Unit (benchmark::kMillisecond);
