/*
 * Turns blocks of a scenario or saved game into live state, and the interface state back into a
 * script tree. The top-level reader hands over once the section's opening brace has been read, and
 * each block reader goes on from the first assignment inside. Countries and provinces pass the
 * rest of their block to Load on the object itself, while the interface and ledger blocks are
 * dispatched key by key here. Units must be registered before an interface block that lists them
 * in a group is read, since ids that cannot be found are dropped.
 */
#include "scenario/ScenarioSections.h"

#include <cstdlib>

#include "core/CountryTagLookup.h"
#include "core/GamePoint.h"
#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "scenario/LedgerSection.h"
#include "scenario/ScenarioReader.h"
#include "engine/Input.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "world/Map.h"
#include "world/MapPlayer.h"
#include "world/Province.h"

namespace {

// 1 with the block's next assignment read; 0 at its closing brace (consumed) or its cut.
int32_t NextAssignment(ScriptReader& reader) { return reader.NextInBlock(CutBlock::Keep); }

// Appends to whatever the group already holds. An id that FindObject cannot resolve is left out, a
// value that is not a block is passed over, and a key other than id is fatal.
int32_t ReadUnitGroup(ScriptReader& reader, List<TypedId>& group) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    if (reader.key.id != KW_id) reader.ReportParseError("not id field in unitlist");
    TypedId id;
    if (reader.value.id != TOK_OPEN_BRACE) return;
    id.Read(reader);
    if (FindObject(id)) group.AddTailId(id);
  });
}

}  // namespace

// The lowest index wins when several entries are 1. Null when no existing country has that
// controller, so callers must test the result.
Country* GetLocalPlayerCountry() {
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (CountryControllerTable[i] == 1 && CountryTable[i]) return CountryTable[i];
  return nullptr;
}

int32_t ReadCountryBlock(ScenarioReader& reader) {
  for (;;) {
    if (NextAssignment(reader) != 1) return 0;  // an empty block touches no country
    if (reader.key.id != KW_tag) reader.ReportParseError("tag HAS to be first in country");
    if (reader.value.id != TOK_NUMBER && reader.value.id != TOK_OPEN_BRACE) break;
  }
  const uint32_t index = CountryIndexOfTag(reader.value.text);
  // Index 0 counts as unknown too, so the table below is indexed only from 1 to kCountryCount - 1.
  if (index == 0 || index >= static_cast<uint32_t>(kCountryCount)) reader.ReportParseError("unknown tag");
  // A country that already exists is loaded over, not replaced, so a later file can change one
  // made earlier; `made` tells Load which case it has.
  const bool made = !CountryTable[index];
  Country* country = made ? CreateCountry(index) : CountryTable[index];
  if (!country) reader.ReportParseError("unknown tag");
  // Set before Load so that code given this reader can tell whose block it is in; ReadScenarioFile
  // clears it at the next entry.
  reader.currentCountry = country;
  country->Load(reader, made);
  SetShieldBitmap(country->shield_sprites, index);
  country->OnLoaded();
  return 0;
}

int32_t ReadProvinceBlock(ScenarioReader& reader) {
  if (NextAssignment(reader) != 1) return 0;
  if (reader.key.id != KW_id) reader.ReportParseError("id HAS to be first in province");
  if (reader.value.id != TOK_NUMBER) return 0;
  const int32_t id = std::atoi(reader.value.text);
  // Checked while still signed: -1 is caught here instead of becoming a huge index in the cast
  // below. 2607 is the last id accepted.
  if (id < 0 || id > 2607) reader.ReportParseError("illegal province id");
  Province* province = GetProvince(static_cast<uint32_t>(id));
  if (!province) {
    reader.SkipBlock();  // no map loaded: nothing to read into
    return 0;
  }
  province->Load(reader);
  return 0;
}

int32_t ReadInterfaceBlock(ScenarioReader& reader) {
  MapPlayer* player = GetMapPlayer();
  if (!player) {
    reader.SkipBlock();
    return 0;
  }
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const uint32_t key = reader.key.id;
    const bool block = reader.value.id == TOK_OPEN_BRACE;
    const int32_t number = std::atoi(reader.value.text);
    switch (key) {
      case KW_mouse: {
        // Starts from the present pointer position, so an entry without a block leaves it where it
        // was.
        GamePoint p{TheInputState.pointerX, TheInputState.pointerY};
        if (block) p.Read(reader);
        TheInputState.pointerX = p.x;
        TheInputState.pointerY = p.y;
        break;
      }
      case KW_map: {
        GamePoint p;
        if (block) p.Read(reader);
        if (TheMap) TheMap->ScrollTo(p.x, p.y);
        break;
      }
      case KW_mapmode: {
        Country* local = GetLocalPlayerCountry();
        // A saved mode 13 is opened as mode 0, other numbers pass unchanged. Country index 0 is
        // handed over when there is no local player.
        if (TheMap) TheMap->ApplyMapMode(number == 13 ? 0 : number, local ? static_cast<int32_t>(local->GetIndex()) : 0);
        break;
      }
      case KW_zoom:
        if (TheMap) TheMap->SetZoom(number);
        break;
      case KW_tutorial: player->SkipToStep(static_cast<uint32_t>(number)); break;
      default:
        // Relies on the group keywords having consecutive ids from group1 to group0: group1 gives
        // index 0, group3 gives index 2. WriteInterfaceBlock uses the same offset.
        if (key >= KW_group1 && key <= KW_group0) {
          if (block) ReadUnitGroup(reader, *player->GetUnitGroup(static_cast<int>(key - KW_group1)));
          break;
        }
        reader.ReportParseError("unknown interface data");
    }
  });
}

int32_t ReadEyrBlock(ScenarioReader& reader) {
  if (!GetMapPlayer()) {
    reader.SkipBlock();
    return 0;
  }
  // Without a ledger the blocks are passed over; the keys are checked all the same.
  const LedgerSectionHooks& ledger = GetLedgerSectionHooks();
  if (ledger.buildPages) ledger.buildPages();
  // Fail makes a block cut off by the end of the file return nonzero, which the check after the
  // loop depends on; the other sections use Keep and accept what was read.
  const int32_t r = reader.ReadBlock(CutBlock::Fail, [&] {
    const bool block = reader.value.id == TOK_OPEN_BRACE;
    switch (reader.key.id) {
      case KW_history:
        // The block has to be consumed even without a hook, or its contents would be taken for
        // page keys and end in the fatal error below.
        if (block && ledger.readHistory) ledger.readHistory(reader);
        else if (block) reader.SkipBlock();
        break;
      case KW_air:
      case KW_land:
      case KW_naval:
        if (block && ledger.readSeries) ledger.readSeries(reader);
        else if (block) reader.SkipBlock();
        break;
      default:
        reader.ReportParseError("unknown EYR page");
    }
  });
  // A file that ends inside the section is a broken save.
  if (r != 0) reader.ReportParseError("unexpected end of file in eyr");
  return 0;
}

// Builds a new tree and hands it to the caller. A key added here needs a case in
// ReadInterfaceBlock, where an unknown key is fatal when the save is loaded.
ScriptBlockNode* WriteInterfaceBlock() {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_mouse, GamePoint{TheInputState.pointerX, TheInputState.pointerY}.ToScriptNode()));
  GamePoint centre;
  int32_t mode = 0, zoom = 0;
  if (TheMap) {
    centre = GamePoint{TheMap->GetCentre().x, TheMap->GetCentre().y};
    mode = TheMap->GetMapMode();
    zoom = TheMap->GetZoom();
  }
  block->AddChild(new ScriptAssignmentNode(KW_map, centre.ToScriptNode()));
  block->AddChild(new ScriptAssignmentNode(KW_mapmode, new ScriptIntNode(mode)));
  block->AddChild(new ScriptAssignmentNode(KW_zoom, new ScriptIntNode(zoom)));
  MapPlayer* player = GetMapPlayer();
  // Left out of ordinary games, so that loading them does not call SkipToStep.
  if (IsTutorialGame() && player)
    block->AddChild(new ScriptAssignmentNode(KW_tutorial, new ScriptIntNode(static_cast<int32_t>(player->GetTutorialStep()))));
  for (int i = 0; i < MapPlayer::kUnitGroups; ++i) {
    auto* group = new ScriptBlockNode;
    if (player) {
      for (auto it = player->GetUnitGroup(i)->Begin(); it.IsValid();)
        group->AddChild(new ScriptAssignmentNode(KW_id, it.Next().Get().ToScriptNode()));
    }
    block->AddChild(new ScriptAssignmentNode(KW_group1 + static_cast<uint32_t>(i), group));
  }
  return block;
}
