#pragma once

#include "XMdnsKeyedHash.h"
#include "XMdnsMessage.h"

#include <list>
#include <string>
#include <unordered_map>

//==============================================================================
/**
    The records a querier holds for one name and type, in the order they
    came, each found by the interface it came by and its data in one step
    (names inside a pointer's, alias's or name server's data compare without
    regard to case). A browse of a busy site holds tens of thousands of
    pointers under one name: comparing each new one with all of them made a
    flood of distinct pointers cost the square of its size.

    Entry is the querier's record: it has `data` (wire form, never changed
    once added) and `interfaceIndex`. An entry stays where it is until it is
    erased, so pointers to entries hold. Not copyable: the index points into
    the list. The owner guards it.
*/
template <typename Entry>
class XMdnsRecordSet
{
public:
    using List = std::list<Entry>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    XMdnsRecordSet() = default;
    XMdnsRecordSet (const XMdnsRecordSet&) = delete;
    XMdnsRecordSet& operator= (const XMdnsRecordSet&) = delete;

    /** The record type, before anything is added: it tells whether data is a name. */
    void XsetType (std::uint16_t type) noexcept
    {
        named = type == XMdnsTypePTR || type == XMdnsTypeCNAME || type == XMdnsTypeNS;
    }

    /** The entry of that data that came by that interface; null when none. */
    Entry* Xfind (std::uint32_t interfaceIndex, const std::string& data)
    {
        const auto found = index.find (identity (interfaceIndex, data));
        return found != index.end() ? &*found->second : nullptr;
    }

    /** Adds an entry that Xfind does not know; the entry, now last. */
    Entry& Xadd (Entry entry)
    {
        std::string id = identity (entry.interfaceIndex, entry.data);
        entries.push_back (std::move (entry));
        index.emplace (std::move (id), std::prev (entries.end()));
        return entries.back();
    }

    /** Erases an entry of this set, found by its interface and data. */
    void XeraseEntry (const Entry& entry)
    {
        const auto found = index.find (identity (entry.interfaceIndex, entry.data));
        entries.erase (found->second);
        index.erase (found);
    }

    /** Erases the entry; the one after it. */
    iterator Xerase (iterator at)
    {
        index.erase (identity (at->interfaceIndex, at->data));
        return entries.erase (at);
    }

    iterator begin() noexcept               { return entries.begin(); }
    iterator end() noexcept                 { return entries.end(); }
    const_iterator begin() const noexcept   { return entries.begin(); }
    const_iterator end() const noexcept     { return entries.end(); }
    auto rbegin() const noexcept            { return entries.rbegin(); }
    auto rend() const noexcept              { return entries.rend(); }
    std::size_t size() const noexcept       { return entries.size(); }
    bool empty() const noexcept             { return entries.empty(); }

private:
    std::string identity (std::uint32_t interfaceIndex, const std::string& data) const
    {
        std::string id ({ (char) (interfaceIndex >> 24), (char) (interfaceIndex >> 16), (char) (interfaceIndex >> 8),
                          (char) interfaceIndex });
        id += named ? XmdnsLowerName (data) : data;
        return id;
    }

    bool named = false;
    List entries;
    std::unordered_map<std::string, iterator, XMdnsKeyedHash> index;
};
