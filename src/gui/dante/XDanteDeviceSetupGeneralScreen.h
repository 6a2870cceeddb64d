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

    juce::TextButton identifyButton, cancelButton, modifyButton, softResetButton;
    juce::TextEditor nameEditor;

    bool XisRenaming() const noexcept       { return renaming; }

private:
    /** True when the rename command was sent. */
    bool xapplyNameChange();
    void xcancelNameChange();
    void xshowEditorDisabled();
    /** Where the red "Fixed Dante Name." note goes: as wide as its text, at
        the right end of the name group. */
    juce::Rectangle<int> xfixedNameNoteBounds() const;
    juce::String xcurrentName() const;

    bool showName = false, showIdentity = false, showReset = false;
    bool nameEditable = false, softResetOffered = false, renaming = false;
    int nameTop = 0, identityTop = 0, resetTop = 0;
};
