#pragma once

#include <dante/XDanteSystemErrorListener.h>

#include <juce_core/juce_core.h>

struct XConsoleEnvironment;

//==============================================================================
/**
    The Dante layer's error reports, shown to the user: a warning for the
    local monitoring service's refusal, and for a fatal report the choice to go
    on without Dante or to quit.

    A report is never shown while the caller waits: it is posted to the
    message loop, and one that comes while holdReports is true (start-up step
    2 runs) is kept until XreleaseHeldReports. It keeps the environment (for
    the quit request) and the flag by reference; both outlive it.
*/
class XConsoleDanteErrors
{
public:
    XConsoleDanteErrors (const XConsoleEnvironment& environment, const bool& holdReports);
    ~XConsoleDanteErrors();

    /** A report; any thread. */
    void XreportError (KavrelDanteErrorType type, const juce::String& text);

    /** Posts the reports kept meanwhile, in their order, and forgets them.
        Message thread. */
    void XreleaseHeldReports();

    /** The number of reports kept and not yet released. */
    int XgetNumHeldReports() const noexcept     { return held.size(); }

    /** What a fatal report names as its cause in the box: the report without
        a question of its own at its end, as the box asks one after it. A
        report that is nothing but a question stays whole. */
    static juce::String XfailureReason (const juce::String& text);

private:
    struct XHeldReport { KavrelDanteErrorType type; juce::String text; };

    void xpost (KavrelDanteErrorType type, const juce::String& text);
    void xshow (KavrelDanteErrorType type, const juce::String& text);

    const XConsoleEnvironment& environment;
    const bool& holdReports;
    juce::Array<XHeldReport> held;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XConsoleDanteErrors)

    /** Made on the message thread; other threads only ever copy it. */
    juce::WeakReference<XConsoleDanteErrors> self;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDanteErrors)
};
