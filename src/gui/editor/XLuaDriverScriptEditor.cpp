/*
 * Edits a driver's Lua script in one code pane and shows console text in a second, read-only one.
 * In edit mode a changed script goes straight into the driver's definition. In the other modes it
 * only becomes pending, and the apply button passes the text to the listeners. The editable flag
 * selects between these two ways and also decides which widgets are visible and where the script
 * pane starts. XloadScript replaces the text under the loading flag, so loading is not taken for
 * an edit.
 */
#include "XLuaDriverScriptEditor.h"

#include <base/core/XListenerList.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/lua/XLuaDriverContainer.h>

namespace
{
    void xLuaDriverScriptEditorStyle (juce::Label& label, int row, float size, juce::Justification justification)
    {
        label.setText (XTextTables::XlookupLabel (row), juce::dontSendNotification);
        label.setFont (juce::Font (size));
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setJustificationType (justification);
    }
}

XLuaDriverScriptEditor::XLuaDriverScriptEditor (XBaseContainer* c)
    : XBaseEditor (c)
{
    xLuaDriverScriptEditorStyle (title, 905, XLookAndFeel::C_fontSizeTitle, juce::Justification::centred);
    xLuaDriverScriptEditorStyle (scriptCaption, 906, XLookAndFeel::C_fontSizeLarge, juce::Justification::centredLeft);
    xLuaDriverScriptEditorStyle (consoleCaption, 907, XLookAndFeel::C_fontSizeLarge, juce::Justification::centredLeft);

    // The pane keeps references to the document and the tokeniser, so both must outlive it. The
    // console pane below gets no tokeniser and shows its text without syntax colours.
    scriptPane = std::make_unique<juce::CodeEditorComponent> (scriptDocument, &luaTokeniser);
    consolePane = std::make_unique<juce::CodeEditorComponent> (consoleDocument, nullptr);
    scriptPane->setColour (juce::CodeEditorComponent::backgroundColourId, juce::Colours::white);
    consolePane->setColour (juce::CodeEditorComponent::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    consolePane->setReadOnly (true);

    applyButton.setButtonText (XTextTables::XlookupLabel (908));
    clearButton.setButtonText (XTextTables::XlookupLabel (35));

    for (auto* button : { &applyButton, &clearButton })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::pink);
        button->addListener (this);
    }

    for (juce::Component* child : { (juce::Component*) &title, (juce::Component*) &scriptCaption, (juce::Component*) &consoleCaption,
                                    (juce::Component*) scriptPane.get(), (juce::Component*) consolePane.get(),
                                    (juce::Component*) &applyButton, (juce::Component*) &clearButton })
        addAndMakeVisible (child);

    scriptDocument.addListener (this);
    scriptPane->setEnabled (editable);
    consolePane->setEnabled (false);
    backgroundColour = XGUIConstant::C_editorColour;
    applyPending = modifiedDuringTesting = loading = false;

    if (auto* driver = dynamic_cast<XLuaDriverContainer*> (modelContainer))
        XloadScript (driver->definition.XgetScript());

    xupdateEditableState();
}

XLuaDriverScriptEditor::~XLuaDriverScriptEditor()
{
    scriptDocument.removeListener (this);
    listeners.clear();

    // The panes go before the documents they show.
    scriptPane.reset();
    consolePane.reset();
}

void XLuaDriverScriptEditor::XloadScript (const juce::String& text)
{
    // replaceAllContent notifies the document's listeners before it returns, so the flag has to be
    // set around the call and can be cleared right after it.
    loading = true;
    scriptDocument.replaceAllContent (text);
    loading = false;
}

void XLuaDriverScriptEditor::XaddScriptEditorListener (XLuaDriverScriptEditorListener* listener)
{
    XaddListenerOnce (listeners, listener);
}

void XLuaDriverScriptEditor::XremoveScriptEditorListener (XLuaDriverScriptEditorListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

//==============================================================================
void XLuaDriverScriptEditor::XsetGUIContainerMode (KavrelGUIOperatingMode mode)
{
    XBaseEditor::XsetGUIContainerMode (mode);
    editable = mode == XGUI_MODE_EDIT;
    modifiedDuringTesting = false;
    xupdateEditableState();
}

void XLuaDriverScriptEditor::XshowConsoleText (const juce::String& text)
{
    consoleDocument.replaceAllContent (text);
    consolePane->scrollToLine (juce::jmax (0, consoleDocument.getNumLines() - consolePane->getNumLinesOnScreen()));
}

void XLuaDriverScriptEditor::xupdateEditableState()
{
    // The script stays open for typing in both modes; the mode decides only where a change goes.
    // The apply button is therefore hidden in edit mode, where xscriptChanged stores the text
    // itself.
    scriptPane->setEnabled (true);
    scriptPane->setColour (juce::CodeEditorComponent::backgroundColourId, juce::Colours::white);
    applyButton.setVisible (! editable);
    applyButton.setEnabled (applyPending);
    consolePane->setColour (juce::CodeEditorComponent::backgroundColourId, XGUIConstant::C_fieldDisabledColour);

    for (juce::Component* c : { (juce::Component*) consolePane.get(), (juce::Component*) &consoleCaption, (juce::Component*) &clearButton })
        c->setVisible (! editable);

    clearButton.setEnabled (! editable);
    // The script pane starts higher when the console is hidden, so a change of mode needs a new
    // layout even though the editor's size is the same.
    resized();
}

void XLuaDriverScriptEditor::xscriptChanged()
{
    auto* driver = dynamic_cast<XLuaDriverContainer*> (modelContainer);

    if (loading || driver == nullptr)
        return;

    if (editable)
    {
        auto text = scriptDocument.getAllContent();

        // Text equal to the stored script is not written, so it does not mark the parents as
        // modified.
        if (text != driver->definition.XgetScript())
        {
            driver->definition.XsetScript (text);
            driver->XpropagateParentModifiedState (true);
        }
    }
    else
    {
        // The definition is left untouched here; the new text stays in the document until the
        // apply button hands it on.
        applyPending = true;
        modifiedDuringTesting = true;
        applyButton.setEnabled (true);
    }
}

void XLuaDriverScriptEditor::buttonClicked (juce::Button* button)
{
    if (button == &applyButton)
    {
        if (! applyPending)
            return;

        // Cleared before the listeners run. If one of them causes another script change,
        // xscriptChanged can set the flag again and it is not lost afterwards.
        applyPending = false;
        applyButton.setEnabled (false);

        if (! editable)
        {
            auto text = scriptDocument.getAllContent();
            // The lambda holds text by reference to a local, so it is valid only during these
            // calls; a listener that needs it longer must copy it.
            XcallListenersLastFirst (listeners, [&text] (XLuaDriverScriptEditorListener& l) { l.XscriptApplied (text); });
        }
    }
    else if (button == &clearButton)
    {
        if (! editable && ! listeners.isEmpty())
            XcallListenersLastFirst (listeners, [] (XLuaDriverScriptEditorListener& l) { l.XconsoleLogClear(); });
    }
}

//==============================================================================
void XLuaDriverScriptEditor::paint (juce::Graphics& g)
{
    XBaseEditor::paint (g);
}

void XLuaDriverScriptEditor::resized()
{
    const int w = getWidth();
    // Outside edit mode the console block takes the space above: caption at 30, pane from 55 to
    // 355, then 15 pixels of gap before the script caption at 370.
    const int t = editable ? 30 : 370;

    title.setBounds (10, 10, contentWidth - 20, 20);

    if (! editable)
    {
        consoleCaption.setBounds (10, 30, contentWidth - 20, 20);
        clearButton.setBounds (w - 80, 30, 70, 20);
        consolePane->setBounds (10, 55, w - 20, 300);
    }

    scriptCaption.setBounds (10, t, 120, 20);
    applyButton.setBounds (140, t, 70, 20);
    // The pane starts at t + 25 and ends 10 pixels above the content's lower edge in both modes.
    // With a contentHeight of 800 it runs from 55 to 790 in edit mode and from 395 to 790
    // otherwise.
    scriptPane->setBounds (10, t + 25, w - 20, contentHeight - t - 35);
}
