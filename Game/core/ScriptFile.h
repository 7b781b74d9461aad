#pragma once
// One open script-language file. For reading it splits the text into tokens one at a
// time, drops comments and the conditional sections whose scenario option says so,
// counts lines for error messages and offers one token of look-ahead. For writing it
// is the output file of the node writers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Token.h"

// The token id a character has at the start of a token: punctuation, comment mark,
// directive mark, or 0 for a character that belongs to a word.
uint32_t CharClass(unsigned char c);

// Keyword id (case ignored), else 1229 for a word of digits, '.' and '-' only, else 1232.
uint32_t ClassifyWord(const char* text, size_t length);

class ScriptFile {
 public:
  // Mod folder first, then the plain name. Modes: "r" reads, "w" writes. When neither
  // opens, the critical-error prompt tells so and the object has no stream.
  ScriptFile(const char* name, const char* mode);
  ~ScriptFile();
  ScriptFile(const ScriptFile&) = delete;
  // Reads a text held in memory as the file of that name would read; the name is for
  // messages only.
  static std::unique_ptr<ScriptFile> OverText(std::string_view text, const char* name);
  // Writes into memory; TakeText gives what was written. No stream when the system has no
  // room for one.
  static std::unique_ptr<ScriptFile> ForText();
  // Everything written so far; nothing when a write failed.
  std::string TakeText();
  ScriptFile& operator=(const ScriptFile&) = delete;

  // The next token without consuming it; id 1242 at the end of input.
  const Token& Peek() {
    if (!peeked) {
      lastResult = ScanFast();
      if (lastResult == 0) current.id = TOK_END;
      peeked = 1;
    }
    return current;
  }
  // Advances to the next token (left in `current`): 1, or 0 at the end of input.
  uint32_t Next() {
    if (peeked) {
      peeked = 0;
      return lastResult;
    }
    return ScanFast();
  }
  // Copies `current` into another token (the readers keep key, op and value): the id
  // and only the part of the text in use.
  void CopyCurrent(Token& out) const {
    out.id = current.id;
    if (currentLength_ < 16) {
      std::memcpy(out.text, current.text, 16);
    } else {
      std::memcpy(out.text, current.text, currentLength_);
      out.text[currentLength_] = '\0';
    }
  }
  // The class of `current`'s text as the tokenizer would give it.
  uint32_t ClassifyWord() const;

  // Whole numbers as the writers put them ("-12 ": a minus sign or none, one to nine digits
  // without a leading zero, one blank), taken straight from the read position while each is
  // followed by another word, so none of them can be a key. Copies their text (blanks
  // included) to out, at most `room` bytes, and returns its length; `count` gets how many.
  // Takes nothing while a token is peeked.
  size_t TakeWholeNumbers(char* out, size_t room, uint32_t* count);
  // An assignment at the read position as the writers put it, a blank after each part:
  // a key of fewer than 32 letters, digits and underscores (no digit first), "= ", and
  // a whole number as above, a number with a point in the form the writers give it
  // ("-12.5000 ": one to three whole digits, four decimals) or a quoted text of fewer than
  // sixteen printable characters. Its length (0 for none, or while a token is peeked) with
  // its text in the buffer, the key's length and the key's keyword id (0 for a name);
  // nothing is taken until Skip.
  size_t PeekPlainAssignment(const char** text, size_t* keyLength, uint32_t* keyId) const;
  // PeekPlainAssignment for an assignment whose key is spelled as `key` is: the key is not
  // looked up (keyId is key.id). 0 where the text holds another key or another form.
  size_t PeekWrittenAssignment(const WrittenKey& key, const char** text, size_t* keyLength) const;
  // The same for a whole number as the value ("key = -12 "): its length, the number in
  // `number`; 0 for any other key or value.
  size_t PeekWrittenWholeNumber(const WrittenKey& key, int32_t* number) const;
  // Such assignments one after another, each after blanks and line ends (passed as
  // PassBlanks does), their keys those of `keys` in turn: taken, their numbers into `values`,
  // up to `count` or the first other text (its blanks taken). How many; none while a token
  // is peeked.
  size_t TakeWrittenWholeNumbers(const WrittenKey* keys, size_t count, int32_t* values);
  // An assignment at the read position in the form the writers give it (after blanks and
  // line ends, passed as PassBlanks does): a key as PeekPlainAssignment takes it, "= ", and a
  // value of one token followed by a blank: a number or quoted text as there, a word of
  // fewer than sixteen letters, digits and underscores (no digit first), or an opening
  // brace. Taken whole into key and value (and `current`, as the tokenizer leaves the
  // value), each with the id and text the tokenizer gives it; false, with nothing but the
  // blanks taken, for any other text or while a token is peeked.
  bool TakeWrittenAssignment(Token& key, Token& value);
  // Takes n bytes looked at through PeekPlainAssignment.
  void Skip(size_t n) { cur_ += n; }
  // Passes over blanks and line ends at the read position, counting lines as the scan does
  // before a token. Nothing while a token is peeked.
  void PassBlanks();
  // Unsigned numbers of one to nine digits, each followed by one blank, taken straight from
  // the read position into values (at most `capacity`); how many. Takes nothing while a
  // token is peeked.
  size_t TakeNumbers(int32_t* values, size_t capacity);

  // Blocks read again (see ScriptBlockMemo.h). The bytes from the read position on, at most
  // n (and at most the buffer's size), in one piece: where the buffer holds fewer, its rest
  // moves to its start and more is read after it. How many it then holds from the read
  // position (fewer only at the end of input); 0 while a token is peeked.
  size_t Gather(size_t n);
  const unsigned char* ReadPosition() const { return cur_; }
  // Counts the moves of the buffer's bytes: a pointer from ReadPosition holds while it stays.
  uint32_t Refills() const { return refills_; }
  // Takes n bytes from the read position that end with a block's closing brace, as reading
  // them token by token did: `lines` line feeds among them, the brace the current token.
  void TakeReadBlock(size_t n, uint32_t lines);
  // Tells this reading apart from every other the program makes.
  uint64_t Serial() const { return serial_; }

  bool IsOpen() const { return file != nullptr; }

  // Writing: texts are gathered and handed to the stream in large pieces. 0, or -2 when
  // there is no stream or a write has failed (a failure sticks until the file is closed).
  int32_t Put(const char* text, size_t length) {
    // Most texts are a few bytes and fit the gathered output.
    if (outLength_ + length <= outCapacity_ && !writeFailed_) {
      std::memcpy(out_.get() + outLength_, text, length);
      outLength_ += length;
      return 0;
    }
    return PutSlow(text, length);
  }
  // At least n bytes to write into at the end of the gathered output, counted once
  // Commit says how many were used; nullptr when nothing can be written.
  char* Room(size_t n) {
    if (outLength_ + n <= outCapacity_ && !writeFailed_) return out_.get() + outLength_;
    return RoomSlow(n);
  }
  void Commit(size_t n) { outLength_ += n; }
  // Put for a text that stays as it is, where it is, until the file is flushed or closed:
  // a long one goes to the stream from its own place, not copied into the gathered output.
  // Whoever changes or frees such a text calls SettleLasting first.
  int32_t PutLasting(const char* text, size_t length);
  // The texts PutLasting took and not yet written are copied into the file that holds them.
  static void SettleLasting();
  // Room as Room gives it when the gathered output has it, else nullptr without growing or
  // writing anything: a caller's quick path that makes no call.
  char* RoomAtHand(size_t n) {
    return outLength_ + n <= outCapacity_ && !writeFailed_ ? out_.get() + outLength_ : nullptr;
  }
  // While held, nothing gathered goes to the stream: the bytes from a held place on may
  // still get texts put in between them (InsertAt), the buffer growing meanwhile.
  void HoldOutput() { ++holds_; }
  void ReleaseOutput() { --holds_; }
  // Where the next byte gathered goes; a place kept while the output is held.
  size_t OutputPlace() const { return outLength_; }
  // The bytes gathered from such a place on, while the output is still held.
  std::string_view OutputSince(size_t place) const { return {out_.get() + place, outLength_ - place}; }
  // Puts `text` at each of `count` places (ascending, kept while held), shifting what
  // follows; 0, or -2 as Put.
  int32_t InsertAt(const size_t* places, size_t count, const char* text, size_t length);
  int32_t Flush();
  // Flushes and closes the stream; 0 only when every write, the flush and the close
  // succeeded. The destructor closes a file not closed yet.
  int32_t Close();

  bool crlf = false;  // line-end tokens are written as CR LF

  uint32_t lastResult = 0;  // result of the scan Peek made
  FILE* file = nullptr;
  Token current;
  uint8_t peeked = 0;
  uint8_t skipping = 0;
  uint32_t line = 0;        // line feeds consumed so far; messages show line + 1
  char path[256] = {};      // the name opened (or last tried), mod folder in front

  static constexpr size_t kMaxDirective = 8191;

 private:
  static constexpr uint32_t kGoOn = 2;  // ScanSpecial: nothing returned, scan on

  ScriptFile();

  // The token id of a mark that is a token by itself and ends nothing else (= { } ( ) ,),
  // else 0.
  static const std::array<uint8_t, 256> kPunctuation;

  // A punctuation mark right at the read position is taken here, without the call: every
  // assignment has one.
  uint32_t ScanFast() {
    // At the end of input cur_ stays on end_.
    if (cur_ != end_) {
      const unsigned char c = *cur_;
      if (const uint8_t id = kPunctuation[c]; id != 0) {
        // A blank after the mark is passed over now: the next token mostly follows it.
        cur_ += 1 + (cur_[1] == ' ');
        current.id = id;
        // One 16-byte store: the readers copy the text back in one 16-byte load.
        typedef unsigned char Bytes16 __attribute__((vector_size(16)));
        const Bytes16 mark = {c};
        std::memcpy(current.text, &mark, 16);
        currentLength_ = 1;
        return 1;
      }
    }
    return Scan();
  }

  int32_t PutSlow(const char* text, size_t length);
  char* RoomSlow(size_t n);
  uint32_t Scan();
  [[gnu::noinline]] uint32_t ScanSlow();
  [[gnu::noinline]] uint32_t ScanLongerWord(const unsigned char* start, const unsigned char* p, uint8_t classes);
  [[gnu::noinline]] uint32_t ScanSpecial(uint32_t cls);
  [[gnu::noinline]] size_t ScanLongWord(uint8_t* classes);
  uint32_t EndWord(const unsigned char* p);
  [[gnu::noinline]] uint32_t TakeLineFeedAfterReturn();
  void ScanQuoted();
  uint32_t EndOfInput();
  bool Directive();
  bool Fill();
  // Keeps the `kept` bytes from the read position at the buffer's start and reads more after
  // them; how many the buffer then holds.
  size_t Refill(size_t kept);
  int GetChar();

  // The read buffer ends in a stop byte and a few spare bytes, so the word and blank
  // loops need no bounds check and short words copy in fixed-size moves.
  std::unique_ptr<unsigned char[]> buffer_;
  const unsigned char* cur_ = nullptr;  // the next byte to read
  const unsigned char* end_ = nullptr;  // the stop byte after the bytes read
  bool ended_ = false;
  size_t currentLength_ = 0;  // of current.text, kept by the scanner (at most kMaxText)
  uint32_t refills_ = 0;
  uint64_t serial_ = 0;

  // Large pieces: a saved game of tens of MB goes out in few system calls.
  static constexpr size_t kOutSize = 1 << 20;
  std::unique_ptr<char[]> out_;
  size_t outLength_ = 0;
  size_t outCapacity_ = 0;  // 0 until the first write (and without a stream)
  size_t holds_ = 0;
  bool writeFailed_ = false;
  // Texts of PutLasting that go to the stream before the gathered byte at `place`; `owned`
  // holds a copy once SettleLasting made one.
  struct LastingPiece {
    size_t place;
    const char* text;
    size_t length;
    std::string owned;
  };
  std::vector<LastingPiece> lasting_;
  void OwnLasting();
  int32_t WriteWithLasting();
};

// The handle through which readers hold their file: Open makes a new ScriptFile, Close
// destroys it, Clear forgets it without destroying.
struct ScriptFileRef {
  ScriptFile* file = nullptr;

  ScriptFileRef() = default;
  explicit ScriptFileRef(ScriptFile* f) : file(f) {}

  void Open(const char* name, const char* mode) {
    Close();
    file = new ScriptFile(name, mode);
  }
  void Close() {
    delete file;
    file = nullptr;
  }
  void Clear() { file = nullptr; }
  ScriptFile* operator->() const { return file; }
  explicit operator bool() const { return file != nullptr; }
};
