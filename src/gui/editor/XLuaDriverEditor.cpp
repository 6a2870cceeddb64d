/*
 * Shows the definition held by a Lua driver container as a form and writes each accepted edit back
 * into it. Input arrives through the listener callbacks, is compared with the stored value,
 * stored, and reported through xmarkChanged or the container's own setters. XupdateUIWithContainer
 * carries the data the other way and keeps the parameter rows in step with the definition's
 * parameter list. Widgets are refreshed without notifications, so showing a value does not count
 * as an edit. The accepting flag keeps a text edit from being handled a second time while the
 * first is still in progress.
 */
#include "XLuaDriverEditor.h"

#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/lua/XLuaDriverContainer.h>

namespace
{
    /** Label rows: the nine header captions, the three column captions, the four count captions. */
    const int xLuaDriverEditorCaptionRows[16] = { 910, 188, 405, 24, 912, 911, 401, 935, 936, 114, 914, 915, 122, 123, 900, 926 };

    /** The y of each header caption, then of each count caption. */
    const int xLuaDriverEditorHeaderY[9] = { 40, 65, 90, 115, 140, 165, 190, 215, 240 };
    const int xLuaDriverEditorCountY[4] = { 290, 315, 340, 365 };

    const char* const xLuaDriverEditorTypeTexts[4] = { "Binary (Hex - 'ff ff')", "Numeric", "Boolean (0/1)", "String" };

    const juce::String xLuaDriverEditorNameQuestion ("Detected duplicated Lua Device name.\n\nDo you want to use the following suggested name instead.\n\n    - ");
    const juce::String xLuaDriverEditorDescriptionQuestion ("Detected duplicated Lua Device description.\n\nDo you want to use the following suggested description instead.\n\n    - ");

    // Row i stands at 460 + 25 * i, so the third row is at 510. XgetContentHeightFor and resized
    // both use these two values and must agree, or the last rows fall outside the form.
    constexpr int xLuaDriverEditorFirstRowY = 460;
    constexpr int xLuaDriverEditorRowStep = 25;

    void xLuaDriverEditorStyleLabel (juce::Label& label, float size, juce::Justification justification)
    {
        label.setFont (juce::Font (size));
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setJustificationType (justification);
    }
}

// Before C++17 a static constexpr array that is indexed at run time needs this definition outside
// the class to link; from C++17 on it is redundant but still allowed.
constexpr int XLuaDriverEditor::C_parameterTypes[4];

//==============================================================================
XLuaDriverEditor::XLuaDriverEditor (XBaseContainer* c)
    : XBaseEditor (c)
{
    const auto large = XLookAndFeel::C_fontSizeLarge;

    title.setText (XTextTables::XlookupLabel (909), juce::dontSendNotification);
    xLuaDriverEditorStyleLabel (title, XLookAndFeel::C_fontSizeTitle, juce::Justification::centred);
    addAndMakeVisible (title);

    for (int i = 0; i < 16; ++i)
    {
        captions[i].setText (XTextTables::XlookupLabel (xLuaDriverEditorCaptionRows[i]), juce::dontSendNotification);
        // Captions 9 to 11 head the parameter columns and align left with the fields under them.
        // The others stand to the left of a value and align right, towards it.
        xLuaDriverEditorStyleLabel (captions[i], large, i >= 9 && i < 12 ? juce::Justification::centredLeft
                                                                         : juce::Justification::centredRight);
        addAndMakeVisible (captions[i]);
    }

    for (auto* label : { &driverIDValue, &dateValues[0], &dateValues[1] })
    {
        xLuaDriverEditorStyleLabel (*label, large, juce::Justification::centredLeft);
        addAndMakeVisible (label);
    }

    for (auto& editor : headerEditors)
    {
        editor.setFont (juce::Font (large));
        editor.addListener (this);
        addAndMakeVisible (editor);
    }

    for (auto& box : countBoxes)
    {
        // A combo box uses id 0 for "nothing selected", so each count is stored under id count +
        // 1: 0 has id 1 and 31 has id 32. Code that reads or sets these boxes has to apply the
        // same shift.
        for (int count = 0; count <= 31; ++count)
            box.addItem (juce::String (count), count + 1);

        box.setSelectedId (1, juce::dontSendNotification);
        box.addListener (this);
        addAndMakeVisible (box);
    }

    parametersTitle.setText (XTextTables::XlookupLabel (913), juce::dontSendNotification);
    xLuaDriverEditorStyleLabel (parametersTitle, XLookAndFeel::C_fontSizeTitle, juce::Justification::centred);
    addAndMakeVisible (parametersTitle);

    addButton.setButtonText (XTextTables::XlookupLabel (916));
    addButton.addListener (this);
    addAndMakeVisible (addButton);

    backgroundColour = XGUIConstant::C_editorColour;
    accepting = false;
    // No parameter rows exist yet at this point. The next call builds them, and xbuildRow gives
    // each one the editable state itself.
    xupdateEditableState();
    XupdateUIWithContainer();
}

XLuaDriverEditor::~XLuaDriverEditor()
{
    // The row widgets are children of this editor and name it as their listener, so they are
    // destroyed while it is still complete.
    rows.clear();
}

XLuaDriverContainer* XLuaDriverEditor::xdriver() const
{
    return dynamic_cast<XLuaDriverContainer*> (modelContainer);
}

int XLuaDriverEditor::xleftMargin() const noexcept
{
    // Centres a form 600 pixels wide: a width of 1000 gives a margin of 200 on each side. At 600
    // or less the margin is a fixed 10. paint and resized both take their left edge from here,
    // which keeps the frames around the widgets.
    return getWidth() > 600 ? (getWidth() - 600) / 2 : 10;
}

// The form fills the visible area and is at least 800 high. With 20 parameters and 700 visible the
// result is 460 + 500 + 20 = 980; the last row then ends at 955. With 12 parameters the sum is
// 780, so 800 applies.
int XLuaDriverEditor::XgetContentHeightFor (int visibleHeight, int parameterCount) noexcept
{
    // Rows start at 460: the last one must stay inside the form.
    return juce::jmax (visibleHeight, 800, 25 * parameterCount + 280,
                       xLuaDriverEditorFirstRowY + xLuaDriverEditorRowStep * parameterCount + 20);
}

//==============================================================================
void XLuaDriverEditor::XsetGUIContainerMode (KavrelGUIOperatingMode mode)
{
    XBaseEditor::XsetGUIContainerMode (mode);
    editable = mode == XGUI_MODE_EDIT;
    xupdateEditableState();
}

// Reaches only the rows that exist now. A row added later gets the same settings in xbuildRow, so
// a change to the look of a disabled field has to be made in both places.
void XLuaDriverEditor::xupdateEditableState()
{
    auto setEditor = [this] (juce::TextEditor& editor)
    {
        editor.setEnabled (editable);
        editor.setReadOnly (! editable);
        editor.setColour (juce::TextEditor::backgroundColourId, editable ? juce::Colours::white : XGUIConstant::C_fieldDisabledColour);
        editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    };

    for (auto& editor : headerEditors)
        setEditor (editor);

    for (auto& box : countBoxes)
        box.setEnabled (editable);

    addButton.setEnabled (editable);

    for (auto& row : rows)
    {
        setEditor (row->name);
        setEditor (row->defaultValue);
        row->type.setEnabled (editable);
        row->deleteButton.setEnabled (editable);
    }
}

//==============================================================================
void XLuaDriverEditor::XupdateUIWithContainer()
{
    auto* driver = xdriver();

    if (driver == nullptr)
        return;

    const auto& d = driver->definition;
    driverIDValue.setText (juce::String (d.XgetDefinitionID()), juce::dontSendNotification);

    // The order must follow XHeaderField, because the index into this array is also the index into
    // headerEditors and the field number in xacceptHeaderText. XDEVICE_TYPE shows the definition's
    // second category.
    const juce::String* texts[XHEADER_FIELDS] = { &d.XgetName(), &d.XgetDescription(), &d.XgetManufacturer(),
                                                  &d.XgetCategory2(), &d.XgetVersion(), &d.XgetAuthor() };

    for (int i = 0; i < XHEADER_FIELDS; ++i)
        headerEditors[i].setText (*texts[i], juce::dontSendNotification);

    dateValues[0].setText (d.XgetCreationDate(), juce::dontSendNotification);
    dateValues[1].setText (d.XgetModificationDate(), juce::dontSendNotification);

    for (int i = 0; i < 4; ++i)
        countBoxes[i].setSelectedId ((int) d.XgetIOCount (i) + 1, juce::dontSendNotification);

    const auto& parameters = d.XgetDeviceParameters();
    // The previous count is kept to decide on a new layout below. New rows have no bounds until
    // resized has run, while an unchanged number of rows can keep the bounds it has.
    const int before = shownParameterCount;
    shownParameterCount = parameters.size();

    for (int i = 0; i < parameters.size(); ++i)
    {
        // Existing rows are reused from the top and at most one is added per pass. After the
        // second of five parameters is removed, the first four rows are refilled and the fifth is
        // dropped by the loop below.
        if (i >= (int) rows.size())
        {
            rows.push_back (std::make_unique<XParameterRow>());
            xbuildRow (*rows.back());
        }

        auto& row = *rows[(size_t) i];
        const auto& parameter = parameters.getReference (i);
        row.number.setText (juce::String (i + 1), juce::dontSendNotification);
        row.name.setText (parameter.name, juce::dontSendNotification);
        row.defaultValue.setText (parameter.defaultValue, juce::dontSendNotification);
        row.type.setSelectedId (parameter.dataType + 1, juce::dontSendNotification);

        // A stored type that is not on offer has no item: type 5 would need id 6, but the ids are
        // 2, 11, 12 and 13. The box then reads back 0 and is cleared to show no choice; the stored
        // type stays as it is.
        if (row.type.getSelectedId() != parameter.dataType + 1)
            row.type.setSelectedId (0, juce::dontSendNotification);
    }

    while ((int) rows.size() > parameters.size())
        rows.pop_back();

    if (before != shownParameterCount)
        resized();

    repaint();
}

void XLuaDriverEditor::xbuildRow (XParameterRow& row)
{
    xLuaDriverEditorStyleLabel (row.number, XLookAndFeel::C_fontSizeLarge, juce::Justification::centredRight);

    for (auto* editor : { &row.name, &row.defaultValue })
    {
        editor->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        editor->addListener (this);
    }

    for (int i = 0; i < 4; ++i)
        row.type.addItem (xLuaDriverEditorTypeTexts[i], C_parameterTypes[i] + 1);

    row.type.addListener (this);
    row.deleteButton.setButtonText (XTextTables::XlookupLabel (89));
    row.deleteButton.setColour (juce::TextButton::buttonColourId, juce::Colours::pink);
    row.deleteButton.addListener (this);

    // The casts give the list a single element type; without them the range-for could not deduce
    // one from these different widget classes.
    for (juce::Component* c : { (juce::Component*) &row.number, (juce::Component*) &row.name, (juce::Component*) &row.defaultValue,
                                (juce::Component*) &row.type, (juce::Component*) &row.deleteButton })
        addAndMakeVisible (c);

    const bool on = editable;
    for (auto* editor : { &row.name, &row.defaultValue })
    {
        editor->setEnabled (on);
        editor->setReadOnly (! on);
        editor->setColour (juce::TextEditor::backgroundColourId, on ? juce::Colours::white : XGUIConstant::C_fieldDisabledColour);
        editor->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    }

    row.type.setEnabled (on);
    row.deleteButton.setEnabled (on);
}

//==============================================================================
void XLuaDriverEditor::xmarkChanged (bool sendChange)
{
    // Callers must have checked that the container is a driver, since the pointer is used
    // unchecked. Header and count edits pass false and only propagate the modified state.
    // Parameter edits pass true, which also sets the driver's own flag and broadcasts a change
    // message.
    auto* driver = xdriver();
    driver->XpropagateParentModifiedState (true);

    if (sendChange)
    {
        driver->XsetModifiedFlag (true);
        driver->sendChangeMessage();
    }
}

void XLuaDriverEditor::xacceptTextEditorChange (juce::TextEditor& editor)
{
    // The question boxes opened further down can take the keyboard focus from the editor, and its
    // focus-lost callback leads back here. The flag makes that nested call return at once, so the
    // same text is not handled or asked about twice.
    if (accepting || xdriver() == nullptr)
        return;

    accepting = true;
    const auto text = editor.getText();

    for (int field = 0; field < XHEADER_FIELDS; ++field)
        if (&editor == &headerEditors[field])
            xacceptHeaderText (field, text);

    auto& d = xdriver()->definition;

    // The index has to be valid in the shown rows as well as in the stored list, so all three
    // sizes bound it.
    for (int i = 0; i < shownParameterCount && i < (int) rows.size() && i < d.XgetDeviceParameters().size(); ++i)
    {
        // This is a copy, and stored points into it. The edit reaches the definition only through
        // XsetDeviceParameters.
        auto parameters = d.XgetDeviceParameters();
        auto& parameter = parameters.getReference (i);
        auto* stored = &editor == &rows[(size_t) i]->name ? &parameter.name
                     : &editor == &rows[(size_t) i]->defaultValue ? &parameter.defaultValue : nullptr;

        if (stored != nullptr && *stored != text)
        {
            *stored = text;
            d.XsetDeviceParameters (parameters);
            xmarkChanged (true);
        }
    }

    // Runs after a refusal too: the editor then falls back to the stored value, and after an
    // accepted suggestion it shows the suggested text instead of the typed one.
    XupdateUIWithContainer();
    accepting = false;
}

void XLuaDriverEditor::xacceptHeaderText (int field, juce::String text)
{
    auto* driver = xdriver();
    auto& d = driver->definition;

    switch (field)
    {
        case XNAME:
            // The comparison with the current name comes first, so leaving the field unchanged
            // raises no question. On a clash, text is replaced by the suggestion before the user
            // is asked; a "no" returns with nothing stored.
            if (text != d.XgetName() && XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed (text))
            {
                text = XDefinitionLibraryManager::XgenerateLuaDriverName (text);

                if (! XMessageBox::XshowYesNoMessage (xLuaDriverEditorNameQuestion + text))
                    return;
            }

            // Compared again because text may be the suggestion by now. Nothing is marked as
            // modified when it equals the stored name.
            if (text != d.XgetName())
            {
                d.XsetName (text);
                xmarkChanged (false);
            }
            break;

        case XDESCRIPTION:
            if (text == d.XgetDescription())
                break;

            if (XLuaDeviceDriverDefinition::C_descriptionChecker.XisNameUsed (text))
            {
                text = XDefinitionLibraryManager::XgenerateLuaDriverDescription (text);

                if (! XMessageBox::XshowYesNoMessage (xLuaDriverEditorDescriptionQuestion + text))
                    return;
            }

            driver->XsetDriverDescription (text);
            break;

        case XMANUFACTURER:
            if (text != d.XgetManufacturer())
            {
                d.XsetManufacturer (text);
                xmarkChanged (false);
            }

            // The manufacturer also serves as the first category. It is compared on its own, so a
            // category that differs is brought into line even if the manufacturer itself did not
            // change.
            if (text != d.XgetCategory1())
            {
                d.XsetCategory1 (text);
                xmarkChanged (false);
            }
            break;

        case XVERSION:      driver->XsetDriverVersion (text); break;
        case XDEVICE_TYPE:  driver->XsetDriverCat2 (text); break;
        case XAUTHOR:       driver->XsetDriverAuthor (text); break;
        default:            break;
    }
}

void XLuaDriverEditor::comboBoxChanged (juce::ComboBox* box)
{
    auto* driver = xdriver();

    if (driver == nullptr)
        return;

    auto& d = driver->definition;

    for (int i = 0; i < 4; ++i)
    {
        if (box != &countBoxes[i])
            continue;

        const int count = box->getSelectedId() - 1;

        // A cleared box has id 0, which gives -1 here and is ignored. Choosing the stored count
        // again does not mark the driver as modified.
        if (count < 0 || count == (int) d.XgetIOCount (i))
            return;

        d.XsetIOCount (i, (juce::uint16) count);

        // Must follow XsetIOCount, because both counts are read back from the definition. If
        // counts 2 and 3 are 0 and 4, the map is on; setting the 4 to 0 turns it off.
        if (i >= 2)
            d.XsetConfigurationMap (d.XgetIOCount (2) != 0 || d.XgetIOCount (3) != 0);

        xmarkChanged (false);
        return;
    }

    for (int i = 0; i < shownParameterCount && i < (int) rows.size() && i < d.XgetDeviceParameters().size(); ++i)
    {
        if (box != &rows[(size_t) i]->type)
            continue;

        const int type = box->getSelectedId() - 1;
        auto parameters = d.XgetDeviceParameters();

        // A type of -1 means that nothing is selected, as for a stored type that is not on offer,
        // and leaves the parameter alone.
        if (type >= 0 && parameters.getReference (i).dataType != type)
        {
            parameters.getReference (i).dataType = type;
            d.XsetDeviceParameters (parameters);
            xmarkChanged (true);
        }

        return;
    }
}

void XLuaDriverEditor::buttonClicked (juce::Button* button)
{
    auto* driver = xdriver();

    if (driver == nullptr)
        return;

    auto parameters = driver->definition.XgetDeviceParameters();

    if (button == &addButton)
    {
        XLuaDeviceDriverDefinition::XDeviceParameter parameter;
        // Ids are zero-based positions: with two parameters present the new one gets id 2, while
        // its row shows the number 3.
        parameter.id = parameters.size();
        // 12 is the last entry of C_parameterTypes, listed as "String", so the new row's box finds
        // a matching item.
        parameter.dataType = 12;
        parameter.name = "New Parameter";
        parameter.defaultValue = "Default";
        parameters.add (parameter);
    }
    else
    {
        int found = -1;

        for (int i = 0; i < shownParameterCount && i < (int) rows.size(); ++i)
            if (button == &rows[(size_t) i]->deleteButton)
                found = i;

        if (found < 0 || found >= parameters.size())
            return;

        parameters.remove (found);

        // Closes the gap left by the removal so that id and position agree again: ids 0, 1, 2
        // without the middle one are 0, 2 and become 0, 1. The next added parameter relies on this
        // when it takes the size as its id.
        for (int i = 0; i < parameters.size(); ++i)
            parameters.getReference (i).id = i;
    }

    driver->definition.XsetDeviceParameters (parameters);
    xparametersChanged();
}

void XLuaDriverEditor::xparametersChanged()
{
    auto* driver = xdriver();
    xmarkChanged (true);

    XupdateUIWithContainer();

    contentWidth = juce::jmax (visibleWidth, 600);
    // The height is worked out from the list just stored, so it grows or shrinks with the number
    // of rows before the container is given its new size.
    contentHeight = XgetContentHeightFor (visibleHeight, driver->definition.XgetDeviceParameters().size());
    driver->XsetContainerSize (contentWidth, contentHeight);
    repaint();
}

//==============================================================================
void XLuaDriverEditor::paint (juce::Graphics& g)
{
    XBaseEditor::paint (g);

    const int w = getWidth(), b = xleftMargin();
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    // The first frame spans y 40 to 270 around the nine header rows, the second 285 to 395 around
    // the four count rows. These numbers follow the y tables above and have to move with them.
    g.drawRoundedRectangle ((float) b, 40.0f, (float) (w - 2 * b), 230.0f, 5.0f, 2.0f);
    g.drawRoundedRectangle ((float) b, 285.0f, (float) (w - 2 * b), 110.0f, 5.0f, 2.0f);
    g.setColour (juce::Colours::darkgrey);
    g.drawLine ((float) b, 430.0f, (float) (w - b), 430.0f, 2.0f);

    if (shownParameterCount == 0)
    {
        g.setColour (juce::Colours::red);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        g.drawText (XTextTables::XlookupLabel (924), b, xLuaDriverEditorFirstRowY, w - 2 * b, 20, juce::Justification::centred, true);
    }
}

void XLuaDriverEditor::resized()
{
    const int w = getWidth(), b = xleftMargin();
    // Captions take 200 pixels and a gap of 5, and another 5 stay free on the right. At a width of
    // 800 the margin is 100, so the values run from 305 to 695.
    const int valueWidth = w - 2 * b - 210;

    title.setBounds (10, 10, contentWidth - 20, 20);

    for (int i = 0; i < 9; ++i)
        captions[i].setBounds (b, xLuaDriverEditorHeaderY[i], 200, 20);

    driverIDValue.setBounds (b + 205, 40, valueWidth, 20);

    for (int i = 0; i < XHEADER_FIELDS; ++i)
        headerEditors[i].setBounds (b + 205, xLuaDriverEditorHeaderY[i + 1], valueWidth, 20);

    dateValues[0].setBounds (b + 205, 215, valueWidth, 20);
    dateValues[1].setBounds (b + 205, 240, valueWidth, 20);

    for (int i = 0; i < 4; ++i)
    {
        captions[12 + i].setBounds (b, xLuaDriverEditorCountY[i], 200, 20);
        countBoxes[i].setBounds (b + 205, xLuaDriverEditorCountY[i], valueWidth, 20);
    }

    parametersTitle.setBounds (10, 410, contentWidth - 20, 20);
    captions[9].setBounds (b + 50, 435, 150, 20);
    captions[10].setBounds (b + 210, 435, 150, 20);
    captions[11].setBounds (b + 370, 435, 150, 20);
    addButton.setBounds (w - b - 90, 435, 70, 20);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int y = xLuaDriverEditorFirstRowY + xLuaDriverEditorRowStep * (int) i;
        auto& row = *rows[i];
        // The offsets 50, 210 and 370 repeat those of the column captions above, so each field
        // stands under its heading.
        row.number.setBounds (b + 10, y, 30, 20);
        row.name.setBounds (b + 50, y, 150, 20);
        row.defaultValue.setBounds (b + 210, y, 150, 20);
        row.type.setBounds (b + 370, y, 150, 20);
        row.deleteButton.setBounds (b + 530, y, 50, 20);
    }
}
