#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ai/AIPreferences.h"
#include "core/DataPath.h"
#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "world/Province.h"

namespace {

// The countries that fall back to the major powers' preference file.
constexpr uint32_t kMajorDefaultAI[] = {1, 2, 3, 6, 7, 8, 10, 11, 12, 13, 44, 45, 46, 49, 52};

bool IsMajorDefaultAI(uint32_t index) {
  for (uint32_t i : kMajorDefaultAI)
    if (i == index) return true;
  return false;
}

// Reads a province list into `list`, then claims every province of it for the country: the
// last claimant in file order owns or controls it. 0, or -2 on an id no province has.
int32_t ReadProvinceList(ScriptReader& reader, Country& country, List<uint32_t>& list, uint32_t key) {
  List<int32_t> ids;
  if (reader.ReadIntList(ids) != 0)
    reader.ReportParseError(key == KW_ownedprovinces        ? "country.ownedprovinces"
                            : key == KW_controlledprovinces ? "country.controlledprovinces"
                                                            : "country.nationalprovinces");
  for (auto it = ids.Begin(); it.IsValid();) {
    const int32_t id = it.Next().Get();
    if (id < 1 || id > 2607) {
      char text[64];
      std::snprintf(text, sizeof text, "Illegal province ID  %d", id);
      reader.ReportParseError(text);
      return -2;
    }
    if (!list.Contains(static_cast<uint32_t>(id))) list.AddTail(static_cast<uint32_t>(id));
    Province* province = GetProvince(static_cast<uint32_t>(id));
    if (!province || key == KW_nationalprovinces) continue;
    if (key == KW_ownedprovinces) {
      if (province->owner && province->owner != &country)
        ReportCriticalError("%s (%d) is already owned by %s when %s wants it.", province->GetName(), id,
                            province->owner->GetName(), country.GetName());
      province->ChangeOwner(&country, 0);
    } else {
      if (province->controller && province->controller != &country)
        ReportCriticalError("%s (%d) is already controlled by %s when %s wants it.", province->GetName(), id,
                            province->controller->GetName(), country.GetName());
      province->SetController(&country, 0);
    }
  }
  return 0;
}

ScriptBlockNode* ProvinceListNode(const List<uint32_t>& list) {
  auto* block = new ScriptBlockNode;
  for (const ListNode<uint32_t>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) block->AddChild(new ScriptIntNode(static_cast<int32_t>(n->value)));
  return block;
}

bool AIFileExists(const char* name) {
  char path[300];
  std::snprintf(path, sizeof path, "ai\\%s", name);
  return DataFileExists(path);
}

}  // namespace

int32_t Country::Load(ScriptReader& reader) {
  bool hadAI = false;
  for (;;) {
    int32_t r = reader.ReadAssignment();
    if (r != 1) {
      int32_t end = reader.EndOfBlock(r);
      if (end == 1) continue;  // a key without '=' is passed over
      if (end == -1) return 0;  // a cut block: the file's reading ends with it
      break;
    }
    const Token& value = reader.value;
    switch (reader.key.id) {
      case KW_ai:
        if (value.id == TOK_OPEN_BRACE) {
          ai_file[0] = '\0';
          ai_preferences->Read(reader);
        } else if (value.id == TOK_NAME) {
          LoadAIFile(value.text);
        } else {
          reader.ReportParseError("No filename");
        }
        hadAI = true;
        break;
      case KW_capital: capital = static_cast<uint32_t>(std::atoi(value.text)); break;
      case KW_belligerence: belligerence = static_cast<float>(std::atof(value.text)); break;
      case KW_dissent: dissent = static_cast<float>(std::atof(value.text)); break;
      case KW_war:
        if (value.id == TOK_OPEN_BRACE && Date::Load(war_date, reader) != 0) return 0;
        break;
      case KW_lastpeace:
        if (value.id == TOK_OPEN_BRACE && Date::Load(lastpeace, reader) != 0) return 0;
        break;
      case KW_diplomacy:
        if (value.id == TOK_OPEN_BRACE && relations.Load(reader) != 0) return 0;
        break;
      case KW_ownedprovinces:
      case KW_controlledprovinces:
      case KW_nationalprovinces: {
        List<uint32_t>& list = reader.key.id == KW_ownedprovinces        ? owned_provinces
                               : reader.key.id == KW_controlledprovinces ? controlled_provinces
                                                                         : national_provinces;
        if (value.id == TOK_OPEN_BRACE && ReadProvinceList(reader, *this, list, reader.key.id) != 0) return -2;
        break;
      }
      case KW_landunit:
      case KW_navalunit:
      case KW_airunit: {
        if (value.id != TOK_OPEN_BRACE) reader.ReportParseError("No Left curly");
        Unit* unit = reader.key.id == KW_landunit    ? static_cast<Unit*>(new LandUnit(kNullId, this))
                     : reader.key.id == KW_navalunit ? static_cast<Unit*>(new NavalUnit(kNullId, this))
                                                     : static_cast<Unit*>(new AirUnit(kNullId, this));
        unit->SetOwner(this);
        unit->Load(reader);  // ends by placing the unit at its location
        units.AddTail(unit);
        break;
      }
      default:
        reader.ReportParseError("Country : Unexpected field");
    }
  }
  // The record carries no leaders of its own: they come from the country's leaders file.
  LoadLeadersFile(reader);
  if (!hadAI) ChooseAIFile();
  return 0;
}

ScriptBlockNode* Country::ToScriptNode() const {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_tag, new ScriptIdNode(typedId)));
  block->AddChild(new ScriptAssignmentNode(KW_ai, ai_preferences->Write()));
  block->AddChild(new ScriptAssignmentNode(KW_capital, new ScriptIntNode(static_cast<int32_t>(capital))));
  block->AddChild(new ScriptAssignmentNode(KW_belligerence, new ScriptFloatNode(belligerence)));
  block->AddChild(new ScriptAssignmentNode(KW_dissent, new ScriptFloatNode(dissent)));
  block->AddChild(new ScriptAssignmentNode(KW_war, Date::Save(war_date)));
  block->AddChild(new ScriptAssignmentNode(KW_lastpeace, Date::Save(lastpeace)));
  block->AddChild(new ScriptAssignmentNode(KW_diplomacy, relations.Save()));
  block->AddChild(new ScriptAssignmentNode(KW_ownedprovinces, ProvinceListNode(owned_provinces)));
  block->AddChild(new ScriptAssignmentNode(KW_controlledprovinces, ProvinceListNode(controlled_provinces)));
  block->AddChild(new ScriptAssignmentNode(KW_nationalprovinces, ProvinceListNode(national_provinces)));
  // Carried units are written inside their carrier's block.
  List<const Unit*> carried;
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    const Unit* u = n->value;
    if (const auto* fleet = dynamic_cast<const NavalUnit*>(u))
      for (const ListNode<Unit*>* c = fleet->carried.GetHead(); c; c = c->next)
        if (!c->deleted && c->value) carried.AddTail(c->value);
    if (const auto* group = dynamic_cast<const AirUnit*>(u))
      for (const ListNode<Unit*>* c = group->carried.GetHead(); c; c = c->next)
        if (!c->deleted && c->value) carried.AddTail(c->value);
  }
  auto isCarried = [&carried](const Unit* u) {
    for (const ListNode<const Unit*>* c = carried.GetHead(); c; c = c->next)
      if (!c->deleted && c->value == u) return true;
    return false;
  };
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value || isCarried(n->value)) continue;
    const Unit* u = n->value;
    const uint32_t key = u->IsNaval() ? KW_navalunit : u->IsAir() ? KW_airunit : KW_landunit;
    block->AddChild(new ScriptAssignmentNode(key, u->Save()));
  }
  return block;
}

void Country::LoadAIFile(const char* name) {
  if (!IsAuthority()) return;
  if (!name || !*name) {
    ChooseAIFile();
    return;
  }
  std::snprintf(ai_file, sizeof ai_file, "%s", name);
  char path[300];
  std::snprintf(path, sizeof path, "ai\\%s", ai_file);
  if (!DataFileExists(path)) {
    ReportCriticalError("Can't open 'ai\\%s'", ai_file);
    return;
  }
  ScriptFile file(path, "r");
  ScriptReader reader(&file);
  ai_preferences->Read(reader);
  // PENDING(ai): a computer-run country of a started game passes its upgrade permissions
  // and updates its air order of battle here.
}

void Country::ChooseAIFile() {
  if (!IsAuthority()) return;
  char name[sizeof tag + 16];
  const int year = GetGameDate().year;
  for (int k = 0; k < 10; ++k) {
    std::snprintf(name, sizeof name, "%s_%d.ai", tag, year - k);
    if (AIFileExists(name)) return LoadAIFile(name);
  }
  std::snprintf(name, sizeof name, "%s.ai", tag);
  if (AIFileExists(name)) return LoadAIFile(name);
  LoadAIFile(IsMajorDefaultAI(GetIndex()) ? "default.ai" : "minor_default.ai");
}

int32_t Country::LoadLeadersFile(ScriptReader& reader) {
  char path[sizeof tag + 32];
  std::snprintf(path, sizeof path, "db\\leaders\\leaders%s", tag);
  if (!DataFileExists(path)) return 0;
  ScriptFile file(path, "r");
  ScriptFile* own = std::exchange(reader.file, &file);
  const int32_t result = leaders.Read(reader);
  reader.file = own;
  for (ListNode<Leader*>* n = leaders.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->country) n->value->SetCountry(this);
  return result;
}
