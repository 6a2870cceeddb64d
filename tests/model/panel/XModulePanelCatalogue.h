#pragma once

// The module catalogue as the panel tests walk it: the panel names the resource
// store lists, the modules a panel is opened for, and the channel layout the
// editor expands a module window with.

#include <base/core/XObjectIDTable.h>
#include <definitions/components/XConnectivityObjectDefinition.h>
#include <definitions/library/XObjectDefinition.h>
#include <model/component/XNamedComponent.h>
#include <model/dsp/XAWDSPModuleComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace XModulePanelCatalogue
{
    /** The panels the resource store lists by name: the module codes of the
        catalogue and the hardware, processor and system panels the device
        definitions name. */
    inline const char* const listedPanels =
        "AW_METER AW_SCALER AW_TONE AND____C BBUFFERC BCOMB__C BCONST_C BDELAY_C BEXTRA_C BEXVAR_C BFB____C BIF____C "
        "BINSEL_C BOUTSELC BQUEUE_C BSTON__C BSTORE_C BTCPIN_C BTCPOUTC BTOL___C BTON___C BUDPIN_C BUDPIO_C BUDPOUTC "
        "LDELAY_C LFB____C LFLICK_C LFLIPF_C LIN____C LSTORE_C LTIMER_C LTOB___C LTON___C LTRIG__C NADD___C NBUFFERC "
        "NCONST_C NDELAY_C NDIV___C NFB____C NIF____C NIN____C NINC___C NINSEL_C NMULT__C NOT____C NOUTSELC NQUEUE_C "
        "NRCONV_C NSTORE_C NSUB___C NTOB___C NTOBS__C NTOL___C OR_____C UIBTN__C UIMBTN_C UIRBTN_C UISLID_C ULUA___C "
        "XOR____C ACardIn0 ACardOu0 ADCNG__0 AEC48_20 AECADI_0 AFB____0 AFS____0 AGC____0 AGEQ___0 AGEQCAL0 AND____0 "
        "APF1___0 APF2___0 APF2SP_0 CANEC480 CAUDCV_0 CCardIn0 CFADER_0 CINVERT0 CLn_Log0 CLog_Ln0 CMETER_0 Comp___0 "
        "CRAMP__0 CRDET__0 CSCALE_0 CTHDET_0 CTOLOG_0 CUSTFIR0 D1s____0 D2s____0 D10ms__0 D50ms__0 D100ms_0 D500ms_0 "
        "DCardIn0 DCardOu0 DEQ____0 DOLBYIN0 Ducker_0 Expand_0 FaderM_0 FIR____0 GAINSAM0 GATEAM_0 GEQ____0 VEK_BT_0 "
        "VEK_USB0 VEK_XLR0 HPF24__0 HPF48__0 HSF____0 InAnlg_0 InLog__0 InNet__0 LCardIn0 LCardOu0 LCOUNT_0 LcrMix_0 "
        "LcrPan_0 LDECODE0 LDELAY_0 LDELAYH0 LDEMUX_0 LENCODE0 Level__0 Limit__0 LLATCH_0 LMETER_0 LMOHOLD0 LMOMENT0 "
        "LMUX___0 LOGMUTE0 LOGTOC_0 LPF24__0 LPF48__0 LRADIO_0 LrMix__0 LrPan__0 LSF____0 LSMGT__0 LSTATE_0 LTCardO0 "
        "MatrixM0 MM_IOP_0 Mute___0 MuteM__0 NAND___0 NC_CdIn0 NC_CdOu0 Ostrevin_8DHW Ostrevin_8HW Ostrevin_16DHW "
        "Ostrevin_16HW Ostrevin_CPU Ostrevin_SYS NG_____0 NL_CdIn0 NL_CdOu0 NoiseM_0 NoiseS_0 NOR____0 NOT____0 "
        "OR_____0 OutAnlg0 OutLog_0 OutNet_0 OutSel_0 PEQ____0 Pink___0 PKMtr__0 Pol____0 PriSel_0 RCardOu0 RMSMtr_0 "
        "ROOM_C_0 Router_0 SCExp__0 SerIn__0 SerOut_0 Sine___0 SoloM__0 TARPA_A0 SPLCS__0 SPLGS__0 SRFF___0 SRFFP__0 "
        "Summer_0 Sweep__0 TFF____0 THDA___0 THDF___0 Trim___0 USB_CIn0 USB_COu0 VCA____0 VOICEM_0 White__0 XNOR___0 "
        "XOR____0 ZNBANLG0 SCComp_0 PELANLG0 PELCPU_0 PELSYS_0 PInAud_0 POutAud0 HALVHW_0 XIONIn_0 XIONOut0";

    /** Panels opened for a group of modules: the kinds made beside the first,
        as the editor hands them over (an input card with the processor's
        hardware and control modules, a hardware panel with the input module,
        the system and the hardware module). */
    inline const std::map<juce::String, std::vector<KavrelObjectID>> companionsOf = {
        { "ACardIn0",       { 65527, 65519, 65517 } },
        { "LTCardO0",       { 65520, 65518, 65517 } },
        { "Ostrevin_8HW",   { 3, 2, 65528 } },
        { "Ostrevin_8DHW",  { 3, 2, 65529 } },
        { "Ostrevin_16HW",  { 3, 2, 65530 } },
        { "Ostrevin_16DHW", { 3, 2, 65531 } },
        { "Ostrevin_CPU",   { 1 } },
        { "Ostrevin_SYS",   { 2 } },
    };

    /** The code of a module's kind: its definition's name. */
    inline juce::String codeOf (XCompilableComponent& module)
    {
        return module.definition != nullptr ? module.definition->XgetName() : module.XgetModuleDefinitionName();
    }

    inline XCompilableComponent* makeModule (KavrelObjectID kind, int channels, int bands, int id)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (kind, nullptr, nullptr));
        auto* module = dynamic_cast<XCompilableComponent*> (made.get());

        if (module == nullptr)
            return nullptr;

        made.release();

        module->componentID = (unsigned short) id;
        module->numInGroups = channels;
        module->numOutGroups = channels;
        module->numBands = bands;

        if (auto* dsp = dynamic_cast<XDSPModuleComponent*> (module))
            dsp->bandCount = bands;

        if (auto* weaver = dynamic_cast<XAWDSPModuleComponent*> (module))
            weaver->numChannels = channels;

        module->XreConstructIOPointsFromDefinition();
        return module;
    }

    /** The most channels (inputs) a module definition takes; 8 for kinds
        without sizes. */
    inline int maximumChannels (XCompilableComponent& module)
    {
        if (auto* definition = dynamic_cast<XConnectivityObjectDefinition*> (module.definition))
        {
            int most = 0;

            for (auto size : definition->XgetInputGroupSizes())
                most = juce::jmax (most, size);

            if (most > 0)
                return juce::jmin (most, 64);
        }

        return 8;
    }

    inline int bandsOf (const juce::String& code)
    {
        static const std::set<juce::String> thirdOctave { "GEQ____0", "AGEQ___0", "AGEQCAL0" };
        return thirdOctave.count (code) != 0 ? 31 : 8;
    }

    /** Expands page for the first module as the editor lays out a module window. */
    inline void expandFor (XExpandableControlPanelContainer& page, const juce::Array<XCompilableComponent*>& modules)
    {
        auto& first = *modules.getFirst();
        int inputs = first.numInPoints - first.inOffset;
        int outputs = first.numOutPoints - first.outOffset;
        int bands = 0, offset = 0, physicalIn = -1, physicalOut = -1;

        if (auto* dsp = dynamic_cast<XDSPModuleComponent*> (&first))
        {
            bands = dsp->bandCount;
            offset = dsp->XgetModuleChannelOffset();
            physicalIn = dsp->XgetPhysicalInputConnection();
            physicalOut = dsp->XgetPhysicalOutputConnection();
        }
        else if (auto* weaver = dynamic_cast<XAWDSPModuleComponent*> (&first))
        {
            inputs = weaver->numChannels;
            outputs = 0;
        }

        page.XexpandMultiChannelControlElements (inputs, outputs, bands, offset, nullptr, nullptr, physicalIn, physicalOut, modules);
    }

    /** The module kinds of the factory, by the code of their definition. */
    inline std::map<juce::String, KavrelObjectID> catalogueKinds()
    {
        std::map<juce::String, KavrelObjectID> kinds;

        for (size_t row = 0; row < XObjectIDTable::numRows(); ++row)
        {
            const auto first = XObjectIDTable::rows()[row].first;
            const auto last = XObjectIDTable::rows()[row].last;

            // Module kinds: DSP and Audio Weaver modules below the system
            // components, control-logic blocks from 800000.
            if (last - first > 1000 || (first >= 65532 && first < 800000) || first >= 900000)
                continue;

            for (auto kind = first; kind <= last; ++kind)
            {
                std::unique_ptr<XCompilableComponent> module (makeModule (kind, 1, 0, 1));

                // An Audio Weaver module answers no module definition name; its
                // definition names it.
                if (module != nullptr && codeOf (*module).isNotEmpty())
                    kinds.emplace (codeOf (*module), kind);
            }
        }

        return kinds;
    }

    /** How a report names an object of a page: its name and its place. */
    inline juce::String describe (XBaseObject& object)
    {
        auto* named = dynamic_cast<XNamedComponent*> (&object);
        auto* placed = dynamic_cast<XSizableComponent*> (&object);
        return (named != nullptr ? "\"" + named->compName + "\"" : juce::String ("object"))
             + (placed != nullptr ? " at " + juce::String (placed->compX) + "," + juce::String (placed->compY) : juce::String());
    }

    /** Every panel name: the codes of the catalogue's kinds and the listed names. */
    inline std::set<juce::String> panelNames (const std::map<juce::String, KavrelObjectID>& kinds)
    {
        std::set<juce::String> names;

        for (const auto& entry : kinds)
            names.insert (entry.first);

        for (const auto& token : juce::StringArray::fromTokens (listedPanels, " ", ""))
            names.insert (token);

        return names;
    }

    /** The kinds a panel is opened for, the panel's own first; empty for a name
        that no kind carries. */
    inline std::vector<KavrelObjectID> membersOf (const juce::String& name, const std::map<juce::String, KavrelObjectID>& kinds)
    {
        if (auto c = companionsOf.find (name); c != companionsOf.end())
            return c->second;

        if (auto k = kinds.find (name); k != kinds.end())
            return { k->second };

        return {};
    }

    /** The modules of one panel, made for a channel count. */
    struct Modules
    {
        Modules (const std::vector<KavrelObjectID>& members, int channels, int bands)
        {
            for (size_t m = 0; m < members.size(); ++m)
                if (auto* module = makeModule (members[m], channels, bands, (int) (10 + m)))
                {
                    made.add (module);
                    handed.add (module);
                }
        }

        juce::OwnedArray<XCompilableComponent> made;
        juce::Array<XCompilableComponent*> handed;
    };
}
