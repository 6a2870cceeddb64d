// The start-up registration of the application, for the check at the end of
// each test program that links the model layer (KavrelTestMain): the factory
// must then hold these classes and no others.

#include <model/container/XModelRegistration.h>

void XregisterStartUpClassesForTests()
{
    XModelRegistration::XregisterClasses();
}
