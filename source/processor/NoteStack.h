#pragma once

#include <array>
#include <cstddef>

namespace vastrel
{
// The monophonic note stack: held notes in press order, the newest last, each note at most once.
// It decides what the voice must do; the processor carries it out.
class NoteStack
{
public:
    static constexpr int capacity = 128;

    struct Held
    {
        int note = 0;
        float velocity = 0.0f;
    };

    // What a key event asks of the voice.
    struct Action
    {
        enum Kind
        {
            none,
            start,  // Voice::noteOn(note, velocity, legato)
            release // Voice::noteOff()
        };
        Kind kind = none;
        int note = -1;
        float velocity = 0.0f;
        bool legato = false;
    };

    // A note-on: the note becomes the newest entry and sounds. It is legato when legato is on and
    // any note (this same one included) was held before.
    Action press(int note, float velocity, bool legatoEnabled) noexcept;

    // A note-off: releasing the newest note returns to the one held before it, always in legato;
    // releasing an older note only removes it; releasing the last note releases the voice.
    // `soundingNote` is the note the voice plays now.
    Action release(int note, int soundingNote) noexcept;

    void clear() noexcept;

    int size() const noexcept { return count; }
    int currentNote() const noexcept { return current; }
    const Held& operator[](int index) const noexcept { return entries[(std::size_t)index]; }

private:
    void remove(int note) noexcept;

    std::array<Held, capacity> entries{};
    int count = 0;
    int current = -1;
};
} // namespace vastrel
