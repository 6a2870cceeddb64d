/*
 * Checks how the settings of an expandable component are written as attributes, read back, cloned
 * and reset, using XDragableComponent as the concrete object. Most tests set fields directly, then
 * compare the text that the component adds after its box attributes, and round-trip it. Two rules
 * run through the cases: settings at their initial value leave no text, and the display names
 * depend on the hasDynName flag for both writing and reading. Reading a list yields a fixed number
 * of slots, so a list that was shorter when written comes back longer.
 */
#include "XModelTestSupport.h"

#include <model/component/XDragableComponent.h>
#include <model/component/XExpandableComponent.h>

namespace
{
    /** The attributes an expandable object adds to those of its box. */
    juce::String ownAttributesOf (XExpandableComponent& component)
    {
        // The qualified call runs the box part of the clone alone, even though the component
        // overrides it. The box is given the same objectID so that both texts begin with the same
        // DEF_ID.
        auto box = XmakeComponent<XSizableComponent> (nullptr, component.objectID);
        component.XSizableComponent::XobjectClone (box.get(), true);
        const auto all = XattributesOf (component);
        const auto base = XattributesOf (*box);
        // Cutting by length is meaningful only if the box text is an exact prefix, so that is
        // checked first; it also fixes that the box attributes are written before the expandable
        // ones.
        EXPECT_TRUE (all.startsWith (base));
        return all.substring (base.length());
    }

    std::unique_ptr<XDragableComponent> expandableComponentLoaded (const juce::String& attributes)
    {
        auto component = XmakeComponent<XDragableComponent>();
        auto element = XelementWith (attributes);
        EXPECT_TRUE (component->XloadXML (element.get()));
        return component;
    }
}

//==============================================================================
TEST (XExpandableComponent, InitialSettingsAddNothing)
{
    auto component = XmakeComponent<XDragableComponent> (nullptr, 70010);
    EXPECT_EQ (ownAttributesOf (*component), "");
    EXPECT_TRUE (component->dynDisplayNames.isEmpty());
    XexpectRoundTrip (*component);
}

TEST (XExpandableComponent, EverySettingWrittenInOrderAndReadBack)
{
    auto component = XmakeComponent<XDragableComponent> (nullptr, 70010);
    // A negative offset is still a setting: what is left out is zero, not values below it.
    component->dynMaxOffset = -1;
    component->dynInputMax = component->dynOutputMax = component->dynFreqMax = true;
    component->dynInputLabel = component->dynOutputLabel = true;
    component->hasDynName = true;
    component->perChInput = component->perChOutput = component->perChFreq = component->perChCard = true;
    component->perChDirVertical = true;
    component->multiXOffset = 12;
    component->multiYOffset = -3;
    component->dynDisplayNames.add ("In 1");
    component->dynDisplayNames.add ("A&B <\"'>");

    // The comparison covers the whole text, so a changed order, a missing leading space or
    // different escaping fails it. In the second name &, <, both quote marks and > each become an
    // entity.
    EXPECT_EQ (ownAttributesOf (*component),
               " DYN_MAX_OFFSET=\"-1\" DYN_INPUT_MAX=\"TRUE\" DYN_OUTPUT_MAX=\"TRUE\" DYN_FREQ_MAX=\"TRUE\""
               " DYN_INPUT_LABEL=\"TRUE\" DYN_OUTPUT_LABEL=\"TRUE\" HAS_DYN_NAME=\"TRUE\" PER_INPUT=\"TRUE\""
               " PER_OUTPUT=\"TRUE\" PER_FREQUENCY=\"TRUE\" PER_CARD=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\""
               " MULTI_X_OFFSET=\"12\" MULTI_Y_OFFSET=\"-3\""
               " DYN_NAME_0=\"In 1\" DYN_NAME_1=\"A&amp;B &lt;&quot;&apos;&gt;\"");

    auto reread = XexpectRoundTrip (*component);
    EXPECT_EQ (reread->dynMaxOffset, -1);
    EXPECT_TRUE (reread->perChDirVertical);
    EXPECT_EQ (reread->multiYOffset, -3);
    // Two names were added, but reading fills the full range of slots, so the size is the constant
    // and not 2.
    ASSERT_EQ (reread->dynDisplayNames.size(), XExpandableComponent::C_numDynNames);
    EXPECT_EQ (reread->dynDisplayNames[1], "A&B <\"'>");

    // The write test runs on a clone, which carries the full set of attributes over from the
    // component above. The lambda hands back the result of XupdateXML so that the helper can see
    // whether a failed write was reported.
    auto failing = XmakeComponent<XDragableComponent> (nullptr, 70010);
    component->XobjectClone (failing.get(), true);
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return failing->XupdateXML (&s, true, false, false); });
}

TEST (XExpandableComponent, ChannelDirectionOnlyWithAPerChannelRun)
{
    // A null direction means that the attribute must be absent, as opposed to present with some
    // default text.
    struct Case { bool input, output, freq, card, vertical; const char* direction; };
    const Case cases[] = {
        { false, false, false, false, true, nullptr },
        { false, false, false, true, true, nullptr },          // the card flag alone does not count
        { true, false, false, false, true, "Vertical" },
        { false, true, false, false, false, "Horizontal" },
        { false, false, true, false, true, "Vertical" },
    };

    for (const auto& c : cases)
    {
        auto component = XmakeComponent<XDragableComponent>();
        component->perChInput = c.input;
        component->perChOutput = c.output;
        component->perChFreq = c.freq;
        component->perChCard = c.card;
        component->perChDirVertical = c.vertical;

        const auto text = ownAttributesOf (*component);
        const juce::String expected = c.direction != nullptr ? " CHANNEL_DIRECTION=\"" + juce::String (c.direction) + "\""
                                                             : juce::String();
        // Cuts the direction out of the text. With input set, " PER_INPUT=\"TRUE\"
        // CHANNEL_DIRECTION=\"Vertical\"" loses its first part and matches; with the card flag
        // alone there is no " CHANNEL", the first cut gives an empty string, and that is what the
        // row expects.
        EXPECT_EQ (text.fromFirstOccurrenceOf (" CHANNEL", true, false).upToFirstOccurrenceOf (" MULTI", false, false),
                   expected);

        // Without a run the direction is lost: it reads back horizontal.
        EXPECT_EQ (XexpectRoundTrip (*component)->perChDirVertical, c.direction != nullptr && c.vertical);
    }
}

TEST (XExpandableComponent, ReadsOnlyExactValues)
{
    struct Case { const char* attributes; bool inputMax; bool vertical; int offset; };
    // Flags and directions must match in letter case, both in value and in attribute name, or they
    // stay at their initial state. Integers are more lenient: "12abc" reads as 12 and "x" as 0.
    const Case cases[] = {
        { " DYN_INPUT_MAX=\"true\" CHANNEL_DIRECTION=\"vertical\"", false, false, 0 },
        { " DYN_INPUT_MAX=\"True\" CHANNEL_DIRECTION=\"VERTICAL\"", false, false, 0 },
        { " DYN_INPUT_MAX=\"1\" DYN_MAX_OFFSET=\"12abc\"", false, false, 12 },
        { " DYN_INPUT_MAX=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\" DYN_MAX_OFFSET=\"-7\"", true, true, -7 },
        { " dyn_input_max=\"TRUE\" DYN_MAX_OFFSET=\"x\"", false, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto component = expandableComponentLoaded (c.attributes);
        EXPECT_EQ (component->dynInputMax, c.inputMax);
        EXPECT_EQ (component->perChDirVertical, c.vertical);
        EXPECT_EQ (component->dynMaxOffset, c.offset);
    }
}

TEST (XExpandableComponent, DynamicNamesAtThreeAndTenOnly)
{
    auto component = XmakeComponent<XDragableComponent>();
    component->hasDynName = true;

    // Adds eleven entries, nine of them empty. Empty ones are skipped in the text, and the index
    // in the attribute name keeps the others in place, so slot 3 is written as DYN_NAME_3 and not
    // as DYN_NAME_0.
    for (int i = 0; i <= 10; ++i)
        component->dynDisplayNames.add (i == 3 ? "Three" : i == 10 ? "Ten" : "");

    EXPECT_EQ (ownAttributesOf (*component), " HAS_DYN_NAME=\"TRUE\" DYN_NAME_3=\"Three\" DYN_NAME_10=\"Ten\"");

    auto reread = XexpectRoundTrip (*component);
    // The slots run from 0 to 256, which makes 257. The size must be asserted before the loop
    // reads them by index.
    ASSERT_EQ (reread->dynDisplayNames.size(), 257);

    for (int i = 0; i < 257; ++i)
        EXPECT_EQ (reread->dynDisplayNames[i], i == 3 ? "Three" : i == 10 ? "Ten" : "") << i;
}

TEST (XExpandableComponent, NamesBeyondTheRangeOrWithoutTheFlag)
{
    // Without HAS_DYN_NAME the names are not read; with it and none given, 257 empty names.
    EXPECT_TRUE (expandableComponentLoaded (" DYN_NAME_0=\"x\"")->dynDisplayNames.isEmpty());

    auto flagged = expandableComponentLoaded (" HAS_DYN_NAME=\"TRUE\" DYN_NAME_256=\"last\" DYN_NAME_257=\"beyond\"");
    ASSERT_EQ (flagged->dynDisplayNames.size(), 257);
    EXPECT_EQ (flagged->dynDisplayNames[256], "last");
    // Joining with no separator gives "last" only if the other 256 entries are empty, which also
    // proves that the name numbered 257 did not land in another slot.
    EXPECT_EQ (flagged->dynDisplayNames.joinIntoString (""), "last");

    auto empty = expandableComponentLoaded (" HAS_DYN_NAME=\"TRUE\"");
    EXPECT_EQ (ownAttributesOf (*empty), " HAS_DYN_NAME=\"TRUE\"");

    // Entries from 257 on are never written.
    auto component = XmakeComponent<XDragableComponent>();
    component->hasDynName = true;

    // Entries 256 to 259 receive text such as "n256". The first is the last slot in range, so it
    // alone may appear in the output.
    for (int i = 0; i < 260; ++i)
        component->dynDisplayNames.add (i >= 256 ? "n" + juce::String (i) : juce::String());

    EXPECT_EQ (ownAttributesOf (*component), " HAS_DYN_NAME=\"TRUE\" DYN_NAME_256=\"n256\"");

    // Names are ignored while the flag is off.
    component->hasDynName = false;
    // The list still holds its names at this point; clearing the flag is enough to suppress them.
    EXPECT_EQ (ownAttributesOf (*component), "");
}

TEST (XExpandableComponent, ReadingReplacesTheNamesItHeld)
{
    auto component = XmakeComponent<XDragableComponent>();
    component->hasDynName = true;
    component->dynDisplayNames.add ("old 0");
    component->dynDisplayNames.add ("old 1");

    // DYN_NAME_0 is left out on purpose: slot 0 must come back empty and not keep "old 0", which
    // shows that the list is rebuilt and not merged.
    auto element = XelementWith (" HAS_DYN_NAME=\"TRUE\" DYN_NAME_1=\"new 1\"");
    component->XloadXML (element.get());
    ASSERT_EQ (component->dynDisplayNames.size(), 257);
    EXPECT_EQ (component->dynDisplayNames[0], "");
    EXPECT_EQ (component->dynDisplayNames[1], "new 1");
    EXPECT_EQ (ownAttributesOf (*component), " HAS_DYN_NAME=\"TRUE\" DYN_NAME_1=\"new 1\"");

    // Loading an element without the flag resets it on a component that had it set, and drops the
    // names with it. A component can therefore be loaded again without being initialised in
    // between.
    auto plain = XelementWith ("");
    component->XloadXML (plain.get());
    EXPECT_FALSE (component->hasDynName);
    EXPECT_TRUE (component->dynDisplayNames.isEmpty());
}

TEST (XExpandableComponent, CloneCopiesSettingsButNotTheCopyMark)
{
    auto source = XmakeComponent<XDragableComponent>();
    // Set to true so that the false on the target proves it was left out. The attribute texts
    // still match below although the mark differs, so the mark is not part of the written form.
    source->multiChannelCopy = true;
    source->dynMaxOffset = 2;
    source->dynInputMax = source->dynOutputMax = source->dynFreqMax = true;
    source->dynInputLabel = source->dynOutputLabel = true;
    source->hasDynName = true;
    source->perChInput = source->perChOutput = source->perChFreq = source->perChCard = true;
    source->perChDirVertical = true;
    source->multiXOffset = 4;
    source->multiYOffset = 5;
    source->dynDisplayNames.add ("A");
    source->compX = 70;

    auto target = XmakeComponent<XDragableComponent>();
    source->XobjectClone (target.get(), true);

    EXPECT_FALSE (target->multiChannelCopy);
    EXPECT_EQ (XattributesOf (*target), XattributesOf (*source));

    // Its own list: later changes on either side stay on that side.
    source->dynDisplayNames.set (0, "B");
    EXPECT_EQ (target->dynDisplayNames[0], "A");

    XLogCapture log;
    // A target that lacks the expandable part still receives the box part, here compX 70, and the
    // mismatch is reported in the log instead of stopping the clone.
    auto sizable = XmakeComponent<XSizableComponent>();
    source->XobjectClone (sizable.get(), true);
    EXPECT_EQ (sizable->compX, 70);
    EXPECT_TRUE (log.contains ("XExpandableComponent::XobjectClone: Invalid object type!"));
}

TEST (XExpandableComponent, DynamicNamesCloneAndClear)
{
    auto source = XmakeComponent<XDragableComponent>();
    source->hasDynName = true;
    source->dynDisplayNames.add ("A");
    source->perChInput = true;

    auto target = XmakeComponent<XDragableComponent>();
    // This narrower copy takes over the flag together with the list. perChInput is set on the
    // source only to show that other settings stay behind.
    source->XcloneDynamicDisplayNames (target.get());
    EXPECT_TRUE (target->hasDynName);
    EXPECT_EQ (target->dynDisplayNames, source->dynDisplayNames);
    EXPECT_FALSE (target->perChInput);

    target->XclearDynamicDisplayNames();
    EXPECT_FALSE (target->hasDynName);
    EXPECT_TRUE (target->dynDisplayNames.isEmpty());

    XLogCapture log;
    auto sizable = XmakeComponent<XSizableComponent>();
    source->XcloneDynamicDisplayNames (sizable.get());
    // A null target must be survived as well as one of the wrong type.
    source->XcloneDynamicDisplayNames (nullptr);
    EXPECT_TRUE (log.contains ("XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!"));
}

TEST (XExpandableComponent, InitialisationClearsEverySetting)
{
    auto component = XmakeComponent<XDragableComponent>();
    component->hasDynName = component->perChInput = component->multiChannelCopy = component->dynFreqMax = true;
    component->dynMaxOffset = 3;
    component->dynDisplayNames.add ("x");
    component->compX = 40;

    // The reset reaches the box part too, so compX returns to 0. The copy mark and the list need
    // checks of their own: neither would show in the attribute text once hasDynName is false.
    component->XobjectInitialize();
    EXPECT_EQ (ownAttributesOf (*component), "");
    EXPECT_FALSE (component->multiChannelCopy);
    EXPECT_TRUE (component->dynDisplayNames.isEmpty());
    EXPECT_EQ (component->compX, 0);
}
