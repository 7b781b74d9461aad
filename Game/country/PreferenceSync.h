#pragma once
// The computer opponent's preferences held the same on every machine. Only the machine with
// authority reads the ai files, but rules that run everywhere read the preferences (a
// division's loss value, the upgrade permissions), so it sends what it read as text: once the
// players are in, each country's whole block; in a started game, each file's text. Every
// machine, itself included, reads that text at the same point of the game.
#include <cstdint>
#include <string>
#include <string_view>

class AIPreferences;
class CKQEvent;
class Country;

class PreferenceSync {
 public:
  // Most parts one text may come in.
  static constexpr uint16_t kMaxParts = 64;

  // The block as a saved game holds it, `ai = { ... }`, with the upgrade block inside it.
  static std::string BlockText(const AIPreferences& preferences);
  // The machine with authority, before the game starts: every machine resets each country's
  // preferences and reads its block.
  static void ShareAllBlocks();
  // The machine with authority, in a started game: every machine reads the file's keys on top
  // of what the country holds, then passes on its upgrade permissions when asked.
  static void ShareFileText(const Country& country, std::string_view text, bool upgrades);
  // A part of a text, here or from another machine: checked and gathered; the last part
  // has the whole text read. A bad part is dropped and logged, and so is what came before it.
  static void Receive(Country& country, const CKQEvent& event);
  // The preferences' upgrade permissions to the country, type by type; also to the other
  // machines when `send`.
  static void PassUpgradePermissions(Country& country, bool send);

 private:
  static void Post(const Country& country, std::string_view text, bool whole, bool upgrades);
  static void Apply(Country& country, std::string_view text, bool whole, bool upgrades);
};
