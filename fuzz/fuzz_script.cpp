// Feeds arbitrary bytes to the script tokenizer and the readers built on it. The first
// byte picks which reader takes the blocks, so every list reader gets its turn.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/GamePoint.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TypedId.h"
#include "core/Date.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"

namespace {

// Carries no data; it only unwinds from a parse error deep inside a reader back to the loop in
// LLVMFuzzerTestOneInput.
struct ParseStopped {};

[[noreturn]] void ThrowOnParseError(const char*) { throw ParseStopped{}; }

// The folder, data root, prompt handler and error exit are set up once, on the first call, and
// serve every later input in the process.
std::string& Workspace() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/qor_fuzz_script.XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) std::abort();
    platform::SetDataRoot(made);
    platform::SetPromptHandler([](const std::string&, const std::string&) { return platform::PromptAnswer::Ignore; });
    SetParseErrorExit(ThrowOnParseError);
    return std::string(made);
  }();
  return dir;
}

// The targets are local, so each block is read into fresh lists and the results are dropped. The
// remainder is always 0 to 9, so every choice reaches a reader.
void ReadBlock(ScriptReader& reader, unsigned choice) {
  List<int32_t> ints;
  List<int16_t> shorts;
  List<float> floats;
  List<uint32_t> tags;
  List<TypedId> ids;
  List<DatedId> dated;
  float array[8];
  GameDate date;
  TypedId id;
  GamePoint point;
  switch (choice % 10) {
    case 0: reader.ReadIntList(ints); break;
    case 1: reader.ReadShortList(shorts); break;
    case 2: reader.ReadFloatArray(array, 8); break;
    case 3: reader.ReadFloatList(floats); break;
    case 4: reader.ReadTagList(tags); break;
    case 5: reader.ReadIdList(17, ids); break;
    case 6: reader.ReadDatedValues(17, dated); break;
    case 7: Date::Load(date, reader); break;
    case 8: id.Read(reader); break;
    case 9: point.Read(reader); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Workspace() + "/input.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  // The byte is also the first character of the script. An input starting with 'a' (97) gives its
  // first block to case 7, the next to case 8, and so on.
  unsigned choice = size ? data[0] : 0;
  // The bare name relies on the data root that Workspace() set above, so that call has to come
  // first.
  ScriptFile file("input.txt", "rb");
  if (!file.IsOpen()) return 0;
  ScriptReader reader(&file);
  try {
    // Bounded: every round consumes at least one token or ends.
    for (int round = 0; round < 100000; ++round) {
      int32_t r = reader.ReadAssignment();
      if (r == -1) break;
      // Without an assignment the loop itself steps over a token; otherwise the next round could
      // meet the same one again.
      if (r == 0) {
        file.Next();
        continue;
      }
      if (r == 1 && reader.value.id == TOK_OPEN_BRACE) ReadBlock(reader, choice++);
    }
  } catch (const ParseStopped&) {
  }
  return 0;
}
