#pragma once

#include "profile/record/Profile.h"

namespace kestrel::profile {

/// One area's view of the live record. Every change goes through a part, which notes that there is something to save.
template <class Record>
class ProfilePart {
public:
    explicit ProfilePart(Record& record) : _record(record) {}
    ProfilePart(const ProfilePart&) = delete;
    ProfilePart& operator=(const ProfilePart&) = delete;

    bool IsDirty = false;
    [[nodiscard]] const Record& AsProfile() const { return _record; }

protected:
    /// The record, for a change that must be saved.
    Record& Change() {
        IsDirty = true;
        return _record;
    }

    Record& _record;
};

/// The collection, made if it was absent.
template <class Collection>
Collection& Present(std::optional<Collection>& collection) {
    return collection ? *collection : collection.emplace();
}

/// The first entry with that id, or null.
template <class Entry>
Entry* FindEntry(EntryList<Entry>& list, DataTag id) {
    for (std::optional<Entry>& entry : Present(list)) {
        if (entry && entry->Id == id) {
            return &*entry;
        }
    }
    return nullptr;
}

/// The first entry with the id of `fresh`, or else `fresh` itself.
template <class Entry>
Entry EntryOr(EntryList<Entry>& list, const Entry& fresh) {
    const Entry* found = FindEntry(list, fresh.Id);
    return found ? *found : fresh;
}

/// As EntryOr, but `fresh` joins the list. The reference lasts until the list grows.
template <class Entry>
Entry& EntryOrAdd(EntryList<Entry>& list, const Entry& fresh) {
    Entry* found = FindEntry(list, fresh.Id);
    return found ? *found : *list->emplace_back(fresh);
}

} // namespace kestrel::profile
