#pragma once
// SDL's video start. On an X display it costs as much as the start-up's first steps together (the
// connection, the keyboard, the input method reading its compose table), and it costs least while
// the program has no other thread: the table is then read without a lock per character. So the
// start-up makes it before its first workers, and the window takes it over. The input method is
// opened on the Latin-1 table, the game's own letters, unless the player has a table of his own.

namespace platform {

// Starts the video for the window to come when the game shows its window on an X display; does
// nothing otherwise (the dummy driver starts in no time). Before the program makes any thread.
void StartVideoEarly();

// The video started for the window: the one started early, or one started now. False when it
// failed (SDL_GetError tells why).
bool StartVideo();

// The window is shown, or gone before it was: prompts may use the display from now on.
void EndVideoWait();

// Stops a video started early that no window took: a start-up that ends before its window
// leaves none behind.
void EndEarlyVideo();

// Between the early start and the window's showing: the video is not the game's display yet, and
// a prompt shows no box, as before the window.
bool VideoWaitsForWindow();

}  // namespace platform
