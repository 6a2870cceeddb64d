#include <base/core/XThreadName.h>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    /** The name the system shows for the calling thread. */
    juce::String xSystemNameOfThisThread()
    {
        const auto tid = (long) ::syscall (SYS_gettid);
        return juce::File ("/proc/self/task/" + juce::String (tid) + "/comm").loadFileAsString().trim();
    }

    /** A thread of the test's, named as ours are, that notes the name the
        system shows for it once its run() has named it. */
    struct XNamedThread : public juce::Thread
    {
        explicit XNamedThread (const juce::String& name) : juce::Thread (name) {}

        void run() override
        {
            XThreadName::XnameCurrentThread();
            shown = xSystemNameOfThisThread();
            done.signal();
        }

        juce::String shown;
        juce::WaitableEvent done;
    };
}

TEST (XThreadNameTest, TheSystemNameIsTheFirstFifteenBytesEndedAtAWholeCharacter)
{
    const struct { const char* name; const char* system; } cases[] = {
        { "LuaDriverProcessor", "LuaDriverProces" },
        { "TCP Server Thread :41201", "TCP Server Thre" },
        { "URL Connection Thread", "URL Connection " },
        { "TCP_Controller_", "TCP_Controller_" },
        { "SerialInThread", "SerialInThread" },
        { "", "" },
        // 14 letters, then a two-byte letter that the 16th byte would end.
        { "ABCDEFGHIJKLMN\xc3\xa9xyz", "ABCDEFGHIJKLMN" },
        // 13 letters, then a three-byte character that ends at the 16th byte.
        { "ABCDEFGHIJKLM\xe4\xb8\xad", "ABCDEFGHIJKLM" },
        // 12 letters and a three-byte character: 15 bytes, kept whole.
        { "ABCDEFGHIJKL\xe4\xb8\xadxy", "ABCDEFGHIJKL\xe4\xb8\xad" },
    };

    for (const auto& c : cases)
    {
        const auto name = juce::String::fromUTF8 (c.name);
        EXPECT_EQ (XThreadName::XgetSystemName (name), juce::String::fromUTF8 (c.system)) << c.name;
        EXPECT_LE (XThreadName::XgetSystemName (name).getNumBytesAsUTF8(), (size_t) XThreadName::C_maxSystemBytes) << c.name;
    }
}

TEST (XThreadNameTest, AThreadWithALongNameShowsItsStartToTheSystemAndKeepsItsWholeName)
{
    for (const char* name : { "LuaDriverProcessor", "TCP Server Thread :41201", "UDP Processor T" })
    {
        XNamedThread thread (name);
        ASSERT_TRUE (thread.startThread());
        ASSERT_TRUE (thread.done.wait (10000));
        EXPECT_EQ (thread.shown, juce::String (name).substring (0, 15));
        EXPECT_EQ (thread.getThreadName(), name);
        thread.stopThread (10000);
    }
}

TEST (XThreadNameTest, AThreadThatIsNoJuceThreadKeepsItsSystemName)
{
    const auto before = xSystemNameOfThisThread();
    XThreadName::XnameCurrentThread();
    EXPECT_EQ (xSystemNameOfThisThread(), before);
}
