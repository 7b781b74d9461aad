// The check form's runs on small folders that each hold their faults, compared as whole logs
// at a fixed time.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PeopleFixture.h"
#include "editor/EditorTestUtil.h"
#include "forms/CheckViewer.h"
#include "forms/MemoryViews.h"
#include "support/TestDir.h"
#include "vcl/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using forms::TCheckViewer;
using forms::TMemoryCheckView;
using Lines = std::vector<std::string>;

// Text that the form's time stamp must give for FixedTime. The two belong together: a change to
// either date or time needs the same change here, since whole logs are compared as strings. The
// square brackets and the three-letter month are part of the expected format.
constexpr const char* kStamp = "[11 Dec 2026, 16:33:44]";

// Stands in for the clock through check.Now, so the opening and closing lines come out the same on
// each run. The fields are local time, and the expected stamp shows the same 16:33:44, so the
// result does not depend on the time zone of the machine.
std::time_t FixedTime() {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so month 11 is December.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 11;
  t.tm_hour = 16;
  t.tm_min = 33;
  t.tm_sec = 44;
  // A negative value lets mktime work out whether daylight saving applies; a fixed 0 or 1 could
  // move the hour in some zones.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// Adds one space between stamp and text. An empty text would leave that space at the end, so lines
// for empty events are compared with kStamp itself.
std::string Stamped(const char* text) { return std::string(kStamp) + " " + text; }

// Ends each row with CR LF, the last one included, so no row is left without a line end.
std::string Csv(const std::vector<std::string>& rows) {
  std::string out;
  for (const auto& r : rows) out += r + "\r\n";
  return out;
}

// Counts every picture the runs open; can fail in a way no file error explains.
struct WatchedFiles : vcl::TFileSystem {
  // Raised before the fail test, so a read that throws is counted too. Tests that switch photos
  // off expect it to stay 0 during the run.
  int bitmaps = 0;
  bool fail = false;
  std::string ReadHead(const std::string& path, size_t count, uint64_t& size) override {
    // The length test comes first because size() - 4 is unsigned and would wrap for a shorter
    // path. The match is case-sensitive, and other files go straight to the base class uncounted.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0) {
      ++bitmaps;
      if (fail) throw std::runtime_error("disk gone");
    }
    return vcl::TFileSystem::ReadHead(path, count, size);
  }
};
// Swaps in the watched file system for the life of the object and puts the previous one back in
// the destructor, also when an assertion leaves the test early. Tests create it after loading, so
// the counter sees just the reads of the run itself.
struct FilesScope {
  WatchedFiles files;
  // Keeps what SetFileSystem returns, the file system in force before, for the destructor. The
  // destructor body runs before the member files is destroyed, so the installed pointer does not
  // outlive its object.
  vcl::TFileSystem* old = vcl::SetFileSystem(&files);
  ~FilesScope() { vcl::SetFileSystem(old); }
};

// A world of four nations (MIN needs no people) and the models of one folder.
struct Folder {
  fs::path dir;
  TWorld world{nullptr};
  TMinisters ministers{nullptr};
  TLeaders leaders{nullptr};
  TTechTeams teams{nullptr};
  TTech tech{nullptr};
  TUnits units{nullptr};
  // Declared before check, which is built with its address. Members are destroyed in reverse
  // order, so check goes first, while the view and all the models it may point to still exist.
  TMemoryCheckView view;
  TCheckViewer check{&view};

  // Writes the files that the tests share and sets up the form, but loads no model. That leaves
  // each test free to add its own files with Put before it calls a load method, which is when the
  // models read the disk.
  explicit Folder(const std::string& tag) : dir(qortest::FreshDir(tag)) {
    Put("config/world_names.csv", Csv({"#KEY;ENGLISH;", "GER;Germany;", "ITA;Italy;", "ENG;England;", "MIN;Minors;"}));
    Put("db/country.csv", Csv({"Tag;Colour;", "GER;Red;", "ITA;Green;", "ENG;Blue;", "MIN;Grey;"}));
    Put("db/province.csv", Csv({"Id;Name;a;b;c;d;Terrain;e;f;g;h;Beaches;Port;i;IC", "1;P1;;;;;Clear;;;;;;;;"}));
    Put("config/province_names.csv", Csv({"#KEY;ENGLISH;", "P1;One;"}));
    Put("config/zuzuziredev.csv", Csv({"#KEY;ENGLISH;"}));
    Put("map/boundbox.tbl", std::string(32, '\0'));
    check.Now = FixedTime;
    check.SetRootDir(Root());
  }
  // Ends in a slash because the loaders get the folder as a plain prefix string.
  std::string Root() const { return dir.string() + "/"; }
  void Put(const std::string& file, const std::string& text) { peopletest::Put(dir / file, text); }
  // Call it after the last Put of people files, since later files would not be in the models. The
  // technology and unit pointers are handed over as null, as the three people runs do without
  // them.
  void LoadPeople() {
    world.Load(Root());
    ministers.Load(Root());
    leaders.Load(Root());
    teams.Load(Root());
    check.SetModels(nullptr, nullptr, &ministers, &leaders, &teams, &world);
  }
};

// Checks the log formats one by one: an event is the stamp plus text, an item is "a : b", and an
// item with an Id is "a : Id = b, c". Empty and null event texts both give the bare stamp without
// a trailing space.
TEST(CheckViewer, LogLinesAndFolder) {
  TMemoryCheckView view;
  TCheckViewer check(&view);
  check.Now = FixedTime;
  check.LogEvent("");
  check.LogEvent(nullptr);
  check.LogEvent("Start");
  // Texts from the data are arguments of the formatter, never formats.
  check.LogItem("%s%n", "100% %d");
  // The Id is text here, not a number, so "%x" must come out unchanged, like the comma inside the
  // last argument.
  check.LogItemId("GER", "%x", "a, b");
  EXPECT_EQ(view.lines, (Lines{kStamp, kStamp, Stamped("Start"), "%s%n : 100% %d", "GER : Id = %x, a, b"}));

  // The month names belong to the form and can be replaced. TimeStamp reads them at each call, so
  // the new name shows at once; index 11 is December, the month of FixedTime.
  check.ShortMonthNames[11] = "dic";
  EXPECT_EQ(check.TimeStamp(), "[11 dic 2026, 16:33:44]");

  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ".\\"}, {"data", "data\\"}, {"data\\", "data\\"}, {"/x/", "/x/\\"}};
  // An empty folder becomes the current one, and a backslash is added where the text does not
  // already end in one. A forward slash does not count as an ending, so "/x/" turns into "/x/\\".
  for (const Case& c : cases) {
    check.SetRootDir(c.in);
    EXPECT_EQ(check.RootDir(), c.out) << c.in;
  }
}

// The clipboard gets the lines as the view holds them, so text typed into the log is copied too.
// Lines are joined with CR LF and none follows the last one.
TEST(CheckViewer, ClipboardClearAndDone) {
  TMemoryCheckView view;
  TCheckViewer check(&view);
  check.btnClipboardClick();
  // An empty log still sets the clipboard, to an empty text, so the flag is tested apart from the
  // content.
  EXPECT_TRUE(view.clipboardSet);
  EXPECT_EQ(view.clipboard, "");
  view.lines = {"a", "typed by hand"};
  check.btnClipboardClick();
  EXPECT_EQ(view.clipboard, "a\r\ntyped by hand");
  check.btnClearClick();
  EXPECT_TRUE(view.lines.empty());
  check.btnDoneClick();
  EXPECT_FALSE(view.visible);
}

// A run without its model writes the stamped opening and one unstamped line, then stops without a
// closing line. The view is not cleared between clicks, so the expected log holds all five pairs
// in click order.
TEST(CheckViewer, RunsWithoutTheirModelWriteStartAndNotLoadedOnly) {
  TMemoryCheckView view;
  TCheckViewer check(&view);
  check.Now = FixedTime;
  check.btnCheckMinistersClick();
  check.btnCheckLeadersClick();
  check.btnCheckTeamsClick();
  check.btnCheckTechClick();
  check.btnCheckModelsClick();
  EXPECT_EQ(view.lines, (Lines{Stamped("Start checking minister database"), "No ministers loaded",
                               Stamped("Start checking leader database"), "No leaders loaded",
                               Stamped("Start checking tech team database"), "No tech teams loaded",
                               Stamped("Start checking techology database"), "No techology loaded",
                               Stamped("Start checking unit model database"), "No unit models loaded"}));

  // A model freed under the form clears its pointer: the run finds it not loaded.
  auto ministers = std::make_unique<TMinisters>(nullptr);
  // A real world is handed over, so the missing ministers are the one reason left for the run to
  // stop.
  TWorld world{nullptr};
  check.SetModels(nullptr, nullptr, ministers.get(), nullptr, nullptr, &world);
  // Destroys the model while the form still holds it. The form's pointer has to read null
  // afterwards; the next click would otherwise use freed memory.
  ministers.reset();
  EXPECT_EQ(check.Ministers(), nullptr);
  view.lines.clear();
  check.btnCheckMinistersClick();
  EXPECT_EQ(view.lines, (Lines{Stamped("Start checking minister database"), "No ministers loaded"}));

  // Without a world the people runs visit no country.
  TLeaders leaders{nullptr};
  // This model was never loaded from a folder, yet it counts as present because its pointer is
  // set. Countries come from the world, so without one the log holds just the opening and closing
  // lines.
  check.SetModels(nullptr, nullptr, nullptr, &leaders, nullptr, nullptr);
  view.lines.clear();
  check.btnCheckLeadersClick();
  EXPECT_EQ(view.lines, (Lines{Stamped("Start checking leader database"), Stamped("Finished checking leader database")}));
}

// The first cell carries the nation tag, which has to match the nation of the file the header is
// written to.
std::string MinisterHeader(const char* tag) {
  return std::string(tag) + ";Ruling Cabinet - Start;Name;Pool;Ideology;Personality;Loyalty;Picturename;x";
}

// Compares one whole log for two nations with planted errors. Nations are visited by tag, not in
// file order: ENG comes before GER although world_names.csv lists it last. MIN has no ministers
// either and gets no line.
TEST(CheckViewer, MinistersGoldenLog) {
  Folder f("check-ministers");
  // Pool NA puts a minister in the ruling cabinet. Rows 5 and 6 claim the same post in different
  // case, and row 13 repeats name and post of row 7. Pools 40 and 41 pass, 50 and x do not. Row 18
  // has an unknown post, and its equally unknown personality gets no line of its own, while row 19
  // gets one for personality and one for ideology. The comment row and the row with an empty Id
  // give no line; abc and 99999999999, too big for 32 bits, are logged after the numbered rows.
  f.Put("db/ministers/ministers_ger.csv",
        Csv({MinisterHeader("GER"),
             "1;Head of State;A;NA;NS;Autocratic Charmer;High;p;x",
             "2;Head of Government;B;NA;NS;Ambitious Union Boss;High;p;x",
             "5;Foreign Minister;C;NA;NS;Apologetic Clerk;High;p;x",
             "6;FOREIGN MINISTER;D;NA;NS;Apologetic Clerk;High;p;x",
             "7;Minister of Armament;E;NA;NS;Administrative Genius;High;p;x",
             "8;Minister of Security;F;NA;NS;Back Stabber;High;p;x",
             "20;Head of Military Intelligence;G;37;NS;Dismal Enigma;High;p;x",
             "9;Head of Military Intelligence;G;na;NS;Dismal Enigma;High;p;x",
             "10;Chief of Staff;H;NA;NS;School of Defense;High;p;x",
             "11;Chief of Army;I;NA;NS;Undistinguished Suit;High;p;x",
             "12;Chief of Navy;J;NA;NS;Undistinguished Suit;High;p;x",
             "13;Minister of Armament;E;40;FA;Administrative Genius;High;p;x",
             "16;Chief of Staff;L;50;NS;School of Defense;High;p;x",
             "17;Chief of Staff;M;x;NS;School of Defense;High;p;x",
             "18;Chief of Sorts;N;40;NS;Whatever;High;p;x",
             "19;Chief of Army;O;41;XX;Bad Temper;High;p;x",
             "# a comment row",
             ";Chief of Army;P;40;NS;Undistinguished Suit;High;;x",
             "abc;Chief of Army;Q;40;NS;Undistinguished Suit;High;p;x",
             "99999999999;Chief of Army;R;40;NS;Undistinguished Suit;High;p;x"}));
  // Id 5 is taken by GER already, and Ids must be unique across nations. Pool 40 leaves the ruling
  // cabinet empty, which gives one line for the cabinet instead of one for each post.
  f.Put("db/ministers/ministers_ita.csv",
        Csv({MinisterHeader("ITA"), "5;Head of State;Z;40;FA;Autocratic Charmer;High;p;x"}));
  f.LoadPeople();
  f.view.photos = false;
  FilesScope files;
  f.check.btnCheckMinistersClick();
  EXPECT_EQ(files.files.bitmaps, 0);  // photos off: no picture opened
  EXPECT_EQ(f.view.lines,
            (Lines{Stamped("Start checking minister database"),
                   "ENG : No ministers defined",
                   "GER : Id = 6, Duplicate cabinet post FOREIGN MINISTER in ruling cabinet",
                   "GER : Id = 13, E for cabinet post Minister of Armament is duplicate with Id 7",
                   "GER : Id = 16, Invalid pool value 50",
                   "GER : Id = 17, Invalid pool value x",
                   "GER : Id = 18, Invalid cabinet post Chief of Sorts",
                   "GER : Id = 19, Invalid minister personality: Bad Temper",
                   "GER : Id = 19, Invalid ideology tag: XX",
                   "GER : Invalid Id used: abc",
                   "GER : Invalid Id used: 99999999999",
                   "GER : No minister defined for Chief of Air Force in ruling cabinet",
                   "ITA : Id = 5, Duplicate with nation tag GER",
                   "ITA : No ruling cabinet defined",
                   Stamped("Finished checking minister database")}));
  // The run has to drop its working sets at the end. Ids left over from it would turn up as
  // duplicates in the next run and lengthen the second block checked below.
  EXPECT_EQ(f.check.UsedIdCount(), 0);
  EXPECT_EQ(f.check.CountryKeyCount(), 0);

  // A second run appends the same block again.
  f.check.btnCheckMinistersClick();
  ASSERT_EQ(f.view.lines.size(), 30u);
  EXPECT_EQ(f.view.lines[15], f.view.lines[0]);
  EXPECT_EQ(f.view.lines[29], f.view.lines[14]);
}

TEST(CheckViewer, PhotosAreTestedByTheirHeaderAndNeverOutsideTheirFolder) {
  Folder f("check-photos");
  // Row 1 is the correct one; each of the others has a different picture problem. Rows 2 to 7 use
  // pool 40, which keeps them out of the ruling cabinet, so they cannot clash over the post of
  // Head of State.
  f.Put("db/ministers/ministers_ger.csv",
        Csv({MinisterHeader("GER"),
             "1;Head of State;A;NA;NS;Autocratic Charmer;High;good;x",
             "2;Head of State;B;40;NS;Autocratic Charmer;High;wide;x",
             "3;Head of State;C;40;NS;Autocratic Charmer;High;gone;x",
             "4;Head of State;D;40;NS;Autocratic Charmer;High;..\\..\\good;x",
             "5;Head of State;E;40;NS;Autocratic Charmer;High;;x",
             "6;Head of State;F;40;NS;Autocratic Charmer;High;short;x",
             "7;Head of State;G;40;NS;Autocratic Charmer;High;sub/good;x"}));
  f.Put("gfx/interface/pics/good.bmp", peopletest::Bmp(36, 50));
  // Width and height are swapped, so a check of the pixel count alone would let it pass: 50 x 36
  // and 36 x 50 are both 1800.
  f.Put("gfx/interface/pics/wide.bmp", peopletest::Bmp(50, 36));
  // A header that promises more pixels than the file holds is no picture.
  f.Put("gfx/interface/pics/short.bmp", peopletest::Bmp(36, 50).substr(0, 200));
  // This picture exists with the right size, yet row 7 expects it to be missing: a photo Id that
  // contains a folder is not followed.
  f.Put("gfx/interface/pics/sub/good.bmp", peopletest::Bmp(36, 50));
  f.Put("good.bmp", peopletest::Bmp(36, 50));
  f.LoadPeople();
  f.check.btnCheckMinistersClick();
  const Lines expected{Stamped("Start checking minister database"),
                       "ENG : No ministers defined",
                       "GER : Id = 2, Bitmap file for photo Id wide is not 36x50 pixels",
                       "GER : Id = 3, Bitmap file for photo Id gone missing",
                       "GER : Id = 4, Bitmap file for photo Id ..\\..\\good missing",
                       "GER : Id = 5, No minister photo specified",
                       "GER : Id = 6, Bitmap file for photo Id short missing",
                       "GER : Id = 7, Bitmap file for photo Id sub/good missing"};
  // Makes sure the log is long enough before the iterators below are formed from its start. Only
  // the beginning is compared, because GER fills a single cabinet post and the lines for the open
  // posts come after the photo lines.
  ASSERT_GE(f.view.lines.size(), expected.size());
  EXPECT_EQ(Lines(f.view.lines.begin(), f.view.lines.begin() + static_cast<long>(expected.size())), expected);
}

// Column order that Leader has to follow. The rank years run from rank 3 down to rank 0, so in a
// valid row they rise from left to right.
const char* const kLeaderHeader =
    "Name;ID;Country;Rank 3 Year;Rank 2 Year;Rank 1 Year;Rank 0 Year;Ideal Rank;Max Skill;Traits;Skill;Experience;"
    "Loyalty;Type;Picture;Start Year;End Year;x";

// A leader row: name, id, country, rank years, ideal rank, max skill, traits, skill, type, start, end.
std::string Leader(const std::string& name, const std::string& id, const char* country, const char* ranks,
                   const char* ideal, const char* maxSkill, const char* traits, const char* skill, const char* type,
                   const char* start, const char* end) {
  // The argument ranks brings four columns at once, with its own semicolons. Experience and
  // loyalty are fixed at 0 and the picture at p, since no test here varies them.
  return name + ";" + id + ";" + country + ";" + ranks + ";" + ideal + ";" + maxSkill + ";" + traits + ";" + skill +
         ";0;0;" + type + ";p;" + start + ";" + end + ";x";
}

// The planted errors leave the branch totals exact. GER has five army leaders, Ids 1 to 5, and
// five navy leaders, Ids 6 to 10, which count in spite of their errors. Type 2 has just four, Ids
// 12 to 15, because Id 11 has type 3 and belongs to no branch; hence the single line about air
// marshalls.
TEST(CheckViewer, LeadersGoldenLog) {
  Folder f("check-leaders");
  // Rising rank years whose first, 1930, lies before the start year 1936. Id 9 breaks that second
  // rule with 1937, and Id 8 breaks the order with 1930 followed by 1925.
  const char* ok = "1930;1935;1938;1940";
  // Traits are bit sums, and each bit is judged by branch. 1025 is 1024 + 1: a navy leader may
  // have 1024, Seawolf, but not 1, Logistics Wizard. 1049600 is 1048576 + 1024: on a type 2 leader
  // Seawolf is wrong, and 1048576 is no known trait, so it goes into a second line. 524288 is
  // unknown as well. Ids 9 and 10 share name and branch, which makes the later one a duplicate.
  f.Put("db/leaders/leaders_ger.csv",
        Csv({kLeaderHeader,
             Leader("A1", "1", "GER", ok, "1", "5", "0", "3", "0", "1936", "1945"),
             Leader("A2", "2", "GER", ok, "1", "5", "0", "3", "0", "1936", "1945"),
             Leader("A3", "3", "GER", ok, "1", "5", "0", "3", "0", "1936", "1945"),
             Leader("A4", "4", "GER", ok, "1", "5", "0", "3", "0", "1936", "1945"),
             Leader("A5", "5", "GER", ok, "1", "5", "0", "3", "x", "1936", "1945"),  // text counts as army
             Leader("N1", "6", "GER", ok, "1", "5", "1025", "3", "1", "1936", "1945"),
             Leader("N2", "7", "GER", ok, "1", "5", "0", "3", "1", "1950", "1960"),
             Leader("N3", "8", "GER", "1930;1925;1938;1940", "1", "5", "0", "3", "1", "1936", "1945"),
             Leader("N4", "9", "GER", "1937;1938;1939;1940", "1", "5", "0", "3", "1", "1936", "1945"),
             Leader("N4", "10", "GER", ok, "1", "5", "0", "3", "1", "1936", "1945"),
             Leader("F1", "11", "GER", ok, "1", "5", "524288", "3", "3", "1936", "1945"),
             Leader("F2", "12", "GER", ok, "4", "11", "0", "3", "2", "1936", "1945"),
             Leader("F3", "13", "GER", ok, "1", "5", "0", "7", "2", "1936", "1945"),
             Leader("F4", "14", "GER", ok, "1", "5", "0", "-1", "2", "1936", "1945"),
             Leader("F5", "15", "GER", ok, "1", "5", "1049600", "3", "2", "1936", "1945")}));
  // Id 1 is used by GER already. One army leader is below five, and the other two branches are
  // empty, so ITA gets all three lines about too few leaders.
  f.Put("db/leaders/leaders_ita.csv",
        Csv({kLeaderHeader, Leader("I1", "1", "ITA", ok, "1", "5", "0", "3", "0", "1936", "1945")}));
  f.LoadPeople();
  f.view.photos = false;
  f.check.btnCheckLeadersClick();
  EXPECT_EQ(f.view.lines,
            (Lines{Stamped("Start checking leader database"),
                   "ENG : No leaders defined",
                   "GER : Id = 6, Invalid leader trait Logistics Wizard, code = 1 (0x00000001)",
                   "GER : Id = 7, Invalid availibility range: 1950 - 1960",
                   "GER : Id = 8, Invalid progression in promotion years: 1930 - 1925 - 1938 - 1940",
                   "GER : Id = 9, Leader start year 1936 defined before maj. general year 1937",
                   "GER : Id = 10, N4, military branch Navy, is duplicate with Id 9",
                   "GER : Id = 11, Invalid military branch type 3",
                   "GER : Id = 11, Invalid leader trait codes used: 524288 (0x00080000)",
                   "GER : Id = 12, Invalid ideal rank 4",
                   "GER : Id = 12, Invalid max skill 11",
                   "GER : Id = 13, Starting skill 7 higher than max skill 5",
                   "GER : Id = 14, Invalid starting skill -1",
                   "GER : Id = 15, Invalid leader trait Seawolf, code = 1024 (0x00000400)",
                   "GER : Id = 15, Invalid leader trait codes used: 1048576 (0x00100000)",
                   "GER : Less than 5 air marshalls defined",
                   "ITA : Id = 1, Duplicate with nation tag GER",
                   "ITA : Less than 5 army generals defined",
                   "ITA : Less than 5 navy admirals defined",
                   "ITA : Less than 5 air marshalls defined",
                   Stamped("Finished checking leader database")}));
}

// Six fixed columns, then Speciality1 to Speciality32 and the end mark x.
std::string TeamHeader(const char* tag) {
  std::string h = std::string(tag) + ";Name;Pic Name;Skill;Start Year;End Year";
  for (int i = 1; i <= 32; ++i) h += ";Speciality" + std::to_string(i);
  return h + ";x";
}

// The argument specialities may hold several cells with their own semicolons, or none. The rows
// stop after the last one given and do not fill up the 32 columns of the header.
std::string Team(const char* id, const char* skill, const char* start, const char* end, const char* specialities) {
  return std::string(id) + ";T;p;" + skill + ";" + start + ";" + end + ";" + specialities;
}

// Nations need three teams, and GER is counted year by year. Teams 101 to 103 together cover the
// years to 1945; 104 starts in 1950, outside the valid range, so 1946 to 1949 are listed. ITA has
// one team in all, and its line names no years.
TEST(CheckViewer, TechTeamsGoldenLog) {
  Folder f("check-teams");
  // Team 101 lists six specialties. The unknown one, bogus, gets its own line and still counts
  // towards the limit of five. Names match in any case, as ARTILLERY shows, and an empty list
  // gives no line. Skill 9 passes, 0 does not.
  f.Put("db/tech/teams/teams_ger.csv",
        Csv({TeamHeader("GER"),
             Team("101", "5", "1936", "1945", "artillery;mechanics;bogus;training;chemistry;electronics"),
             Team("102", "5", "1936", "1945", "artillery"),
             Team("103", "9", "1930", "1945", "ARTILLERY"),
             Team("104", "0", "1950", "1955", "")}));
  f.Put("db/tech/teams/teams_ita.csv", Csv({TeamHeader("ITA"), Team("201", "5", "1940", "1945", "artillery")}));
  f.LoadPeople();
  f.view.photos = false;
  f.check.btnCheckTeamsClick();
  EXPECT_EQ(f.view.lines,
            (Lines{Stamped("Start checking tech team database"),
                   "ENG : No tech teams defined",
                   "GER : Id = 101, Invalid specialty bogus",
                   "GER : Id = 101, More than 5 specialties defined",
                   "GER : Id = 104, Invalid availibility range: 1950 - 1955",
                   "GER : Id = 104, Invalid skill value 0",
                   "GER : Less than 3 tech teams defined for 1946 1947 1948 1949",
                   "ITA : Less than 3 tech teams defined",
                   Stamped("Finished checking tech team database")}));
}

// ENG has no team and so opens no picture; its line is already written when GER's team 101 asks
// for one and the read throws. The click handler passes the exception on and the log stays without
// a closing line.
TEST(CheckViewer, AnErrorEndsTheRunKeepsItsLinesAndTheFormGoesOn) {
  Folder f("check-error");
  f.Put("db/tech/teams/teams_ger.csv", Csv({TeamHeader("GER"), Team("101", "5", "1936", "1949", "artillery")}));
  f.LoadPeople();
  FilesScope files;
  files.files.fail = true;
  EXPECT_THROW(f.check.btnCheckTeamsClick(), std::runtime_error);
  EXPECT_EQ(f.view.lines, (Lines{Stamped("Start checking tech team database"), "ENG : No tech teams defined"}));
  // The working sets must be emptied on the way out of an exception too, or the next run would
  // find team Id 101 already in use.
  EXPECT_EQ(f.check.UsedIdCount(), 0);
  files.files.fail = false;
  // The folder has no picture for team 101, so with photos on the second run would look for a file
  // that does not exist.
  f.view.photos = false;
  f.check.btnCheckTeamsClick();
  EXPECT_EQ(f.view.lines.back(), Stamped("Finished checking tech team database"));
  EXPECT_EQ(f.view.lines.size(), 7u);  // two kept, then start, ENG, GER's teams, ITA, closing
}

}  // namespace

namespace {

// The generated sample passes every run, pictures included: nothing but the opening and the
// closing line.
TEST(CheckViewer, SampleFolderPassesEveryRun) {
  // The macro is used without a trailing slash, so one is added for the loaders.
  const std::string root = std::string(QOR_TEST_DATA_DIR) + "/";
  TWorld world{nullptr};
  TTech tech{nullptr};
  TUnits units{nullptr};
  TMinisters ministers{nullptr};
  TLeaders leaders{nullptr};
  TTechTeams teams{nullptr};
  world.Load(root);
  // Runs after world.Load, because the names handed to technology and units are those the world
  // has read.
  tech.SetExpNames(world.GetExpNames());
  units.SetExpNames(world.GetExpNames());
  tech.Load(root);
  units.Load(root);
  teams.Load(root);
  ministers.Load(root);
  leaders.Load(root);
  TMemoryCheckView view;
  TCheckViewer check(&view);
  check.Now = FixedTime;
  check.SetRootDir(root);
  check.SetModels(&tech, &units, &ministers, &leaders, &teams, &world);
  // Pairs each button with its two texts. The member function pointer lets one loop press all five
  // buttons on the same form.
  struct Run {
    void (TCheckViewer::*click)();
    const char* start;
    const char* finish;
  } runs[] = {
      {&TCheckViewer::btnCheckMinistersClick, "Start checking minister database", "Finished checking minister database"},
      {&TCheckViewer::btnCheckLeadersClick, "Start checking leader database", "Finished checking leader database"},
      {&TCheckViewer::btnCheckTeamsClick, "Start checking tech team database", "Finished checking tech team database"},
      {&TCheckViewer::btnCheckTechClick, "Start checking techology database", "Finished checking techology database"},
      {&TCheckViewer::btnCheckModelsClick, "Start checking unit model database",
       "Finished checking unit model database"},
  };
  for (const Run& run : runs) {
    // Clearing the view for each run means that the two expected lines are the whole log of that
    // run. Any complaint about the sample fails the comparison, and LogText then prints it.
    view.lines.clear();
    (check.*run.click)();
    EXPECT_EQ(view.lines, (Lines{Stamped(run.start), Stamped(run.finish)})) << view.LogText();
  }
}

}  // namespace

namespace {

// A clean application: five components, one of everything, a button just inside the chart.
std::string Application(const std::string& id, const std::string& firstComponent) {
  // The position is at the edge: x = 547 passes here, while 548 is reported in the technology
  // test.
  std::string text = "  application =\n  { id = " + id +
                     "\n    name = TECH_A\n    desc = TECH_A_DESC\n    position = { x = 547 y = 351 }\n    year = 1936\n";
  // The five components get consecutive Ids: "1101" gives 1101 to 1105. Callers choose starting
  // values that overlap only where a duplicate is wanted. The text must be a number, since
  // std::stoi throws otherwise.
  const int first = std::stoi(firstComponent);
  for (int c = 0; c < 5; ++c)
    text += "    component = { id = " + std::to_string(first + c) + " name = TECH_C type = artillery difficulty = 5 }\n";
  // The required list is empty but present, because an application without that section is
  // reported.
  return text + "    required = { }\n    effects = { command = { type = new_model which = infantry value = 1 } }\n  }\n";
}

// Adds what a technology run needs to the shared folder: name tags with their short and long
// forms, and six trees without applications. The infantry, armor and secret weapon trees are left
// to the tests or to a derived folder, and must be written before loading.
struct TechFolder : Folder {
  explicit TechFolder(const std::string& tag) : Folder(tag) {
    Put("config/tech_names.csv",
        Csv({"#KEY;ENGLISH;", "TECH_A;Rifles;", "SHORT_TECH_A;Rif;", "TECH_A_DESC;Better rifles;", "TECH_C;Stocks;"}));
    for (const char* tree : {"aircraft", "naval", "industry", "land_doctrines", "air_doctrines", "naval_doctrines"})
      Put(std::string("db/tech/") + tree + "_tech.txt", "technology = { id = 9 }\n");
  }
  // Reads world and technology from disk, so it comes after the last Put. Units and people are
  // handed over as null.
  void LoadTech() {
    world.Load(Root());
    tech.Load(Root());
    check.SetModels(&tech, nullptr, nullptr, nullptr, nullptr, &world);
  }
  // Gives the file name as the model stores it, for the expected lines that quote it in full. The
  // match runs over the whole name and the first tree found wins; without a match the result is
  // empty.
  std::string File(const char* tree) const {
    for (int t = 0; t < TTech::kTreeCount; ++t)
      if (tech.GetTree(t)->FileName.find(tree) != std::string::npos) return tech.GetTree(t)->FileName;
    return std::string();
  }
};

// One tree file carries nearly every error an application can have. Errors inside clauses are
// logged in file order, and those that need totals, such as too few components or a second name,
// follow at the end of each application.
TEST(CheckViewer, TechnologyGoldenLog) {
  TechFolder f("check-tech");
  // Application 1200 is bare and gets one line for each missing part. In 1300 the quoted texts are
  // taken literally and need no tag, YES passes as double_time, and commands with type none or
  // without content pass silently. Its three component blocks are fewer than five, and component =
  // 7 is logged as wrong usage. Id 1302 shows both prefixes: its unknown name tag is logged under
  // 1300, its other errors under 1302.
  f.Put("db/tech/infantry_tech.txt",
        "technology =\n{ id = 1\n" + Application("1100", "1101") +
            "  application = { id = 1200 }\n"
            "  application =\n  { id = 1300\n"
            "    name = TECH_MISSING\n    name = TECH_A\n"
            "    desc = \"Literal text\"\n    desc = NO_SUCH_DESC\n"
            "    year = 1950\n"
            "    position = { x = 548 y = 10 }\n    position = { x = 1 }\n"
            "    position = { x = 1 y = 2 z = 3 w = { } }\n"
            "    required = { 1100 9999 }\n    or_required = { 8888 }\n"
            "    effects = { command = { type = none } command = { } bogus = 1 }\n"
            "    effects = { command = { type = none } }\n"
            "    component = { id = 1100 name = TECH_C type = artillery difficulty = 5 }\n"
            "    component = { id = 1301 name = \"Quoted\" type = bogus_skill difficulty = 21 double_time = YES"
            " extra = 1 sub = { } }\n"
            "    component = { id = 1302 name = NO_TAG double_time = maybe }\n"
            "    cost = 5\n    component = 7\n"
            "  }\n}\n");
  // Components run from 1105 to 1109, and infantry's first application uses 1101 to 1105, so
  // exactly one Id clashes.
  f.Put("db/tech/armor_tech.txt", "technology =\n{ id = 2\n" + Application("2200", "1105") + "}\n");
  // The secret weapon button has a lower limit than the technology button: 547, 351 is fine for an
  // application and outside the chart for event 2, while 547, 343 in event 1 passes. Event Ids 1
  // to 3 do not clash with application 1.
  f.Put("db/tech/secret_weapons_tech.txt",
        "technology =\n{ id = 6\n" + Application("1", "6001") +
            "  event = { id = 1 technology = 1100 position = { x = 547 y = 343 } }\n"
            "  event = { id = 2 technology = 1100 position = { x = 547 y = 351 } }\n"
            "  event = { id = 3 technology = 4242 foo = 1 }\n"
            "}\n");
  f.LoadTech();
  // None of these applications has a picture, so photos on would add lines about missing files.
  f.view.photos = false;
  FilesScope files;
  f.check.btnCheckTechClick();
  EXPECT_EQ(files.files.bitmaps, 0);
  const std::string inf = "infantry_tech.txt : Id = ";
  EXPECT_EQ(f.view.lines,
            (Lines{Stamped("Start checking techology database"),
                   inf + "1200, Application has no components defined",
                   inf + "1200, Application has no effects section defined",
                   inf + "1200, Application has no display positions defined",
                   inf + "1200, Application has no required section defined",
                   inf + "1200, Application has no name assigned",
                   inf + "1200, Application has no description assigned",
                   inf + "1200, Application has no historical year assigned",
                   inf + "1300, Name tag not defined: TECH_MISSING",
                   inf + "1300, Short name tag for name not defined: SHORT_TECH_MISSING",
                   inf + "1300, Description tag not defined: NO_SUCH_DESC",
                   inf + "1300, Invalid historical year specified: 1950",
                   inf + "1300, (548 , 10) puts the tech button (partially) outside the tech chart",
                   inf + "1300, Position clause does not contain on x and one y coordinate",
                   inf + "1300, Position clause contains unsupported keyword: z",
                   inf + "1300, Position clause contains unsupported keyword and/or usage: w",
                   inf + "1300, Required list references unknown tech Id 9999",
                   inf + "1300, OR_required list references unknown tech Id 8888",
                   inf + "1300, Effects clause contains unsupported keyword and/or usage: bogus",
                   inf + "1300, Component Id 1100 is duplicate with application in " + f.File("infantry"),
                   inf + "1301, Invalid component type used: bogus_skill",
                   inf + "1301, Invalid difficulty value: 21",
                   inf + "1301, Unsupported keyword encountered: extra",
                   inf + "1301, Unsupported keyword and/or usage encountered: sub",
                   inf + "1300, Component name tag not defined: NO_TAG",
                   inf + "1302, Unsupported double_time value: maybe",
                   inf + "1302, Component has no difficulty defined",
                   inf + "1302, Component has no type defined",
                   inf + "1300, Unsupported keyword and/or usage encountered: cost",
                   inf + "1300, Unsupported keyword and/or usage encountered: component",
                   inf + "1300, Application has less than 5 components defined",
                   inf + "1300, Application has more than one effects section defined",
                   inf + "1300, Application has more than one name assigned",
                   inf + "1300, Application has more than one description assigned",
                   "armor_tech.txt : Id = 2200, Component Id 1105 is duplicate with component in " + f.File("infantry"),
                   "secret_weapons_tech.txt : Id = Event 2, (547 , 351) puts the secret weapon button (partially) "
                   "outside the tech chart",
                   "secret_weapons_tech.txt : Id = Event 3, Secret weapon event references undefined tech Id 4242",
                   "secret_weapons_tech.txt : Id = Event 3, Unsupported keyword and/or usage encountered: foo",
                   "secret_weapons_tech.txt : Id = Event 3, Secret weapon event has no position defined",
                   Stamped("Finished checking techology database")}))
      << f.view.LogText();
}

// The three infantry applications cover the picture cases: 1100 has the right size, 1400 has width
// and height swapped, 1500 has no file.
TEST(CheckViewer, TechnologyPictureAndDuplicateApplications) {
  TechFolder f("check-tech-pictures");
  f.Put("db/tech/infantry_tech.txt", "technology =\n{ id = 1\n" + Application("1100", "1101") +
                                         Application("1400", "1401") + Application("1500", "1501") + "}\n");
  // Uses Id 1100 again with components 2101 to 2105, which are unique, so the duplicate
  // application is the one error this file adds.
  f.Put("db/tech/armor_tech.txt", "technology =\n{ id = 2\n" + Application("1100", "2101") + "}\n");
  f.Put("db/tech/secret_weapons_tech.txt", "technology = { id = 6 }\n");
  f.Put("gfx/interface/tech/1100.bmp", peopletest::Bmp(344, 266));
  f.Put("gfx/interface/tech/1400.bmp", peopletest::Bmp(266, 344));
  f.LoadTech();
  f.check.btnCheckTechClick();
  // Opening, duplicate, wrong size, missing file and closing make five. ASSERT keeps the indexing
  // below inside the log.
  ASSERT_EQ(f.view.lines.size(), 5u) << f.view.LogText();
  // The second application visited under Id 1100 names the file of the first, without folder.
  const std::string first = f.tech.GetTechApp(0)->GetOwner()->FileName;
  // The two applications with Id 1100 come from different files. The model is asked which comes
  // first, so the expected line does not depend on how it orders equal Ids.
  const std::string second = f.tech.GetTechApp(1)->GetOwner()->FileName;
  ASSERT_NE(first, second);
  // Cuts after the last slash of either kind. Without one, find_last_of gives npos, and adding 1
  // wraps to 0, so the whole name is returned.
  auto name = [](const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); };
  EXPECT_EQ(f.view.lines[1], name(second) + " : Id = 1100, Duplicate Id with application in " + name(first));
  EXPECT_EQ(f.view.lines[2], "infantry_tech.txt : Id = 1400, Bitmap file for tech photo is not 344x266 pixels");
  EXPECT_EQ(f.view.lines[3], "infantry_tech.txt : Id = 1500, Bitmap file for tech photo is missing");
}

}  // namespace

namespace {

// Builds three unit files, infantry as division 0, militia as division 11 and artillery as brigade
// 1, with errors spread over names, icons, photos, keys and technology. Its infantry tree
// activates just two infantry models.
struct ModelFolder : TechFolder {
  explicit ModelFolder(const std::string& tag) : TechFolder(tag) {
    // Model 0 of infantry by its class, model 1 by number; militia model 1 by nothing.
    Put("db/tech/infantry_tech.txt",
        "technology =\n{ id = 1\n  application =\n  { id = 1100\n    effects =\n"
        "    { command = { type = activate_unit_type which = infantry }\n"
        "      command = { type = new_model which = infantry value = 1 }\n    }\n  }\n}\n");
    Put("db/tech/armor_tech.txt", "technology = { id = 2 }\n");
    Put("db/tech/secret_weapons_tech.txt", "technology = { id = 6 }\n");
    // MODEL_0_2 is left out on purpose, so the third infantry model has no name.
    Put("config/unit_names.csv",
        Csv({"#KEY;ENGLISH;X", "MODEL_0_0;Rifles;X", "MODEL_0_1;Rifles 2;X", "MODEL_11_0;Militia;X",
             "MODEL_11_1;Militia 2;X", "BRIG_MODEL_1_0;Guns;X"}));
    // Brigade names may be quoted and in any case; infantry is a division and therefore no valid
    // brigade. model = 5 is logged as wrong usage and takes no number, so the block after it is
    // model 2, not 3.
    Put("db/units/divisions/infantry.txt",
        "allowed_brigades = \"TOWED anti tank\"\nallowed_brigades = anti_air\nallowed_brigades = infantry\n"
        "model = { cost = 1 }\nmodel = { cost = 2 }\nfoo = 1\nmodel = 5\nmodel = { cost = 3 }\n");
    Put("db/units/divisions/militia.txt", "model = { cost = 1 }\nmodel = { cost = 2 }\n");
    Put("db/units/brigades/artillery.txt", "model = { cost = 1 }\n");
    const std::string models = "gfx/interface/models/";
    // Icons are 44x44, division photos 192x104 and brigade photos 96x56. MODEL_0_1, ill_div_11_1
    // and ill_bri_1_0 break these sizes. For infantry no class photo is written, and the log
    // expects a line for model 0 alone.
    Put(models + "MODEL_0_0.bmp", peopletest::Bmp(44, 44));
    Put(models + "MODEL_0_1.bmp", peopletest::Bmp(40, 44));
    Put(models + "MODEL_11_0.bmp", peopletest::Bmp(44, 44));
    Put(models + "MODEL_11_1.bmp", peopletest::Bmp(44, 44));
    Put(models + "ill_div_11_0.bmp", peopletest::Bmp(192, 104));
    Put(models + "ill_div_11_1.bmp", peopletest::Bmp(104, 192));
    Put(models + "ill_bri_1_0.bmp", peopletest::Bmp(96, 50));
  }
  // Technology is read in both cases but handed to the form just with withTech, so the second half
  // of the test sees the same units without a technology database. It can be called again on the
  // same folder.
  void LoadModels(bool withTech) {
    world.Load(Root());
    tech.Load(Root());
    units.Load(Root());
    check.SetModels(withTech ? &tech : nullptr, &units, nullptr, nullptr, nullptr, &world);
  }
};

// Each unit file is handled in one pass, so lines about keys, icons and names mix in file order,
// and the technology lines close each file. Infantry model 2, militia model 1 and artillery model
// 0 have no command that activates them.
TEST(CheckViewer, UnitModelsGoldenLog) {
  ModelFolder f("check-models");
  f.LoadModels(true);
  f.check.btnCheckModelsClick();
  EXPECT_EQ(f.view.lines,
            (Lines{Stamped("Start checking unit model database"),
                   "infantry.txt : Invalid brigade class infantry used in allowed_brigades",
                   "infantry.txt : Bitmap file for model class photo ill_div_0_0 is missing",
                   "infantry.txt : Bitmap file for model icon MODEL_0_1 is not 44x44 pixels",
                   "infantry.txt : Unsupported keyword and/or usage encountered: foo",
                   "infantry.txt : Unsupported keyword and/or usage encountered: model",
                   "infantry.txt : Bitmap file for model icon MODEL_0_2 is missing",
                   "infantry.txt : Id = MODEL_0_2, Name is missing",
                   "infantry.txt : Id = 2, No tech available to activate this model no.",
                   "militia.txt : Bitmap file for model class photo ill_div_11_1 is not 192x104 pixels",
                   "militia.txt : Id = 1, No tech available to activate this model no.",
                   "artillery.txt : Bitmap file for brigade class photo ill_bri_1_0 is not 96x56 pixels",
                   "artillery.txt : Id = 0, No tech available to activate this model no.",
                   Stamped("Finished checking unit model database")}))
      << f.view.LogText();

  // Photos off and no technology database: names, brigades and keys only, no file opened.
  f.LoadModels(false);
  f.view.lines.clear();
  f.view.photos = false;
  // Created after LoadModels, so the counter covers the run alone.
  FilesScope files;
  f.check.btnCheckModelsClick();
  EXPECT_EQ(files.files.bitmaps, 0);
  // What remains are the four infantry lines about brigade, keys and name. Militia and artillery
  // vanish from the log, because their lines were all about photos or technology.
  EXPECT_EQ(f.view.lines, (Lines{Stamped("Start checking unit model database"),
                                 "infantry.txt : Invalid brigade class infantry used in allowed_brigades",
                                 "infantry.txt : Unsupported keyword and/or usage encountered: foo",
                                 "infantry.txt : Unsupported keyword and/or usage encountered: model",
                                 "infantry.txt : Id = MODEL_0_2, Name is missing",
                                 Stamped("Finished checking unit model database")}))
      << f.view.LogText();
}

}  // namespace

namespace {

// The Check button depends on a successful load and on the OpenCheckViewer callback. Its state is
// worked out while loading, so the test loads once without the callback and again with it.
TEST(CheckViewer, MainFormEnablesCheckAndHandsOverItsSixModels) {
  forms::TMemoryMainView mainView;
  forms::TQorMain main(&mainView, nullptr);
  mainView.rootDir = QOR_TEST_DATA_DIR;
  main.btnLoadClick();
  EXPECT_FALSE(mainView.enabled[forms::btnCheck]);  // no form to open yet
  // Counts the calls, because the checks inside the callback prove nothing if it is never called.
  int opened = 0;
  main.OpenCheckViewer = [&](const std::string& rootDir, TTech* tech, TUnits* units, TMinisters* ministers,
                             TLeaders* leaders, TTechTeams* techTeams, TWorld* world) {
    ++opened;
    // The folder arrives as the user gave it, without a separator at the end; the check form's
    // SetRootDir adds its own.
    EXPECT_EQ(rootDir, QOR_TEST_DATA_DIR);
    EXPECT_EQ(tech, main.tech());
    EXPECT_EQ(units, main.units());
    EXPECT_EQ(ministers, main.ministers());
    EXPECT_EQ(leaders, main.leaders());
    EXPECT_EQ(techTeams, main.techTeams());
    EXPECT_EQ(world, main.world());
  };
  main.btnLoadClick();
  EXPECT_TRUE(mainView.enabled[forms::btnCheck]);
  main.btnCheckClick();
  EXPECT_EQ(opened, 1);
}

}  // namespace
