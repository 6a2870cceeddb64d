#pragma once

#include <memory>

//==============================================================================
/**
    Lets work that the process owes the disk finish before a request to end
    the process (SIGTERM, SIGHUP) ends it. Without it such a request ends the
    process at once, while a thread may be writing a file that the user's last
    action asked for.

    Work is owed while a token lives. A signal that finds no token ends the
    process at once, as the signal's own default does; one that finds tokens
    is noted, and the last token to go then ends the process by the same
    signal, with the status a killed process has. Owed work that never ends
    does not keep the process alive: the end comes C_finishLimitSeconds after
    the signal at the latest.

    The first token installs the handlers. A process forked from this one
    owes nothing of its parent's work. Any thread may take and drop tokens.
*/
struct XProcessEndWatch
{
    struct Token
    {
        Token();
        ~Token();
        Token (const Token&) = delete;
        Token& operator= (const Token&) = delete;
    };

    /** A token for work that may outlive the caller (held by a queued job). */
    static std::shared_ptr<Token> XoweWork()    { return std::make_shared<Token>(); }

    static constexpr unsigned int C_finishLimitSeconds = 10;
};
