// The yardstick of the start-up benchmark: a JUCE application that shows an
// empty main window as the application's own is made (native title bar,
// resizable, the size of the monitor) and does nothing else.

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class XBareWindowApplication : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override       { return "BareWindow"; }
        const juce::String getApplicationVersion() override    { return "1.0"; }
        bool moreThanOneInstanceAllowed() override             { return true; }

        void initialise (const juce::String&) override
        {
            window = std::make_unique<juce::DocumentWindow> ("Bare Window", juce::Colours::lightgrey,
                                                             juce::DocumentWindow::allButtons, true);
            window->setResizable (true, false);
            window->setUsingNativeTitleBar (true);
            const auto area = window->getParentMonitorArea();
            window->centreWithSize (area.getWidth(), area.getHeight());
            window->setVisible (true);
        }

        void shutdown() override    { window.reset(); }

    private:
        std::unique_ptr<juce::DocumentWindow> window;
    };
}

START_JUCE_APPLICATION (XBareWindowApplication)
