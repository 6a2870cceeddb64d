#pragma once

#include <KavrelTestSupport.h>

#include <proxy/ostrevin/XOstrevinDeviceProxy.h>

#include <gtest/gtest.h>

#include <map>

//==============================================================================
/** The English message table the application installs, read from its data
    file, so the dialogues' texts are checked byte for byte. */
struct XSerialTestTexts
{
    static const std::map<int, juce::String>& table()
    {
        static const std::map<int, juce::String> rows = []
        {
            std::map<int, juce::String> r;
            juce::StringArray lines;
            juce::File (KAVREL_MESSAGES_TSV).readLines (lines);

            for (auto& line : lines)
            {
                const int tab = line.indexOfChar ('\t');

                if (tab > 0)
                    r[line.substring (0, tab).getIntValue()] = line.substring (tab + 1);
            }

            return r;
        }();

        return rows;
    }

    static juce::String text (int row)
    {
        const auto& rows = table();
        const auto found = rows.find (row);
        return found != rows.end() ? found->second : juce::String();
    }

    static void install()   { XOstrevinDeviceProxy::C_literalText = &XSerialTestTexts::text; }
};

/** Counts the action letters a proxy posts (message thread). */
class XSerialLetterCounter : public juce::ActionListener
{
public:
    void actionListenerCallback (const juce::String& message) override  { letters += message; }
    int count (juce::juce_wchar letter) const                            { return letters.length() - letters.removeCharacters (juce::String::charToString (letter)).length(); }

    juce::String letters;
};
