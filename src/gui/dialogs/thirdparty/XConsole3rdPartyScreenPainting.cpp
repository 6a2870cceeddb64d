// The painting and layout of the third-party string screen: the three
// groups, the framing legend and bands, and the byte previews of the commands.

#include "XConsole3rdPartyDialog.h"

#include "XConsole3rdPartyTestDialog.h"

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

void XConsole3rdPartyScreen::xpaintPreview (juce::Graphics& g, int top, juce::MemoryBlock& message, juce::StringArray& tokens,
                                           const juce::String& text, int valueStart, int valueLength, bool dataColour)
{
    auto& w = workingCopy;

    if (tokens.isEmpty())
        w.xconvertStringToBinary (text, message, tokens, true);

    const int S = w.startByteCount;
    const int size = (int) message.getSize();
    const auto* bytes = static_cast<const juce::uint8*> (message.getData());
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));

    for (int i = 0; i < size; ++i)
    {
        const int position = i + 1;

        // The start byte stands before the 15 cells of the first row.
        const int cell = S > 0 ? i - 1 : i;
        const int x = cell < 0 ? 232 : 262 + (cell % 15) * 30;
        const int y = top + (cell < 0 ? 0 : cell / 15) * 30;
        const auto background = XConsole3rdPartyTestScreen::XgetCellColour (w, position, size, valueStart, valueLength, dataColour);

        if (! background.isTransparent())
        {
            g.setColour (background);
            g.fillRect (x, y + 14, 30, 14);
        }

        if (juce::isPositiveAndBelow (i - S, tokens.size()))
        {
            g.setColour (juce::Colours::red);
            g.drawText (tokens[i - S], x, y, 30, 14, juce::Justification::centred, false);
        }

        g.setColour (juce::Colours::black);
        g.drawText (juce::String::toHexString ((int) bytes[i]).paddedLeft ('0', 2), x, y + 14, 30, 14, juce::Justification::centred, false);
    }
}

void XConsole3rdPartyScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int y3 = groupTops[2];
    auto& c = workingCopy;
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    const int heights[3] = { 130, 105, 680 };
    const int titles[3] = { 427, 428, 476 };

    for (int i = 0; i < 3; ++i)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) groupTops[i], (float) (w - 100), (float) heights[i], 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (XTextTables::XlookupLabel (titles[i]), 55, groupTops[i] + 2, 400, 15, juce::Justification::centredLeft, true);
    }

    const auto area = [&g] (juce::Rectangle<float> r, bool allowed)
    {
        g.setColour (juce::Colours::darkgrey.withAlpha (allowed ? 1.0f : 0.5f));

        if (allowed)
            g.drawRoundedRectangle (r, 5.0f, 1.0f);
        else
            g.fillRoundedRectangle (r, 5.0f);
    };

    area ({ 70.0f, (float) (y3 + 130), (float) (w - 130), 195.0f }, writeAllowed);
    area ({ 70.0f, (float) (y3 + 330), (float) (w - 130), 345.0f }, readAllowed);

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawFittedText (XTextTables::XlookupLabel (442), 100, y3 + 100, 100, 27, juce::Justification::centredRight, 2);
    g.drawFittedText (XTextTables::XlookupLabel (444), w - 230, y3 + 100, 100, 27, juce::Justification::centredRight, 2);

    if (c.startType != THIRD_PARTY_START_NONE)
    {
        g.setColour (XGUIConstant::C_3rdPartyStartByteColour);
        g.fillRoundedRectangle (205.0f, (float) (y3 + 100), 60.0f, 27.0f, 5.0f);
    }

    if (c.endType != THIRD_PARTY_END_NONE)
    {
        g.setColour (XGUIConstant::C_3rdPartyStartByteColour);
        g.fillRoundedRectangle ((float) (w - 125), (float) (y3 + 100), 60.0f, 27.0f, 5.0f);
    }

    if (c.checkSumType != THIRD_PARTY_CHECKSUM_NONE)
    {
        g.setColour (XGUIConstant::C_3rdPartyCheckSumColour);
        g.fillRoundedRectangle (60.0f, (float) (y3 + 43), (float) (w - 120), 24.0f, 5.0f);
    }

    const bool formatUsed = c.valueFormat != THIRD_PARTY_VALUE_NONE;

    if (writeToggle.getToggleState())
    {
        if (formatUsed && ! c.writeBytes.isEmpty())
        {
            g.setColour (XGUIConstant::C_3rdPartyDataColour);
            g.fillRoundedRectangle (265.0f, (float) (y3 + 168), (float) (w - 390), 24.0f, 5.0f);
        }

        xpaintPreview (g, y3 + 195, c.writeBytes, c.writeTokens, c.writeRawString, c.writeValueStart, c.writeValueLength, true);
    }

    if (readToggle.getToggleState())
    {
        xpaintPreview (g, y3 + 395, c.readBytes, c.readTokens, c.readRawString, -1, -1, false);

        if (formatUsed && ! c.readResultBytes.isEmpty())
        {
            g.setColour (XGUIConstant::C_3rdPartyDataColour);
            g.fillRoundedRectangle (265.0f, (float) (y3 + 518), (float) (w - 390), 24.0f, 5.0f);
        }

        xpaintPreview (g, y3 + 545, c.readResultBytes, c.readResultTokens, c.readResultRawString,
                       c.readResultValueStart, c.readResultValueLength, true);
    }
}

void XConsole3rdPartyScreen::resized()
{
    const int w = getWidth(), h = w / 2;
    const int y1 = groupTops[0], y2 = groupTops[1], y3 = groupTops[2];

    const auto row = [] (juce::Component& labelComponent, juce::Component* field, int y)
    {
        labelComponent.setBounds (70, y, 100, 20);

        if (field != nullptr)
            field->setBounds (175, y, 200, 20);
    };

    row (descriptionLabel, &descriptionEditor, y1 + 20);
    row (ipLabel, &ipEditor, y1 + 45);
    connectionTestButton.setBounds (395, y1 + 45, 140, 20);
    statusLabel.setBounds (545, y1 + 45, 140, 20);
    row (portLabel, &portEditor, y1 + 70);
    row (protocolLabel, &protocolBox, y1 + 95);
    keepConnectedToggle.setBounds (395, y1 + 95, 140, 20);

    row (formatLabel, &formatBox, y2 + 20);
    row (maxLabel, &maxEditor, y2 + 45);
    minLabel.setBounds (h + 20, y2 + 45, 100, 20);
    minEditor.setBounds (h + 125, y2 + 45, 200, 20);
    row (decimalLabel, &decimalBox, y2 + 70);

    const auto wide = [] (juce::Label& l, juce::Component& c, int y)
    {
        l.setBounds (70, y, 130, 20);
        c.setBounds (205, y, 200, 20);
    };

    wide (sourceFormatLabel, sourceFormatBox, y3 + 20);
    wide (checkSumLabel, checkSumBox, y3 + 45);

    const auto positionRow = [h] (juce::Label& start, juce::ComboBox& startBox, juce::Label& length, juce::ComboBox& lengthBox, int y)
    {
        start.setBounds (h - 20, y, 100, 20);
        startBox.setBounds (h + 85, y, 50, 20);
        length.setBounds (h + 170, y, 50, 20);
        lengthBox.setBounds (h + 235, y, 50, 20);
    };

    positionRow (checkSumStartLabel, checkSumStartBox, checkSumLengthLabel, checkSumLengthBox, y3 + 45);
    startByteBox.setBounds (210, y3 + 105, 50, 20);
    endByteBox.setBounds (w - 120, y3 + 105, 50, 20);

    writeLabel.setBounds (70, y3 + 145, 100, 20);
    writeToggle.setBounds (175, y3 + 145, 30, 20);
    writeEditor.setBounds (265, y3 + 145, w - 390, 20);
    writeValueLabel.setBounds (260, y3 + 170, 170, 20);
    positionRow (writeStartLabel, writeStartBox, writeLengthLabel, writeLengthBox, y3 + 170);
    testWriteButton.setBounds (265, y3 + 295, 200, 20);

    readLabel.setBounds (70, y3 + 345, 100, 20);
    readToggle.setBounds (175, y3 + 345, 30, 20);
    readEditor.setBounds (265, y3 + 345, w - 390, 20);
    expectedLabel.setBounds (70, y3 + 495, 190, 20);
    expectedEditor.setBounds (265, y3 + 495, w - 390, 20);
    replyValueLabel.setBounds (260, y3 + 520, 170, 20);
    positionRow (replyStartLabel, replyStartBox, replyLengthLabel, replyLengthBox, y3 + 520);
    testReadButton.setBounds (265, y3 + 645, 200, 20);

    const int previewTops[3] = { y3 + 192, y3 + 392, y3 + 542 };

    for (int i = 0; i < 3; ++i)
    {
        previewEntered[i].setBounds (100, previewTops[i], 125, 14);
        previewHex[i].setBounds (100, previewTops[i] + 14, 125, 14);
    }
}
