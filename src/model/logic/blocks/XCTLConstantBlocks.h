#pragma once

#include <model/logic/XCTLCompilableComponent.h>

#include "XCTLValueKinds.h"

//==============================================================================
/**
    A constant per channel (9, c, 0, 0) of numbers (NCONST) or byte streams
    (BCONST). The pass after initialisation or an accepted update writes and
    reports every channel; other passes rewrite only outputs whose buffers
    hold no value.
*/
template <class Kind>
class XCTLConstantBlock : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION

    /** Parameter 0 on an existing channel replaces its constant; on 255 it
        only raises the flag. */
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    XCTLTargetList constantTargets;
    std::vector<typename Kind::Value> constants;
};

class XCTLNCONST_CComponent final : public XCTLConstantBlock<XCTLNumberKind> {};
class XCTLBCONST_CComponent final : public XCTLConstantBlock<XCTLBytesKind> {};
