/*
 * Accepts connections on a loopback port and serves one request on each, in a thread per
 * connection, through an interface that hides whether the bytes travel plain or over TLS. A
 * request is read in bounded steps, recorded under its path, matched with a prepared answer and
 * sent in that answer's mode. The test's thread and the connection threads share the tables under
 * one lock, which is not held during network reads, writes or waits. Shutdown relies on a stop
 * flag and an event that wakes stalled or paused answers, so that the threads can be joined.
 */
#include "XLoopbackHTTPServer.h"

#include "XLoopbackConnection.h"

#include <cerrno>
#include <cstring>

namespace
{
    // Holds only a reference, so the socket must outlive it; serve owns both and destroys the
    // connection first.
    class PlainConnection : public XLoopbackConnection
    {
    public:
        explicit PlainConnection (juce::StreamingSocket& s) : socket (s) {}

        int read (void* buffer, int maxBytes, int waitMs) override
        {
            const int ready = socket.waitUntilReady (true, waitMs);

            if (ready == 0)
                return 0;

            if (ready < 0)
                return -1;

            const int got = socket.read (buffer, maxBytes, false);
            // A socket that is ready but yields no bytes has been closed by the peer. It is
            // reported as -1, because callers take 0 to mean that nothing has come yet.
            return got > 0 ? got : -1;
        }

        bool write (const void* data, int numBytes) override
        {
            // The socket may take part of the bytes, or none while its buffer
            // is full and the client has not read; it is then waited on, up
            // to a bound, until the client reads or goes.
            const auto* bytes = static_cast<const char*> (data);

            for (int done = 0, idleWaits = 0; done < numBytes;)
            {
                const int sent = socket.write (bytes + done, numBytes - done);

                if (sent > 0)
                {
                    done += sent;
                    // Only waits in a row without progress count towards the bound, so a slow
                    // client that keeps reading is not cut off.
                    idleWaits = 0;
                    continue;
                }

                if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                    return false;

                if (socket.waitUntilReady (false, 1000) < 0 || ++idleWaits > 30)
                    return false;
            }

            return true;
        }

    private:
        juce::StreamingSocket& socket;
    };

    /** The offset of the blank line that ends a request head, -1 before it has come. */
    int findHeadEnd (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const char*> (data);

        // Written as i + 4 <= size because size - 4 would wrap round for fewer than four bytes.
        // For "GET / HTTP/1.1" and its blank line the result is 14, and the body starts at 18.
        for (size_t i = 0; i + 4 <= size; ++i)
            if (std::memcmp (bytes + i, "\r\n\r\n", 4) == 0)
                return (int) i;

        return -1;
    }

    /** The value of a header line in head, empty when absent. */
    juce::String headerValue (const juce::String& head, const juce::String& name)
    {
        for (auto& line : juce::StringArray::fromLines (head))
            if (line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase (name))
                return line.fromFirstOccurrenceOf (":", false, false).trim();

        return {};
    }
}

XLoopbackHTTPServer::XLoopbackHTTPServer (XTransport transport)
{
    if (transport == XTransport::selfSignedTLS)
    {
        tls = std::make_unique<XLoopbackTLSContext>();

        // Leaves port at 0 with no thread started, so isRunning reports false.
        if (! tls->isValid())
            return;
    }

    if (listener.createListener (0, "127.0.0.1"))
        port = listener.getBoundPort();

    // Started last, since the new thread uses the listener and tls, which stay unchanged from here
    // until shutdown.
    if (port > 0)
        acceptThread = std::thread ([this] { acceptLoop(); });
}

XLoopbackHTTPServer::~XLoopbackHTTPServer()
{
    // The flag is set before the event and the close, so a thread woken by either finds it set.
    stopping = true;
    stallRelease.signal();
    listener.close();

    // Joined before the connection threads are collected, because the accept loop is what adds to
    // that list.
    if (acceptThread.joinable())
        acceptThread.join();

    std::vector<std::thread> threads;

    {
        const juce::ScopedLock sl (lock);
        // Moved out so that the joins happen without the lock; a connection thread may need the
        // lock to finish, and joining while holding it would deadlock.
        threads.swap (connectionThreads);
    }

    for (auto& t : threads)
        t.join();
}

juce::String XLoopbackHTTPServer::base() const
{
    return juce::String (tls != nullptr ? "https" : "http") + "://127.0.0.1:" + juce::String (port);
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
    // The body is stored as UTF-8 bytes without the terminating zero.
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

juce::int64 XLoopbackHTTPServer::bytesSent (const juce::String& path) const
{
    const juce::ScopedLock sl (lock);
    const auto it = sent.find (path);
    return it == sent.end() ? 0 : it->second;
}

XLoopbackHTTPServer::XRequest XLoopbackHTTPServer::lastRequest (const juce::String& path) const
{
    const juce::ScopedLock sl (lock);
    const auto it = requests.find (path);

    XRequest copy;

    if (it != requests.end())
    {
        // The body is appended only when there is one, for the same reason as in answerRequest.
        copy.method = it->second.method;
        copy.head = it->second.head;

        if (! it->second.body.isEmpty())
            copy.body.append (it->second.body.getData(), it->second.body.getSize());
    }

    return copy;
}

int XLoopbackHTTPServer::failedHandshakes() const
{
    return tls != nullptr ? tls->failedHandshakes() : 0;
}

void XLoopbackHTTPServer::releaseStalls()
{
    // The event is manual-reset and nothing here resets it, so after this call later stalls and
    // pauses do not wait either.
    stallRelease.signal();
}

void XLoopbackHTTPServer::acceptLoop()
{
    while (! stopping)
    {
        std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());

        // No connection came, as happens when the destructor closes the listener; the loop
        // condition then decides whether to go on.
        if (socket == nullptr)
            continue;

        if (stopping)
            break;

        const juce::ScopedLock sl (lock);
        // Ownership passes through a raw pointer into the thread, which wraps it again, so the
        // socket closes when serve returns.
        auto* raw = socket.release();
        connectionThreads.emplace_back ([this, raw] { serve (std::unique_ptr<juce::StreamingSocket> (raw)); });
    }
}

void XLoopbackHTTPServer::serve (std::unique_ptr<juce::StreamingSocket> socket)
{
    if (tls != nullptr)
    {
        // After a failed handshake there is no connection, so no request is read or counted.
        if (auto connection = tls->accept (*socket))
            answerRequest (*connection);

        return;
    }

    PlainConnection connection (*socket);
    answerRequest (connection);
}

void XLoopbackHTTPServer::answerRequest (XLoopbackConnection& connection)
{
    juce::MemoryOutputStream request;
    int headEnd = -1;

    // Bounded in time and size so a silent client cannot hold the thread.
    for (int attempts = 0; attempts < 100 && request.getDataSize() < 16384 && ! stopping; ++attempts)
    {
        // The whole buffer is searched each time, because the blank line can be split between two
        // reads.
        headEnd = findHeadEnd (request.getData(), request.getDataSize());

        if (headEnd >= 0)
            break;

        char buffer[1024];
        const int got = connection.read (buffer, (int) sizeof (buffer), 100);

        if (got < 0)
            return;

        if (got > 0)
            request.write (buffer, (size_t) got);
    }

    // A request without a complete head is dropped unanswered and leaves no trace in the tables.
    if (headEnd < 0)
        return;

    const auto received = request.getMemoryBlock();
    const auto head = juce::String::fromUTF8 (static_cast<const char*> (received.getData()), headEnd);
    const auto requestLine = head.upToFirstOccurrenceOf ("\r\n", false, false);
    const auto method = requestLine.upToFirstOccurrenceOf (" ", false, false);
    // The target is kept as sent, query included: "GET /a?x=1 HTTP/1.1" looks up "/a?x=1", so the
    // answer must be set under that exact text.
    const auto path = requestLine.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);

    // The body announced by Content-Length, bounded like the head.
    juce::MemoryBlock body;
    const auto bodyStart = (size_t) headEnd + 4;

    // The reads that fetched the head may have brought the start of the body along.
    if (received.getSize() > bodyStart)
        body.append (static_cast<const char*> (received.getData()) + bodyStart, received.getSize() - bodyStart);

    // A missing or negative length becomes 0, so nothing more is waited for; larger values are
    // capped at 1 MiB.
    const auto announced = (size_t) juce::jlimit (0, 1 << 20, headerValue (head, "Content-Length").getIntValue());

    // Such a client may hold its body back until it sees this line, so it has to go out before the
    // body is read.
    if (headerValue (head, "Expect").equalsIgnoreCase ("100-continue"))
    {
        const juce::String proceed ("HTTP/1.1 100 Continue\r\n\r\n");
        connection.write (proceed.toRawUTF8(), (int) proceed.getNumBytesAsUTF8());
    }

    for (int attempts = 0; attempts < 100 && body.getSize() < announced && ! stopping; ++attempts)
    {
        char buffer[4096];
        const int got = connection.read (buffer, (int) sizeof (buffer), 100);

        if (got < 0)
            break;

        body.append (buffer, (size_t) got);
    }

    XAnswer a;
    a.status = 404;
    a.body.append ("<html>Not Found</html>", 22);
    a.contentType = "text/html";

    {
        // The request is recorded before anything of the answer is sent, so a test that has
        // received the answer also finds it counted. Unknown paths and dropped requests count too.
        // The answer is copied here so that sending needs no lock and a later call to answer does
        // not disturb it.
        const juce::ScopedLock sl (lock);
        ++counts[path];

        auto& kept = requests[path];
        kept.method = method;
        kept.head = head;
        kept.body.reset();

        if (! body.isEmpty())
            kept.body.append (body.getData(), body.getSize());

        const auto it = answers.find (path);

        // Copied field by field: assigning an empty juce::MemoryBlock copies
        // from a null pointer.
        if (it != answers.end())
        {
            a.status = it->second.status;
            a.mode = it->second.mode;
            // At least one piece, since the count is a divisor below.
            a.pieces = juce::jmax (1, it->second.pieces);
            a.pauseMs = it->second.pauseMs;
            a.contentType = it->second.contentType;
            a.body.reset();

            if (! it->second.body.isEmpty())
                a.body.append (it->second.body.getData(), it->second.body.getSize());
        }
    }

    if (a.mode == XMode::drop)
        return;

    const auto bodySize = (juce::int64) a.body.getSize();
    juce::String header = "HTTP/1.1 " + juce::String (a.status) + (a.status / 100 == 2 ? " OK" : " Error") + "\r\n"
                          "Connection: close\r\nContent-Type: " + a.contentType + "\r\n";

    if (a.mode == XMode::complete)
        header << "Content-Length: " << bodySize << "\r\n";
    else if (a.mode == XMode::stall)
        header << "Content-Length: " << (bodySize + 1000) << "\r\n";
    else if (a.mode == XMode::chunked)
        header << "Transfer-Encoding: chunked\r\n";

    header << "\r\n";

    if (! connection.write (header.toRawUTF8(), (int) header.getNumBytesAsUTF8()))
        return;

    const auto* bytes = static_cast<const char*> (a.body.getData());

    // A server that never stops: the write fails once the client has gone.
    // Small writes, which the socket takes whole.
    if (a.mode == XMode::endless)
    {
        // An empty body ends the loop before the remainder by bodySize would divide by zero.
        for (juce::int64 from = 0; ! stopping && bodySize > 0; from = (from + 4096) % bodySize)
        {
            const auto count = (int) juce::jmin ((juce::int64) 4096, bodySize - from);

            if (! connection.write (bytes + from, count))
                return;

            // Locked only after the write, so bytesSent can be called while a slow client holds
            // the write up.
            const juce::ScopedLock sl (lock);
            sent[path] += count;
        }

        return;
    }

    for (int piece = 0; piece < a.pieces && ! stopping; ++piece)
    {
        // Rounding down leaves no gap or overlap: 10 bytes in 3 pieces go out as 0 to 3, 3 to 6
        // and 6 to 10.
        const auto from = bodySize * piece / a.pieces;
        const auto to = bodySize * (piece + 1) / a.pieces;

        if (piece > 0 && a.pauseMs > 0)
            stallRelease.wait (a.pauseMs);

        // With more pieces than bytes some are empty. In chunked mode an empty piece would be a
        // chunk of size 0, which tells the client that the body has ended.
        if (to <= from)
            continue;

        if (a.mode == XMode::chunked)
        {
            // Chunk sizes are hexadecimal: 26 bytes are announced as "1a".
            const auto size = juce::String::toHexString ((juce::int64) (to - from)) + "\r\n";

            if (! connection.write (size.toRawUTF8(), (int) size.length()))
                return;
        }

        if (! connection.write (bytes + from, (int) (to - from)))
            return;

        if (a.mode == XMode::chunked && ! connection.write ("\r\n", 2))
            return;
    }

    if (a.mode == XMode::chunked)
        connection.write ("0\r\n\r\n", 5);

    // Waits without a time limit until releaseStalls or the destructor signals. The connection
    // then closes 1000 bytes short of the announced length.
    if (a.mode == XMode::stall)
        stallRelease.wait (-1);
}

juce::MemoryBlock XmakeZipArchive (const juce::StringPairArray& entries)
{
    juce::ZipFile::Builder builder;

    for (const auto& name : entries.getAllKeys())
    {
        const auto text = entries[name];
        // The builder takes ownership of the stream and reads it only in writeToStream. The stream
        // therefore keeps its own copy of the bytes (the true argument), as text is gone by then.
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9, name,
                          juce::Time::getCurrentTime());
    }

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}
