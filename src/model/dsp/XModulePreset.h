#pragma once

#include <base/core/XBaseObject.h>
#include <base/parameters/XDSPParameterDescription.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

//==============================================================================
/** What a preset listing shows of one value; the names are not owned. */
struct XModuleValueListing
{
    const juce::String* ownerName = nullptr;
    const juce::String* moduleName = nullptr;
    int listingChannel = 0;
    int listingAux = 0;                             ///< -1 for a module that does not number by aux
    const juce::String* parameterName = nullptr;
    juce::String displayText;
};

//==============================================================================
/**
    One value of a module preset: the value, how it is written as text, the
    four bytes of its parameter key and the fields a preset listing fills.

    The key is module type x 2^24 + channel x 2^16 + aux x 2^8 + parameter,
    held signed: module types from 128 give negative keys. Logs print it as
    eight lower-case hexadecimal digits.
*/
struct XModuleValue
{
    /** The key of the four bytes; computed on first use and kept. */
    juce::int32 XgetKey();

    /** The value as written in V: by value type (see XformatValue). */
    juce::String XgetValueText() const;

    /** Sets value and value type from the var's kind. */
    void XsetValue (const juce::var& newValue);

    /** The value data type a var of this kind is written as: integers 0,
        bool 1, double 2, string 3, anything else 4. */
    static int XvalueTypeOf (const juce::var& value) noexcept;

    /** The text of value under type: 0 signed decimal, 1 "1" or "0", 2 six
        significant digits in the shorter of fixed and exponent form with a
        full stop (0.333333, 1e+06), 3 the text, 4 two lower-case hexadecimal
        digits per byte. Other types give the empty text. */
    static juce::String XformatValue (const juce::var& value, int type);

    /** The value text holds under type; value unchanged for another type. */
    static void XparseValue (juce::var& value, int type, const juce::String& text);

    /** The value read as an integer: a real value truncated and held within
        the 32-bit range (NaN reads 0), so a value from a file cannot overflow. */
    static int XtoInt (const juce::var& value) noexcept;

    /** The key as eight lower-case hexadecimal digits. */
    static juce::String XkeyText (juce::int32 key);

    /** The key of four bytes. */
    static juce::int32 XmakeKey (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter) noexcept
    {
        return (juce::int32) (((juce::uint32) moduleType << 24) | ((juce::uint32) channel << 16)
                              | ((juce::uint32) aux << 8) | (juce::uint32) parameter);
    }

    //==============================================================================
    juce::var value { 0 };
    int valueType = 0;                              ///< KavrelValueDataType; VT
    XDSPParameterDescription description;           ///< MT, C, A, P
    juce::int32 cachedKey = -1;                     ///< -1 until computed

    /** Filled by XCompilableComponent::XfillModulePresetList; null until the
        value is first listed (a project holds hundreds of thousands of values
        and lists few of them, so the fields live apart). */
    std::unique_ptr<XModuleValueListing> listing;

    static const juce::String C_elementName;            ///< "DSP_V"
    static const juce::String C_presetValueTag;         ///< " V=\""
    static const juce::String C_presetValueTypeTag;     ///< " VT=\""
    static const juce::String C_endQuote;               ///< "\""
};

//==============================================================================
/**
    The values of one preset by key taken unsigned, in ascending key order:
    the subset of std::map's interface the module code uses, over one sorted
    vector. A map node per value cost some 64 bytes and an allocation each;
    here a value costs its entry. Values that arrive in ascending order, as
    files hold them, are appended without moving the others.

    Inserting or erasing moves the entries after the place (iterators after
    it are invalidated, as with a vector); the values themselves never move,
    so an XModuleValue* stays valid until its value is removed.
*/
class XModuleValueTable
{
public:
    using Entry = std::pair<juce::uint32, std::unique_ptr<XModuleValue>>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    iterator begin() noexcept                   { return entries.begin(); }
    iterator end() noexcept                     { return entries.end(); }
    const_iterator begin() const noexcept       { return entries.begin(); }
    const_iterator end() const noexcept         { return entries.end(); }

    std::size_t size() const noexcept           { return entries.size(); }
    bool empty() const noexcept                 { return entries.empty(); }

    /** The entry of key, or end(). */
    iterator find (juce::uint32 key) noexcept;
    const_iterator find (juce::uint32 key) const noexcept;

    std::size_t count (juce::uint32 key) const noexcept      { return find (key) != end() ? 1 : 0; }

    /** Puts value in under key unless key is held: the entry of key and
        whether value went in (when not, value is destroyed). */
    std::pair<iterator, bool> emplace (juce::uint32 key, std::unique_ptr<XModuleValue> value);

    /** Removes the entry at position; the entry that followed it. */
    iterator erase (const_iterator position)    { return entries.erase (position); }

    void clear() noexcept                       { entries.clear(); }
    void reserve (std::size_t count)            { entries.reserve (count); }

private:
    std::vector<Entry> entries;
};

//==============================================================================
/**
    The values of one preset of a module, at most one per parameter key: the
    current values (preset id 1000) or one stored preset (0 to 199).

    @code
    <PRESET DEF_ID="230000" ID="1000">
    <DSP_V MT="0" C="255" A="0" P="1" V="-7"></DSP_V>
    <DSP_V MT="0" C="0" A="0" P="2" VT="2" V="0.333333"></DSP_V>
    </PRESET>
    @endcode

    Values are written in ascending key order (the key taken unsigned), so a
    preset saved, read and saved again gives the same bytes; readers do not
    depend on the order. Owned by its module. Message thread only.
*/
class XModulePreset : public XBaseObject
{
public:
    XModulePreset() = default;
    ~XModulePreset() override = default;

    /** Preset id 0 and the object defaults. */
    void XobjectInitialize() override;

    /** The object fields; then, into another preset only (logged otherwise),
        the preset id and a copy of every value. A key the target holds keeps
        the target's value, logged. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** ID, then every DSP_V child (tag case-sensitive) in document order: VT
        (0), V converted with it, the key bytes by the short or, with a
        non-empty MOD_DEF_NAME, the long names. A key held already keeps the
        first value, logged. */
    bool XloadXML (juce::XmlElement* element) override;

    /** ID (absent: 0), kept in 16 bits. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The whole element: "\n<PRESET", the attributes, ">", one DSP_V line per
        value, "\n</PRESET>"; false at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** DEF_ID, then ID. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    /** Sets the value of the key of the four bytes, adding it when absent. True. */
    bool XsetValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                    const juce::var& value);

    /** Sets the value of key, adding it (with the key's bytes) when absent. True. */
    bool XsetValue (juce::int32 key, const juce::var& value);

    /** Removes and destroys the value of key; false, logged, when absent. */
    bool XremoveValue (juce::int32 key);

    /** Writes each value into target where target holds its key; a key target
        lacks is logged and skipped. Target gains no key. */
    void XapplyPreset (XModulePreset* target) const;

    /** Makes this preset hold exactly source's keys and values, in time
        linear in the two sizes. A value whose key both hold stays the same
        object; the others are made or destroyed. */
    void XcopyPreset (const XModulePreset* source);

    /** Takes value in under its key; false, logged and value dropped, when the
        key is held already. */
    bool XaddValue (std::unique_ptr<XModuleValue> value);

    /** Hands the value of key over to the caller, or null. */
    std::unique_ptr<XModuleValue> XreleaseValue (juce::int32 key);

    /** The value of key, or null. */
    XModuleValue* XgetValue (juce::int32 key) const;

    /** The value preset holds under key, or fallback where preset is null or
        holds none: a module's current value, else its parameter's default. */
    static const juce::var& XvalueOr (const XModulePreset* preset, juce::int32 key, const juce::var& fallback);

    bool XhasValue (juce::int32 key) const     { return values.count ((juce::uint32) key) != 0; }
    int XgetNumValues() const noexcept          { return (int) values.size(); }

    //==============================================================================
    juce::uint16 presetID = 0;                                          ///< ID
    XModuleValueTable values;                                           ///< by key taken unsigned

    static constexpr KavrelObjectID C_objectID = 230000;
    static constexpr juce::uint16 C_currentValuePresetID = 1000;
    static constexpr int C_numPresets = 200;

    static const juce::String C_elementName;    ///< "PRESET"
    static const juce::String C_presetIDTag;    ///< " ID=\""

private:
    /** Adds the value a DSP_V element (or a row kept of one) holds. */
    template <typename Source>
    void xloadValue (const Source& source);

    JUCE_DECLARE_NON_COPYABLE (XModulePreset)
};

//==============================================================================
/**
    The one process-wide copy of a module's current values, with the identity
    of the module they came from; pasted only onto a module of the same
    definition and shape (XDSPModuleComponent::XapplyParamCopyBuffer).

    Message thread only.
*/
class XModuleParamCopyBuffer : public XModulePreset
{
public:
    XModuleParamCopyBuffer() = default;

    juce::String definitionName;
    int numChannels = 0;            ///< the source's NUM_IN
    int numAux = 0;                 ///< the source's NUM_OUT
    int numBands = 0;               ///< the source's number of bands
};

//==============================================================================
/**
    The 200 stored-preset slots of a module (ids 0 to 199). Most modules hold
    no stored preset, so the slots take room (1.6 KB) only once one is used.

    operator[] makes the room and gives the slot to assign or reset; reading
    and removing through XgetPreset and XremovePreset never makes it.
    Iterating goes over all slots once there is room, over none before.
*/
class XModulePresetSlots
{
public:
    using Slot = std::unique_ptr<XModulePreset>;

    /** The slot of id (below C_numPresets), making room on first use. */
    Slot& operator[] (std::size_t id);

    /** The preset in slot id, or null (also for an id beyond the slots). */
    XModulePreset* XgetPreset (std::size_t id) const noexcept;

    /** Destroys the preset in slot id, if any. */
    void XremovePreset (std::size_t id) noexcept;

    /** Destroys every preset and gives the room back. */
    void XremoveAll() noexcept                  { slots.reset(); }

    Slot* begin() noexcept                      { return slots != nullptr ? slots->data() : nullptr; }
    Slot* end() noexcept                        { return slots != nullptr ? slots->data() + slots->size() : nullptr; }
    const Slot* begin() const noexcept          { return slots != nullptr ? slots->data() : nullptr; }
    const Slot* end() const noexcept            { return slots != nullptr ? slots->data() + slots->size() : nullptr; }

private:
    std::unique_ptr<std::array<Slot, XModulePreset::C_numPresets>> slots;
};
