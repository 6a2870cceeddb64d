#include "DanteLocalProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

DanteLocalProcess::DanteLocalProcess (std::vector<std::string> arguments)
{
    int out[2];

    if (pipe (out) != 0)
        return;

    arguments.insert (arguments.begin(), KAVREL_DANTELOCAL);
    pid = fork();

    if (pid == 0)
    {
        // A test that dies without its destructor must not leave the
        // stand-in holding the test runner's output pipe open.
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        dup2 (out[1], STDOUT_FILENO);
        close (out[0]);
        close (out[1]);
        std::vector<char*> argv;

        for (auto& a : arguments)
            argv.push_back (a.data());

        argv.push_back (nullptr);
        execv (argv[0], argv.data());
        _exit (127);
    }

    close (out[1]);
    FILE* lines = fdopen (out[0], "r");
    char line[128];

    for (int i = 0; i < 3 && lines != nullptr && std::fgets (line, sizeof (line), lines) != nullptr; ++i)
    {
        unsigned port = 0;
        char name[32];

        if (std::sscanf (line, "%31s %u", name, &port) == 2)
        {
            if (std::strcmp (name, "conmon") == 0)  conmonPort = (std::uint16_t) port;
            if (std::strcmp (name, "config") == 0)  configPort = (std::uint16_t) port;
            if (std::strcmp (name, "control") == 0) controlPort = (std::uint16_t) port;
        }
    }

    if (lines != nullptr)
        std::fclose (lines);
}

DanteLocalProcess::~DanteLocalProcess()
{
    stop();
}

void DanteLocalProcess::stop()
{
    if (pid <= 0)
        return;

    kill (pid, SIGTERM);
    int status = 0;
    waitpid (pid, &status, 0);
    pid = -1;
}

void DanteLocalProcess::command (const std::string& text) const
{
    const int s = socket (AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons (controlPort);
    to.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    sendto (s, text.data(), text.size(), 0, reinterpret_cast<sockaddr*> (&to), sizeof (to));
    close (s);
}

std::uint16_t danteLocalFreePort()
{
    const int s = socket (AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    bind (s, reinterpret_cast<sockaddr*> (&a), sizeof (a));
    socklen_t length = sizeof (a);
    getsockname (s, reinterpret_cast<sockaddr*> (&a), &length);
    close (s);
    return ntohs (a.sin_port);
}

bool danteLocalPump (dapi* api, const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    dante_runtime* runtime = dapi_get_runtime (api);

    do
    {
        dante_sockets sockets;
        dante_sockets_clear (&sockets);
        dante_runtime_get_sockets_and_timeout (runtime, &sockets, nullptr);
        timeval wait { 0, 20000 };
        select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait);
        dante_runtime_process_with_sockets (runtime, &sockets);

        if (done())
            return true;
    }
    while (std::chrono::steady_clock::now() < end);

    return done();
}
