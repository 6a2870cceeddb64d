// The embedded design every processor model opens with, as its device builds
// it and its editor shows it with option cards fitted: no block covers
// another or leaves the sheet, and a card's audio channels can be wired
// into the design's audio input module and out of its audio output module,
// whose schematic sides lead on to the other.

#include "XWireTestSupport.h"

#include <XScreenCapture.h>

#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/editor/XSelectableDisplay.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/pelmor/XHalvercottDSPDevice.h>
#include <model/cards/XCardConnectivityComponent.h>
#include <model/component/XNamedComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <set>

namespace
{
    constexpr KavrelObjectID audioInputModule = 116, audioOutputModule = 117;
    constexpr KavrelObjectID inputCards[] = { 600101, 600100, 600131 };      // 8, 4 and 2 mic/line inputs
    constexpr KavrelObjectID outputCards[] = { 600103, 600102, 600132 };     // 8, 4 and 2 line outputs
    constexpr KavrelObjectID tolk1 = 701008;

    bool isPhysical (const XIO* point)
    {
        return point != nullptr && point->ioPointType == XIOTYPE_PHYSICAL_AUDIO;
    }

    juce::Array<XConnectivityComponent*> modulesOf (const XSchematicContainer& schematic, KavrelObjectID kind)
    {
        juce::Array<XConnectivityComponent*> found;

        for (auto* child : schematic.children)
            if (auto* module = dynamic_cast<XConnectivityComponent*> (child); module != nullptr && child->objectID == kind)
                found.add (module);

        return found;
    }

    /** The physical points of the IO modules of kind no wire takes yet: inputs
        of an input module, outputs of an output module. */
    juce::Array<std::pair<XConnectivityComponent*, int>> freePhysicalPoints (const XSchematicContainer& schematic,
                                                                           KavrelObjectID kind)
    {
        juce::Array<std::pair<XConnectivityComponent*, int>> free;
        const bool input = kind == audioInputModule;

        for (auto* module : modulesOf (schematic, kind))
        {
            const auto& points = input ? module->inputPoints : module->outputPoints;

            for (int i = 0; i < points.size(); ++i)
                if (auto* point = points.getUnchecked (i); isPhysical (point)
                    && (input ? point->ioInputLink == nullptr : point->ioOutputLinks.isEmpty()))
                    free.add ({ module, i });
        }

        return free;
    }

    /** Whether the schematic side of channel of the input module leads to an
        output module: along its wires, or free to be wired to a free input of one. */
    bool leadsToAnOutputModule (const XSchematicContainer& schematic, XConnectivityComponent& from, int channel)
    {
        auto* start = XConnectivityComponent::XgetPointAt (from.outputPoints, channel);

        if (start == nullptr)
            return false;

        if (start->ioOutputLinks.isEmpty())
        {
            for (auto* module : modulesOf (schematic, audioOutputModule))
                for (auto* point : module->inputPoints)
                    if (point != nullptr && ! isPhysical (point) && point->ioInputLink == nullptr)
                        return true;

            return false;
        }

        std::set<XComponent*> seen;
        juce::Array<XIO*> open { start };

        while (! open.isEmpty())
        {
            for (auto* link : open.removeAndReturn (0)->ioOutputLinks)
            {
                auto* wire = dynamic_cast<XLink*> (link);
                auto* next = wire != nullptr ? dynamic_cast<XConnectivityComponent*> (wire->destComponent) : nullptr;

                if (next == nullptr || ! seen.insert (next).second)
                    continue;

                if (next->objectID == audioOutputModule)
                    return true;

                for (auto* point : next->outputPoints)
                    if (point != nullptr)
                        open.add (point);
            }
        }

        return false;
    }

    /** The schematic side of channel of the output module, fed along the
        wires from an input module or free to be fed by one. */
    bool fedFromAnInputModule (const XSchematicContainer& schematic, XConnectivityComponent& to, int channel)
    {
        auto* end = XConnectivityComponent::XgetPointAt (to.inputPoints, channel);

        if (end == nullptr)
            return false;

        if (end->ioInputLink == nullptr)
            return ! modulesOf (schematic, audioInputModule).isEmpty();

        for (auto* module : modulesOf (schematic, audioInputModule))
            for (int i = 0; i < module->outputPoints.size(); ++i)
                if (leadsToAnOutputModule (schematic, *module, i))
                    return true;

        return false;
    }

    /** The designs are tried in this many parts, each a case of its own,
        so that a parallel run spreads them. */
    constexpr int xTemplateParts = 4;

    struct XProcessorTemplateTest : public XWireFixture, public ::testing::WithParamInterface<int>
    {
        XProcessorTemplateTest()
        {
            XEditorRegistration::XregisterClasses();
            juce::String luaErrors;
            loaded = XDefinitionLibraryManager::XloadLibraries (luaErrors);
            EXPECT_TRUE (loaded) << luaErrors;
        }

        /** The first of choices that slot of device takes. */
        static bool fit (XCardConnectivityComponent& device, int slot, const KavrelObjectID (&choices)[3])
        {
            for (auto card : choices)
            {
                device.XupdateSlotFromCardID (slot, card);

                if (device.slotCard[slot] != nullptr && device.slotCard[slot]->objectID == card)
                    return true;
            }

            return false;
        }

        /** What is wrong with the design of model id with input cards in the
            slots of one parity and output cards in the others; empty when nothing. */
        juce::String check (juce::uint32 id, int inputParity, bool snapshot)
        {
            std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            auto* made = XBaseObject::XcreateObject ((KavrelObjectID) id, project.get(), nullptr);
            auto* device = dynamic_cast<XBaseDevice*> (made);

            if (device == nullptr)
            {
                delete made;
                return "no device";
            }

            project->XaddChild (made);

            // The Halvercott's design comes from the device's own description.
            if (dynamic_cast<XHalvercottBasedDevice*> (device) != nullptr)
                return {};

            if (device->children.isEmpty())
                device->XcreateDefaultChild();

            auto* schematic = device->children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (device->children[0]);

            if (schematic == nullptr)
                return "no schematic";

            juce::StringArray problems;
            const auto* model = dynamic_cast<const XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (id));
            auto* cards = dynamic_cast<XCardConnectivityComponent*> (device);
            const int slots = model != nullptr && cards != nullptr && model->XisIOCardConfigurable()
                            ? juce::jmin (model->XgetIOCardMax(), (int) XCardConnectivityComponent::C_numSlots) : 0;

            for (int s = 0; s < slots; ++s)
                if (! fit (*cards, s, s % 2 == inputParity ? inputCards : outputCards))
                    problems.add ("slot " + juce::String (s + 1) + " takes no audio card");

            KavrelEditingPanelType type = XEDITING_PANEL_SINGLE;
            juce::Array<XBaseObject*> opened;

            if (! device->XcreateObjectEditor (project.get(), type, opened))
                return "no editor";

            juce::OwnedArray<XBaseObject> editors;
            editors.addArray (opened);
            auto* display = dynamic_cast<XSelectableDisplay*> (editors.getFirst());

            if (display == nullptr || display->modelContainer != schematic)
                return "the editor shows another container";

            display->setBounds (0, 0, schematic->containerWidth, schematic->containerHeight);
            display->XinstantiateContainerGUIComponent();

            // Every block where its view shows it, inside the sheet's width
            // (card columns may run below the sheet, which grows to take them).
            struct XBlock { juce::String name; juce::Rectangle<int> bounds; bool card; };
            std::vector<XBlock> blocks;

            for (auto* child : schematic->children)
            {
                auto* component = dynamic_cast<XNamedComponent*> (child);
                auto* twin = component != nullptr ? dynamic_cast<juce::Component*> (display->XgetTwinOf ((uint16_t) component->componentID))
                                                  : nullptr;

                if (twin == nullptr)
                    continue;

                const bool card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child) != nullptr;
                blocks.push_back ({ component->compName, twin->getBounds(), card });
                const auto bounds = twin->getBounds();

                if (bounds.getX() < 0 || bounds.getRight() > schematic->containerWidth
                    || (! card && bounds.getBottom() > schematic->containerHeight))
                    problems.add (component->compName + " " + bounds.toString() + " leaves the sheet of "
                                  + juce::String (schematic->containerWidth) + " x " + juce::String (schematic->containerHeight));
            }

            for (size_t a = 0; a < blocks.size(); ++a)
                for (size_t b = a + 1; b < blocks.size(); ++b)
                    if (blocks[a].bounds.intersects (blocks[b].bounds))
                        problems.add (blocks[a].name + " " + blocks[a].bounds.toString() + " and " + blocks[b].name + " "
                                      + blocks[b].bounds.toString() + " overlap");

            if (snapshot)
            {
                juce::Image image (juce::Image::ARGB, display->getWidth(), display->getHeight(), true, juce::SoftwareImageType());
                juce::Graphics g (image);
                XpaintCanvasThroughParent (*display, g);
                XScreenCapture::XwriteBesideTestProgram (image, "ProcessorTemplate_" + juce::String (id) + "_"
                                                                    + juce::String (inputParity) + ".png");
            }

            // Each card's channels fit the free physical points of the IO
            // module of its side; then one of them is wired and its way on checked.
            for (auto* child : schematic->children)
            {
                auto* card = dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (child);

                if (card == nullptr || card->slot < 1 || card->slot > XDSPPhysicalIOCardComponent::C_lastOptionSlot)
                    continue;

                const auto side = card->inputCard ? audioInputModule : audioOutputModule;
                const auto free = freePhysicalPoints (*schematic, side);
                const auto& cardPoints = card->inputCard ? card->outputPoints : card->inputPoints;
                const int channels = cardPoints.size();

                if (free.size() < channels)
                {
                    problems.add (card->compName + ": " + juce::String (channels) + " channels, "
                                  + juce::String (free.size()) + " free points on the "
                                  + (card->inputCard ? "audio input" : "audio output") + " modules");
                    continue;
                }

                auto [module, index] = free.getFirst();
                auto* wire = card->inputCard
                                ? cardPoints[0]->XcreateNewOutputLink (card->componentID, 0, module->componentID, index)
                                : module->outputPoints[index]->XcreateNewOutputLink (module->componentID, index, card->componentID, 0);

                if (wire == nullptr)
                    problems.add (card->compName + ": its first channel cannot be wired to " + module->compName);
                else if (card->inputCard ? ! leadsToAnOutputModule (*schematic, *module, index)
                                         : ! fedFromAnInputModule (*schematic, *module, index))
                    problems.add (card->compName + ": " + module->compName + " " + juce::String (index)
                                  + " leads nowhere in the design");
            }

            editors.clear();
            return problems.joinIntoString ("; ");
        }

        bool loaded = false;
    };
}

TEST_P (XProcessorTemplateTest, EveryProcessorDesignKeepsItsBlocksApartAndTakesItsCardsAudio)
{
    ASSERT_TRUE (loaded);
    auto& library = XDefinitionLibraryManager::C_Singleton.pelmorDeviceLibrary;
    std::set<juce::String> tried;
    juce::StringArray failures;
    int designs = 0, cardDesigns = 0;

    for (auto id : library.XgetDefinitionIDList())
    {
        const auto* model = dynamic_cast<const XPelmorDeviceDefinition*> (library.XgetDefinition (id));

        if (model == nullptr || ! model->XgetChild().contains ("Schematic"))
            continue;

        // Models that share a design and its card slots build the same blocks.
        const auto key = model->XgetChild() + "/" + juce::String (model->XisIOCardConfigurable() ? model->XgetIOCardMax() : 0)
                       + "/" + juce::String ((int) model->XisDanteOptionAvailable());

        if (! tried.insert (key).second)
            continue;

        ++designs;
        cardDesigns += model->XisIOCardConfigurable() ? 1 : 0;

        // Every part counts every design; it builds only its own share of them.
        if ((designs - 1) % xTemplateParts != GetParam())
            continue;

        for (const int parity : { 0, 1 })
        {
            if (parity == 1 && ! model->XisIOCardConfigurable())
                continue;

            if (const auto reason = check (id, parity, id == tolk1); reason.isNotEmpty())
                failures.add (juce::String (id) + " " + model->XgetName() + " (" + model->XgetChild() + ", input cards in "
                              + (parity == 0 ? "odd" : "even") + " slots): " + reason);
        }
    }

    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("\n");
    EXPECT_GT (designs, 30);
    EXPECT_GT (cardDesigns, 10);
}

INSTANTIATE_TEST_SUITE_P (Parts, XProcessorTemplateTest, ::testing::Range (0, xTemplateParts));
