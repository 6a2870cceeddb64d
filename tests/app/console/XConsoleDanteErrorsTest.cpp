// The Dante error reports on their own: never shown while the caller waits,
// kept while start-up holds them, and a fatal one's answer decides whether the
// application quits.

#include "../XAppTestSupport.h"

#include <app/console/XConsoleDanteErrors.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
    struct DanteErrorsFixture : public ::testing::Test
    {
        DanteErrorsFixture()
        {
            // Quitting is replaced by a counter, so a fatal report can be answered with exit
            // without ending the test run.
            environment.requestQuit = [this] { ++quitRequests; };
        }

        /** Lets the posted reports show; true when count boxes did. */
        bool boxesShown (size_t count)
        {
            // Waits for at least the wanted number, then demands exactly that number, so a surplus
            // box already shown fails too.
            return XrunMessageLoopUntil ([this, count] { return presenter.boxes.size() >= count; })
                && presenter.boxes.size() == count;
        }

        XScriptedPresenter presenter;
        XConsoleEnvironment environment;
        // Changed after the reports object is built, so that object must see the flag itself and
        // not a copy.
        bool holding = false;
        int quitRequests = 0;
    };
}

TEST_F (DanteErrorsFixture, AReportIsShownFromTheMessageLoopNotWhileTheCallerWaits)
{
    XConsoleDanteErrors errors (environment, holding);
    errors.XreportError (KAVREL_DANTE_ERROR_WARNING, "connection refused");

    EXPECT_TRUE (presenter.boxes.empty());
    ASSERT_TRUE (boxesShown (1));
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (quitRequests, 0);
}

TEST_F (DanteErrorsFixture, ReportsComingWhileHeldWaitForTheReleaseAndKeepTheirOrder)
{
    XConsoleDanteErrors errors (environment, holding);
    holding = true;
    errors.XreportError (KAVREL_DANTE_ERROR_WARNING, "first");
    errors.XreportError (KAVREL_DANTE_ERROR_FATAL, "Dante failed. Do you want to exit application?");

    // From another thread the report reaches the message thread first.
    std::thread reporter ([&errors] { errors.XreportError (KAVREL_DANTE_ERROR_WARNING, "third"); });
    // Joining ends the thread only; its report still waits in the message queue, so the loop must
    // run before three are held.
    reporter.join();

    EXPECT_TRUE (XrunMessageLoopUntil ([&errors] { return errors.XgetNumHeldReports() == 3; }));
    EXPECT_TRUE (presenter.boxes.empty());

    // The hold is lifted before the release, so the reports are free to be shown.
    holding = false;
    errors.XreleaseHeldReports();
    EXPECT_EQ (errors.XgetNumHeldReports(), 0);

    ASSERT_TRUE (boxesShown (3));
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XQUESTION);
    EXPECT_TRUE (presenter.boxes[1].message.contains ("Dante failed."));
    // The closing question is cut from the message, while the rest of the text stays.
    EXPECT_FALSE (presenter.boxes[1].message.contains ("Do you want to exit application?"));
    EXPECT_EQ (presenter.boxes[2].kind, XMessageBoxRequest::XWARNING);
}

TEST_F (DanteErrorsFixture, AFatalReportQuitsOnlyWhenTheUserChoosesExit)
{
    for (const bool goOn : { true, false })
    {
        SCOPED_TRACE (goOn ? "continue" : "exit");
        // Both rounds share one presenter, so boxes, answers and the quit count start afresh. The
        // answer true means continue and false means exit.
        presenter.boxes.clear();
        presenter.boxAnswers = { goOn };
        quitRequests = 0;

        XConsoleDanteErrors errors (environment, holding);
        errors.XreportError (KAVREL_DANTE_ERROR_FATAL, "Dante failed.");

        ASSERT_TRUE (boxesShown (1));
        EXPECT_EQ (quitRequests, goOn ? 0 : 1);
    }
}

TEST_F (DanteErrorsFixture, AReportPostedForErrorsThatAreGoneShowsNothing)
{
    {
        // The inner scope destroys the object before the message loop has run, leaving its posted
        // report without an owner.
        XConsoleDanteErrors errors (environment, holding);
        errors.XreportError (KAVREL_DANTE_ERROR_FATAL, "Dante failed.");
    }

    // The posted report finds nobody to show it; a later one shows it is run.
    XConsoleDanteErrors later (environment, holding);
    later.XreportError (KAVREL_DANTE_ERROR_WARNING, "connection refused");

    // Exactly one box must appear. If the orphaned fatal report were shown as well, the count
    // would be two, or the first box would be a question.
    ASSERT_TRUE (boxesShown (1));
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (quitRequests, 0);
}
