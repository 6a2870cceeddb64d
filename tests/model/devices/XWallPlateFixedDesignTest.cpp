#include "XPelmorDeviceTestSupport.h"

#include "XModelTestSupport.h"

#include <model/devices/pelmor/XPelmorZNBIODevice.h>
#include <model/schematic/XSchematicContainer.h>

#include <definitions/library/BinaryData.h>

#include <base/images/XDSPKavrelSchematic.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/settings/XSystemSetting.h>

using namespace XPelmorFixture;

// The wall plates and the amplifier never receive a design of the user's: the
// proxy loads their fixed design from the resource store and compares its
// hashes with what the box runs. Those resources must therefore be what the
// compile makes of a fresh device of the model, and these tests keep them so.

namespace
{
    struct XFixedDesignModel
    {
        KavrelObjectID kind;
        const char* model;
        const char* netlistResource;
        const char* schematicResource;
    };

    const XFixedDesignModel fixedDesignModels[] = {
        { xlrPlate,  "ZNB-IO-XLR", "VekXLR_Netlist_dat",   "VekXLR_Schematic_xml" },
        { usbPlate,  "ZNB-IO-USB", "VekUSB_Netlist_dat",   "VekUSB_Schematic_xml" },
        { btPlate,   "ZNB-IO-BT",  "VekBT_Netlist_dat",    "VekBT_Schematic_xml" },
        { amplifier, "TARPA-AMP",  "TarpaAmp_Netlist_dat", "TarpaAmp_Schematic_xml" },
    };

    juce::MemoryBlock resourceBytes (const char* name)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (name, size);
        return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
    }

    /** What the compile makes of a fresh device of a model: its default
        design at 48 kHz, in a project, bound to a box of the family. */
    struct XFreshCompile
    {
        explicit XFreshCompile (KavrelObjectID kind)
        {
            auto& fake = scope.seam.add (-7);
            fake.physicalClass = KavrelPhysicalDeviceClass::pelmorDSP;
            fake.proxyClass = KavrelProxyClass::pelmorDSP;
            fake.name = "Plate";

            auto made = XmakePelmorDevice<XPelmorZNBIODevice> (kind, &project);
            made->compName = "Plate";
            device = made.get();
            project.XaddChild (made.release());

            if (device->XcreateDefaultChild() == nullptr || ! device->XmapPhysicalDevice (-7))
                return;

            device->XgetFirstSchematic()->samplingRate = XSAMPLING_48KHZ;
            compiled = run.run (*device) && device->netlistImage != nullptr && device->schematicImage != nullptr;
        }

        juce::MemoryBlock netlist() const
        {
            return { device->netlistImage->XgetBuffer(), device->netlistImage->XgetUsedSize() };
        }

        juce::MemoryBlock schematic() const
        {
            return { device->schematicImage->XgetBuffer(), device->schematicImage->XgetBufferSize() };
        }

        XPelmorScope scope;
        XTestProject project;
        XPelmorZNBIODevice* device = nullptr;
        XDeviceCompileRun run;
        bool compiled = false;
    };

    const char* wallPlateFixedDesignRegenerate = "; the shipped resource must be regenerated from the compile";
}

TEST (XWallPlateFixedDesign, ShippedResourcesAreWhatTheCompileMakesNow)
{
    for (const auto& m : fixedDesignModels)
    {
        SCOPED_TRACE (m.model);
        XFreshCompile fresh (m.kind);
        ASSERT_TRUE (fresh.compiled) << fresh.run.message;

        const auto netlist = resourceBytes (m.netlistResource);
        const auto schematic = resourceBytes (m.schematicResource);
        ASSERT_FALSE (netlist.isEmpty()) << m.netlistResource << " is not in the resource store";
        ASSERT_FALSE (schematic.isEmpty()) << m.schematicResource << " is not in the resource store";

        EXPECT_TRUE (netlist == fresh.netlist())
            << m.model << ": " << m.netlistResource << " differs from the compiled netlist" << wallPlateFixedDesignRegenerate;
        EXPECT_TRUE (schematic == fresh.schematic())
            << m.model << ": " << m.schematicResource << " differs from the saved design" << wallPlateFixedDesignRegenerate;
    }
}

TEST (XWallPlateFixedDesign, NetlistResourceLoadsAsTheProxyLoadsIt)
{
    for (const auto& m : fixedDesignModels)
    {
        SCOPED_TRACE (m.model);
        XFreshCompile fresh (m.kind);
        ASSERT_TRUE (fresh.compiled) << fresh.run.message;
        const auto& compiled = *fresh.device->netlistImage;
        const auto bytes = resourceBytes (m.netlistResource);
        ASSERT_GE (bytes.getSize(), (size_t) XDSPPelmorNetlist::C_coreSize);

        XDSPPelmorNetlist loaded;
        loaded.XinitializeNetlistHeader (0x1234, compiled.XgetCoreCount());
        ASSERT_TRUE (loaded.XloadFromMemoryBuffer (bytes.getData(), (juce::uint32) bytes.getSize()));
        EXPECT_EQ (loaded.XgenerateHash(), compiled.XgetHash());
        EXPECT_EQ (loaded.XgetUsedSize(), (juce::uint32) bytes.getSize());

        const auto* b = static_cast<const juce::uint8*> (bytes.getData());

        for (juce::uint32 core = 0; core < compiled.XgetCoreCount(); ++core)
        {
            SCOPED_TRACE ((int) core);
            const auto* header = b + core * XDSPPelmorNetlist::C_coreSize;
            const auto* trailer = header + XDSPPelmorNetlist::C_coreSize - 4;
            const auto modules = (juce::uint16) ((header[0] << 8) | header[1]);
            const auto used = (juce::uint16) ((trailer[0] << 8) | trailer[1]);

            EXPECT_EQ (loaded.XgetModuleCount (core), modules);
            EXPECT_GE (used, XDSPKavrelNetlist::C_coreHeaderSize);
            EXPECT_EQ (used % 2, 0);
            EXPECT_EQ (trailer[2], 0x00);
            EXPECT_EQ (trailer[3], 0x00);

            // IIR, EQ and band counts, FIR count, then the rate: 48 kHz.
            const juce::uint8 zeros[8] {};
            EXPECT_EQ (std::memcmp (header + 6, zeros, 6), 0);
            EXPECT_EQ (std::memcmp (header + 16, zeros, 4), 0);
            EXPECT_EQ (header[23], 0x00);
        }
    }
}

TEST (XWallPlateFixedDesign, SchematicResourceIsADesignFileOfTheModel)
{
    for (const auto& m : fixedDesignModels)
    {
        SCOPED_TRACE (m.model);
        XPelmorScope scope;
        const auto bytes = resourceBytes (m.schematicResource);
        ASSERT_FALSE (bytes.isEmpty());

        const auto file = juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile ("fixed_Schematic.xml");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        // Read into a device of the model as its design, and saved again to
        // the same bytes.
        auto device = XmakePelmorDevice<XPelmorZNBIODevice> (m.kind);
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, device.get(), nullptr));
        auto* design = dynamic_cast<XSchematicContainer*> (made.get());
        ASSERT_NE (design, nullptr);
        ASSERT_TRUE (design->XloadSchematicXML (file)) << scope.log.text();
        device->XaddChild (made.release());
        EXPECT_EQ (design->samplingRate, (int) XSAMPLING_48KHZ);

        const auto again = file.getSiblingFile ("again_Schematic.xml");
        ASSERT_TRUE (design->XsaveSchematicXML (again, false));
        juce::MemoryBlock saved;
        ASSERT_TRUE (again.loadFileAsData (saved));
        EXPECT_TRUE (saved == bytes) << saved.toString();

        XDSPCompilableComponent* hardware = nullptr;
        XDSPCompilableComponent* system = nullptr;
        XDSPCompilableComponent* cpu = nullptr;
        device->XgetSystemModules (hardware, system, cpu);
        EXPECT_TRUE (hardware != nullptr && system != nullptr && cpu != nullptr);
    }
}
