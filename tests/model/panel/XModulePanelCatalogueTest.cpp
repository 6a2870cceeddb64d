// The expanded control panels of the whole module catalogue, in one walk: every
// module kind the factory makes and every panel name the resource store lists
// resolves to a panel that loads, expands for one, two and the most channels the
// module takes, binds each control to a parameter its module (or the module the
// panel is made for) defines, within that parameter's range, and draws each
// control as a kind the views paint and the web pages export. Every failing
// module is reported at once, with the reason.

#include "XModelTestSupport.h"
#include "XScopedShippedCatalogue.h"
#include "XModulePanelCatalogue.h"

#include <base/core/XObjectIDTable.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/components/XConnectivityObjectDefinition.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/component/XWebExport.h>
#include <model/container/XModelRegistration.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/dsp/XAWDSPModuleComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlGraphComponent.h>
#include <model/widgets/XControlMeterComponent.h>

#include <base/core/KavrelPropertyID.h>

#include <algorithm>
#include <map>
#include <set>

namespace
{
    using namespace XModulePanelCatalogue;

    constexpr int catalogueNoLimit = 2147483647;

    bool catalogueOverlap (const XSizableComponent& a, const XSizableComponent& b)
    {
        // Graphs laid exactly on one another share one set of axes (a crossover's bands).
        if (dynamic_cast<const XControlGraphComponent*> (&a) != nullptr && dynamic_cast<const XControlGraphComponent*> (&b) != nullptr
            && a.compX == b.compX && a.compY == b.compY && a.compWidth == b.compWidth && a.compHeight == b.compHeight)
            return false;

        return a.compX < b.compX + b.compWidth && b.compX < a.compX + a.compWidth
            && a.compY < b.compY + b.compHeight && b.compY < a.compY + a.compHeight;
    }

    /** Why a control is not one the views paint and the pages export; empty when it is. */
    juce::String catalogueKindFault (XControlBaseComponent& control)
    {
        if (auto* dial = dynamic_cast<XControlDialComponent*> (&control); dial != nullptr && (dial->dialType < 1 || dial->dialType > 12))
            return "dial kind " + juce::String (dial->dialType);

        if (auto* button = dynamic_cast<XControlButtonComponent*> (&control); button != nullptr && (button->buttonType < 1 || button->buttonType > 13))
            return "button kind " + juce::String (button->buttonType);

        if (auto* meter = dynamic_cast<XControlMeterComponent*> (&control); meter != nullptr && (meter->meterType < 1 || meter->meterType > 4))
            return "meter kind " + juce::String (meter->meterType);

        juce::MemoryOutputStream html, js;
        XWebControlHash map;
        int pageIndex = 0, objectIndex = 0;
        control.XgenerateWebFiles (&html, &js, map, pageIndex, objectIndex);

        if (dynamic_cast<XControlGraphComponent*> (&control) == nullptr && js.toString().contains ("objType:\"\""))
            return "exported without a kind";

        return {};
    }

    /** Why a control's binding is wrong for modules; empty when it is right. */
    juce::String catalogueBindingFault (XControlBaseComponent& control, const juce::Array<XCompilableComponent*>& modules, int channels)
    {
        if (control.parameterIDs.size() != 1)
            return "bound to " + juce::String (control.parameterIDs.size()) + " parameters";

        auto* id = control.parameterIDs.getFirst();
        const auto name = id->XgetModuleDefinitionName();
        bool known = false;

        for (auto* module : modules)
            known = known || codeOf (*module) == name;

        if (! known)
            return "bound to module " + name + ", not one of the panel's";

        auto* parameter = control.parameterDefinition;

        if (parameter == nullptr)
            return "parameter " + juce::String (id->XgetDSPParamID()) + " of " + name + " does not exist";

        if ((control.uiMax != catalogueNoLimit && (control.uiMax > parameter->XgetMaximum() || control.uiMax < parameter->XgetMinimum()))
            || (control.uiMin != -catalogueNoLimit && (control.uiMin < parameter->XgetMinimum() || control.uiMin > parameter->XgetMaximum())))
            return "range " + juce::String (control.uiMin) + " to " + juce::String (control.uiMax) + " outside the parameter's";

        if (dynamic_cast<XDSPKavrelParameterID*> (id) == nullptr)
            return {};

        const int channel = id->XgetDSPChannelID();
        const auto policy = parameter->XgetDuplicatePolicy();
        const bool perChannel = policy == XParameterDefinition::XDUP_CHANNEL || policy == XParameterDefinition::XDUP_CHANNEL_AUX;

        if (perChannel ? channel >= channels : channel != 255)
            return "channel " + juce::String (channel) + " for a parameter kept " + (perChannel ? "per channel" : "per module");

        return {};
    }

    /** Whether the user sets parameter on a panel: not a reading of the
        device, and for DSP modules not data loaded from files (coefficients,
        configurations) or texts. */
    bool catalogueUserSetting (const XParameterDefinition& parameter, KavrelObjectID kind)
    {
        const int type = (int) parameter.XgetValueType();
        const int module = parameter.XgetModuleType();
        const bool logicBlock = kind >= 800000;
        return module != 1 && module != 5 && module != 9 && ! parameter.XisNonCurrentValue()
            && (logicBlock || (type != 3 && type != 4));
    }

    /** Why the templates of page would not line up as strips; empty when
        they do. Templates repeated the same way must step the same distance,
        or their copies drift out of their channel's column or row. */
    juce::String catalogueStripFault (XExpandableControlPanelContainer& page)
    {
        std::map<int, std::pair<juce::String, std::pair<int, int>>> steps;

        for (auto* child : page.children)
        {
            auto* t = dynamic_cast<XExpandableComponent*> (child);

            if (t == nullptr || ! (t->perChInput || t->perChOutput || t->perChFreq))
                continue;

            const bool twoWays = t->perChInput && (t->perChOutput || t->perChFreq);
            const int key = (t->perChInput ? 1 : 0) | (t->perChOutput ? 2 : 0) | (t->perChFreq ? 4 : 0) | (t->perChDirVertical ? 8 : 0);
            const bool alongX = twoWays || ! t->perChDirVertical;
            const bool alongY = twoWays || t->perChDirVertical;
            const std::pair<int, int> step (alongX ? t->compWidth + t->multiXOffset : 0, alongY ? t->compHeight + t->multiYOffset : 0);
            auto [entry, fresh] = steps.emplace (key, std::make_pair (describe (*child), step));

            if (! fresh && entry->second.second != step)
                return describe (*child) + " steps " + juce::String (step.first) + "," + juce::String (step.second) + ", "
                     + entry->second.first + " " + juce::String (entry->second.second.first) + ","
                     + juce::String (entry->second.second.second);
        }

        return {};
    }

    struct XModulePanelCatalogueScope
    {
        XModulePanelCatalogueScope()
        {
            loaded = libraries.loaded;
            XModelRegistration::XregisterClasses();
        }

        XScopedObjectFactory factoryBefore;
        juce::ScopedJuceInitialiser_GUI messageThread;
        XScopedShippedCatalogue libraries;
        bool loaded = false;
    };

}

//==============================================================================
TEST (XModulePanelCatalogue, EveryModuleOfTheCatalogueOpensAPanelBoundToItsOwnParameters)
{
    XModulePanelCatalogueScope scope;
    ASSERT_TRUE (scope.loaded);

    const auto kinds = catalogueKinds();
    const auto names = panelNames (kinds);

    ASSERT_GT (kinds.size(), 200u);
    juce::StringArray faults;
    int controls = 0;

    for (const auto& name : names)
    {
        auto fault = [&] (const juce::String& text) { faults.add (name + ": " + text); };

        const auto members = membersOf (name, kinds);

        if (members.empty())
        {
            fault ("no module kind of that code");
            continue;
        }

        std::unique_ptr<XCompilableComponent> probe (makeModule (members.front(), 1, 0, 1));
        const int most = maximumChannels (*probe);

        for (const int channels : { 1, 2, most })
        {
            // The most channels are walked with few bands: bands multiply the
            // controls, and the band layout is walked at one and two channels.
            Modules modules (members, channels, channels == most && channels > 2 ? 2 : bandsOf (name));

            XLogCapture log (XLOG_ERROR);
            auto page = XmakeComponent<XExpandableControlPanelContainer> (nullptr, XExpandableControlPanelContainer::C_objectID);
            const auto resource = XExpandableControlPanelContainer::C_templatePrefix + name + XExpandableControlPanelContainer::C_templateSuffix;

            if (! page->XloadContainerXMLFromResource (resource.toRawUTF8()))
            {
                fault ("no panel " + resource);
                break;
            }

            if (const auto text = catalogueStripFault (*page); text.isNotEmpty() && channels == 1)
                fault (text);

            expandFor (*page, modules.handed);

            if (log.text().isNotEmpty())
                fault (juce::String (channels) + " channels: " + log.text().trim());

            juce::Array<XSizableComponent*> placed;
            std::set<int> bound;

            for (auto* child : page->children)
            {
                if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
                    placed.add (sizable);

                if (auto* label = dynamic_cast<XDrawingLabelComponent*> (child))
                    for (auto* placeholder : { "#i", "#o", "#f", "#GEQ" })
                        if (label->labelText.contains (placeholder))
                            fault ("label " + label->labelText + " left unexpanded");

                auto* control = dynamic_cast<XControlBaseComponent*> (child);

                if (control == nullptr)
                    continue;

                ++controls;

                if (const auto text = catalogueKindFault (*control); text.isNotEmpty())
                    fault (describe (*control) + ": " + text);

                if (dynamic_cast<XControlGraphComponent*> (control) != nullptr)
                    continue;

                if (const auto text = catalogueBindingFault (*control, modules.handed, channels); text.isNotEmpty())
                    fault (juce::String (channels) + " channels, " + describe (*control) + ": " + text);
                else if (control->parameterDefinition != nullptr)
                    bound.insert (control->parameterIDs.getFirst()->XgetDSPParamID());
            }

            // A module's own panel offers every setting the user may change.
            if (channels == 2 && companionsOf.count (name) == 0)
                if (auto* definition = modules.handed.getFirst()->XgetDSPModuleDefinition())
                    for (auto id : definition->XgetParameterIDs())
                        if (auto* parameter = definition->XgetParameter (id); parameter != nullptr && catalogueUserSetting (*parameter, members.front())
                                                                              && bound.count (id) == 0)
                            fault ("no control for " + parameter->XgetName());

            if (channels == 2)
                for (int a = 0; a < placed.size(); ++a)
                    for (int b = a + 1; b < placed.size(); ++b)
                        if (catalogueOverlap (*placed[a], *placed[b]))
                            fault (describe (*placed[a]) + " overlaps " + describe (*placed[b]));
        }
    }

    EXPECT_GT (controls, 1000);
    EXPECT_EQ (faults.joinIntoString ("\n"), juce::String());
}

TEST (XModulePanelCatalogue, EveryGraphBindsItsBandsToPlacesItsModuleHolds)
{
    // A graph's band that names a place its module does not hold (a bypass
    // the module keeps once a channel, named at every band) waits online for
    // a value no device gives, and the graph stays covered as unavailable.
    XModulePanelCatalogueScope scope;
    ASSERT_TRUE (scope.loaded);

    const auto kinds = catalogueKinds();
    juce::StringArray faults;
    int bindings = 0;

    for (const auto& name : panelNames (kinds))
    {
        const auto members = membersOf (name, kinds);

        if (members.empty())
            continue;

        Modules modules (members, 2, bandsOf (name));
        auto page = XmakeComponent<XExpandableControlPanelContainer> (nullptr, XExpandableControlPanelContainer::C_objectID);
        const auto resource = XExpandableControlPanelContainer::C_templatePrefix + name + XExpandableControlPanelContainer::C_templateSuffix;

        if (! page->XloadContainerXMLFromResource (resource.toRawUTF8()))
            continue;

        expandFor (*page, modules.handed);

        for (auto* child : page->children)
        {
            auto* graph = dynamic_cast<XControlGraphComponent*> (child);

            if (graph == nullptr)
                continue;

            for (int t = 0; t < XCONTROL_GRAPH_TYPE_COUNT; ++t)
            {
                for (int r = 0; r < XControlGraphComponent::C_numRoles; ++r)
                {
                    for (auto* binding : graph->XgetGraphRole (t, r).bindings)
                    {
                        auto* module = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (binding->XgetModuleDefinitionName()));
                        auto* parameter = module != nullptr ? module->XgetParameter (binding->XgetDSPParamID()) : nullptr;

                        if (parameter == nullptr)
                            continue;

                        ++bindings;
                        const auto policy = parameter->XgetDuplicatePolicy();
                        const bool oncePerChannel = policy == XParameterDefinition::XDUP_MODULE || policy == XParameterDefinition::XDUP_CHANNEL;

                        if (oncePerChannel && binding->XgetDSPAuxID() != 0)
                            faults.addIfNotAlreadyThere (name + ": graph type " + juce::String (t) + " binds \"" + parameter->XgetName()
                                                         + "\", held once a channel, at its bands' aux places");
                    }
                }
            }
        }
    }

    EXPECT_GT (bindings, 100);
    EXPECT_EQ (faults.joinIntoString ("\n"), juce::String());
}

TEST (XModulePanelCatalogue, TheLevelFaderIsDrawnAsAVerticalSliderAndExported)
{
    // A dial element without a kind reads as kind 0, which nothing draws: the
    // panel has to name the kind of each of its dials.
    XModulePanelCatalogueScope scope;
    auto page = XmakeComponent<XExpandableControlPanelContainer> (nullptr, XExpandableControlPanelContainer::C_objectID);
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("Kavrel_Level__0_xml"));
    int faders = 0;

    for (auto* child : page->children)
    {
        auto* dial = dynamic_cast<XControlDialComponent*> (child);

        if (dial == nullptr || child->objectID != 112001)
            continue;

        ++faders;
        EXPECT_EQ (dial->dialType, 2);
        EXPECT_EQ (catalogueKindFault (*dial), juce::String());
    }

    EXPECT_EQ (faders, 1);
}

TEST (XModulePanelCatalogue, AGraphDrawsAsManyBandsAsItsModuleHas)
{
    XModulePanelCatalogueScope scope;
    const auto kinds = catalogueKinds();
    ASSERT_EQ (kinds.count ("PEQ____0"), 1u);

    for (const int bands : { 5, 2 })
    {
        Modules modules (membersOf ("PEQ____0", kinds), 2, bands);
        auto page = XmakeComponent<XExpandableControlPanelContainer> (nullptr, XExpandableControlPanelContainer::C_objectID);
        ASSERT_TRUE (page->XloadContainerXMLFromResource ("Kavrel_PEQ____0_xml"));
        expandFor (*page, modules.handed);
        std::set<int> channels;

        // One graph per channel strip, each bound to its own channel's bands.
        for (auto* child : page->children)
        {
            if (auto* graph = dynamic_cast<XControlGraphComponent*> (child))
            {
                EXPECT_EQ (graph->XgetNumberOfBands (0), bands);
                const auto& frequencies = graph->XgetGraphRole (0, 1).bindings;
                ASSERT_EQ (frequencies.size(), bands);
                channels.insert (frequencies.getFirst()->XgetDSPChannelID());

                for (auto* binding : frequencies)
                    EXPECT_EQ (binding->XgetDSPChannelID(), frequencies.getFirst()->XgetDSPChannelID());
            }
        }

        EXPECT_EQ (channels, (std::set<int> { 0, 1 }));
    }
}

TEST (XModulePanelCatalogue, TheRoomCombinerShowsAWallBetweenEachPairOfNeighbouringRooms)
{
    XModulePanelCatalogueScope scope;
    const auto kinds = catalogueKinds();
    ASSERT_EQ (kinds.count ("ROOM_C_0"), 1u);

    for (const int rooms : { 2, 3, 8, 32, 5 })
    {
        SCOPED_TRACE (rooms);
        Modules modules (membersOf ("ROOM_C_0", kinds), 2, 1);
        auto* module = dynamic_cast<XDSPModuleComponent*> (modules.handed.getFirst());
        ASSERT_NE (module, nullptr);
        // Its rooms are inputs only, as the definition makes it: the walls
        // are the module's aux values, one per band.
        module->numOutGroups = 0;
        juce::var count (rooms);
        ASSERT_TRUE (module->XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, count));
        EXPECT_EQ (module->bandCount, rooms - 1);

        auto page = XmakeComponent<XExpandableControlPanelContainer> (nullptr, XExpandableControlPanelContainer::C_objectID);
        ASSERT_TRUE (page->XloadContainerXMLFromResource ("Kavrel_ROOM_C_0_xml"));
        expandFor (*page, modules.handed);

        // Wall k, left to right, opens or closes the wall between rooms k and
        // k + 1: the module's shared "Wall" of aux k, which the module holds.
        std::vector<XControlButtonComponent*> walls;

        for (auto* child : page->children)
            if (auto* button = dynamic_cast<XControlButtonComponent*> (child); button != nullptr && ! button->parameterIDs.isEmpty()
                                                                               && button->parameterIDs.getFirst()->XgetDSPParamID() == 3)
                walls.push_back (button);

        std::sort (walls.begin(), walls.end(), [] (auto* a, auto* b) { return a->compX < b->compX; });
        ASSERT_EQ ((int) walls.size(), rooms - 1);

        for (int k = 0; k < rooms - 1; ++k)
        {
            auto* binding = dynamic_cast<XDSPKavrelParameterID*> (walls[(size_t) k]->parameterIDs.getFirst());
            ASSERT_NE (binding, nullptr);
            EXPECT_EQ (binding->XgetDSPChannelID(), 255);
            EXPECT_EQ (binding->XgetDSPAuxID(), k);
            EXPECT_EQ (binding->XgetDSPParamID(), 3);
            juce::var open;
            EXPECT_TRUE (module->XgetCurrentValue (0, 255, (juce::uint8) k, 3, open)) << "wall " << k;
        }

        // No page wider than the rooms and walls it shows.
        for (auto* child : page->children)
            if (auto* placed = dynamic_cast<XSizableComponent*> (child))
                EXPECT_LE (placed->compX + placed->compWidth, page->containerWidth) << describe (*child);
    }
}
