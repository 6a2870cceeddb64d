#include "XScopedLanguage.h"

#include <gui/dialogs/XConsoleStartUpDialog.h>

#include <gtest/gtest.h>

TEST (XConsoleStartUpDialog, TheTitleStartsRightOfTheLogoAtEverySize)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedLanguage language (0);
    XConsoleStartUpDialog dialog;

    // The console fills the menu after building it, with its own size laid out.
    dialog.XloadDialogData ("LogoWhiteOnBlack_png", "Kavrel Designer (China) Startup");
    const auto logo = dialog.XgetLogoArea();
    ASSERT_FALSE (logo.isEmpty());
    EXPECT_GE (dialog.titleLabel.getX(), logo.getRight()) << "right after the logo arrived";
    EXPECT_EQ (dialog.titleLabel.getText(), "Kavrel Designer (China) Startup");

    for (auto size : { juce::Point<int> (650, 430), juce::Point<int> (400, 300), juce::Point<int> (1200, 800) })
    {
        dialog.setSize (size.x, size.y);
        EXPECT_GE (dialog.titleLabel.getX(), logo.getRight()) << size.toString();
        EXPECT_GT (dialog.titleLabel.getWidth(), 0) << size.toString();
    }

    // Without a logo the title takes the place.
    dialog.XloadDialogData ({}, "Startup");
    EXPECT_TRUE (dialog.XgetLogoArea().isEmpty());
    EXPECT_EQ (dialog.titleLabel.getX(), 20);
}
