// The IP dialog of a PJLink projector's block, on the test's own X server and
// typed into with xdotool as a user types: the projector's Password is asked
// for beside its address and shown as dots, the field holding the keyboard is
// ringed, and Return presses Ok.

#include "../../XScopedLanguage.h"

#include <base/parameters/XDeviceGenericParameterID.h>
#include <gui/devices/XDanteDeviceGUIComponent.h>
#include <gui/dialogs/devices/XConsoleDeviceIPMappingDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XModalDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XModelRegistration.h>
#include <model/component/XComponent.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/XDeviceSeam.h>
#include <proxy/core/XProxyDeviceSeam.h>

#include <XScopedShippedCatalogue.h>
#include <XScreenCapture.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <XChildProcess.h>

namespace
{
    bool xipDialogRun (const juce::StringArray& command)
    {
        XChildProcess process;
        return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
    }

    bool xipDialogPumpUntil (const std::function<bool()>& done, int limitMs = 5000)
    {
        for (int waited = 0; waited < limitMs && ! done(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return done();
    }

    /** A click into the middle of component, as the user gives a field the keyboard. */
    bool xipDialogClick (juce::Component& component)
    {
        const auto centre = component.getScreenBounds().getCentre();
        const bool clicked = xipDialogRun ({ "xdotool", "mousemove", juce::String (centre.x), juce::String (centre.y), "click", "1" });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        return clicked;
    }

    bool xipDialogKeys (const juce::StringArray& words)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (words);
        const bool sent = xipDialogRun (command);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        return sent;
    }

    /** True when the screen shows the dialog's ring colour along the left
        edge of field's ring, half-way down. */
    bool xipDialogRinged (const juce::Image& screen, juce::Component& field)
    {
        const auto ring = field.getScreenBounds().expanded (3);
        const auto pixel = screen.getPixelAt (ring.getX() + 1, ring.getCentreY());
        const auto wanted = XConsoleDeviceIPMappingDialog::C_focusRingColour;
        return std::abs (pixel.getRed() - wanted.getRed()) < 24 && std::abs (pixel.getGreen() - wanted.getGreen()) < 24
               && std::abs (pixel.getBlue() - wanted.getBlue()) < 24;
    }
}

TEST (XDeviceIPMappingOnScreen, TheProjectorsPasswordIsAskedForHiddenAndReturnPressesOk)
{
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    XScreenCapture::XWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedLanguage language { 0 };
    XLookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    XGUIConstant::XinitializeConstant();
    XScopedShippedCatalogue catalogue { XScopedShippedCatalogue::everyEmbeddedDocument() };
    ASSERT_TRUE (catalogue.loaded);
    XModelRegistration::XregisterClasses();
    XScreenCapture::XparkPointer();

    // The program's seam, through which the device finds its protocol's parameters.
    auto* previousSeam = XDeviceSeam::XgetSeam();
    XProxyDeviceSeam::XinstallSeam();

    // The PJLink projector model, as the library places it on the system canvas.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KavrelObjectID) 950033, nullptr, nullptr));
    auto* device = dynamic_cast<XBaseDevice*> (made.get());
    ASSERT_NE (device, nullptr);
    XDanteDeviceGUIComponent block (dynamic_cast<XComponent*> (made.get()));

    auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance();
    auto* screen = XConsoleDeviceIPMappingDialog::C_genericScreen;
    auto open = [&]
    {
        block.XperformPopupAction (999);
        const bool shown = xipDialogPumpUntil ([&] { return dialog->isShowing() && screen->ipEditor.hasKeyboardFocus (false); });

        // Painted once on screen before anything is read off it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        return shown;
    };

    ASSERT_TRUE (open());

    // Its one device parameter, the password its greeting is answered with.
    ASSERT_EQ (screen->rows.size(), 1u);
    auto& password = screen->rows[0]->value;
    EXPECT_EQ (screen->rows[0]->name.getText(), "Password :");
    EXPECT_NE (password.getPasswordCharacter(), 0);

    // The address field holds the keyboard as the dialog opens, and shows it.
    XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), "DeviceIPMapping_opened.png");
    EXPECT_TRUE (xipDialogRinged (XScreenCapture::XcaptureScreen(), screen->ipEditor));

    ASSERT_TRUE (xipDialogClick (password));
    ASSERT_TRUE (xipDialogKeys ({ "type", "Sesame" }));
    EXPECT_TRUE (xipDialogRinged (XScreenCapture::XcaptureScreen(), password));
    EXPECT_FALSE (xipDialogRinged (XScreenCapture::XcaptureScreen(), screen->ipEditor));

    ASSERT_TRUE (xipDialogClick (screen->ipEditor));
    ASSERT_TRUE (xipDialogKeys ({ "key", "ctrl+a" }));
    ASSERT_TRUE (xipDialogKeys ({ "type", "127.0.0.9" }));
    XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), "DeviceIPMapping_typed.png");

    // Return takes the address and presses Ok: the block stores both.
    ASSERT_TRUE (xipDialogKeys ({ "key", "Return" }));
    EXPECT_TRUE (xipDialogPumpUntil ([&] { return ! dialog->isShowing(); })) << "Return left the dialog open";
    EXPECT_EQ (device->controlDeviceIP, "127.0.0.9");
    ASSERT_NE (device->XgetGenericControlDeviceParameter(), nullptr);
    EXPECT_EQ (device->XgetGenericControlDeviceParameter()->deviceAttributes.XgetText (0), "Sesame");

    // Opened again it shows both, the password hidden; Return on the Cancel
    // button presses that one.
    if (! dialog->isShowing())
    {
        ASSERT_TRUE (open());
        EXPECT_EQ (screen->ipEditor.getText(), "127.0.0.9");
        EXPECT_EQ (password.getText(), "Sesame");
        EXPECT_NE (password.getPasswordCharacter(), 0);
        ASSERT_TRUE (xipDialogKeys ({ "key", "Tab", "Tab", "Tab" }));
        EXPECT_TRUE (dialog->cancelButton.hasKeyboardFocus (false));
        ASSERT_TRUE (xipDialogKeys ({ "key", "Return" }));
        EXPECT_TRUE (xipDialogPumpUntil ([&] { return ! dialog->isShowing(); }));
        EXPECT_EQ (device->controlDeviceIP, "127.0.0.9");
    }

    if (auto* window = dialog->findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (1);

    xipDialogPumpUntil ([&] { return ! dialog->isShowing(); });
    XModalDialog::C_callbackListener.clear();
    XConsoleDeviceIPMappingDialog::XdeleteInstance();
    XDeviceSeam::XsetSeam (previousSeam);
    XGUIConstant::XreleaseConstant();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
