/*
 * Counts this process's threads by name and compares two such counts to find threads that have
 * appeared between them. Only names and numbers are compared, so a new thread that replaces an
 * ended one of the same name does not show.
 */
#include "XThreadCensus.h"

#include <fstream>
#include <string>

namespace
{
    juce::StringArray xThreadCensusAdded (const std::map<juce::String, int>& before, const std::map<juce::String, int>& after)
    {
        juce::StringArray added;

        for (const auto& [name, count] : after)
        {
            const auto found = before.find (name);
            const int had = found != before.end() ? found->second : 0;

            // With 1 before and 3 now, the name is added twice; fewer than before adds nothing.
            for (int i = had; i < count; ++i)
                added.add (name);
        }

        return added;
    }
}

std::map<juce::String, int> XThreadCensus::Xtake()
{
    std::map<juce::String, int> names;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
    {
        // procfs files report no size, so they are read as streams.
        std::ifstream comm (entry.getFile().getChildFile ("comm").getFullPathName().toStdString());
        std::string name;
        std::getline (comm, name);
        ++names[juce::String (name)];
    }

    return names;
}

juce::StringArray XThreadCensus::XnewSince (const std::map<juce::String, int>& before, int timeoutMs)
{
    auto left = xThreadCensusAdded (before, Xtake());

    // Each round takes a fresh census; a timeout of 0 gives just the first one.
    for (int waited = 0; ! left.isEmpty() && waited < timeoutMs; waited += 10)
    {
        juce::Thread::sleep (10);
        left = xThreadCensusAdded (before, Xtake());
    }

    return left;
}
