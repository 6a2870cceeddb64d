/*
 * Makes the project through the factory, so an XLogicScope must exist first.
 */
#include "XLogicRunnerTestSupport.h"

XLogicProject::XLogicProject()
    : project (XmakeByFactory<XProjectContainer> (XProjectContainer::C_objectID))
{
}
