#include "XPrivateXServer.h"

#include <unistd.h>

#include <XChildProcess.h>

XPrivateXServer::XPrivateXServer()
{
    // Test programs run side by side; starting from a number of our own keeps
    // them from racing for the same display.
    const int first = 200 + (int) (getpid() % 3000);

    for (int number = first; number < first + 100; ++number)
    {
        const juce::File socket ("/tmp/.X11-unix/X" + juce::String (number));
        const juce::File lock ("/tmp/.X" + juce::String (number) + "-lock");

        if (socket.exists() || lock.exists())
            continue;

        xvfb = std::make_unique<XChildProcess>();

        if (! xvfb->start (juce::StringArray { "Xvfb", ":" + juce::String (number), "-screen", "0",
                                                "1280x1024x24", "-nolisten", "tcp" }, 0))
        {
            xvfb.reset();
            return;
        }

        // Wait for the server to listen; bounded, it normally takes well under a second.
        for (int i = 0; i < 200 && ! socket.exists() && xvfb->isRunning(); ++i)
            juce::Thread::sleep (50);

        // A server that lost the race for the number exits; the socket is
        // then another program's.
        if (socket.exists() && xvfb->isRunning())
        {
            name = ":" + juce::String (number);
            return;
        }

        xvfb->kill();
    }

    xvfb.reset();
}

XPrivateXServer::~XPrivateXServer()
{
    if (xvfb != nullptr)
        xvfb->kill();
}

bool XPrivateXServer::isRunning() const
{
    return xvfb != nullptr && name.isNotEmpty() && xvfb->isRunning();
}
