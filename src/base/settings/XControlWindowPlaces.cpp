/*
 * Remembers window bounds per device id in one process-wide list, most recent first, guarded by
 * one lock. XkeepPlace moves a device to the front and drops the oldest entry beyond the limit;
 * XgetPlace looks one up. XgetText writes the list as text and XsetText replaces the list from
 * such text, so the two must agree on format and order.
 */
#include "XControlWindowPlaces.h"

#include <base/core/XLogger.h>

#include <utility>
#include <vector>

const juce::String XControlWindowPlaces::C_key ("CONTROL_WINDOW_PLACES");

namespace
{
    using XControlWindowPlace = std::pair<juce::uint64, juce::Rectangle<int>>;

    juce::CriticalSection& xControlWindowPlacesLock()
    {
        // A function-local static is built on first use, so callers during static initialisation
        // still find a constructed lock.
        static juce::CriticalSection lock;
        return lock;
    }

    /** Most recent first. */
    std::vector<XControlWindowPlace>& xControlWindowPlaces()
    {
        static std::vector<XControlWindowPlace> places;
        return places;
    }

    bool xControlWindowPlaceIsSound (juce::Rectangle<int> r)
    {
        constexpr int most = XControlWindowPlaces::C_largestCoordinate;
        return r.getWidth() > 0 && r.getHeight() > 0 && r.getWidth() <= most && r.getHeight() <= most
               && r.getX() >= -most && r.getX() <= most && r.getY() >= -most && r.getY() <= most;
    }

    bool xControlWindowReadNumber (const juce::String& text, int& value)
    {
        const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

        // Five digits at most keep getIntValue within int; a lone "-" fails as empty.
        if (digits.isEmpty() || digits.length() > 5 || ! digits.containsOnly ("0123456789"))
            return false;

        value = text.getIntValue();
        return true;
    }

    /** One "id:x,y,w,h" entry; false for anything else. */
    bool xControlWindowReadEntry (const juce::String& entry, XControlWindowPlace& place)
    {
        const auto id = entry.upToFirstOccurrenceOf (":", false, false);
        const auto numbers = juce::StringArray::fromTokens (entry.fromFirstOccurrenceOf (":", false, false), ",", "");

        // Sixteen hex digits fill 64 bits. An entry without a colon yields no numbers and fails
        // the count.
        if (id.isEmpty() || id.length() > 16 || ! id.containsOnly ("0123456789abcdefABCDEF") || numbers.size() != 4)
            return false;

        int n[4] = {};

        for (int i = 0; i < 4; ++i)
            if (! xControlWindowReadNumber (numbers[i], n[i]))
                return false;

        place = { (juce::uint64) id.getHexValue64(), { n[0], n[1], n[2], n[3] } };
        // The place is already written here, so callers must ignore it when the result is false.
        return xControlWindowPlaceIsSound (place.second);
    }
}

juce::Rectangle<int> XControlWindowPlaces::XgetPlace (juce::uint64 device)
{
    const juce::ScopedLock sl (xControlWindowPlacesLock());

    for (const auto& place : xControlWindowPlaces())
        if (place.first == device)
            return place.second;

    // An empty rectangle means "none kept"; stored places have a positive width and height.
    return {};
}

void XControlWindowPlaces::XkeepPlace (juce::uint64 device, juce::Rectangle<int> bounds)
{
    if (! xControlWindowPlaceIsSound (bounds))
        return;

    const juce::ScopedLock sl (xControlWindowPlacesLock());
    auto& places = xControlWindowPlaces();

    // A device has one entry at most, so the loop can stop after erase, which invalidates the
    // iterator.
    for (auto it = places.begin(); it != places.end(); ++it)
    {
        if (it->first == device)
        {
            places.erase (it);
            break;
        }
    }

    places.insert (places.begin(), { device, bounds });

    if ((int) places.size() > C_maximumPlaces)
        places.resize ((size_t) C_maximumPlaces);
}

juce::String XControlWindowPlaces::XgetText()
{
    const juce::ScopedLock sl (xControlWindowPlacesLock());
    juce::StringArray entries;

    // Device 0x1f at 10,-20 sized 300 by 200 becomes "1f:10,-20,300,200".
    for (const auto& [device, r] : xControlWindowPlaces())
        entries.add (juce::String::toHexString ((juce::int64) device) + ":" + juce::String (r.getX()) + "," + juce::String (r.getY())
                     + "," + juce::String (r.getWidth()) + "," + juce::String (r.getHeight()));

    return entries.joinIntoString (" ");
}

void XControlWindowPlaces::XsetText (const juce::String& text)
{
    std::vector<XControlWindowPlace> read;
    int refused = 0;

    for (const auto& entry : juce::StringArray::fromTokens (text, " ", ""))
    {
        if (entry.isEmpty())
            continue;

        XControlWindowPlace place;
        bool kept = xControlWindowReadEntry (entry, place) && (int) read.size() < C_maximumPlaces;

        // The first entry of a device wins, which is the most recent one in text from XgetText.
        for (const auto& earlier : read)
            kept = kept && earlier.first != place.first;

        if (kept)
            read.push_back (place);
        else
            ++refused;
    }

    if (refused > 0)
        XLogger::Xlog (XLOG_WARNING, "XControlWindowPlaces::XsetText: " + juce::String (refused)
                                        + " control window place(s) left out as malformed, repeated or beyond "
                                        + juce::String (C_maximumPlaces));

    // Parsing and logging are done before locking; text without usable entries empties the list.
    const juce::ScopedLock sl (xControlWindowPlacesLock());
    xControlWindowPlaces() = std::move (read);
}
