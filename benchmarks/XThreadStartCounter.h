#pragma once

#include <map>
#include <string>

//==============================================================================
/** Every thread this process starts, counted where it is created
    (pthread_create, which the framework's threads and std::thread both go
    through), with the name each had when it ended. For benchmarks of an idle
    application: a thread started and ended in a quiet window is work that a
    long-lived thread should have done. */
namespace XThreadStartCounter
{
    /** Threads started since the process began. */
    long XgetStarted();

    /** Of those, how many ended under each name ("?" for one without). */
    std::map<std::string, long> XgetEndedByName();
}
