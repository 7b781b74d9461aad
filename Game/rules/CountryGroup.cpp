#include "rules/CountryGroup.h"

#include <vector>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "rules/DiplomaticScript.h"
#include "rules/RelationFlags.h"
#include "rules/War.h"

CountryGroup::CountryGroup(const TypedId& id, uint8_t groupKind) : kind(groupKind) {
  if (id.IsNull())
    AssignNewId();
  else
    SetId(id);
  // During construction a virtual call reaches only this class's version; the qualified name makes
  // that plain.
  CountryGroup::Init();
}

void CountryGroup::Init() {
  members.RemoveAll();
  listedCountries.RemoveAll();
  defensive = 0;
  dissolved = 0;
  exception = 0;
  pendingOffers = 0;
}

bool CountryGroup::IsActive() const {
  return kind != kAlliance || pendingOffers != 0 || members.GetCount() >= 2 || IsFaction();
}

uint32_t CountryGroup::GetLeader() const { return members.IsEmpty() ? 0 : members.GetHead()->value; }

// A member qualifies when its index lies in the table and its controller entry is not 0. With
// members 7, 3, 9 and a zero entry for 7, the list becomes 3, 7, 9. If none qualifies the order
// stays as it was.
void CountryGroup::ElectLeader() {
  for (ListNode<uint32_t>* n = members.GetHead(); n; n = n->next) {
    if (n->deleted || n->value >= static_cast<uint32_t>(kCountryCount) || CountryControllerTable[n->value] == 0)
      continue;
    // Copied because the node is removed before the value is added again at the head; the return
    // then avoids walking on from the removed node.
    const uint32_t leader = n->value;
    if (n == members.GetHead()) return;
    members.RemoveNode(n);
    members.AddHead(leader);
    return;
  }
}

int CountryGroup::HandleEvent(CKQEvent*) {
  // The indices are collected first, so that the list is not changed while it is walked.
  std::vector<uint32_t> gone;
  for (ListNode<uint32_t>* n = members.GetHead(); n; n = n->next)
    if (!n->deleted && !GetCountryByIndex(static_cast<int32_t>(n->value))) gone.push_back(n->value);
  for (uint32_t g : gone) members.Remove(g);
  // War sides and factions always count as active, so they never get past this line.
  if (IsActive() || !listedCountries.IsEmpty()) return 0;
  // Members still pointing at this group must let go of it before its owner deletes it.
  for (ListNode<uint32_t>* n = members.GetHead(); n; n = n->next)
    if (Country* c = n->deleted ? nullptr : GetCountryByIndex(static_cast<int32_t>(n->value)))
      if (c->alliance == this) c->SetAlliance(nullptr);
  members.RemoveAll();
  dissolved = 1;
  // The flags are recomputed only after the group has been emptied and marked.
  RecomputeRelationFlags();
  return 1;
}

// The kind, the dissolved mark, the listed countries and the pending offers are not written; a
// loaded group keeps the values it was constructed with.
ScriptBlockNode* CountryGroup::Save() const {
  auto* block = new ScriptBlockNode;
  diplo::Add(block, KW_id, GetTypedId()->ToScriptNode());
  if (const char* name = GetName(); name && *name) diplo::Add(block, KW_name, new ScriptStringNode(name));
  diplo::Add(block, KW_defensive, diplo::YesNo(defensive != 0));
  if (exception) diplo::Add(block, KW_exception, diplo::CountryNode(exception));
  auto* participants = new ScriptBlockNode;
  for (const ListNode<uint32_t>* n = members.GetHead(); n; n = n->next)
    if (!n->deleted) participants->AddChild(diplo::CountryNode(n->value));
  diplo::Add(block, KW_participant, participants);
  return block;
}

int32_t CountryGroup::Load(ScriptReader& reader) {
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_participant: {
        if (v.id != TOK_OPEN_BRACE) reader.ReportParseError("No Left Curly");
        if (const int32_t got = LoadMembers(reader); got != 0) return got;
        break;
      }
      case KW_name:
        if (v.id == TOK_NAME || v.id == TOK_QUOTE) SetName(v.text);
        break;
      case KW_defensive: defensive = v.id == KW_yes ? 1 : 0; break;
      case KW_exception: exception = diplo::IsNameToken(v.id) ? FindCountryByTag(v.text) : 0; break;
      case KW_id: {
        if (v.id != TOK_OPEN_BRACE) break;
        TypedId id;
        if (id.Read(reader) != 0) return -1;
        SetId(id);
        break;
      }
      default: reader.ReportParseError("Illegal thingie"); return -2;
    }
    return kReadOn;
  });
  if (read != 0) return read;
  // Reached with a null id only if the block itself set one.
  if (GetTypedId()->IsNull()) AssignNewId();
  return 0;
}

int32_t CountryGroup::LoadMembers(ScriptReader& reader) {
  ScriptFile* file = reader.file;
  if (!file) return -1;
  for (;;) {
    const uint32_t id = file->Peek().id;
    // The closing brace is consumed here, so the outer block reading goes on with the next key.
    if (id == TOK_CLOSE_BRACE) {
      file->Next();
      return 0;
    }
    if (id == TOK_END) return -1;
    if (id == TOK_COMMA) {
      file->Next();
      continue;
    }
    if (!diplo::IsNameToken(id)) {
      // Only tags belong here: a number or a block is refused.
      reader.ReportParseError("Illegal Tag");
      return -2;
    }
    file->Next();
    const uint32_t index = FindCountryByTag(file->current.text);
    // Index 0 stands for no country, so an unknown tag can never enter the list.
    if (index == 0) {
      reader.ReportParseError("Illegal Tag");
      return -2;
    }
    if (!members.Contains(index)) members.AddTail(index);
  }
}

int32_t CountryGroup::CountRunningWars() const {
  if (!TheGlobals) return 0;
  int32_t count = 0;
  for (const ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next) {
    const War* war = n->deleted ? nullptr : n->value;
    if (!war) continue;
    bool fights = false;
    for (const CountryGroup* side : {war->GetAttackers(), war->GetDefenders()})
      for (const ListNode<uint32_t>* m = side ? side->GetMembers().GetHead() : nullptr; m && !fights; m = m->next)
        fights = !m->deleted && members.Contains(m->value);
    if (fights) ++count;
  }
  return count;
}

std::vector<uint32_t> MembersOf(const CountryGroup* group) {
  std::vector<uint32_t> out;
  if (!group) return out;
  for (const ListNode<uint32_t>* n = group->GetMembers().GetHead(); n; n = n->next)
    if (!n->deleted) out.push_back(n->value);
  return out;
}
