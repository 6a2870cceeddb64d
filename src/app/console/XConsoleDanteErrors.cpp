// The Dante layer's error reports, shown from the message loop.

#include "XConsoleDanteErrors.h"

#include "XConsoleEnvironment.h"
#include "XConsoleTexts.h"

#include <base/core/XLogger.h>

using namespace XConsoleTexts;

//==============================================================================
XConsoleDanteErrors::XConsoleDanteErrors (const XConsoleEnvironment& env, const bool& hold)
    : environment (env), holdReports (hold)
{
    self = this;
}

XConsoleDanteErrors::~XConsoleDanteErrors()
{
    masterReference.clear();
}

void XConsoleDanteErrors::XreportError (KavrelDanteErrorType type, const juce::String& text)
{
    // Never waits and never opens a window off the message thread: a report
    // from another thread is posted there; one that arrives while start-up
    // step 2 runs is kept until the step has ended; any other is shown from
    // the message loop, so the reporting caller is never held by the box.
    auto weak = self;

    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        juce::MessageManager::callAsync ([weak, type, text]
        {
            if (weak != nullptr)
                weak->XreportError (type, text);
        });
        return;
    }

    if (holdReports)
        held.add ({ type, text });
    else
        xpost (type, text);
}

void XConsoleDanteErrors::XreleaseHeldReports()
{
    // Shown one after the other, from the message loop.
    for (auto& report : held)
        xpost (report.type, report.text);

    held.clear();
}

void XConsoleDanteErrors::xpost (KavrelDanteErrorType type, const juce::String& text)
{
    auto weak = self;

    juce::MessageManager::callAsync ([weak, type, text]
    {
        if (weak != nullptr)
            weak->xshow (type, text);
    });
}

void XConsoleDanteErrors::xshow (KavrelDanteErrorType type, const juce::String& text)
{
    if (type != KAVREL_DANTE_ERROR_FATAL)
    {
        // The one warning is the local monitoring service's refusal, said in
        // what it means for the user; the kit's own words ("connection
        // refused: (0x0017=CONNREFUSED)") are in the log's line.
        XMessageBox::XshowWarningMessage (message (114) + message (502));
        return;
    }

    // One question, and buttons that say what they do; going on without
    // Dante is the accepting answer, as "Ok" was under that question.
    if (XMessageBox::XshowChoiceMessage (message (112) + XfailureReason (text) + message (113),
                                         XLABEL_CONTINUE, XLABEL_EXIT))
        return;

    XLogger::Xlog (XLOG_ERROR, "Console->xshowDanteError:  Exit Console Application");

    if (environment.requestQuit)
        environment.requestQuit();
}

juce::String XConsoleDanteErrors::XfailureReason (const juce::String& text)
{
    // The start-up's report ends in a question of its own ("... Do you want
    // to exit application?"); the box asks its one question after it.
    const auto reason = text.trimEnd();

    if (! reason.endsWithChar ('?'))
        return text;

    const auto before = reason.dropLastCharacters (1);
    const int end = juce::jmax (before.lastIndexOfChar ('!'), before.lastIndexOfChar ('.'), before.lastIndexOfChar ('?'));

    return end < 0 ? text : before.substring (0, end + 1);
}
