#include "ui/diplomacy/PeacePopup.h"

#include <algorithm>
#include <vector>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/SoundInterface.h"
#include "rules/Peace.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/DiploPopupKinds.h"
#include "world/Province.h"

namespace {

constexpr const char* kTermsFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kTermsWidth = 288;
constexpr int32_t kTermsRow = 5;

Peace* FindPeace(const TypedId& id) { return id.IsNull() ? nullptr : dynamic_cast<Peace*>(FindObject(id)); }

const char* CountryName(uint32_t index) {
  const Country* c = index < static_cast<uint32_t>(kCountryCount) ? CountryTable[index] : nullptr;
  return c ? c->GetName() : "";
}

// A language text used as a format of the given arguments; shown as it stands when it does
// not take them.
std::string Checked(const char* key, std::initializer_list<FormatArg> args) {
  // The text is tested against the arguments before use, since a language entry with the wrong
  // placeholders would otherwise be formatted with arguments it does not match.
  const char* text = GetText(key);
  if (!IsFormatForArgs(text, args)) {
    SaveDebugLog("Peace pop-up: %s does not fit its arguments\n", key);
    return text;
  }
  return FormatCheckedArgs(text, args);
}

}  // namespace

std::string FormatPeaceTerms(const Peace& peace, uint32_t proposer, uint32_t player) {
  // Kept transfers are gathered before joining, so a skipped entry leaves no stray joiner: of
  // three entries with a bad second one, the text is the first, INVAND, the third.
  std::vector<std::string> transfers;
  const uint32_t count = std::min(peace.provinceCount, Peace::kMaxProvinces);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t id = peace.provinces[i], owner = peace.newOwners[i];
    if (id == 0 || id >= kProvinceCount || owner >= static_cast<uint32_t>(kCountryCount)) continue;
    const Province* province = GetProvince(id);
    transfers.push_back(Checked("PEACETERM_PROV2", {province ? province->GetName() : "", CountryName(owner)}));
  }
  std::string text;
  for (size_t i = 0; i < transfers.size(); ++i) {
    text += transfers[i];
    if (i + 1 < transfers.size()) text += GetText("INVAND");
  }
  if (!transfers.empty()) text += ". ";
  if (peace.access) text += GetText("PEACE_ACCESS");
  if (peace.puppet) text += GetText("PEACE_PUPPET");
  if (peace.disarm) text += GetText("PEACE_DISARM");
  text += "\n(";
  text += Checked(peace.seperateFrom ? "PONATION" : "POLEADER", {CountryName(proposer)});
  text += " / ";
  text += Checked(peace.seperateTo ? "PONATION" : "POLEADER", {CountryName(player)});
  text += ")";
  return text;
}

PeacePopup::PeacePopup(LocalPlayer* player, const TypedId& offerId, uint32_t proposingCountry)
    : DiploPopup(kPeaceProposalType, player), offer(offerId), proposer(proposingCountry) {
  PlaySoundEffect(kProposalSound);
  // Enter never ends a war.
  acceptButton->hotkey = -1;
  const Peace* peace = FindPeace(offer);
  if (!peace) return;
  SetProposalRows(proposer, "ANSWERPEACE1", "ANSWERPEACE2");
  if (peace->worth == 0) {
    SetRowText(4, GetText("ANSWERPEACEOFF"));
    SetRowText(kTermsRow, GetText("ANSWERPEACEWHI"));
  } else {
    SetRowText(4, GetText(peace->demanding == 1 ? "ANSWERPEACEDEM" : "ANSWERPEACEOFF"));
    ReplaceRow(kTermsRow, GetFont(kTermsFont), RgbTo16(255, 255, 255), kTermsWidth);
    SetRowText(kTermsRow, FormatPeaceTerms(*peace, proposer, player ? player->GetCountry()->GetIndex() : 0));
  }
  ShowFor(proposer, 7);
}

void PeacePopup::Accept() {
  if (playerCountry && InPlay(proposer)) playerCountry->GetCountry()->PostAcceptPeaceRequest(proposer, offer);
}

void PeacePopup::Decline() {
  if (playerCountry && InPlay(proposer)) playerCountry->GetCountry()->PostDeclinePeaceRequest(proposer, offer);
}

const char* PeacePopup::GetRollOverText() {
  return RollOverFor("PEACE_ROLL", proposer);
}

bool PeacePopup::IsStillValid() {
  return FindPeace(offer) && InPlay(proposer) && playerCountry && playerCountry->GetCountry()->relations.IsAtWarWith(proposer);
}
