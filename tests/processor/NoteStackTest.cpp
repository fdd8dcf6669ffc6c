/*
 * Tests NoteStack, which records held notes and answers each press or release with an Action:
 * start a note (with its stored velocity and a legato flag), release the voice, or do nothing. The
 * play helper keeps track of which note the voice is sounding and passes it to release, so the
 * stack can tell a release of the sounding note from a release of an older held one. Priority goes
 * to the last note pressed, each note is held once with its latest velocity, and notes above 127
 * are ignored.
 */
#include "processor/NoteStack.h"

#include <gtest/gtest.h>

namespace
{
using vastrel::NoteStack;
using Action = NoteStack::Action;

// Notes above 127 are passed in too, to check that the stack ignores them. expectedNote and
// expectedLegato are checked only when the action is a start.
struct Step
{
    const char* what;
    bool press; // else release
    int note;
    Action::Kind kind;
    int expectedNote;
    bool expectedLegato;
};

// Plays the steps against a stack, with the voice following every start it is asked for.
void play(NoteStack& stack, bool legato, std::initializer_list<Step> steps)
{
    // -1 stands for silence, the value currentNote also gives for an empty stack.
    int sounding = -1;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Velocity encodes the note (60 gives 0.56), so a start's velocity shows which entry it
        // came from.
        const auto action = step.press ? stack.press(step.note, 0.5f + step.note / 1000.0f, legato)
                                       : stack.release(step.note, sounding);
        EXPECT_EQ(action.kind, step.kind);
        if (action.kind == Action::start)
        {
            EXPECT_EQ(action.note, step.expectedNote);
            EXPECT_FLOAT_EQ(action.velocity, 0.5f + step.expectedNote / 1000.0f); // its own stored velocity
            EXPECT_EQ(action.legato, step.expectedLegato);
            sounding = action.note;
        }
        else if (action.kind == Action::release)
        {
            sounding = -1;
        }
    }
}
} // namespace

// With legato on, a press over a held note, a return to a held note and a repeat of the sounding
// key all start in legato. Releasing the last held note releases the voice and empties the stack.
TEST(NoteStack, LastNotePriorityWithLegatoOn)
{
    NoteStack stack;
    play(stack, true,
         {
             {"C from silence", true, 60, Action::start, 60, false},
             {"E over C", true, 64, Action::start, 64, true},
             {"release E returns to C", false, 64, Action::start, 60, true},
             {"same key twice counts as legato", true, 60, Action::start, 60, true},
             {"release C releases the voice", false, 60, Action::release, -1, false},
         });
    EXPECT_EQ(stack.size(), 0);
    EXPECT_EQ(stack.currentNote(), -1);
}

// With legato off, new presses retrigger, yet returning to a held note after the top one is
// released is still legato. Releasing a held note that is not sounding changes nothing audible.
TEST(NoteStack, LegatoOffStillReturnsToHeldNotesInLegato)
{
    NoteStack stack;
    play(stack, false,
         {
             {"C", true, 60, Action::start, 60, false},
             {"E retriggers", true, 64, Action::start, 64, false},
             {"G retriggers", true, 67, Action::start, 67, false},
             {"releasing an older note only removes it", false, 60, Action::none, -1, false},
             {"release G returns to E in legato", false, 67, Action::start, 64, true},
             {"release E releases", false, 64, Action::release, -1, false},
             {"a note beyond 127 is ignored", true, 128, Action::none, -1, false},
             {"so is its release", false, 200, Action::none, -1, false},
         });
}

TEST(NoteStack, KeepsOneEntryPerNoteAndAtMost128)
{
    // A second press of 60 replaces its velocity (0.2) instead of adding a second entry.
    NoteStack stack;
    stack.press(60, 1.0f, false);
    stack.press(60, 0.2f, false);
    ASSERT_EQ(stack.size(), 1);
    EXPECT_FLOAT_EQ(stack[0].velocity, 0.2f);

    // 60 is already held, so the loop adds 127 new entries, 128 in all, and the last note pressed
    // ends up at the top index.
    for (int note = 0; note < 128; ++note)
        stack.press(note, 1.0f, false);
    EXPECT_EQ(stack.size(), 128);
    EXPECT_EQ(stack[127].note, 127);

    stack.clear();
    EXPECT_EQ(stack.size(), 0);
    EXPECT_EQ(stack.currentNote(), -1);
}
