/*
 * Moves a saved game from host to client, paced by acknowledgements. The sender optionally packs
 * the file, then announces its size; the receiver opens an archive and acknowledges, and each
 * acknowledgement makes the sender send one more block. The receiver unpacks or copies the
 * finished file before acknowledging the last block, and that acknowledgement completes the
 * sender. Messages name the client by slot number, which both sides use to pick out their own.
 * RequestFile has to come first, because Begin takes its file name from the chosen path.
 */
#include "shell/SavedGameTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/MessageDialog.h"
#include "engine/PriorityList.h"
#include "engine/WindowHost.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "net/NetSession.h"
#include "platform/FileSystem.h"
#include "shell/FrontEndManager.h"
#include "ui/GameScreen.h"

namespace {

constexpr int32_t kDialogDelay = 666;
constexpr char kBzipMagic[3] = {'B', 'Z', 'h'};

// A dialog the window host owns (it frees it when closed); none without a host to show it.
MessageDialog* OpenDialog(const char* key) {
  if (!GetWindowHost() || !Display::backBuffer) {
    SaveDebugLog("%s\n", GetText(key));
    return nullptr;
  }
  return new MessageDialog(GetText(key), kDialogDelay);
}

// The front end and the windows over it, shown before a long synchronous step.
void ShowNow() {
  if (!Display::backBuffer) return;
  for (int i = 0; i < 2; ++i) {
    if (TheFrontEndManager) TheFrontEndManager->Draw(0);
    if (AnimationList) AnimationList->DrawAll();
    if (TheGameScreen) TheGameScreen->Draw(GameScreen::kDrawWindows);
    Display::Present();
  }
}

bool EndsWithNoCase(const std::string& text, const char* tail) {
  const size_t n = std::strlen(tail);
  if (text.size() < n) return false;
  // The casts matter: tolower is undefined for negative char values, which accented letters can
  // have.
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) !=
        std::tolower(static_cast<unsigned char>(tail[i])))
      return false;
  return true;
}

int32_t OwnSlot() { return TheNetSession ? TheNetSession->ownSlot : -1; }

void SendSlotMessage(uint16_t type, int32_t slot) {
  auto* event = new IntValueEvent(type, kBroadcastId);
  event->Record().value = static_cast<uint32_t>(slot);
  ExecEventNetOnly(event);
}

bool HasBzipHeader(const std::string& path) {
  std::FILE* in = platform::OpenDataFile(path, "rb");
  if (!in) return false;
  char head[sizeof kBzipMagic] = {};
  // A file shorter than the three bytes counts as having no header.
  const bool whole = std::fread(head, 1, sizeof head, in) == sizeof head;
  std::fclose(in);
  return whole && std::memcmp(head, kBzipMagic, sizeof head) == 0;
}

bool CopyDataFile(const std::string& from, const std::string& to) {
  std::FILE* in = platform::OpenDataFile(from, "rb");
  if (!in) return false;
  std::FILE* out = platform::OpenDataFile(to, "wb");
  if (!out) {
    std::fclose(in);
    return false;
  }
  char block[4096];
  bool ok = true;
  for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;)
    if (std::fwrite(block, 1, n, out) != n) {
      ok = false;
      break;
    }
  // fread returns 0 both at the end and on an error; only ferror tells a complete copy from a
  // broken one.
  if (std::ferror(in)) ok = false;
  std::fclose(in);
  // Buffered bytes may be written only on closing, so a full disk can first show up here.
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

}  // namespace

// Accepts either slash and any letter case in the folder name. "Scenarios/save games/x" passes;
// "scenarios\a\..\b" and the bare folder do not.
bool IsScenarioPath(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '/', '\\');
  constexpr char kFolder[] = "scenarios\\";
  constexpr size_t kFolderLength = sizeof kFolder - 1;
  if (p.size() <= kFolderLength || p.find(':') != std::string::npos) return false;
  for (size_t i = 0; i < kFolderLength; ++i)
    if (std::tolower(static_cast<unsigned char>(p[i])) != kFolder[i]) return false;
  // Every component below it names something: no empty one, no "." or "..".
  size_t start = kFolderLength;
  // The bound includes size() so that a trailing backslash yields an empty last component and is
  // refused. After a normal last component, start is size() + 1 and the loop ends.
  while (start <= p.size()) {
    size_t end = p.find('\\', start);
    if (end == std::string::npos) end = p.size();
    const std::string part = p.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// ---------------------------------------------------------------------------------------

SavedGameSender::SavedGameSender(const char* basePath, uint32_t target, uint8_t compress)
    : compressed(compress), target(target) {
  const std::string base = basePath ? basePath : "";
  // The packed copy is made beside the mod folder's file when a mod is played.
  if (compress && !Compress(std::string(ModPrefix) + base)) compressed = 0;
  // Tests the member, not the parameter: when packing failed it was set to 0 and the plain file is
  // sent instead. The packed name already carries the mod prefix, the plain one does not.
  if (compressed) {
    file = platform::OpenDataFile(fileName, "rb");
  } else {
    fileName = base + ".kqg";
    file = OpenDataFile(fileName, "rb");
  }
  // The size is found by seeking to the end, so the position must go back to the start before any
  // block is read.
  if (file && std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    total = size > 0 ? static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(size), UINT32_MAX)) : 0;
    std::fseek(file, 0, SEEK_SET);
  } else {
    SaveDebugLog("Saved game transfer: %s does not open\n", fileName.c_str());
  }
  // Goes out even if the file did not open, then with a total of 0. Each client compares player
  // with its own slot.
  auto* init = new InitPacketEvent(CKQEVT_INIT_PACKET, kBroadcastId);
  init->Record().player = target;
  init->Record().fileSize = total;
  ExecEventNetOnly(init);
}

SavedGameSender::~SavedGameSender() { CloseFile(); }

void SavedGameSender::CloseFile() {
  if (file) std::fclose(file);
  file = nullptr;
}

// Sets fileName only on success; on failure the constructor chooses the plain name.
bool SavedGameSender::Compress(const std::string& source) {
  MessageDialog* wait = OpenDialog("BZIP_COMPRESSING_FILE_WAIT");
  ShowNow();
  const bool ok = bzip.Load() && bzip.CompressFile(source.c_str(), false);
  if (wait) {
    // Taken out of the host before the delete, which would otherwise leave the host with a
    // dangling pointer.
    if (WindowHost* host = GetWindowHost()) host->RemoveWindow(wait);
    delete wait;
  }
  if (ok) {
    fileName = source + ".bz2";
    return true;
  }
  OpenDialog("BZIP_COMPRESSION_FAILED");
  return false;
}

// One acknowledgement yields one block. For 5000 bytes the first three bring 2048, 2048 and 904,
// and the fourth finds sent equal to total and returns 1.
int SavedGameSender::HandleEvent(CKQEvent* event) {
  if (event->GetType() != CKQEVT_PACKET_RECIVED) return 0;
  if (reinterpret_cast<const IntValuePayload*>(event->GetPayload())->value != target) return 0;
  if (sent >= total) {
    CloseFile();
    PostEventLocal(new SimpleEvent(CKQEVT_UPDATE_PLAYERS, kBroadcastId));
    return 1;
  }
  const uint32_t n = std::min(kBlockSize, total - sent);
  auto* block = new PacketEvent(CKQEVT_PACKET, kBroadcastId);
  PacketPayload& record = block->Record();
  if (!file || std::fread(record.data, 1, n, file) != n)
    SaveDebugLog("Saved game transfer: %s ended before %u bytes\n", fileName.c_str(), total);
  sent += n;
  // The last block is read: nothing more is needed of the file.
  if (sent >= total) CloseFile();
  record.player = target;
  record.dataLength = n;
  const uint32_t player =
      TheNetSession && target < static_cast<uint32_t>(NetSession::kMaxPlayers) ? TheNetSession->slots[target].dpid : 0;
  NetworkEvent message(*block);
  NetSendEventTo(&message, player);
  // The block was never posted, so it is freed here, after the send that uses it.
  delete block;
  return 3;
}

// ---------------------------------------------------------------------------------------

SavedGameReceiver::~SavedGameReceiver() { Close(); }

bool SavedGameReceiver::RequestFile(const char* announced, size_t fieldSize) {
  // The terminator must lie inside the field, or building the string below would read past it.
  if (!announced || !std::memchr(announced, '\0', fieldSize)) return false;
  const std::string name(announced);
  if (!IsScenarioPath(name) || !TheFrontEndManager || !TheNetSession) {
    SaveDebugLog("Saved game transfer: %s is no file of the scenarios folder\n", name.c_str());
    return false;
  }
  const std::string chosen = name + ".kqg";
  // Equality is refused too, as the copy needs one more byte for the terminator.
  if (chosen.size() >= sizeof TheFrontEndManager->chosenPath) return false;
  // The receiver takes its file name from the chosen path: set before the host can answer.
  std::memcpy(TheFrontEndManager->chosenPath, chosen.c_str(), chosen.size() + 1);
  SendSlotMessage(CKQEVT_I_WANT_SCENARIO, TheNetSession->ownSlot);
  return true;
}

int SavedGameReceiver::HandleEvent(CKQEvent* event) {
  const uint16_t type = event->GetType();
  if (type != CKQEVT_INIT_PACKET && type != CKQEVT_PACKET) return 0;
  const int32_t own = OwnSlot();
  if (type == CKQEVT_INIT_PACKET) {
    const auto& record = *reinterpret_cast<const InitPacketPayload*>(event->GetPayload());
    if (own >= 0 && record.player == static_cast<uint32_t>(own)) Begin(record.fileSize);
    return 3;
  }
  const auto& record = *reinterpret_cast<const PacketPayload*>(event->GetPayload());
  // Messages for other clients also return 3, but cause no write and no answer.
  if (own < 0 || record.player != static_cast<uint32_t>(own)) return 3;
  const uint32_t n = record.dataLength;
  // A null file rejects blocks before Begin or after Finish. The subtraction cannot wrap, because
  // this same test keeps received at or below total. A dropped block is not acknowledged.
  if (!file || n == 0 || n > sizeof record.data || n > total - received) {
    SaveDebugLog("Saved game transfer: a block of %u bytes dropped (%u of %u received)\n", n, received, total);
    return 3;
  }
  TakeBlock(record.data, n);
  return 3;
}

void SavedGameReceiver::Begin(uint32_t size) {
  // A new announcement ends a running transfer first and removes its partial archive.
  Close();
  std::string path = TheFrontEndManager ? TheFrontEndManager->chosenPath : "";
  // The extension is stripped because basePath serves both the .bz2 archive and the .kqg result.
  if (EndsWithNoCase(path, ".kqg")) path.resize(path.size() - 4);
  // A refusal sends no acknowledgement, so the host sends no block.
  if (!IsScenarioPath(path) || size > maxFileSize) {
    SaveDebugLog("Saved game transfer refused: \"%s\", %u bytes\n", path.c_str(), size);
    return;
  }
  // The same relative path as on the host, outside any mod folder, as the unpacking reads it.
  file = platform::OpenDataFile(path + ".bz2", "wb");
  if (!file) {
    SaveDebugLog("Saved game transfer: %s.bz2 cannot be written\n", path.c_str());
    return;
  }
  basePath = path;
  total = size;
  received = 0;
  outcome = Outcome::None;
  // The request is used up: another announcement without a new RequestFile finds an empty path and
  // is refused above.
  if (TheFrontEndManager) TheFrontEndManager->chosenPath[0] = '\0';
  // An empty file is whole at once: no block will come to end it.
  if (total == 0) Finish();
  Acknowledge();
}

void SavedGameReceiver::TakeBlock(const uint8_t* data, uint32_t n) {
  if (std::fwrite(data, 1, n, file) != n) SaveDebugLog("Saved game transfer: writing %s.bz2 failed\n", basePath.c_str());
  received += n;
  // Finishing comes before the acknowledgement, so the host hears of the last block only when the
  // unpacking attempt is over.
  if (received == total) Finish();
  Acknowledge();
}

void SavedGameReceiver::Finish() {
  // Closing flushes the archive so it can be read back by name. The null pointer then makes Close
  // leave the finished file alone.
  std::fclose(file);
  file = nullptr;
  const std::string archive = basePath + ".bz2";
  // An empty transfer also comes this way: it has no header, so an empty .kqg is made and the
  // outcome is KeptPlain.
  if (!HasBzipHeader(archive)) {
    // The host could not pack it and sent the file as it is.
    outcome = CopyDataFile(archive, basePath + ".kqg") ? Outcome::KeptPlain : Outcome::Failed;
    // The archive goes only after a successful copy, since until then it is the sole copy
    // received.
    if (outcome == Outcome::KeptPlain) platform::RemoveDataFile(archive);
  } else if (bzip.Load() && bzip.DecompressFile(basePath.c_str(), maxFileSize)) {
    outcome = Outcome::Unpacked;
  } else {
    outcome = Outcome::Failed;
  }
  if (outcome == Outcome::Failed) OpenDialog("BZIP_DECOMPRESSION_FAILED");
  basePath.clear();
}

void SavedGameReceiver::Acknowledge() const { SendSlotMessage(CKQEVT_PACKET_RECIVED, OwnSlot()); }

// An open file is what marks a running transfer. It is closed before the removal because some
// systems refuse to delete an open file, and basePath is cleared last because the removal needs
// it.
void SavedGameReceiver::Close() {
  if (!file) return;
  std::fclose(file);
  file = nullptr;
  platform::RemoveDataFile(basePath + ".bz2");
  basePath.clear();
}
