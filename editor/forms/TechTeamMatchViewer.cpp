/*
 * Rates research teams against technologies and shows the best and second best team for each.
 * ShowTeamMatches takes the models, fills the two lists and calls ScoreTeams, which works out the
 * days for each pair and writes names, values and win counts into the rows. The lists are also its
 * input: difficulty, doubling, skills and scenario marks are read back from the technology cells,
 * so their text and images must keep the form that AddTreeTechs and MarkScenarioTechs give them.
 * Selections and filters then rescore only as much as they affect.
 */
#include "forms/TechTeamMatchViewer.h"

#include <algorithm>
#include <cstdint>

#include "NumberText.h"
#include "TechEffects.h"
#include "forms/PeopleViewer.h"

namespace forms {

namespace {
constexpr int kFirstTreeImage = TAvgResearchViewer::kFirstTreeImage;
// Skill indexes as ComponentSkillIndex numbers them; ResearchDays adds the nukes or rockets value
// to the rate for these.
constexpr int kRocketry = 6, kNuclearPhysics = 9, kNuclearEngineering = 10;

// Cell 0 is the caption and cell n is SubItems[n - 1]. A cell the row does not have reads as empty
// text.
std::string Cell(const TListItem* item, int cell) {
  if (cell == 0) return item->Caption;
  const size_t k = static_cast<size_t>(cell - 1);
  return cell > 0 && k < item->SubItems.size() ? item->SubItems[k] : std::string();
}

void SetCell(TListItem* item, int cell, const std::string& text) {
  if (!item || cell < 0) return;
  if (cell == 0) {
    item->Caption = text;
    return;
  }
  const size_t k = static_cast<size_t>(cell - 1);
  if (item->SubItems.size() <= k) item->SubItems.resize(k + 1);
  item->SubItems[k] = text;
}

// Zero becomes a blank cell, which IntOr reads back as its fallback; the win counts rely on this
// to start from 0.
std::string Number(int value) { return value != 0 ? std::to_string(value) : std::string(); }

int IntOr(const std::string& text, int fallback) {
  int value = 0;
  return TPeopleViewer::ReadInt(text, value) ? value : fallback;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<std::string> Copy(const vcl::TStrings* list) {
  std::vector<std::string> out;
  for (int i = 0; list && i < list->Count(); ++i) out.push_back(list->Get(i));
  return out;
}
}  // namespace

// Adds up the days of the components, each rounded up. Difficulty 5 needs 5 * 20 + 40 = 140; at
// skill level 5 the rate is 11, so 140000 / 3520 gives 40 days. With the matching specialty the
// rate is 22 and it takes 20 days, and a doubled component without it takes 80.
int ResearchDays(const TTechComponents& components, int skillLevel, const std::function<bool(int)>& hasSkill,
                 int nukes, int rockets) {
  int64_t total = 0;
  for (size_t c = 0; c < components.skill.size(); ++c) {
    // The limits apply before the doubling, so a doubled component can need up to 4000. The 64-bit
    // type keeps the products below from overflowing.
    int64_t need = std::clamp<int64_t>(static_cast<int64_t>(components.difficulty[c]) * 20 + 40, 25, 2000);
    if (components.doubled[c]) need *= 2;
    const int skill = components.skill[c];
    int64_t rate = static_cast<int64_t>(skillLevel) + 6;
    if (hasSkill && hasSkill(skill)) rate *= 2;
    // Added after the specialty has doubled the rate, so these bonuses are not doubled themselves.
    // Negative values can bring the rate down to 0 or less.
    if (skill == kNuclearPhysics || skill == kNuclearEngineering) rate += nukes;
    if (skill == kRocketry) rate += rockets;
    // A rate of 0 or less gives no time at all: the team is left out, nothing is divided.
    if (rate <= 0) return 0;
    total += (need * 1000 + rate * 320 - 1) / (rate * 320);
  }
  return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

// Fewer days give a higher index: 200 days give 2500. The division drops the remainder, so close
// totals can tie, as 5100 and 5101 days both give 98, and more than 500000 days give 0.
int FitIndex(int totalDays) { return totalDays > 0 ? 500000 / totalDays : 0; }

TTechTeamMatchViewer::TTechTeamMatchViewer() : watch_([this](vcl::TComponent* model) { ModelFreed(model); }) {
  cbTrees.fill(true);
  auto compare = [](const TListItem* a, const TListItem* b, int code) { return CompareListItems(a, b, code, false); };
  lvTree.OnCompare = compare;
  lvTeams.OnCompare = compare;
}

TTechTeamMatchViewer::~TTechTeamMatchViewer() {
  watch_.Watch(tech_, nullptr);
  watch_.Watch(techTeams_, nullptr);
  watch_.Watch(teams_, nullptr);
}

void TTechTeamMatchViewer::ModelFreed(vcl::TComponent* model) {
  if (model == tech_) {
    tech_ = nullptr;
    // The rows' Data points into the freed model, so they have to go with it.
    lvTree.Clear();
  }
  if (model == techTeams_) techTeams_ = nullptr;
  // A team table is freed when the teams are read again: its rows go with it.
  if (model == teams_) {
    teams_ = nullptr;
    lvTeams.Clear();
  }
}

int TTechTeamMatchViewer::ShowTeamMatches(TTech* tech, TCsvComponent* teams, TTechTeams* techTeams,
                                          const vcl::TStrings* known, const vcl::TStrings* disabled) {
  if (tech != tech_) watch_.Watch(tech_, tech);
  if (techTeams != techTeams_) watch_.Watch(techTeams_, techTeams);
  if (teams != teams_) watch_.Watch(teams_, teams);
  tech_ = tech;
  teams_ = teams;
  techTeams_ = techTeams;
  knownTechs_ = Copy(known);
  disabledTechs_ = Copy(disabled);
  if (lvTree.Count() == 0 && tech_) RebuildTechList(false);
  // The refill also blanks the win counts, which the scoring below adds to.
  FillTeamList(teams_);
  ScoreTeams(false, false, true);
  return 0;
}

void TTechTeamMatchViewer::RebuildTechList(bool beginUpdate) {
  {
    TLvUpdater lv(&lvTree, true, false, beginUpdate);
    if (tech_) {
      for (int i = 0; i < kTrees; ++i)
        if (cbTrees[static_cast<size_t>(i)]) AddTreeTechs(lv, tech_->GetTree(i), kFirstTreeImage + i);
      // Fresh rows carry no marks, so the marking pass can be skipped while both scenario lists
      // are empty.
      marksClean_ = true;
    }
  }
  if (!marksClean_ || !knownTechs_.empty() || !disabledTechs_.empty()) {
    MarkScenarioTechs();
    marksClean_ = knownTechs_.empty() && disabledTechs_.empty();
  }
}

int TTechTeamMatchViewer::AddTreeTechs(TLvUpdater& lv, TTxtComponent* document, int image) {
  TTxtObject* technology = document ? document->FindObjectKey("technology") : nullptr;
  if (!technology || !tech_) return 0;
  int rows = 0;
  for (int i = 0; i < technology->GetInt(0); ++i) {
    TTxtObject* app = technology->AsObjectKey(i, "application");
    if (!app) continue;
    TListItem* item = lv.Add(tech_->TagName(app->GetValue("name", 0), 1), app);
    item->ImageIndex = image;
    lv.AddColumn(app->GetValue("id", 0));
    lv.AddColumn(app->GetValue("year", 0));
    int shown = 0;
    for (int k = 0; k < app->GetInt(0) && shown < 5; ++k) {
      const TTxtObject* component = app->AsObjectKey(k, "component");
      if (!component) continue;
      std::string text = component->GetValue("difficulty", 0);
      // ScoreTeams recognises a doubled component by the x in this text, and takes the difficulty
      // from the same cell.
      if (!text.empty() && component->HasValue("double_time", "yes")) text += " x 2";
      lv.AddColumn(text);
      // The image is data as well: ScoreTeams reads the component's skill index back from it.
      item->SetSubItemImage(item->SubItems.size() - 1, ComponentSkillIndex(component->GetValue("type", 0)));
      ++shown;
    }
    // Missing components are padded to five, so that the result cells after them keep their fixed
    // positions in every row.
    for (; shown < 5; ++shown) lv.AddColumn(std::string());
    for (int c = tcBest; c < kTreeCells; ++c) lv.AddColumn(std::string());
    ++rows;
  }
  return rows;
}

void TTechTeamMatchViewer::MarkScenarioTechs() {
  for (int r = 0; r < lvTree.Count(); ++r) {
    TListItem* item = lvTree.Item(r);
    const std::string id = Cell(item, tcId);
    const char* mark = nullptr;
    const char* sign = "";
    // An id in both lists counts as known, because that list is asked first.
    if (Contains(knownTechs_, id)) {
      mark = "<Known in scenario>";
      sign = "+";
    } else if (Contains(disabledTechs_, id)) {
      mark = "<Disabled in scenario>";
      sign = "-";
    }
    SetCell(item, tcBest, mark ? mark : "");
    // This sign is what makes ScoreTeams leave the technology out of the ranking, so the marks
    // must be set before scoring.
    SetCell(item, tcBestValue, sign);
    SetCell(item, tcSecond, mark ? mark : "");
    SetCell(item, tcSecondValue, sign);
  }
}

void TTechTeamMatchViewer::FillTeamList(TCsvComponent* teams) {
  TLvUpdater lv(&lvTeams, true, false, false);
  for (int r = 0; teams && r < teams->GetInt(1); ++r) {
    TCsvObject* row = teams->GetObjectA(r);
    // A comment line of the table is no team.
    if (!row || row->IsComment) continue;
    lv.Add(row->GetCell(1), row);
    // The caption is the name from column 1; then come id, first year, last year and skill level.
    // ScoreTeams reads the years back from these cells.
    for (int cell : {0, 4, 5, 3}) lv.AddColumn(row->GetCell(cell));
    TListItem* item = lv.GetItem(-1);
    for (int k = 0; k < 5; ++k) {
      lv.AddColumn(std::string());
      const std::string token = row->GetCell(6 + k);
      item->SetSubItemImage(item->SubItems.size() - 1, token.empty() ? -1 : ComponentSkillIndex(token));
    }
    for (int c = mcBestCount; c < kTeamCells; ++c) lv.AddColumn(std::string());
  }
}

// Has to run before a full scoring of the same rows, since ScoreTeams adds to the counts and would
// count the earlier wins again.
void TTechTeamMatchViewer::ClearMatchCounts() {
  for (int r = 0; r < lvTeams.Count(); ++r) {
    SetCell(lvTeams.Item(r), mcBestCount, "");
    SetCell(lvTeams.Item(r), mcSecondCount, "");
  }
}

// techOnly limits the work to the selected technology and teamOnly to the selected team. countWins
// may be set only when the count cells are blank, as each ranked technology adds 1 to its best and
// second best team.
void TTechTeamMatchViewer::ScoreTeams(bool techOnly, bool teamOnly, bool countWins) {
  const bool showDays = cbDays;
  const int rockets = IntOr(ebRockets, 0);
  const int nukes = IntOr(ebNukes, 0);
  // A year of 0 means no fixed year. Anything else is held within 1936 to 1948, so 1930 counts as
  // 1936, as does unreadable text.
  const int year = cbSpecificYear ? std::clamp(IntOr(ebYear, 1936), 1936, 1948) : 0;
  TListItem* selTech = lvTree.Selected();
  TListItem* selTeam = lvTeams.Selected();
  std::vector<TListItem*> techs, teams;
  if (techOnly)
    techs.push_back(selTech);
  else
    for (int r = 0; r < lvTree.Count(); ++r) techs.push_back(lvTree.Item(r));
  if (teamOnly)
    teams.push_back(selTeam);
  else
    for (int r = 0; r < lvTeams.Count(); ++r) teams.push_back(lvTeams.Item(r));

  for (TListItem* tech : techs) {
    if (!tech) continue;
    TTechComponents components;
    for (int c = 0; c < 5; ++c) {
      const std::string text = Cell(tech, tcComp1 + c);
      components.skill[static_cast<size_t>(c)] = tech->SubItemImage(static_cast<size_t>(tcComp1 + c - 1));
      components.difficulty[static_cast<size_t>(c)] = ParseInt(text);
      components.doubled[static_cast<size_t>(c)] = text.find('x') != std::string::npos;
    }
    const std::string mark = Cell(tech, tcBestValue);
    const bool excluded = mark == "+" || mark == "-";
    const int techYear = IntOr(Cell(tech, tcYear), 1936);
    struct Rank {
      // Starts below 0 so that a team whose index is 0 can still be ranked.
      int score = -1;
      TListItem* team = nullptr;
      int total = 0;
    } best, second;
    bool selVisited = false;
    int selShown = 0;
    for (TListItem* team : teams) {
      if (!team || !team->Data) continue;
      const auto* row = static_cast<const TCsvObject*>(team->Data);
      bool teamExcluded = excluded;
      if (!excluded) {
        const int first = IntOr(Cell(team, mcFirst), 1936);
        const int last = IntOr(Cell(team, mcLast), 1948);
        // The technology's own year goes before the fixed year if both are set. The bounds are
        // inclusive: a team for 1936 to 1940 is excluded for a 1941 technology but not for one of
        // 1940.
        if (cbHistoricalYear)
          teamExcluded = techYear > last || techYear < first;
        else if (year != 0)
          teamExcluded = year > last || year < first;
      }
      const int total = ResearchDays(
          components, IntOr(row->GetCell(3), 0),
          [&](int skill) { return techTeams_ ? techTeams_->HasTeamSkill(row, skill) : false; }, nukes, rockets);
      const int score = FitIndex(total);
      // A team that cannot be rated shows blank cells.
      const int shown = showDays ? total : score;
      // Exclusion affects the ranking only; an excluded team's value still shows in the selection
      // columns.
      if (total > 0 && !teamExcluded) {
        if (score > best.score) {
          // The old best moves down to second. Scores 2500, 2600, 2500 leave the 2600 team best
          // and the first 2500 team second, because a tie does not replace the team listed
          // earlier.
          second = best;
          best = {score, team, total};
        } else if (score > second.score) {
          second = {score, team, total};
        }
      }
      if (team == selTeam) {
        selVisited = true;
        selShown = shown;
      }
      if (tech == selTech) SetCell(team, mcSel, Number(shown));
    }
    if (selTeam) SetCell(tech, tcSel, selVisited ? Number(selShown) : std::string());
    // With one team there is nothing to rank: it would come out best everywhere. Excluded
    // technologies keep their marks in these cells.
    if (teamOnly || excluded) continue;
    const auto write = [&](const Rank& rank, int nameCell, int valueCell, int countCell) {
      if (!rank.team) return;
      SetCell(tech, nameCell, static_cast<const TCsvObject*>(rank.team->Data)->GetCell(1));
      SetCell(tech, valueCell, Number(showDays ? rank.total : rank.score));
      if (countWins) SetCell(rank.team, countCell, Number(IntOr(Cell(rank.team, countCell), 0) + 1));
    };
    write(best, tcBest, tcBestValue, mcBestCount);
    write(second, tcSecond, tcSecondValue, mcSecondCount);
  }
  if (!selTech)
    for (int r = 0; r < lvTeams.Count(); ++r) SetCell(lvTeams.Item(r), mcSel, "");
}

void TTechTeamMatchViewer::lvTreeSelect(TListItem* item) {
  lvTree.Select(item);
  // The wins are not counted here, since the last full scoring already included this technology.
  ScoreTeams(true, false, false);
}

void TTechTeamMatchViewer::lvTeamsSelect(TListItem* item) {
  lvTeams.Select(item);
  ScoreTeams(false, true, false);
}

void TTechTeamMatchViewer::cbDaysClick(bool checked) {
  cbDays = checked;
  // Switching between days and index changes the values shown but not the ranking, so the win
  // counts stay as they are.
  ScoreTeams(false, false, false);
}

void TTechTeamMatchViewer::OnChangeFilter() {
  if (updating_ || loading) return;
  THourGlass wait;
  RebuildTechList(true);
  Rescore();
}

void TTechTeamMatchViewer::Rescore() {
  // The team rows stay in place during a rescore, so their old counts must be blanked first.
  ClearMatchCounts();
  ScoreTeams(false, false, true);
}

void TTechTeamMatchViewer::cbTreeClick(int tree, bool checked) {
  if (tree < 0 || tree >= kTrees) return;
  cbTrees[static_cast<size_t>(tree)] = checked;
  OnChangeFilter();
}

void TTechTeamMatchViewer::btnAllTreesClick(bool all) {
  // Set so that a filter change raised while the boxes are filled does not rebuild the list; one
  // rebuild follows when all are set.
  updating_ = true;
  cbTrees.fill(all);
  updating_ = false;
  OnChangeFilter();
}

void TTechTeamMatchViewer::cbHistoricalYearClick(bool historical, bool checked) {
  (historical ? cbHistoricalYear : cbSpecificYear) = checked;
  if (updating_) return;
  updating_ = true;
  // Ticking one year option unticks the other. Unticking leaves both off, and then no team is
  // excluded by year.
  if (checked) (historical ? cbSpecificYear : cbHistoricalYear) = false;
  updating_ = false;
  Rescore();
}

void TTechTeamMatchViewer::ebYearChange(const std::string& text) {
  ebYear = text;
  // Shorter text, such as "194" while typing, is stored without rescoring. Four characters switch
  // to the fixed year.
  if (ebYear.size() != 4) return;
  updating_ = true;
  cbSpecificYear = true;
  cbHistoricalYear = false;
  updating_ = false;
  Rescore();
}

void TTechTeamMatchViewer::ebNukesChange(bool nukes, const std::string& text) {
  (nukes ? ebNukes : ebRockets) = text;
  Rescore();
}

void TTechTeamMatchViewer::Button1Click() {
  if (!avgResearch) return;
  // The cells are passed as they stand, so the column holds days or indexes depending on cbDays.
  avgResearch->AddResearchColumn(teams_ ? teams_->GetColName(0) : std::string(), &lvTree, tcBestValue);
  if (ShowAvgResearch) ShowAvgResearch();
}

void TTechTeamMatchViewer::btnToClipboardClick() {
  // The seven headings must match the caption and the six cells added below, in the same order.
  std::string text = "Technology\tId #\tYear\tBest fitting team\tScore\tSecond best team\tScore\r\n\r\n";
  for (int r = 0; r < lvTree.Count(); ++r) {
    const TListItem* item = lvTree.Item(r);
    text += item->Caption;
    for (int cell : {static_cast<int>(tcId), static_cast<int>(tcYear), static_cast<int>(tcBest),
                     static_cast<int>(tcBestValue), static_cast<int>(tcSecond), static_cast<int>(tcSecondValue)})
      text += "\t" + Cell(item, cell);
    text += "\r\n";
  }
  if (SetClipboardText) SetClipboardText(text);
}

void TTechTeamMatchViewer::Dispatch(TMessage& message) {
  if (message.Msg != UM_RELOADED || !message.WParam) return;
  if (message.WParam == tech_) {
    if (visible)
      RebuildTechList(true);
    else
      lvTree.Clear();
  } else if (message.WParam == techTeams_) {
    // The rows point at team objects, so they are dropped here; ShowTeamMatches fills the list
    // again from the table it is given.
    lvTeams.Clear();
  }
}

}  // namespace forms
