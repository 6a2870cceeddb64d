/*
 * Turns a panel template drawn for one channel into the full panel of a DSP module.
 * XexpandMultiChannelControlElements compares the request with the last one, removes the former
 * copies, then hands each template to xexpandTemplate, which walks a grid of cells: the template
 * itself takes the first accepted cell and clones take the rest. Each cell is named, bound to
 * channel and aux, placed, and finally switched to offline values. Only when the whole grid stands
 * are equalizer graphs fitted to their faders and the page sized, since both read final positions.
 * The state kept between calls is the last counts and labels, the module list and the
 * multiChannelCopy mark on children.
 */
#include "XExpandableControlPanelContainer.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/widgets/XControlGraphComponent.h>

#include <base/core/XLogger.h>
#include <base/parameters/XControlGraphID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>

#include <limits>
#include <memory>

// Both saving and loading pass this exact spelling, so changing it here means changing it in the
// stored templates too.
const juce::String XExpandableControlPanelContainer::C_elementName ("EXPANABLE_PANEL");
const juce::String XExpandableControlPanelContainer::C_templatePrefix ("Kavrel_");
const juce::String XExpandableControlPanelContainer::C_templateSuffix ("_xml");

namespace
{
    constexpr int expandableControlPanelContainerDspParameterBinding = 1;
    constexpr int noChannel = 255;
    const juce::String expandableControlPanelContainerLogPrefix ("XExpandableControlPanelContainer->XexpandMultiChannelControlElements: ");

    juce::StringArray labelsOf (const juce::Array<juce::String*>* labels)
    {
        // Copies the texts, so the result stays valid after the caller's strings are gone. A null
        // entry becomes an empty text rather than being dropped, which keeps every later label at
        // its own channel index.
        juce::StringArray texts;

        if (labels != nullptr)
            for (auto* label : *labels)
                texts.add (label != nullptr ? *label : juce::String());

        return texts;
    }

    /** The label at index, or empty when there is none. */
    juce::String labelAt (const juce::Array<juce::String*>* labels, int index)
    {
        // The range test also rejects negative indexes, which is what allows the unchecked access
        // below.
        if (labels == nullptr || ! juce::isPositiveAndBelow (index, labels->size()))
            return {};

        auto* label = labels->getUnchecked (index);
        return label != nullptr ? *label : juce::String();
    }

    /** The pattern with its first placeholder replaced by number. A placeholder
        that stands as a word of its own is preferred; one glued to other
        letters is replaced where it first occurs. */
    juce::String substitute (const juce::String& pattern, const juce::String& placeholder, int number)
    {
        // Expects the placeholder to occur in the pattern: with neither search finding it, the
        // position would stay at -1. The callers in xnameCopy test contains first.
        auto at = pattern.indexOfWholeWord (placeholder);

        if (at < 0)
            at = pattern.indexOf (placeholder);

        return pattern.replaceSection (at, placeholder.length(), juce::String (number));
    }

    /** The index into the 31 third-octave texts of band j of a panel of bands bands. */
    int frequencyIndex (int bands, int j)
    {
        // Fifteen bands take every second text, 1, 3 up to 29; ten bands take every third, 2, 5 up
        // to 29. Any other band count yields index 0 for each band.
        switch (bands)
        {
            case 31: return j;
            case 15: return 2 * j + 1;
            case 10: return 3 * j + 2;
            default: return 0;
        }
    }

    /** The module of control: the only one, or the first whose definition name
        is that of the control's first binding. */
    XCompilableComponent* expandableControlPanelContainerModuleOf (XControlBaseComponent& control, const juce::Array<XCompilableComponent*>& modules)
    {
        // A single module is taken without comparing names. With several, a control without
        // parameters has nothing to match by and gets none.
        if (modules.size() == 1)
            return modules.getFirst();

        auto* first = control.parameterIDs.getFirst();

        if (first == nullptr)
            return nullptr;

        const auto name = first->XgetModuleDefinitionName();

        for (auto* module : modules)
            if (module != nullptr && module->XgetModuleDefinitionName() == name)
                return module;

        return nullptr;
    }

    /** The control's maximum follows count, within its description. */
    void followCount (XControlBaseComponent& control, int count)
    {
        // The last value of a range of count steps that starts at dynMaxOffset: offset 1 with 8
        // channels gives 8, offset 0 gives 7. A definition maximum of 5 would lower either to 5.
        // The sum is made in 64 bits so that it cannot overflow before it is limited to the int
        // range.
        auto maximum = (juce::int64) control.dynMaxOffset + count - 1;

        if (control.parameterDefinition != nullptr)
            maximum = juce::jmin (maximum, (juce::int64) control.parameterDefinition->XgetMaximum());

        control.uiMax = (int) juce::jlimit ((juce::int64) -2147483647, (juce::int64) 2147483647, maximum);
    }

    void setDynamicNames (XExpandableComponent& object, const juce::Array<juce::String*>* labels)
    {
        // The flag is set and old names are dropped even when no labels are given; listeners are
        // told only when there are labels to show.
        object.hasDynName = true;
        object.dynDisplayNames.clear();

        if (labels == nullptr)
            return;

        object.dynDisplayNames = labelsOf (labels);
        object.sendChangeMessage();
    }

    /** Suspends undo recording: an expansion is no edit of the user's, and
        a removed copy is deleted at once rather than kept for undo. */
    struct ScopedExpansion
    {
        // The former value is kept and put back, not simply false, so an expansion that runs while
        // the container is already loading leaves that state as it was. The destructor does this
        // on any way out of the scope.
        explicit ScopedExpansion (XUndoableContainer& c) : container (c), was (c.loading)  { container.loading = true; }
        ~ScopedExpansion()                                                                 { container.loading = was; }

        XUndoableContainer& container;
        const bool was;
    };
}

//==============================================================================
/** What the whole expansion shares while it walks the templates. */
struct XExpandableControlPanelContainer::Expansion
{
    // Lives for one call only. The label arrays are borrowed from the caller and may be null, so
    // they are read through labelAt and labelsOf.
    int inputs, outputs, frequencies, channelOffset;
    const juce::Array<juce::String*>* inputLabels;
    const juce::Array<juce::String*>* outputLabels;
    int physicalInputs, physicalOutputs;
};

//==============================================================================
XExpandableControlPanelContainer::XExpandableControlPanelContainer() = default;

bool XExpandableControlPanelContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool XExpandableControlPanelContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPageFromResource (resourceName, C_elementName, "XExpandableControlPanelContainer");
}

void XExpandableControlPanelContainer::XexpandMultiChannelControlElements (int inputs, int outputs, int frequencies,
                                                                          int channelOffset,
                                                                          const juce::Array<juce::String*>* inputLabels,
                                                                          const juce::Array<juce::String*>* outputLabels,
                                                                          int physicalInputs, int physicalOutputs,
                                                                          const juce::Array<XCompilableComponent*>& newModules)
{
    modules = newModules;

    const auto newInputLabels = labelsOf (inputLabels);
    const auto newOutputLabels = labelsOf (outputLabels);

    // Labels are compared by text, not by pointer, so fresh arrays with equal contents count as
    // unchanged, and a null array equals an empty one. The stored counts start at -1, so a first
    // call with real counts gets past this test.
    if (inputs == lastInputCount && outputs == lastOutputCount && frequencies == lastFrequencyCount
        && newInputLabels == lastInputLabels && newOutputLabels == lastOutputLabels)
        return;

    const ScopedExpansion suspended (*this);
    const Expansion run { inputs, outputs, frequencies, channelOffset, inputLabels, outputLabels,
                          physicalInputs, physicalOutputs };

    // What the last expansion made goes; the templates stay in their places.
    juce::Array<XBaseObject*> copies;

    // Copies are gathered first and removed afterwards, because removing a child while walking
    // children would disturb the loop.
    for (auto* child : children)
        if (auto* expandable = dynamic_cast<XExpandableComponent*> (child); expandable != nullptr && expandable->multiChannelCopy)
            copies.add (child);

    XremoveChildren (copies);

    // Removing copies leaves gaps in the order, so the remaining children are numbered 0 to size -
    // 1 again before new ones are added. With no children the highest order becomes -1.
    for (int i = 0; i < children.size(); ++i)
        children.getUnchecked (i)->displayOrder = i;

    highestDisplayOrder = children.size() - 1;

    // A copy of the list, not a reference: expanding a template adds children, which would disturb
    // a walk over the live array and would offer the new copies as templates.
    const auto templates = children;

    for (auto* object : templates)
        if (auto* expandable = dynamic_cast<XExpandableComponent*> (object))
            xexpandTemplate (*expandable, run);

    // Both passes measure placed faders, so they must follow the expansion of all templates. The
    // spanning pass goes first because it changes the graph's position and width, and the second
    // pass compares against that position.
    if (frequencies > 0)
    {
        xspanGraphicEqualizerGraphs (frequencies);
        xplaceGraphsBesideTheirBands();
    }

    lastInputCount = inputs;
    lastOutputCount = outputs;
    lastFrequencyCount = frequencies;
    lastInputLabels = newInputLabels;
    lastOutputLabels = newOutputLabels;

    // Starting from 0 means an empty page becomes 10 by 10. Otherwise the furthest edges decide: a
    // widget at x 200 with width 80 gives a page 290 wide. This comes after the graph passes,
    // which may move the right edge.
    int right = 0, bottom = 0;

    for (auto* child : children)
    {
        if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
        {
            right = juce::jmax (right, sizable->compX + sizable->compWidth);
            bottom = juce::jmax (bottom, sizable->compY + sizable->compHeight);
        }
    }

    XsetContainerSize (right + 10, bottom + 10);
    // Runs last so that the selectors and the controls among the new copies are all present in the
    // list.
    XControlBaseComponent::XlinkDisplayUnitSelectors (children);
}

//==============================================================================
void XExpandableControlPanelContainer::xspanGraphicEqualizerGraphs (int bands)
{
    // A graphic equalizer's bands lie evenly on a logarithmic axis, as its
    // faders do along their row: a plot from the first fader's middle to the
    // last sets each band's thumb over its own fader, however many bands the
    // module has, instead of a fixed 460 px plot beside a row four times as wide.
    constexpr int graphType = 7, plotLeft = 30, sidePanel = 150;

    for (auto* child : children)
    {
        auto* graph = dynamic_cast<XControlGraphComponent*> (child);

        if (graph == nullptr || graph->graphIDs[(size_t) graphType] == nullptr)
            continue;

        // Its channel's faders: the row of band faders nearest below it.
        auto isFader = [graph] (XBaseObject* other)
        {
            auto* fader = dynamic_cast<XControlBaseComponent*> (other);
            // The whole chain of conditions selects between the fader and null. The graph itself
            // is excluded, and a fader counts only if it starts at or below the graph's lower
            // edge.
            return fader != nullptr && fader != graph && fader->perChFreq && fader->useAux
                && fader->compY >= graph->compY + graph->compHeight ? fader : nullptr;
        };

        // The smallest y among the faders below is the nearest row. Rows further down, such as
        // those of another channel's strip, are thereby left out of the measurement.
        int row = std::numeric_limits<int>::max();

        for (auto* other : children)
            if (auto* fader = isFader (other))
                row = juce::jmin (row, fader->compY);

        int first = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();

        for (auto* other : children)
        {
            if (auto* fader = isFader (other); fader != nullptr && fader->compY == row)
            {
                const int middle = fader->compX + fader->compWidth / 2;
                first = juce::jmin (first, middle);
                last = juce::jmax (last, middle);
            }
        }

        // Holds when no fader was found, as the start values are then untouched, and when there is
        // just one, which gives no distance to span. The graph then keeps its template's geometry.
        if (first >= last)
            continue;

        // The axis spans the 31 third octaves of 20 Hz to 20 kHz, ten to a
        // decade; the first and last bands stand on thirds lowest and highest
        // of them (a 10-band module's 31.5 Hz and 16 kHz are thirds 2 and 29).
        int lowest = XControlGraphID::XgetGEQFrequencyIndex (bands, 0);
        int highest = XControlGraphID::XgetGEQFrequencyIndex (bands, bands - 1);

        // A negative or non-rising index pair falls back to the full axis, which also keeps the
        // division below from having a zero divisor.
        if (lowest < 0 || highest <= lowest)
        {
            lowest = 0;
            highest = 30;
        }

        // Scales the distance between the outer faders up to the full axis of 30 steps. With 10
        // bands, fader middles at 100 and 640 and thirds 2 and 29, the plot is 540 * 30 / 27 = 600
        // wide. The graph starts at 100 - 40 - 30 = 30 and is 750 wide, so third 2 falls on 30 +
        // 30 + 40 = 100 again. A start left of the page is held at 0.
        const int plotWidth = (last - first) * 30 / (highest - lowest);
        graph->compX = juce::jmax (0, first - plotWidth * lowest / 30 - plotLeft);
        graph->compWidth = plotWidth + sidePanel;
    }
}

void XExpandableControlPanelContainer::xplaceGraphsBesideTheirBands()
{
    // A template places a graph right of the most bands its strip can hold;
    // a module with fewer bands would show the gap between, and a one-band
    // equalizer's graph would open beyond the window's edge.
    constexpr int gap = 10;

    for (auto* child : children)
    {
        auto* graph = dynamic_cast<XControlGraphComponent*> (child);

        if (graph == nullptr)
            continue;

        const int top = graph->compY, bottom = graph->compY + graph->compHeight;
        int left = std::numeric_limits<int>::max(), right = -1;
        bool beside = true;

        for (auto* other : children)
        {
            auto* placed = dynamic_cast<XExpandableComponent*> (other);

            // Only objects that share some height with the graph matter; one that merely touches
            // its upper or lower edge does not. Faders lying below a graph are therefore ignored
            // here, and a graph laid over its faders is not moved on their account.
            if (placed == nullptr || other == graph || placed->compY >= bottom || placed->compY + placed->compHeight <= top)
                continue;

            // The band copies of its own strip move it; anything else right
            // of it keeps it where its template put it.
            if (placed->perChFreq)
            {
                left = juce::jmin (left, placed->compX);
                right = juce::jmax (right, placed->compX + placed->compWidth);
            }
            else if (placed->compX >= graph->compX)
            {
                beside = false;
            }
        }

        // A right edge of -1 means no band object was met. The graph can move either way: with
        // bands from 100 to 340, a graph at 500 goes to 350, and with bands reaching 700 it goes
        // to 710.
        if (beside && right >= 0 && left < graph->compX)
            graph->compX = right + gap;
    }
}

void XExpandableControlPanelContainer::xexpandTemplate (XExpandableComponent& templ, const Expansion& run)
{
    auto* templControl = dynamic_cast<XControlBaseComponent*> (&templ);

    XCompilableComponent* module = nullptr;
    juce::uint16 deviceProjectID = 0, moduleID = 0;
    int dspType = 0;
    juce::String moduleName;

    if (templControl != nullptr)
    {
        module = expandableControlPanelContainerModuleOf (*templControl, modules);

        if (module != nullptr)
        {
            deviceProjectID = module->XgetAssociatedDeviceProjectID();
            moduleID = module->componentID;
            dspType = module->XgetDSPDeviceType();

            // The name is passed on only when the panel serves a single module; with several it
            // stays empty.
            if (modules.size() == 1)
                moduleName = module->compName;
        }

        // Reached without a matching module as well, in which case the type passed is 0.
        templControl->XupdateKavrelDSPParameterDSPDeviceType (dspType);
    }

    // Counts go onto the template once, so that every copy inherits them.
    if (run.inputs > 0 && templ.dynInputMax)
    {
        if (templControl != nullptr)
            followCount (*templControl, run.inputs);

        if (templ.dynInputLabel)
            setDynamicNames (templ, run.inputLabels);
    }
    else if (run.outputs > 0 && templ.dynOutputMax)
    {
        if (templControl != nullptr)
            followCount (*templControl, run.outputs);

        if (templ.dynOutputLabel)
            setDynamicNames (templ, run.outputLabels);
    }
    else if (run.frequencies > 0 && templ.dynFreqMax && templControl != nullptr)
    {
        followCount (*templControl, run.frequencies);
    }

    const bool perIn = run.inputs > 0 && templ.perChInput;
    // An output template also counts as repeated when only inputs exist, because its number of
    // copies then falls back to the input count below.
    const bool perOut = templ.perChOutput && (run.inputs > 0 || run.outputs > 0);
    const bool perFreq = run.frequencies > 0 && templ.perChFreq;
    const bool vertical = templ.perChDirVertical;
    const bool repeated = perIn || perOut || perFreq || templ.perChCard;

    int outer = 1, inner = 1;
    bool down = vertical;

    // Chooses the grid, outer by inner. Two inputs with ten bands make 2 * 10 = 20 cells, the
    // template and 19 copies. A template repeated along one axis runs to the right, or downwards
    // when flagged vertical; the inner-axis cases need the inverted flag for that because their
    // index is j, not i.
    if (perIn && templ.perChOutput)     { outer = run.inputs; inner = run.outputs; }
    else if (perIn && perFreq)          { outer = run.inputs; inner = run.frequencies; }
    else if (perIn)                     { outer = run.inputs; }
    else if (perOut)                    { inner = run.outputs != 0 ? run.outputs : run.inputs; down = ! vertical; }
    else if (perFreq)                   { inner = run.frequencies; down = ! vertical; }
    else if (templ.perChCard)           { down = ! vertical; }

    // An input and output pair without outputs ends here, and the template stays as drawn. The
    // outer count needs no such test, since it is raised above 1 only from a positive input count.
    if (inner <= 0)
        return;

    const int stepX = templ.compWidth + templ.multiXOffset;
    const int stepY = templ.compHeight + templ.multiYOffset;
    // Read before the loop, because the template takes a cell itself and has its own position
    // rewritten there.
    const int originX = templ.compX, originY = templ.compY;
    bool templateUsed = false;

    for (int i = 0; i < outer; ++i)
    {
        for (int j = 0; j < inner; ++j)
        {
            XExpandableComponent* object = &templ;
            // Owns a new copy until XaddChild takes it over, so each continue below deletes a copy
            // that was not placed.
            std::unique_ptr<XBaseObject> made;

            if (templateUsed)
            {
                made.reset (XBaseObject::XcreateObject (templ.objectID, templ.owner, nullptr));
                // The cast gives null both for a failed creation and for an object of another
                // type, so one test covers both.
                object = dynamic_cast<XExpandableComponent*> (made.get());

                if (object == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, expandableControlPanelContainerLogPrefix + "Error creating object, skipping this object");
                    continue;
                }

                templ.XobjectClone (object, true);
                // The clone starts from a template that has already been bound to its own cell, so
                // identity and order are reset here, while name, channel and position are set anew
                // below. The mark lets the next expansion find and remove it.
                object->componentID = 0;
                object->displayOrder = -1;
                object->multiChannelCopy = true;
            }

            xnameCopy (*object, run, i, j, inner);

            auto* control = dynamic_cast<XControlBaseComponent*> (object);

            if (control != nullptr)
            {
                // Written before xbindChannel, which rebuilds the parameter keys afterwards. Both
                // IDs are 0 when no module matched.
                control->XsetDSPParameterModuleID (moduleID);
                control->XsetDSPParameterDeviceProjectID (deviceProjectID);

                for (auto* parameter : control->parameterIDs)
                    if (auto* halvercott = dynamic_cast<XDSPHalvercottParameterID*> (parameter))
                        halvercott->XsetAWModuleName (moduleName);
            }

            if (repeated)
            {
                if (control != nullptr && dspType == 0)
                {
                    // With 8 inputs of which 4 are physical, input indexes 4 to 7 are disabled
                    // online. Equal counts, or a physical count of 0 or less, disable nothing.
                    const bool inputConnected = i < run.physicalInputs || run.inputs == run.physicalInputs
                                             || run.physicalInputs <= 0;
                    const bool outputUnconnected = j >= run.physicalOutputs && run.outputs != run.physicalOutputs
                                                && run.physicalOutputs > 0;
                    control->onlineDisabled = ! inputConnected || outputUnconnected;
                }

                // Binding sets channel and aux on the first parameter only, so a control with
                // several is refused in each cell. The template then keeps its place and no copies
                // are added.
                if (templControl != nullptr && templControl->parameterIDs.size() > 1)
                {
                    XLogger::Xlog (XLOG_ERROR, expandableControlPanelContainerLogPrefix + "Cannot expand object with more than 1 DSP parameters");
                    continue;
                }

                // A refused cell leaves templateUsed as it was, so if the template itself was
                // refused, it is offered to the next cell.
                if (control != nullptr && ! xbindChannel (*control, templ, run, perIn, perOut, perFreq, i, j, inner))
                    continue;

                // Maps grid indexes to columns and rows. With steps of 50 and 20, cell i = 1, j =
                // 3 lies 50 right and 60 down; with down set, it lies 150 right and 20 down.
                const int a = down ? j : i;
                const int b = down ? i : j;
                object->compX = originX + a * stepX;
                object->compY = originY + b * stepY;

                if (made != nullptr)
                    XaddChild (made.release());
            }
            else if (control != nullptr && control->controlKind == expandableControlPanelContainerDspParameterBinding && run.physicalOutputs > 0)
            {
                if (auto* first = dynamic_cast<XDSPKavrelParameterID*> (control->parameterIDs.getFirst());
                    first != nullptr && first->dspType == 0)
                {
                    // Here the template stands alone in its place, so its own channel decides.
                    // With 8 outputs of which 4 are physical, channel 5 is disabled online, while
                    // 255, which means no channel, stays enabled.
                    const int channel = first->XgetDSPChannelID();
                    control->onlineDisabled = ! (run.outputs == run.physicalOutputs || channel == noChannel)
                                           && channel >= run.physicalOutputs;
                }
            }

            // A graph draws as many bands as the module has, not as its template
            // was drawn with, on the channel its strip was just bound to.
            if (auto* graph = dynamic_cast<XControlGraphComponent*> (object))
                graph->XsetNumberOfFrequencyBand ((juce::uint8) run.frequencies);

            templateUsed = true;

            // Comes last, once module, channel, aux and keys are final, so that the offline value
            // is fetched for the new binding.
            if (control != nullptr)
                xgoOffline (*control, module);
        }
    }
}

void XExpandableControlPanelContainer::xnameCopy (XExpandableComponent& object, const Expansion& run,
                                                  int i, int j, int inner)
{
    auto* label = dynamic_cast<XDrawingLabelComponent*> (&object);

    if (label == nullptr || label->dynamicLabelText.isEmpty())
        return;

    // The pattern is only read and the result goes to labelText, so a template can be renamed by a
    // later expansion. Each block below starts from the pattern again; where several match, the
    // last one sets the text.
    const auto& pattern = label->dynamicLabelText;
    bool applied = false;

    if (pattern.contains (XDrawingLabelComponent::C_inputSubstitudeString))
    {
        // A given channel label replaces the whole text, not just the placeholder. Without one the
        // number is shown counting from 1, so index 0 reads as 1.
        const auto given = labelAt (run.inputLabels, i);
        label->labelText = given.isNotEmpty() ? given : substitute (pattern, XDrawingLabelComponent::C_inputSubstitudeString, i + 1);
        applied = true;
    }

    if (pattern.contains (XDrawingLabelComponent::C_outputSubstitudeString))
    {
        const auto given = labelAt (run.outputLabels, j);
        label->labelText = given.isNotEmpty() ? given : substitute (pattern, XDrawingLabelComponent::C_outputSubstitudeString, j + 1);
        applied = true;
    }

    if (pattern.contains (XDrawingLabelComponent::C_frequencySubstitudeString))
    {
        label->labelText = substitute (pattern, XDrawingLabelComponent::C_frequencySubstitudeString, j + 1);
        applied = true;
    }

    if (pattern == XDrawingLabelComponent::C_frequencyStringSubtitudeString)
    {
        // The inner count serves as the number of bands here. An index outside the table gives an
        // empty text instead of reading past its end.
        const auto k = frequencyIndex (inner, j);
        label->labelText = juce::isPositiveAndBelow (k, XDSPModuleComponent::C_numGEQFrequencyLabels)
                               ? XDSPModuleComponent::C_GEQFrequencyLabelString[k] : juce::String();
        applied = true;
    }

    if (applied)
        label->sendChangeMessage();
}

bool XExpandableControlPanelContainer::xbindChannel (XControlBaseComponent& control, const XExpandableComponent& templ,
                                                     const Expansion& run, bool perIn, bool perOut, bool perFreq,
                                                     int i, int j, int inner)
{
    auto* parameter = control.parameterIDs.getFirst();

    // A control without parameters, such as a purely decorative one, has nothing to bind but is
    // still accepted, so the caller places it.
    if (parameter == nullptr)
        return true;

    const bool anyCount = run.inputs > 0 || run.outputs > 0 || run.frequencies > 0;
    // Marks a value this cell does not set. It is negative and far outside the channel range, so
    // it cannot be confused with a real channel 0.
    constexpr int unset = std::numeric_limits<int>::min();
    int channel = unset, aux = unset, awOffset = unset;

    if (! control.useAux || ! anyCount)
    {
        // Without aux, the grid is numbered row by row in one channel sequence. With 4 outputs per
        // input and offset 8, cell i = 1, j = 2 gets channel 4 + 8 + 2 = 14.
        channel = inner * i + run.channelOffset + j;
        awOffset = channel;
    }
    else if (perFreq && ! perIn && ! perOut)
    {
        // Bands alone vary only the aux; the channel stays as the template has it. Outputs alone
        // do the same but leave the AW offset untouched too. The remaining combinations put i in
        // the channel and j in the aux.
        aux = awOffset = j;
    }
    else if (perOut && ! perIn && ! perFreq)
    {
        aux = j;
    }
    else
    {
        channel = awOffset = i;
        aux = j;
    }

    // Channel and aux travel in one byte; 255 means "none", so anything past
    // 254 would address a channel the module does not have.
    for (const auto value : { channel, aux })
    {
        if (value != unset && (value > C_maxChannel || value < 0))
        {
            XLogger::Xlog (XLOG_ERROR, expandableControlPanelContainerLogPrefix + "Channel " + juce::String (value) + " of object "
                                           + juce::String (templ.objectID) + " is out of range, copy refused");
            return false;
        }
    }

    if (channel != unset)
    {
        parameter->XsetDSPChannelID ((unsigned char) channel);
        parameter->XregenerateProxyKey();
    }

    if (aux != unset)
    {
        parameter->XsetDSPAuxID ((unsigned char) aux);
        parameter->XregenerateProxyKey();
    }

    if (awOffset != unset)
        control.XsetAWDSPParameterOffset (awOffset);

    // The stored keys follow from the channel and aux just written, so they are rebuilt from
    // scratch, in the order of parameterIDs.
    control.parameterKeys.clear();

    for (auto* binding : control.parameterIDs)
        control.parameterKeys.add (binding->XregenerateParamKey());

    return true;
}

void XExpandableControlPanelContainer::xgoOffline (XControlBaseComponent& control, XCompilableComponent* module)
{
    // The live proxies are detached before the offline module is attached, and the value and
    // tooltips are refreshed only after that, so that they reflect the new source. The module may
    // be null when none matched the control.
    control.xdetachAllDSPProxy();
    control.valuePathMode = 0;
    control.xattachOfflineDSPModule (module);
    control.XcurrentValueUpdatedHandler (0, true);
    control.xupdateToolTips();

    // Walks from the end, so a listener that removes itself during the callback does not shift
    // those still to be called.
    for (int i = control.listeners.size(); --i >= 0;)
        if (auto* listener = control.listeners[i])
            listener->XcontrolComponentOnlineStatusChangedHandler (&control, true);
}
