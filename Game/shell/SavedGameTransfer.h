#pragma once
// Sends a saved game from the host to a client that lacks it: compressed on the host, in
// blocks of at most 2048 bytes, one block in flight per client, each acknowledged, and
// unpacked on the client into the same relative path. The host keeps one sender per client
// that asked; the client keeps one receiver.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/BzipLibrary.h"

class CKQEvent;
class MessageDialog;

// The largest saved game a client takes, packed or unpacked: a larger one is dropped.
inline constexpr uint64_t kMaxTransferredFile = uint64_t{256} << 20;

class SavedGameSender {
 public:
  static constexpr uint32_t kBlockSize = 2048;

  // Prepares base + ".kqg" (or, with compress, its packed copy base + ".bz2") and tells
  // every player the size it will send to the client of slot target.
  SavedGameSender(const char* basePath, uint32_t target, uint8_t compress);
  virtual ~SavedGameSender();
  SavedGameSender(const SavedGameSender&) = delete;
  SavedGameSender& operator=(const SavedGameSender&) = delete;

  // 0 not for this sender, 1 the transfer is complete, 3 handled (the next block sent).
  virtual int HandleEvent(CKQEvent* event);

  uint32_t total = 0;
  uint32_t sent = 0;
  BzipLibrary bzip;
  std::string fileName;
  uint8_t compressed = 0;
  uint32_t target = 0;
  std::FILE* file = nullptr;

 private:
  bool Compress(const std::string& source);
  void CloseFile();
};

class SavedGameReceiver {
 public:
  SavedGameReceiver() = default;
  virtual ~SavedGameReceiver();
  SavedGameReceiver(const SavedGameReceiver&) = delete;
  SavedGameReceiver& operator=(const SavedGameReceiver&) = delete;

  // The client lacks the announced file (a path without extension, as the scenario message
  // names it): the front end's chosen path becomes it with ".kqg", then the host is asked
  // for it. False, and nothing asked, for a name not ended inside its field or leaving the
  // scenarios folder.
  static bool RequestFile(const char* announced, size_t fieldSize);

  // 3 for the transfer's messages (answered when they concern this machine), else 0.
  virtual int HandleEvent(CKQEvent* event);
  // Ends a transfer that is running: the partial file is removed; the library is released.
  void Close();

  uint32_t total = 0;
  uint32_t received = 0;
  BzipLibrary bzip;
  std::FILE* file = nullptr;
  // The file being received, without extension; empty outside a transfer.
  std::string basePath;
  // The most a file may unpack to (tests lower it).
  uint64_t maxFileSize = kMaxTransferredFile;
  // How the last transfer ended: unpacked, kept as it came, or not usable.
  enum class Outcome { None, Unpacked, KeptPlain, Failed };
  Outcome outcome = Outcome::None;

 private:
  void Begin(uint32_t size);
  void TakeBlock(const uint8_t* data, uint32_t n);
  void Finish();
  void Acknowledge() const;
};

// True for a data path that stays under the scenarios folder: relative, no "..", no drive.
bool IsScenarioPath(const std::string& path);
