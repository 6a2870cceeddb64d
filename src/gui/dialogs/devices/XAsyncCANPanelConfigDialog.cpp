/*
 * Asks for the name, type and bus ID of a CAN panel page, either a new one or one being edited.
 * XsetupDialog loads committedName, resourceName and canBusID, the widgets change them only after
 * a check, and XgetResult hands them out. What a widget shows may therefore differ for a moment
 * from what is committed. The dialog does not write to the page or the controller; applying the
 * result is left to the caller.
 */
#include "XAsyncCANPanelConfigDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XCANControllerContainer.h>
#include <model/panel/XControlPanelCANContainer.h>

namespace
{
    XComponentSingletonHolder<XAsyncCANPanelConfigDialog> xAsyncCANPanelConfigDialogSingleton;

    const juce::String& xAsyncCANPanelLabel (int row)    { return XLabelText::XgetText ((XLabelTextID) row); }
}

// Both tables share one order, and entry i is item i + 1 of typeList, so a new type needs the same
// position in each.
const char* const XAsyncCANPanelConfigDialog::C_PanelTypeName[C_panelTypeCount] = { "4 Buttons 1 Knob", "4 Buttons", "1 Knob" };
const char* const XAsyncCANPanelConfigDialog::C_PanelTypeResourceName[C_panelTypeCount] = { "CAN_S4K1_xml", "CAN_S4_xml", "CAN_K1_xml" };

XAsyncCANPanelConfigDialog::XAsyncCANPanelConfigDialog()
{
    nameEditor.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    XsetFieldColours (nameEditor);
    nameEditor.addListener (this);
    addAndMakeVisible (nameEditor);

    for (int i = 0; i < C_panelTypeCount; ++i)
        typeList.addItem (C_PanelTypeName[i], i + 1);

    // JUCE keeps item ID 0 for "nothing selected", so bus ID 0 is item 1 and bus ID 5 is item 6.
    for (int id = 0; id < C_busIDCount; ++id)
        idList.addItem (juce::String (id), id + 1);

    for (auto* list : { &typeList, &idList })
    {
        XsetFieldColours (*list);
        list->addListener (this);
        addAndMakeVisible (list);
    }

    okButton.setButtonText (xAsyncCANPanelLabel (79));
    cancelButton.setButtonText (xAsyncCANPanelLabel (80));
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    // The name holds the keyboard as the dialog opens; Return there and in
    // the lists is Ok, which commits a name still being typed first, and
    // Escape anywhere is Cancel.
    XsetDialogKeys (*this, &okButton, &cancelButton, XESCAPE_ENDS_DIALOG | XFIELDS_HAND_ON_RETURN);
    setSize (500, 280);
}

XAsyncCANPanelConfigDialog::~XAsyncCANPanelConfigDialog()
{
    nameEditor.removeListener (this);
    typeList.removeListener (this);
    idList.removeListener (this);
}

XAsyncCANPanelConfigDialog* XAsyncCANPanelConfigDialog::XgetInstance()   { return xAsyncCANPanelConfigDialogSingleton.XgetInstance(); }
void XAsyncCANPanelConfigDialog::XdeleteInstance()                        { xAsyncCANPanelConfigDialogSingleton.XdeleteInstance(); }

// Children that are not CAN pages fail the cast and are passed over.
bool XAsyncCANPanelConfigDialog::XisBusIDUsed (const XCANControllerContainer& can, int id)
{
    for (auto* child : can.children)
        if (auto* canPage = dynamic_cast<XControlPanelCANContainer*> (child))
            if ((int) canPage->busID == id)
                return true;

    return false;
}

// Gives the lowest free ID: with 0, 1 and 3 taken it returns 2. C_noFreeBusID means that each ID
// is taken.
juce::uint8 XAsyncCANPanelConfigDialog::XfindFreeBusID (const XCANControllerContainer& can)
{
    for (int id = 0; id < C_busIDCount; ++id)
        if (! XisBusIDUsed (can, id))
            return (juce::uint8) id;

    return C_noFreeBusID;
}

bool XAsyncCANPanelConfigDialog::XcheckFreeBusIDForNewPage (const XCANControllerContainer& can)
{
    if (XfindFreeBusID (can) != C_noFreeBusID)
        return true;

    XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_REACHED_MAXIMUM_NUMBER_OF_CAN_DEVICES)
                                      + juce::String (C_busIDCount));
    return false;
}

// A null newPage means a new page: name supplies its first name, the type starts at the first
// entry and the bus ID at the lowest free one, or 0 without a controller. Otherwise the values
// come from the page and name is not read. Here name is never written; the outcome is fetched with
// XgetResult.
void XAsyncCANPanelConfigDialog::XsetupDialog (XCANControllerContainer* newController, XControlPanelCANContainer* newPage,
                                               juce::String& name)
{
    controller = newController;
    page = newPage;

    if (page != nullptr)
    {
        // A page read from a file has no suffix noted yet; its id gives it.
        const auto suffix = " (ID:" + juce::String ((int) page->busID) + ")";
        committedName = page->compName;

        // With bus ID 3, "Desk (ID:3)" is edited as "Desk"; a suffix with another number stays
        // part of the name.
        if (committedName.endsWith (suffix))
            committedName = committedName.dropLastCharacters (suffix.length());

        resourceName = page->panelResource;
        canBusID = page->busID;

        // Stays 0 when the page's resource is not in the table: the list then shows no choice,
        // while resourceName still holds the page's own value.
        int typeId = 0;

        for (int i = 0; i < C_panelTypeCount; ++i)
            if (resourceName == C_PanelTypeResourceName[i])
                typeId = i + 1;

        typeList.setSelectedId (typeId, juce::dontSendNotification);
        // The type can be chosen only for a new page.
        typeList.setEnabled (false);
    }
    else
    {
        committedName = name;
        resourceName = C_PanelTypeResourceName[0];
        canBusID = controller != nullptr ? XfindFreeBusID (*controller) : (juce::uint8) 0;
        typeList.setSelectedId (1, juce::dontSendNotification);
        typeList.setEnabled (true);
    }

    nameEditor.setText (committedName, false);
    xshowCommittedID();
}

// Hands out the committed values whichever button ended the dialog, so the caller has to look at
// the dialog's result before using them.
void XAsyncCANPanelConfigDialog::XgetResult (juce::String& name, juce::String& resource, juce::uint8& id) const
{
    name = committedName;
    resource = resourceName;
    id = canBusID;
}

void XAsyncCANPanelConfigDialog::paint (juce::Graphics& g)
{
    const int w = getWidth();

    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (juce::Colours::darkgrey);
    g.drawRect (getLocalBounds());

    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    g.drawText (xAsyncCANPanelLabel (869), 75, 20, w - 150, 20, juce::Justification::centred);

    // These rows start at 70, 95 and 120, like the fields in resized; move both together.
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (xAsyncCANPanelLabel (114), 75, 70, 120, 20, juce::Justification::centredRight);
    g.drawText (xAsyncCANPanelLabel (115), 75, 95, 120, 20, juce::Justification::centredRight);
    g.drawText (xAsyncCANPanelLabel (870), 75, 120, 120, 20, juce::Justification::centredRight);
}

void XAsyncCANPanelConfigDialog::resized()
{
    const int w = getWidth(), h = getHeight();

    nameEditor.setBounds (225, 70, 200, 20);
    typeList.setBounds (225, 95, 200, 20);
    idList.setBounds (225, 120, 200, 20);
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}

void XAsyncCANPanelConfigDialog::buttonClicked (juce::Button* button)
{
    // A name still being typed is checked as if the field had been left.
    if (nameEditor.hasKeyboardFocus (true))
        xcommitName();

    if (button == &okButton)
        XendDialog (*this, C_okResult);
    else if (button == &cancelButton)
        XendDialog (*this, C_cancelResult);
}

void XAsyncCANPanelConfigDialog::comboBoxChanged (juce::ComboBox* list)
{
    if (list == &typeList)
    {
        const int id = typeList.getSelectedId();

        // Without a selection the ID is 0, which would index the table at -1.
        if (id >= 1 && id <= C_panelTypeCount)
            resourceName = C_PanelTypeResourceName[id - 1];

        return;
    }

    if (list != &idList || idList.getSelectedId() < 1)
        return;

    const int chosen = idList.getSelectedId() - 1;

    // The edited page counts too: choosing its own id again is reported as in
    // use, as the page still holds it.
    if (controller != nullptr && XisBusIDUsed (*controller, chosen))
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetText (XLITERAL_CAN_BUS_ID_ALREADY_IN_USE));
        // Puts the list back to the ID still held in canBusID, without a notification that would
        // run this method again.
        xshowCommittedID();
        return;
    }

    canBusID = (juce::uint8) chosen;
}

void XAsyncCANPanelConfigDialog::textEditorReturnKeyPressed (juce::TextEditor&)    { xcommitName(); }
void XAsyncCANPanelConfigDialog::textEditorFocusLost (juce::TextEditor&)           { xcommitName(); }
void XAsyncCANPanelConfigDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Told before the Cancel that Escape then presses: the name being typed
    // is dropped, so that Cancel has nothing to ask about.
    nameEditor.setText (committedName, false);
}

// Takes over the typed name if the controller has it free, and otherwise offers the available one.
// Without a controller any name is accepted.
void XAsyncCANPanelConfigDialog::xcommitName()
{
    // The question box takes the focus from the editor; that loss must not
    // ask a second time.
    if (checkingName)
        return;

    // Restores the flag on each way out, including the early returns below.
    const juce::ScopedValueSetter<bool> checking (checkingName, true);
    const auto typed = nameEditor.getText();

    // An unchanged name is not looked up, so a page's own name raises no question, and a focus
    // loss after Return finds nothing left to do.
    if (typed == committedName)
        return;

    const auto available = controller != nullptr ? controller->XobtainAvailableName (typed) : typed;

    if (available == typed)
    {
        committedName = typed;
        return;
    }

    if (XMessageBox::XshowYesNoMessage (XLiteral::XgetText (XLITERAL_NEW_NAME_ALREADY_IN_USE_SUGGEST) + available))
        committedName = available;

    // After Yes this shows the suggested name, after No the previous one, so the refused text does
    // not stay in the field.
    nameEditor.setText (committedName, false);
}

void XAsyncCANPanelConfigDialog::xshowCommittedID()
{
    // An ID outside the list selects item 0, which leaves the list blank.
    idList.setSelectedId (canBusID < C_busIDCount ? canBusID + 1 : 0, juce::dontSendNotification);
}
