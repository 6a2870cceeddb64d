#include <app/shell/PelmorChinaApplication.h>
#include <gui/native/XWindowManagerAtoms.h>

namespace
{
    juce::JUCEApplicationBase* xcreateApplication()
    {
        return new PelmorChinaApplication();
    }
}

int main (int argc, char* argv[])
{
    // Made before the framework's window system looks them up: without a
    // window manager they would not exist yet (see XWindowManagerAtoms).
    const XWindowManagerAtoms atoms;

    juce::JUCEApplicationBase::createInstance = &xcreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
