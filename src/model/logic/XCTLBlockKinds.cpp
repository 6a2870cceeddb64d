#include "XCTLBlockKinds.h"
#include "XCTLBinaryIOModuleComponent.h"
#include "XCTLLogicIOModuleComponent.h"
#include "XCTLNumericIOModuleComponent.h"

#include <base/core/XObjectFactory.h>

namespace
{
    template <class T>
    XBaseObject* make (const XObjectExtra&)     { return new T(); }

    struct Registration
    {
        const char* className;
        XObjectFactory::Constructor constructor;
    };

    const Registration registrations[] = {
        { "XCTLLogicIOModuleComponent", make<XCTLLogicIOModuleComponent> },
        { "XCTLNumericIOModuleComponent", make<XCTLNumericIOModuleComponent> },
        { "XCTLBinaryIOModuleComponent", make<XCTLBinaryIOModuleComponent> },
        { "XCTLBTCPIN_CComponent", make<XCTLBTCPIN_CComponent> },
        { "XCTLBUDPIN_CComponent", make<XCTLBUDPIN_CComponent> },
        { "XCTLBTCPOUTCComponent", make<XCTLBTCPOUTCComponent> },
        { "XCTLBUDPOUTCComponent", make<XCTLBUDPOUTCComponent> },
        { "XCTLBUDPIO_CComponent", make<XCTLBUDPIO_CComponent> },
        { "XCTLAND____CComponent", make<XCTLAND____CComponent> },
        { "XCTLOR_____CComponent", make<XCTLOR_____CComponent> },
        { "XCTLNOT____CComponent", make<XCTLNOT____CComponent> },
        { "XCTLXOR____CComponent", make<XCTLXOR____CComponent> },
        { "XCTLLDELAY_CComponent", make<XCTLLDELAY_CComponent> },
        { "XCTLLTIMER_CComponent", make<XCTLLTIMER_CComponent> },
        { "XCTLLTRIG__CComponent", make<XCTLLTRIG__CComponent> },
        { "XCTLLFLICK_CComponent", make<XCTLLFLICK_CComponent> },
        { "XCTLLFLIPF_CComponent", make<XCTLLFLIPF_CComponent> },
        { "XCTLNCONST_CComponent", make<XCTLNCONST_CComponent> },
        { "XCTLNRCONV_CComponent", make<XCTLNRCONV_CComponent> },
        { "XCTLNADD___CComponent", make<XCTLNADD___CComponent> },
        { "XCTLNSUB___CComponent", make<XCTLNSUB___CComponent> },
        { "XCTLNMULT__CComponent", make<XCTLNMULT__CComponent> },
        { "XCTLNDIV___CComponent", make<XCTLNDIV___CComponent> },
        { "XCTLNINC___CComponent", make<XCTLNINC___CComponent> },
        { "XCTLNIF____CComponent", make<XCTLNIF____CComponent> },
        { "XCTLNDELAY_CComponent", make<XCTLNDELAY_CComponent> },
        { "XCTLNBUFFERCComponent", make<XCTLNBUFFERCComponent> },
        { "XCTLNINSEL_CComponent", make<XCTLNINSEL_CComponent> },
        { "XCTLNOUTSELCComponent", make<XCTLNOUTSELCComponent> },
        { "XCTLNQUEUE_CComponent", make<XCTLNQUEUE_CComponent> },
        { "XCTLBCONST_CComponent", make<XCTLBCONST_CComponent> },
        { "XCTLBEXTRA_CComponent", make<XCTLBEXTRA_CComponent> },
        { "XCTLBCOMB__CComponent", make<XCTLBCOMB__CComponent> },
        { "XCTLBIF____CComponent", make<XCTLBIF____CComponent> },
        { "XCTLBEXVAR_CComponent", make<XCTLBEXVAR_CComponent> },
        { "XCTLBDELAY_CComponent", make<XCTLBDELAY_CComponent> },
        { "XCTLBBUFFERCComponent", make<XCTLBBUFFERCComponent> },
        { "XCTLBINSEL_CComponent", make<XCTLBINSEL_CComponent> },
        { "XCTLBOUTSELCComponent", make<XCTLBOUTSELCComponent> },
        { "XCTLBQUEUE_CComponent", make<XCTLBQUEUE_CComponent> },
        { "XCTLLTON___CComponent", make<XCTLLTON___CComponent> },
        { "XCTLLTOB___CComponent", make<XCTLLTOB___CComponent> },
        { "XCTLNTOL___CComponent", make<XCTLNTOL___CComponent> },
        { "XCTLNTOB___CComponent", make<XCTLNTOB___CComponent> },
        { "XCTLNTOBS__CComponent", make<XCTLNTOBS__CComponent> },
        { "XCTLBTOL___CComponent", make<XCTLBTOL___CComponent> },
        { "XCTLBTON___CComponent", make<XCTLBTON___CComponent> },
        { "XCTLBSTON__CComponent", make<XCTLBSTON__CComponent> },
        { "XCTLLFB____CComponent", make<XCTLLFB____CComponent> },
        { "XCTLNFB____CComponent", make<XCTLNFB____CComponent> },
        { "XCTLBFB____CComponent", make<XCTLBFB____CComponent> },
        { "XCTLLSTORE_CComponent", make<XCTLLSTORE_CComponent> },
        { "XCTLNSTORE_CComponent", make<XCTLNSTORE_CComponent> },
        { "XCTLBSTORE_CComponent", make<XCTLBSTORE_CComponent> },
        { "XCTLUIBTN__CComponent", make<XCTLUIBTN__CComponent> },
        { "XCTLUISLID_CComponent", make<XCTLUISLID_CComponent> },
        { "XCTLUIMBTN_CComponent", make<XCTLUIMBTN_CComponent> },
        { "XCTLUIRBTN_CComponent", make<XCTLUIRBTN_CComponent> },
        { "XCTLULUA___CComponent", make<XCTLULUA___CComponent> },
    };
}

void XCTLBlockKinds::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();

    for (const auto& registration : registrations)
        factory.XregisterClass (registration.className, registration.constructor);
}
