#pragma once
// Writing a running game into a saved-game file, and the carry-over file "temp.kqg" that
// keeps the global flags and the player's forces across a change of scenario.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct ScriptFileRef;

// The whole saved game into a file opened for writing: 0, or -2 at the first section
// whose write failed.
int32_t WriteSaveGame(ScriptFileRef& file);
// The carry-over file: 0, or -2 when a write failed.
int32_t WriteTempSave(ScriptFileRef& file);

// Writes the game to a temporary file beside the data path `name` and renames it over the
// target only when every write, the flush and the close succeeded; otherwise the old file
// stays and the result is -2. CR LF line ends.
int32_t SaveGameFile(const char* name);
int32_t SaveTempFile(const char* name = "temp.kqg");

// The game's state as a saved game writes it, less the parts each machine writes of its own
// (the name, the saved country, the header, the interface and the local player's ledger history):
// equal on every machine of a game that runs in step. 0 when it cannot be written.
uint32_t GameStateChecksum();

// What `write` puts into the scratch file `name` of the data folder, which is removed again
// (kept when QOR2_KEEP_CHECKSUM is set); none when a write failed or `write` returned false.
std::optional<std::string> WriteScratchText(const char* name, const std::function<bool(ScriptFileRef&)>& write);

// FNV-1a over game text, the ids of objects made while the game runs left out: each machine
// numbers those with its own id type.
uint32_t HashWithoutRuntimeIds(std::string_view text);
