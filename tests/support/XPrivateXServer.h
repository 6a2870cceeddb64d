#pragma once

#include <juce_core/juce_core.h>

#include <memory>

#include <XChildProcess.h>

//==============================================================================
/**
    An Xvfb server of the test's own, started at construction on a display
    number no other server holds and stopped when this goes. Its clients are
    the test's alone: nothing another test does reaches its screen, and its
    last client leaving resets it.
*/
class XPrivateXServer
{
public:
    XPrivateXServer();
    ~XPrivateXServer();

    /** False when no server could be started (no Xvfb, no free number). */
    bool isRunning() const;

    /** The display's name (":231"), empty when none is running. */
    const juce::String& getName() const noexcept    { return name; }

private:
    std::unique_ptr<XChildProcess> xvfb;
    juce::String name;
    JUCE_DECLARE_NON_COPYABLE (XPrivateXServer)
};
