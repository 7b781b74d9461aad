#pragma once
// SDL's video start. On an X display it costs as much as the start-up's first steps together (the
// connection and its many questions to the display, the keyboard, the input method reading its
// compose table), so the start-up makes it on a thread of its own beside those steps, and the
// window made there takes it over. The environment it reads is set once, before.
#include <functional>

namespace platform {

// Sets the environment the video start reads, for the program's whole run. Then, when the game
// shows its window on an X display, starts the video for the window to come on a thread of its
// own (here, where the player's own compose table keeps the player's locale), and runs then
// there once it has started (the start-up makes its window there, hidden); nothing more
// otherwise (the dummy driver starts in no time). Before the program makes any thread. Until the
// window is shown, nothing else may use the video.
void StartVideoEarly(std::function<void()> then = {});

// Waits for the early start's thread, and what it ran, to be done; at once when there is none.
void WaitForEarlyVideo();

// The video started for the window: the one started early (waited for), or one started now.
// False when it failed (SDL_GetError tells why).
bool StartVideo();

// The window is shown, or gone before it was: prompts may use the display from now on.
void EndVideoWait();

// Stops a video started early that no window took, after waiting for its start: a start-up that
// ends before its window leaves none behind.
void EndEarlyVideo();

// Between the early start and the window's showing: the video is not the game's display yet, and
// a prompt shows no box, as before the window.
bool VideoWaitsForWindow();

}  // namespace platform
