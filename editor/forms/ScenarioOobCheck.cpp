// The scenario viewer's order-of-battle check: identities, where units stand and are based,
// the kinds and models of divisions and brigades, and what the country's technology allows.
#include "ScenIdRange.h"
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// Both ends of this range count as usable, as Valid compares with <= and >=: 5000 and 32767 pass,
// 4999 does not.
constexpr int kLowestType = 5000;
constexpr int kHighestType = 32767;
constexpr int kHighestReservedType = 32737;

// DetermineObjectType's number is cast straight to this enum, so the order must match what it
// returns. The three unit kinds must also stay first, because CheckOOB separates units from
// division entries with kind <= okAirGroup.
enum TObjectKind : uint8_t { okArmy, okFleet, okAirGroup, okLandDivision, okNavalDivision, okAirDivision, okOther };

struct TIdentity {
  int type = 0;
  int id = 0;
  // An identity is usable only when both halves are: 12000;5 passes, while 12000;0 and 0;5 fail
  // and go on to the separate findings for type and id.
  bool Valid() const { return type >= kLowestType && type <= kHighestType && id > 0; }
  // Type 0 is left out because it means the field is missing, which has its own message.
  bool BadType() const { return type != 0 && (type < kLowestType || type > kHighestReservedType); }
  // This text is the key under which CheckOOB remembers an identity, so units and divisions must
  // both build it here for a clash between them to be found.
  std::string Text() const { return vcl::Format("%d;%d", type, id); }
};

// A record without an "id" object yields 0;0, which is not valid and is later reported as lacking
// both its type and its id.
TIdentity IdentityOf(const TTxtObject* object) {
  const TTxtObject* id = object->FindObjectKey("id", 0);
  return id ? TIdentity{id->GetIntValue("type"), id->GetIntValue("id")} : TIdentity{};
}

// The two halves of a message that go around the model's name, once worded for a division model
// and once for a brigade model.
struct TStatusLine {
  const char* unitFirst;
  const char* unitSecond;
  const char* brigadeFirst;
  const char* brigadeSecond;
};

// By model status; null parts write no line.
const TStatusLine kStatusLines[] = {
    {"Tech app for model ", " is not granted in the tech setup", "Tech app for brigade model ",
     " is not granted in the tech setup"},
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {"Warning: Model ", " is obsolete through the tech setup", "Warning: Brigade model ",
     " is obsolete through the tech setup"},
    {"Model ", " has no definition in the model database", "Brigade model ", " has no definition in the model database"},
    {"Model ", " has no tech app that activates it", "Brigade model ", " has no tech app that activates it"},
    {"The tech app for model ", " has been deactivated through the tech setup", "The tech app for brigade model ",
     " has been deactivated through the tech setup"},
};

// The findings of an identity, for units and for the country's own division entries.
struct TIdTexts {
  const char* duplicate;
  const char* missingType;
  const char* badType;
  // Used when the id is 0 as well; the line is then keyed by the type alone, as there is no id to
  // show.
  const char* badTypeNoId;
  const char* badId;
  const char* missingId;
};
const TIdTexts kUnitIdTexts = {"Unit has duplicate Id",
                               "Unit Id is missing a type field",
                               "Unit Id has an invalid or reserved type value",
                               "Unit Id has an invalid or reserved type value",
                               "Unit Id has an invalid id value",
                               "Unit Id is missing an id field"};
const TIdTexts kDivisionIdTexts = {"Division has a duplicate Id",
                                   "Division is missing a type field for it's Id",
                                   "Division has an invalid or reserved type value",
                                   "Division whas an invalid or reserved type value",
                                   "Division has invalid id value ",
                                   "Division within unit has no id field"};

// A null list contains nothing, so callers test first whether the list exists; otherwise every
// province would count as foreign.
bool InList(const TTxtList* list, int id) { return list && list->HasValue(std::to_string(id)); }

}  // namespace

void TScenarioViewer::btnCheckOOBClick() {
  LogEvent("Start checking OOBs in scenario");
  CheckOOB(nullptr);
}

// Null stands for every country: the method hands itself to CheckEachCountry and does its work
// when it is called with one. It then walks the country's items once. Division entries held
// directly by the country get identity and model checks and leave the loop early; units go through
// the five numbered steps. Findings are only logged, and no record is changed.
void TScenarioViewer::CheckOOB(TTxtObject* country) {
  if (!country) {
    CheckEachCountry("Checking OOB", &TScenarioViewer::CheckOOB);
    return;
  }
  // One list per call, shared by units, their divisions and the country's own division entries.
  // Duplicates are therefore found across all three, but not between two countries. The first
  // holder of an identity is stored silently and each later one is reported.
  vcl::TStringList seen;
  seen.Sorted = true;
  seen.Duplicates = vcl::dupIgnore;
  // Techs named as deactivated and techs that FindDisabledTech yields share this list, and
  // statusLine hands it to GetStatus for every model.
  vcl::TStringList outOfReach;
  const TTxtList* techapps = country->FindListKey("techapps", 0);
  if (const TTxtList* deactivated = country->FindListKey("deactivated", 0)) deactivated->Get(&outOfReach);
  if (tech && techapps) tech->FindDisabledTech(&outOfReach, techapps->Values);
  const TTxtList* controlled = country->FindListKey("controlledprovinces", 0);
  const TTxtList* owned = country->FindListKey("ownedprovinces", 0);
  // Without military access a foreign province is always reported. With access it is merely a
  // notice, written only when this box is ticked.
  const bool withAccess = checks[scIncludeMilAccess].Checked;

  // A model's status line, or none; brigade: the brigade column; ending follows the model name.
  auto statusLine = [&](const std::string& cls, int model, const std::string& name, bool brigade,
                        bool exemptTransport, std::string& line) {
    // The status also serves as the index into kStatusLines below, so the rows there must follow
    // the order of TModelTechStatus.
    const TModelTechStatus status = modelTechs->GetStatus(techapps, cls, model, &outOfReach);
    if (status == mtsPrototype && !checks[scIncludePrototype].Checked) return false;
    if (status == mtsObsolete && !checks[scIncludeObsolete].Checked) return false;
    // Model 0 of these two classes may lack a tech app without a finding, but only where the
    // caller asks for it; the divisions inside units do, the country's own entries do not.
    if (status == mtsNoTech && exemptTransport && model == 0 &&
        (vcl::SameTextAscii(cls, "transport") || vcl::SameTextAscii(cls, "militia")))
      return false;
    const TStatusLine& text = kStatusLines[status];
    const char* first = brigade ? text.brigadeFirst : text.unitFirst;
    // The two rows of null parts end here, so those statuses produce no finding.
    if (!first) return false;
    line = first + name + (brigade ? text.brigadeSecond : text.unitSecond);
    return true;
  };

  for (int i = 0; i < country->Items->Count(); ++i) {
    TTxtObject* object = country->GetItemObject(i);
    // Items that are not objects give null here and are passed over.
    if (!object) continue;
    const auto kind = static_cast<TObjectKind>(DetermineObjectType(object));
    if (kind == okOther) continue;
    const std::string key = object->Name;
    const TIdentity identity = IdentityOf(object);
    // The type goes into the key and the id into the value: type 12000 with id 5 is logged as key
    // "type = 12000, id" and value "5".
    const std::string idKey = vcl::Format("type = %d, id", identity.type);
    const std::string idValue = std::to_string(identity.id);
    auto line = [&](const std::string& text) { LogItemKey(idKey.c_str(), key, idValue, text); };
    auto typeLine = [&](const std::string& text) { LogItemKey("type", key, std::to_string(identity.type), text); };
    const bool unit = kind <= okAirGroup;
    auto checkIdentity = [&](const TIdTexts& texts) {
      if (identity.Valid()) {
        // An identity reaches the list only when it is valid, so several records with missing ids
        // are not reported as duplicates of each other.
        if (seen.IndexOf(identity.Text()) >= 0)
          line(texts.duplicate);
        else
          seen.Add(identity.Text());
        return;
      }
      // Type and id are judged separately, so one record can give two lines: type 4000 with id 0
      // reports the bad type and then the missing id, while type 0 with id 5 reports only the
      // missing type.
      if (identity.type == 0)
        LogItem(key, texts.missingType);
      else if (identity.BadType())
        identity.id != 0 ? line(texts.badType) : typeLine(texts.badTypeNoId);
      if (identity.id < 0)
        line(texts.badId);
      else if (identity.id == 0)
        typeLine(texts.missingId);
    };

    if (!unit) {
      // A division of the queue or under development.
      checkIdentity(kDivisionIdTexts);
      // Without the model database only the identity can be checked.
      if (!units) continue;
      // For this key the "type" field names a brigade class instead of a division class, which
      // turns the class checks below around.
      const bool brigadeEntry = vcl::SameTextAscii(key, "brigade_development");
      const std::string type = object->GetValue("type", 0);
      const int model = object->GetIntValue("model");
      const std::string n = vcl::Format("%s-%d", type.c_str(), model);
      // Kept for the brigade check further down, which may ask IsBrigadeAllowed only when the type
      // has a division class index.
      const bool divisionClass = ModelClassIndex(type, false) >= 0;
      if (!type.empty()) {
        std::string text;
        // At most one finding is written for the model, and its existence is tested first because
        // the later questions mean nothing for an undefined one.
        if (!units->GetModel(type, model))
          line("Undefined unit model " + n + " used");
        else if (brigadeEntry && BrigadeClassIndex(type, false) < 0)
          line("Unit model " + n + " used as brigade model");
        else if (!brigadeEntry && !divisionClass)
          line("Brigade model " + n + " used as unit model");
        else if (!brigadeEntry && statusLine(type, model, n, false, false, text))
          line(text);
      }
      const std::string extra = object->GetValue("extra", 0);
      // No attached brigade, so the entry is finished.
      if (extra.empty()) continue;
      const int brigadeModel = object->GetIntValue("brigade_model");
      const std::string b = vcl::Format("%s-%d", extra.c_str(), brigadeModel);
      std::string text;
      if (brigadeEntry)
        line("Cannot attach brigade model " + b + " to a brigade");
      else if (!units->GetModel(extra, brigadeModel))
        line("Undefined brigade model " + b + " used");
      else if (BrigadeClassIndex(extra, false) < 0)
        line("Division model " + b + " used as brigade");
      else if (divisionClass && !units->IsBrigadeAllowed(ModelClassIndex(type, false), BrigadeClassIndex(extra, false)))
        line("Brigade model " + b + " is not allowed with division model " + n);
      else if (statusLine(extra, brigadeModel, b, true, false, text))
        line(text);
      continue;
    }

    // 1. The unit's identity.
    checkIdentity(kUnitIdTexts);

    // 2. Where it stands.
    const int location = object->GetIntValue("location");
    auto controller = [&](int province) { return provinceAssignment->GetControl(province); };
    // A fleet in a sea province skips the control check in the next branch. That needs the world
    // data; without it a fleet's location is checked like any other.
    if (location == 0) {
      line("Unit has no location specified");
    } else if (!(kind == okFleet && world && !world->IsLand(location))) {
      const std::string c = controller(location);
      const std::string at = std::to_string(location);
      const bool access = scenario->HasMilitaryAccess(country, c);
      // The list of controlled provinces decides when there is one, and the owned provinces are
      // consulted only in its absence. With neither list nothing is reported.
      if (controlled) {
        if (!InList(controlled, location)) {
          if (!access)
            line("Unit is located in province # " + at + ", which is controlled by " + c);
          else if (withAccess)
            line("Mil. access invoked: Unit is located in province # " + at + ", controlled by " + c);
        }
      } else if (owned && !InList(owned, location)) {
        if (!access)
          line("Unit is located in province # " + at + ", which is not owned by the nation");
        else if (withAccess)
          line("Mil. access invoked: Unit is located in province # " + at + ", controlled by " + c);
      }
    }

    // 3. Its base.
    const int base = object->GetIntValue("base");
    const std::string baseText = std::to_string(base);
    // Reached only once the base is known to have the right facility. Unlike the location check,
    // it does not fall back on the owned provinces.
    auto baseControl = [&] {
      if (!controlled || InList(controlled, base)) return;
      const std::string c = controller(base);
      if (!scenario->HasMilitaryAccess(country, c))
        line("Unit is based in province # " + baseText + ", which is controlled by " + c);
      else if (withAccess)
        line("Mil. access invoked: Unit is based in province # " + baseText + ", controlled by " + c);
    };
    if (kind == okArmy) {
      // An army is the one kind that must not name a base; the other two must.
      if (base != 0) line("Base province # " + baseText + " specified for an army unit");
    } else if (kind == okFleet) {
      // Only a land province without a port is reported, since a fleet at sea is in order.
      if (location != 0 && world && !world->IsPort(location) && world->IsLand(location))
        line("Location province # " + std::to_string(location) + " is not a port or naval base");
      if (base == 0)
        line("No base province # specified for naval unit");
      else if (scenario->NavalbaseSize(base, false) == 0)
        line("Base province # " + baseText + " is not a naval base");
      else
        baseControl();
    } else {
      if (base == 0)
        line("No base province # specified for air unit");
      else if (scenario->AirbaseSize(base, false) == 0)
        line("Base province # " + baseText + " is not an air base");
      else
        baseControl();
    }

    // 4. Its divisions.
    int divisions = 0;
    for (int d = 0; d < object->Items->Count(); ++d) {
      const TTxtObject* division = object->AsObjectKey(d, "division");
      if (!division) continue;
      // Counted before any check, so a faulty division still keeps the unit from being reported as
      // empty.
      ++divisions;
      const TIdentity di = IdentityOf(division);
      // The line helper logs under the unit's key and id, so the division's own identity has to be
      // part of the message.
      const std::string dText = vcl::Format("type = %d, id = %d", di.type, di.id);
      if (di.Valid()) {
        // The list already holds the unit's own identity if that was valid, so a division that
        // repeats it is caught too.
        if (seen.IndexOf(di.Text()) >= 0)
          line("Division " + dText + " has a duplicate Id");
        else
          seen.Add(di.Text());
      } else {
        if (di.type == 0)
          line("Division within unit is missing a type field for it's Id");
        else if (di.BadType())
          line(di.id != 0 ? "Division " + dText + " has an invalid or reserved type value"
                          : "Division within unit has an invalid or reserved type value " + std::to_string(di.type));
        if (di.id < 0)
          line("Division within unit has invalid id value " + std::to_string(di.id));
        else if (di.id == 0)
          line("Division within unit has no id field");
      }
      const auto dKind = static_cast<TObjectKind>(DetermineObjectType(division));
      // Each division kind belongs to one unit kind: a land division in a fleet is reported, in an
      // army it is not.
      if (dKind == okLandDivision && kind != okArmy)
        line("Land division class used in unit division " + dText);
      else if (dKind == okNavalDivision && kind != okFleet)
        line("Ship class used in unit division " + dText);
      else if (dKind == okAirDivision && kind != okAirGroup)
        line("Aircraft class used in unit division " + dText);
      else if (dKind == okOther)
        line("Division " + dText + " has an unsupported unit class defined");
      // Ends the checks for this division only; the loop goes on to identify and count the rest.
      if (!units) continue;
      const std::string type = division->GetValue("type", 0);
      const int model = division->GetIntValue("model");
      const std::string n = vcl::Format("%s-%d", type.c_str(), model);
      const std::string in = " in division " + dText;
      std::string text;
      if (!units->GetModel(type, model)) {
        line("Undefined unit model " + n + " used" + in);
        // An undefined model has no class or status to test, and its brigade is not looked at
        // either.
        continue;
      }
      // Leaving here also ensures that the class index given to IsBrigadeAllowed below is not
      // negative.
      if (ModelClassIndex(type, false) < 0) {
        line("Brigade model " + n + " used as division model" + in);
        continue;
      }
      // A status finding does not end the checks, so the attached brigade is still examined.
      if (statusLine(type, model, n, false, true, text)) line(text + in);
      const std::string extra = division->GetValue("extra", 0);
      if (extra.empty()) continue;
      const int brigadeModel = division->GetIntValue("brigade_model");
      const std::string b = vcl::Format("%s-%d", extra.c_str(), brigadeModel);
      // The order matters: the brigade model must exist and have a brigade class before its fit
      // with the division is asked, and its tech status comes last.
      if (!units->GetModel(extra, brigadeModel))
        line("Undefined brigade model " + b + " used" + in);
      else if (BrigadeClassIndex(extra, false) < 0)
        line("Division model " + b + " used as brigade" + in);
      else if (!units->IsBrigadeAllowed(ModelClassIndex(type, false), BrigadeClassIndex(extra, false)))
        line("Brigade model " + b + " is not allowed with division model " + n + in);
      else if (statusLine(extra, brigadeModel, b, true, false, text))
        line(text + in);
    }
    // 5. No divisions at all.
    if (divisions == 0) line("Unit does not contain any divisions");
  }
}

}  // namespace forms
