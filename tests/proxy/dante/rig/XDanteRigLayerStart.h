#pragma once

#include "DanteLocalProcess.h"

#include <dante/XDanteBase.h>

#include <memory>
#include <string>
#include <vector>

/** Starts the stand-in for the local Dante services (reaching the rig's
    devices over its link, on free ports) into standIn, and the Dante layer
    against it with listener told of the devices; false when either did not
    start. */
inline bool XdanteRigStartLayer (std::unique_ptr<DanteLocalProcess>& standIn, XDanteNetworkListener* listener)
{
    standIn = std::make_unique<DanteLocalProcess> (std::vector<std::string> { "--devices", "--conmon-port", "0",
                                                                              "--config-port", "0", "--control-port", "0" });

    if (! standIn->running())
        return false;

    XDanteBase::XStartOptions options;
    options.conmonPort = standIn->conmonPort;
    options.cmmPort = standIn->configPort;
    auto* base = XDanteBase::XgetInstance();
    base->XaddNetworkListener (listener);
    return base->XstartDanteProcessing (options);
}
