#include "XThreadName.h"

juce::String XThreadName::XgetSystemName (const juce::String& name)
{
    const auto utf8 = name.toUTF8();
    const char* const bytes = utf8.getAddress();

    if (std::strlen (bytes) <= (size_t) C_maxSystemBytes)
        return name;

    // Counted in bytes, as the system counts them, and cut before the first
    // byte of a character, so that no half character reaches the system.
    int end = C_maxSystemBytes;

    while (end > 0 && (bytes[end] & 0xc0) == 0x80)
        --end;

    return juce::String::fromUTF8 (bytes, end);
}

void XThreadName::XnameCurrentThread()
{
    auto* thread = juce::Thread::getCurrentThread();

    if (thread == nullptr || thread->getThreadName().isEmpty())
        return;

    juce::Thread::setCurrentThreadName (XgetSystemName (thread->getThreadName()));
}
