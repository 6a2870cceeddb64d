#pragma once

#include "XCTLCompilableComponent.h"

class XControlBaseComponent;
class XDSPProxyHandle;

//==============================================================================
/**
    The base of the schematic IO blocks (logic 800000, numeric 800001, binary
    800006): a block that stands for one parameter of one of the project's
    devices, made by the control-schematic editor from a dropped control, and
    carrying the raw range of that parameter and the display range of the
    control:

    @code
    <COMPONENT DEF_ID="800001" ... DYNAMIC_ID="0" UI_MAX="10" UI_MIN="-10" UI_STEP="0.5"
               DSP_MAX="100" DSP_MIN="-100">
    ...
    <DSP_CONTROL .../>
    </COMPONENT>
    @endcode

    At run time a value reaching the input goes on to the bound parameter, and
    a value the device reports for it goes on to the output. The parameter's
    live proxy is set by the driver that runs the logic against devices
    (XsetParameterProxy); without one an evaluation only lowers the flag.

    Design time: message thread. Evaluation: driver thread, under the block
    lock; the proxy's value is copied under the proxy's own lock.
*/
class XCTLIOModuleComponent : public XCTLCompilableComponent
{
public:
    XCTLIOModuleComponent() = default;
    ~XCTLIOModuleComponent() override = default;

    //==============================================================================
    /** No proxy and the widest ranges; then the block's initialisation. */
    void XobjectInitialize() override;

    /** The block's clone; a target that is not an IO block is logged. The
        ranges are not copied. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The block's attributes, then UI_MAX, UI_MIN, UI_STEP (real) and
        DSP_MAX, DSP_MIN (integer); absent ones take their initial value. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The block's attributes, then UI_MAX, UI_MIN, UI_STEP with as many
        digits as give the same double back, and DSP_MAX, DSP_MIN. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    /** Whether control can make a block of this kind. */
    virtual bool XcheckDSPRange (XControlBaseComponent* control) = 0;

    /** Copies control's range into the block; false, and nothing changed, when
        XcheckDSPRange refuses it. */
    virtual bool XupdateDSPRange (XControlBaseComponent* control) = 0;

    /** Always true: the device side is polled on every pass. */
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;

    //==============================================================================
    /** The live proxy of the bound parameter (not owned), or null. Set before
        the first pass; the proxy must outlive the run. */
    void XsetParameterProxy (XDSPProxyHandle* proxy) noexcept    { parameterProxy = proxy; }
    XDSPProxyHandle* XgetParameterProxy() const noexcept        { return parameterProxy; }

    /** True for the ids of the three IO kinds. */
    static bool XisIOBlockID (KavrelObjectID id) noexcept
    {
        return id == C_logicIOID || id == C_numericIOID || id == C_binaryIOID;
    }

    /** The kind a dropped control makes: binary for a maker parameter of
        value type 4, logic for a DSP range exactly 1 wide, numeric otherwise. */
    static KavrelObjectID XchooseKindForControl (XControlBaseComponent& control);

    //==============================================================================
    int dspMaximum = C_initialDSPMaximum;           ///< DSP_MAX
    int dspMinimum = C_initialDSPMinimum;           ///< DSP_MIN
    double uiMaximum = C_initialUIMaximum;          ///< UI_MAX
    double uiMinimum = C_initialUIMinimum;          ///< UI_MIN
    double uiStep = C_initialUIMaximum;             ///< UI_STEP

    static constexpr int C_initialDSPMaximum = 2147483647;
    static constexpr int C_initialDSPMinimum = -2147483647;
    static constexpr double C_initialUIMaximum = 2147483647.0;
    static constexpr double C_initialUIMinimum = -2147483647.0;

    static constexpr KavrelObjectID C_logicIOID = 800000;
    static constexpr KavrelObjectID C_numericIOID = 800001;
    static constexpr KavrelObjectID C_binaryIOID = 800006;

    /** The key of the one parameter of every IO kind: type 9, channel 255. */
    static constexpr juce::uint32 C_valueKey = 0x09FF0000;

    static const juce::String C_uiMaxTag;       ///< " UI_MAX=\""
    static const juce::String C_uiMinTag;       ///< " UI_MIN=\""
    static const juce::String C_uiStepTag;      ///< " UI_STEP=\""
    static const juce::String C_dspMaxTag;      ///< " DSP_MAX=\""
    static const juce::String C_dspMinTag;      ///< " DSP_MIN=\""

protected:
    /** The raw value of display value x on the DSP range, computed in double
        and 64 bits; false for a zero-width UI range (nothing to forward). */
    bool xrawFromDisplay (double x, juce::int64& raw) const;

    /** Hands raw to the proxy as an integer value, unforced, when it is
        online. */
    void xforwardRaw (juce::int64 raw);

    /** True when the proxy (not null) holds a value the device reported. */
    bool xisValueReceived() const;

    /** One pass of a block whose value is a bool or a double, under the block
        lock; with a proxy:
        - an input set and changed in this pass that differs from last (NaN
          differs from everything) goes to the output and is reported by
          text; then forward hands last to the device, also for an equal
          input when forwardEveryInput;
        - a value the device reported, when fromDevice turns it into one, goes
          to the output, reported when it differs or the output was unset, and
          is handed back through forward.
        Then the flag is lowered. */
    template <class Value, class Text, class Forward, class FromDevice>
    void xexchangeValue (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags, int n,
                         juce::Array<juce::String*>& targets, juce::StringArray& texts,
                         Value& last, bool forwardEveryInput, Text text, Forward forward, FromDevice fromDevice)
    {
        const juce::ScopedLock sl (XgetBlockLock());

        if (parameterProxy != nullptr)
        {
            const int input = XgetInputBuffer (0), output = XgetOutputBuffer (0);

            if (input > 0 && setFlags[input] != 0 && changedFlags[input] != 0)
            {
                const auto v = static_cast<Value> (*values[input]);
                const bool differs = ! (v == last);

                if (differs)
                {
                    last = v;
                    *values[output] = v;
                    setFlags[output] = changedFlags[output] = 1;
                    xreport (targets, texts, outputTarget, text (v));
                }

                if (differs || forwardEveryInput)
                    forward (last);
            }

            Value v {};

            if (xisValueReceived() && fromDevice (v))
            {
                const Value remembered = last;
                last = v;
                *values[output] = v;

                if (setFlags[output] == 0 || ! (v == remembered))
                {
                    changedFlags[output] = 1;
                    xreport (targets, texts, outputTarget, text (v));
                }

                setFlags[output] = 1;
                forward (last);
            }
        }

        XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
    }

    XDSPProxyHandle* parameterProxy = nullptr;
    juce::String outputTarget;

private:
    JUCE_DECLARE_NON_COPYABLE (XCTLIOModuleComponent)
};
