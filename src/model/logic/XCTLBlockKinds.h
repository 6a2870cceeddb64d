#pragma once

#include "XCTLCompilableUserDefinedComponent.h"
#include "XCTLFeedbackModuleComponent.h"
#include "XCTLNetworkModuleComponent.h"
#include "blocks/XCTLGateBlocks.h"
#include "blocks/XCTLTimingBlocks.h"
#include "blocks/XCTLFeedbackBlocks.h"
#include "blocks/XCTLConstantBlocks.h"
#include "blocks/XCTLNumericValueBlocks.h"
#include "blocks/XCTLFlowBlocks.h"
#include "blocks/XCTLBinaryDataBlocks.h"
#include "blocks/XCTLConverterBlocks.h"
#include "blocks/XCTLUserInterfaceBlocks.h"
#include "blocks/XCTLScriptBlock.h"

//==============================================================================
/*
    The block kinds of the control-logic library, one class per kind, named
    XCTL + the kind's block code + Component and built by the object factory
    from the kind's DEF_ID. Their definitions (points, parameters, groups)
    are data: the shipped library KavrelCTLComponentConf.xml.

    Each family evaluates in its file pair under blocks/, named below. The
    Lua script block alone still evaluates by the base contract of its class
    (flag raised at initialisation, lowered by each evaluation, raised by a
    parameter from the network). The three
    IO kinds have classes of their own (XCTLLogicIOModuleComponent,
    XCTLNumericIOModuleComponent, XCTLBinaryIOModuleComponent), and so have
    the five network kinds (XCTLNetworkModuleComponent.h).
*/

//==============================================================================
// Logic gates and logic timing: blocks/XCTLGateBlocks.h, blocks/XCTLTimingBlocks.h.

//==============================================================================
// Numeric values and numeric flow: blocks/XCTLConstantBlocks.h, blocks/XCTLNumericValueBlocks.h,
// blocks/XCTLFlowBlocks.h.

//==============================================================================
// Binary data and binary flow: blocks/XCTLConstantBlocks.h, blocks/XCTLBinaryDataBlocks.h,
// blocks/XCTLFlowBlocks.h.

//==============================================================================
// Converters: blocks/XCTLConverterBlocks.h.

//==============================================================================
// Feedback and storage: blocks/XCTLFeedbackBlocks.h.

//==============================================================================
// User-interface blocks: blocks/XCTLUserInterfaceBlocks.h.

//==============================================================================
// The Lua script block: blocks/XCTLScriptBlock.h.

//==============================================================================
/** Registration of every control-logic block class with the object factory. */
struct XCTLBlockKinds
{
    /** Registers the 59 block classes, the IO kinds among them. Ids between
        and beside them (850000, the library's hidden parameter-type entry,
        among them) stay unknown to the factory. */
    static void XregisterClasses();
};
