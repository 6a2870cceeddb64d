#pragma once

#include "XBaseEditor.h"

#include <memory>
#include <vector>

class XLuaDriverContainer;

//==============================================================================
/**
    The form of a Lua driver's header: identity, description, the counts of
    device inputs and outputs, and the list of device-specific parameters.

    Every accepted change goes straight into the container's definition and
    marks the container modified; saving is the panel's and the console's
    business. Texts are taken on Return and on loss of focus; Escape puts the
    stored value back. Editable in design mode only.

    Message thread only.
*/
class XLuaDriverEditor : public XBaseEditor,
                         public juce::ComboBox::Listener,
                         public juce::TextEditor::Listener
{
public:
    explicit XLuaDriverEditor (XBaseContainer* container);
    ~XLuaDriverEditor() override;

    void XsetGUIContainerMode (KavrelGUIOperatingMode mode) override;

    /** Shows the container's values and keeps one row of widgets per parameter. */
    void XupdateUIWithContainer();

    /** Applies the text of one editor (Return, loss of focus). */
    void xacceptTextEditorChange (juce::TextEditor& editor);

    /** Enables or disables every input widget as the editable flag says. */
    void xupdateEditableState();

    /** The content height the form needs for count parameters (see the panel). */
    static int XgetContentHeightFor (int visibleHeight, int parameterCount) noexcept;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override    { xacceptTextEditorChange (editor); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override           { XupdateUIWithContainer(); }
    void textEditorFocusLost (juce::TextEditor& editor) override           { xacceptTextEditorChange (editor); }

    //==============================================================================
    enum XHeaderField { XNAME, XDESCRIPTION, XMANUFACTURER, XDEVICE_TYPE, XVERSION, XAUTHOR, XHEADER_FIELDS };

    bool editable = true;
    int contentWidth = 600, contentHeight = 800;
    int visibleWidth = 600, visibleHeight = 800;

    juce::Label title;
    juce::Label captions[16];
    juce::Label driverIDValue;
    juce::TextEditor headerEditors[XHEADER_FIELDS];
    juce::Label dateValues[2];
    juce::ComboBox countBoxes[4];
    juce::Label parametersTitle;
    juce::TextButton addButton;
    int shownParameterCount = 0;

    struct XParameterRow
    {
        juce::Label number;
        juce::TextEditor name;
        juce::TextEditor defaultValue;
        juce::ComboBox type;
        juce::TextButton deleteButton;
    };

    std::vector<std::unique_ptr<XParameterRow>> rows;
    bool accepting = false;

    /** Data types offered for a parameter; the item id is the type + 1. */
    static constexpr int C_parameterTypes[4] = { 1, 10, 11, 12 };

private:
    XLuaDriverContainer* xdriver() const;
    int xleftMargin() const noexcept;
    void xmarkChanged (bool sendChange);
    void xacceptHeaderText (int field, juce::String text);
    void xbuildRow (XParameterRow& row);
    void xparametersChanged();

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverEditor)
};
