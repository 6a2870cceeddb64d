#pragma once

#include <lua/XLuaDriverApprovalSeam.h>

#include <map>
#include <vector>

//==============================================================================
/**
    Asks the user, in a yes/no box, whether a Lua driver script that was not
    written on this computer may run. One box at a time: questions that come
    while one is open wait their turn, and a question about a text the user
    has answered in this run gets the same answer without a box.

    Message thread.
*/
class XLuaDriverApprovalPrompt : public XLuaDriverApprovalSeam
{
public:
    void XaskToAllowScript (const juce::String& driverName, const juce::String& address, const juce::String& digest,
                            std::function<void (bool)> answer) override;

    /** Installs the one instance as the driver host's question. Message
        thread, at start-up; calling it again is harmless. */
    static void XinstallSeam();

    /** The driver host asks nobody any more (shut-down). */
    static void XremoveSeam();

private:
    struct XQuestion
    {
        juce::String driverName, address, digest;
        std::function<void (bool)> answer;
    };

    std::vector<XQuestion> waiting;
    std::map<juce::String, bool> answered;   ///< by digest
    bool asking = false;
};
