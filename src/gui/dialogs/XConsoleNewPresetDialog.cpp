/*
 * Offers the free preset slots in a combo box and adds a preset under the number and name chosen.
 * XsetupDialog fills the controls before each showing; "Ok" then runs XapplyChoice, whose return
 * value decides whether xend closes the dialog. Slots count from 0 in the container but from 1 in
 * the combo box, and the two methods convert between them.
 */
#include "XConsoleNewPresetDialog.h"

#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <model/container/XProjectPresetContainer.h>

namespace
{
    std::unique_ptr<XConsoleNewPresetDialog> xConsoleNewPresetDialogInstance;
    constexpr int xConsoleNewPresetDialogRow = 28;

    /** The name of preset slot i, empty when the slot is free. */
    juce::String xConsoleNewPresetDialogName (const XProjectPresetContainer& c, int i)
    {
        // A missing entry and an entry with an empty name read the same here, so both count as
        // free.
        auto* entry = c.XgetPresetNameEntry ((uint16_t) i);
        return entry != nullptr ? *entry : juce::String();
    }
}

XConsoleNewPresetDialog::XConsoleNewPresetDialog()
{
    okButton.setButtonText (XLabelText::XgetText (XLABEL_OK_79));
    cancelButton.setButtonText (XLabelText::XgetText (XLABEL_CANCEL_80));
    noMute.setButtonText ("No Mute");
    okButton.onClick = [this]
    {
        const int result = XapplyChoice();

        // -2 means the user can correct the input, so the dialog stays open; -1 and a slot index
        // both end it.
        if (result != -2)
            xend (result);
    };
    cancelButton.onClick = [this] { xend (-1); };
    // Choosing another slot replaces whatever name was typed: item 7 gives "Preset 7".
    slotChoice.onChange = [this] { nameEditor.setText ("Preset " + juce::String (slotChoice.getSelectedId()), false); };

    for (auto* c : std::initializer_list<juce::Component*> { &prompt, &slotChoice, &nameEditor, &noMute, &okButton, &cancelButton })
        addAndMakeVisible (c);

    setSize (360, 5 * xConsoleNewPresetDialogRow + 16);
}

XConsoleNewPresetDialog::~XConsoleNewPresetDialog() = default;

XConsoleNewPresetDialog* XConsoleNewPresetDialog::XgetInstance()
{
    if (xConsoleNewPresetDialogInstance == nullptr)
        xConsoleNewPresetDialogInstance = std::make_unique<XConsoleNewPresetDialog>();

    return xConsoleNewPresetDialogInstance.get();
}

void XConsoleNewPresetDialog::XdeleteInstance()
{
    xConsoleNewPresetDialogInstance.reset();
}

void XConsoleNewPresetDialog::XsetupDialog (XProjectPresetContainer* c, unsigned int count, juce::String title)
{
    container = c;
    // Limits the count to the container's capacity, so that the loop below and the range check in
    // XapplyChoice stay within its entries.
    slotCount = juce::jmin (count, (unsigned int) XProjectPresetContainer::C_numPresetEntries);
    prompt.setText (title, juce::dontSendNotification);
    // Emptied without notification, as is the selection below, so onChange does not run during
    // setup; the name is set explicitly at the end.
    slotChoice.clear (juce::dontSendNotification);

    // Items carry the number shown, from 1.
    for (unsigned int i = 0; c != nullptr && i < slotCount; ++i)
        if (xConsoleNewPresetDialogName (*c, (int) i).isEmpty())
            slotChoice.addItem (juce::String (i + 1), (int) i + 1);

    if (slotChoice.getNumItems() > 0)
        slotChoice.setSelectedItemIndex (0, juce::dontSendNotification);

    nameEditor.setText (slotChoice.getNumItems() > 0 ? "Preset " + juce::String (slotChoice.getSelectedId()) : juce::String(), false);
}

int XConsoleNewPresetDialog::XapplyChoice()
{
    // With nothing selected the id is 0 and slot becomes -1, which the check below rejects; this
    // covers an empty list too.
    const int slot = slotChoice.getSelectedId() - 1;
    const auto name = nameEditor.getText().trim();

    // The slot is tested again for being free, because the list reflects the container only as it
    // was at setup.
    if (container == nullptr || slot < 0 || slot >= (int) slotCount || xConsoleNewPresetDialogName (*container, slot).isNotEmpty())
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (86));
        return -2;
    }

    if (name.isEmpty())
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (87));
        return -2;
    }

    // Looks through all entries, not just the first slotCount, so a name used in a slot that was
    // not offered is refused as well. The comparison is exact and case-sensitive: "preset 3"
    // passes beside "Preset 3".
    for (int i = 0; i < XProjectPresetContainer::C_numPresetEntries; ++i)
        if (xConsoleNewPresetDialogName (*container, i) == name)
        {
            nameEditor.clear();
            XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (88));
            return -2;
        }

    if (! container->XaddProjectPresetData ((uint16_t) slot, name, noMute.getToggleState()))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (89));
        return -1;
    }

    return slot;
}

void XConsoleNewPresetDialog::xend (int result)
{
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}

void XConsoleNewPresetDialog::resized()
{
    auto area = getLocalBounds().reduced (8);
    prompt.setBounds (area.removeFromTop (xConsoleNewPresetDialogRow));
    slotChoice.setBounds (area.removeFromTop (xConsoleNewPresetDialogRow).reduced (0, 2).withWidth (120));
    nameEditor.setBounds (area.removeFromTop (xConsoleNewPresetDialogRow).reduced (0, 2));
    noMute.setBounds (area.removeFromTop (xConsoleNewPresetDialogRow));
    // The height of 156 less 16 of margin leaves exactly five rows of 28: four for the controls
    // above and this one for the buttons. Another row needs a larger setSize in the constructor.
    auto buttons = area.removeFromBottom (xConsoleNewPresetDialogRow);
    cancelButton.setBounds (buttons.removeFromRight (90));
    buttons.removeFromRight (8);
    okButton.setBounds (buttons.removeFromRight (90));
}
