// The saved game writes its country records straight to the file as their children are made;
// for every country of the 1936 sample save the text is the one the record's tree writes.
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
  std::string StreamText(const Country& country) {
    return WrittenBy([&country](ScriptFileRef& out) {
      ScriptBlockStream block(out, 0);
      WriteCountryRecord(country, block);
      return block.Close();
    });
  }

  fs::path root;
};

TEST_F(RecordStream1936, EveryCountryStreamsTheTextOfItsTree) {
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
    EXPECT_EQ(StreamText(*country), tree) << country->tag;
  }
  EXPECT_GT(countries, 50);
  fs::remove_all(root);
}

}  // namespace
