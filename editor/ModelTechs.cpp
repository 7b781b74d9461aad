/*
 * Builds a table with one entry per unit model, then walks the effects of all technologies to note
 * which ids activate or scrap each model. Statuses are worked out on request from those ids and a
 * country's researched list, and are not stored. The table is sorted by class and model number,
 * and the searches for the most advanced model rely on that order by stepping from one entry to
 * the next. Initialize must run before lookups can find anything, while CountModels adds to
 * tallies kept in the same entries.
 */
#include "ModelTechs.h"

#include "Tech.h"
#include "Units.h"
#include "vcl/SysUtils.h"

namespace {

constexpr int kMilitia = 11;
constexpr int kNuclearSubmarine = 29;

// Model numbers in ten digits, so that 100 sorts after 99.
std::string Key(int u, int m) { return vcl::Format("%02d;%010d", u, m); }

// A null list contains nothing.
bool InStrings(const vcl::TStrings* list, const std::string& id) { return list && list->IndexOf(id) >= 0; }

// Model 0 of these two classes needs no technology to be available.
bool IsFreeModel(const SModelTech* e) {
  return e->ModelNo == 0 && (e->UnitClass == kMilitia || e->UnitClass == kNuclearSubmarine);
}

// The order of the tests decides the result. Obsolete beats active, so a model whose activating
// and scrapping technologies are both researched is obsolete. The deactivated list is consulted
// only for a model that is neither researched nor free. Without a researched list, a model with
// technologies can be only active (if free), deactivated or a prototype.
TModelTechStatus EntryStatus(const TTxtList* researched, const SModelTech* e, const vcl::TStrings* deactivated) {
  if (!e->HasTechs()) return IsFreeModel(e) ? mtsActive : mtsNoTech;
  if (researched) {
    if (e->IsObsoleted(researched)) return mtsObsolete;
    if (e->IsActivated(researched)) return mtsActive;
  }
  if (IsFreeModel(e)) return mtsActive;
  if (deactivated && e->AllActivationTechsIn(deactivated)) return mtsDeactivatedTech;
  return mtsPrototype;
}

}  // namespace

std::string ModelTechStatusName(TModelTechStatus status) {
  // The names stand in the order of TModelTechStatus; a new status needs its name at the same
  // position, and the bound below must follow if it becomes the last one.
  static const char* const kNames[] = {"Prototype",     "Most advanced", "Active",          "Obsolete",
                                       "Unknown model", "No tech",       "Deactivated tech"};
  return status <= mtsDeactivatedTech ? kNames[status] : std::string();
}

// ---------------------------------------------------------------- one model

void SModelTech::Reset() {
  // Model is left alone, since the entry only refers to it. The pointers are nulled because Reset
  // is called again on live entries and from the destructor.
  delete ActivationTechs;
  delete ObsoleteTechs;
  ActivationTechs = ObsoleteTechs = nullptr;
  ActivationTech.clear();
  ObsoleteTech.clear();
  DivisionCount = BuildCount = 0;
}

bool SModelTech::HasTechs() const {
  return !ActivationTech.empty() || !ObsoleteTech.empty() || (ActivationTechs && ActivationTechs->Count() > 0) ||
         (ObsoleteTechs && ObsoleteTechs->Count() > 0);
}

// Keeps one id in the string and moves to a list only when a second, different id arrives. Adding
// A gives single = A; adding A again changes nothing; adding B creates the list A, B and empties
// single. From then on the list alone counts, and the other helpers test it first.
void SModelTech::Add(std::string& single, vcl::TStringList*& list, const std::string& id) {
  if (list) {
    if (list->IndexOf(id) < 0) list->Add(id);
  } else if (single.empty()) {
    single = id;
  } else if (id != single) {
    list = new vcl::TStringList;
    list->Add(single);
    list->Add(id);
    single.clear();
  }
}

// One researched id is enough, because any of several technologies may activate or scrap a model.
bool SModelTech::AnyIn(const std::string& single, const vcl::TStringList* list, const TTxtList* researched) {
  if (!researched) return false;
  if (list) {
    for (int i = 0; i < list->Count(); ++i)
      if (researched->HasValue((*list)[i])) return true;
    return false;
  }
  return !single.empty() && researched->HasValue(single);
}

// Every activating id must be held back: with ids A and B and only A in the list the result is
// false, as B could still activate the model. A model without activating ids gives false too.
bool SModelTech::AllActivationTechsIn(const vcl::TStrings* deactivated) const {
  if (!deactivated) return false;
  if (ActivationTechs) {
    for (int i = 0; i < ActivationTechs->Count(); ++i)
      if (!InStrings(deactivated, (*ActivationTechs)[i])) return false;
    return true;
  }
  return !ActivationTech.empty() && InStrings(deactivated, ActivationTech);
}

// Returns the first id that is not in the given list. With ids A, B and a list holding A the
// result is B; a null list gives A. The result is empty when all ids are present or none is
// recorded.
std::string SModelTech::Missing(const std::string& single, const vcl::TStringList* list, const vcl::TStrings* in) {
  if (list) {
    for (int i = 0; i < list->Count(); ++i)
      if (!InStrings(in, (*list)[i])) return (*list)[i];
    return std::string();
  }
  return single.empty() || InStrings(in, single) ? std::string() : single;
}

// ---------------------------------------------------------------- the table

TModelTechs::TModelTechs(vcl::TComponent* owner) : vcl::TComponent(owner), Entries(new vcl::TStringList) {
  // Sorting makes the binary search in IndexOf valid and keeps the models of a class next to each
  // other in ascending order.
  Entries->Sorted = true;
  Entries->Duplicates = vcl::dupIgnore;
}

TModelTechs::~TModelTechs() {
  Clear();
  delete Entries;
}

void TModelTechs::Clear() {
  // The entries are deleted here, before the list forgets their pointers. Any SModelTech pointer
  // obtained earlier is invalid afterwards.
  for (int i = 0; i < Entries->Count(); ++i) delete Entries->GetObject(i);
  Entries->Clear();
}

void TModelTechs::Initialize(const TUnits* units, const TTech* tech) {
  Clear();
  // A null units argument leaves the table empty.
  if (!units) return;
  for (int u = 0; u < units->GetInt(2); ++u)
    for (int m = 0; m < units->GetUnitCount(u); ++m) {
      auto* entry = new SModelTech(units->GetModel(u, m), u, m);
      // With dupIgnore the list would silently refuse an entry whose key is present and nobody
      // would hold the new object, so it is deleted instead. Class 3, model 2 has the key
      // 03;0000000002.
      if (Entries->IndexOf(Key(u, m)) >= 0) delete entry;
      else Entries->AddObject(Key(u, m), entry);
    }
  Reinitialize(tech, nullptr);
}

void TModelTechs::Reinitialize(const TTech* tech, vcl::TStrings*) {
  // Reset also zeroes the division and build counts, so CountModels has to run again after the
  // technologies are reloaded.
  for (int i = 0; i < Entries->Count(); ++i) GetEntry(i)->Reset();
  // Without technologies the entries stay bare: the free models are active and the others report
  // mtsNoTech.
  if (!tech) return;
  for (int i = 0; i < tech->GetInt(0); ++i) {
    const TTxtObject* app = tech->GetTechApp(i);
    const TTxtObject* effects = app ? app->FindObjectKey("effects", 0) : nullptr;
    if (!effects) continue;
    const std::string id = app->GetValue("id", 0);
    for (int k = 0; k < effects->GetInt(0); ++k) {
      const TTxtObject* command = effects->AsObjectKey(k, "command");
      if (!command) continue;
      const std::string type = command->GetValue("type", 0);
      const std::string which = command->GetValue("which", 0);
      const int value = command->GetIntValue("value");
      if (vcl::SameTextAscii(type, "new_model")) {
        // Find returns null for an unknown class or model number, and such a command is skipped.
        if (SModelTech* e = Find(which, value)) e->AddActivationTech(id);
      } else if (vcl::SameTextAscii(type, "scrap_model")) {
        if (SModelTech* e = Find(which, value)) e->AddObsoleteTech(id);
      } else if (vcl::SameTextAscii(type, "activate_unit_type")) {
        // This command names a class and no model, so it is credited to the class's model 0.
        if (SModelTech* e = Find(which, 0)) e->AddActivationTech(id);
      }
    }
  }
}

int TModelTechs::IndexOf(int u, int m) const {
  int at = 0;
  // The -1 for a missing key can go straight into GetEntry, which turns it into null.
  return Entries->Find(Key(u, m), at) ? at : -1;
}

SModelTech* TModelTechs::Find(const std::string& className, int m) const {
  const int u = UnitClassIndex(className, true);
  return u >= 0 ? Find(u, m) : nullptr;
}

// Out-of-range indexes give null. The accessors below and the loops that step to the next entry
// depend on this to stop at the end of the table.
SModelTech* TModelTechs::GetEntry(int i) const {
  return i >= 0 && i < Entries->Count() ? static_cast<SModelTech*>(Entries->GetObject(i)) : nullptr;
}

std::string TModelTechs::GetModelClass(int i) const {
  const SModelTech* e = GetEntry(i);
  return e ? UnitClassName(e->UnitClass, true) : std::string();
}

std::string TModelTechs::GetModelToken(int i) const {
  const SModelTech* e = GetEntry(i);
  return e ? UnitClassName(e->UnitClass, false) : std::string();
}

int TModelTechs::GetModelClassIndex(int i) const {
  const SModelTech* e = GetEntry(i);
  return e ? e->UnitClass : -1;
}

int TModelTechs::GetModelNo(int i) const {
  const SModelTech* e = GetEntry(i);
  return e ? e->ModelNo : -1;
}

TTxtObject* TModelTechs::GetModelObj(int i) const {
  const SModelTech* e = GetEntry(i);
  return e ? e->Model : nullptr;
}

bool TModelTechs::GetIsBrigade(int i) const {
  const SModelTech* e = GetEntry(i);
  return e && IsBrigade(e->UnitClass);
}

int TModelTechs::GetDivisionCount(int i) const {
  const SModelTech* e = GetEntry(i);
  return e ? e->DivisionCount : 0;
}

int TModelTechs::GetBuildCount(int i) const {
  const SModelTech* e = GetEntry(i);
  return e ? e->BuildCount : 0;
}

// CountModels only adds. Call this first for a fresh count, or leave it out to total several
// countries.
void TModelTechs::ResetCounts() {
  for (int i = 0; i < Entries->Count(); ++i) GetEntry(i)->DivisionCount = GetEntry(i)->BuildCount = 0;
}

void TModelTechs::CountModels(const TTxtObject* country) {
  if (!country) return;
  // One division can add to two entries: the model of its own type and the model of its attached
  // brigade. A pair whose class or model is not in the table adds nothing.
  const auto count = [this](const TTxtObject* division, bool building) {
    for (const auto& [cls, model] : {std::pair{"type", "model"}, std::pair{"extra", "brigade_model"}})
      if (SModelTech* e = Find(division->GetValue(cls, 0), division->GetIntValue(model)))
        ++(building ? e->BuildCount : e->DivisionCount);
  };
  for (int i = 0; i < country->GetInt(0); ++i) {
    const TTxtObject* item = country->GetItemObject(i);
    if (!item) continue;
    const std::string key = country->GetItemKey(i);
    const auto is = [&](std::initializer_list<const char*> keys) {
      for (const char* k : keys)
        if (vcl::SameTextAscii(key, k)) return true;
      return false;
    };
    // Units are containers, so only their nested divisions are counted; divisions standing
    // directly under the country are counted themselves. Items under development go to BuildCount,
    // so that existing and planned divisions stay apart.
    if (is({"landunit", "navalunit", "airunit"})) {
      for (int k = 0; k < item->GetInt(0); ++k)
        if (const TTxtObject* division = item->AsObjectKey(k, "division")) count(division, false);
    } else if (is({"landdivision", "airdivision", "navaldivision"})) {
      count(item, false);
    } else if (is({"division_development", "brigade_development"})) {
      count(item, true);
    }
  }
}

// ---------------------------------------------------------------- statuses

TModelTechStatus TModelTechs::GetStatus(const TTxtList* researched, int i, const vcl::TStrings* deactivated) const {
  // An active model becomes the most advanced one when no later model of its class is active. If
  // models 0 and 1 are active and 2 is a prototype, 0 yields mtsActive and 1 yields
  // mtsMostAdvanced. The scan passes over later models that are not active, since a gap may be
  // followed by another active one.
  const SModelTech* e = GetEntry(i);
  if (!e) return mtsUnknownModel;
  const TModelTechStatus status = EntryStatus(researched, e, deactivated);
  if (status != mtsActive) return status;
  for (const SModelTech* next = GetEntry(++i); next && next->UnitClass == e->UnitClass; next = GetEntry(++i))
    if (EntryStatus(researched, next, deactivated) == mtsActive) return mtsActive;
  return mtsMostAdvanced;
}

TModelTechStatus TModelTechs::GetStatus(const TTxtList* researched, int u, int m,
                                        const vcl::TStrings* deactivated) const {
  // An unknown class arrives as -1; no entry has such a key, so the answer is mtsUnknownModel.
  const int i = IndexOf(u, m);
  return i < 0 ? mtsUnknownModel : GetStatus(researched, i, deactivated);
}

TModelTechStatus TModelTechs::GetStatus(const TTxtList* researched, const std::string& className, int m,
                                        const vcl::TStrings* deactivated) const {
  return GetStatus(researched, UnitClassIndex(className, true), m, deactivated);
}

TModelTechStatus TModelTechs::GetStatus(const TTxtList* researched, const std::string& className,
                                        const std::string& modelText, const vcl::TStrings* deactivated) const {
  // Text that is not a number is taken as model 0.
  return GetStatus(researched, className, vcl::StrToIntDef(modelText, 0), deactivated);
}

std::string TModelTechs::ActivationTechId(int u, int m, const vcl::TStrings* deactivated) const {
  // The result is empty both for an unknown model and for one with no id left to report.
  const SModelTech* e = Find(u, m);
  return e ? e->MissingActivationTech(deactivated) : std::string();
}

std::string TModelTechs::ActivationTechId(const std::string& className, int m, const vcl::TStrings* deactivated) const {
  return ActivationTechId(UnitClassIndex(className, true), m, deactivated);
}

std::string TModelTechs::ActivationTechId(const std::string& className, const std::string& modelText,
                                          const vcl::TStrings* deactivated) const {
  return ActivationTechId(className, vcl::StrToIntDef(modelText, 0), deactivated);
}

std::string TModelTechs::ObsoleteTechId(int u, int m, const vcl::TStrings* list) const {
  const SModelTech* e = Find(u, m);
  return e ? e->MissingObsoleteTech(list) : std::string();
}

std::string TModelTechs::ObsoleteTechId(const std::string& className, int m, const vcl::TStrings* list) const {
  return ObsoleteTechId(UnitClassIndex(className, true), m, list);
}

std::string TModelTechs::ObsoleteTechId(const std::string& className, const std::string& modelText,
                                        const vcl::TStrings* list) const {
  return ObsoleteTechId(className, vcl::StrToIntDef(modelText, 0), list);
}

std::string TModelTechs::DefaultActivatedClass(TModelService service, const TTxtList* researched,
                                               const vcl::TStrings* deactivated) const {
  // Takes the first class of the service, in class order, whose model 0 is active. Obsolete counts
  // as well, because its scrapping technology has been researched and later models may have
  // replaced it.
  for (int c = 0; c < kModelClassCount; ++c) {
    const SModelTech* e = Find(c, 0);
    if (!e || ModelClassService(c) != service) continue;
    const TModelTechStatus status = EntryStatus(researched, e, deactivated);
    if (status == mtsActive || status == mtsObsolete) return ModelClassName(c, false);
  }
  // When no class qualifies, each of the three services has a fixed token to fall back on.
  switch (service) {
    case msArmy:
      return "militia";
    case msAirForce:
      return "interceptor";
    case msNavy:
      return "transport";
    default:
      return std::string();
  }
}

int TModelTechs::MostAdvancedModel(int u, const TTxtList* researched, const vcl::TStrings* deactivated) const {
  // The scan starts at model 0, so a class without that model gives -1.
  int i = IndexOf(u, 0);
  if (i < 0) return -1;
  // Models come in ascending order, so overwriting keeps the highest active or obsolete number,
  // while the prototype keeps the lowest, the next one to be reached. For obsolete, active,
  // active, prototype the answer is 2; for prototypes alone it is 0. Models with no technology or
  // with deactivated ones are ignored, and a class made up only of those gives -1.
  int prototype = -1, active = -1, obsolete = -1;
  for (const SModelTech* e = GetEntry(i); e && e->UnitClass == u; e = GetEntry(++i)) {
    switch (EntryStatus(researched, e, deactivated)) {
      case mtsPrototype:
        if (prototype < 0) prototype = e->ModelNo;
        break;
      case mtsActive:
        active = e->ModelNo;
        break;
      case mtsObsolete:
        obsolete = e->ModelNo;
        break;
      default:
        break;
    }
  }
  if (active >= 0) return active;
  if (obsolete >= 0) return obsolete;
  return prototype;
}

int TModelTechs::MostAdvancedModel(const std::string& className, const TTxtList* researched,
                                   const vcl::TStrings* deactivated) const {
  return MostAdvancedModel(UnitClassIndex(className, true), researched, deactivated);
}
