#pragma once
// The way from the main menu's multiplayer button to a game: the connection screen (3)
// takes the player's name and the kind of connection, the game choice screen (4) lists the
// games on the local network, the address screen (5) finds a game at a typed address.
// Hosting leads to the host set-up screen (7), joining to the client set-up screen (6).
#include <cstdint>
#include <memory>

#include "shell/FrontEndScreen.h"

class Button;
class Drawable;
class DropDown;
class TextInput;
struct SessionDescription;

inline constexpr int32_t kConnectionScreenId = 3;
inline constexpr int32_t kGameChoiceScreenId = 4;
inline constexpr int32_t kAddressScreenId = 5;
inline constexpr int32_t kClientSetupScreenId = 6;
inline constexpr int32_t kHostSetupScreenId = 7;

// True when a found session has this installation's data sum and version word.
bool IsOwnVersion(const SessionDescription& session);
// A fresh session object with the providers known; the old one is closed first.
void RebuildNetwork();
// Looks for a game at the connection's address: at most 101 rounds, each an enumeration and
// a wait of 100 ms; true once one answered.
bool SearchForSession();

class ConnectionScreen : public FrontEndScreen {
 public:
  enum ButtonIndex { kIpx, kLobby, kTcpIp, kBack, kButtonCount };

  explicit ConnectionScreen(const char* backgroundPath);
  ~ConnectionScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kConnectionScreenId; }
  int32_t GetNextScreen() override { return static_cast<int32_t>(nextScreen); }

  std::unique_ptr<Button> buttons[kButtonCount];
  std::unique_ptr<Drawable> nameBox;
  std::unique_ptr<TextInput> nameInput;
  uint32_t nextScreen = 0;
  // The name as last taken from the input; the manager stores it when the screen finishes.
  char playerName[64] = {};

 private:
  void TakeName();
};

class GameChoiceScreen : public FrontEndScreen {
 public:
  enum ButtonIndex { kHost, kJoin, kBack, kButtonCount };

  explicit GameChoiceScreen(const char* backgroundPath);
  ~GameChoiceScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kGameChoiceScreenId; }
  int32_t GetNextScreen() override { return static_cast<int32_t>(nextScreen); }

  // A game of this installation, selectable, its value the session's index.
  void AddGame(const char* name, int32_t sessionIndex);
  // A game of other data files: grey, not selectable.
  void AddForeignGame(const char* name);

  std::unique_ptr<Button> buttons[kButtonCount];
  std::unique_ptr<Drawable> gameBox;
  uint32_t nextScreen = 0;
  std::unique_ptr<DropDown> gameList;

 private:
  // Lists the sessions the enumeration has stored so far.
  void ListFoundGames();
};

class AddressScreen : public FrontEndScreen {
 public:
  enum ButtonIndex { kHost, kJoin, kBack, kButtonCount };
  // Rounds of the search for a game at the address, and the wait of one round.
  static constexpr int kSearchRounds = 101;
  static constexpr int kSearchWaitMs = 100;

  explicit AddressScreen(const char* backgroundPath);
  ~AddressScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kAddressScreenId; }
  int32_t GetNextScreen() override { return static_cast<int32_t>(nextScreen); }

  // The wait between two rounds of the search; tests put a clock of their own in.
  using SearchWait = void (*)(int milliseconds);
  static void SetSearchWait(SearchWait wait);

  std::unique_ptr<Button> buttons[kButtonCount];
  std::unique_ptr<Drawable> addressBox;
  std::unique_ptr<TextInput> addressInput;
  uint32_t nextScreen = 0;

 private:
  void KeepAddress();
  int Host();
  int Join();
};
