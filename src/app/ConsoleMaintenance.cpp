// The Ostrevin USB maintenance commands: firmware recovery and diagnostic
// firmware. Both end in the model selection; the dialog answers carry them on
// (ConsoleRecovery.cpp).

#include "Console.h"

#include "XConsoleTexts.h"

#include <base/XOem.h>
#include <base/XSystemSetting.h>
#include <base/XUtility.h>
#include <definitions/XDefinitionLibraryManager.h>
#include <definitions/XDeviceModelDefinition.h>
#include <definitions/XPelmorDeviceDefinition.h>
#include <gui/dialogs/XAsyncUserSelectionDialog.h>
#include <gui/XMessageBox.h>

using namespace XConsoleTexts;

namespace
{
    // The sizes an older-line image may have; the trailer reader takes no other.
    constexpr juce::int64 minimumImageSize = 14;
    constexpr juce::int64 maximumImageSize = 2101262;

    /** The chooser every maintenance command shows: the image to load, from the
        last-used folder, which then becomes the chosen file's folder. */
    juce::File chooseImage (const XConsoleEnvironment& environment)
    {
        if (! environment.chooseFile)
            return {};

        auto& setting = XSystemSetting::XgetSettings();
        const auto chosen = environment.chooseFile (message (215), setting.lastBrowseFolder, "*.img");

        if (chosen != juce::File())
            setting.lastBrowseFolder = chosen.getParentDirectory();

        return chosen;
    }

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
        return questionBox (message (244), 79, 80);
    }
}

//==============================================================================
void Console::xperformOstrevinDeviceUSBUpgrade()
{
    if (! warnAndAskToProceed())
        return;

    if (! questionBox (message (215), 79, 80))
        return;

    const auto chosen = chooseImage (environment);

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

    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->XsetOptionList (message (258), names);
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, label (682), true, false, XDIALOG_MODEL_SELECTION);
}

void Console::xperformOstrevinDeviceDiagnosticUpgrade()
{
    if (! warnAndAskToProceed())
        return;

    if (! questionBox (message (221), 79, 80))
        return;

    juce::uint16 bootID = 0;

    if (! readImageBootID (chooseImage (environment), bootID))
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

    const auto diagnostic = chooseImage (environment);

    if (diagnostic == juce::File())
        return;

    recoveryFirmwarePath = diagnostic.getFullPathName();
    recoveryKind = 1;

    if (! diagnostic.existsAsFile())
        return;

    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->XsetOptionList (message (258), selectionChoices);
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, label (682), true, false, XDIALOG_MODEL_SELECTION);
}
