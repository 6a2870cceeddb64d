#include "XPanelTestSupport.h"
#include "logic/XLogicTestSupport.h"

#include <model/drawing/XDrawingLabelComponent.h>
#include <model/logic/XCTLCompilableComponent.h>

#include <base/core/XObjectFactory.h>
#include <base/core/XObjectIDTable.h>
#include <base/parameters/XDSPParameterID.h>
#include <definitions/library/BinaryData.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/modules/XParameterDefinition.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    template <class T>
    XBaseObject* modulePanelTemplateCreate (const XObjectExtra&)   { return new T(); }

    struct XTestControl : public XControlBaseComponent {};

    /** The page classes and stand-ins for the widget kinds the block panels
        use (dials, option dials and sliders come with the page classes). */
    struct XScopedModulePanelClasses : public XScopedPanelClasses
    {
        XScopedModulePanelClasses()
        {
            auto& factory = XObjectFactory::XgetInstance();

            for (auto* name : { "XControlButtonComponent", "XControlLedComponent", "XControlCTLTextBoxComponent",
                                "XControlCTLTextEditorComponent" })
                factory.XregisterClass (name, &modulePanelTemplateCreate<XTestControl>);
        }
    };

    /** A setting as a panel binds it: parameter id and channel (255 for one
        setting of the whole block). */
    using Binding = std::pair<int, int>;

    constexpr int noChannel = 255;
    constexpr int channels = 3;

    /** What a panel of the block must bind: each setting of the whole block
        once, each per-channel setting once per channel. */
    std::vector<Binding> settingsOf (const XDSPModuleDefinition& definition)
    {
        std::vector<Binding> settings;

        for (auto id : definition.XgetParameterIDs())
        {
            auto* parameter = definition.XgetParameter (id);

            if (parameter == nullptr || parameter->XgetModuleType() != 0)
                continue;

            if (parameter->XgetDuplicatePolicy() == XParameterDefinition::XDUP_CHANNEL)
                for (int c = 0; c < channels; ++c)
                    settings.emplace_back (id, c);
            else
                settings.emplace_back (id, noChannel);
        }

        std::sort (settings.begin(), settings.end());
        return settings;
    }

    bool overlap (const XSizableComponent& a, const XSizableComponent& b)
    {
        return a.compX < b.compX + b.compWidth && b.compX < a.compX + a.compWidth
            && a.compY < b.compY + b.compHeight && b.compY < a.compY + a.compHeight;
    }

    bool hasTemplate (const juce::String& name)
    {
        int size = 0;
        return BinaryData::getNamedResource (name.toRawUTF8(), size) != nullptr && size > 0;
    }

    /** A block of kind with the given channel count, as the factory makes it. */
    std::unique_ptr<XCTLCompilableComponent> makeBlock (KavrelObjectID kind, int channelCount)
    {
        std::unique_ptr<XCTLCompilableComponent> block (dynamic_cast<XCTLCompilableComponent*> (
            XBaseObject::XcreateObject (kind, nullptr, nullptr)));

        if (block != nullptr)
        {
            block->componentID = (unsigned short) (kind % 1000 + 7);
            block->numInGroups = channelCount;
            block->numOutGroups = channelCount;
            block->XreConstructIOPointsFromDefinition();
        }

        return block;
    }

    /** The block classes and every shipped library: the panels' widgets and
        pages look their definitions up as the blocks do. */
    struct XModulePanelScope
    {
        XModulePanelScope()
        {
            XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19);
        }

        XLogicScope logic;
        XScopedModulePanelClasses classes;
    };
}

//==============================================================================
TEST (XModulePanelTemplate, EveryBlockKindExpandsItsOwnPanelBoundToEachSetting)
{
    XModulePanelScope scope;
    int panels = 0;
    juce::String savedPanels;

    for (size_t row = 0; row < XObjectIDTable::numRows(); ++row)
    {
        const auto kind = XObjectIDTable::rows()[row].first;

        if (kind < XCTLCompilableComponent::C_firstBlockID || kind > XCTLCompilableComponent::C_lastBlockID)
            continue;

        auto block = makeBlock (kind, channels);
        ASSERT_NE (block, nullptr) << kind;

        const auto code = block->XgetModuleDefinitionName();
        SCOPED_TRACE (code);
        auto* definition = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (code));
        ASSERT_NE (definition, nullptr);

        const auto expected = settingsOf (*definition);
        const auto resource = XExpandableControlPanelContainer::C_templatePrefix + code
                            + XExpandableControlPanelContainer::C_templateSuffix;

        // A kind without settings still opens its panel: it shows the block's states.
        ASSERT_TRUE (hasTemplate (resource));
        ++panels;
        XLogCapture log (XLOG_WARNING);
        auto page = XmakePage<XExpandableControlPanelContainer>();
        ASSERT_TRUE (page->XloadContainerXMLFromResource (resource.toRawUTF8()));

        const juce::Array<XCompilableComponent*> modules { block.get() };
        page->XexpandMultiChannelControlElements (channels, channels, 0, 0, nullptr, nullptr, -1, -1, modules);
        EXPECT_EQ (log.text(), juce::String());

        std::vector<Binding> bound;
        juce::Array<XSizableComponent*> placed;

        for (auto* child : page->children)
        {
            if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
                placed.add (sizable);

            if (auto* label = dynamic_cast<XDrawingLabelComponent*> (child))
                for (auto* placeholder : { "#i", "#o", "#f" })
                    EXPECT_FALSE (label->labelText.contains (placeholder)) << label->labelText;

            auto* control = dynamic_cast<XControlBaseComponent*> (child);

            if (control == nullptr)
                continue;

            ASSERT_EQ (control->parameterIDs.size(), 1);
            auto* id = control->parameterIDs.getFirst();
            EXPECT_EQ (id->XgetModuleDefinitionName(), code);
            EXPECT_EQ (id->XgetModulePermID(), block->componentID);
            EXPECT_EQ (id->XgetDSPAuxID(), 0);
            EXPECT_EQ (control->parameterDefinition, definition->XgetParameter (id->XgetDSPParamID()));

            if (control->parameterDefinition != nullptr)
                EXPECT_EQ (id->XgetDSPModType(), control->parameterDefinition->XgetModuleType());

            EXPECT_TRUE (control->parameterKeys.contains (id->XregenerateParamKey()));

            // States the block reports are shown, not set; only settings count here.
            if (control->parameterDefinition == nullptr || control->parameterDefinition->XgetModuleType() == 0)
                bound.emplace_back (id->XgetDSPParamID(), id->XgetDSPChannelID());
        }

        std::sort (bound.begin(), bound.end());
        EXPECT_EQ (bound, expected);

        // Every copy has a place of its own on a page that fits a small window.
        for (int a = 0; a < placed.size(); ++a)
            for (int b = a + 1; b < placed.size(); ++b)
                EXPECT_FALSE (overlap (*placed[a], *placed[b])) << a << " and " << b;

        EXPECT_LE (page->containerWidth, 800);
        EXPECT_LE (page->containerHeight, 600);
        savedPanels << XpageTextOf (*page);
    }

    EXPECT_EQ (panels, 59);
    EXPECT_TRUE (XxmllintAccepts (savedPanels));
}

TEST (XModulePanelTemplate, ChannelRowsFollowTheBlocksChannelCount)
{
    XModulePanelScope scope;
    auto block = makeBlock (800302, 5);
    ASSERT_NE (block, nullptr);

    auto page = XmakePage<XExpandableControlPanelContainer>();
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("Kavrel_NIF____C_xml"));
    const juce::Array<XCompilableComponent*> modules { block.get() };

    juce::StringArray texts;
    int rowTop = -1;

    for (const int count : { 2, 5, 1 })
    {
        SCOPED_TRACE (count);
        page->XexpandMultiChannelControlElements (count, count, 0, 0, nullptr, nullptr, -1, -1, modules);
        texts.clear();
        int controls = 0;

        for (auto* child : page->children)
        {
            controls += dynamic_cast<XControlBaseComponent*> (child) != nullptr ? 1 : 0;

            if (auto* label = dynamic_cast<XDrawingLabelComponent*> (child); label != nullptr && label->dynamicLabelText.isNotEmpty())
            {
                texts.add (label->labelText);

                if (rowTop < 0)
                    rowTop = label->compY;
            }
        }

        // Operator and constant per condition, one labelled row each, 40 apart.
        EXPECT_EQ (controls, 2 * count);
        ASSERT_EQ (texts.size(), count);
        EXPECT_EQ (texts[count - 1], "Condition " + juce::String (count));
        EXPECT_EQ (page->containerHeight, rowTop + 40 * (count - 1) + 30 + 10);
    }
}
