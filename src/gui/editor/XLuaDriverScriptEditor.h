#pragma once

#include "XBaseEditor.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

//==============================================================================
/** Told by the script editor of the user's requests in testing mode. */
class XLuaDriverScriptEditorListener
{
public:
    virtual ~XLuaDriverScriptEditorListener() = default;

    /** The user applied this script text in testing mode. */
    virtual void XscriptApplied (juce::String& script) = 0;

    /** The user asked to clear the console log. */
    virtual void XconsoleLogClear() = 0;
};

//==============================================================================
/**
    The text editor of a Lua driver's script, with Lua syntax colouring.

    Design mode: every change of the text is written into the container at
    once. Testing mode: changes stay in the editor until "Apply Script" hands
    the whole text to the listeners (the panel restarts the running driver
    with it); a read-only console pane above shows the running driver's
    console log, which the panel writes, with a "Clear" button.

    Message thread only.
*/
class XLuaDriverScriptEditor : public XBaseEditor,
                               public juce::CodeDocument::Listener
{
public:
    explicit XLuaDriverScriptEditor (XBaseContainer* container);
    ~XLuaDriverScriptEditor() override;

    void XsetGUIContainerMode (KavrelGUIOperatingMode mode) override;

    /** Shows or hides the testing widgets and lays the editor out again. */
    void xupdateEditableState();

    /** Replaces the script text without treating it as the user's change. */
    void XloadScript (const juce::String& text);

    /** Shows the running driver's whole console text, scrolled to its newest
        line: the pane takes no input, so nobody can scroll it back by hand. */
    void XshowConsoleText (const juce::String& text);

    void XaddScriptEditorListener (XLuaDriverScriptEditorListener* listener);
    void XremoveScriptEditorListener (XLuaDriverScriptEditorListener* listener);

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void codeDocumentTextInserted (const juce::String&, int) override   { xscriptChanged(); }
    void codeDocumentTextDeleted (int, int) override                    { xscriptChanged(); }

    //==============================================================================
    bool editable = true;
    int contentWidth = 600, contentHeight = 800;
    int visibleWidth = 600, visibleHeight = 800;

    juce::Label title;
    juce::Label scriptCaption;
    juce::Label consoleCaption;
    juce::LuaTokeniser luaTokeniser;
    juce::CodeDocument scriptDocument;
    juce::CodeDocument consoleDocument;
    std::unique_ptr<juce::CodeEditorComponent> scriptPane;
    std::unique_ptr<juce::CodeEditorComponent> consolePane;
    juce::TextButton applyButton;
    juce::TextButton clearButton;
    bool applyPending = false;
    bool modifiedDuringTesting = false;
    bool loading = false;
    juce::Array<XLuaDriverScriptEditorListener*> listeners;     ///< not owned

private:
    void xscriptChanged();

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverScriptEditor)
};
