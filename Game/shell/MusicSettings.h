#pragma once
// The start-up settings of the music.

// The folder of the playlists and mp3 files; "music" unless the settings name another.
extern char MusicFolder[256];
// Set when settings.cfg switches the music off; no track is started then.
extern bool MusicSwitchedOff;
