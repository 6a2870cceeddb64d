#include "XModulePreset.h"

#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

const juce::String XModuleValue::C_elementName ("DSP_V");
const juce::String XModuleValue::C_presetValueTag (XComponentXML::XmakeTag ("V"));
const juce::String XModuleValue::C_presetValueTypeTag (XComponentXML::XmakeTag ("VT"));
const juce::String XModuleValue::C_endQuote ("\"");
const juce::String XModulePreset::C_elementName ("PRESET");
const juce::String XModulePreset::C_presetIDTag (XComponentXML::XmakeTag ("ID"));

namespace
{
    const juce::String modDefNameAttribute ("MOD_DEF_NAME");

    /** The bytes of an element, gathered on the stack and written to the
        stream a few kilobytes at a time. A write that fails sticks: nothing
        more goes out and finish() answers false. */
    class ElementBytes
    {
    public:
        explicit ElementBytes (juce::OutputStream* target) : stream (target), ok (target != nullptr) {}

        void add (const char* text, size_t size)
        {
            if (size > sizeof (buffer) - used)
            {
                flush();

                if (size > sizeof (buffer))
                {
                    ok = ok && stream->write (text, size);
                    return;
                }
            }

            std::memcpy (buffer + used, text, size);
            used += size;
        }

        template <size_t N>
        void add (const char (&text)[N])            { add (text, N - 1); }

        void add (const juce::String& text)         { add (text.toRawUTF8(), XUTF8Text::XgetStoredByteCount (text)); }

        void add (int number)
        {
            char digits[16];
            const auto end = std::to_chars (digits, digits + sizeof (digits), number).ptr;
            add (digits, (size_t) (end - digits));
        }

        /** Text for a double-quoted attribute value: escaped, and with any
            bytes that are no UTF-8 replaced, as XXMLUtility writes text. Plain
            ASCII without markup, which is every number, goes in as it is. */
        void addAttributeValue (const juce::String& text)
        {
            const auto* raw = text.toRawUTF8();
            const auto size = XUTF8Text::XgetStoredByteCount (text);

            for (size_t i = 0; i < size; ++i)
            {
                const auto c = (unsigned char) raw[i];

                if (c >= 0x80 || c == '&' || c == '"' || c == '\'' || c == '<' || c == '>')
                {
                    add (XUTF8Text::XrepairedText (XXMLUtility::XconvertTextForXML (text)));
                    return;
                }
            }

            add (raw, size);
        }

        /** What XModuleValue::XgetValueText gives, escaped: integers and
            reals are formatted here the same way without a string between. */
        void addValueText (const XModuleValue& value)
        {
            if (value.valueType == XVALUE_TYPE_INT)
            {
                add ((int) value.value);
                return;
            }

            if (value.valueType == XVALUE_TYPE_DOUBLE)
            {
                char text[64];
                const auto length = std::snprintf (text, sizeof (text), "%.6g", (double) value.value);

                if (length > 0 && (size_t) length < sizeof (text))
                {
                    std::replace (text, text + length, ',', '.');
                    add (text, (size_t) length);
                    return;
                }
            }

            addAttributeValue (value.XgetValueText());
        }

        bool finish()
        {
            flush();
            return ok;
        }

    private:
        void flush()
        {
            ok = ok && (used == 0 || stream->write (buffer, used));
            used = 0;
        }

        juce::OutputStream* stream;
        bool ok;
        size_t used = 0;
        char buffer[4096];
    };
}

//==============================================================================
juce::int32 XModuleValue::XgetKey()
{
    if (cachedKey == -1)
        cachedKey = description.XgetParamKey();

    return cachedKey;
}

int XModuleValue::XvalueTypeOf (const juce::var& value) noexcept
{
    if (value.isInt() || value.isInt64())   return XVALUE_TYPE_INT;
    if (value.isBool())                     return XVALUE_TYPE_BOOL;
    if (value.isDouble())                   return XVALUE_TYPE_DOUBLE;
    if (value.isString())                   return XVALUE_TYPE_TEXT;
    return XVALUE_TYPE_BINARY;
}

void XModuleValue::XsetValue (const juce::var& newValue)
{
    value = newValue;
    valueType = XvalueTypeOf (newValue);
}

juce::String XModuleValue::XformatValue (const juce::var& value, int type)
{
    if (type == XVALUE_TYPE_DOUBLE)
    {
        // %g keeps the files the same whatever the platform's default double text is;
        // the locale may not turn the point into a comma.
        char text[64];
        std::snprintf (text, sizeof (text), "%.6g", (double) value);
        return juce::String (text).replaceCharacter (',', '.');
    }

    if (type < XVALUE_TYPE_INT || type > XVALUE_TYPE_BINARY)
        return {};

    return XUtility::XconvertVarDataValueToString (value, (KavrelValueDataType) type);
}

void XModuleValue::XparseValue (juce::var& value, int type, const juce::String& text)
{
    if (type >= XVALUE_TYPE_INT && type <= XVALUE_TYPE_BINARY)
        XUtility::XconvertStringToVarDataValue (value, (KavrelValueDataType) type, text);
}

juce::String XModuleValue::XgetValueText() const
{
    return XformatValue (value, valueType);
}

int XModuleValue::XtoInt (const juce::var& value) noexcept
{
    if (! value.isDouble())
        return (int) value;

    const double number = (double) value;

    if (std::isnan (number))
        return 0;

    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), number);
}

juce::String XModuleValue::XkeyText (juce::int32 key)
{
    return juce::String::toHexString ((int) key).paddedLeft ('0', 8);
}

//==============================================================================
namespace
{
    /** A new value of key, its key bytes taken from key. */
    std::unique_ptr<XModuleValue> xModulePresetMakeValue (juce::uint32 key, const juce::var& value)
    {
        auto made = std::make_unique<XModuleValue>();
        made->description.dspModType = (unsigned char) (key >> 24);
        made->description.dspChannelID = (unsigned char) (key >> 16);
        made->description.dspAuxID = (unsigned char) (key >> 8);
        made->description.dspParamID = (unsigned char) key;
        made->XsetValue (value);
        return made;
    }

    /** The first entry whose key is not below key, in a const or a mutable table. */
    template <typename Entries>
    auto firstNotBelow (Entries& entries, juce::uint32 key)
    {
        return std::lower_bound (entries.begin(), entries.end(), key,
                                 [] (const XModuleValueTable::Entry& entry, juce::uint32 k) { return entry.first < k; });
    }
}

XModuleValueTable::iterator XModuleValueTable::find (juce::uint32 key) noexcept
{
    const auto found = firstNotBelow (entries, key);
    return found != entries.end() && found->first == key ? found : entries.end();
}

XModuleValueTable::const_iterator XModuleValueTable::find (juce::uint32 key) const noexcept
{
    const auto found = firstNotBelow (entries, key);
    return found != entries.end() && found->first == key ? found : entries.end();
}

std::pair<XModuleValueTable::iterator, bool> XModuleValueTable::emplace (juce::uint32 key, std::unique_ptr<XModuleValue> value)
{
    if (entries.empty() || entries.back().first < key)
    {
        entries.emplace_back (key, std::move (value));
        return { std::prev (entries.end()), true };
    }

    const auto place = firstNotBelow (entries, key);

    if (place->first == key)
        return { place, false };

    return { entries.emplace (place, key, std::move (value)), true };
}

//==============================================================================
XModulePresetSlots::Slot& XModulePresetSlots::operator[] (std::size_t id)
{
    jassert (id < (std::size_t) XModulePreset::C_numPresets);

    if (slots == nullptr)
        slots = std::make_unique<std::array<Slot, XModulePreset::C_numPresets>>();

    return (*slots)[id];
}

XModulePreset* XModulePresetSlots::XgetPreset (std::size_t id) const noexcept
{
    return slots != nullptr && id < slots->size() ? (*slots)[id].get() : nullptr;
}

void XModulePresetSlots::XremovePreset (std::size_t id) noexcept
{
    if (slots != nullptr && id < slots->size())
        (*slots)[id].reset();
}

//==============================================================================
void XModulePreset::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    presetID = 0;
}

bool XModulePreset::XaddValue (std::unique_ptr<XModuleValue> value)
{
    if (value == nullptr)
        return false;

    const auto key = (juce::uint32) value->XgetKey();

    if (! values.emplace (key, std::move (value)).second)
    {
        XLogger::Xlog (XLOG_ERROR, "XModulePreset::XaddValue: Error adding DSP value to preset");
        return false;
    }

    return true;
}

std::unique_ptr<XModuleValue> XModulePreset::XreleaseValue (juce::int32 key)
{
    const auto found = values.find ((juce::uint32) key);

    if (found == values.end())
        return {};

    auto value = std::move (found->second);
    values.erase (found);
    return value;
}

XModuleValue* XModulePreset::XgetValue (juce::int32 key) const
{
    const auto found = values.find ((juce::uint32) key);
    return found != values.end() ? found->second.get() : nullptr;
}

const juce::var& XModulePreset::XvalueOr (const XModulePreset* preset, juce::int32 key, const juce::var& fallback)
{
    const auto* held = preset != nullptr ? preset->XgetValue (key) : nullptr;
    return held != nullptr ? held->value : fallback;
}

bool XModulePreset::XsetValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                               const juce::var& value)
{
    return XsetValue (XModuleValue::XmakeKey (moduleType, channel, aux, parameter), value);
}

bool XModulePreset::XsetValue (juce::int32 key, const juce::var& value)
{
    if (auto* existing = XgetValue (key))
    {
        existing->XsetValue (value);
        return true;
    }

    XaddValue (xModulePresetMakeValue ((juce::uint32) key, value));
    return true;
}

bool XModulePreset::XremoveValue (juce::int32 key)
{
    if (XreleaseValue (key) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XModulePreset::XremoveValue: Error removing DSP value from preset");
        return false;
    }

    return true;
}

void XModulePreset::XapplyPreset (XModulePreset* target) const
{
    if (target == nullptr)
        return;

    for (const auto& [key, value] : values)
    {
        if (target->XhasValue ((juce::int32) key))
            target->XsetValue ((juce::int32) key, value->value);
        else
            XLogger::Xlog (XLOG_ERROR, "XModulePreset::XapplyPreset: Error applying preset value key:"
                                           + XModuleValue::XkeyText ((juce::int32) key));
    }
}

void XModulePreset::XcopyPreset (const XModulePreset* source)
{
    if (source == nullptr || source == this)
        return;

    // Both tables are sorted by key: one walk over the two builds the new
    // table in order, so every entry is appended. Values of keys held on both
    // sides are kept (pointers to them stay valid), the rest are made or dropped.
    XModuleValueTable copied;
    copied.reserve (source->values.size());
    auto own = values.begin();

    for (const auto& [key, value] : source->values)
    {
        while (own != values.end() && own->first < key)
            ++own;

        if (own != values.end() && own->first == key)
        {
            own->second->XsetValue (value->value);
            copied.emplace (key, std::move (own->second));
        }
        else
        {
            copied.emplace (key, xModulePresetMakeValue (key, value->value));
        }
    }

    values = std::move (copied);
}

//==============================================================================
void XModulePreset::XobjectClone (XBaseObject* target, bool copy)
{
    XBaseObject::XobjectClone (target, copy);
    auto* preset = XBaseObject::XcloneTarget<XModulePreset> (target, "XModulePreset::XobjectClone: Invalid object type!");

    if (preset == nullptr)
        return;

    preset->presetID = presetID;
    preset->values.reserve (preset->values.size() + values.size());

    for (const auto& [key, value] : values)
    {
        auto duplicate = std::make_unique<XModuleValue>();
        duplicate->valueType = value->valueType;
        duplicate->value = value->value;
        duplicate->description = value->description;
        preset->XaddValue (std::move (duplicate));
    }
}

bool XModulePreset::XloadXMLAttribute (juce::XmlElement* element)
{
    presetID = (juce::uint16) XComponentXML::XreadInt (element, C_presetIDTag, 0);
    return true;
}

template <typename Source>
void XModulePreset::xloadValue (const Source& source)
{
    auto value = std::make_unique<XModuleValue>();
    value->valueType = XComponentXML::XreadInt (source, XModuleValue::C_presetValueTypeTag, 0);
    const auto* text = XComponentXML::XfindValue (source, XModuleValue::C_presetValueTag);
    XModuleValue::XparseValue (value->value, value->valueType, text != nullptr ? *text : juce::String());
    value->description.XloadDSPParamDescriptionXMLAttribute (source);
    XaddValue (std::move (value));
}

bool XModulePreset::XloadXML (juce::XmlElement* element)
{
    const bool result = XloadXMLAttribute (element);

    if (element == nullptr)
        return result;

    // A design's file read a module at a time keeps the values as rows.
    XXMLFlatChildren::Rows rows;

    if (XXMLFlatChildren::XfindRows (*element, rows))
    {
        values.reserve (values.size() + (std::size_t) rows.size());

        for (int i = 0; i < rows.size(); ++i)
            xloadValue (rows[i]);

        return result;
    }

    values.reserve (values.size() + (std::size_t) element->getNumChildElements());

    for (auto* child : element->getChildIterator())
        if (child->getTagName() == XModuleValue::C_elementName)
            xloadValue (child);

    return result;
}

bool XModulePreset::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XBaseObject::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendNumberAttribute (stream, C_presetIDTag, presetID);
}

bool XModulePreset::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    if (stream == nullptr || ! stream->write ("\n<", 2) || ! XXMLUtility::XappendText (stream, C_elementName)
        || ! XupdateXMLAttribute (stream, second, third))
        return false;

    // A module holds a few dozen values and a project tens of thousands of
    // modules: the values are put together on the stack and go out a few
    // kilobytes at a time, without a string per attribute.
    ElementBytes body (stream);
    body.add (">");

    for (const auto& [key, value] : values)
    {
        const auto& description = value->description;
        body.add ("\n<");
        body.add (XModuleValue::C_elementName);
        body.add (XDSPParameterDescription::C_modTypeTag);
        body.add ((int) description.dspModType);
        body.add ("\"");
        body.add (XDSPParameterDescription::C_channelTag);
        body.add ((int) description.dspChannelID);
        body.add ("\"");
        body.add (XDSPParameterDescription::C_auxTag);
        body.add ((int) description.dspAuxID);
        body.add ("\"");
        body.add (XDSPParameterDescription::C_paramTag);
        body.add ((int) description.dspParamID);
        body.add ("\"");

        if (value->valueType != XVALUE_TYPE_INT)
        {
            body.add (XModuleValue::C_presetValueTypeTag);
            body.add (value->valueType);
            body.add (XModuleValue::C_endQuote);
        }

        body.add (XModuleValue::C_presetValueTag);
        body.addValueText (*value);
        body.add (XModuleValue::C_endQuote);
        body.add ("></");
        body.add (XModuleValue::C_elementName);
        body.add (">");
    }

    body.add ("\n</");
    body.add (C_elementName);
    body.add (">");
    return body.finish();
}
