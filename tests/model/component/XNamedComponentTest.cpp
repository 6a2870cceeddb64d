/*
 * Checks how a component's name is stored, changed, copied and reported. The name lives in the
 * component, while its container may keep a set of names in use; a rename has to keep the two in
 * step, releasing the old name and taking the new one, or leave both untouched. The property edit
 * goes through the same rules but adds prompts, the modified mark and change notices. The set
 * treats letter case as irrelevant, which explains several of the refused renames.
 */
#include "XModelTestSupport.h"

#include <base/parameters/XPropertyDataList.h>
#include <model/component/XBOMData.h>

namespace
{
    /** A component named name inside container, its name in the container's set. */
    std::unique_ptr<XNamedComponent> namedIn (XTestContainer& container, const juce::String& name)
    {
        auto component = XmakeComponent<XNamedComponent> (static_cast<XComponent*> (&container));
        component->XsetName (name);

        // XsetName changes the component alone, so the name is entered in the set by hand. A
        // container made without a name set has a null pointer here.
        if (container.uniqueNames != nullptr)
            container.uniqueNames->XaddName (name);

        return component;
    }

    /** Which of names the set holds, as "A,B". */
    juce::String heldOf (const XUniqueName& set, std::initializer_list<const char*> names)
    {
        // Names are tested in the order given, so the result is a predictable string that a table
        // row can spell out.
        juce::StringArray held;

        for (auto* n : names)
            if (set.XisNameUsed (n))
                held.add (n);

        return held.joinIntoString (",");
    }
}

//==============================================================================
TEST (XNamedComponent, NameIsWrittenAfterTheBoxEscapedAndReadBack)
{
    auto component = XmakeComponent<XNamedComponent> (nullptr, 130004);
    EXPECT_EQ (component->compName, "Name");
    EXPECT_EQ (XattributesOf (*component),
               " DEF_ID=\"130004\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\""
               " TEXT_COLOR=\"white\" NAME=\"Name\"");

    component->XsetName ("Gain <1> & \"2\"");
    EXPECT_TRUE (XattributesOf (*component).endsWith (" NAME=\"Gain &lt;1&gt; &amp; &quot;2&quot;\""));
    EXPECT_EQ (XexpectRoundTrip (*component)->compName, "Gain <1> & \"2\"");

    // An empty name is left out of the text. The load below shows the other half: a missing NAME
    // gives an empty name and not the initial "Name", so an empty name survives writing and
    // reading.
    component->XsetName ({});
    EXPECT_FALSE (XattributesOf (*component).contains ("NAME"));

    auto element = XelementWith (" WIDTH=\"5\"");
    auto loaded = XmakeComponent<XNamedComponent>();
    EXPECT_TRUE (loaded->XloadXML (element.get()));
    EXPECT_TRUE (loaded->compName.isEmpty());
    EXPECT_EQ (loaded->compWidth, 5);

    auto failing = XmakeComponent<XNamedComponent> (nullptr, 2);
    failing->compX = 4;
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return failing->XupdateXML (&s, true, false, false); });
}

TEST (XNamedComponent, RenamesAgainstTheContainersNameSet)
{
    struct Case
    {
        const char* what;
        bool nameSet;
        const char* newName;
        bool renamed;
        const char* nameAfter;
        const char* held;          // of Gain, GAIN, Mixer, Delay after the call
        const char* logged;
    };

    // Gain and GAIN are held or free together, since one entry answers for both spellings.
    // Renaming Gain to Delay therefore removes both and leaves "Mixer,Delay". The same text
    // succeeds without a change, but GAIN is refused because the component's own entry occupies
    // it.
    const Case cases[] = {
        { "same text",                 true,  "Gain",  true,  "Gain",  "Gain,GAIN,Mixer", nullptr },
        { "letter case only",          true,  "GAIN",  false, "Gain",  "Gain,GAIN,Mixer", "Cannot use name :GAIN in container" },
        { "a name in use",             true,  "mixer", false, "Gain",  "Gain,GAIN,Mixer", "Cannot use name :mixer in container" },
        { "a free name",               true,  "Delay", true,  "Delay", "Mixer,Delay",     nullptr },
        { "no set: any name",          false, "Mixer", true,  "Mixer", "",                nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XLogCapture log;
        auto container = XmakeContainer (100, 100, c.nameSet);
        auto gain = namedIn (*container, "Gain");
        auto mixer = namedIn (*container, "Mixer");

        EXPECT_EQ (gain->XreplaceName (c.newName), c.renamed);
        EXPECT_EQ (gain->compName, c.nameAfter);
        // A direct rename leaves the modified mark alone even when it succeeds; the property edit
        // tested further down is what sets it.
        EXPECT_FALSE (gain->modified);

        if (c.nameSet)
        {
            EXPECT_EQ (heldOf (*container->uniqueNames, { "Gain", "GAIN", "Mixer", "Delay" }), c.held);
        }

        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (c.logged));
        }
    }
}

TEST (XNamedComponent, RefusedRenameLeavesTheSetAsItWas)
{
    XLogCapture log;
    auto container = XmakeContainer (100, 100);
    auto stray = XmakeComponent<XNamedComponent> (static_cast<XComponent*> (container.get()));
    stray->XsetName ("Stray");    // never entered in the set

    // The new name is free, yet the rename fails because the old one cannot be released. Delay
    // must then not remain in the set, or it would be blocked with no component bearing it.
    EXPECT_FALSE (stray->XreplaceName ("Delay"));
    EXPECT_EQ (stray->compName, "Stray");
    EXPECT_FALSE (container->uniqueNames->XisNameUsed ("Delay"));
    EXPECT_TRUE (log.contains ("XNamedComponent::XreplaceName: Cannot release name :Stray in container"));

    // Outside a container nothing can be checked: refused.
    XComponent notAContainer;
    // The parent exists but is not a container, and the refusal is logged as for a null container.
    // That differs from a container without a name set, where the rename goes through.
    auto loose = XmakeComponent<XNamedComponent> (&notAContainer);
    EXPECT_FALSE (loose->XreplaceName ("Other"));
    EXPECT_EQ (loose->compName, "Name");
    EXPECT_TRUE (log.contains ("XNamedComponent::XreplaceName: Error container is null"));
}

TEST (XNamedComponent, NameEditsAskThePromptWhenRefused)
{
    // Sets up JUCE's message manager for the whole test; it is declared first so that it outlives
    // the components and the change counter.
    juce::ScopedJuceInitialiser_GUI messageThread;

    struct Case { const char* typed; bool taken; const char* nameAfter; int messageRow; };
    // A messageRow of -1 means that no box may appear. Two different refusals have their own rows,
    // 90 for an empty name and 155 for one in use.
    const Case cases[] = {
        { "Gain", false, "Gain", -1 },       // the same text: silent
        { "", false, "Gain", 90 },           // empty
        { "GAIN", false, "Gain", 155 },      // in use, letter case aside
        { "Mixer", false, "Gain", 155 },
        { "Delay", true, "Delay", -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        XScriptedPrompt prompt;
        auto container = XmakeContainer (100, 100);
        auto gain = namedIn (*container, "Gain");
        auto mixer = namedIn (*container, "Mixer");
        XChangeCounter changes (*gain);

        juce::var value { juce::String (c.typed) };
        EXPECT_EQ (gain->XupdatePropertyAttributes (KPROP_NAME, value), c.taken);
        EXPECT_EQ (gain->compName, c.nameAfter);
        // The modified mark and the change notice follow the return value: a refused or identical
        // name produces neither, an accepted one produces exactly one notice.
        EXPECT_EQ (gain->modified, c.taken);
        EXPECT_EQ (changes.delivered(), c.taken ? 1 : 0);

        if (c.messageRow < 0)
        {
            EXPECT_TRUE (prompt.boxes.empty());
        }
        else
        {
            ASSERT_EQ (prompt.boxes.size(), 1u);
            // The box differs between the refusals in the row alone; the other numbers are the
            // same for both.
            const XComponentPromptBox expected { XComponentPromptBox::XWARNING, 341, 79, 80, c.messageRow, {} };
            EXPECT_TRUE (prompt.boxes[0] == expected);
        }
    }
}

TEST (XNamedComponent, NameEntryFollowsTheReadOnlyRule)
{
    struct Case { bool editing, dragAndDrop, nonEditable, readOnly; };
    // The name can be edited only when editing and dragAndDrop are both true and the component is
    // not marked nonEditable. The other rows break one of these conditions at a time. The X entry
    // follows the same rule, while the ID stays read-only throughout.
    const Case cases[] = { { true, true, false, false }, { false, true, false, true },
                           { true, false, false, true }, { true, true, true, true } };

    for (const auto& c : cases)
    {
        auto component = XmakeComponent<XNamedComponent>();
        component->nonEditable = c.nonEditable;
        XPropertyDataList list;
        EXPECT_TRUE (component->XloadPropertyAttributes (list, c.editing, c.dragAndDrop));
        EXPECT_EQ (list.entries[KPROP_NAME].value.toString(), "Name");
        EXPECT_EQ (list.entries[KPROP_NAME].readOnly, c.readOnly);
        EXPECT_EQ (list.entries[KPROP_X].readOnly, c.readOnly);
        EXPECT_TRUE (list.entries[KPROP_ID].readOnly);
    }
}

TEST (XNamedComponent, CloneCarriesTheNameUntilTheContainerRenamesIt)
{
    auto container = XmakeContainer (100, 100);
    auto original = namedIn (*container, "Gain");
    original->compX = 30;

    // The copy is made outside the container, so nothing checks its name yet and it may share
    // "Gain" with the original.
    auto copy = XmakeComponent<XNamedComponent>();
    original->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->compName, "Gain");
    EXPECT_EQ (copy->compX, 30);

    // Gives up the test's ownership before the component is handed to the container, so that the
    // smart pointer does not delete it as well. The raw pointer is kept for the checks.
    auto* pasted = copy.release();
    container->XaddChild (pasted);
    // "Gain" is taken by the original, so adding the copy renames it with a suffix and enters the
    // new name in the set.
    EXPECT_EQ (pasted->compName, "Gain-1");
    EXPECT_TRUE (container->uniqueNames->XisNameUsed ("Gain-1"));
    EXPECT_EQ (pasted->containerComponent, container.get());

    XLogCapture log;
    auto sizable = XmakeComponent<XSizableComponent>();
    original->XobjectClone (sizable.get(), true);
    EXPECT_EQ (sizable->compX, 30);
    EXPECT_TRUE (log.contains ("XNamedComponent::XobjectClone: Invalid object type!"));
}

TEST (XNamedComponent, BillOfMaterialsRowRefersToTheName)
{
    auto component = XmakeComponent<XNamedComponent>();
    component->XsetName ("Amp 1");

    // The list holds plain pointers and does not own them, so the row can live on the stack.
    XBOMData row;
    juce::Array<XBOMData*> list;
    bool added = false;
    int items = 4, subs = 0;
    component->XfillBOMList (&row, true, added, list, true, items, subs);

    EXPECT_EQ (row.XgetEquipmentName(), "Amp 1");
    // Comparing addresses shows that the row refers to the component's own string and holds no
    // copy. The component must therefore outlive any use of the row's name, and a later rename
    // would show through it.
    EXPECT_EQ (&row.XgetEquipmentName(), &component->compName);
    // The running count goes from 4 to 5 and the row takes the new value as its number.
    EXPECT_EQ (row.itemNumber, 5);
    EXPECT_EQ (row.relatedItemNumber, 0);
    EXPECT_TRUE (added);
    EXPECT_EQ (list.getFirst(), &row);

    XLogCapture log;
    // Set to true beforehand so that an untouched flag can be told from one that was reset. With a
    // null row the count stays at 5 as well, and the call only logs.
    added = true;
    component->XfillBOMList (nullptr, true, added, list, true, items, subs);
    EXPECT_TRUE (added);                  // left alone here
    EXPECT_EQ (items, 5);
    EXPECT_TRUE (log.contains ("XNamedComponent::XfillBOMList: null bomData"));
}
