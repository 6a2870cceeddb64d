#pragma once

#include <base/core/XObjectFactory.h>

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

//==============================================================================
/** What the application's object factory can build, class by class: taken
    when made, put back when gone. A test that registers stand-ins holds one,
    so that they do not reach the tests that run after it. */
class XScopedObjectFactory
{
public:
    XScopedObjectFactory();
    ~XScopedObjectFactory();

    /** The constructor of every class of the id table, in table order. */
    using Registrations = std::vector<std::pair<const char*, XObjectFactory::Constructor>>;
    static Registrations XcurrentRegistrations();

    /** Makes the factory hold exactly registrations. */
    static void XrestoreRegistrations (const Registrations& registrations);

private:
    Registrations saved;
    JUCE_DECLARE_NON_COPYABLE (XScopedObjectFactory)
};

/** The classes whose registration differs from what start-up registers, or
    that start-up does not register, each once; empty when the factory holds
    only the start-up classes. Start-up is XregisterStartUpClassesForTests
    where the program links one (tests/support/XTestStartUpClasses.cpp), none
    otherwise. The factory is left as it was. */
juce::StringArray XclassesBeyondStartUp();
