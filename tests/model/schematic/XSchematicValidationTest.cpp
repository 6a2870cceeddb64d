#include "XSchematicCompileTestSupport.h"

using namespace XCompileKinds;

namespace
{
    constexpr KavrelObjectID echoCanceller = 59;     ///< Pelmor processor only, not at 96 or 192 kHz
    constexpr KavrelObjectID ostrevinSystem = 2;     ///< Ostrevin processor only
}

//==============================================================================
TEST (XSchematicValidation, ALoopWithoutFeedbackIsRefused)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeSchematic (1, 1);
    schematic->mipsCapacity = 10000;
    auto& b = XaddModule (*schematic, plainKind);
    auto& c = XaddModule (*schematic, plainKind);
    XwireModules (b, 0, c, 0);
    XwireModules (c, 0, b, 0);
    XCompileTestDevice device;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;

    EXPECT_FALSE (schematic->XvalidateSchematic (&device, status, message));
    EXPECT_EQ (status, XRESULT_ERROR);
    EXPECT_EQ (message, "Internal Error. Code=SCH0002\n");
    EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, nullptr);
    EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);
}

TEST (XSchematicValidation, EnforcesNoMipsLimitAndAsksNothing)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeSchematic (1, 1);
    schematic->mipsCapacity = 200;            // reserve 30 + 10 x 30 = 165 percent
    for (int i = 0; i < 10; ++i)
        XaddModule (*schematic, plainKind);
    XCompileTestDevice device;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message = "before";

    EXPECT_TRUE (schematic->XvalidateSchematic (&device, status, message));
    EXPECT_EQ (status, XRESULT_OK);
    EXPECT_TRUE (message.isEmpty());
    EXPECT_DOUBLE_EQ (schematic->mipsPercentage[0], 165.0);
    EXPECT_TRUE (prompt.boxes.empty());
}

TEST (XSchematicValidation, OstrevinPoolsFollowTheDeviceCounts)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeSchematic (0, 1);
    schematic->mipsCapacity = 10000;
    auto& a = XaddModule (*schematic, plainKind);
    auto& b = XaddModule (*schematic, plainKind);
    XwireModules (a, 0, b, 0);
    XCompileTestDevice device;
    device.audio = 8;
    device.network = 8;
    device.reserved = 2;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;

    ASSERT_TRUE (schematic->XvalidateSchematic (&device, status, message)) << message;
    EXPECT_EQ (XbufferOf (a.inputPoints[0]), 34);     // unconnected input
    EXPECT_EQ (XbufferOf (b.outputPoints[0]), 35);    // unconnected output
    EXPECT_EQ (XbufferOf (a.outputPoints[0]), 36);    // the first buffer handed out
}

TEST (XSchematicValidation, ModuleSupportLinesInChildOrder)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (1, 1);
    schematic->samplingRate = 1;
    auto& system = XaddModule (*schematic, ostrevinSystem, 1, 0, "Sys");
    auto& echo = XaddModule (*schematic, echoCanceller, 1, 0, "Echo");
    auto& free = XaddModule (*schematic, plainKind, 1, 0, "Free");
    XCompileTestDevice device;
    device.processor = "PELMOR_DSP";

    const juce::String processorLine = "\"Sys\" -- DSP module type \"System\" is not supported by device model \n";
    const juce::String rateLine = "\"Echo\" -- DSP module type \"Acoustic Echo Canceller\" is not supported for device "
                                  "sampling rate : 96 kHz\n";

    juce::String message;
    EXPECT_FALSE (schematic->XvalidateDSPModules (&device, nullptr, message));
    EXPECT_EQ (message, processorLine + rateLine);
    EXPECT_FALSE (system.valid);
    EXPECT_FALSE (echo.valid);
    EXPECT_TRUE (free.valid);

    schematic->dspType = 0;
    message.clear();
    EXPECT_FALSE (schematic->XvalidateDSPModules (&device, nullptr, message));
    EXPECT_EQ (message, processorLine);
    EXPECT_TRUE (echo.valid);

    message.clear();
    EXPECT_FALSE (schematic->XreValidateDSPModule ("PELMOR_DSP", message));
    EXPECT_EQ (message, processorLine + rateLine);

    // No processor name supports no module.
    message.clear();
    EXPECT_FALSE (schematic->XreValidateDSPModule ({}, message));
    EXPECT_EQ (juce::StringArray::fromLines (message.trimEnd()).size(), 3);

    message.clear();
    EXPECT_FALSE (schematic->XvalidateDSPModules (nullptr, nullptr, message));
    EXPECT_EQ (message, "Internal Error. Code=SCH0007\n");

    auto empty = XmakeSchematic (1, 1);
    message.clear();
    EXPECT_TRUE (empty->XreValidateDSPModule ("PELMOR_DSP", message));
    EXPECT_TRUE (message.isEmpty());
}
