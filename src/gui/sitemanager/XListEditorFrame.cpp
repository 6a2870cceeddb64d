#include "XListEditorFrame.h"

#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XBaseTableComponent.h>
#include <model/container/XBaseContainer.h>
#include <model/container/XProjectContainer.h>

void XListEditorFrame::XbuildFrame (juce::Component& screen, juce::Label& description, const juce::String& text,
                                    int width, int labelHeight, juce::TextButton& byOther, XLabelTextID otherCaption,
                                    juce::TextButton& byName, juce::Button::Listener& buttonListener,
                                    juce::TableListBox& list, juce::TableListBoxModel& model)
{
    description.setBounds (0, 0, width, labelHeight);
    description.setColour (juce::Label::backgroundColourId, XGUIConstant::C_editorColour);
    description.setColour (juce::Label::textColourId, juce::Colours::black);
    // Three lines in the medium font clear the sort buttons below them.
    description.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    description.setText (text, juce::dontSendNotification);
    description.setJustificationType (juce::Justification::centredLeft);
    screen.addAndMakeVisible (description);

    byOther.setButtonText (XLabelText::XgetText (otherCaption));
    byOther.setBounds (C_buttonWidth, C_buttonTop, C_buttonWidth, C_buttonHeight);
    byOther.addListener (&buttonListener);
    screen.addAndMakeVisible (byOther);

    byName.setButtonText (XLabelText::XgetText (XLABEL_SORT_BY_NAME));
    byName.setBounds (0, C_buttonTop, C_buttonWidth, C_buttonHeight);
    byName.addListener (&buttonListener);
    screen.addAndMakeVisible (byName);
    XmarkSortButton (byName, byOther);

    list.setModel (&model);
    list.setRowHeight (C_rowHeight);
    // Even rows are left unfilled: the list's own background shows there.
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::white);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::grey);
    list.setOutlineThickness (1);
    screen.addAndMakeVisible (list);
}

void XListEditorFrame::XmarkSortButton (juce::TextButton& active, juce::TextButton& other)
{
    active.setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
    other.setColour (juce::TextButton::buttonColourId, juce::Colours::lightgrey);
}

bool XListEditorFrame::XchooseOrder (juce::Button* clicked, juce::TextButton& byName, juce::TextButton& byOther, bool& sortByName)
{
    if (clicked != &byName && clicked != &byOther)
        return false;

    sortByName = clicked == &byName;
    XmarkSortButton (sortByName ? byName : byOther, sortByName ? byOther : byName);
    return true;
}

void XListEditorFrame::XreleaseFrame (juce::TextButton& byOther, juce::TextButton& byName, juce::Button::Listener& buttonListener,
                                      juce::TableListBox& list)
{
    byOther.removeListener (&buttonListener);
    byName.removeListener (&buttonListener);
    list.setModel (nullptr);
}

void XListEditorFrame::XaddColumn (juce::TableListBox& list, int id, const juce::String& title, int width,
                                   int minimum, int maximum)
{
    const int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                    | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;
    // The header draws a heading 4 pixels in from either side and squeezes or
    // shortens one that does not fit ("Pres...", a squeezed "End Month").
    const int heading = XLookAndFeel::XgetTableHeaderTitleWidth (list.getHeaderHeight(), title) + 2 * C_headingInset;
    const int fitted = juce::jmax (width, heading);
    list.getHeader().addColumn (title, id, fitted, minimum, maximum < 0 ? maximum : juce::jmax (maximum, fitted), flags);
}

int XListEditorFrame::XframeWidth (const juce::TableListBox& list, int least)
{
    return juce::jmax (least, list.getHeader().getTotalWidth() + 2 * list.getOutlineThickness());
}

void XListEditorFrame::XlayOut (juce::Component& screen, juce::TableListBox& list, int width, int rows,
                                juce::Array<XEditorListResizedListener*>& listeners)
{
    const int rowsHeight = C_rowHeight * rows;
    screen.setBounds (0, 0, width, rowsHeight + C_screenExtraHeight);
    list.setBounds (0, C_listTop, width, rowsHeight + C_listExtraHeight);
    list.updateContent();
    list.repaint();

    // A listener may leave the list while it is told.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XlistResized (width, rowsHeight + C_screenExtraHeight);
}

void XListEditorFrame::XfollowList (XBaseContainer* container, juce::Component& screen, int width, int height)
{
    if (container == nullptr)
        return;

    container->XsetContainerSize (width, juce::jmax (height, C_minimumHeight));
    screen.setBounds (0, 0, width, height);
}

void XListEditorFrame::XfitContainer (XBaseContainer* container, juce::Component& screen, int width)
{
    if (container == nullptr)
        return;

    const int height = XscreenHeight (container->children.size());
    container->XsetContainerSize (width, juce::jmax (height, C_minimumHeight));
    screen.setBounds (0, 0, width, height);
}

void XListEditorFrame::XpaintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    if (selected)
        g.fillAll (juce::Colours::lightblue);
    else if (row % 2 == 1)
        g.fillAll (juce::Colour (C_oddRowColour));

    juce::ignoreUnused (width, height);
}

void XListEditorFrame::XpaintGridLines (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    g.setColour (juce::Colours::grey);
    g.drawLine (0.0f, h, w, h);
    g.drawLine (w, 0.0f, w, h);
}

void XListEditorFrame::XpaintCellText (juce::Graphics& g, const juce::String& text, int width, int height, bool centred)
{
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (text, 2, 0, width - 4, height,
                centred ? juce::Justification::centred : juce::Justification::centredLeft, true);
}

void XListEditorFrame::XshowNameCell (XTextEditorTableComponent& cell, const juce::String& name)
{
    cell.editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    cell.lastAcceptedText = name;
    cell.editor.setText (name, false);
}

XProjectContainer* XListEditorFrame::XfindProject (XBaseObject* object)
{
    for (auto* o = object; o != nullptr; o = o->owner)
        if (auto* project = dynamic_cast<XProjectContainer*> (o))
            return project;

    return nullptr;
}

bool XListEditorFrame::XconfirmRemoval (const juce::String& lead)
{
    return XMessageBox::XshowYesNoMessage (lead + "\n\n" + XLiteral::XgetText (XLITERAL_DO_YOU_WANT_TO_PROCEED));
}

void XListEditorFrame::xwarn (const juce::String& text)
{
    XMessageBox::XshowWarningMessage (text);
}

XListEditorFrame::NameCheck XListEditorFrame::XcheckTypedName (const juce::String& text, const juce::String& current)
{
    if (text.isEmpty())
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_COMPONENT_NAME_CANNOT_BE_EMPTY_PLEASE));
        return NameCheck::refused;
    }

    if (text == current)
        return NameCheck::unchanged;

    juce::String refused;

    if (! XUtility::Xvalidate3rdPartyControlName (text, refused))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_NAME_NOT_VALID_CANNOT_CONTAIN_INVALID) + refused);
        return NameCheck::refused;
    }

    return NameCheck::acceptable;
}
