/*
 * Checks how a panel page repeats its template controls and labels once per input, output or
 * frequency band. Each test builds a page through the helpers below, sets flags on the templates,
 * calls XexpandMultiChannelControlElements, and then reads back the page's children, their
 * positions, bindings and texts. Flags and names have to be in place before that call, because the
 * expansion reads them then. The later tests also cover repeated expansion of one page, inputs
 * that are refused with a log message, and a control that adapts to the channel count without
 * being repeated.
 */
#include "XPanelTestSupport.h"

#include <model/drawing/XDrawingLabelComponent.h>

#include <base/parameters/XDSPKavrelParameterID.h>

namespace
{
    // Makes a new object on each call, so a control given several bindings holds distinct objects
    // even though their values are equal. The caller receives a raw pointer and must hand it on to
    // an owner.
    XDSPKavrelParameterID* expandablePanelBinding()
    {
        auto* id = new XDSPKavrelParameterID();
        id->XsetModuleDefinitionName (juce::String ("MIXER__0"));
        id->XsetModulePermID (4);
        id->XsetDSPModType (0);
        id->XsetDSPParamID (1);
        // Runs after the four setters so that the key is made from the final ids.
        id->XregenerateProxyKey();
        return id;
    }

    /** A control template at (20, 30), 40 x 25, with gaps 5 and 3. */
    XControlBaseComponent& expandablePanelAddControl (XExpandableControlPanelContainer& page, bool perInput, bool perOutput,
                                       int bindings = 1)
    {
        auto control = XmakeComponent<XControlBaseComponent> (nullptr, XScopedPanelClasses::C_dialID);
        control->compX = 20;
        control->compY = 30;
        control->compWidth = 40;
        control->compHeight = 25;
        control->multiXOffset = 5;
        control->multiYOffset = 3;
        control->perChInput = perInput;
        control->perChOutput = perOutput;

        for (int b = 0; b < bindings; ++b)
            control->parameterIDs.add (expandablePanelBinding());

        // Taken before release(), which leaves the smart pointer null. The page then holds the
        // control, and the reference is good only while the page keeps it.
        auto& added = *control;
        page.XaddChild (control.release());
        return added;
    }

    // Leaves the repeat flags to the caller, who sets them through the returned reference before
    // expanding. In the pattern, #i stands for the input number and #GEQFrequency for a band's
    // frequency.
    XDrawingLabelComponent& addLabel (XExpandableControlPanelContainer& page, const juce::String& pattern)
    {
        auto label = XmakeComponent<XDrawingLabelComponent> (nullptr, XScopedPanelClasses::C_labelID);
        label->dynamicLabelText = pattern;
        label->compWidth = 30;
        label->compHeight = 10;
        auto& added = *label;
        page.XaddChild (label.release());
        return added;
    }

    // Filters by dynamic type and keeps the page's child order, which the tests rely on when they
    // index the result, as in controls[i * 3 + j]. The pointers are a snapshot and own nothing, so
    // fetch them again after another expansion, which may replace the copies.
    template <class T>
    juce::Array<T*> childrenOf (XExpandableControlPanelContainer& page)
    {
        juce::Array<T*> found;

        for (auto* child : page.children)
            if (auto* object = dynamic_cast<T*> (child))
                found.add (object);

        return found;
    }

    // The pointers refer to the strings inside texts, so the array must outlive them and must not
    // grow while they are in use.
    juce::Array<juce::String*> pointersTo (juce::StringArray& texts)
    {
        juce::Array<juce::String*> pointers;

        for (auto& text : texts)
            pointers.add (&text);

        return pointers;
    }

    const juce::Array<XCompilableComponent*> noModules;
}

//==============================================================================
TEST (XExpandableControlPanel, TwoInputsByThreeOutputsGiveSixBoundCopies)
{
    // Declared ahead of the page so that it is destroyed after it.
    XScopedPanelClasses classes;
    auto page = XmakePage<XExpandableControlPanelContainer>();
    expandablePanelAddControl (*page, true, true);

    // The arguments are inputs, outputs, bands, channel offset, input names, output names,
    // physical input connection, physical output connection and modules.
    page->XexpandMultiChannelControlElements (2, 3, 0, 8, nullptr, nullptr, -1, -1, noModules);

    const auto controls = childrenOf<XControlBaseComponent> (*page);
    ASSERT_EQ (controls.size(), 6);

    for (int i = 0; i < 2; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            SCOPED_TRACE (juce::String (i) + "," + juce::String (j));
            auto* control = controls[i * 3 + j];
            // One step is the template's size plus its gap: 40 + 5 = 45 across and 25 + 3 = 28
            // down. Copy (1, 2) therefore sits at 65, 86.
            EXPECT_EQ (control->compX, 20 + i * 45);
            EXPECT_EQ (control->compY, 30 + j * 28);
            // Channels are numbered input by input, starting at the offset 8: copy (0, 2) has
            // channel 10 and copy (1, 0) has channel 11.
            EXPECT_EQ (control->parameterIDs[0]->XgetDSPChannelID(), 3 * i + 8 + j);
            // Only the first element is not marked as a copy, since the template itself serves as
            // position (0, 0).
            EXPECT_EQ (control->multiChannelCopy, i + j > 0);
            EXPECT_EQ (control->valuePathMode, 0);
            EXPECT_TRUE (control->parameterKeys.contains (control->parameterIDs[0]->XregenerateParamKey()));
        }
    }

    // The far edge of the last copy plus a margin of 10, giving 115 wide and 121 high.
    EXPECT_EQ (page->containerWidth, 20 + 45 + 40 + 10);
    EXPECT_EQ (page->containerHeight, 30 + 2 * 28 + 25 + 10);
    EXPECT_TRUE (page->XgetUndoRecords().size() <= 2u) << "the expansion records no undo of its own";
}

TEST (XExpandableControlPanel, VerticalAndAuxLayoutsAndOutputsStandingInForInputs)
{
    XScopedPanelClasses classes;

    {
        // Vertical: the input index runs down the page; with aux, channel i and aux j.
        auto page = XmakePage<XExpandableControlPanelContainer>();
        auto& templ = expandablePanelAddControl (*page, true, true);
        templ.perChDirVertical = true;
        templ.useAux = true;
        page->XexpandMultiChannelControlElements (2, 2, 0, 0, nullptr, nullptr, -1, -1, noModules);

        const auto controls = childrenOf<XControlBaseComponent> (*page);
        ASSERT_EQ (controls.size(), 4);
        EXPECT_EQ (controls[1]->compX, 65);     // i 0, j 1
        EXPECT_EQ (controls[1]->compY, 30);
        EXPECT_EQ (controls[2]->compY, 58);     // i 1, j 0
        // With useAux the two indices stay apart, as channel 1 and aux 1. Numbered as in the
        // previous test, this copy would have had channel 2 * 1 + 1 = 3.
        EXPECT_EQ (controls[3]->parameterIDs[0]->XgetDSPChannelID(), 1);
        EXPECT_EQ (controls[3]->parameterIDs[0]->XgetDSPAuxID(), 1);
    }

    {
        // Repeated per output on a module without outputs: once per input.
        auto page = XmakePage<XExpandableControlPanelContainer>();
        expandablePanelAddControl (*page, false, true);
        page->XexpandMultiChannelControlElements (4, 0, 0, 0, nullptr, nullptr, -1, -1, noModules);
        EXPECT_EQ (childrenOf<XControlBaseComponent> (*page).size(), 4);
    }
}

TEST (XExpandableControlPanel, LabelsAreNamedFromTheChannelLabelsOrNumbered)
{
    XScopedPanelClasses classes;
    auto page = XmakePage<XExpandableControlPanelContainer>();
    addLabel (*page, "In #i").perChInput = true;

    juce::StringArray inputs { "Mic", "" };
    auto inputPointers = pointersTo (inputs);
    page->XexpandMultiChannelControlElements (2, 0, 0, 0, &inputPointers, nullptr, -1, -1, noModules);

    const auto labels = childrenOf<XDrawingLabelComponent> (*page);
    ASSERT_EQ (labels.size(), 2);
    EXPECT_EQ (labels[0]->labelText, "Mic");
    // This text comes from the pattern: input index 1 is shown as 2, because #i counts from one.
    EXPECT_EQ (labels[1]->labelText, "In 2");
}

TEST (XExpandableControlPanel, FrequencyLabelsFollowTheBandCount)
{
    XScopedPanelClasses classes;

    // Only the first three labels of each layout are compared. They are enough to tell the layouts
    // apart, as the spacing differs: octaves for 10 bands, two thirds of an octave for 15 and one
    // third for 31.
    const struct { int bands; std::initializer_list<const char*> first; } cases[] =
    {
        { 15, { "25", "40", "63" } },
        { 10, { "31.5", "63", "125" } },
        { 31, { "20", "25", "31.5" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bands);
        auto page = XmakePage<XExpandableControlPanelContainer>();
        addLabel (*page, "#GEQFrequency").perChFreq = true;
        page->XexpandMultiChannelControlElements (1, 1, c.bands, 0, nullptr, nullptr, -1, -1, noModules);

        const auto labels = childrenOf<XDrawingLabelComponent> (*page);
        ASSERT_EQ (labels.size(), c.bands);
        int k = 0;

        for (auto* expected : c.first)
            EXPECT_EQ (labels[k++]->labelText, expected);
    }
}

TEST (XExpandableControlPanel, UnconnectedOutputsAreDisabledOnline)
{
    XScopedPanelClasses classes;
    auto page = XmakePage<XExpandableControlPanelContainer>();
    expandablePanelAddControl (*page, false, true);

    // The physical output connection is 2, so output indices 0 and 1 stay enabled while 2 and 3
    // are disabled.
    page->XexpandMultiChannelControlElements (0, 4, 0, 0, nullptr, nullptr, 0, 2, noModules);

    const auto controls = childrenOf<XControlBaseComponent> (*page);
    ASSERT_EQ (controls.size(), 4);
    EXPECT_FALSE (controls[0]->onlineDisabled);
    EXPECT_FALSE (controls[1]->onlineDisabled);
    EXPECT_TRUE (controls[2]->onlineDisabled);
    EXPECT_TRUE (controls[3]->onlineDisabled);
}

TEST (XExpandableControlPanel, EqualCountsChangeNothingAndAnyChangeRebuildsFromTheTemplates)
{
    XScopedPanelClasses classes;
    auto page = XmakePage<XExpandableControlPanelContainer>();
    expandablePanelAddControl (*page, true, false);
    addLabel (*page, "Ch #i").perChInput = true;

    juce::StringArray inputs { "A", "B", "C" };
    auto pointers = pointersTo (inputs);
    page->XexpandMultiChannelControlElements (3, 0, 0, 0, &pointers, nullptr, -1, -1, noModules);
    ASSERT_EQ (page->children.size(), 6);

    // Holds the child pointers, so the comparison below also fails if the second call rebuilds
    // equal-looking objects.
    const auto before = page->children;
    const auto text = XpageTextOf (*page);
    page->XexpandMultiChannelControlElements (3, 0, 0, 0, &pointers, nullptr, -1, -1, noModules);
    EXPECT_EQ (page->children, before);
    EXPECT_EQ (XpageTextOf (*page), text);

    // Replaces the string in place, so pointers stays valid and its addresses do not change. The
    // rebuild expected next therefore depends on comparing the texts; comparing the pointers would
    // find no difference.
    inputs.set (1, "Bee");
    page->XexpandMultiChannelControlElements (3, 0, 0, 0, &pointers, nullptr, -1, -1, noModules);
    ASSERT_EQ (page->children.size(), 6);
    EXPECT_EQ (childrenOf<XDrawingLabelComponent> (*page)[1]->labelText, "Bee");

    // Going from three inputs to two must drop the surplus copies: two controls and two labels
    // remain, with displayOrder running from 0 without gaps.
    page->XexpandMultiChannelControlElements (2, 0, 0, 0, &pointers, nullptr, -1, -1, noModules);
    EXPECT_EQ (page->children.size(), 4);

    for (int i = 0; i < page->children.size(); ++i)
        EXPECT_EQ (page->children[i]->displayOrder, i);
}

TEST (XExpandableControlPanel, RefusesWhatCannotBeExpanded)
{
    XScopedPanelClasses classes;

    {
        // A channel past 254 would wrap in its byte: refused and logged.
        auto page = XmakePage<XExpandableControlPanelContainer>();
        expandablePanelAddControl (*page, false, true);
        // Has to exist before the expansion so that it catches the message logged during the call.
        XLogCapture log;
        page->XexpandMultiChannelControlElements (1, 300, 0, 0, nullptr, nullptr, -1, -1, noModules);
        // Channels 0 to 254 make 255 controls, and the copy for channel 255 is the first one
        // refused.
        EXPECT_EQ (childrenOf<XControlBaseComponent> (*page).size(), 255);
        EXPECT_TRUE (log.contains ("Channel 255 of object 112000 is out of range, copy refused"));
    }

    {
        // Several bindings cannot be spread over channels: the template stays single and in place.
        auto page = XmakePage<XExpandableControlPanelContainer>();
        expandablePanelAddControl (*page, true, false, 2);
        XLogCapture log;
        page->XexpandMultiChannelControlElements (3, 0, 0, 0, nullptr, nullptr, -1, -1, noModules);
        ASSERT_EQ (page->children.size(), 1);
        EXPECT_EQ (childrenOf<XControlBaseComponent> (*page)[0]->compX, 20);
        EXPECT_TRUE (log.contains ("Cannot expand object with more than 1 DSP parameters"));
    }

    {
        auto page = XmakePage<XExpandableControlPanelContainer>();
        page->XexpandMultiChannelControlElements (2, 2, 0, 0, nullptr, nullptr, -1, -1, noModules);
        // Without children only the margin of 10 is left in each direction.
        EXPECT_EQ (page->containerWidth, 10);
        EXPECT_EQ (page->containerHeight, 10);
        EXPECT_FALSE (page->XallowComponentPaste (0xffffffffu));
    }
}

TEST (XExpandableControlPanel, MaximumFollowsTheChannelCount)
{
    XScopedPanelClasses classes;
    auto page = XmakePage<XExpandableControlPanelContainer>();
    // Neither repeat flag is set, so the control stays single and the reference can still be read
    // after the expansion. It is the template itself that gets the new maximum and names.
    auto& templ = expandablePanelAddControl (*page, false, false);
    templ.dynInputMax = true;
    templ.dynMaxOffset = 1;
    templ.dynInputLabel = true;

    juce::StringArray inputs { "L", "R" };
    auto pointers = pointersTo (inputs);
    page->XexpandMultiChannelControlElements (2, 0, 0, 0, &pointers, nullptr, -1, -1, noModules);

    EXPECT_EQ (templ.uiMax, 2);
    EXPECT_TRUE (templ.hasDynName);
    EXPECT_EQ (templ.dynDisplayNames, inputs);
}
