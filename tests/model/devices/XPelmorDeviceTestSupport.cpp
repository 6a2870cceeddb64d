/*
 * Supplies the Pelmor device tests with their libraries, an XML check and two helpers for
 * schematics and ports. XPelmorScope adds the fixture board and devices to the shipped catalogue
 * and then registers the model classes, so a test creates the scope before it makes a device. The
 * free functions keep no state and work on the objects passed in.
 */
#include "XPelmorDeviceTestSupport.h"

#include <model/cards/XDeviceIOCard.h>
#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>
#include <model/container/XModelRegistration.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/schematic/XSchematicContainer.h>
#include <model/system/XSystemIO.h>

#include <XChildProcess.h>

namespace
{
    const char* const pelmorDeviceTestSupportBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600950\" NAME=\"DANTE_16_64\" DESC=\"Dante 16-64\" CARD_MODULE_ID=\"65525\" SUPPORT_RATE=\"0\""
        " MIN_NUM_OF_POINTS=\"16\" NUM_OF_POINTS=\"64\"><IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"64\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // The kinds 950101 to 950106 match the constants in XPelmorFixture; an ID changed here has to
    // change there too.
    const char* const pelmorDeviceTestSupportDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"950101\" NAME=\"TEST_PROC\" DESC=\"Test processor\" MANUFACTURER=\"Kavrel\" PROCESSOR=\"PELMOR_DSP\""
        " DSP_D_TYPE=\"1\" CHILD=\"VEK_XLR_xml\" DANTE_DEFAULT_TYPE=\"DANTE_16_64\" MAX_HW_CHNL=\"2\" MAX_SYS_CHNL=\"2\""
        " MAX_CPU_CHNL=\"2\" SCHEDULER=\"TRUE\" CONTROLLER=\"TRUE\" CAN=\"TRUE\" PRESET_TRIGGER=\"TRUE\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950102\" NAME=\"TEST_PLAIN\" DESC=\"Plain processor\" MANUFACTURER=\"Kavrel\" PROCESSOR=\"PELMOR_DSP\""
        " DSP_D_TYPE=\"1\" CHILD=\"VEK_XLR_xml\" DANTE_OPTION_AVAILABLE=\"TRUE\" MAX_HW_CHNL=\"2\" MAX_SYS_CHNL=\"2\""
        " MAX_CPU_CHNL=\"2\"/>"
        "<DEFINITION ID=\"950103\" NAME=\"TEST_MISSING\" DESC=\"Missing design\" MANUFACTURER=\"Kavrel\""
        " CHILD=\"No_Such_Design_xml\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950104\" NAME=\"TEST_SLOTS\" DESC=\"Slots\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\""
        " SLOT_TYPE=\"CARD_AIN4_MIC CARD_AOUT4\" IOCARD_0=\"CARD_AIN4_MIC\" IOCARD_2=\"CARD_AOUT4\"/>"
        "<DEFINITION ID=\"950105\" NAME=\"TEST_HARD_25\" DESC=\"Hard-coded 25\" IOCARD_HARDCODE=\"1 2 3 4 5 6 7 8 9 10"
        " 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25\"/>"
        "<DEFINITION ID=\"950106\" NAME=\"TEST_HARD_2\" DESC=\"Hard-coded 2\" IOCARD_CONFIGURABLE=\"TRUE\""
        " IOCARD_MAX=\"2\" IOCARD_HARDCODE=\"600100 600102\"/>"
        "</LIBRARY></KAVREL>";
}

// The libraries member is complete before this body runs, so the fixture texts are added to a
// catalogue that is already loaded. Failures are recorded with EXPECT because a fatal gtest
// assertion cannot be used in a constructor. The loaded flag reflects the shipped catalogue and
// not the two fixture texts.
XPelmorScope::XPelmorScope()
{
    loaded = libraries.loaded;
    EXPECT_TRUE (loaded) << libraries.luaErrors;
    EXPECT_TRUE (libraries.manager.ioBoardLibrary.XloadLibraryText (pelmorDeviceTestSupportBoards));
    EXPECT_TRUE (libraries.manager.pelmorDeviceLibrary.XloadLibraryText (pelmorDeviceTestSupportDevices));

    XModelRegistration::XregisterClasses();
}

// Members are destroyed in reverse order of declaration, so the seam and the prompt go before the
// libraries, and factoryBefore goes last.
XPelmorScope::~XPelmorScope() = default;

bool XisWellFormed (const juce::String& text)
{
    // A saved text may hold several elements side by side or start with a line break; the extra
    // root makes "<A/><B/>" a single document.
    const auto wrapped = "<ROOT>" + text + "</ROOT>";
    juce::XmlDocument document (wrapped);
    auto parsed = document.getDocumentElement();

    // The parser's error text is checked as well as the pointer, so an element returned together
    // with an error still counts as a failure.
    if (parsed == nullptr || document.getLastParseError().isNotEmpty())
        return false;

    // Where xmllint is installed it has the last word.
    const juce::File xmllint ("/usr/bin/xmllint");

    if (! xmllint.existsAsFile())
        return true;

    // Declared before process, so the temporary file still exists until the process object is
    // gone.
    juce::TemporaryFile file (".xml");

    if (! file.getFile().replaceWithText (wrapped))
        return false;

    XChildProcess process;

    // A tool that is present but cannot be started gives false, not juce's verdict.
    if (! process.start (juce::StringArray { xmllint.getFullPathName(), "--noout", file.getFile().getFullPathName() }))
        return false;

    // The output is read to its end before the exit code is asked for; xmllint exits with 0 when
    // the file parses.
    process.readAllProcessOutput();
    return process.getExitCode() == 0;
}

juce::StringArray XcardModulesOfSlot (XSchematicContainer& schematic, unsigned int slot, bool inputsOnly)
{
    juce::StringArray found;

    // A card 65525 with numInGroups 2 gives "65525/2". With inputsOnly false, cards whose
    // inputCard is not set are listed too; a slot without cards gives an empty array.
    for (auto* child : schematic.children)
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child); card != nullptr && card->slot == slot && (card->inputCard || ! inputsOnly))
            found.add (juce::String ((int) card->objectID) + "/" + juce::String (card->numInGroups));

    return found;
}

int XaddNetworkPorts (XPelmorDSPDevice& source)
{
    auto* logicPort = new XSystemNetworkLogicIO();
    logicPort->ioInOut = XIO_OUTPUT;
    // The two port indices, 6 here and 9 below, differ so that a netlist entry shows which port
    // fed it.
    logicPort->ioTypeIndex = 6;
    auto* controlPort = new XSystemNetworkControlIO();
    controlPort->ioInOut = XIO_OUTPUT;
    controlPort->ioTypeIndex = 9;
    // Taken before the first add: with two outputs already there, the logic port lands at 2 and
    // the control port at 3.
    const int logicAt = source.outputPoints.size();
    source.outputPoints.add (logicPort);
    source.outputPoints.add (controlPort);
    return logicAt;
}
