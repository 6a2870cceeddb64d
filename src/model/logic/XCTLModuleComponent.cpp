#include "XCTLModuleComponent.h"

void XCTLModuleComponent::XobjectInitialize()
{
    XCompilableComponent::XobjectInitialize();
    xsetAllowedTags (XIO::C_CTLAllowedInputIO, XIO::C_CTLAllowedOutputIO, XIO::C_CTLAllowedInputOutputIO,
                     XIO::C_numCTLAllowedIO);
}

int XCTLModuleComponent::XdeterminePelmorProcessType (int)
{
    // Every control-logic parameter is addressed under "/CTL/", whatever its
    // value type.
    return 1;
}
