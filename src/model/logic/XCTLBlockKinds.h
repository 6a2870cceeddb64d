#pragma once

#include "XCTLCompilableUserDefinedComponent.h"
#include "XCTLFeedbackModuleComponent.h"

//==============================================================================
/*
    The block kinds of the control-logic library, one class per kind, named
    XCTL + the kind's block code + Component and built by the object factory
    from the kind's DEF_ID. Their definitions (points, parameters, groups)
    are data: the shipped library KavrelCTLComponentConf.xml.

    The kinds below evaluate by the base contract of their class (flag raised
    at initialisation, lowered by each evaluation, raised by a parameter from
    the network); their own evaluations come with their families. The three
    IO kinds have classes of their own (XCTLLogicIOModuleComponent,
    XCTLNumericIOModuleComponent, XCTLBinaryIOModuleComponent).
*/

//==============================================================================
// Network blocks: TCP input, UDP input and input/output, TCP and UDP output.
class XCTLBTCPIN_CComponent final : public XCTLCompilableComponent {};
class XCTLBUDPIN_CComponent final : public XCTLCompilableComponent {};
class XCTLBTCPOUTCComponent final : public XCTLCompilableComponent {};
class XCTLBUDPOUTCComponent final : public XCTLCompilableComponent {};
class XCTLBUDPIO_CComponent final : public XCTLCompilableComponent {};

//==============================================================================
// Logic gates and logic timing.
class XCTLAND____CComponent final : public XCTLCompilableComponent {};
class XCTLOR_____CComponent final : public XCTLCompilableComponent {};
class XCTLNOT____CComponent final : public XCTLCompilableComponent {};
class XCTLXOR____CComponent final : public XCTLCompilableComponent {};
class XCTLLDELAY_CComponent final : public XCTLCompilableComponent {};
class XCTLLTIMER_CComponent final : public XCTLCompilableComponent {};
class XCTLLTRIG__CComponent final : public XCTLCompilableComponent {};
class XCTLLFLICK_CComponent final : public XCTLCompilableComponent {};
class XCTLLFLIPF_CComponent final : public XCTLCompilableComponent {};

//==============================================================================
// Numeric values and numeric flow.
class XCTLNCONST_CComponent final : public XCTLCompilableComponent {};
class XCTLNRCONV_CComponent final : public XCTLCompilableComponent {};
class XCTLNADD___CComponent final : public XCTLCompilableComponent {};
class XCTLNSUB___CComponent final : public XCTLCompilableComponent {};
class XCTLNMULT__CComponent final : public XCTLCompilableComponent {};
class XCTLNDIV___CComponent final : public XCTLCompilableComponent {};
class XCTLNINC___CComponent final : public XCTLCompilableComponent {};
class XCTLNIF____CComponent final : public XCTLCompilableComponent {};
class XCTLNDELAY_CComponent final : public XCTLCompilableComponent {};
class XCTLNBUFFERCComponent final : public XCTLCompilableComponent {};
class XCTLNINSEL_CComponent final : public XCTLCompilableComponent {};
class XCTLNOUTSELCComponent final : public XCTLCompilableComponent {};
class XCTLNQUEUE_CComponent final : public XCTLCompilableComponent {};

//==============================================================================
// Binary data and binary flow.
class XCTLBCONST_CComponent final : public XCTLCompilableComponent {};
class XCTLBEXTRA_CComponent final : public XCTLCompilableComponent {};
class XCTLBCOMB__CComponent final : public XCTLCompilableComponent {};
class XCTLBIF____CComponent final : public XCTLCompilableComponent {};
class XCTLBEXVAR_CComponent final : public XCTLCompilableComponent {};
class XCTLBDELAY_CComponent final : public XCTLCompilableComponent {};
class XCTLBBUFFERCComponent final : public XCTLCompilableComponent {};
class XCTLBINSEL_CComponent final : public XCTLCompilableComponent {};
class XCTLBOUTSELCComponent final : public XCTLCompilableComponent {};
class XCTLBQUEUE_CComponent final : public XCTLCompilableComponent {};

//==============================================================================
// Converters.
class XCTLLTON___CComponent final : public XCTLCompilableComponent {};
class XCTLLTOB___CComponent final : public XCTLCompilableComponent {};
class XCTLNTOL___CComponent final : public XCTLCompilableComponent {};
class XCTLNTOB___CComponent final : public XCTLCompilableComponent {};
class XCTLNTOBS__CComponent final : public XCTLCompilableComponent {};
class XCTLBTOL___CComponent final : public XCTLCompilableComponent {};
class XCTLBTON___CComponent final : public XCTLCompilableComponent {};
class XCTLBSTON__CComponent final : public XCTLCompilableComponent {};

//==============================================================================
// Feedback and storage.
class XCTLLFB____CComponent final : public XCTLFeedbackModuleComponent {};
class XCTLNFB____CComponent final : public XCTLFeedbackModuleComponent {};
class XCTLBFB____CComponent final : public XCTLFeedbackModuleComponent {};
class XCTLLSTORE_CComponent final : public XCTLCompilableComponent {};
class XCTLNSTORE_CComponent final : public XCTLCompilableComponent {};
class XCTLBSTORE_CComponent final : public XCTLCompilableComponent {};

//==============================================================================
// User-interface blocks.
class XCTLUIBTN__CComponent final : public XCTLCompilableComponent {};
class XCTLUISLID_CComponent final : public XCTLCompilableComponent {};
class XCTLUIMBTN_CComponent final : public XCTLCompilableComponent {};
class XCTLUIRBTN_CComponent final : public XCTLCompilableComponent {};

//==============================================================================
// The Lua script block.
class XCTLULUA___CComponent final : public XCTLCompilableUserDefinedComponent {};

//==============================================================================
/** Registration of every control-logic block class with the object factory. */
struct XCTLBlockKinds
{
    /** Registers the 59 block classes, the IO kinds among them. Ids between
        and beside them (850000, the library's hidden parameter-type entry,
        among them) stay unknown to the factory. */
    static void XregisterClasses();
};
