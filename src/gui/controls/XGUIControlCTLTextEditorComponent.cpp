#include "XGUIControlCTLTextEditorComponent.h"

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTooltips.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <model/widgets/XControlTextBoxComponent.h>

namespace
{
    const juce::Colour xGUIControlCTLTextEditorIdle (0xFFD3D3D3);     // light grey
    const juce::Colour xGUIControlCTLTextEditorPending (0xFFFFC0CB);  // pink
    const char* const xGUIControlCTLTextEditorPattern = "*.lua";
}

XGUIControlCTLTextEditorComponent::XGUIControlCTLTextEditorComponent (XComponent* editorModel)
    : XGUIControlComponent (editorModel)
{
    document.addListener (this);
    xsetMinimumSize (200, 200);
}

XGUIControlCTLTextEditorComponent::~XGUIControlCTLTextEditorComponent()
{
    document.removeListener (this);
    editor.reset();
}

XControlCTLTextEditorComponent* XGUIControlCTLTextEditorComponent::xgetEditorModel() const
{
    return dynamic_cast<XControlCTLTextEditorComponent*> (model);
}

void XGUIControlCTLTextEditorComponent::xsetSubmitIdle()
{
    pending = false;
    submitButton.setEnabled (false);
    submitButton.setColour (juce::TextButton::buttonColourId, xGUIControlCTLTextEditorIdle);
}

//==============================================================================
void XGUIControlCTLTextEditorComponent::XinstantiateGUIChildObject()
{
    editor.reset();
    editor = std::make_unique<juce::CodeEditorComponent> (document, nullptr);
    editor->setEnabled (! inactive);
    addAndMakeVisible (*editor);

    submitButton.setButtonText ("Submit");
    submitButton.removeListener (this);
    submitButton.addListener (this);
    xsetSubmitIdle();
    submitButton.setTooltip (XTooltips::XgetText (XTOOLTIP_DURING_ONLINE_MODE_SUBMIT_BUTTON_WILL));
    addAndMakeVisible (submitButton);

    loadButton.setButtonText ("Load script from file...");
    saveButton.setButtonText ("Save script to file...");

    for (auto* b : { &loadButton, &saveButton })
    {
        b->removeListener (this);
        b->addListener (this);
        addAndMakeVisible (b);
    }

    XGUIControlComponent::XinstantiateGUIChildObject();
}

void XGUIControlCTLTextEditorComponent::xtakeModelValue()
{
    auto* model = xgetEditorModel();

    if (model == nullptr)
        return;

    const auto text = XControlCTLTextEditorComponent::XtextForDisplay (model->dspValue.toString());

    // The model's echo of what the user just typed changes nothing, and
    // replacing the document would lose the caret and the undo history.
    if (text != document.getAllContent())
    {
        const juce::ScopedValueSetter<bool> replacing (replacingFromModel, true);
        document.replaceAllContent (text);
    }

    xsetSubmitIdle();
}

void XGUIControlCTLTextEditorComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();

    auto* model = xgetEditorModel();

    if (model == nullptr)
        return;

    if (editor != nullptr)
        editor->setEnabled (! inactive);

    xtakeModelValue();
    fileButtons = model->loadFromFile;
    loadButton.setVisible (fileButtons && ! inactive);
    submitButton.setVisible (! inactive);
    saveButton.setVisible (true);
    resized();
    repaint();
}

void XGUIControlCTLTextEditorComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    xtakeModelValue();
}

//==============================================================================
void XGUIControlCTLTextEditorComponent::codeDocumentTextInserted (const juce::String&, int)
{
    xdocumentChanged();
}

void XGUIControlCTLTextEditorComponent::codeDocumentTextDeleted (int, int)
{
    xdocumentChanged();
}

void XGUIControlCTLTextEditorComponent::xdocumentChanged()
{
    auto* model = xgetEditorModel();

    if (model == nullptr || replacingFromModel)
        return;

    if (model->valuePathMode == 1)
    {
        if (! pending)
        {
            pending = true;
            submitButton.setEnabled (true);
            submitButton.setColour (juce::TextButton::buttonColourId, xGUIControlCTLTextEditorPending);
        }

        return;
    }

    auto text = XControlCTLTextEditorComponent::XtextForSubmit (document.getAllContent());
    model->XupdateNetworkDSPValue (text);
    xsetSubmitIdle();
}

void XGUIControlCTLTextEditorComponent::buttonClicked (juce::Button* button)
{
    auto* model = xgetEditorModel();

    if (model == nullptr)
        return;

    if (button == &submitButton)
    {
        auto text = XControlCTLTextEditorComponent::XtextForSubmit (document.getAllContent());
        model->XupdateNetworkDSPValue (text);
        xsetSubmitIdle();
    }
    else if (button == &loadButton)
    {
        xload();
    }
    else if (button == &saveButton)
    {
        xsave();
    }
}

void XGUIControlCTLTextEditorComponent::xload()
{
    juce::File chosen;

    if (! XFileSelectionBox::XchooseFromBrowseFolder (XLabelText::XgetText (XLABEL_SELECT_LUA_SCRIPT_FILE),
                                                      xGUIControlCTLTextEditorPattern, false, chosen))
        return;

    juce::String text, error;

    // Refusals (missing, too large, not text) are logged by the reader; an
    // empty file changes nothing either.
    if (! XControlCTLTextEditorComponent::XloadScriptFile (chosen, text, error) || text.isEmpty())
        return;

    // Not from the model: the listener stores it offline or marks it pending online.
    document.replaceAllContent (text);
}

bool XGUIControlCTLTextEditorComponent::XsaveScript (const juce::File& file, const juce::String& text)
{
    // A folder the chooser named but that is not there is not made.
    if (! file.getParentDirectory().isDirectory())
        return false;

    return XreplaceFileThroughTemporary (file, false, [&text] (juce::OutputStream& out)
    {
        return out.writeText (text, false, false, nullptr);
    }) == XFileReplacement::done;
}

void XGUIControlCTLTextEditorComponent::xsave()
{
    auto& settings = XSystemSetting::XgetSettings();
    juce::File chosen;

    if (! XFileSelectionBox::XgetFileChooser().XbrowseForFileToSave (XLabelText::XgetText (XLABEL_SELECT_THE_FILE_TO_SAVE_THE_787),
                                                                     settings.lastBrowseFolder, xGUIControlCTLTextEditorPattern, chosen)
        || chosen.getFullPathName().isEmpty())
        return;

    settings.lastBrowseFolder = chosen.getParentDirectory();

    if (! XsaveScript (chosen, document.getAllContent()))
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIControlCTLTextEditorComponent::xsave: cannot write " + chosen.getFullPathName());
        XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_CANNOT_SAVE_THE_SCRIPT_TO) + chosen.getFullPathName());
    }
}

//==============================================================================
void XGUIControlCTLTextEditorComponent::resized()
{
    XGUIControlComponent::resized();

    const int w = getWidth(), h = getHeight();

    if (editor != nullptr)
    {
        if (inactive)
            editor->setBounds (2, 2, w - 4, h - 5);
        else
            editor->setBounds (2, 37, w - 4, h - 39);
    }

    if (fileButtons)
    {
        submitButton.setBounds (5, 2, 130, 30);
        loadButton.setBounds (140, 2, 130, 30);
        saveButton.setBounds (275, 2, 130, 30);
    }
}

void XGUIControlCTLTextEditorComponent::paint (juce::Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);
}
