#pragma once

#include <model/dsp/XCompilableComponent.h>

#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>

//==============================================================================
/**
    Fresh audio and logic IO buffer pools of the Pelmor family (the logic one
    numbered from 0: empty input 0, empty output 1, wires from 2), installed as
    the process-wide current pools while this object lives, as the control
    logic's pre-compile needs them; removed (set to none) when it goes.

    Message thread only: one compile at a time.
*/
struct XScopedPelmorPools
{
    XScopedPelmorPools()
    {
        XCompilableComponent::C_audioIOBufferSequencePtr = &audio;
        XCompilableComponent::C_logicIOBufferSequencePtr = &logic;
    }

    ~XScopedPelmorPools()
    {
        XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
        XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
    }

    XUniquePelmorAudioIOBufferID audio;
    XUniquePelmorLogicIOBufferID logic { XUniquePelmorLogicIOBufferID::C_controlLogicEmptyInputIOBufferID };

    JUCE_DECLARE_NON_COPYABLE (XScopedPelmorPools)
};
