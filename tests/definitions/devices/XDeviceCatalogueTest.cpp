#include <base/core/XObjectIDTable.h>
#include <base/settings/XOem.h>
#include <definitions/library/BinaryData.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XDeviceProcessorDefinition.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/devices/XSystemComponentDefinition.h>

#include "KavrelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <iterator>
#include <map>
#include <set>
#include <vector>

// The product catalogue as the program sees it after start-up: every device, card and
// model kind that the factory can build is walked against the shipped libraries.

namespace
{
    using DeviceCatalogueManager = XDefinitionLibraryManager;
    using Pelmor = XPelmorDeviceDefinition;
    using Ostrevin = XOstrevinDeviceDefinition;

    struct XShippedCatalogue
    {
        XShippedCatalogue()
        {
            juce::String luaErrors;
            loaded = DeviceCatalogueManager::XloadLibraries (luaErrors);
        }

        XScopedManagerLibraries scope;
        XLogCapture log;
        bool loaded = false;
    };

    constexpr KavrelObjectID C_firstThirdPartyModel = 950000;
    constexpr KavrelObjectID C_lastThirdPartyModel = 1999999;

    bool isDeviceRow (const XObjectIDRow& row)
    {
        // The project devices of the console, main-family and fixed Dante families; the
        // third-party range and the Lua-driven range name kinds that are made at run time.
        return (row.first >= 200000 && row.last <= 200238) || (row.first >= 700000 && row.last <= 702104)
            || (row.first >= 900001 && row.last <= 900006);
    }

    bool isCardRow (const XObjectIDRow& row)   { return juce::String (row.className) == "XDeviceIOCard"; }

    /** Every id of the rows of the object-id table that pass the test. */
    template <typename Test>
    std::vector<juce::uint32> tableIDs (Test test)
    {
        std::vector<juce::uint32> ids;

        for (size_t i = 0; i < XObjectIDTable::numRows(); ++i)
        {
            const auto& row = XObjectIDTable::rows()[i];

            if (test (row))
                for (auto id = row.first; id <= row.last; ++id)
                    ids.push_back ((juce::uint32) id);
        }

        return ids;
    }

    int holdersOf (juce::uint32 id)
    {
        int holders = 0;

        for (int slot = 0; slot < DeviceCatalogueManager::XLIB_NUM_SLOTS; ++slot)
            holders += DeviceCatalogueManager::XgetLibrary ((DeviceCatalogueManager::XLibrarySlot) slot)->XgetDefinition (id) != nullptr ? 1 : 0;

        return holders;
    }

    template <typename Definition>
    std::vector<Definition*> definitionsOf (XObjectDefinitionLibrary& library)
    {
        std::vector<Definition*> found;

        for (auto id : library.XgetDefinitionIDList())
            if (auto* definition = dynamic_cast<Definition*> (library.XgetDefinition (id)))
                found.push_back (definition);

        return found;
    }

    XIOBoardDefinition* board (const juce::String& name)
    {
        return dynamic_cast<XIOBoardDefinition*> (DeviceCatalogueManager::C_Singleton.ioBoardLibrary.XgetDefinition (name));
    }

    XDSPModuleDefinition* module (juce::uint32 id)
    {
        return dynamic_cast<XDSPModuleDefinition*> (DeviceCatalogueManager::C_Singleton.dspLibrary.XgetDefinition (id));
    }

    bool fitsRate (const XIOBoardDefinition& card, int rate)
    {
        return card.XgetSupportedSamplingRate() == XIOBoardDefinition::C_everySamplingRate
            || card.XgetSupportedSamplingRate() == rate;
    }

    /** The picture of a device: a 64 x 64 image that the store holds and that decodes. */
    juce::String pictureProblem (const juce::String& name)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);

        if (data == nullptr)
            return "not in the store";

        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);

        if (! image.isValid())
            return "does not decode";

        if (image.getWidth() != 64 || image.getHeight() != 64)
            return "is " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight());

        return {};
    }

    /** The input sizes of a module of the DSP library, empty when there is none. */
    std::set<int> moduleSizes (juce::uint32 id)
    {
        std::set<int> sizes;

        if (auto* m = module (id))
            for (auto n : m->XgetInputGroupSizes())
                sizes.insert (n);

        return sizes;
    }

    // The hardware module that each hardware panel of the second family stands for; the
    // main family names its hardware modules by code.
    const std::map<juce::String, juce::uint32> C_secondFamilyHardware = {
        { "Ostrevin_8HW", 65528 }, { "Ostrevin_8DHW", 65529 }, { "Ostrevin_16HW", 65530 }, { "Ostrevin_16DHW", 65531 },
    };

    juce::uint32 hardwareModuleOf (const juce::String& panelName)
    {
        const auto found = C_secondFamilyHardware.find (panelName);

        if (found != C_secondFamilyHardware.end())
            return found->second;

        auto* m = dynamic_cast<XDSPModuleDefinition*> (DeviceCatalogueManager::C_Singleton.dspLibrary.XgetDefinition (panelName));
        return m != nullptr ? m->XgetDefinitionID() : 0u;
    }
}

//==============================================================================
TEST (XDeviceCatalogue, StartUpLoadsEveryLibraryWithoutWarningOrError)
{
    // A name a definition refers to that no library holds, a boot id without hardware,
    // a processor that is not there or a refused entry would each leave a line.
    {
        XScopedManagerLibraries libraries;
        XLogCapture log;
        EXPECT_TRUE (DeviceCatalogueManager::XloadLibraryResources (DeviceCatalogueManager::C_libraryResources, (int) std::size (DeviceCatalogueManager::C_libraryResources)));
        EXPECT_FALSE (log.contains ("WARNING")) << log.text();
        EXPECT_FALSE (log.contains ("ERROR")) << log.text();
    }

    // The whole start-up reports only what a first run lacks: the user's own protocol
    // file and the list of official drivers.
    XShippedCatalogue catalogue;
    ASSERT_TRUE (catalogue.loaded);

    const juce::StringArray firstRun { "XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : ",
                                       "XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: File not found" };

    for (const auto& line : juce::StringArray::fromLines (catalogue.log.text()))
    {
        if (line.contains ("WARNING") || line.contains ("ERROR"))
        {
            EXPECT_TRUE (line.contains (firstRun[0]) || line.contains (firstRun[1])) << line;
        }
    }
}

TEST (XDeviceCatalogue, EveryDeviceAndCardKindOfTheFactoryHasExactlyOneDefinition)
{
    XShippedCatalogue catalogue;
    ASSERT_TRUE (catalogue.loaded);
    auto& m = DeviceCatalogueManager::C_Singleton;

    const auto devices = tableIDs (isDeviceRow);
    const auto cards = tableIDs (isCardRow);
    ASSERT_EQ (devices.size(), 239u + 337u + 6u);
    ASSERT_EQ (cards.size(), 36u + 44u + 99u);

    for (auto id : devices)
    {
        SCOPED_TRACE ((int) id);
        EXPECT_EQ (holdersOf (id), 1);

        // The console models are of the older line's class, all others of the main family's.
        const bool console = id < 700000;
        EXPECT_EQ (dynamic_cast<Ostrevin*> (m.ostrevinDeviceLibrary.XgetDefinition (id)) != nullptr, console);
        EXPECT_EQ (dynamic_cast<Pelmor*> (m.pelmorDeviceLibrary.XgetDefinition (id)) != nullptr, ! console);
    }

    for (auto id : cards)
    {
        SCOPED_TRACE ((int) id);
        EXPECT_EQ (holdersOf (id), 1);
        EXPECT_NE (dynamic_cast<XIOBoardDefinition*> (m.ioBoardLibrary.XgetDefinition (id)), nullptr);
    }

    // And nothing more: every device definition is a kind the factory builds, the
    // third-party models included, every processor a processor kind, and the hardware
    // entries are kinds the factory refuses, so that no object is ever made of them.
    const std::set<juce::uint32> deviceSet (devices.begin(), devices.end()), cardSet (cards.begin(), cards.end());

    for (auto id : m.pelmorDeviceLibrary.XgetDefinitionIDList())
    {
        EXPECT_TRUE (deviceSet.count (id) == 1 || ((KavrelObjectID) id >= C_firstThirdPartyModel
                                                   && (KavrelObjectID) id <= C_lastThirdPartyModel)) << (int) id;
    }

    for (auto id : m.ostrevinDeviceLibrary.XgetDefinitionIDList())
    {
        EXPECT_EQ (deviceSet.count (id), 1u) << (int) id;
    }

    for (auto id : m.ioBoardLibrary.XgetDefinitionIDList())
    {
        EXPECT_EQ (cardSet.count (id), 1u) << (int) id;
    }

    for (auto id : m.deviceProcessorLibrary.XgetDefinitionIDList())
    {
        EXPECT_EQ (XObjectIDTable::refusalOf ((KavrelObjectID) id), XObjectRefusal::dspProcessor) << (int) id;
        EXPECT_EQ (holdersOf (id), 1) << (int) id;
    }

    for (auto id : m.deviceModelLibrary.XgetDefinitionIDList())
    {
        EXPECT_EQ (XObjectIDTable::findRow ((KavrelObjectID) id), nullptr) << (int) id;
        EXPECT_EQ (holdersOf (id), 1) << (int) id;
    }

    // Names are looked up across all libraries, so each belongs to one definition only.
    std::map<juce::String, int> owners;

    for (int slot = 0; slot < DeviceCatalogueManager::XLIB_LUA_DEVICE_DRIVER; ++slot)
    {
        auto* library = DeviceCatalogueManager::XgetLibrary ((DeviceCatalogueManager::XLibrarySlot) slot);

        for (auto id : library->XgetDefinitionIDList())
            ++owners[library->XgetDefinition (id)->XgetName()];
    }

    for (const auto& [name, count] : owners)
    {
        EXPECT_EQ (count, 1) << name;
    }
}

TEST (XDeviceCatalogue, DevicesNameProcessorsCardsHardwareAndPicturesThatExist)
{
    XShippedCatalogue catalogue;
    ASSERT_TRUE (catalogue.loaded);
    auto& m = DeviceCatalogueManager::C_Singleton;

    const std::set<juce::String> processors { "NO_PROCESSOR", "OSTREVIN_DSP", "PELMOR_DSP" };
    std::set<juce::String> pictures;

    for (auto* device : definitionsOf<Pelmor> (m.pelmorDeviceLibrary))
    {
        SCOPED_TRACE (device->XgetName());

        auto* processor = device->XgetProcessorDefinition();
        ASSERT_NE (processor, nullptr);
        EXPECT_EQ (processors.count (processor->XgetName()), 1u);

        // The master card is built-in IO (the Halvercott DSP takes no cards); option slots
        // offer only cards, each at the rates it works at.
        if (juce::String (XObjectIDTable::findRow ((KavrelObjectID) device->XgetDefinitionID())->className) == "XHalvercottDSPDevice")
        {
            EXPECT_TRUE (device->XgetCardName (0).isEmpty());
        }
        else
        {
            auto* master = board (device->XgetCardName (0));
            ASSERT_NE (master, nullptr) << device->XgetCardName (0);
            EXPECT_TRUE (master->XisMaster());
        }

        for (int slot = 0; slot < XCardBasedDeviceDefinition::C_numSlots; ++slot)
        {
            const auto& fixed = device->XgetCardName (slot + 1);

            if (fixed.isNotEmpty())
            {
                EXPECT_NE (board (fixed), nullptr) << fixed;
            }

            for (int rate = 0; rate < XCardBasedDeviceDefinition::C_numRates; ++rate)
            {
                for (const auto& name : device->XgetSlotChoiceNames (slot, rate))
                {
                    if (name.isNotEmpty() && name != fixed)
                    {
                        EXPECT_TRUE (board (name) != nullptr && fitsRate (*board (name), rate) && ! board (name)->XisMaster())
                            << name << " " << rate;
                    }
                }
            }
        }

        for (int rate = 0; rate < XCardBasedDeviceDefinition::C_numRates; ++rate)
        {
            for (const auto& name : device->XgetDanteChoiceNames (rate))
            {
                if (name.isNotEmpty())
                {
                    EXPECT_TRUE (board (name) != nullptr && fitsRate (*board (name), rate)) << name << " " << rate;
                }
            }

            const auto& fallback = device->XgetDanteDefaultCard (rate);

            if (fallback.isNotEmpty())
            {
                EXPECT_TRUE (board (fallback) != nullptr && fitsRate (*board (fallback), rate)) << fallback;
            }
        }

        if (device->XisNetworkGPIOAvailable())
        {
            EXPECT_NE (board (device->XgetNetworkLogicType()), nullptr);
            EXPECT_NE (board (device->XgetNetworkVoltageType()), nullptr);
        }

        // Hardware that reports a boot id lists the device among the models it runs.
        if (device->XgetBootID() != 0)
        {
            ASSERT_NE (device->XgetDeviceModelDefinition(), nullptr);
            EXPECT_TRUE (device->XgetDeviceModelDefinition()->XgetModelTypeNames().contains (device->XgetName()));
        }

        EXPECT_EQ (pictureProblem (device->XgetImage()), juce::String()) << device->XgetImage();
        pictures.insert (device->XgetImage());
    }

    for (auto* device : definitionsOf<Ostrevin> (m.ostrevinDeviceLibrary))
    {
        SCOPED_TRACE (device->XgetName());
        EXPECT_NE (dynamic_cast<XDeviceProcessorDefinition*> (DeviceCatalogueManager::XgetDefinition (device->XgetProcessorName())), nullptr);

        if (device->XgetBootID() != 0)
        {
            EXPECT_NE (device->XgetDeviceModelDefinition(), nullptr);
        }

        EXPECT_EQ (pictureProblem (device->XgetImage()), juce::String()) << device->XgetImage();
        pictures.insert (device->XgetImage());
    }

    for (auto* component : definitionsOf<XSystemComponentDefinition> (m.systemComponentLibrary))
    {
        int size = 0;

        if (component->XgetImage().isNotEmpty())
        {
            EXPECT_NE (BinaryData::getNamedResource (component->XgetImage().toRawUTF8(), size), nullptr) << component->XgetName();
        }
    }

    // The pictures that other parts of the program ask for by name, whether a
    // definition names them or not: device kinds, known Dante makers and the tool.
    const char* named[] = {
        "device_dante_png", "device_default_png", "device_generic_png", "device_vek_bt_png", "device_vek_usb_png",
        "device_vek_xlr_png", "device_qb770_png", "device_quilo_png", "device_ostrevin_png", "device_sitemanager_png",
        "device_pelmor_png", "device_pelmor_control_png", "device_pelmor_brask_png", "device_pelmor_dravo_png",
        "device_tarpa_amp_png", "device_tool_png", "device_kavrel_png", "device_acx_png", "device_ashley_png",
        "device_atterotech_png", "device_audiotechnica_png", "device_aver_png", "device_bose_png", "device_christie_png",
        "device_danley_png", "device_gss_png", "device_karray_png", "device_kramer_png", "device_lectrosonics_png",
        "device_mccauley_png", "device_nec_png", "device_next_png", "device_optoma_png", "device_pjlink_png",
        "device_powersoft_png", "device_ptz_camera_png", "device_ptzoptics_png", "device_rcf_png", "device_rdl_png",
        "device_sharp_png", "device_stewartaudio_png", "device_tascam_png", "device_vieta_png",
        "device_visualProduction_png", "device_yamaha_png", "device_yorkville_png",
    };
    static_assert (std::size (named) == 46);

    for (auto* name : named)
    {
        EXPECT_EQ (pictureProblem (name), juce::String()) << name;
        pictures.insert (name);
    }

    // Every device picture shipped is one of these: none lies there unused.
    const auto folder = juce::File (KAVREL_RESOURCE_DIR).getChildFile ("images/devices");

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.png"))
    {
        EXPECT_EQ (pictures.count (entry.getFile().getFileNameWithoutExtension() + "_png"), 1u) << entry.getFile().getFileName();

        // The network-view tile has room for half the size.
        const auto tile = folder.getChildFile ("tile/" + entry.getFile().getFileNameWithoutExtension() + "_tile.png");
        const auto small = juce::ImageFileFormat::loadFrom (tile);
        EXPECT_TRUE (small.isValid()) << tile.getFileName();
        EXPECT_LE (small.getHeight(), 32) << tile.getFileName();
    }
}

TEST (XDeviceCatalogue, DesignsFitTheHardwareAndBudgetOfTheirProcessor)
{
    XShippedCatalogue catalogue;
    ASSERT_TRUE (catalogue.loaded);
    auto& m = DeviceCatalogueManager::C_Singleton;

    // The main library: the device class decides the processor family.
    for (auto id : tableIDs (isDeviceRow))
    {
        auto* device = dynamic_cast<Pelmor*> (m.pelmorDeviceLibrary.XgetDefinition (id));

        if (device == nullptr)
            continue;

        SCOPED_TRACE (device->XgetName());
        const juce::String className = XObjectIDTable::findRow ((KavrelObjectID) id)->className;
        const auto& processor = *device->XgetProcessorDefinition();
        const juce::String family = className == "XOstrevinDSPDevice" ? "OSTREVIN_DSP"
                                  : (className == "XPelmorDSPDevice" || className == "XPelmorZNBIODevice") ? "PELMOR_DSP"
                                  : "NO_PROCESSOR";
        ASSERT_EQ (processor.XgetName(), family);

        if (family == "NO_PROCESSOR")
            continue;

        EXPECT_EQ (device->XgetDSPDeviceType(), family == "PELMOR_DSP" ? 1 : 0);
        EXPECT_TRUE (device->XgetChild().isNotEmpty());

        // The design's fixed modules take the channel counts the device gives them.
        const auto hardware = hardwareModuleOf (device->XgetHardwarePanelName());
        ASSERT_NE (module (hardware), nullptr) << device->XgetHardwarePanelName();
        EXPECT_TRUE (module (hardware)->XisModuleSupportByProcessor (family) || module (hardware)->XgetSupportedProcessors().isEmpty());
        EXPECT_EQ (moduleSizes (hardware).count (device->XgetCount (Pelmor::XCOUNT_MAX_HW)), 1u);
        EXPECT_EQ (moduleSizes (processor.XgetSystemModuleDef()).count (device->XgetCount (Pelmor::XCOUNT_MAX_SYS)), 1u);

        const auto cpu = device->XgetCount (Pelmor::XCOUNT_MAX_CPU);
        EXPECT_TRUE (cpu == 0 || moduleSizes (processor.XgetCPUModuleDef()).count (cpu) == 1) << cpu;
        EXPECT_LE (device->XgetCount (Pelmor::XCOUNT_MAX_HW_MIC_PRE), device->XgetCount (Pelmor::XCOUNT_MAX_HW));

        // The processor's IO budget holds the device's own IO.
        EXPECT_LE (device->XgetCount (Pelmor::XCOUNT_IN) + device->XgetCount (Pelmor::XCOUNT_OUT), processor.XgetMaxAudioIO());
        EXPECT_LE (device->XgetCount (Pelmor::XCOUNT_NET_IN) + device->XgetCount (Pelmor::XCOUNT_NET_OUT), processor.XgetMaxNetworkIO());
        EXPECT_LE (device->XgetCount (Pelmor::XCOUNT_LOG_IN) + device->XgetCount (Pelmor::XCOUNT_LOG_OUT), processor.XgetMaxLogicIO());

        // On the second family the schematic offers exactly the built-in IO as physical IO.
        if (family == "OSTREVIN_DSP")
        {
            auto* master = board (device->XgetCardName (0));
            ASSERT_NE (master, nullptr);
            EXPECT_FALSE (device->XisIOCardConfigurable());

            const struct { int kind, direction; Pelmor::XCount count; } io[] = {
                { 4, 0, Pelmor::XCOUNT_IN }, { 4, 1, Pelmor::XCOUNT_OUT }, { 2, 0, Pelmor::XCOUNT_NET_IN },
                { 2, 1, Pelmor::XCOUNT_NET_OUT }, { 5, 0, Pelmor::XCOUNT_LOG_IN }, { 5, 1, Pelmor::XCOUNT_LOG_OUT },
            };

            for (const auto& point : io)
            {
                EXPECT_EQ (master->XgetIOCount (3, point.kind, point.direction), (int) device->XgetCount (point.count))
                    << point.kind << " " << point.direction;
            }
        }
    }

    // The console library: each model carries its budget, which for a processor is the
    // one of the processor it names; the other kinds carry none.
    std::map<int, int> kinds;

    for (auto* device : definitionsOf<Ostrevin> (m.ostrevinDeviceLibrary))
    {
        SCOPED_TRACE (device->XgetName());
        ++kinds[device->XgetCompileType()];
        auto* processor = dynamic_cast<XDeviceProcessorDefinition*> (DeviceCatalogueManager::XgetDefinition (device->XgetProcessorName()));
        ASSERT_NE (processor, nullptr);

        if (device->XgetCompileType() != Ostrevin::XCOMPILE_OSTREVIN_DSP)
        {
            EXPECT_EQ (processor->XgetName(), "NO_PROCESSOR");
            EXPECT_EQ (device->XgetMaxMIPS(), 0);
            EXPECT_EQ (device->XgetCompileType() == Ostrevin::XCOMPILE_OSTREVIN_MINI, device->XgetChild().isNotEmpty());
            continue;
        }

        EXPECT_EQ (processor->XgetName(), "OSTREVIN_DSP");
        EXPECT_EQ (device->XgetDSPDeviceType(), 0);
        EXPECT_TRUE (device->XgetChild().isNotEmpty());
        EXPECT_EQ (device->XgetMaxMIPS(), processor->XgetMaxMIPS());

        for (int kind = 0; kind < XDeviceProcessorDefinition::C_numMemoryKinds; ++kind)
        {
            EXPECT_EQ (device->XgetMaxMemory (kind), processor->XgetMaxMemory (kind)) << kind;
        }

        EXPECT_EQ (device->XgetMaxAudioIO(), processor->XgetMaxAudioIO());
        EXPECT_EQ (device->XgetMaxNetworkIO(), processor->XgetMaxNetworkIO());
        EXPECT_EQ (device->XgetMaxReservedIO(), processor->XgetMaxReservedIO());
        EXPECT_EQ (device->XgetMaxLogicIO(), processor->XgetMaxLogicIO());
        EXPECT_EQ (device->XgetHardwareModuleID(), processor->XgetHardwareModuleID());
        EXPECT_EQ (device->XgetSystemModuleID(), processor->XgetSystemModuleID());
        EXPECT_EQ (device->XgetSystemModuleDef(), processor->XgetSystemModuleDef());
        EXPECT_EQ (device->XgetCPUModuleID(), processor->XgetCPUModuleID());
        EXPECT_EQ (device->XgetCPUModuleDef(), processor->XgetCPUModuleDef());

        const auto hardware = device->XgetHardwareModuleDef();
        ASSERT_NE (module (hardware), nullptr) << hardware;
        EXPECT_TRUE (module (hardware)->XisModuleSupportByProcessor ("OSTREVIN_DSP"));
        EXPECT_EQ (hardwareModuleOf (device->XgetHardwarePanelName()), hardware);
        EXPECT_EQ (moduleSizes (hardware).count (device->XgetMaxHardwareChannels()), 1u);
        EXPECT_EQ (moduleSizes (device->XgetSystemModuleDef()).count (device->XgetMaxSystemChannels()), 1u);
        EXPECT_EQ (moduleSizes (device->XgetCPUModuleDef()).count (device->XgetMaxCPUChannels()), 1u);

        EXPECT_LE (device->XgetNumAudioInputs() + device->XgetNumAudioOutputs(), device->XgetMaxAudioIO());
        EXPECT_LE (device->XgetNumNetworkInputs() + device->XgetNumNetworkOutputs(), device->XgetMaxNetworkIO());
        EXPECT_LE (device->XgetNumLogicInputs() + device->XgetNumLogicOutputs(), device->XgetMaxLogicIO());
        EXPECT_EQ (device->XgetIOCount (0, 4, 0), (int) device->XgetNumAudioInputs());
        EXPECT_EQ (device->XgetIOCount (0, 4, 1), (int) device->XgetNumAudioOutputs());
    }

    // Processors, touch, mini and PC panels, site managers, control devices, none of the
    // main family's processors, and the accessories that hold no design.
    const std::map<int, int> expected { { 1, 163 }, { 2, 8 }, { 3, 20 }, { 4, 9 }, { 5, 2 }, { 6, 2 }, { 0, 35 } };
    EXPECT_EQ (kinds, expected);
}

TEST (XDeviceCatalogue, CardsStandForPhysicalIOModulesAndPartnerCardsForTheMakersOnes)
{
    XShippedCatalogue catalogue;
    ASSERT_TRUE (catalogue.loaded);

    // The card kinds of the DSP library and the point kinds a card may carry.
    const auto cardModules = tableIDs ([] (const XObjectIDRow& row) { return row.first >= 65505 && row.last <= 65527
                                                                            && juce::String (row.className).contains ("Card"); });
    const std::set<juce::uint32> cardModuleSet (cardModules.begin(), cardModules.end());
    const std::set<int> cardPointKinds { 4, 2, 5, 3, 8, 7, 9, 10, 11, 12, 13, 20 };

    for (auto* card : definitionsOf<XIOBoardDefinition> (DeviceCatalogueManager::C_Singleton.ioBoardLibrary))
    {
        SCOPED_TRACE (card->XgetName());
        EXPECT_TRUE (card->XgetName().startsWith ("CARD_"));

        // A card's points are in group 3, of the kinds a card can carry.
        for (juce::HashMap<juce::int64, int>::Iterator it (card->XgetIOCountMap()); it.next();)
        {
            EXPECT_EQ (it.getKey() / 63, 3);
            EXPECT_EQ (cardPointKinds.count ((int) (it.getKey() % 63) / 3), 1u) << it.getKey();
        }

        if (card->XisMaster())
        {
            EXPECT_EQ (card->XgetCardModuleID(), XIOBoardDefinition::C_noCardModule);
            EXPECT_EQ (card->XgetSupportedSamplingRate(), XIOBoardDefinition::C_everySamplingRate);
            continue;
        }

        // An option card is placed in the schematic as its module with its channel count.
        EXPECT_EQ (cardModuleSet.count ((juce::uint32) card->XgetCardModuleID()), 1u) << card->XgetCardModuleID();
        EXPECT_EQ (moduleSizes ((juce::uint32) card->XgetCardModuleID()).count (card->XgetNumberOfPoints()), 1u);
        EXPECT_FALSE (card->XgetIOCountMap().size() == 0);
        EXPECT_TRUE (card->XgetSupportedSamplingRate() == XIOBoardDefinition::C_everySamplingRate
                     || juce::isPositiveAndBelow (card->XgetSupportedSamplingRate(), 3));
        EXPECT_TRUE (card->XgetProductCode().isNotEmpty() || card->XgetName().startsWith ("CARD_NET_"));

        // A card sold by a partner stands in for exactly one card of the maker and is that card.
        for (auto affiliate : card->XgetAffiliatedCards())
        {
            auto* original = dynamic_cast<XIOBoardDefinition*> (DeviceCatalogueManager::C_Singleton.ioBoardLibrary.XgetDefinition ((juce::uint32) affiliate));
            ASSERT_NE (original, nullptr) << affiliate;
            EXPECT_EQ (original->XgetCardModuleID(), card->XgetCardModuleID());
            EXPECT_EQ (original->XgetNumberOfPoints(), card->XgetNumberOfPoints());
            EXPECT_EQ (original->XgetSupportedSamplingRate(), card->XgetSupportedSamplingRate());
            EXPECT_EQ (original->XgetIOCountMap().size(), card->XgetIOCountMap().size());
            EXPECT_TRUE (original->XgetAffiliatedCards().isEmpty());
        }
    }

    // Partner frames offer only their own firm's cards, each standing in for the maker's.
    for (auto* device : definitionsOf<Pelmor> (DeviceCatalogueManager::C_Singleton.pelmorDeviceLibrary))
    {
        if (! device->XisIOCardConfigurable() || device->XgetManufacturer() == "Kavrel")
            continue;

        SCOPED_TRACE (device->XgetName());

        for (int rate = 0; rate < XCardBasedDeviceDefinition::C_numRates; ++rate)
        {
            for (const auto& name : device->XgetSlotChoiceNames (0, rate))
                if (name.isNotEmpty())
                {
                    EXPECT_EQ (board (name)->XgetManufacturer(), device->XgetManufacturer()) << name;
                }

            for (const auto& name : device->XgetDanteChoiceNames (rate))
                if (name.isNotEmpty())
                {
                    EXPECT_EQ (board (name)->XgetManufacturer(), device->XgetManufacturer()) << name;
                }
        }
    }
}

TEST (XDeviceCatalogue, HardwareEntriesRouteTheirBootIDsToProxiesTilesAndCards)
{
    XShippedCatalogue catalogue;
    ASSERT_TRUE (catalogue.loaded);

    std::set<int> bootIDs;

    for (auto* model : definitionsOf<XDeviceModelDefinition> (DeviceCatalogueManager::C_Singleton.deviceModelLibrary))
    {
        SCOPED_TRACE (model->XgetName());
        EXPECT_NE (model->XgetBootID(), 0);
        EXPECT_TRUE (bootIDs.insert (model->XgetBootID()).second);
        EXPECT_EQ (DeviceCatalogueManager::XgetDeviceModelDefinition (model->XgetBootID()), model);

        // The proxy and the network-view tile are kinds the factory builds as such.
        if (model->XgetProxyID() != 0)
        {
            auto* proxy = XObjectIDTable::findRow (model->XgetProxyID());
            ASSERT_NE (proxy, nullptr);
            EXPECT_TRUE (juce::String (proxy->className).endsWith ("DeviceProxy")) << proxy->className;
        }

        auto* tile = XObjectIDTable::findRow (model->XgetNetworkViewID());
        ASSERT_NE (tile, nullptr);
        EXPECT_TRUE (juce::String (tile->className).startsWith ("XNV")) << tile->className;

        // Each model it runs is a device definition of this very hardware, or, for the
        // first board of the Dravo wall controller, of the board that replaced it.
        for (const auto& name : model->XgetModelTypeNames())
        {
            auto* device = dynamic_cast<Pelmor*> (DeviceCatalogueManager::C_Singleton.pelmorDeviceLibrary.XgetDefinition (name));
            ASSERT_NE (device, nullptr) << name;
            EXPECT_EQ (device->XgetBootID(), model->XgetBootID() == 0x3022 ? 0x6024 : model->XgetBootID()) << name;
        }

        for (int type = 0; type < XDeviceModelDefinition::C_numCardTypes; ++type)
        {
            const auto card = model->XgetIOBoardForCardType (type);

            if (card != 0)
            {
                EXPECT_NE (dynamic_cast<XIOBoardDefinition*> (DeviceCatalogueManager::C_Singleton.ioBoardLibrary.XgetDefinition ((juce::uint32) card)), nullptr)
                    << type;
            }
        }
    }

    // The USB recovery of the wall plates and the amplifier asks for hardware 0x6117 plus
    // its kind and takes the first model it runs.
    const struct { int kind; const char* model; } recoveries[] = {
        { 9, "ZNB-QUILO" }, { 10, "ZNB-IO-BT" }, { 11, "ZNB-IO-USB" }, { 12, "ZNB-IO-XLR" }, { 13, "TARPA-AMP" },
    };

    for (const auto& recovery : recoveries)
    {
        auto* model = DeviceCatalogueManager::XgetDeviceModelDefinition ((juce::uint16) (0x6117 + recovery.kind));
        ASSERT_NE (model, nullptr) << recovery.kind;
        ASSERT_FALSE (model->XgetModelTypeNames().isEmpty());
        EXPECT_EQ (model->XgetModelTypeNames()[0], recovery.model);
    }

    // Lua-driven devices have hardware of their own, reached through Dante.
    auto* lua = DeviceCatalogueManager::XgetDeviceModelDefinition (0x4001);
    ASSERT_NE (lua, nullptr);
    EXPECT_EQ (juce::String (XObjectIDTable::findRow (lua->XgetNetworkViewID())->className), "XNVDanteDeviceGUIComponent");
}

TEST (XDeviceCatalogue, TheRowsOtherPartsOfTheProgramRelyOn)
{
    XShippedCatalogue catalogue;
    ASSERT_TRUE (catalogue.loaded);
    auto& devices = DeviceCatalogueManager::C_Singleton.pelmorDeviceLibrary;

    struct Row { juce::uint32 id; const char* name; const char* child; const char* master; };

    const Row rows[] = {
        { 701002, "GENERIC_DANTE",           "",                           "CARD_CUSTOM_MASTER" },
        { 701004, "GENERIC_DEVICE",          "",                           "CARD_CUSTOM_MASTER" },
        { 701005, "3RD_PARTY_DEVICE",        "",                           "CARD_CUSTOM_MASTER" },
        { 701006, nullptr,                   "",                           nullptr },
        { 701007, nullptr,                   "",                           nullptr },
        { 701036, nullptr,                   "",                           nullptr },
        { 701021, nullptr,                   "Panel_Dravo_xml",            nullptr },
        { 701023, "ZNB-IO-USB",              "VEK_USB_xml",                nullptr },
        { 701025, "ZNB-IO-BT",               "VEK_BT_xml",                 nullptr },
        { 701026, "ZNB-QUILO",               "Panel_Dravo_xml",            nullptr },
        { 701028, "ZNB-IO-XLR",              "VEK_XLR_xml",                nullptr },
        { 701030, "TARPA-AMP",               "TARPA_AMP_xml",              nullptr },
        { 701500, "HALVERCOTT_DSP",          "Halvercott_1_Schematic_xml", nullptr },
        { 701501, "HALVERCOTT_1",            "Halvercott_1_Schematic_xml", nullptr },
        { 702000, "DANTE_CONNECTION_DETAIL", nullptr,                      nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ((int) row.id);
        auto* device = dynamic_cast<Pelmor*> (devices.XgetDefinition (row.id));
        ASSERT_NE (device, nullptr);

        if (row.name != nullptr)
        {
            EXPECT_EQ (device->XgetName(), row.name);
        }
        if (row.child != nullptr)
        {
            EXPECT_EQ (device->XgetChild(), row.child);
        }
        if (row.master != nullptr)
        {
            EXPECT_EQ (device->XgetCardName (0), row.master);
        }
    }

    EXPECT_TRUE (devices.XgetDefinition (701002u) != nullptr
                 && dynamic_cast<Pelmor*> (devices.XgetDefinition (701002u))->XhasConfigurationMap());
    EXPECT_EQ (devices.XgetDefinition (701005u)->XgetCategory1(), "HIDDEN");

    // The wall plates: their hardware module, and a Dante card only at 96 kHz; the amplifier none.
    const struct { juce::uint32 id; juce::uint32 hardware; int channels; const char* dante96; } plates[] = {
        { 701023, 65502, 2, "CARD_DANTE_N2x2_96K" }, { 701025, 65503, 1, "CARD_DANTE_N2x2_96K" },
        { 701028, 65501, 2, "CARD_DANTE_N2x2_96K" }, { 701030, 65500, 2, "" },
    };

    for (const auto& plate : plates)
    {
        SCOPED_TRACE ((int) plate.id);
        auto* device = dynamic_cast<Pelmor*> (devices.XgetDefinition (plate.id));
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (hardwareModuleOf (device->XgetHardwarePanelName()), plate.hardware);
        EXPECT_EQ (device->XgetCount (Pelmor::XCOUNT_MAX_HW), plate.channels);
        EXPECT_FALSE (device->XisDanteOptionAvailable());
        EXPECT_FALSE (device->XgetCheckFlag (Pelmor::XCHECK_FIXED_ARCHI));
        EXPECT_EQ (device->XgetDanteDefaultCard (0), "");
        EXPECT_EQ (device->XgetDanteDefaultCard (1), plate.dante96);
        EXPECT_EQ (device->XgetDanteDefaultCard (2), "");
    }

    // The Halvercott entries differ in name and in the fixed architecture only.
    for (auto id : { 701500u, 701501u })
    {
        auto* device = dynamic_cast<Pelmor*> (devices.XgetDefinition (id));
        EXPECT_EQ (device->XgetPhysicalModel(), device->XgetName());
        EXPECT_EQ (device->XgetCategory1(), "HIDDEN");
        EXPECT_TRUE (device->XhasConfigurationMap());
        EXPECT_EQ (device->XgetCheckFlag (Pelmor::XCHECK_FIXED_ARCHI), id == 701501u);
    }

    // The card every Lua-driven device starts from, the wall plates' Dante card and the
    // card that the first production run reports instead of 600119.
    auto* custom = board ("CARD_CUSTOM_MASTER");
    ASSERT_NE (custom, nullptr);
    EXPECT_EQ (custom->XgetDefinitionID(), 600000u);
    EXPECT_TRUE (custom->XisMaster());
    EXPECT_FALSE (custom->XisIOFixed());

    auto* dante = board ("CARD_DANTE_N2x2_96K");
    ASSERT_NE (dante, nullptr);
    EXPECT_EQ (dante->XgetDefinitionID(), 600104u);
    EXPECT_EQ (dante->XgetSupportedSamplingRate(), 1);
    EXPECT_EQ (dante->XgetCardModuleID(), 65525);
    EXPECT_EQ (dante->XgetSelectablePointCounts(), juce::Array<int> ({ 1, 2 }));

    auto* firstRun = dynamic_cast<XIOBoardDefinition*> (DeviceCatalogueManager::C_Singleton.ioBoardLibrary.XgetDefinition (600143u));
    ASSERT_NE (firstRun, nullptr);
    EXPECT_EQ (firstRun->XgetAffiliatedCards(), juce::Array<int> ({ 600119 }));

    // The recovery boots build their device on the Brask; the older line's restore skips
    // the control devices by this model name; the phantom supplies are 100 mA and 75 mA.
    EXPECT_NE (dynamic_cast<Pelmor*> (DeviceCatalogueManager::XgetDefinition (juce::String ("PELMOR_BRASK"))), nullptr);
    EXPECT_NE (dynamic_cast<Pelmor*> (DeviceCatalogueManager::XgetDefinition (juce::String ("PELMOR_CONTROL"))), nullptr);
    EXPECT_EQ (dynamic_cast<Pelmor*> (DeviceCatalogueManager::XgetDefinition (juce::String ("PELMOR_TOLK")))->XgetCount (Pelmor::XCOUNT_MAX_PHANTOM), 10);
    EXPECT_EQ (dynamic_cast<Pelmor*> (DeviceCatalogueManager::XgetDefinition (juce::String ("PELMOR_BRASK")))->XgetCount (Pelmor::XCOUNT_MAX_PHANTOM), 7);

    // A site manager's box writes its web pages' parameters to the Pelmor
    // processors: its pages take their controls.
    for (auto* name : { "OSTREVIN-SM", "MUREK-SM" })
    {
        auto* siteManager = dynamic_cast<Pelmor*> (DeviceCatalogueManager::XgetDefinition (juce::String (name)));
        ASSERT_NE (siteManager, nullptr) << name;
        EXPECT_TRUE (siteManager->XhasCapability (Pelmor::XCAP_PELMOR_CTL)) << name;
    }

    // The system components of the object-id table, the Murek products among them.
    for (auto id : tableIDs ([] (const XObjectIDRow& row) { return juce::String (row.className) == "XSystemComponent"; }))
    {
        EXPECT_NE (dynamic_cast<XSystemComponentDefinition*> (DeviceCatalogueManager::C_Singleton.systemComponentLibrary.XgetDefinition (id)), nullptr)
            << (int) id;
    }
}

TEST (XDeviceCatalogue, ThePaletteOffersEveryProductLineInEveryEdition)
{
    XShippedCatalogue catalogue;
    ASSERT_TRUE (catalogue.loaded);

    // Whether the palette of an edition shows a definition (outside super-user mode and
    // without a region filter).
    auto offered = [] (const XManufacturerDefinition& d, const juce::String& edition)
    {
        return ! d.XisHidden() && d.XgetCategory1() != "HIDDEN" && d.XgetCategory2() != "HIDDEN"
            && (d.XgetOEM().isEmpty() || d.XgetOEM() == "OEM_ALL" || d.XgetOEM().contains (edition));
    };

    std::map<juce::String, std::set<juce::String>> linesByEdition;

    for (auto id : DeviceCatalogueManager::XgetDefinitionIDList (KAVREL_DEF_LIB_PELMOR_DEVICE))
    {
        auto* device = dynamic_cast<Pelmor*> (DeviceCatalogueManager::XgetDefinition ((juce::uint32) id));
        ASSERT_NE (device, nullptr);
        EXPECT_TRUE (device->XgetCategory1().isNotEmpty() && device->XgetCategory2().isNotEmpty()) << device->XgetName();

        for (const auto& edition : XOem::C_oemName)
            if (offered (*device, edition) && device->XgetProcessorName() != "NO_PROCESSOR")
                linesByEdition[edition].insert (device->XgetCategory2());
    }

    // Every edition has processors of its own to offer.
    for (const auto& edition : XOem::C_oemName)
    {
        EXPECT_FALSE (linesByEdition[edition].empty()) << edition;
    }

    // The running edition offers every product line of the maker.
    std::set<juce::String> lines;

    for (auto id : DeviceCatalogueManager::XgetDefinitionIDList (KAVREL_DEF_LIB_PELMOR_DEVICE))
        if (auto* device = dynamic_cast<Pelmor*> (DeviceCatalogueManager::XgetDefinition ((juce::uint32) id)); offered (*device, XOem::C_oemName[OEM_ORVANE]))
            lines.insert (device->XgetCategory2());

    for (const char* line : { "OSTREVIN", "GARVO", "HESK", "KAVREL_TOVRIN", "PELMOR", "KAVREL_IO", "CONFERENCING", "CONTROL",
                              "USER_INTERFACE", "DANTE_INTERFACE", "AMPLIFIER", "NETWORK", "MIC", "MIXING_DEVICE", "SPEAKER",
                              "MEDIA_CENTER", "VIDEO_PROCESSOR", "AUDIO_PROCESSOR" })
        EXPECT_EQ (lines.count (line), 1u) << line;
}
