/*
 * Draws a cable of the system canvas and keeps a small yellow label with its type and id beside
 * its start. Data flows from the model into the label text and cable colour, then into the stroke
 * and the label component. The label is owned by the link but is a child of the editor, so it is
 * added, moved and removed separately from the path. Each path update therefore also places the
 * label again.
 */
#include "XGUISystemLink.h"

#include <base/core/XLogger.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/twins/XGUIConstant.h>
#include <model/system/XSystemLink.h>

XGUISystemLink::XGUISystemLink (XComponent* m)
    : XGUILink (m),
      defaultColour (XGUIConstant::C_systemLinkColour),
      cableColour (XGUIConstant::C_systemLinkColour)
{
    setStrokeFill (juce::FillType (cableColour));
    repaint();
}

XGUISystemLink::~XGUISystemLink()
{
    // A JUCE component leaves its parent when destroyed, so the editor keeps no pointer to the
    // label.
    cableLabel.reset();
}

XGUISystemNetworkLink::XGUISystemNetworkLink (XComponent* m)
    : XGUISystemLink (m)
{
    // Both colours must change: a model refresh resets cableColour from defaultColour, which would
    // otherwise turn the cable back to the plain system colour.
    defaultColour = cableColour = XGUIConstant::C_networkLinkColour;
    setStrokeFill (juce::FillType (cableColour));
}

//==============================================================================
juce::String XGUISystemLink::XcableLabelText (const juce::String& type, const juce::String& id)
{
    // Type "CAT5" with id "7" gives "CAT5 ID:7"; with both empty the result is empty, which
    // removes the label.
    if (type.isNotEmpty() && id.isNotEmpty())
        return type + " ID:" + id;

    if (type.isNotEmpty())
        return type;

    return id.isNotEmpty() ? "ID:" + id : juce::String();
}

int XGUISystemLink::XcableLabelWidth (const juce::String& text)
{
    // An estimate of 5 pixels per UTF-8 byte plus 8 for margins: "CAT5 ID:7" has 9 bytes and gets
    // 53 pixels. Non-ASCII letters take several bytes and widen the label.
    return 5 * (int) text.getNumBytesAsUTF8() + 8;
}

int XGUISystemLink::XcableLabelX (int start, int labelWidth, bool hasCorner, int firstCornerX)
{
    // The label goes to the side the cable heads for. With start 100 and width 53, a first corner
    // at 140 gives 103, one at 60 gives 44. A corner exactly at the start counts as left; without
    // corners firstCornerX is ignored.
    const int x = (! hasCorner || firstCornerX > start) ? start + 3 : start - labelWidth - 3;
    return juce::jmax (0, x);
}

//==============================================================================
void XGUISystemLink::XinstantiateGUIChildObject()
{
    // Must come first, since the label update below shows the text read here.
    XobtainDataFromModel();

    if (routeType == 0)
        xautoRouteLink();

    XupdatePathPosition();
    xupdateCableLabel();
}

void XGUISystemLink::XobtainDataFromModel()
{
    XGUILink::XobtainDataFromModel();

    auto* cable = dynamic_cast<XSystemLink*> (model);

    if (cable == nullptr)
        return;

    labelText = XcableLabelText (cable->cableType, cable->cableID);

    // A colour name nobody knows (a hand-edited file) would make the cable
    // invisible; it keeps its kind's colour instead.
    cableColour = defaultColour;

    if (cable->cableColour.isNotEmpty())
    {
        // Transparent black marks a failed lookup, recognised by its zero alpha.
        const auto named = juce::Colours::findColourForName (cable->cableColour, juce::Colours::transparentBlack);

        if (! named.isTransparent())
            cableColour = named;
    }

    xapplyStroke();
}

void XGUISystemLink::xapplyStroke()
{
    // A refresh of a selected cable keeps the selection's look.
    xsetStroke (wholeSelected && selected ? XGUIConstant::C_highlightedLinkColour : cableColour,
                wholeSelected && selected ? 4.0f : 1.0f);
}

void XGUISystemLink::XupdatePathPosition()
{
    XGUILink::XupdatePathPosition();
    xupdateCableLabel();
}

void XGUISystemLink::XsetSelectState (bool state)
{
    if (! xapplySelectState (state))
        return;

    xapplyStroke();
}

void XGUISystemLink::XshowLinkLoop (bool show)
{
    // Changes only the stroke, not cableColour, so the cable's own colour is still known when the
    // loop display ends.
    xsetStroke (show ? juce::Colour (0xFFFF0000u) : cableColour, show ? 4.0f : 1.0f);
}

//==============================================================================
void XGUISystemLink::xupdateCableLabel()
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());

    if (editor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISystemLink->xupdateCableLabel : Null container to show label");
        return;
    }

    if (labelText.isEmpty())
    {
        if (cableLabel != nullptr)
        {
            if (auto* parent = cableLabel->getParentComponent())
                parent->removeChildComponent (cableLabel.get());

            cableLabel.reset();
        }

        return;
    }

    if (cableLabel == nullptr)
    {
        cableLabel = std::make_unique<juce::Label> (juce::String(), juce::String());
        cableLabel->setColour (juce::Label::backgroundColourId, juce::Colours::yellow);
        cableLabel->setJustificationType (juce::Justification::topLeft);
        cableLabel->setBorderSize (juce::BorderSize<int> (0, 4, 0, 0));
        cableLabel->setFont (juce::Font (XLookAndFeel::C_fontSizeSmall));
        cableLabel->setInterceptsMouseClicks (false, false);
    }

    // Kept while the text is unchanged. A new label starts with empty text and labelText is not
    // empty here, so its width is always computed below.
    int width = cableLabel->getWidth();

    if (cableLabel->getText() != labelText)
    {
        cableLabel->setText (labelText, juce::dontSendNotification);
        width = XcableLabelWidth (labelText);
    }

    if (! editor->isParentOf (cableLabel.get()))
    {
        // Needed because addChildComponent, unlike addAndMakeVisible, does not show the child.
        cableLabel->setVisible (true);
        editor->addChildComponent (cableLabel.get());
    }

    const int x = XcableLabelX (startX, width, cornerCount > 0, cornerX[0]);
    cableLabel->setBounds (x, startY, width, C_labelHeight);
}
