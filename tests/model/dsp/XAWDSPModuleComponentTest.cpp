/*
 * Checks a DSP module that adds a channel count to its compilable base: the count survives a trip
 * through XML, the module claims no I/O buffers, and a clone receives as much as the target's
 * class can take. The first test starts from the object factory, which proves what class is
 * registered for the ids; the other modules come from the shared helper.
 */
#include "XDSPTestSupport.h"

#include <model/dsp/XAWDSPModuleComponent.h>

#include <base/parameters/XUniqueAudioIOBufferID.h>

TEST (XAWDSPModuleComponent, TheChannelCountIsWrittenOnlyWhenNotOne)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    for (KavrelObjectID id : { 2057, 2068, 2155 })
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* module = dynamic_cast<XAWDSPModuleComponent*> (object.get());
        ASSERT_NE (module, nullptr) << id;
        EXPECT_EQ (module->guiObjectID, 500008);
        EXPECT_EQ (module->numChannels, 1);
        module->dspDeviceType = 1;

        // A count of 1 is left out of the text, so loading has to take a missing NUM_CH as 1; the
        // bare element at the end of the loop checks that side.
        const auto one = XmoduleText (*module);
        EXPECT_TRUE (one.startsWith ("\n<COMPONENT DEF_ID=\"" + juce::String (id) + "\""));
        EXPECT_TRUE (one.endsWith ("\n</COMPONENT>"));
        EXPECT_FALSE (one.contains ("NUM_CH"));

        module->numChannels = 4;
        const auto four = XmoduleText (*module);
        EXPECT_TRUE (four.contains (" DSP_TYPE=\"1\" NUM_CH=\"4\">")) << four;

        // Writing the reread module again and comparing the whole text covers the other written
        // attributes too, not just the count.
        auto reread = XmakeComponent<XAWDSPModuleComponent> (nullptr, id);
        ASSERT_TRUE (reread->XloadXML (juce::parseXML (four).get()));
        EXPECT_EQ (reread->numChannels, 4);
        EXPECT_EQ (XmoduleText (*reread), four);

        auto bare = XmakeComponent<XAWDSPModuleComponent> (nullptr, id);
        ASSERT_TRUE (bare->XloadXML (juce::parseXML ("<COMPONENT DEF_ID=\"" + juce::String (id) + "\"/>").get()));
        EXPECT_EQ (bare->numChannels, 1);
        EXPECT_EQ (bare->dspDeviceType, 0);
    }
}

TEST (XAWDSPModuleComponent, TakesNoBuffersOfTheProcessor)
{
    XDSPScope scope;
    XUniquePelmorAudioIOBufferID audio;
    // The sequence is a local reached through a static pointer. The guard is declared after it, so
    // it clears the pointer before the sequence is destroyed, also when the test is left early.
    XCompilableComponent::C_audioIOBufferSequencePtr = &audio;
    const juce::ScopeGuard done { [] { XCompilableComponent::C_audioIOBufferSequencePtr = nullptr; } };

    auto module = XmakeComponent<XAWDSPModuleComponent> (nullptr, 2068);
    juce::uint16 highestAudio = 7, highestLogic = 9;

    for (int type : { XIOTYPE_LOCAL_AUDIO, XIOTYPE_LOCAL_LOGIC, XIOTYPE_LOCAL_CONTROL })
    {
        EXPECT_EQ (module->XgetNextIOBuffer (type, highestAudio, highestLogic), 0);
        EXPECT_EQ (module->XgetEmptyInputIOBuffer (type, highestAudio, highestLogic), 0);
        EXPECT_EQ (module->XgetEmptyOutputIOBuffer (type, highestAudio, highestLogic), 0);
    }

    EXPECT_EQ (highestAudio, 7);
    EXPECT_EQ (highestLogic, 9);
    // Had one of the nine calls above drawn an ID from the sequence, a later number would come out
    // here.
    EXPECT_EQ (audio.XgetNextIOBufferID(), XUniquePelmorAudioIOBufferID::C_emptyInputIOBufferID + 2);
    EXPECT_EQ (module->XdeterminePelmorProcessType (XVALUE_TYPE_BINARY), 0);
}

TEST (XAWDSPModuleComponent, CloningIntoAnotherClassCopiesOnlyTheCompilablePart)
{
    XDSPScope scope;
    auto module = XmakeComponent<XAWDSPModuleComponent> (nullptr, 2068);
    module->numChannels = 3;
    module->dspDeviceType = 1;
    // Same object id but another class, so the refusal rests on the class. The device type still
    // arrives: the base part is copied although the error is logged, and only the channel count is
    // lost.
    auto other = XmakeComponent<XTestDSPModule> (nullptr, 2068);

    XLogCapture log (XLOG_ERROR);
    module->XobjectClone (other.get(), true);
    EXPECT_TRUE (log.contains ("XAWDSPModuleComponent::XobjectClone: Invalid object type!"));
    EXPECT_EQ (other->dspDeviceType, 1);

    auto same = XmakeComponent<XAWDSPModuleComponent> (nullptr, 2068);
    module->XobjectClone (same.get(), true);
    EXPECT_EQ (same->numChannels, 3);
    EXPECT_NE (same->XcreateEditingAttributes(), nullptr);
}
