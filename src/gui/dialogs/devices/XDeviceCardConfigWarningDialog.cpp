/*
 * Compares, slot by slot, the card ids a discovered device reports with the ones a design holds,
 * and shows each pair in two read-only editors. XactivateScreen does the main work in a fixed
 * order: it looks up the model, lays out the sections, fills the pairs, measures their texts and
 * then sizes the screen and the dialog, since later steps read fields that earlier ones stored.
 * paint and resized place things from those stored fields, though paint looks the model up again
 * to choose between the sections and the single red line. The dialog owns the screen and its
 * scroll window and publishes both through static pointers.
 */
#include "XDeviceCardConfigWarningDialog.h"

#include <base/identities/XPelmorDeviceID.h>
#include <definitions/devices/XCardBasedDeviceDefinition.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/physical/XPelmorPhysicalDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

XDeviceCardConfigWarningDialog* XDeviceCardConfigWarningDialog::C_Singleton = nullptr;
XDeviceCardConfigWarningScreen* XDeviceCardConfigWarningDialog::C_warningScreen = nullptr;
XScrollWindow* XDeviceCardConfigWarningDialog::C_warningScroll = nullptr;

namespace
{
    // These are rows of the label table, passed to XlookupLabel; xCardWarningMessageMismatch is a
    // row of the separate message table.
    constexpr int xCardWarningLabelOk = 79, xCardWarningLabelEmptySlot = 676, xCardWarningLabelNoOptions = 677;
    constexpr int xCardWarningLabelCardTitle = 337, xCardWarningLabelCardSlot = 338, xCardWarningLabelDanteTitle = 657;
    constexpr int xCardWarningLabelPhysical = 698, xCardWarningLabelDesign = 699;
    constexpr int xCardWarningMessageMismatch = 263;
    // An id treated like 0, as no card, by both helpers below.
    constexpr int xCardWarningNoCard = 9999999;

    // Gives null for no card and, through the cast, for a definition that is not an IO board, so
    // callers need just one null check.
    const XIOBoardDefinition* xCardWarningBoard (int id)
    {
        if (id <= 0 || id == xCardWarningNoCard)
            return nullptr;

        return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) id));
    }

    /** The id of the card a design place holds; 0 for none. */
    int xCardWarningDesignCard (const std::unique_ptr<XDeviceIOCard>& card)
    {
        const int id = card != nullptr ? (int) card->objectID : 0;
        // Folding the no-card id into 0 makes such a place compare exactly like an empty one.
        return id == xCardWarningNoCard ? 0 : id;
    }

    void xCardWarningSetUpEditor (juce::TextEditor& editor)
    {
        // A JUCE text editor applies its font and text colour to text inserted afterwards, so this
        // has to run before xfillPair sets any text.
        editor.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        editor.setReadOnly (true);
        editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::grey);
    }
}

//==============================================================================
XDeviceCardConfigWarningScreen::XDeviceCardConfigWarningScreen()
{
    for (int i = 0; i < C_numEntries; ++i)
    {
        xCardWarningSetUpEditor (physicalEditors[i]);
        xCardWarningSetUpEditor (designEditors[i]);
    }

    // Both section flags are still false here, so the resized call this causes places no editor.
    setSize (XDeviceCardConfigWarningDialog::C_width, C_emptyHeight);
}

bool XDeviceCardConfigWarningScreen::XcardsMatch (int physicalCard, int designCard)
{
    return XIOBoardDefinition::XareCardsEquivalent (physicalCard, designCard);
}

// Pass both pointers or neither: danteCard is written whenever cards is not null, and cards needs
// room for C_maxSlots ids. A null return through the early exits leaves both untouched, so the
// caller has to initialise them.
const XCardBasedDeviceDefinition* XDeviceCardConfigWarningScreen::xlookupModel (int* cards, int* danteCard) const
{
    auto* manager = XPhysicalDeviceManager::XgetExistingInstance();

    if (physicalDeviceId == 0 || manager == nullptr)
        return nullptr;

    // Held until the method returns, so the device lookup, the proxy and the copying of the ids
    // happen under one lock. The returned definition is used after the lock is released.
    const juce::ScopedLock sl (manager->XgetDeviceLock());
    auto* physical = dynamic_cast<XPelmorPhysicalDevice*> (manager->XgetDevice ((juce::uint64) physicalDeviceId));
    auto* proxy = physical != nullptr ? physical->XgetPelmorProxy() : nullptr;

    if (proxy == nullptr)
        return nullptr;

    if (cards != nullptr)
    {
        const auto* reported = dynamic_cast<const XPelmorDeviceID*> (proxy->XgetDeviceID());

        // Writes every entry, with 0 where the identity is not a Pelmor one, so the caller never
        // reads ids left from elsewhere.
        for (int i = 0; i < C_maxSlots; ++i)
            cards[i] = reported != nullptr ? (int) reported->deviceCardID[i] : 0;

        *danteCard = reported != nullptr ? (int) reported->deviceDanteCardID : 0;
    }

    // Definitions belong to their libraries for the whole run.
    return dynamic_cast<const XCardBasedDeviceDefinition*> (proxy->XgetDeviceDefinitionCache());
}

// Resets both editors to the empty-slot text and the disabled colour first, then overrides what
// differs, because the same editors are reused for each showing. The index is a card slot or
// C_danteIndex.
void XDeviceCardConfigWarningScreen::xfillPair (int index, int physicalCard, int designCard, bool shown)
{
    auto& physical = physicalEditors[index];
    auto& design = designEditors[index];
    // Slots past slotCount count as matching whatever their ids: with slotCount 4, index 6 is
    // true. The Dante entry has index 24, fails the first part of that test and is therefore
    // judged by its ids alone. slotCount must be set before this runs.
    matches[index] = XcardsMatch (physicalCard, designCard) || (index < C_maxSlots && index >= slotCount);

    for (auto* editor : { &physical, &design })
    {
        editor->setText (XTextTables::XlookupLabel (xCardWarningLabelEmptySlot), false);
        editor->setEnabled (false);
        editor->setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    }

    // Hidden editors leave the component tree as well as being made invisible; xfitToTexts tells
    // the shown pairs by their parent.
    if (! shown)
    {
        removeChildComponent (&physical);
        removeChildComponent (&design);
        physical.setVisible (false);
        design.setVisible (false);
        return;
    }

    // An id without a board definition keeps the empty-slot text set above.
    if (const auto* board = xCardWarningBoard (physicalCard))
        physical.setText (board->XgetDescription(), false);

    if (const auto* board = xCardWarningBoard (designCard))
        design.setText (board->XgetDescription(), false);

    // Has to follow the reset loop, which would otherwise paint the disabled colour over the pink.
    if (! matches[index])
        for (auto* editor : { &physical, &design })
            editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::pink);

    addAndMakeVisible (physical);
    addAndMakeVisible (design);
}

// Rebuilds the whole state for one showing, so it can be called again on the same screen with
// another pair of devices.
void XDeviceCardConfigWarningScreen::XactivateScreen (XPelmorBaseDevice* design, XPelmorPhysicalDevice* physical)
{
    designDevice = design;
    physicalDeviceId = physical != nullptr ? physical->XgetIdentityID() : 0;
    // Cleared before the lookup, so that without a model no section of the previous showing
    // survives.
    slotCount = 0;
    cardShown = danteShown = false;
    cardTop = cardHeight = danteTop = danteHeight = 0;
    int height = 10;

    // Zeroed because xlookupModel may return early without writing them; 0 then reads as no card.
    int reported[C_maxSlots] {};
    int reportedDante = 0;
    const auto* model = design != nullptr && physical != nullptr ? xlookupModel (reported, &reportedDante) : nullptr;

    if (model != nullptr)
    {
        // The design's and the identity's slot lists hold 24 entries.
        if (model->XisIOCardConfigurable())
            slotCount = juce::jlimit (0, C_maxSlots, model->XgetIOCardMax());

        if (slotCount >= 1)
        {
            cardShown = true;
            cardTop = 10;
            // Each row takes 25 pixels and the frame 75 more. With 4 slots the section is 175 high
            // and spans 10 to 185, and height becomes 195, which leaves a gap of 10 before
            // whatever follows.
            cardHeight = slotCount * 25 + 75;
            height = slotCount * 25 + 95;
        }

        if (model->XisDanteOptionAvailable())
        {
            danteShown = true;
            // Starts where the card section left off: at 195 after 4 slots, giving a total height
            // of 305, or at 10 with no card section, giving 120.
            danteTop = height;
            danteHeight = 100;
            height += 110;
        }
    }

    // Runs over all 24 slots, not just slotCount, so that rows shown for an earlier device with
    // more slots are hidden again.
    for (int i = 0; i < C_maxSlots; ++i)
        xfillPair (i, reported[i], design != nullptr ? xCardWarningDesignCard (design->slotCard[i]) : 0, i < slotCount);

    xfillPair (C_danteIndex, reportedDante, design != nullptr ? xCardWarningDesignCard (design->danteCard) : 0, danteShown);

    // Must come after the pairs are filled, since it measures the editors' texts, and before
    // setBounds, which uses the neededWidth it computes.
    xfitToTexts();
    setBounds (0, 0, neededWidth, cardShown || danteShown ? height : C_emptyHeight);

    // Comes after the screen has its new height, because the dialog's resized keeps that height
    // and changes just the width.
    if (auto* dialog = XDeviceCardConfigWarningDialog::C_Singleton)
        dialog->setSize (neededWidth, dialog->getHeight());

    // JUCE skips resized when the size is unchanged, yet the section tops or the caption width may
    // have moved, so the editors are placed again explicitly.
    resized();
    repaint();
}

void XDeviceCardConfigWarningScreen::xfitToTexts()
{
    const juce::Font large (XLookAndFeel::C_fontSizeLarge);
    // Rounds up, so a fractional text width never ends up a pixel short.
    const auto widthOf = [&large] (const juce::String& text) { return (int) std::ceil (large.getStringWidthFloat (text)); };

    int caption = 0;

    for (int i = 1; i <= slotCount; ++i)
        caption = juce::jmax (caption, widthOf (XTextTables::XlookupLabel (xCardWarningLabelCardSlot) + juce::String (i)));

    if (danteShown)
        caption = juce::jmax (caption, widthOf (XTextTables::XlookupLabel (xCardWarningLabelDanteTitle)));

    // Adds 8 pixels of space before the first column. A widest caption of 90 stays at the minimum
    // of 120, while one of 130 gives 138.
    captionWidth = juce::jmax ((int) C_captionWidth, caption + 8);

    // A text editor keeps 10 pixels of its width for its border and indents.
    int column = juce::jmax (widthOf (XTextTables::XlookupLabel (xCardWarningLabelPhysical)),
                             widthOf (XTextTables::XlookupLabel (xCardWarningLabelDesign)));

    // Skips pairs that xfillPair took out of the screen. The 12 added covers the 10 pixels named
    // above plus 2 spare.
    for (int i = 0; i < C_numEntries; ++i)
        if (physicalEditors[i].getParentComponent() == this)
            column = juce::jmax (column, widthOf (physicalEditors[i].getText()) + 12, widthOf (designEditors[i].getText()) + 12);

    // This is xcolumnWidth solved for the width, so the two must change together. With captions of
    // 120 the columns start at 195; a column of 200 needs 195 + 400 + 70 = 665, and (665 - 195 -
    // 70) / 2 gives 200 back. The 70 is the gap of 10 between the columns and 60 at the right
    // edge.
    neededWidth = juce::jmax ((int) XDeviceCardConfigWarningDialog::C_width, xcolumnX() + 2 * column + 70);

    // The 55 on each side matches where paint draws this line.
    if (! cardShown && ! danteShown)
        neededWidth = juce::jmax (neededWidth, widthOf (XTextTables::XlookupLabel (xCardWarningLabelNoOptions)) + 2 * 55);
}

void XDeviceCardConfigWarningScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int x = xcolumnX(), column = xcolumnWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    // Null arguments skip copying the ids; the row colours come from the matches stored at
    // activation.
    const auto* model = xlookupModel (nullptr, nullptr);

    if (model == nullptr || ! (model->XisIOCardConfigurable() || model->XisDanteOptionAvailable()))
    {
        g.setColour (juce::Colours::red);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        g.drawText (XTextTables::XlookupLabel (xCardWarningLabelNoOptions), 55, 22, juce::jmax (400, w - 110), 15,
                    juce::Justification::centredLeft);
        return;
    }

    // Leaves the large font set on the graphics context, and row relies on it, so a section has to
    // be drawn before its rows.
    const auto section = [&] (int top, int height, int titleRow)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (juce::Rectangle<int> (50, top, w - 100, height).toFloat(), 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (XTextTables::XlookupLabel (titleRow), 55, top + 2, 400, 15, juce::Justification::centredLeft);

        g.setColour (XGUIConstant::C_dialogScreenTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        g.drawText (XTextTables::XlookupLabel (xCardWarningLabelPhysical), x, top + 25, column, 20, juce::Justification::centredLeft);
        g.drawText (XTextTables::XlookupLabel (xCardWarningLabelDesign), x + column + 10, top + 25, column, 20, juce::Justification::centredLeft);
    };

    const auto row = [&] (const juce::String& caption, int y, bool match)
    {
        g.setColour (match ? XGUIConstant::C_dialogScreenTextColour : juce::Colours::red);
        g.drawText (caption, C_captionX, y, captionWidth, 20, juce::Justification::centredLeft);
    };

    if (cardShown)
    {
        section (cardTop, cardHeight, xCardWarningLabelCardTitle);

        // Uses the same 50 + 25 * i offset as resized, which keeps each caption level with its
        // editors: with cardTop 10, the third row is at 110.
        for (int i = 0; i < slotCount; ++i)
            row (XTextTables::XlookupLabel (xCardWarningLabelCardSlot) + juce::String (i + 1), cardTop + 50 + 25 * i, matches[i]);
    }

    if (danteShown)
    {
        section (danteTop, danteHeight, xCardWarningLabelDanteTitle);
        row (XTextTables::XlookupLabel (xCardWarningLabelDanteTitle), danteTop + 50, matches[C_danteIndex]);
    }
}

void XDeviceCardConfigWarningScreen::resized()
{
    const int x = xcolumnX(), column = xcolumnWidth();

    if (cardShown)
    {
        // Hidden slots get bounds too, which has no visible effect as they are not children of the
        // screen.
        for (int i = 0; i < C_maxSlots; ++i)
        {
            const int y = cardTop + 50 + 25 * i;
            physicalEditors[i].setBounds (x, y, column, 20);
            designEditors[i].setBounds (x + column + 10, y, column, 20);
        }
    }

    if (danteShown)
    {
        physicalEditors[C_danteIndex].setBounds (x, danteTop + 50, column, 20);
        designEditors[C_danteIndex].setBounds (x + column + 10, danteTop + 50, column, 20);
    }
}

//==============================================================================
XDeviceCardConfigWarningDialog::XDeviceCardConfigWarningDialog()
{
    // Set here rather than in XgetInstance, so the pointer is valid while the rest of the
    // constructor runs.
    C_Singleton = this;

    // Has to precede setSize, whose resized call dereferences both the screen and the scroll
    // window.
    XbuildScrollingScreen (*this, warningScreen, warningScroll, C_warningScreen, C_warningScroll);
    warningScroll->setScrollBarsShown (true, false, true, true);

    okButton.setButtonText (XTextTables::XlookupLabel (xCardWarningLabelOk));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    message.setText (XTextTables::XlookupMessage (xCardWarningMessageMismatch), juce::dontSendNotification);
    message.setJustificationType (juce::Justification::centred);
    message.setColour (juce::Label::textColourId, juce::Colours::red);
    message.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    addAndMakeVisible (message);

    setSize (C_width, C_height);
}

XDeviceCardConfigWarningDialog::~XDeviceCardConfigWarningDialog()
{
    XdropScrollingScreen (*this, warningScreen, warningScroll, C_warningScreen, C_warningScroll);

    // Leaves the pointer alone if it names another instance.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceCardConfigWarningDialog* XDeviceCardConfigWarningDialog::XgetInstance()
{
    // The result of new is not stored here because the constructor registers itself in
    // C_Singleton.
    if (C_Singleton == nullptr)
        new XDeviceCardConfigWarningDialog();

    return C_Singleton;
}

void XDeviceCardConfigWarningDialog::XdeleteInstance()
{
    // Deleting null does nothing, so this may be called when no dialog was ever made.
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XDeviceCardConfigWarningDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XDeviceCardConfigWarningDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // The lowest 100 pixels are kept for the message and the button. At a height of 460 the scroll
    // window gets 360, the message 360 to 420 and the button 420 to 450; jmax stops a very low
    // dialog from giving a negative height.
    warningScroll->setSize (w, juce::jmax (0, h - 100));
    // The screen follows the dialog's width but keeps the height XactivateScreen gave it, leaving
    // the rest to vertical scrolling.
    warningScreen->setSize (w, warningScreen->getHeight());
    message.setBounds (20, h - 100, w - 40, 60);
    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

// The button argument is ignored because okButton is the one button this dialog listens to here.
void XDeviceCardConfigWarningDialog::buttonClicked (juce::Button*)
{
    XendDialog (*this, 0);
}
