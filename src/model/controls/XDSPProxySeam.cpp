/*
 * Defines the cleanup flag shared by all proxy handles, initially lowered.
 */
#include "XDSPProxySeam.h"

std::atomic<bool> XDSPProxyHandle::C_needDSPProxyCleanup { false };
