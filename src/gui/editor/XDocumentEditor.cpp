/*
 * Adds a title block, a details dialog and content-based sizing to the base editor. Painting, the
 * double-click test and the backdrop test share the block's fixed size, measured from the
 * bottom-right corner. The property entry and the double-click both lead to
 * XopenDocumentDataDialog, which registers the editor as a result listener; the dialog's callback
 * takes it off again and repaints, so edited texts appear.
 */
#include "XDocumentEditor.h"

#include <base/parameters/XPropertyDataList.h>
#include <gui/dialogs/project/XConsoleDocumentDataDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XDocumentContainer.h>
#include <model/container/XProjectContainer.h>

namespace
{
    // Distances up from the sheet's bottom edge, top row first. The labels and values arrays in
    // paint are indexed in step with this one, so all three need the same length and order.
    constexpr int xDocumentEditorRuleOffsets[] = { 80, 60, 40, 20 };
}

XDocumentEditor::XDocumentEditor (XBaseContainer* c)
    : XBaseEditor (c)
{
}

XDocumentEditor::~XDocumentEditor()
{
    // The editor can go while its dialog is still open; left in the list, it would be called after
    // its deletion.
    XModalDialog::C_callbackListener.remove (this);
}

juce::Rectangle<int> XDocumentEditor::XgetTitleBlockArea (int w, int h)
{
    // A 1000 by 800 sheet gives a block at (700, 600), 300 wide and 200 high.
    return { w - C_titleBlockWidth, h - C_titleBlockHeight, C_titleBlockWidth, C_titleBlockHeight };
}

juce::Rectangle<int> XDocumentEditor::XgetShownContentBounds() const
{
    const auto sheet = XBaseEditor::XgetShownContentBounds();
    int right = 0, bottom = 0;

    if (modelContainer != nullptr)
        for (auto* child : modelContainer->children)
            if (auto* placed = dynamic_cast<XSizableComponent*> (child))
            {
                right = juce::jmax (right, placed->compX + placed->compWidth);
                bottom = juce::jmax (bottom, placed->compY + placed->compHeight);
            }

    // Nothing placed, or nothing reaching past the top-left corner, gives an empty rectangle.
    if (right <= 0 || bottom <= 0)
        return {};

    // A lone object at (100, 50) sized 200 by 80 reaches (300, 130), so the result is 320 by 150
    // from the origin, cut to the sheet.
    return sheet.getIntersection ({ right + C_shownContentMargin, bottom + C_shownContentMargin });
}

bool XDocumentEditor::xisClearOfTitleBlock (juce::Rectangle<int> area) const
{
    // The block's strokes stay inside it; a pixel's margin covers rounding.
    return ! titleBlockShown || ! XgetTitleBlockArea (getWidth(), getHeight()).expanded (1).intersects (area);
}

bool XDocumentEditor::xpaintsOnlyBackdropWithin (juce::Rectangle<int> area) const
{
    // False for derived classes, whose own painting is unknown here; each must override this to
    // claim a clear area.
    return typeid (*this) == typeid (XDocumentEditor) && xisClearOfTitleBlock (area);
}

void XDocumentEditor::XguiComponentEndMoveResizeRequestHandler()
{
    // The base class finishes the move first, so the sheet is then sized from the objects' final
    // places.
    XBaseEditor::XguiComponentEndMoveResizeRequestHandler();

    if (auto* document = dynamic_cast<XDocumentContainer*> (modelContainer); document != nullptr && project != nullptr)
        document->XresizeDocumentContainerBasedOnChild();
}

void XDocumentEditor::paint (juce::Graphics& g)
{
    // The base paints first, as the block is opaque and must cover whatever lies beneath it.
    XBaseEditor::paint (g);

    if (! titleBlockShown)
        return;

    // An exported page puts the block in the page's corner, not the window's.
    const bool page = snapshot && modelContainer != nullptr;
    const int W = page ? modelContainer->containerWidth : getWidth();
    const int H = page ? modelContainer->containerHeight : getHeight();
    const auto block = XgetTitleBlockArea (W, H);

    g.setColour (juce::Colours::white);
    g.fillRect (block);
    g.setColour (juce::Colours::grey);
    g.fillRect (block.withHeight (15));
    g.drawRect (block.toFloat(), 5.0f);

    // With H at 800 the rules lie at 720, 740, 760 and 780, and each row's text starts at its
    // rule.
    for (int offset : xDocumentEditorRuleOffsets)
        g.drawLine ((float) (W - C_titleBlockWidth), (float) (H - offset), (float) W, (float) (H - offset), 2.0f);

    const XLabelTextID labels[] = { XLABEL_TITLE_396, XLABEL_NUMBER_397, XLABEL_AUTHOR, XLABEL_DATE_398 };
    g.setFont (XLookAndFeel::C_fontSizeSmall);

    for (size_t i = 0; i < std::size (labels); ++i)
        g.drawText (XLabelText::XgetText (labels[i]), W - 295, H - xDocumentEditorRuleOffsets[i], 50, 15,
                    juce::Justification::centredLeft, true);

    auto* document = dynamic_cast<XDocumentContainer*> (modelContainer);

    // Without a document or project the block keeps its frame and labels but shows no values.
    if (document == nullptr || project == nullptr)
        return;

    g.setColour (juce::Colours::black);
    g.setFont (XLookAndFeel::C_fontSizeTitle);
    // The project's component name stands in when no company name is set.
    const auto firstLine = project->companyName.isNotEmpty() ? project->companyName : project->compName;
    g.drawText (firstLine, W - 295, H - 180, 290, 25, juce::Justification::centred, true);

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.drawFittedText (project->companyAddress, W - 295, H - 150, 290, 65, juce::Justification::centred, 5);

    const juce::String values[] = { document->documentTitle, document->documentNumber, project->author, document->documentDate };

    // Values start 5 pixels after the 50-pixel label column ends at W - 245.
    for (size_t i = 0; i < std::size (values); ++i)
        g.drawText (values[i], W - 240, H - xDocumentEditorRuleOffsets[i], 230, 15, juce::Justification::centredLeft, true);
}

bool XDocumentEditor::XloadPropertyAttributes (XPropertyDataList& list, bool a, bool b)
{
    // The container's own properties come first, and a false from it ends the listing before the
    // details entry is added.
    if (auto* named = dynamic_cast<XNamedContainer*> (modelContainer))
        if (! named->XloadPropertyAttributes (list, a, b))
            return false;

    list.XaddPropertyData (KPROP_DOCUMENT_DETAILS, false, juce::var (XLabelText::XgetText (XLABEL_DOCUMENT_DETAILS)));
    return true;
}

bool XDocumentEditor::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The container has first claim on the id; the dialog opens only for an id it did not take.
    if (auto* named = dynamic_cast<XNamedContainer*> (modelContainer))
        if (named->XupdatePropertyAttributes (id, value))
        {
            repaint();
            return true;
        }

    if (id == KPROP_DOCUMENT_DETAILS)
        XopenDocumentDataDialog();

    // Also reached after opening the dialog: no value was stored by this call, and the repaint
    // follows from the dialog's callback.
    return false;
}

void XDocumentEditor::XopenDocumentDataDialog()
{
    auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
    dialog->XsetupDialog (project, dynamic_cast<XDocumentContainer*> (modelContainer));
    // Registered before the dialog is shown, so its result cannot be missed.
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText (XLABEL_PROJECT_INFORMATION_105), true, false, C_documentDialogID);
}

void XDocumentEditor::XmodalDialogResultCallback (int dialogId, int)
{
    // Other dialogs' results are not this editor's business.
    if (dialogId != C_documentDialogID)
        return;

    XModalDialog::C_callbackListener.remove (this);
    // Repaints whatever the result, which is not looked at.
    repaint();
}

void XDocumentEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! titleBlockShown || ! editing)
        return;

    // Uses the window's size, as paint does outside a snapshot. On a 1000 by 800 editor, x must
    // exceed 700 and y 600.
    if (e.x > getWidth() - C_titleBlockWidth && e.y > getHeight() - C_titleBlockHeight)
        XopenDocumentDataDialog();
}
