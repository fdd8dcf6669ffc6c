/*
 * Keeps held keys in a fixed array in press order, with the newest last. press and release update
 * the array and return an Action describing what the voice should do, without touching the voice.
 * current follows the newest held note, or -1 when none is held.
 */
#include "processor/NoteStack.h"

namespace vastrel
{
namespace
{
bool isMidiNote(int note) noexcept
{
    return note >= 0 && note <= 127;
}
} // namespace

NoteStack::Action NoteStack::press(int note, float velocity, bool legatoEnabled) noexcept
{
    if (! isMidiNote(note))
        return {};

    const bool anotherNoteHeld = count > 0;
    // Removing first moves a pressed-again key to the newest place; as notes are 0..127, at most
    // 127 others remain, so there is always room.
    remove(note);
    if (count < capacity)
        entries[(std::size_t)count++] = {note, velocity};
    current = note;

    return {Action::start, note, velocity, legatoEnabled && anotherNoteHeld};
}

NoteStack::Action NoteStack::release(int note, int soundingNote) noexcept
{
    if (! isMidiNote(note))
        return {};

    remove(note);
    if (count == 0)
    {
        current = -1;
        return {Action::release};
    }

    const auto newest = entries[(std::size_t)(count - 1)];
    current = newest.note;
    // Returning to the note already sounding needs no new start.
    if (newest.note == soundingNote)
        return {};
    return {Action::start, newest.note, newest.velocity, true};
}

void NoteStack::clear() noexcept
{
    count = 0;
    current = -1;
}

void NoteStack::remove(int note) noexcept
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (entries[(std::size_t)i].note != note)
            entries[(std::size_t)kept++] = entries[(std::size_t)i];
    count = kept;
}
} // namespace vastrel
