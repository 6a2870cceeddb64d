#pragma once

#include <base/core/XInstalledMaker.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

//==============================================================================
/**
    Runs the script of a Lua script block. The model does not run Lua itself:
    the layer that holds the interpreter installs a maker, and each block asks
    it for a host of its own when it first runs its script. Without a maker
    installed a run fails as a load failure.

    One pass: compile the text, hand it a table of the input values named
    after the input pins, call it for two results (a table and a debug
    text), and read each output pin from the returned table. Whatever the
    script does, the pass returns: a failure is reported in the result,
    never raised.

    Driver thread, under the owning block's lock; a host is used by one block.
*/
class XCTLScriptHost
{
public:
    enum class PinKind { logic, number, bytes };

    struct Pin
    {
        juce::String name;                  ///< "1_Logic", "2_Numeric", "3_Binary"
        PinKind kind = PinKind::logic;
    };

    /** A pin's value; only the field of the pin's kind is read. */
    struct Value
    {
        bool logic = false;
        double number = 0.0;
        juce::MemoryBlock bytes;
    };

    /** The step at which a pass stopped. */
    enum class Failure
    {
        none,
        stackNotEmpty,      ///< values were left on the stack before the run
        load,               ///< the text did not compile
        call,               ///< the script raised an error, or ran too long or out of memory
        results             ///< the results were not a table and a text or number
    };

    enum class ResultProblem { both, table, debugText };

    struct Outcome
    {
        Failure failure = Failure::none;
        juce::String errorText;             ///< the error value as text (load and call)
        ResultProblem problem = ResultProblem::both;
        juce::String debugText;             ///< the debug result, up to its first zero byte
        std::vector<Value> outputs;         ///< one per output pin
        std::vector<bool> taken;            ///< whether the table held a value of the pin's kind
    };

    virtual ~XCTLScriptHost() = default;

    /** One run of script with inputs (values in pin order) into outcome. */
    virtual void Xrun (const juce::String& script, const std::vector<Pin>& inputPins,
                       const std::vector<Value>& inputValues, const std::vector<Pin>& outputPins,
                       Outcome& outcome) = 0;

    //==============================================================================
    using Maker = std::function<std::unique_ptr<XCTLScriptHost>()>;

    /** Installs the maker (an empty one removes it). Set before any driver runs. */
    static void XinstallMaker (Maker maker)     { XInstalledMaker<XCTLScriptHost>::Xinstall (std::move (maker)); }

    /** A new host, or null without a maker. */
    static std::unique_ptr<XCTLScriptHost> Xmake()  { return XInstalledMaker<XCTLScriptHost>::Xmake(); }
};
