#pragma once

#include "XDanteDeviceSetupScreen.h"

//==============================================================================
/**
    The "Dante" tab of the Dante device setup: the device's Dante name (which
    the user may change, after a confirmation, since a rename breaks the
    routes from the device), its identity, Identify and the module's soft
    reset.

    Commands go only to a Dante-capable physical device; the information
    boxes of Identify and Soft Reset say what was done, so they say it only
    when a command went out.

    The device may go while the screen shows it (the Dante view lists it
    again after a rename, or it went offline): the screen keeps what it
    shows, a button that needs the device says that it is not online, and a
    rename in progress waits, its typed name kept, for the device to return.

    Message thread only.
*/
class XDanteDeviceSetupGeneralScreen : public XDanteDeviceSetupScreen,
                                       public XDanteDetailListener,
                                       public juce::TextEditor::Listener
{
public:
    XDanteDeviceSetupGeneralScreen();
    ~XDanteDeviceSetupGeneralScreen() override = default;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standalone) override;

    /** Binds the device again; a rename in progress goes on with its typed name. */
    void XdeviceReturned (XDanteConnectionDetailDevice* returned) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { repaint(); }
    void buttonClicked (juce::Button* button) override;
    void XdanteDeviceDetailUpdatedHandler() override                    { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    /** A Dante device name: 1 to 31 letters, digits and hyphens, beginning
        and ending with a letter or digit. Returns the characters outside the
        set, in the order of the name (empty when none). */
    static juce::String XgetInvalidNameCharacters (const juce::String& name);
    static bool XisValidDeviceName (const juce::String& name);

    static constexpr int C_maxNameLength = 31;

    /** The message row of "The device is not online at the moment; nothing
        was sent. ..." */
    static constexpr int C_deviceGoneRow = 566;

    juce::TextButton identifyButton, cancelButton, modifyButton, softResetButton;
    juce::TextEditor nameEditor;

    bool XisRenaming() const noexcept       { return renaming; }

private:
    /** True when the rename command was sent, or when the device went while
        the user was asked and the rename waits for it. */
    bool xapplyNameChange();
    void xcancelNameChange();

    /** The editor open for a new name, Apply and Cancel shown; the editor
        takes the keyboard focus when focus is set. */
    void xbeginNameChange (bool focus);

    /** True, after saying so in a warning box, when a device was shown and
        has gone. */
    bool xtellWhenDeviceGone();
    void xshowEditorDisabled();
    /** Where the red "Fixed Dante Name." note goes: as wide as its text, at
        the right end of the name group. */
    juce::Rectangle<int> xfixedNameNoteBounds() const;
    juce::String xcurrentName() const;

    juce::String nameBeforeRename;      ///< what the editor showed when the rename began
    bool showName = false, showIdentity = false, showReset = false;
    bool nameEditable = false, softResetOffered = false, renaming = false;
    int nameTop = 0, identityTop = 0, resetTop = 0;
};
