/*
 * Draws a filter graph: gain and phase curves over a logarithmic frequency axis, a draggable thumb
 * per band, and a side panel with the gain range and two switches. Model values become a filter
 * design per graph type, the design becomes one magnitude and one phase per pixel column, and
 * those columns are combined into the final curve that painting turns into paths. The cached
 * presence flags and band counts steer these steps, so they must be read from the model before
 * curves are computed or thumbs created. Views with the same bounds under one parent act as a
 * stack: the lowest draws the axes and owns the controls, and those above follow its range and add
 * their own curve and thumbs.
 */
#include "XGUIControlGraphComponent.h"

#include <base/core/XLogger.h>
#include <base/parameters/XControlGraphID.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>
#include <model/compilable/XDSPComponentEditingAttributes.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/dsp/XDSPModuleComponent.h>

#include <cmath>

// Indexed by graph type, giving the thumb's kind. Kind 0 moves up and down, 1, 4 and 5 move
// sideways, 2 and 3 move both ways; 3 and 5 carry a bandwidth slider and 4 an angle slider. Types
// 8 and 9 have an entry to keep the indices aligned, but xregenerateControlThumb makes no thumbs
// for them.
const int XGUIControlGraphComponent::C_graphThumbType[C_numGraphTypes] = { 3, 3, 3, 4, 5, 1, 1, 0, 1, 1 };
// Must stay in descending order and in step with C_maxGainString: the combo item ID is the index
// plus one, and the search in XmaximumGainItemID relies on the order. The two minimum tables below
// are tied together in the same way.
const double XGUIControlGraphComponent::C_maxGainValues[9] = { 80.0, 70.0, 60.0, 50.0, 40.0, 30.0, 20.0, 10.0, 0.0 };
const double XGUIControlGraphComponent::C_minGainValues[8] = { -10.0, -20.0, -30.0, -40.0, -50.0, -60.0, -70.0, -80.0 };
const char* const XGUIControlGraphComponent::C_maxGainString[9] =
    { "+80dB", "+70dB", "+60dB", "+50dB", "+40dB", "+30dB", "+20dB", "+10dB", "  0dB" };
const juce::Colour XGUIControlGraphComponent::C_pink (0xFFFFC0CB);
const juce::Colour XGUIControlGraphComponent::C_yellow (0xFFFFFF00);
const juce::Colour XGUIControlGraphComponent::C_lightGrey (0xFFD3D3D3);
const juce::Colour XGUIControlGraphComponent::C_lime (0xFF00FF00);
const juce::Colour XGUIControlGraphComponent::C_red (0xFFFF0000);
const juce::Colour XGUIControlGraphComponent::C_darkGreen (0xFF006400);
// Apart from the scales' pink and yellow and from each other on the dark
// plot; named colours, so that a panel's captions can name them too.
const juce::Colour XGUIControlGraphComponent::C_bandColours[4] = {
    juce::Colour (0xFF00BFFF), juce::Colour (0xFF90EE90), juce::Colour (0xFF9370DB), juce::Colour (0xFFFFA500) };  // deepskyblue, lightgreen, mediumpurple, orange
const char* const XGUIControlGraphComponent::C_minGainString[8] =
    { "-10dB", "-20dB", "-30dB", "-40dB", "-50dB", "-60dB", "-70dB", "-80dB" };

namespace
{
    // Editing attribute values of the two switches: 0 not set, 1 off, 2 on.
    constexpr int xGUIControlGraphSwitchOff = 1;
    constexpr int xGUIControlGraphSwitchOn = 2;

    const char* const xGUIControlGraphPhaseTexts[5] = { "-180", "-90", "0", "90", "180" };
}

//==============================================================================
XGUIControlGraphComponent::XGUIControlGraphComponent (XComponent* graphModel)
    : XGUIControlComponent (graphModel)
{
    if (auto* graph = xgetGraphModel())
        graph->XaddGraphListener (this);

    xsetMinimumSize (200, 150);
}

// The listener goes first, so that no value change can reach the view while its buffers and thumbs
// are being taken down. The thumbs hold a pointer to this view and are therefore deleted here,
// while it is still whole.
XGUIControlGraphComponent::~XGUIControlGraphComponent()
{
    if (auto* graph = xgetGraphModel())
        graph->XremoveGraphListener (this);

    xfreeAllDataBuffer();

    for (int t = 0; t < C_numGraphTypes; ++t)
        for (int b = 0; b < C_maxThumbBands; ++b)
            xdeleteThumb (t, b);
}

// Gives null for no model as well as for a model of another class, so callers test the result
// before using it.
XControlGraphComponent* XGUIControlGraphComponent::xgetGraphModel() const
{
    return dynamic_cast<XControlGraphComponent*> (model);
}

// Null has two meanings here: indices out of range, or a valid slot whose band has no thumb at the
// moment.
XControlGraphThumb* XGUIControlGraphComponent::xgetThumb (int graphType, int band) const
{
    if (graphType < 0 || graphType >= C_numGraphTypes || band < 0 || band >= C_maxThumbBands)
        return nullptr;

    return thumbs[(size_t) graphType][(size_t) band].get();
}

//==============================================================================
void XGUIControlGraphComponent::XobjectInitialize()
{
    // A plot width of zero makes the next resized() see a changed width, which allocates the
    // arrays and computes the curves again. Without the reset, a view that keeps its size would be
    // left with the buffers freed below.
    plotWidth = plotHeight = 0;
    gainMaximum = XDSPComponentEditingAttributes::C_defaultGraphMaximum;
    gainMinimum = XDSPComponentEditingAttributes::C_defaultGraphMinimum;
    showMagnitude = showPhase = true;
    present.fill (false);
    allocated.fill (false);
    xfreeAllDataBuffer();
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlGraphComponent::xfreeAllDataBuffer()
{
    for (int t = 0; t < C_numGraphTypes; ++t)
    {
        // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
        // The arrays are then shorter than the plot, which xplotFinalGraph and xstrokeCurves take
        // as a sign to leave them out.
        std::vector<double>().swap (magnitudes[(size_t) t]);
        std::vector<double>().swap (phases[(size_t) t]);
        allocated[(size_t) t] = false;
    }

    std::vector<double>().swap (finalMagnitude);
    std::vector<double>().swap (finalPhase);
}

// Arrays that already have the plot's width keep their contents, so this can be called before each
// computation. A change of width reallocates them, after which pointers taken earlier from data()
// are no longer valid.
void XGUIControlGraphComponent::xensureCurveArrays (int graphType)
{
    if (plotWidth < 1)
        return;

    auto& m = magnitudes[(size_t) graphType];
    auto& p = phases[(size_t) graphType];

    // Zero-filled, so a type never sums memory it has not computed.
    if ((int) m.size() != plotWidth)
        m.assign ((size_t) plotWidth, 0.0);

    if ((int) p.size() != plotWidth)
        p.assign ((size_t) plotWidth, 0.0);

    allocated[(size_t) graphType] = true;
}

//==============================================================================
int XGUIControlGraphComponent::XmaximumGainItemID (double gain) noexcept
{
    // No item covers more than +80 dB, so such a value falls back to item 4, +50dB. Other values
    // round up to the next item: for 25 the search passes 0, 10 and 20 and stops at 30, item 6. A
    // negative maximum gives item 9, 0 dB.
    if (gain > C_maxGainValues[0])
        return 4;

    // The item with the smallest value not below the maximum.
    for (int id = 9; id >= 1; --id)
        if (C_maxGainValues[id - 1] >= gain)
            return id;

    // Reached only by a NaN, for which both comparisons above are false.
    return 1;
}

// Rounds towards zero: -25 gives item 2, -20dB, because -20 is not below it and the next value,
// -30, is. Anything under -80 gives item 8, and anything above -10 falls back to item 3, -30dB.
int XGUIControlGraphComponent::XminimumGainItemID (double gain) noexcept
{
    if (gain > C_minGainValues[0])
        return 3;

    for (int id = 1; id <= 8; ++id)
        if (C_minGainValues[id - 1] >= gain && (id == 8 || C_minGainValues[id] < gain))
            return id;

    return 8;
}

void XGUIControlGraphComponent::XinstantiateGUIChildObject()
{
    XGUIControlComponent::XinstantiateGUIChildObject();

    // Cleared silently, because a notification would reach comboBoxChanged and write to the model.
    // The clearing also lets this method run again without doubling the items.
    maxGainBox.clear (juce::dontSendNotification);
    minGainBox.clear (juce::dontSendNotification);

    // IDs start at 1 because a ComboBox uses 0 for "nothing selected"; comboBoxChanged subtracts
    // the 1 again to index the gain tables.
    for (int i = 0; i < 9; ++i)
        maxGainBox.addItem (C_maxGainString[i], i + 1);

    for (int i = 0; i < 8; ++i)
        minGainBox.addItem (C_minGainString[i], i + 1);

    maxGainBox.addListener (this);
    minGainBox.addListener (this);

    magnitudeToggle.setColour (juce::ToggleButton::textColourId, C_pink);
    magnitudeToggle.setButtonText (XLabelText::XgetText (XLABEL_MAGNITUDE));
    phaseToggle.setColour (juce::ToggleButton::textColourId, C_yellow);
    phaseToggle.setButtonText (XLabelText::XgetText (XLABEL_PHASE));
    magnitudeToggle.addListener (this);
    phaseToggle.addListener (this);

    xsyncGainControls();

    for (auto* c : std::initializer_list<juce::Component*> { &maxGainBox, &minGainBox, &magnitudeToggle, &phaseToggle })
        addAndMakeVisible (c);

    // Covers stay above the controls.
    XGUIControlComponent::xregenerateControlThumb();

    // Covers the case where the view already has its size when the children are made; with no plot
    // width yet, xcomputeAllPresent returns at once and resized() does the work later.
    if (xgetGraphModel() != nullptr)
        xcomputeAllPresent();

    xarrangeThumbs();
}

// Once the boxes are filled, the maximum is one of 0 to 80 and the minimum one of -80 to -10, so
// the range is at least 10 dB and the scale's divisions are sound. Before that the boxes are empty
// and the stored range stays as read. The selections are set without notification, or the
// listeners would store them in the model.
void XGUIControlGraphComponent::xsyncGainControls()
{
    // The view snaps an odd stored range to the nearest item, but writes it
    // back only when the user picks one: opening a graph changes no project.
    if (maxGainBox.getNumItems() > 0)
    {
        const int maxID = XmaximumGainItemID (gainMaximum);
        maxGainBox.setSelectedId (maxID, juce::dontSendNotification);
        gainMaximum = C_maxGainValues[maxID - 1];
    }

    if (minGainBox.getNumItems() > 0)
    {
        const int minID = XminimumGainItemID (gainMinimum);
        minGainBox.setSelectedId (minID, juce::dontSendNotification);
        gainMinimum = C_minGainValues[minID - 1];
    }

    magnitudeToggle.setToggleState (showMagnitude, juce::dontSendNotification);
    phaseToggle.setToggleState (showPhase, juce::dontSendNotification);
}

//==============================================================================
void XGUIControlGraphComponent::xreadPresence()
{
    auto* graph = xgetGraphModel();

    if (graph == nullptr)
        return;

    for (int t = 0; t < C_numGraphTypes; ++t)
    {
        // Presence and band counts are cached here, and later steps use the cache rather than
        // asking the model. A graph ID added or removed later shows up only after this has run
        // again.
        present[(size_t) t] = graph->graphIDs[(size_t) t] != nullptr;
        bandCounts[(size_t) t] = graph->XgetNumberOfBands (t);
    }
}

void XGUIControlGraphComponent::xreadEditingAttributes()
{
    auto* graph = xgetGraphModel();
    // Online the module is detached but still holds the user's range.
    auto* module = graph == nullptr ? nullptr : (graph->offlineModule != nullptr ? graph->offlineModule : graph->lastOfflineModule);
    auto* attributes = module != nullptr ? dynamic_cast<XDSPComponentEditingAttributes*> (module->editingAttributes.get()) : nullptr;

    auto anyPresent = [this] (std::initializer_list<int> types)
    {
        for (int t : types)
            if (present[(size_t) t])
                return true;

        return false;
    };

    // A band filter drawn as a band pass or a notch has a magnitude to show, not only a phase.
    const auto* bandFilter = graph != nullptr && present[4] ? graph->graphIDs[4].get() : nullptr;
    // Types 3 and 4 alone leave the magnitude off by default, since neither is in this list; a
    // band filter of type 4 turns it on only when its link gives it a shape other than its own.
    const bool magnitudeDefault = anyPresent ({ 0, 1, 2, 5, 6, 7, 8, 9 })
                               || (bandFilter != nullptr && bandFilter->bandShape != XControlGraphID::XBAND_SHAPE_OWN);
    // Types 5 and 6 stand in both lists, so a pass filter starts with both curves, while a graph
    // holding only type 0 starts with magnitude alone and one holding only type 3 with phase
    // alone.
    const bool phaseDefault = anyPresent ({ 3, 4, 5, 6 });
    showMagnitude = magnitudeDefault;
    showPhase = phaseDefault;

    if (attributes == nullptr)
        return;

    // Taken as stored, even if it matches no combo item; xsyncGainControls snaps it afterwards, so
    // that call has to follow this one.
    gainMaximum = attributes->graphMaximum;
    gainMinimum = attributes->graphMinimum;

    // A stored 0 means the user has not chosen, and the default worked out from the graph types
    // applies. Any value other than 1 or 2 is treated the same way.
    auto flag = [] (int stored, bool fallback)
    {
        return stored == xGUIControlGraphSwitchOn ? true : (stored == xGUIControlGraphSwitchOff ? false : fallback);
    };

    showMagnitude = flag (attributes->showMagnitude, magnitudeDefault);
    showPhase = flag (attributes->showPhase, phaseDefault);
}

// The order matters: the switches' defaults need the presence flags, the curves need the snapped
// gain range, and thumbs must exist before they are placed. Arranging comes last because it hides
// or renames thumbs that have just been made and may take over the axes of a lower view.
void XGUIControlGraphComponent::XobtainDataFromModel()
{
    xreadPresence();
    xreadEditingAttributes();
    XGUIControlComponent::XobtainDataFromModel();
    xsyncGainControls();
    xcomputeAllPresent();
    xregenerateControlThumb (inactive);
    xdrawControlThumb();
    xarrangeThumbs();
    repaint();
}

void XGUIControlGraphComponent::xcomputeAllPresent()
{
    if (plotWidth < 1 || xgetGraphModel() == nullptr)
        return;

    for (int t = 0; t < C_numGraphTypes; ++t)
    {
        // An absent type is skipped here and again in xplotFinalGraph, so a leftover array of a
        // type that has gone adds nothing to the sum.
        if (! present[(size_t) t])
            continue;

        xensureCurveArrays (t);
        xplotIndividualGraph (t, bandCounts[(size_t) t], magnitudes[(size_t) t].data(), phases[(size_t) t].data());
    }

    xplotFinalGraph();
}

//==============================================================================
void XGUIControlGraphComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // Only a new width needs new curves, as they hold one value per pixel column in gain and phase
    // units. A new height changes just the conversion to rows, which happens when painting.
    if (w - C_sidePanelWidth != plotWidth)
    {
        // Can become zero or negative when the view is narrower than its side panel. The old
        // arrays then stay as they are, and the tests for a width below 1 keep them from being
        // computed or drawn.
        plotWidth = w - C_sidePanelWidth;

        if (w > C_sidePanelWidth)
        {
            xfreeAllDataBuffer();

            for (int t = 0; t < C_numGraphTypes; ++t)
                if (present[(size_t) t])
                    xensureCurveArrays (t);

            finalMagnitude.assign ((size_t) plotWidth, 0.0);
            finalPhase.assign ((size_t) plotWidth, 0.0);
            xregenerateControlThumb (inactive);

            // New arrays hold nothing yet; without this a graph just opened
            // would stay flat until its first value change.
            xcomputeAllPresent();
        }
    }

    if (h - 50 != plotHeight)
        plotHeight = h - 50;

    XGUIControlComponent::resized();

    // These rows interlock with xgainCaptions, whose captions fill the gaps at 50 and 90, and with
    // the frames in paint, which start at plotWidth + 65. The upper frame spans rows 25 to 135 and
    // the lower one 140 to 170, so moving a control means changing all three places.
    const int x = plotWidth + 70;
    magnitudeToggle.setBounds (x, 30, 70, 20);
    maxGainBox.setBounds (x, 70, 70, 20);
    minGainBox.setBounds (x, 110, 70, 20);
    phaseToggle.setBounds (x, 145, 70, 20);

    xdrawControlThumb();
    xarrangeThumbs();
    repaint();
}

// Used for painting and for XgetDrawnTexts, so the reported captions match the drawn ones in text,
// font and place.
XDrawnTexts XGUIControlGraphComponent::xgainCaptions() const
{
    const juce::Font font (XLookAndFeel::C_fontSizeLarge);
    const int x = plotWidth + 70;
    return { { XLabelText::XgetText (XLABEL_MAX_GAIN), font, { x, 50, 70, 20 }, getLocalBounds(), juce::Justification::centredLeft, 1 },
             { XLabelText::XgetText (XLABEL_MIN_GAIN), font, { x, 90, 70, 20 }, getLocalBounds(), juce::Justification::centredLeft, 1 } };
}

XDrawnTexts XGUIControlGraphComponent::XgetDrawnTexts() const
{
    auto texts = xgainCaptions();

    for (auto* toggle : { &magnitudeToggle, &phaseToggle })
    {
        auto caption = XLookAndFeel::XtoggleCaption (*toggle);
        // The toggle's caption box is in the toggle's own coordinates; adding its position brings
        // it into this view's, as the gain captions already are.
        caption.box += toggle->getPosition();
        caption.clip = toggle->getBounds();
        texts.push_back (caption);
    }

    return texts;
}

// Stacks are found by comparing bounds, so a move alone, without a resize, can put the view on top
// of another one.
void XGUIControlGraphComponent::moved()
{
    XGUIControlComponent::moved();
    xarrangeThumbs();
}

//==============================================================================
juce::Array<XGUIControlGraphComponent*> XGUIControlGraphComponent::xgetStack() const
{
    // Gives the sibling graphs with exactly this view's bounds, this one included, in the parent's
    // child order from back to front, so index 0 is the one that draws the axes. The list is built
    // anew on each call and holds plain pointers, so it is for immediate use.
    juce::Array<XGUIControlGraphComponent*> stack;
    auto* parent = getParentComponent();

    // A view without a parent or a size stands alone. Siblings that have not been laid out share
    // the same empty bounds and would otherwise count as one stack.
    if (parent == nullptr || getWidth() <= 0 || getHeight() <= 0)
    {
        stack.add (const_cast<XGUIControlGraphComponent*> (this));
        return stack;
    }

    for (auto* child : parent->getChildren())
        if (auto* graph = dynamic_cast<XGUIControlGraphComponent*> (child); graph != nullptr && graph->getBounds() == getBounds())
            stack.add (graph);

    return stack;
}

int XGUIControlGraphComponent::xgetStackIndex() const
{
    // A view missing from its own list gives -1, which is raised to 0 so that it draws itself
    // completely.
    return juce::jmax (0, xgetStack().indexOf (const_cast<XGUIControlGraphComponent*> (this)));
}

juce::Colour XGUIControlGraphComponent::XbandColour (int index, int count) noexcept
{
    // The lowest band blue and the highest orange, whatever their number.
    if (count <= 1 || index <= 0)
        return C_bandColours[0];

    // Three bands take colours 0, 1 and 3, and four take 0 to 3. With five, index 3 is limited to
    // 2, so the third and fourth band share a colour while the last still gets its own.
    if (index >= count - 1)
        return C_bandColours[3];

    return C_bandColours[juce::jlimit (1, 2, index)];
}

// Takes over the range and switches for display and writes nothing to the model. The early return
// matters because xarrangeThumbs calls this often, and a repeat would combine the curves and
// repaint for nothing. The sum is combined again because it is limited to the gain range.
void XGUIControlGraphComponent::xfollowAxes (const XGUIControlGraphComponent& lowest)
{
    if (gainMaximum == lowest.gainMaximum && gainMinimum == lowest.gainMinimum
        && showMagnitude == lowest.showMagnitude && showPhase == lowest.showPhase)
        return;

    gainMaximum = lowest.gainMaximum;
    gainMinimum = lowest.gainMinimum;
    showMagnitude = lowest.showMagnitude;
    showPhase = lowest.showPhase;
    xsyncGainControls();
    xplotFinalGraph();
    xdrawControlThumb();
    repaint();
}

void XGUIControlGraphComponent::xshareAxes()
{
    const auto stack = xgetStack();

    // Passes the axes only upwards, to views after this one. Should the view not be in the list,
    // indexOf gives -1, i starts at 0 and the loop ends at once.
    for (int i = stack.indexOf (this) + 1; i > 0 && i < stack.size(); ++i)
        stack[i]->xfollowAxes (*this);

    xarrangeThumbs();
}

int XGUIControlGraphComponent::xfrequencyParameterOf (const XControlGraphThumb& thumb) const
{
    auto* graph = xgetGraphModel();
    const auto* link = graph != nullptr && thumb.graphType >= 0 && thumb.graphType < C_numGraphTypes
                           ? graph->graphIDs[(size_t) thumb.graphType].get() : nullptr;
    // -1 stands for a type without a link; xarrangeThumbs then does not treat the thumb as a
    // crossing.
    return link != nullptr ? link->paramIDs[XControlGraphID::XGRAPH_PARAM_FREQUENCY] : -1;
}

// Makes one pass from the lowest view up, then a second for the names. The first pass hands out
// controls and mouse handling, copies the axes upwards and decides which thumbs show; the second
// needs the complete list of crossings, so it cannot be merged into the first.
void XGUIControlGraphComponent::xarrangeThumbs()
{
    const auto stack = xgetStack();
    const bool stacked = stack.size() > 1;
    juce::Array<int> shown, crossings;

    for (int layer = 0; layer < stack.size(); ++layer)
    {
        auto* view = stack[layer];
        const bool above = layer > 0;

        // A view above passes what misses its thumbs to the one that draws the axes.
        view->setInterceptsMouseClicks (! above, true);

        for (auto* c : std::initializer_list<juce::Component*> { &view->maxGainBox, &view->minGainBox, &view->magnitudeToggle, &view->phaseToggle })
            c->setVisible (! above);

        if (above)
            view->xfollowAxes (*stack.getFirst());

        for (auto& row : view->thumbs)
        {
            for (auto& slot : row)
            {
                if (slot == nullptr)
                    continue;

                const int parameter = view->xfrequencyParameterOf (*slot);
                // Where one band's low pass and the next band's high pass are driven by the same
                // frequency parameter, both thumbs would lie on the same spot. The parameter ID
                // identifies such a pair across the views.
                const bool crossing = stacked && (slot->graphType == 5 || slot->graphType == 6) && parameter >= 0;
                // The first thumb met keeps the crossing, so the lowest view of the pair shows it.
                // Visibility is set both ways, which brings a thumb back once its twin has gone.
                const bool twice = crossing && shown.contains (parameter);
                slot->setVisible (! twice);

                if (crossing && ! twice)
                {
                    shown.add (parameter);
                    // Sorted by parameter ID rather than by current frequency, so dragging a
                    // crossing does not change its number. IDs 40, 42 and 41 met in that order end
                    // as 40, 41, 42, and the thumb of 41 is named "2".
                    crossings.addUsingDefaultSort (parameter);
                }
            }
        }
    }

    // A crossing is named by its place, low to high, not by one band's filter.
    for (auto* view : stack)
        for (auto& row : view->thumbs)
            for (auto& slot : row)
                if (slot != nullptr && stacked && (slot->graphType == 5 || slot->graphType == 6))
                    if (const int index = crossings.indexOf (view->xfrequencyParameterOf (*slot)); index >= 0)
                        slot->xsetLabel (juce::String (index + 1));
}

//==============================================================================
void XGUIControlGraphComponent::XcontrolGraphComponentValueChangedHandler (XBaseObject*, KavrelControlGraphType graphType)
{
    auto* graph = xgetGraphModel();

    if (graph == nullptr)
        return;

    if (graphType == XControlGraphComponent::C_allGraphTypes)
    {
        // Band counts are read again because a change to the whole graph may alter them. No thumbs
        // are made or deleted here; xdrawControlThumb skips bands whose slot is empty.
        for (int t = 0; t < C_numGraphTypes; ++t)
            bandCounts[(size_t) t] = graph->XgetNumberOfBands (t);

        xcomputeAllPresent();
        xdrawControlThumb();
        repaint();
        return;
    }

    xrecomputeGraphType (graphType);
}

// Recomputes one type's curve and then the sum, leaving the other types' stored curves alone,
// which keeps a drag on one band cheap. Thumbs are placed even if the type is absent or there is
// no width yet.
void XGUIControlGraphComponent::xrecomputeGraphType (KavrelControlGraphType graphType)
{
    if (graphType >= 0 && graphType < C_numGraphTypes && present[(size_t) graphType] && plotWidth >= 1)
    {
        xensureCurveArrays (graphType);
        xplotIndividualGraph (graphType, bandCounts[(size_t) graphType],
                              magnitudes[(size_t) graphType].data(), phases[(size_t) graphType].data());
        xplotFinalGraph();
    }

    xdrawControlThumb();
    repaint();
}

// The four values are stored together, so a click on one toggle also stores the snapped range and
// turns the other switch from "not set" into an explicit on or off.
void XGUIControlGraphComponent::xwriteEditingAttributes()
{
    if (auto* graph = xgetGraphModel())
        graph->XsetGraphEditingAttributes (gainMaximum, gainMinimum,
                                           showMagnitude ? xGUIControlGraphSwitchOn : xGUIControlGraphSwitchOff,
                                           showPhase ? xGUIControlGraphSwitchOn : xGUIControlGraphSwitchOff);
}

// The selection arrives as an item ID, with 0 for none, which changes nothing in the range. The
// new range must be in the members before the last two calls, since one stores it and the other
// hands it to the views above.
void XGUIControlGraphComponent::comboBoxChanged (juce::ComboBox* box)
{
    const int id = box != nullptr ? box->getSelectedId() : 0;
    bool changed = false;

    if (box == &maxGainBox && id >= 1 && id <= 9)
    {
        gainMaximum = C_maxGainValues[id - 1];
        changed = true;
    }
    else if (box == &minGainBox && id >= 1 && id <= 8)
    {
        gainMinimum = C_minGainValues[id - 1];
        changed = true;
    }

    if (changed)
    {
        // The stored per-type curves are unlimited; only their sum is limited
        // to the range, so a wider range shows what the narrower one cut off.
        xplotFinalGraph();
        xdrawControlThumb();
        repaint();
    }

    xwriteEditingAttributes();
    xshareAxes();
}

void XGUIControlGraphComponent::buttonClicked (juce::Button* button)
{
    if (button == &magnitudeToggle)
    {
        showMagnitude = magnitudeToggle.getToggleState();
        xwriteEditingAttributes();
    }
    else if (button == &phaseToggle)
    {
        showPhase = phaseToggle.getToggleState();
        xwriteEditingAttributes();
    }

    // The thumbs have to be placed again because hiding or showing the magnitude moves the zero
    // line, on which thumbs without a gain of their own sit.
    xdrawControlThumb();
    repaint();
    xshareAxes();
}

void XGUIControlGraphComponent::mouseDown (const juce::MouseEvent& e)
{
    // A left click on the plot itself means no particular band, so the thumb that was selected is
    // put back to its resting size.
    if (e.mods.isLeftButtonDown())
        xselectControlThumb (XControlGraphComponent::C_allGraphTypes, 0);

    XGUIControlComponent::mouseDown (e);
}

//==============================================================================
const XControlGraphComponent::XGraphBand* XGUIControlGraphComponent::xgetBand (int graphType, int valueIndex, int band) const
{
    // Null tells that the module has no such value for this band, and callers decide by it:
    // whether a thumb gets a slider, or whether an angle is assumed. The pointer goes into the
    // model's own vector and is good only while those bands stay unchanged.
    auto* graph = xgetGraphModel();

    if (graph == nullptr || graphType < 0 || graphType >= C_numGraphTypes || valueIndex < 0
        || valueIndex >= XControlGraphComponent::C_numRoles || band < 0)
        return nullptr;

    const auto& bands = graph->XgetGraphRole (graphType, valueIndex).bands;
    return band < (int) bands.size() ? &bands[(size_t) band] : nullptr;
}

double XGUIControlGraphComponent::xdisplayValue (int graphType, int valueIndex, int band) const
{
    // A missing value reads as 0, which for a gain means no change in level. Callers that must
    // tell "missing" from "zero" ask xgetBand instead.
    const auto* b = xgetBand (graphType, valueIndex, band);
    return b != nullptr ? b->displayValue : 0.0;
}

int XGUIControlGraphComponent::xrawValue (int graphType, int valueIndex, int band) const
{
    const auto* b = xgetBand (graphType, valueIndex, band);
    // Missing switches read as 0, so a module without bypass, polarity or mute counts as having
    // them off.
    return b != nullptr ? b->value : 0;
}

// Type 7 takes its frequencies from a fixed table chosen by band count and uses the model's values
// only when the table has no entry for that count. The last fallback is the table's first
// frequency, so that a missing value does not turn into the 0 that other types would get.
double XGUIControlGraphComponent::xbandFrequency (int graphType, int band, int bandCount) const
{
    if (graphType == 7)
    {
        const int index = XControlGraphID::XgetGEQFrequencyIndex (bandCount, band);

        if (index >= 0)
            return XControlGraphID::C_GEQFreqValue[index];

        // Other band counts have no standard frequencies: the module's own, if it has them.
        auto* graph = xgetGraphModel();

        if (graph != nullptr && band < (int) graph->XgetGraphRole (7, XControlGraphID::XGRAPH_PARAM_FREQUENCY).bands.size())
            return xdisplayValue (7, XControlGraphID::XGRAPH_PARAM_FREQUENCY, band);

        return XControlGraphID::C_GEQFreqValue[0];
    }

    return xdisplayValue (graphType, XControlGraphID::XGRAPH_PARAM_FREQUENCY, band);
}

void XGUIControlGraphComponent::xreadFIRFilter (int graphType, XGraphFilterResponse::XFIRValues& fir) const
{
    using Graph = XControlGraphID;
    // The text of the first fixed value tells two module layouts apart. The same roles mean
    // different things in them: the third is a window name in one and the high pass frequency in
    // the other, so the layout must be known before the rest is read.
    const auto kind = xvalueText (graphType, Graph::XGRAPH_PARAM_FIXED_1, 0);
    const bool lowPass = kind.equalsIgnoreCase ("Low Pass"), highPass = kind.equalsIgnoreCase ("High Pass");

    if (lowPass || highPass)
    {
        // The FIR filter module: a filter type by name, its cut-off, its window
        // by name and its bypass, which passes the signal through.
        using Window = XGraphFilterResponse::Window;
        const auto window = xvalueText (graphType, Graph::XGRAPH_PARAM_FIXED_3, 0);
        // An unknown or empty window name ends up as Kaiser.
        fir.window = window.equalsIgnoreCase ("Rectangular") ? Window::rectangular
                   : window.equalsIgnoreCase ("Hann")        ? Window::hann
                   : window.equalsIgnoreCase ("Hamming")     ? Window::hamming
                   : window.equalsIgnoreCase ("Blackman")    ? Window::blackman
                                                             : Window::kaiser;
        const bool bypassed = xrawValue (graphType, Graph::XGRAPH_PARAM_FIXED_4, 0) == 1;
        const double cutOff = xdisplayValue (graphType, Graph::XGRAPH_PARAM_FIXED_2, 0);
        fir.highPassEnable = highPass && ! bypassed;
        fir.lowPassEnable = lowPass && ! bypassed;
        // One cut-off serves both fields, and the enable flags say which side it belongs to. With
        // the bypass on, both flags are off.
        fir.highPassFrequency = fir.lowPassFrequency = cutOff;
        return;
    }

    // The other layout has a separate switch and frequency for each side, so both can be on
    // together.
    fir.highPassEnable = xrawValue (graphType, Graph::XGRAPH_PARAM_FIXED_1, 0) != 0;
    fir.lowPassEnable = xrawValue (graphType, Graph::XGRAPH_PARAM_FIXED_2, 0) != 0;
    fir.highPassFrequency = xdisplayValue (graphType, Graph::XGRAPH_PARAM_FIXED_3, 0);
    fir.lowPassFrequency = xdisplayValue (graphType, Graph::XGRAPH_PARAM_FIXED_4, 0);
}

// xgetBand comes first because it also checks the indices, before XgetGraphRole is called with
// them. An empty text means that the band or its definition is missing, and callers then fall
// through their name comparisons.
juce::String XGUIControlGraphComponent::xvalueText (int graphType, int valueIndex, int band) const
{
    auto* graph = xgetGraphModel();

    if (graph == nullptr || xgetBand (graphType, valueIndex, band) == nullptr)
        return {};

    const auto* definition = graph->XgetGraphRole (graphType, valueIndex).definition;
    return definition != nullptr ? definition->XconvertRawValueToDisplayString (xrawValue (graphType, valueIndex, band)) : juce::String();
}

int XGUIControlGraphComponent::xpassFilterType (int graphType) const
{
    // The modules list their filter types by name, without a "none": the
    // design's numbers follow the names.
    const auto text = xvalueText (graphType, XControlGraphID::XGRAPH_PARAM_FILTER_TYPE, 0);

    if (text.equalsIgnoreCase ("Butterworth"))     return 1;
    if (text.equalsIgnoreCase ("Linkwitz-Riley"))  return 2;
    if (text.equalsIgnoreCase ("Bessel"))          return 3;
    if (text.equalsIgnoreCase ("None"))            return 0;

    // An unknown name falls back on the raw value as it stands. For known names the raw value
    // would be off: a list that starts with Butterworth has it at 0, which the design reads as no
    // filter.
    return xrawValue (graphType, XControlGraphID::XGRAPH_PARAM_FILTER_TYPE, 0);
}

// Changes only what the shape needs and leaves the defaults for unknown names and other types.
// xdrawControlThumb runs its gain through here as well, so that thumb and curve agree on the
// level; a new shape belongs here, not in the design step.
void XGUIControlGraphComponent::xapplyBandShape (int graphType, int band, XGraphFilterResponse::XBandValues& values) const
{
    using Shape = XGraphFilterResponse::Shape;

    if (graphType == 0)
    {
        const auto text = xvalueText (graphType, XControlGraphID::XGRAPH_PARAM_FILTER_TYPE, band);

        if (text.equalsIgnoreCase ("Bell"))              values.shape = Shape::bell;
        else if (text.equalsIgnoreCase ("Low Shelf"))    values.shape = Shape::lowShelf;
        else if (text.equalsIgnoreCase ("High Shelf"))   values.shape = Shape::highShelf;
        else if (text.equalsIgnoreCase ("Notch"))        { values.shape = Shape::notch; values.gain = 0.0; }

        return;
    }

    auto* graph = xgetGraphModel();
    const auto* link = graph != nullptr ? graph->graphIDs[(size_t) graphType].get() : nullptr;

    // From here on only type 4 is left, whose shape comes from the graph's link and is the same
    // for all its bands, unlike type 0, which names a shape per band.
    if (graphType != 4 || link == nullptr)
        return;

    if (link->bandShape == XControlGraphID::XBAND_SHAPE_BAND_PASS)
    {
        values.shape = Shape::bandPass;
    }
    else if (link->bandShape == XControlGraphID::XBAND_SHAPE_NOTCH)
    {
        // The depth is the attenuation at the centre.
        values.shape = Shape::notch;
        // The sign of the stored depth does not matter: 12 and -12 both become -12.
        values.gain = -std::abs (values.gain);
    }
}

// Both arrays must hold at least plotWidth values. When the type cannot be designed they are left
// untouched.
void XGUIControlGraphComponent::xplotIndividualGraph (KavrelControlGraphType t, unsigned char bandCount, double* magnitude, double* phase)
{
    if (plotWidth < 1 || ! xdesignGraphType (t, bandCount))
        return;

    response.xplot (plotWidth, magnitude, phase);
}

// Designs the type anew on each call instead of reading the plotted columns, so it works for a
// frequency between two columns and before the view has a size. On failure both results are 0.
bool XGUIControlGraphComponent::xresponseAt (KavrelControlGraphType t, double frequency, double& magnitude, double& phase)
{
    magnitude = phase = 0.0;

    if (t < 0 || t >= C_numGraphTypes || ! xdesignGraphType (t, bandCounts[(size_t) t]))
        return false;

    response.xresponseAt (frequency, magnitude, phase);
    return true;
}

// Fills the one response object that the graph types share, so a caller must read its result
// before the next design replaces it. Both xplotIndividualGraph and xresponseAt do so at once.
bool XGUIControlGraphComponent::xdesignGraphType (KavrelControlGraphType t, unsigned char bandCount)
{
    if (xgetGraphModel() == nullptr || t < 0 || t >= C_numGraphTypes)
        return false;

    // The range check on the type has to come first, as the type indexes both limit tables. From
    // here n replaces the raw band count, which also keeps the lookups by band count within the
    // type's limits.
    const int n = juce::jlimit ((int) XControlGraphID::C_minNumOfBand[t], (int) XControlGraphID::C_maxNumOfBand[t], (int) bandCount);

    if (t == 8 || t == 9)
    {
        XGraphFilterResponse::XFIRValues fir;
        const int lengthIndex = juce::jlimit (1, 10, n);
        // For the FIR types the band count is not a number of bands but a position in the tap
        // table counted from 1, so a 3 picks the entry at index 2.
        fir.designedTaps = XDSPModuleComponent::C_firTapTable[lengthIndex - 1];
        xreadFIRFilter (t, fir);

        const auto& coefficients = xgetGraphModel()->XgetGraphRole (t, XControlGraphComponent::C_binaryRole).bands;

        if (! coefficients.empty())
        {
            // Borrowed from the model's memory, not copied, so the model's bands must not change
            // before the design call below has returned. Without a coefficient band the defaults
            // of the struct stay.
            fir.coefficientData = static_cast<const unsigned char*> (coefficients[0].binaryValue.getData());
            fir.coefficientSize = coefficients[0].binaryValue.getSize();
        }

        // A bypassed custom FIR passes the signal on, coefficients or none.
        if (t == 9 && xrawValue (t, XControlGraphID::XGRAPH_PARAM_BYPASS, 0) == 1)
            response.xdesignFIR (8, XGraphFilterResponse::XFIRValues {});
        else
            response.xdesignFIR (t, fir);

        // Has to follow the design, since it acts on the response that was just set up.
        xapplyOutput (t);
    }
    else
    {
        std::array<XGraphFilterResponse::XBandValues, C_maxThumbBands> bands;
        // The local array has C_maxThumbBands places, and a type may allow more bands than that.
        const int count = juce::jmin (n, (int) C_maxThumbBands);

        for (int i = 0; i < count; ++i)
        {
            auto& b = bands[(size_t) i];
            b.gain = xdisplayValue (t, XControlGraphID::XGRAPH_PARAM_GAIN, i);
            b.frequency = xbandFrequency (t, i, n);
            // The modules' band parameter is a Q, the designs take octaves.
            if (xgetBand (t, XControlGraphID::XGRAPH_PARAM_BAND, i) != nullptr)
                b.bandwidth = XGraphFilterResponse::xoctavesFromQ (xdisplayValue (t, XControlGraphID::XGRAPH_PARAM_BAND, i));
            // A first-order all-pass set by its frequency alone turns a quarter there.
            b.angle = t == 3 && xgetBand (t, XControlGraphID::XGRAPH_PARAM_ANGLE, i) == nullptr
                          ? 90.0 : xdisplayValue (t, XControlGraphID::XGRAPH_PARAM_ANGLE, i);
            b.bypass = xrawValue (t, XControlGraphID::XGRAPH_PARAM_BYPASS, i);
            // Read from band 0 for each band: the slope is a value of the whole filter, not of one
            // band.
            b.slope = xrawValue (t, XControlGraphID::XGRAPH_PARAM_SLOPE, 0);

            if (t == 5 || t == 6)
                b.filterType = xpassFilterType (t);
            else
                xapplyBandShape (t, i, b);
        }

        response.xdesign (t, bands.data(), count);

        // For pass filters the gain role is the filter's output level, so it is applied together
        // with polarity and mute. The other types of this branch keep it as the gain of the band.
        if (t == 5 || t == 6)
            xapplyOutput (t);
    }

    return true;
}

// Takes the values of band 0. A module without these roles gets 0 dB, with the polarity and mute
// flags off, so the call changes nothing for it.
void XGUIControlGraphComponent::xapplyOutput (KavrelControlGraphType t)
{
    using Graph = XControlGraphID;
    response.xsetOutput (xdisplayValue (t, Graph::XGRAPH_PARAM_GAIN, 0),
                         xrawValue (t, Graph::XGRAPH_PARAM_POLARITY, 0) == 1,
                         xrawValue (t, Graph::XGRAPH_PARAM_MUTE, 0) == 1);
}

void XGUIControlGraphComponent::xplotFinalGraph()
{
    if (plotWidth < 1)
        return;

    if ((int) finalMagnitude.size() != plotWidth)
        finalMagnitude.assign ((size_t) plotWidth, 0.0);

    if ((int) finalPhase.size() != plotWidth)
        finalPhase.assign ((size_t) plotWidth, 0.0);

    // The present types' arrays are packed to the front, and count tells xcombine how many are
    // filled. With types 0, 5 and 6 present, places 0 to 2 are used and the rest stay null.
    std::array<const double*, C_numGraphTypes> m {}, p {};
    int count = 0;

    for (int t = 0; t < C_numGraphTypes; ++t)
    {
        // The size test keeps xcombine, which is told to go through plotWidth columns, from being
        // handed a shorter array.
        if (! present[(size_t) t] || (int) magnitudes[(size_t) t].size() < plotWidth || (int) phases[(size_t) t].size() < plotWidth)
            continue;

        m[(size_t) count] = magnitudes[(size_t) t].data();
        p[(size_t) count] = phases[(size_t) t].data();
        ++count;
    }

    XGraphFilterResponse::xcombine (m.data(), p.data(), count, plotWidth, gainMaximum, gainMinimum,
                                    finalMagnitude.data(), finalPhase.data());
}

//==============================================================================
int XGUIControlGraphComponent::xfrequencyToX (double frequency) const
{
    // Equal ratios take equal widths, so 20 to 200 Hz is as wide as 200 to 2000 Hz. The frequency
    // must be above zero for the logarithm; thumbs are therefore raised to 20 Hz before they get
    // here.
    return (int) (plotWidth * (std::log10 (frequency) - C_freqLowLog10) / C_freqRangeLog10 + C_plotLeft);
}

// The maximum lies on the plot's top edge and the minimum plotHeight below it. With a range of 20
// to -30 dB and a height of 200, 0 dB is 200 * 20 / 50 = 80 rows below the top. An empty range
// gives the top edge instead of a division by zero.
double XGUIControlGraphComponent::xgainToY (double gain) const
{
    const double range = gainMaximum - gainMinimum;
    return range > 0.0 ? plotHeight * (gainMaximum - gain) / range + C_plotTop : (double) C_plotTop;
}

double XGUIControlGraphComponent::xphaseToY (double phase) const
{
    // C_phaseLimit lies on the plot's top edge and smaller phases further down. The scale is fixed
    // and does not follow the gain boxes.
    return plotHeight * (XGraphFilterResponse::C_phaseLimit - phase) / 6.283199787139893 + C_plotTop;
}

// The result is relative to the plot, so users add C_plotTop. For 20 to -30 dB and a height of 200
// it is 200 - 30 * 200 / 50 = 80, the row xgainToY gives for 0 dB. With the magnitude hidden it is
// the middle of the plot.
void XGUIControlGraphComponent::xupdateZeroLine()
{
    const double range = gainMaximum - gainMinimum;

    if (showMagnitude && range > 0.0)
        zeroLine = (int) (plotHeight - (0.0 - gainMinimum) * plotHeight / range);
    else
        zeroLine = showPhase ? plotHeight - plotHeight / 2 : plotHeight / 2;
}

//==============================================================================
void XGUIControlGraphComponent::paint (juce::Graphics& g)
{
    const int W = plotWidth;
    const int H = plotHeight;
    // Brought up to date before any curve is drawn, as it is the baseline of the magnitude fill
    // and part of the key by which cached paths are reused.
    xupdateZeroLine();

    // A view above another in a stack draws its curve only: the lowest drew the rest.
    if (xgetStackIndex() > 0)
    {
        if (W > 0 && H > 0)
            xpaintCurves (g);

        return;
    }

    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    g.setColour (C_pink);
    gainFrame.XdrawRoundedRectangle (g, { (float) (W + 65), 25.0f, 80.0f, 110.0f }, 5.0f, 1.0f);
    g.setColour (C_yellow);
    phaseFrame.XdrawRoundedRectangle (g, { (float) (W + 65), 140.0f, 80.0f, 30.0f }, 5.0f, 1.0f);
    g.setColour (C_lightGrey);

    for (const auto& caption : xgainCaptions())
        caption.Xdraw (g);

    if (W > 0 && H > 0)
    {
        g.setColour (juce::Colours::white);
        g.drawRect (C_plotLeft, C_plotTop, W, H, 1);
        xpaintScales (g);
        xpaintCurves (g);
    }
}

// Children are painted after paint(), so the thumbs cover the curves drawn there. The lines are
// drawn once more on top, without the fills, which would tint the thumbs.
void XGUIControlGraphComponent::paintOverChildren (juce::Graphics& g)
{
    XGUIControlComponent::paintOverChildren (g);

    if (plotWidth > 0 && plotHeight > 0)
        xstrokeCurves (g, false);
}

int XGUIControlGraphComponent::xgainRow (double gain) const
{
    // Rounded in the same way as in xcurveRowsBetween, so that a grid line and a curve at the same
    // gain fall on the same row.
    return (int) std::lround (xgainToY (gain));
}

// Takes component columns, both ends included, and gives the rows the magnitude curve covers
// between them. The result is empty if the magnitude is hidden, not yet computed, or the columns
// lie outside the plot.
juce::Range<int> XGUIControlGraphComponent::xcurveRowsBetween (int x1, int x2) const
{
    if (! showMagnitude || plotWidth <= 0 || finalMagnitude.size() < (size_t) plotWidth)
        return {};

    const int first = juce::jmax (0, x1 - C_plotLeft), last = juce::jmin (plotWidth - 1, x2 - C_plotLeft);

    if (first > last)
        return {};

    int top = INT_MAX, bottom = INT_MIN;

    for (int x = first; x <= last; ++x)
    {
        const int row = (int) std::lround (xgainToY (finalMagnitude[(size_t) x]));
        top = juce::jmin (top, row);
        bottom = juce::jmax (bottom, row);
    }

    // The end of a juce::Range is exclusive, so the 1 makes the lowest row count; a flat curve
    // gives a range of length 1.
    return { top, bottom + 1 };
}

void XGUIControlGraphComponent::xpaintScales (juce::Graphics& g)
{
    const int W = plotWidth;
    const int H = plotHeight;
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));

    if (showMagnitude && gainMaximum > gainMinimum)
    {
        g.setColour (C_pink);
        // After snapping both limits are multiples of ten, so steps of 10 from the maximum end
        // exactly on the minimum. The widest range, 80 to -80, gives 17 lines.
        int gain = (int) gainMaximum;

        // Each line on the row where the curve draws its gain: whole steps of
        // 10 H / range pixels would drift up to a few pixels (over a dB) from it.
        for (size_t line = 0; gain >= gainMinimum; gain -= 10, ++line)
        {
            const int row = xgainRow (gain);
            g.fillRect (C_plotLeft, row, W, 1);

            // Each line keeps its own text object from one paint to the next. The list grows to
            // the largest number of lines seen and does not shrink with a narrower range.
            if (gainTexts.size() <= line)
                gainTexts.resize (line + 1);

            gainTexts[line].XdrawText (g, juce::String (gain), { 5, row - 10, 23, 20 }, juce::Justification::centredRight, false);
        }
    }

    if (showPhase)
    {
        g.setColour (C_yellow);
        const int q = H / 4;

        for (int k = 0; k < 5; ++k)
        {
            g.fillRect (C_plotLeft, C_plotTop + k * q, W, 1);
            phaseTexts[(size_t) k].XdrawText (g, xGUIControlGraphPhaseTexts[k], { W + 35, 10 + k * q, 30, 20 }, juce::Justification::centredLeft, false);
        }
    }

    g.setColour (juce::Colours::white);

    static constexpr int decades[] = { 20, 200, 2000, 20000 };
    static_assert (std::size (decades) == std::tuple_size_v<decltype (frequencyTexts)>);

    for (size_t decade = 0; decade < frequencyTexts.size(); ++decade)
    {
        const int f = decades[decade];
        const int x = xfrequencyToX (f);
        g.fillRect (x, C_plotTop, 1, H);
        frequencyTexts[decade].XdrawText (g, juce::String (f), { x - 20, H + 20, 40, 20 }, juce::Justification::centred, false);

        // The last frequency ends the axis. The others get eight lines in steps of half their
        // value: 20 gives 30, 40 and so on up to 100, and 200 gives 300 up to 1000.
        if (f == 20000)
            continue;

        // Whole columns, as the decade lines: a line centred on a pixel edge
        // would smear into two half-grey columns.
        for (int k = 1; k <= 8; ++k)
            g.fillRect (xfrequencyToX (f + k * f / 2.0), C_plotTop, 1, H);
    }
}

void XGUIControlGraphComponent::xpaintCurves (juce::Graphics& g)
{
    xstrokeCurves (g, true);
}

void XGUIControlGraphComponent::xupdateCurvePaths (XCurvePaths& paths, bool withFill, bool stacked, float scale) const
{
    const int W = plotWidth;
    const int H = plotHeight;

    // Everything the paths depend on has to be compared here and stored at the end of the method;
    // a new input left out would keep an old picture on screen. Comparing the curves value by
    // value costs far less than stroking them again.
    if (paths.valid && paths.width == W && paths.height == H && paths.zeroLine == zeroLine
        && paths.gainMaximum == gainMaximum && paths.gainMinimum == gainMinimum
        && paths.showMagnitude == showMagnitude && paths.showPhase == showPhase
        && paths.stacked == stacked && paths.scale == scale
        && paths.magnitude == finalMagnitude && paths.phase == finalPhase)
        return;

    // Builds one point per column. The closed form starts and ends on the baseline and can be
    // filled; the open form is the bare curve, for which the baseline is not used.
    auto curve = [W] (float baseline, auto&& yOf, bool closed)
    {
        juce::Path path;
        // A line segment takes three floats in a juce::Path, a marker and two coordinates; the
        // extra 8 leave room for the baseline points.
        path.preallocateSpace (3 * W + 8);

        if (closed)
            path.startNewSubPath ((float) C_plotLeft, baseline);

        for (int x = 0; x < W; ++x)
        {
            const juce::Point<float> point ((float) (x + C_plotLeft), (float) yOf (x));

            if (x == 0 && ! closed)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }

        if (closed)
        {
            path.lineTo ((float) (W + C_plotLeft - 1), baseline);
            path.closeSubPath();
        }

        return path;
    };

    // What strokePath fills for a line of that thickness.
    auto stroked = [scale] (const juce::Path& line, float thickness)
    {
        juce::Path outline;
        juce::PathStrokeType (thickness).createStrokedPath (outline, line, {}, scale);
        return outline;
    };

    // A stack's bands are lines only: their fills would cover each other.
    const bool filled = withFill && ! stacked;

    // Emptied first, so that a hidden curve or a missing fill leaves an empty path, which
    // xstrokeCurves tests for, and not the one from the last update.
    paths.magnitudeFill.clear();
    paths.magnitudeLine.clear();
    paths.phaseFill.clear();
    paths.phaseLine.clear();

    if (showMagnitude)
    {
        auto yOf = [this] (int x) { return xgainToY (finalMagnitude[(size_t) x]); };
        const float baseline = (float) (zeroLine + C_plotTop);

        // Over the thumbs only the curve itself, not the fill's closing edge.
        if (filled)
        {
            paths.magnitudeFill = curve (baseline, yOf, true);
            paths.magnitudeLine = stroked (paths.magnitudeFill, 1.0f);
        }
        else
        {
            paths.magnitudeLine = stroked (curve (baseline, yOf, false), stacked ? 2.0f : 1.0f);
        }
    }

    if (showPhase)
    {
        auto yOf = [this] (int x) { return xphaseToY (finalPhase[(size_t) x]); };
        const float middle = (float) (H / 2 + C_plotTop);

        if (filled)
        {
            paths.phaseFill = curve (middle, yOf, true);
            paths.phaseLine = stroked (paths.phaseFill, 1.0f);
        }
        else if (stacked)
        {
            // Dashed, so that a band's phase is not taken for its magnitude.
            const float dashes[] = { 4.0f, 3.0f };
            juce::PathStrokeType (1.0f).createDashedStroke (paths.phaseLine, curve (middle, yOf, false), dashes, 2);
        }
        else
        {
            paths.phaseLine = stroked (curve (middle, yOf, false), 1.0f);
        }
    }

    // Copies, not references, since the final arrays are overwritten in place by the next
    // computation and a reference would then compare equal to itself.
    paths.magnitude = finalMagnitude;
    paths.phase = finalPhase;
    paths.width = W;
    paths.height = H;
    paths.zeroLine = zeroLine;
    paths.gainMaximum = gainMaximum;
    paths.gainMinimum = gainMinimum;
    paths.showMagnitude = showMagnitude;
    paths.showPhase = showPhase;
    paths.stacked = stacked;
    paths.scale = scale;
    paths.valid = true;
}

void XGUIControlGraphComponent::xstrokeCurves (juce::Graphics& g, bool withFill)
{
    if ((int) finalMagnitude.size() < plotWidth || (int) finalPhase.size() < plotWidth)
        return;

    // The place in the stack decides the colour, and more than one view in it switches to lines
    // without fills. It is looked up on each paint, so it needs no reset when views come or go.
    const auto stack = xgetStack();
    const bool stacked = stack.size() > 1;
    const auto band = XbandColour (stack.indexOf (this), stack.size());
    // A frame draws the curves twice, with fills below the thumbs and without them above. One
    // shared cache would be rebuilt at each of the two calls, because their paths differ.
    auto& paths = withFill ? filledCurves : curvesOverThumbs;
    xupdateCurvePaths (paths, withFill, stacked, g.getInternalContext().getPhysicalPixelScaleFactor());

    // The fills cover much of the plot; blended four pixels at a time.
    auto fill = [&g] (const juce::Path& path)
    {
        // When the fast blend reports that it did not draw, JUCE fills the path in the usual way.
        if (! XCanvasPainting::XblendPath (g, path))
            g.fillPath (path);
    };

    if (showMagnitude)
    {
        if (! paths.magnitudeFill.isEmpty())
        {
            g.setColour (C_pink.withAlpha ((juce::uint8) 0x80));
            fill (paths.magnitudeFill);
        }

        g.setColour (stacked ? band : C_red);
        fill (paths.magnitudeLine);
    }

    if (showPhase)
    {
        if (! paths.phaseFill.isEmpty())
        {
            g.setColour (C_yellow.withAlpha ((juce::uint8) 0x80));
            fill (paths.phaseFill);
        }

        g.setColour (stacked ? band.withAlpha ((juce::uint8) 0xB2) : juce::Colours::white);
        fill (paths.phaseLine);
    }
}

//==============================================================================
void XGUIControlGraphComponent::xdeleteThumb (int graphType, int band)
{
    // The indices are used unchecked, so callers stay within the table. The thumb is taken out of
    // the child list before it is destroyed, and an empty slot is left alone.
    auto& slot = thumbs[(size_t) graphType][(size_t) band];

    if (slot == nullptr)
        return;

    removeChildComponent (slot.get());
    slot.reset();
}

// Brings the thumbs in line with the presence flags and band counts: surplus ones are deleted,
// missing ones made, and those already there are kept with their selection and position. New
// thumbs have no place yet, so xdrawControlThumb has to follow.
void XGUIControlGraphComponent::xregenerateControlThumb (bool inactiveThumbs)
{
    for (int t = 0; t < C_numGraphTypes; ++t)
    {
        const bool withThumbs = present[(size_t) t] && t != 8 && t != 9;

        for (int j = 0; j < C_maxThumbBands; ++j)
        {
            auto& slot = thumbs[(size_t) t][(size_t) j];

            if (! withThumbs || j >= (int) bandCounts[(size_t) t])
            {
                xdeleteThumb (t, j);
                continue;
            }

            if (slot != nullptr)
                continue;

            const int kind = C_graphThumbType[t];
            const juce::String label = t == 5 ? "HP" : (t == 6 ? "LP" : juce::String (j + 1));
            slot = std::make_unique<XControlGraphThumb> (kind, t, (juce::uint8) j, label, this, inactiveThumbs);
            // The thumb is drawn from a stored image, so a change in what it shows needs a
            // repaint() of the thumb itself, as in xrefreshSliderValue.
            slot->setBufferedToImage (true);
            slot->setInterceptsMouseClicks (true, true);

            if (inactiveThumbs && XGUIConstant::C_customStopCursorPtr != nullptr)
                slot->setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
            else if (kind == 1 || kind == 4 || kind == 5)
                slot->setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
            else if (kind == 2 || kind == 3)
                slot->setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
            else if (kind == 0)
                slot->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
            else
                XLogger::Xlog (XLOG_ERROR, "XControlGraphThumb->XControlGraphThumb: Invalid thumb type!");

            addAndMakeVisible (slot.get());
        }
    }

    // Covers stay above the thumbs.
    XGUIControlComponent::xregenerateControlThumb();
}

// Turns the model's value into a slider position from 0 to 1. Bandwidth runs from 0.01 to 4
// octaves: 2.005 octaves give 1.995 / 3.99 = 0.5, and the offset 55 * 0.5 + 30 is cut to 57. Kind
// 4 uses the angle as a share of its maximum; kinds without a slider return.
void XGUIControlGraphComponent::xrefreshSliderValue (XControlGraphThumb& thumb)
{
    double v;

    if (thumb.kind == 3 || thumb.kind == 5)
        v = juce::jlimit (0.0, 1.0, (XGraphFilterResponse::xoctavesFromQ (xdisplayValue (thumb.graphType, XControlGraphID::XGRAPH_PARAM_BAND, thumb.band))
                                     - 0.009999999776482582) / 3.990000009536743);
    else if (thumb.kind == 4)
        v = xdisplayValue (thumb.graphType, XControlGraphID::XGRAPH_PARAM_ANGLE, thumb.band) / XGraphFilterResponse::C_maxAllPassAngle;
    else
        return;

    // An unchanged value returns here, which spares the buffered thumb a redraw on each refresh of
    // the graph.
    if (v == thumb.sliderValue)
        return;

    thumb.sliderValue = v;
    thumb.sliderOffset = (int) (55.0 * v + 30.0);
    thumb.repaint();
}

// Puts the thumbs where the model's values are, so a drag shows up through the model rather than
// by moving the thumb directly. It must run after anything that changes the plot size, the gain
// range, the switches or a band's values.
void XGUIControlGraphComponent::xdrawControlThumb()
{
    if (xgetGraphModel() == nullptr)
        return;

    xupdateZeroLine();

    for (int t = 0; t < C_numGraphTypes; ++t)
    {
        const int count = bandCounts[(size_t) t];

        if (! present[(size_t) t] || count == 0)
            continue;

        const int kind = C_graphThumbType[t];
        // Thumbs of bands closer than a thumb would hide one another and the
        // curve between them: they are as wide as the bands are apart.
        int resting = XControlGraphThumb::C_size;
        auto columnOf = [this, t, count] (int band) { return xfrequencyToX (juce::jmax (20.0, xbandFrequency (t, band, count))); };

        for (int i = 1; kind == 0 && i < juce::jmin (count, (int) C_maxThumbBands); ++i)
            resting = juce::jmin (resting, std::abs (columnOf (i) - columnOf (i - 1)));

        for (int i = 0; i < juce::jmin (count, (int) C_maxThumbBands); ++i)
        {
            // A slot can be empty when the band count has grown since the thumbs were last
            // regenerated.
            auto* thumb = thumbs[(size_t) t][(size_t) i].get();

            if (thumb == nullptr)
                continue;

            // Neighbours at columns 100, 112 and 125 are 12 and 13 apart, so the thumbs of that
            // type rest at 12 pixels; below 8 they do not shrink further. Kinds other than 0 rest
            // at the full size.
            thumb->xsetRestingSize (juce::jmax (8, resting));

            // A band below 20 Hz is drawn at 20 Hz; the model keeps its value.
            const double f = juce::jmax (20.0, xbandFrequency (t, i, count));
            int y;

            XGraphFilterResponse::XBandValues shaped;
            shaped.gain = xdisplayValue (t, XControlGraphID::XGRAPH_PARAM_GAIN, i);
            xapplyBandShape (t, i, shaped);
            // A band pass's or a notch's thumb sits on its curve's centre.
            const bool onItsLevel = shaped.shape == XGraphFilterResponse::Shape::bandPass
                                 || (t == 4 && shaped.shape == XGraphFilterResponse::Shape::notch);

            // Thumbs with a gain of their own follow it. The others move only sideways and sit on
            // the zero line, except for a band pass or notch of type 4.
            if (kind == 0 || kind == 2 || kind == 3 || onItsLevel)
                y = (int) xgainToY (shaped.gain);
            else
                y = zeroLine + C_plotTop;

            int x = xfrequencyToX (f);

            if (thumb->selected && thumb->withSlider)
                xrefreshSliderValue (*thumb);

            // A gain beyond the chosen range keeps its thumb at the plot's edge, where it can
            // still be grasped. The inner jmax keeps the upper limit from falling below the lower
            // one while the plot has no size.
            x = juce::jlimit (C_plotLeft, C_plotLeft + juce::jmax (0, plotWidth), x);
            y = juce::jlimit (C_plotTop, C_plotTop + juce::jmax (0, plotHeight), y);

            if (x != thumb->posX || y != thumb->posY || thumb->markedForUpdate)
            {
                thumb->posX = x;
                thumb->posY = y;
                thumb->xplaceOnPosition();
                thumb->markedForUpdate = false;
            }

            // Also called for a thumb that stayed in place, since a change to another band can
            // shift the curve at its column.
            thumb->xfollowCurve();
        }
    }
}

// Selects one thumb and deselects the others in a single pass, so this view has at most one
// selected. Indices that match no thumb simply clear the selection, which mouseDown makes use of.
void XGUIControlGraphComponent::xselectControlThumb (KavrelControlGraphType graphType, unsigned char band)
{
    if (xgetGraphModel() == nullptr)
        return;

    for (int t = 0; t < C_numGraphTypes; ++t)
    {
        if (! present[(size_t) t] || bandCounts[(size_t) t] == 0)
            continue;

        for (int i = 0; i < C_maxThumbBands; ++i)
        {
            auto* thumb = thumbs[(size_t) t][(size_t) i].get();

            if (thumb == nullptr)
                continue;

            if (t == graphType && i == band)
            {
                // A slider the module has no value for would move nothing.
                thumb->withSlider = XControlGraphThumb::XhasSlider (thumb->kind)
                                 && xgetBand (t, thumb->kind == 4 ? XControlGraphID::XGRAPH_PARAM_ANGLE : XControlGraphID::XGRAPH_PARAM_BAND, i) != nullptr;

                if (thumb->withSlider)
                    xrefreshSliderValue (*thumb);

                // A thumb already selected keeps its size and place, so repeated calls during a
                // drag do not lay it out again.
                if (! thumb->selected)
                {
                    thumb->selected = true;
                    thumb->thumbWidth = thumb->withSlider ? XControlGraphThumb::C_selectedSliderWidth : XControlGraphThumb::C_selectedWidth;
                    thumb->thumbHeight = XControlGraphThumb::C_size;
                    // Raised above its neighbours because the selected size may overlap them;
                    // false leaves the keyboard focus where it is.
                    thumb->toFront (false);
                    thumb->xplaceOnPosition();
                    thumb->repaint();
                }
            }
            else if (thumb->selected)
            {
                thumb->selected = false;
                // Returns to the size xdrawControlThumb worked out from the spacing of the bands,
                // not to the full thumb size. The size must be set before xplaceOnPosition lays
                // the thumb out.
                thumb->thumbWidth = thumb->thumbHeight = thumb->restingSize;
                thumb->xplaceOnPosition();
                thumb->repaint();
            }
        }
    }
}
