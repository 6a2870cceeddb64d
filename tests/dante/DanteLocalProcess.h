#pragma once

#include <dante/kit/dapi/dapi.h>
#include <dante/kit/common/dante_runtime.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

//==============================================================================
/** The stand-in for the local Dante services (tools/dantelocal), started for
    one test on free ports unless ports are given, and stopped with it. */
class DanteLocalProcess
{
public:
    explicit DanteLocalProcess (std::vector<std::string> arguments = {});
    ~DanteLocalProcess();

    bool running() const { return pid > 0 && conmonPort != 0; }
    void stop();

    /** One command on the stand-in's control socket. */
    void command (const std::string& text) const;

    std::uint16_t conmonPort = 0, configPort = 0, controlPort = 0;

private:
    int pid = -1;
};

/** A UDP port on 127.0.0.1 that was free a moment ago. */
std::uint16_t danteLocalFreePort();

/** Turns of the API object's loop until done() holds or seconds pass
    (wall-clock time); whether done() held. */
bool danteLocalPump (dapi* api, const std::function<bool()>& done, double seconds = 3.0);
