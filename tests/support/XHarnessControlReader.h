#pragma once

#include <juce_events/juce_events.h>

#include <string>

#include <poll.h>
#include <unistd.h>

//==============================================================================
/**
    Reads a harness's control input, one command a line, and hands each line
    to the harness's perform (juce::String) on the message thread; perform
    returns false to end the run. The end of the input ends it too.
*/
template <class Harness>
class XHarnessControlReader : public juce::Thread
{
public:
    explicit XHarnessControlReader (Harness& h) : juce::Thread ("harness control"), harness (h) {}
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
                auto* target = &harness;
                juce::MessageManager::callAsync ([target, text]
                {
                    if (! target->perform (text))
                        juce::MessageManager::getInstance()->stopDispatchLoop();
                });
            }
        }

        if (! threadShouldExit())
            juce::MessageManager::callAsync ([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

private:
    Harness& harness;
};
