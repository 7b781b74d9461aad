#include "MessageTexts.h"

#include <cctype>
#include <map>
#include <set>

#include "Bitmap.h"
#include "world/PlayerMessage.h"

namespace sample {

namespace {

// Titles of the messages a player meets first; the rest are named after their keys.
const std::map<std::string, std::string>& Titles() {
  static const std::map<std::string, std::string> titles = {
      {"TUTORIAL", "Tutorial"},          {"EVENTOTHER", "News"},            {"EVENTOTHERS", "News"},
      {"BFIN", "Building finished"},     {"BPFIN", "Unit ready"},           {"PFIN", "Project finished"},
      {"CFIN", "Construction finished"}, {"UFIN", "Upgrade finished"},      {"TECHFINISHED", "Research complete"},
      {"GAINTECH", "Technology gained"}, {"REMOVETECH", "Technology lost"}, {"DECLWAR", "War!"},
      {"DECLWAROTHER", "War declared"},  {"JOINWAROTHER", "War widens"},    {"PEACEACCEPT", "Peace"},
      {"REVOLT", "Revolt"},              {"LBWIN", "Victory"},              {"LBLOSS", "Defeat"},
      {"NBWIN", "Naval victory"},        {"NBLOSS", "Naval defeat"},        {"CONVOYLOSST", "Convoy lost"},
      {"CONVOYLOSS", "Convoy sunk"},     {"LEADERDIES", "Commander fallen"}, {"NUKE", "Nuclear strike"},
      {"DIVDEPLOY", "Division deployed"}, {"PROVOWNOCC", "Province taken"},
      // The reports of other countries' caught agents, which a player meets from the first days.
      {"SPY3AS", "Agent caught"},        {"SPY3AF", "Agent caught"},        {"SPY3SMS", "Smear campaign"},
      {"SPY3SMF", "Smear campaign"},     {"SPY3PRODS", "Industry sabotaged"}, {"SPY3PRODF", "Sabotage foiled"},
      {"SPY3MASSS", "Propaganda"},       {"SPY3MASSF", "Propaganda"},       {"SPY3BLUES", "Blueprints stolen"},
      {"SPY3BLUEF", "Theft foiled"},     {"SPY3DTES", "Research disrupted"}, {"SPY3DTEF", "Research guarded"},
      {"SPY3DNUCS", "Nuclear sabotage"}, {"SPY3DNUCF", "Nuclear sabotage"}, {"SPY3ASS", "Assassination"},
      {"SPY3ASF", "Assassination foiled"}, {"SPY3COUS", "Counter-espionage"}, {"SPY3COUF", "Counter-espionage"},
      {"SPY3FPS", "Partisans raised"},   {"SPY3FPF", "Partisans foiled"},
  };
  return titles;
}

// The first row and the log line of the messages worded as sentences; the others list their
// arguments after the title.
struct Wording {
  const char* row;
  const char* log;
};
const std::map<std::string, Wording>& Wordings() {
  static const std::map<std::string, Wording> wordings = {
      {"TECHFINISHED", {"%t, the research of %s is complete. Our thanks go to %s.", "Research of %s completed by %s"}},
      // The third text, where the division came from ("DIVFROM"), is empty for one from the pool.
      {"DIVDEPLOY", {"%t, %s has joined %s%s.", "%s joined %s%s"}},
  };
  return wordings;
}

std::string TitleOf(const std::string& key) {
  if (auto it = Titles().find(key); it != Titles().end()) return it->second;
  std::string title = "Report " + key;
  for (size_t i = 7; i < title.size(); ++i)
    title[i] = title[i] == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
  return title;
}

// n placeholders, each after its label.
std::string Placeholders(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? ", %s" : "%s");
  return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> MessageTexts() {
  std::vector<std::pair<std::string, std::string>> texts = {
      {"MESS_MASTERCALL1", "Sir"},        {"MESS_MASTERCALL2", "Colonel"}, {"MESS_MASTERCALL3", "General"},
      {"MESS_MASTERCALL4", "Marshal"},    {"MESS_MASTERCALL5", "Excellency"},
      {"MESS_MASTERCALL6", "Supreme Commander"},
  };
  std::set<std::string> done;
  for (int32_t type = 0; type < kMessageTypeCount; ++type) {
    const MessageTypeInfo& info = GetMessageTypeInfo(type);
    const std::string key = info.key;
    if (!done.insert(key).second) continue;
    // Types that share a key share its texts: they take the arguments of the one raised with
    // them (the game raises that one).
    MessageFormShape shape = GetMessageFormShape(info.form);
    for (int32_t other = type + 1; other < kMessageTypeCount && shape.texts == 0; ++other)
      if (key == GetMessageTypeInfo(other).key) shape = GetMessageFormShape(GetMessageTypeInfo(other).form);
    const std::string title = TitleOf(key);
    const int rowArgs = shape.texts > 0 ? shape.texts - 1 : 0;
    const int logArgs = shape.logHeader ? shape.texts : rowArgs;
    // The header argument follows the title; the rows take the others, the form of address first.
    texts.emplace_back(key + "_HEADER", shape.texts > 0 ? title + " %s" : title);
    const auto worded = Wordings().find(key);
    if (worded != Wordings().end())
      texts.emplace_back(key + "_1", worded->second.row);
    else
      texts.emplace_back(key + "_1", rowArgs > 0 ? "%t, " + Placeholders(rowArgs) + "." : "%t, we have news.");
    for (int row = 2; row <= 6; ++row) texts.emplace_back(key + "_" + std::to_string(row), "");
    if (worded != Wordings().end())
      texts.emplace_back(key + "_LOG", worded->second.log);
    else
      texts.emplace_back(key + "_LOG", logArgs > 0 ? title + ": " + Placeholders(logArgs) : title);
    texts.emplace_back(key + "_BTN1", "OK");
    texts.emplace_back(key + "_BTN2", info.group == 1 ? "Go there" : info.group == 2 ? "Show" : "");
    texts.emplace_back(key + "_SETUP", title);
  }
  // The questions: quitting by the kind of game, and the host gone.
  const std::pair<const char*, const char*> questions[] = {
      {"QUIT", "Leave the game?"},
      {"QUITCLIENT", "Leave the multiplayer game?"},
      {"QUITHOST", "End the multiplayer game for every player?"},
      {"HOST_DROP_MSG_CLIENT", "The host has left the game."},
  };
  for (const auto& [key, header] : questions) {
    const std::string k = key;
    texts.emplace_back(k + "_HEADER", header);
    texts.emplace_back(k + "_1", k == "HOST_DROP_MSG_CLIENT" ? "Leave the game now?" : "Unsaved progress is lost.");
    for (int row = 2; row <= 6; ++row) texts.emplace_back(k + "_" + std::to_string(row), "");
    texts.emplace_back(k + "_BTN1", "Yes");
    texts.emplace_back(k + "_BTN2", "No");
  }
  return texts;
}

void WriteMessagePictures(DataFolder& out) {
  // Four frames side by side (normal, highlighted, pressed, disabled), an arrow on each.
  constexpr int kSize = 16;
  for (const bool down : {true, false}) {
    Canvas c(4 * kSize, kSize, {0, 0, 0});
    for (int f = 0; f < 4; ++f) {
      const Rgb face = f == 1 ? Rgb{110, 130, 150} : f == 2 ? Rgb{50, 60, 70} : f == 3 ? Rgb{90, 90, 90}
                                                                                      : Rgb{70, 84, 96};
      c.Bevel(f * kSize, 0, kSize, kSize, face, f == 2);
      const double x0 = f * kSize + 4, x1 = f * kSize + 12, xm = f * kSize + 8;
      if (down)
        c.FillTriangle(x0, 5, x1, 5, xm, 11, {208, 232, 248});
      else
        c.FillTriangle(x0, 11, x1, 11, xm, 5, {208, 232, 248});
    }
    out.Write(down ? "gfx\\interface\\button_historylog_min.bmp" : "gfx\\interface\\button_historylog_max.bmp",
              EncodeBmp24(c));
  }
}

}  // namespace sample
