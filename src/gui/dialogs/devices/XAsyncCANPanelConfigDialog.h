#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

class XCANControllerContainer;
class XControlPanelCANContainer;

//==============================================================================
/**
    Names a CAN-bus panel page and chooses its panel type and CAN bus id, for a
    new page of a CAN controller or for one of its pages.

    The paged editor calls XsetupDialog, shows the dialog and, on "Ok" (result
    0), reads the committed name, panel resource and id with XgetResult.
    "Cancel" ends it with 1 and leaves the results as committed; Escape
    presses it wherever the keyboard is, in the name after dropping the name
    being typed. A window closed through its title bar
    (XModalDialog::C_dismissedResult) counts as "Cancel" for the caller,
    which acts on result 0 only.

    One per process, kept until shut-down; message thread only. The controller
    and the page are not owned and must outlive the showing.
*/
class XAsyncCANPanelConfigDialog : public XBaseDialog,
                                   public juce::Component,
                                   public juce::Button::Listener,
                                   public juce::TextEditor::Listener,
                                   public juce::ComboBox::Listener
{
public:
    XAsyncCANPanelConfigDialog();
    ~XAsyncCANPanelConfigDialog() override;

    static XAsyncCANPanelConfigDialog* XgetInstance();
    static void XdeleteInstance();

    /** With a page: its name without the id suffix, its type (list disabled),
        resource and id; name is not read. Without one: name, the first type,
        and the lowest id no page of controller uses (99 when all sixteen are
        taken, which the id list shows as no item). */
    void XsetupDialog (XCANControllerContainer* controller, XControlPanelCANContainer* page, juce::String& name);

    /** The three committed results. */
    void XgetResult (juce::String& name, juce::String& resourceName, juce::uint8& canBusID) const;

    /** The id a controller with every id taken gives a new page. */
    static constexpr juce::uint8 C_noFreeBusID = 99;
    static constexpr int C_busIDCount = 16;
    static constexpr int C_panelTypeCount = 3;
    static constexpr int C_okResult = 0;
    static constexpr int C_cancelResult = 1;

    static const char* const C_PanelTypeName[C_panelTypeCount];
    static const char* const C_PanelTypeResourceName[C_panelTypeCount];

    /** The lowest bus id no CAN page of controller uses, or C_noFreeBusID. */
    static juce::uint8 XfindFreeBusID (const XCANControllerContainer& controller);

    /** The paged editor's check before it offers a new page: when all
        sixteen ids of controller are taken, shows the warning "Reached
        maximum number of CAN devices : 16" and returns false. */
    static bool XcheckFreeBusIDForNewPage (const XCANControllerContainer& controller);

    /** True when a CAN page of controller has id. */
    static bool XisBusIDUsed (const XCANControllerContainer& controller, int id);

    XCANControllerContainer* controller = nullptr;
    XControlPanelCANContainer* page = nullptr;

    juce::String committedName;
    juce::String resourceName;
    juce::uint8 canBusID = 0;

    juce::TextEditor nameEditor;
    juce::ComboBox typeList, idList;
    juce::TextButton okButton, cancelButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void xcommitName();
    void xshowCommittedID();

    bool checkingName = false;

    JUCE_DECLARE_NON_COPYABLE (XAsyncCANPanelConfigDialog)
};
