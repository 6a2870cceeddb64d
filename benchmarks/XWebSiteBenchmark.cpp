// The web site of a site-manager device compiled from 20 pages of 300
// widgets each: time per compile, bytes written and the peak heap it takes.
#include "XBenchmarkModel.h"
#include "XCountingAllocator.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/library/XObjectDefinition.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/panel/XControlPanelPages.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlLedComponent.h>

#include <base/settings/XSystemSetting.h>

#include <benchmark/benchmark.h>

namespace
{
    constexpr int webSiteBenchmarkPages = 20;
    constexpr int webSiteBenchmarkWidgets = 300;

    struct WebSiteBenchmarkWorld
    {
        WebSiteBenchmarkWorld()
        {
            XBenchmarkModel::XprepareModel();
            // Points the data folder at the scratch directory, whose files bytesWritten adds up.
            XSystemSetting::XgetSettings().dataFolder = scratch.getFullPathName();

            for (int p = 0; p < webSiteBenchmarkPages; ++p)
            {
                auto page = std::make_unique<XControlPanelWebContainer>();
                page->objectID = XControlPanelWebContainer::C_objectID;
                page->XobjectInitialize();
                page->compName = "Page " + juce::String (p);

                for (int w = 0; w < webSiteBenchmarkWidgets; ++w)
                    page->XaddChild (widget (w, p));

                // The compile takes plain pointers, so each page is listed in pages before its
                // ownership moves to owned.
                pages.add (page.get());
                owned.push_back (std::move (page));
            }
        }

        XBaseObject* widget (int w, int p)
        {
            XControlBaseComponent* made = nullptr;

            // Each page gets 100 widgets of each kind. Dials have w = 0, 3, 6, 9 and so on, so 1 +
            // w % 12 yields only types 1, 4, 7 and 10, while the buttons run through all 13 types.
            switch (w % 3)
            {
                case 0:  { auto* d = new XControlDialComponent(); d->objectID = 112000; d->XobjectInitialize(); d->dialType = 1 + w % 12; made = d; break; }
                case 1:  { auto* b = new XControlButtonComponent(); b->objectID = 112005; b->XobjectInitialize(); b->buttonType = 1 + w % 13; b->offText = "Mute"; made = b; break; }
                default: { auto* l = new XControlLedComponent(); l->objectID = 112006; l->XobjectInitialize(); l->ledColour = "lime"; made = l; break; }
            }

            // A widget left without a definition borrows the world's shared one, which must
            // therefore outlive it.
            if (made->definition == nullptr)
                made->definition = &definition;

            made->componentID = (juce::uint16) (w + 1);
            made->displayOrder = w;
            // Twenty to a row, 40 pixels apart: widget 299 lies at x = 760, y = 560.
            made->compX = (w % 20) * 40;
            made->compY = (w / 20) * 40;

            auto* id = new XDSPKavrelParameterID();
            id->XsetModuleDefinitionName (juce::String ("GAIN"));
            // Parameters repeat on purpose of the modulos: widgets 0 and 64 of a page share one,
            // as do pages 0 and 4, leaving 64 * 4 = 256 different ones among 6,000 widgets. The
            // proxy key is regenerated once all fields are set.
            id->XsetModulePermID ((unsigned short) (w % 64));
            id->XsetDeviceProjectPermID (2);
            id->XsetDSPParamID ((unsigned char) (p % 4));
            id->XregenerateProxyKey();
            made->parameterIDs.add (id);
            return made;
        }

        juce::int64 bytesWritten() const
        {
            juce::int64 total = 0;

            for (const auto& file : scratch.findChildFiles (juce::File::findFiles, true))
                total += file.getSize();

            return total;
        }

        // This only chooses an unused name; the benchmark creates the directory and deletes it.
        juce::File scratch { juce::File::createTempFile ("websitebench") };
        XObjectDefinition definition;
        juce::Array<XBaseObject*> pages;
        // Declared after definition, so the pages and their widgets are destroyed before the
        // definition they may point to.
        std::vector<std::unique_ptr<XControlPanelWebContainer>> owned;
    };

    void BM_WebSiteCompile (benchmark::State& state)
    {
        WebSiteBenchmarkWorld world;
        world.scratch.createDirectory();
        // Key 2 is the device ID that every widget's parameter carries.
        XDeviceIDMap ids { { 2, (long long) 0x0012345678ABll } };
        XDeviceIDMap dspIds = ids;
        XDeviceParameterMap generic;
        XDeviceDSPTypeMap types;
        std::size_t peak = 0;
        bool ok = true;

        for (auto _ : state)
        {
            KavrelResultStatus status {};
            juce::String message;
            // The live bytes are taken first so that the pages themselves are left out: 50 MB live
            // and a peak of 80 MB count as 30 MB. The largest of the iterations is kept.
            const auto before = XCountingAllocator::XgetLiveBytes();
            XCountingAllocator::XresetPeak();
            // The call stands left of && so that it still runs after an earlier failure, and one
            // failure keeps ok false.
            ok = XOstrevinSMDevice::XgenericCompileWebPanels (nullptr, ids, dspIds, generic, types, world.pages, status, message) && ok;
            peak = std::max (peak, XCountingAllocator::XgetPeakBytes() - before);
        }

        if (! ok)
            state.SkipWithError ("the compile failed");

        // Has to be read before the scratch directory is deleted below.
        state.counters["bytes"] = (double) world.bytesWritten();
        state.counters["peak_heap_bytes"] = (double) peak;
        world.scratch.deleteRecursively();
    }
}

BENCHMARK (BM_WebSiteCompile)->Unit (benchmark::kMillisecond)->Iterations (5);
