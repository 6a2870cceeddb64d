#pragma once

#include <gui/modal/XDialogPresenter.h>
#include <gui/modal/XModalDialog.h>

#include <deque>
#include <vector>

//==============================================================================
/** Answers dialogs and message boxes from a script, without a display, and
    keeps what was asked. Installed for its scope. */
class XScriptedDialogPresenter : public XDialogPresenter
{
public:
    struct Dialog
    {
        juce::Component* content;
        juce::String title;
        bool resizable;
        bool escapeKeyCloses;
        std::function<void (int)> onEnd;
    };

    struct Answer
    {
        bool firstButton;
        juce::String text;      ///< the edited line of a text entry
        int choice = -1;        ///< a three-button box's answer (0 to 2); -1: the first button's flag decides
    };

    XScriptedDialogPresenter()  { XModalDialog::XsetPresenter (this); }
    ~XScriptedDialogPresenter() override { XModalDialog::XsetPresenter (nullptr); }

    void XpresentDialog (juce::Component& content, const juce::String& title, bool resizable,
                         bool escapeKeyCloses, std::function<void (int)> onEnd) override
    {
        dialogs.push_back ({ &content, title, resizable, escapeKeyCloses, std::move (onEnd) });
    }

    bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override
    {
        boxes.push_back (request);

        if (request.kind == XMessageBoxRequest::XINFO || answers.empty())
            return false;

        const auto answer = answers.front();
        answers.pop_front();

        if (request.kind == XMessageBoxRequest::XTEXT_INPUT && answer.firstButton)
            text = answer.text;

        return answer.firstButton;
    }

    int XpresentChoiceBox (const XMessageBoxRequest& request) override
    {
        boxes.push_back (request);

        if (answers.empty())
            return 2;

        const auto answer = answers.front();
        answers.pop_front();
        return answer.choice >= 0 ? answer.choice : (answer.firstButton ? 0 : 2);
    }

    /** Ends the dialog shown last as the user or its content would. */
    void XendLastDialog (int result)
    {
        if (auto onEnd = dialogs.back().onEnd)
            onEnd (result);
    }

    std::vector<Dialog> dialogs;
    std::vector<XMessageBoxRequest> boxes;
    std::deque<Answer> answers;
};
