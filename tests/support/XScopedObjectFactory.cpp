/*
 * Takes a snapshot of the constructor held for each class in the id table and puts it back later.
 * The scope object does so over its lifetime; XclassesBeyondStartUp uses the same two functions to
 * compare the current factory with a fresh start-up registration. Classes missing from the table
 * are neither saved nor restored.
 */
#include "XScopedObjectFactory.h"

//==============================================================================
// Defined by the test programs that link the model layer (XTestStartUpClasses.cpp):
// the application's start-up registration. Without it, start-up registers no class.
void XregisterStartUpClassesForTests() __attribute__ ((weak));

XScopedObjectFactory::XScopedObjectFactory() : saved (XcurrentRegistrations()) {}

XScopedObjectFactory::~XScopedObjectFactory()
{
    XrestoreRegistrations (saved);
}

XScopedObjectFactory::Registrations XScopedObjectFactory::XcurrentRegistrations()
{
    const auto& factory = XObjectFactory::XgetInstance();
    Registrations registrations;
    const auto* rows = XObjectIDTable::rows();

    for (size_t i = 0; i < XObjectIDTable::numRows(); ++i)
        registrations.emplace_back (rows[i].className, factory.XgetConstructor (rows[i].className));

    return registrations;
}

void XScopedObjectFactory::XrestoreRegistrations (const Registrations& registrations)
{
    auto& factory = XObjectFactory::XgetInstance();

    for (const auto& [className, constructor] : registrations)
    {
        // A null constructor stands for a class that had no registration, so restoring removes
        // whatever was registered since.
        if (constructor != nullptr)
            factory.XregisterClass (className, constructor);
        else if (factory.XisRegistered (className))
            factory.XunregisterClass (className);
    }
}

juce::StringArray XclassesBeyondStartUp()
{
    const auto atEnd = XScopedObjectFactory::XcurrentRegistrations();

    XScopedObjectFactory::Registrations none;

    for (const auto& [className, constructor] : atEnd)
        none.emplace_back (className, nullptr);

    XScopedObjectFactory::XrestoreRegistrations (none);

    if (XregisterStartUpClassesForTests != nullptr)
        XregisterStartUpClassesForTests();

    const auto startUp = XScopedObjectFactory::XcurrentRegistrations();
    XScopedObjectFactory::XrestoreRegistrations (atEnd);

    juce::StringArray beyond;

    // Both snapshots follow the table's order, so index i is the same class in each.
    for (size_t i = 0; i < atEnd.size(); ++i)
        if (atEnd[i].second != nullptr && atEnd[i].second != startUp[i].second)
            beyond.addIfNotAlreadyThere (atEnd[i].first);

    return beyond;
}
