#include "rules/Convoy.h"

#include <cstdlib>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

int32_t Convoy::Load(ScriptReader& reader) {
  // A cut block or a broken date ends the reading with what was read.
  reader.ReadBlock(CutBlock::Keep, [&]() -> int32_t {
    const Token& value = reader.value;
    const uint8_t flag = value.id == KW_yes ? 1 : 0;
    switch (reader.key.id) {
      case KW_id: {
        TypedId id;
        if (value.id == TOK_OPEN_BRACE && id.Read(reader) == 0 && !id.IsNull()) SetId(id);
        break;
      }
      case KW_transports: transports = std::atoi(value.text); break;
      case KW_escorts: escorts = std::atoi(value.text); break;
      case KW_oil: oil = flag; break;
      case KW_rare_materials: rare_materials = flag; break;
      case KW_metal: metal = flag; break;
      case KW_supplies: supplies = flag; break;
      case KW_energy: energy = flag; break;
      case KW_attack:
        if (value.id == TOK_OPEN_BRACE && Date::Load(attack, reader) != 0) return 0;
        break;
      case KW_path: {
        if (value.id != TOK_OPEN_BRACE) break;
        List<int32_t> ids;
        reader.ReadIntList(ids);
        for (const ListNode<int32_t>* n = ids.GetHead(); n; n = n->next)
          if (!n->deleted) route.AddTail(static_cast<uint32_t>(n->value));
        break;
      }
      default: break;  // other keys are passed over
    }
    return kReadOn;
  });
  if (GetTypedId()->IsNull()) AssignNewId();
  if (route.GetCount() < 2) return -2;
  start_province = route.GetHead()->value;
  end_province = route.GetTail()->value;
  return 0;
}

ScriptBlockNode* Convoy::Save() const {
  auto* block = new ScriptBlockNode;
  auto add = [block](uint32_t key, ScriptNode* value) { block->AddChild(new ScriptAssignmentNode(key, value)); };
  add(KW_id, GetTypedId()->ToScriptNode());
  add(KW_transports, new ScriptIntNode(transports));
  add(KW_escorts, new ScriptIntNode(escorts));
  add(KW_rare_materials, new ScriptBoolNode(rare_materials != 0));
  add(KW_energy, new ScriptBoolNode(energy != 0));
  add(KW_metal, new ScriptBoolNode(metal != 0));
  add(KW_oil, new ScriptBoolNode(oil != 0));
  add(KW_supplies, new ScriptBoolNode(supplies != 0));
  if (attack.year > 0) add(KW_attack, Date::Save(attack));
  auto* path = new ScriptBlockNode;
  for (const ListNode<uint32_t>* n = route.GetHead(); n; n = n->next)
    if (!n->deleted) path->AddChild(new ScriptIntNode(static_cast<int32_t>(n->value)));
  add(KW_path, path);
  return block;
}
