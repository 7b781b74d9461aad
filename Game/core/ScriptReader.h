#pragma once
// The key = value reader every script loader is built on, with the readers of the
// common list blocks and the one routine that stops the program on unacceptable input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/List.h"
#include "core/Token.h"
#include "core/TypedId.h"

class ScriptFile;

// What a block walk answers when the input ends before the block's closing brace.
enum class CutBlock : uint8_t {
  Fail,  // -1: the caller treats the block as broken
  Keep,  // 0: what was read before the cut stands, as at the closing brace
};

// What a block walk's step returns to go on with the next assignment.
inline constexpr int32_t kReadOn = 1;

// Passes over the rest of a block whose opening brace was read, nested blocks included,
// up to and including its closing brace. false when the input ends first (the end is left
// for the next read to see).
bool SkipBlock(ScriptFile* file);

// Save-interface helpers: a new empty block, and a new block holding "date" (the caller
// appends its own entries after it).
struct GameDate;
class ScriptBlockNode;
ScriptBlockNode* SaveEmptyBlock();
ScriptBlockNode* SaveDatedBlock(const GameDate& date);

// What a reader of text from another machine throws at a parse error, in place of ending the
// program: the text is refused, the game goes on. Its message is the error's line.
class ScriptTextRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptReader {
 public:
  explicit ScriptReader(ScriptFile* f = nullptr) : file(f) {}

  // 1 an assignment was read into key, op and value; 0 a closing brace is next (left
  // unread); -1 the input ended; -2 the token after the key is not '=' (both consumed).
  int32_t ReadAssignment();

  // The block readers below start after the block's opening brace and consume its
  // closing brace. Commas between values are optional. They return 0 at the closing
  // brace and -2, leaving the offending token unread, at anything else they cannot
  // take (the end of input included), so a broken block never reads for ever.
  int32_t ReadIntList(List<int32_t>& list);    // a 0 only once; other repeats kept
  int32_t ReadShortList(List<int16_t>& list);  // values cut to 16 bits
  // Fills out[0..capacity); numbers beyond the array are read and dropped.
  int32_t ReadFloatArray(float* out, size_t capacity);
  int32_t ReadFloatList(List<float>& list);
  // Country indexes of the names (0 for each without a tag table, see
  // core/CountryTagLookup.h); other tokens are dropped. The names read as 0 go to `unknown`
  // too, in order, when it is given.
  int32_t ReadTagList(List<uint32_t>& list, std::vector<std::string>* unknown = nullptr);
  // {type, n} for each number n; -2 also on a negative number.
  int32_t ReadIdList(uint16_t type, List<TypedId>& list);
  // Pairs of a date block and a number; each date starts from the previous one.
  int32_t ReadDatedValues(uint16_t type, List<DatedId>& list);

  // The one walk over a block's assignments, up to and including its closing brace: each()
  // is called with key, op and value read; a key without '=' is passed over. each() returns
  // nothing, or kReadOn to go on and any other value to stop the walk with it. The walk
  // returns 0 at the closing brace and, when the input ends first, what the policy says.
  template <class Each>
  int32_t ReadBlock(CutBlock cut, Each&& each) {
    for (;;) {
      const int32_t r = NextInBlock(cut);
      if (r != 1) return r;
      if constexpr (std::is_void_v<std::invoke_result_t<Each&>>) {
        each();
      } else if (const int32_t step = each(); step != kReadOn) {
        return step;
      }
    }
  }
  // The walk's step: 1 with the next assignment read; otherwise the walk's result.
  int32_t NextInBlock(CutBlock cut);

  // Assignments of a whole number in the form the writers give them ("key = -12 "), with the
  // blanks and line ends between them, taken straight from the file: store(key id, value)
  // for each as the block walk would see it, up to the first that is in another form (left
  // for the walk). A saved game holds tens of thousands of them in its tables.
  template <class Store>
  void TakeWrittenInts(Store&& store) {
    uint32_t keyId;
    int32_t number;
    while (TakeWrittenInt(&keyId, &number)) store(keyId, number);
  }
  // The same where the keys mostly come in the order of `order` (the writer's): the key due
  // next is matched by its text without a look-up; any other is looked up as above.
  template <class Store>
  void TakeWrittenInts(const WrittenKey* order, size_t count, Store&& store) {
    uint32_t keyId;
    int32_t number;
    size_t due = 0;
    for (;;) {
      // The run of keys in the expected order at once, then one taken the longer way.
      while (due < count) {
        int32_t numbers[32];
        const size_t taken = TakeWrittenWholeNumbers(order + due, std::min<size_t>(count - due, 32), numbers);
        for (size_t i = 0; i < taken; ++i) store(order[due + i].id, numbers[i]);
        due += taken;
        if (taken < 32) break;
      }
      if (!TakeWrittenInt(&keyId, &number, due < count ? &order[due] : nullptr)) return;
      if (due < count && keyId == order[due].id) ++due;
      store(keyId, number);
    }
  }
  // The file's TakeWrittenWholeNumbers; none without a file.
  size_t TakeWrittenWholeNumbers(const WrittenKey* keys, size_t count, int32_t* values);
  // One of them: true with its key's id and its value, the file past it; `due` is tried first.
  bool TakeWrittenInt(uint32_t* keyId, int32_t* number, const WrittenKey* due = nullptr);

  // The same walk over a whole file's top level: a stray closing brace is passed over too,
  // and the walk ends with the input or when each() returns a value other than kReadOn.
  template <class Each>
  void ReadFile(Each&& each) {
    while (NextInFile() == 1) {
      if constexpr (std::is_void_v<std::invoke_result_t<Each&>>) {
        each();
      } else if (each() != kReadOn) {
        return;
      }
    }
  }
  // 1 with the file's next top-level assignment read; -1 at the end of input.
  int32_t NextInFile();
  // Passes over the block whose opening brace was just read as a value.
  bool SkipBlock() { return ::SkipBlock(file); }

  // After a ReadAssignment result other than 1 inside a block: 0 when the block's closing
  // brace was next (now consumed), -1 when the input ended (a cut block must not be read
  // for ever), 1 to go on reading the block.
  int32_t EndOfBlock(int32_t result);

  // Shows "ERROR : (context) 'key op value' Line = n file = path" in the critical-error
  // prompt, appends it to savedebug.txt and ends the program with a failure code. A reader
  // of another machine's text throws ScriptTextRefused instead, and shows nothing.
  [[noreturn]] void ReportParseError(const char* context);

  ScriptFile* file = nullptr;  // not owned
  bool fromAnotherMachine = false;
  Token key;
  Token op;
  Token value;
};

// std::atoi of a token text, without the library's call for the usual short numbers.
int32_t TextToInt(const char* text);

// The text ReportParseError shows for the reader's current assignment.
void FormatParseError(const ScriptReader& reader, const char* context, char* out, size_t size);

// What ends the program after a parse error. The default exits with status 1; tests
// install one that throws. A handler that returns still ends the program.
using ParseErrorExit = void (*)(const char* message);
void SetParseErrorExit(ParseErrorExit handler);
