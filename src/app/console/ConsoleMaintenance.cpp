// The Ostrevin USB maintenance commands: firmware recovery and diagnostic
// firmware. Both end in the model selection; the dialog answers carry them on
// (ConsoleRecovery.cpp).

#include "Console.h"

#include "XConsoleTexts.h"

#include <base/settings/XOem.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <gui/modal/XMessageBox.h>

using namespace XConsoleTexts;

namespace
{
    // The sizes an older-line image may have; the trailer reader takes no other.
    constexpr juce::int64 minimumImageSize = 14;
    constexpr juce::int64 maximumImageSize = 2101262;

    // What every maintenance command's chooser offers.
    const char* const C_imagePattern = "*.img";

    /** The boot ID in the trailer of an older-line image; false for a missing
        file, a folder, a file that cannot be read, or a size outside 14 to
        2,101,262 bytes. */
    bool readImageBootID (const juce::File& file, juce::uint16& bootID)
    {
        if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
            return false;

        juce::FileInputStream stream (file);
        const auto size = stream.getTotalLength();

        if (! stream.openedOk() || size <= 0)
            return false;

        // The reader would refuse it anyway; a larger file is not read at all.
        if (size < minimumImageSize || size > maximumImageSize)
            return false;

        juce::MemoryBlock contents;

        if (stream.readIntoMemoryBlock (contents, (ssize_t) size) != (size_t) size)
            return false;

        juce::uint32 first = 0, second = 0, high = 0, low = 0;

        if (! XUtility::XgetOstrevinFirmwareInfo (static_cast<const juce::uint8*> (contents.getData()),
                                                  (juce::uint32) contents.getSize(), first, second, high, low))
            return false;

        bootID = (juce::uint16) (high * 256 + low);
        return true;
    }

    /** Whether the definition of name is a Pelmor-style device definition this
        edition sells: its OEM text holds the running edition's OEM name. */
    bool soldByThisEdition (const juce::String& name)
    {
        auto* definition = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (name));
        return definition != nullptr && definition->XgetOEM().contains (XOem::C_oemName[(int) XOem::C_CurrentOEM]);
    }

    bool warnAndAskToProceed()
    {
        return XMessageBox::XshowOkCancelMessage (message (244));
    }
}

//==============================================================================
void Console::xperformOstrevinDeviceUSBUpgrade()
{
    if (! warnAndAskToProceed())
        return;

    if (! XMessageBox::XshowOkCancelMessage (message (215)))
        return;

    const auto chosen = xchooseFromLastFolder (false, message (215), C_imagePattern);

    if (chosen == juce::File() || ! chosen.existsAsFile())
        return;

    recoveryFirmwarePath = chosen.getFullPathName();
    recoveryKind = 0;

    juce::uint16 bootID = 0;

    if (! readImageBootID (chosen, bootID))
        return;

    recoveryBootId = bootID;
    auto* model = XDefinitionLibraryManager::XgetDeviceModelDefinition (bootID);

    if (model == nullptr)
        return;

    juce::StringArray names;

    for (auto& name : model->XgetModelTypeNames())
        if (soldByThisEdition (name))
            names.add (name);

    selectionChoices = names;

    if (names.isEmpty())
        return;

    xshowSelectionDialog (XDIALOG_MODEL_SELECTION, message (258), selectionChoices, label (682));
}

void Console::xperformOstrevinDeviceDiagnosticUpgrade()
{
    if (! warnAndAskToProceed())
        return;

    if (! XMessageBox::XshowOkCancelMessage (message (221)))
        return;

    juce::uint16 bootID = 0;

    if (! readImageBootID (xchooseFromLastFolder (false, message (215), C_imagePattern), bootID))
        return;

    recoveryBootId = bootID;
    auto* model = XDefinitionLibraryManager::XgetDeviceModelDefinition (bootID);

    if (model == nullptr)
        return;

    // The diagnostic firmware runs on any model of the hardware, so no edition
    // filter applies here.
    selectionChoices = model->XgetModelTypeNames();

    if (selectionChoices.isEmpty())
        return;

    if (! XMessageBox::XshowOkCancelMessage (message (355)))
        return;

    const auto diagnostic = xchooseFromLastFolder (false, message (215), C_imagePattern);

    if (diagnostic == juce::File())
        return;

    recoveryFirmwarePath = diagnostic.getFullPathName();
    recoveryKind = 1;

    if (! diagnostic.existsAsFile())
        return;

    xshowSelectionDialog (XDIALOG_MODEL_SELECTION, message (258), selectionChoices, label (682));
}
