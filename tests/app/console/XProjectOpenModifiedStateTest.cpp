/*
 * Checks that loading a project leaves the modified flags of its components clear, and that
 * setting one flag afterwards is noticed. A recursive walk copies the flags into a map keyed by
 * component address, and the tests compare such maps or count the set flags in them. The first
 * test opens the saved project through the console and compares the flags before and after a
 * clearing walk. The second loads the project directly, marks one component in each of several
 * ways, and watches XisStillClear go false and then true again once the flags are cleared.
 */
#include "../XAppTestSupport.h"

#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/text/XTextTables.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XIO.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectScheduleContainer.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
    using XFlags = std::map<const XComponent*, bool>;

    /** Every component the project holds, reached through children, points
        and the links that start at a point, with its modified flag. */
    void xcollectFlags (XBaseObject* object, XFlags& flags)
    {
        // The cast also yields null for a null object, so callers may pass an empty pointer. A
        // failed emplace means the component was visited before, which ends cycles and keeps the
        // first reading.
        auto* component = dynamic_cast<XComponent*> (object);

        if (component == nullptr || ! flags.emplace (component, component->modified).second)
            return;

        if (auto* container = dynamic_cast<XBaseContainer*> (object))
            for (auto* child : container->children)
                xcollectFlags (child, flags);

        // These casts are independent tests, not alternatives: an object that is both a container
        // and a connectivity component has its children and its points walked.
        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (object))
            for (auto* list : { &connectivity->inputPoints, &connectivity->outputPoints })
                for (auto* point : *list)
                    xcollectFlags (point, flags);

        if (auto* point = dynamic_cast<XIO*> (object))
            for (auto* list : { &point->ioOutputLinks, &point->ioInOutSourceLinks })
                for (auto* link : *list)
                    xcollectFlags (link, flags);
    }

    // The keys are addresses, so two results can only be compared when they come from the same
    // project while it is alive.
    XFlags xflagsOf (XProjectContainer& project)
    {
        XFlags flags;
        xcollectFlags (&project, flags);
        // These three parts are walked as extra roots. One that is null or was already reached
        // from the project adds nothing.
        xcollectFlags (project.presetContainer.get(), flags);
        xcollectFlags (project.scheduleContainer.get(), flags);
        xcollectFlags (project.controlSchematic.get(), flags);
        return flags;
    }

    int xsetFlags (const XFlags& flags)
    {
        int n = 0;

        for (auto& [component, flag] : flags)
            n += flag ? 1 : 0;

        return n;
    }

    /** The journey's saved site: devices, a wired schematic, presets. */
    juce::File xrealProject()
    {
        return juce::File (KAVREL_JOURNEY_PROJECT);
    }

    struct OpenStateFixture : public ::testing::Test
    {
        OpenStateFixture()
        {
            XTextTables::XsetCurrentLanguage (0);
            // A fixed answer replaces the question box, so a test never waits for a user.
            test.environment.askYesNoCancel = [] (const juce::String&, const juce::String&) { return 2; };
            juce::String driverErrors;
            XDefinitionLibraryManager::XloadLibraries (driverErrors);
        }

        ~OpenStateFixture() override
        {
            // The destructor body runs before the members are destroyed, so the console still
            // exists when it leaves this static list, which would otherwise keep a pointer to it
            // after the test.
            XModalDialog::C_callbackListener.remove (&console);
        }

        // Members are built in this order and destroyed in reverse. The console comes last because
        // it is built from the environment in test.
        XScopedEdition edition { OEM_ORVANE };   // the journey's
        XScopedSettings settings;
        XTestFolder files;
        XScriptedPresenter presenter;
        XTestEnvironment test;
        Console console { test.environment };
    };
}

//==============================================================================
TEST_F (OpenStateFixture, AnOpenedProjectHoldsTheFlagsAClearingWalkGives)
{
    // Under its own name and under another: the project takes the file's name.
    for (const auto* name : { "Journey.pjxml", "Kilo.pjxml" })
    {
        SCOPED_TRACE (name);
        const auto file = files.file (name);
        ASSERT_TRUE (xrealProject().copyFileTo (file));

        console.xopenProject (file.getFullPathName());
        ASSERT_NE (console.project, nullptr);
        // Gives messages queued during the open 50 ms to be delivered, so that flags they change
        // are in the snapshot.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        const auto opened = xflagsOf (*console.project);
        // Without a lower bound, a walk that stopped near the root would let the comparisons below
        // pass on almost nothing.
        ASSERT_GT (opened.size(), 100u) << "the walk reaches the devices, modules, points and wires";

        console.project->XpropagateChildModifiedState (false);
        // Equality shows that the clearing walk changed nothing; the zero count below shows that
        // the flags were clear, not merely the same.
        EXPECT_EQ (opened, xflagsOf (*console.project));
        EXPECT_EQ (xsetFlags (opened), 0);

        ASSERT_TRUE (console.xcloseProject());
    }
}

TEST_F (OpenStateFixture, AFlagSetAfterTheLoadIsNoLongerClear)
{
    std::unique_ptr<XProjectContainer> probe (new XProjectContainer());
    ASSERT_TRUE (probe->XloadProjectXML (xrealProject()));
    const auto all = xflagsOf (*probe);

    // A flag set anywhere after the load, each way the model sets one: the
    // tree is no longer known clear, and the walk then clears it as before.
    struct Case { const char* what; std::function<void (XComponent&)> mark; };
    const Case cases[] = {
        { "an edit going up",     [] (XComponent& c) { c.XpropagateParentModifiedState (true); } },
        { "a walk going down",    [] (XComponent& c) { c.XpropagateChildModifiedState (true); } },
        { "a change message",     [] (XComponent& c) { c.changeListenerCallback (nullptr); } },
        { "the flag alone",       [] (XComponent& c) { c.XsetModifiedFlag (true); } },
    };

    int step = 0;

    for (auto& c : cases)
    {
        // Each of the four cases meets each of the three kinds on a freshly loaded project, so
        // twelve loads are made and no mark carries over.
        for (auto* kind : { "point", "link", "other" })
        {
            SCOPED_TRACE (juce::String (c.what) + ", " + kind);
            std::unique_ptr<XProjectContainer> project (new XProjectContainer());
            ASSERT_TRUE (project->XloadProjectXML (xrealProject()));
            EXPECT_TRUE (project->XisStillClear());

            // A component of the kind, another with each case, so that the
            // cases reach different depths.
            std::vector<XComponent*> ofKind;

            for (auto& [component, flag] : xflagsOf (*project))
            {
                // The point test takes precedence, and a link is recognised by having a point as
                // its owner. A component without an owner, where the cast gives null, counts as
                // other.
                const bool isPoint = dynamic_cast<const XIO*> (component) != nullptr;
                const bool isLink = dynamic_cast<const XIO*> (component->owner) != nullptr;
                const juce::String k = isPoint ? "point" : isLink ? "link" : "other";

                if (k == kind)
                    ofKind.push_back (const_cast<XComponent*> (component));
            }

            ASSERT_FALSE (ofKind.empty());
            // step grows across kinds as well as cases, so points get steps 0, 3, 6 and 9. With 50
            // points, step 3 picks index 111 % 50 = 11. The list follows address order, so the
            // component picked can differ between runs.
            auto* target = ofKind[(size_t) (step++ * 37) % ofKind.size()];
            c.mark (*target);
            EXPECT_FALSE (project->XisStillClear());
            EXPECT_GT (xsetFlags (xflagsOf (*project)), 0);

            // The clearing walk starts at the project, not at the marked component, and must bring
            // back both the clear state and a count of zero.
            project->XpropagateChildModifiedState (false);
            EXPECT_TRUE (project->XisStillClear());
            EXPECT_EQ (xsetFlags (xflagsOf (*project)), 0);
        }
    }

    EXPECT_GT (all.size(), 100u);
}
