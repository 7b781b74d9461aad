// The saved game writes its country and province records straight to the file as their
// children are made; for every country and province of the 1936 sample save the text is the one
// the record's tree writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DataChecks.h"
#include "Scenario1936Fixture.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "country/CountryRecordWriter.h"
#include "scripting/EventDatabase.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using sampletest::Scenario1936;

class RecordStream1936 : public Scenario1936 {
 protected:
  // The text written to a file of the data folder, CR LF as a save has it.
  template <class Write>
  std::string WrittenBy(Write write) {
    ScriptFileRef out;
    out.Open("record.txt", "w");
    out->crlf = true;
    EXPECT_EQ(write(out), 0);
    out.Close();
    const sampletest::Bytes bytes = sampletest::ReadAll(root / "record.txt");
    return std::string(bytes.begin(), bytes.end());
  }
  std::string TreeText(ScriptBlockNode* tree) {
    tree->AddRef();
    std::string text = WrittenBy([tree](ScriptFileRef& out) { return tree->Write(out, 0); });
    tree->Release();
    return text;
  }
  template <class Write>
  std::string StreamText(Write write) {
    return WrittenBy([&write](ScriptFileRef& out) {
      ScriptBlockStream block(out, 0);
      write(block);
      return block.Close();
    });
  }

  fs::path root;
};

TEST_F(RecordStream1936, EveryCountryAndProvinceStreamsTheTextOfItsTree) {
  root = sampletest::PrivateScenariosRoot("record-stream");
  platform::SetDataRoot(root.string());
  platform::ClearPathCache();
  auto events = std::make_unique<EventDatabase>();
  ScopedService<EventDatabase> eventService{TheEventDatabase, events.get()};
  Read("scenarios\\save games\\1936 sample.kqg");

  int countries = 0;
  for (Country* country : CountryTable) {
    if (!country) continue;
    ++countries;
    const std::string tree = TreeText(country->ToScriptNode());
    ASSERT_GT(tree.size(), 1000u) << country->tag;
    EXPECT_EQ(StreamText([country](ScriptChildSink& record) { WriteCountryRecord(*country, record); }), tree)
        << country->tag;
  }
  EXPECT_GT(countries, 50);
  // A building site among them, written before it was ever drawn.
  int provinces = 0, sites = 0;
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    const Province* province = GetProvince(id);
    if (!province || !province->HasSavedState()) continue;
    ++provinces;
    sites += static_cast<int>(province->constructions.GetCount());
    const std::string tree = TreeText(province->ToScriptNode());
    EXPECT_EQ(StreamText([province](ScriptChildSink& record) { province->WriteRecord(record); }), tree) << id;
  }
  EXPECT_GT(provinces, 1000);
  EXPECT_GT(sites, 0);
  fs::remove_all(root);
}

}  // namespace
