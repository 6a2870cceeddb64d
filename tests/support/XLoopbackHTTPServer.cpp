#include "XLoopbackHTTPServer.h"

XLoopbackHTTPServer::XLoopbackHTTPServer()
{
    if (listener.createListener (0, "127.0.0.1"))
        port = listener.getBoundPort();

    if (port > 0)
        acceptThread = std::thread ([this] { acceptLoop(); });
}

XLoopbackHTTPServer::~XLoopbackHTTPServer()
{
    stopping = true;
    stallRelease.signal();
    listener.close();

    if (acceptThread.joinable())
        acceptThread.join();

    std::vector<std::thread> threads;

    {
        const juce::ScopedLock sl (lock);
        threads.swap (connectionThreads);
    }

    for (auto& t : threads)
        t.join();
}

juce::String XLoopbackHTTPServer::base() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

juce::String XLoopbackHTTPServer::url (const juce::String& path) const
{
    return base() + path;
}

void XLoopbackHTTPServer::answer (const juce::String& path, XAnswer response)
{
    const juce::ScopedLock sl (lock);
    answers[path] = std::move (response);
}

void XLoopbackHTTPServer::answer (const juce::String& path, int status, const juce::String& body, XMode mode)
{
    XAnswer a;
    a.status = status;
    a.body.append (body.toRawUTF8(), body.getNumBytesAsUTF8());
    a.mode = mode;
    answer (path, std::move (a));
}

int XLoopbackHTTPServer::requestCount (const juce::String& path) const
{
    const juce::ScopedLock sl (lock);
    const auto it = counts.find (path);
    return it == counts.end() ? 0 : it->second;
}

void XLoopbackHTTPServer::releaseStalls()
{
    stallRelease.signal();
}

void XLoopbackHTTPServer::acceptLoop()
{
    while (! stopping)
    {
        std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());

        if (socket == nullptr)
            continue;

        if (stopping)
            break;

        const juce::ScopedLock sl (lock);
        auto* raw = socket.release();
        connectionThreads.emplace_back ([this, raw] { serve (std::unique_ptr<juce::StreamingSocket> (raw)); });
    }
}

void XLoopbackHTTPServer::serve (std::unique_ptr<juce::StreamingSocket> socket)
{
    juce::MemoryOutputStream request;

    // The request head only; every client here sends a bare GET. Bounded in
    // time and size so a silent client cannot hold the thread.
    for (int attempts = 0; attempts < 100 && request.getDataSize() < 16384 && ! stopping; ++attempts)
    {
        if (request.toString().contains ("\r\n\r\n"))
            break;

        if (socket->waitUntilReady (true, 100) != 1)
            continue;

        char buffer[1024];
        const int got = socket->read (buffer, (int) sizeof (buffer), false);

        if (got <= 0)
            return;

        request.write (buffer, (size_t) got);
    }

    const auto head = request.toString();
    const auto path = head.upToFirstOccurrenceOf ("\r\n", false, false)
                          .fromFirstOccurrenceOf (" ", false, false)
                          .upToFirstOccurrenceOf (" ", false, false);

    XAnswer a;
    a.status = 404;
    a.body.append ("<html>Not Found</html>", 22);

    {
        const juce::ScopedLock sl (lock);
        ++counts[path];
        const auto it = answers.find (path);

        // Copied field by field: assigning an empty juce::MemoryBlock copies
        // from a null pointer.
        if (it != answers.end())
        {
            a.status = it->second.status;
            a.mode = it->second.mode;
            a.body.reset();

            if (! it->second.body.isEmpty())
                a.body.append (it->second.body.getData(), it->second.body.getSize());
        }
    }

    if (a.mode == XMode::drop)
        return;

    const auto bodySize = (juce::int64) a.body.getSize();
    juce::String header = "HTTP/1.1 " + juce::String (a.status) + (a.status / 100 == 2 ? " OK" : " Error") + "\r\n"
                          "Connection: close\r\nContent-Type: application/octet-stream\r\n";

    if (a.mode == XMode::complete)
        header << "Content-Length: " << bodySize << "\r\n";
    else if (a.mode == XMode::stall)
        header << "Content-Length: " << (bodySize + 1000) << "\r\n";

    header << "\r\n";
    socket->write (header.toRawUTF8(), (int) header.getNumBytesAsUTF8());

    if (bodySize > 0)
        socket->write (a.body.getData(), (int) bodySize);

    if (a.mode == XMode::stall)
        stallRelease.wait (-1);
}

juce::MemoryBlock XmakeZipArchive (const juce::StringPairArray& entries)
{
    juce::ZipFile::Builder builder;

    for (const auto& name : entries.getAllKeys())
    {
        const auto text = entries[name];
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9, name,
                          juce::Time::getCurrentTime());
    }

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}
