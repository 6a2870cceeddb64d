// The Lua driver script editor in design mode on a 200 KB script: 1,000
// keystrokes typed into the middle of the text, each written whole into the
// driver container as the editor does (counter: time per keystroke).

#include <gui/editor/XLuaDriverScriptEditor.h>
#include <gui/twins/XGUIConstant.h>
#include <model/lua/XLuaDriverContainer.h>

#include <benchmark/benchmark.h>

namespace
{
    juce::String luaScriptEditorBenchmarkScript()
    {
        juce::String line ("  XTCPClientSendMessage (id, 1, 'power on ' .. tostring (level) .. '\\r')  -- keep the projector awake\n");
        juce::String text;
        text.preallocateBytes (210 * 1024);

        for (int i = 0; text.getNumBytesAsUTF8() < 200 * 1024; ++i)
            text << "function Step" << i << " (id, level)\n" << line << "end\n";

        return text;
    }

    void luaScriptEditorType (benchmark::State& state, int keystrokes)
    {
        XLuaDriverContainer driver;
        driver.definition.XsetScript (luaScriptEditorBenchmarkScript());
        XLuaDriverScriptEditor editor (&driver);
        editor.setSize (900, 700);
        editor.scriptPane->moveCaretTo (juce::CodeDocument::Position (editor.scriptDocument, 100 * 1024), false);

        for (auto _ : state)
        {
            for (int i = 0; i < keystrokes; ++i)
                editor.scriptPane->insertTextAtCaret ("a");

            state.PauseTiming();
            for (int i = 0; i < keystrokes; ++i)
                editor.scriptPane->deleteBackwards (false);
            state.ResumeTiming();
        }

        if (driver.definition.XgetScript() != editor.scriptDocument.getAllContent())
            state.SkipWithError ("the container does not hold the typed text");
    }

    void LuaScriptEditorKeystrokes (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        XGUIConstant::XinitializeConstant();

        constexpr int keystrokes = 1000;
        luaScriptEditorType (state, keystrokes);

        // The shapes and images go before the framework's leak check at exit.
        XGUIConstant::XreleaseConstant();

        // Seconds per keystroke.
        state.counters["per_keystroke"] = benchmark::Counter ((double) keystrokes * (double) state.iterations(),
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

BENCHMARK (LuaScriptEditorKeystrokes)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK_MAIN();
