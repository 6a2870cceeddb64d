#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <string>

#include <poll.h>
#include <unistd.h>

//==============================================================================
/**
    The control input of an on-screen harness: reads standard input line by
    line on its own thread and hands each line to perform on the message
    thread. perform answers false to end the program (the dispatch loop
    stops); the end of the input ends it too.
*/
class XHarnessControlReader : public juce::Thread
{
public:
    using Perform = std::function<bool (const juce::String& line)>;

    explicit XHarnessControlReader (Perform p) : Thread ("harness control"), perform (std::move (p)) {}
    ~XHarnessControlReader() override   { stopThread (2000); }

    void run() override
    {
        std::string pending;
        char buffer[256];

        while (! threadShouldExit())
        {
            pollfd input { STDIN_FILENO, POLLIN, 0 };

            if (poll (&input, 1, 100) <= 0)
                continue;

            const auto got = read (STDIN_FILENO, buffer, sizeof (buffer));

            if (got <= 0)
                break;

            pending.append (buffer, (size_t) got);

            for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
            {
                const auto text = juce::String (pending.substr (0, end)).trim();
                pending.erase (0, end + 1);
                auto* handler = &perform;
                juce::MessageManager::callAsync ([handler, text]
                {
                    if (! (*handler) (text))
                        juce::MessageManager::getInstance()->stopDispatchLoop();
                });
            }
        }

        if (! threadShouldExit())
            juce::MessageManager::callAsync ([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

private:
    Perform perform;
};
