#include "XLuaDriverApprovalPrompt.h"

#include <app/console/XConsoleTexts.h>

#include <lua/XLuaDeviceDriverManager.h>

namespace
{
    XLuaDriverApprovalPrompt xLuaDriverApprovalPromptInstance;
}

void XLuaDriverApprovalPrompt::XinstallSeam()
{
    XLuaDeviceDriverManager::XsetApprovalSeam (&xLuaDriverApprovalPromptInstance);
}

void XLuaDriverApprovalPrompt::XremoveSeam()
{
    XLuaDeviceDriverManager::XsetApprovalSeam (nullptr);
}

void XLuaDriverApprovalPrompt::XaskToAllowScript (const juce::String& driverName, const juce::String& address,
                                                  const juce::String& digest, std::function<void (bool)> answer)
{
    waiting.push_back ({ driverName, address, digest, std::move (answer) });

    // The box runs a modal loop, in which further questions arrive: they are
    // answered by this loop, in turn.
    if (asking)
        return;

    asking = true;

    while (! waiting.empty())
    {
        auto question = std::move (waiting.front());
        waiting.erase (waiting.begin());

        const auto known = answered.find (question.digest);
        bool allowed = false;

        if (known != answered.end())
        {
            allowed = known->second;
        }
        else
        {
            allowed = XMessageBox::XshowYesNoMessage (XConsoleTexts::message (XLITERAL_THIS_LUA_DEVICE_DRIVER_WAS)
                                                      + question.driverName + " (" + question.address + ")");
            answered[question.digest] = allowed;
        }

        question.answer (allowed);
    }

    asking = false;
}
