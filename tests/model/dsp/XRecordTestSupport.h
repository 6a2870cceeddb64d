#pragma once

#include "XDSPTestSupport.h"

#include <model/dsp/XDSPCompilableComponent.h>

#include <string>

/** The fixture definitions of the netlist parameter, preset and third-party
    record tests, on top of those of XDSPScope:
    - 870 "PARAM_TEST" (a ten-byte name), module type 2 unless said: 1
      "Module" (MODULE, 10), 2 "Channel" (CHANNEL, 20), 3 "Aux" (AUX, 30), 4
      "ChannelAux" (CHANNEL_AUX, 40), 5 "AuxChannel0" (AUX_CHNL0, 50), 6
      "Command" (NON_CURRENT_VALUE_PARAM), 7 "Level" (CHANNEL, NO_PRESET, 70),
      8 "Meter" (MODULE, module type 5, 0).
    - 871 "HW_TEST": 1 MIC_PRE_PARAM, 2 USB_CTL_PARAM, 3 HW_LOGIC_OUT_PARAM,
      all CHANNEL with default 1.
    - 872 "TYPES": MODULE parameters of module type 3 by value type: 1 integer
      12, 2 empty text, 3 text "ab", 4 real 1.5, 5 binary 0a0b.
    - 873 "METER_TEST": 1 a MODULE meter (module type 1).
    - 874 "PRE_TEST": 1 "Chan" (CHANNEL), 2 "NoPre" (CHANNEL, NO_PRESET), 3
      "Text" (MODULE, text); module type 0.
    - 875 "THIRD_TEST": 1 "Level" (PRECISION 2, D_STEP 1, -1000 to 1000,
      THIRD_TYPE 2, THIRD_INC, THIRD_TOGGLE, THIRD_STRING_TYPE 3), 2 "Meter"
      (module type 1, 0 to 100, the same third-party settings), 3 "Label"
      (text); all MODULE.
    - 876 "MIXED_TEST": 1 a DSP parameter, 2 a control-logic parameter, both
      MODULE. */
struct XRecordScope
{
    XRecordScope();

    XDSPScope dsp;
};

/** A compilable module of kind id with component id 9. */
template <class T = XDSPCompilableComponent>
std::unique_ptr<T> XmakeRecordModule (KavrelObjectID id, int numIn, int numOut, int dspType)
{
    auto module = XmakeModule<T> (id, numIn, numOut, dspType);
    module->componentID = 9;
    return module;
}

/** The bytes from offset on, count of them, as a vector. */
std::vector<juce::uint8> XbytesAt (const juce::uint8* data, size_t offset, size_t count);

/** Entries joined as the processor's text lists join them: ";" between, a
    carriage return after the last. */
std::string XjoinEntries (const std::vector<std::string>& entries);
