#pragma once

// The window system's events, handed to the toolkit ahead of the messages posted to its own queue.
// A program that is busy, or that reads a batch of events at once, meets them in this order: a
// menu's end, posted while the program handled a key, reaches the menu's owner only after the
// events that came with the key. A test forces that order here; left to the message loop, the
// posted messages come first. Needs an X server (hasDisplay() in UiEvents.h).
namespace vastrel::test
{
// Has the toolkit handle every event that the X server had sent it by the time of the call, and
// nothing else: no posted message, no timer. The toolkit's requests made so far reach the server
// first, so the events they cause (a hidden window's focus-out, say) are among them. False when
// the toolkit has no connection to an X server.
bool handleWindowSystemEventsBeforePostedMessages();
} // namespace vastrel::test
