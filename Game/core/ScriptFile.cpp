#include "core/ScriptFile.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "core/Bytes16.h"
#include "core/DataPath.h"
#include "core/KeywordTable.h"
#include "core/Log.h"
#include "core/UserSettings.h"

namespace {

constexpr size_t kBufferSize = 64 * 1024;
// A stop byte after the data and room for the fixed-size reads of short words (the
// copy into the token and the keyword lookup).
constexpr size_t kBufferSpare = 64;
static_assert(kBufferSpare > kKeywordTextBytes);
constexpr size_t kShortWord = 16;
constexpr unsigned char kStop = '}';
constexpr unsigned char kDirectiveMark = 0xA4;

// Character flags: part of a word, part of a word that cannot be in a number, blank.
// The line feed's own flag is the line count's increment, shifted.
enum : uint8_t { kWordChar = 1, kNotNumberChar = 2, kBlank = 4, kLineFeed = 8 };
constexpr int kLineFeedShift = 3;

struct CharTables {
  std::array<uint8_t, 256> cls{};
  std::array<uint8_t, 256> flags{};
  constexpr CharTables() {
    cls['='] = TOK_EQUALS;
    cls['"'] = TOK_QUOTE;
    cls['{'] = TOK_OPEN_BRACE;
    cls['}'] = TOK_CLOSE_BRACE;
    cls['('] = TOK_OPEN_PAREN;
    cls[')'] = TOK_CLOSE_PAREN;
    cls[','] = TOK_COMMA;
    cls['#'] = cls[';'] = cls['!'] = TOK_COMMENT;
    cls[kDirectiveMark] = TOK_DIRECTIVE;
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) flags[c] = kBlank;
    flags['\n'] |= kLineFeed;
    for (int c = 0; c < 256; ++c) {
      if ((flags[c] & kBlank) || cls[c] != TOK_NONE) continue;
      bool numeric = (c >= '0' && c <= '9') || c == '.' || c == '-';
      flags[c] = numeric ? kWordChar : kWordChar | kNotNumberChar;
    }
  }
};
constexpr CharTables kChars;
static_assert(kChars.flags[kStop] == 0, "the stop byte must end words and blanks");

// The bits set in a mask of line feeds: one or two in a run of blanks, so counted one by one
// rather than by the library's bit count.
inline uint32_t LineFeeds(uint32_t mask) {
  uint32_t n = 0;
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

// The sixteen bytes at p that can be part of a key (letters, digits, underscores).
// Compared as signed bytes, one instruction a comparison: the bytes from 0x80 are negative
// and so below every range of characters asked for.
inline uint32_t KeyCharMask(const unsigned char* p) {
  Mask16 v;
  std::memcpy(&v, p, 16);
  const Mask16 folded = v | 0x20;
  return ByteMask(((folded > 'a' - 1) & (folded < 'z' + 1)) | ((v > '0' - 1) & (v < '9' + 1)) | (v == '_'));
}

// The masks that keep the first n bytes of sixteen.
struct alignas(16) ShortMasks {
  unsigned char keep[kShortWord][16] = {};
  constexpr ShortMasks() {
    for (size_t n = 0; n < kShortWord; ++n)
      for (size_t i = 0; i < n; ++i) keep[n][i] = 0xFF;
  }
};
constexpr ShortMasks kShortMasks;

// The first n (< 16) bytes at src, zero-filled to sixteen, in one store; they are
// returned for the keyword lookup.
inline Bytes16 StoreShort(char* dest, const unsigned char* src, size_t n) {
  Bytes16 v, keep;
  std::memcpy(&v, src, 16);
  std::memcpy(&keep, kShortMasks.keep[n], 16);
  v &= keep;
  std::memcpy(dest, &v, 16);
  return v;
}

uint32_t ClassifyPadded(const char* text, size_t length, uint8_t classes) {
  // Every keyword has a letter, so a word of digits, points and minus signs is a
  // number without a keyword lookup.
  if (!(classes & kNotNumberChar)) return TOK_NUMBER;
  uint32_t id = FindKeywordPadded(text, length);
  return id ? id : TOK_NAME;
}

void CopyPath(char (&dest)[256], const std::string& src) { std::snprintf(dest, sizeof dest, "%s", src.c_str()); }

// What ends the plain run of a quoted string: the quote, a carriage return (folded with
// its line feed) and the stop byte's value.
constexpr std::array<bool, 256> kQuoteEnds = [] {
  std::array<bool, 256> t{};
  t['"'] = t['\r'] = t[kStop] = true;
  return t;
}();

constexpr std::array<uint8_t, 256> kPunctuationTable = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const uint32_t cls = kChars.cls[c];
    if (cls != TOK_NONE && cls != TOK_QUOTE && cls != TOK_COMMENT && cls != TOK_DIRECTIVE)
      t[c] = static_cast<uint8_t>(cls);
  }
  return t;
}();

}  // namespace

const std::array<uint8_t, 256> ScriptFile::kPunctuation = kPunctuationTable;

uint32_t CharClass(unsigned char c) { return kChars.cls[c]; }

uint32_t ClassifyWord(const char* text, size_t length) {
  uint8_t classes = 0;
  for (size_t i = 0; i < length; ++i) classes |= kChars.flags[static_cast<unsigned char>(text[i])];
  if (!(classes & kNotNumberChar)) return TOK_NUMBER;
  uint32_t id = FindKeyword(text, length);
  return id ? id : TOK_NAME;
}

namespace {

uint64_t NextSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

}  // namespace

ScriptFile::ScriptFile(const char* name, const char* mode) : serial_(NextSerial()) {
  if (!name) name = "";
  bool forWriting = mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a'));
  // Binary: the reader folds CR LF itself and the writer puts out plain line feeds.
  std::string opened;
  file = OpenDataFile(name, forWriting ? "wb" : "rb", &opened, sizeof path);
  CopyPath(path, file ? opened : name);
  if (!file) ReportCriticalError("Couldn't open file:%s\n", name);
  if (file && !forWriting) {
    // Not cleared: Fill defines what the scanner may read, and a country's small files would
    // otherwise pay for clearing the whole buffer each.
    buffer_ = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize + kBufferSpare);
    std::memset(buffer_.get(), 0, kBufferSpare);
    buffer_[0] = kStop;
    cur_ = end_ = buffer_.get();
  } else {
    ended_ = true;  // nothing to read: the end of input at once
  }
  // The keyword lookup reads the text in whole words; keep them all defined.
  std::memset(current.text, 0, sizeof current.text);
  BuildKeywordIndex();
}

ScriptFile::ScriptFile() : serial_(NextSerial()) {
  std::memset(current.text, 0, sizeof current.text);
  BuildKeywordIndex();
}

std::unique_ptr<ScriptFile> ScriptFile::OverText(std::string_view text, const char* name) {
  std::unique_ptr<ScriptFile> in(new ScriptFile());
  CopyPath(in->path, name ? name : "");
  // The whole text in one buffer with the stop byte after it: nothing is filled later.
  in->buffer_ = std::make_unique<unsigned char[]>(text.size() + kBufferSpare);
  if (!text.empty()) std::memcpy(in->buffer_.get(), text.data(), text.size());
  in->buffer_[text.size()] = kStop;
  in->cur_ = in->buffer_.get();
  in->end_ = in->cur_ + text.size();
  return in;
}

std::unique_ptr<ScriptFile> ScriptFile::ForText() {
  std::unique_ptr<ScriptFile> out(new ScriptFile());
  CopyPath(out->path, "(text)");
  out->file = std::tmpfile();
  out->ended_ = true;
  return out;
}

std::string ScriptFile::TakeText() {
  std::string text;
  if (Flush() != 0 || std::fseek(file, 0, SEEK_SET) != 0) return text;
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
  if (std::ferror(file)) text.clear();
  // Writing goes on after what was taken.
  std::fseek(file, 0, SEEK_END);
  return text;
}

ScriptFile::~ScriptFile() { Close(); }

namespace {

// The gathering buffer of the last file written on this thread, for the next one: a fresh
// one costs a page fault per page touched, every save.
struct SpareOut {
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0;
};
thread_local SpareOut spareOut;

}  // namespace

char* ScriptFile::RoomSlow(size_t n) {
  if (!file || writeFailed_) return nullptr;
  if (!out_) {
    if (spareOut.buffer) {
      out_ = std::move(spareOut.buffer);
      outCapacity_ = spareOut.capacity;
    } else {
      out_ = std::make_unique_for_overwrite<char[]>(kOutSize);
      outCapacity_ = kOutSize;
    }
  }
  if (outLength_ + n <= outCapacity_) return out_.get() + outLength_;
  // Held bytes stay in the buffer, which grows; else it goes out first.
  if (holds_ == 0) {
    if (Flush()) return nullptr;
    if (n <= outCapacity_) return out_.get();
  }
  const size_t capacity = std::max(outCapacity_ * 2, outLength_ + n);
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  std::memcpy(grown.get(), out_.get(), outLength_);
  out_ = std::move(grown);
  outCapacity_ = capacity;
  return out_.get() + outLength_;
}

int32_t ScriptFile::PutSlow(const char* text, size_t length) {
  if (!file || writeFailed_) return -2;
  // A piece larger than the buffer goes out as it stands when nothing is held.
  if (holds_ == 0 && length > kOutSize && outLength_ + length > outCapacity_) {
    if (out_ && Flush()) return -2;
    if (std::fwrite(text, 1, length, file) != length) writeFailed_ = true;
    return writeFailed_ ? -2 : 0;
  }
  char* out = RoomSlow(length);
  if (!out) return -2;
  std::memcpy(out, text, length);
  outLength_ += length;
  return 0;
}

int32_t ScriptFile::InsertAt(const size_t* places, size_t count, const char* text, size_t length) {
  if (count == 0) return 0;
  if (!RoomSlow(count * length)) return -2;
  char* out = out_.get();
  // From the last place back, each stretch moves by the texts put before it.
  size_t end = outLength_;
  for (size_t i = count; i-- > 0;) {
    const size_t at = places[i];
    std::memmove(out + at + (i + 1) * length, out + at, end - at);
    std::memcpy(out + at + i * length, text, length);
    end = at;
  }
  outLength_ += count * length;
  return 0;
}

namespace {

// The file whose lasting texts are not written yet (one at a time, on this thread).
thread_local ScriptFile* lastingHolder = nullptr;

// Below this a text is copied: a piece of its own costs more than the copy.
constexpr size_t kLastingLength = 4096;
constexpr size_t kMaxLastingPieces = 256;

}  // namespace

int32_t ScriptFile::PutLasting(const char* text, size_t length) {
  // Written by the stream's descriptor, which a stream of no file lacks.
  if (length < kLastingLength || holds_ != 0 || !out_ || !file || writeFailed_ || fileno(file) < 0)
    return Put(text, length);
  if (lastingHolder != this) {
    if (lastingHolder) lastingHolder->OwnLasting();
    lastingHolder = this;
  }
  lasting_.push_back(LastingPiece{outLength_, text, length, {}});
  return lasting_.size() >= kMaxLastingPieces ? Flush() : 0;
}

void ScriptFile::SettleLasting() {
  if (lastingHolder) lastingHolder->OwnLasting();
}

void ScriptFile::OwnLasting() {
  for (LastingPiece& piece : lasting_)
    if (piece.owned.empty()) piece.owned.assign(piece.text, piece.length);
  if (lastingHolder == this) lastingHolder = nullptr;
}

int32_t ScriptFile::WriteWithLasting() {
  if (std::fflush(file) != 0) return -2;
  std::vector<iovec> pieces;
  pieces.reserve(2 * lasting_.size() + 1);
  size_t at = 0;
  for (const LastingPiece& piece : lasting_) {
    if (piece.place > at) pieces.push_back(iovec{out_.get() + at, piece.place - at});
    const char* text = piece.owned.empty() ? piece.text : piece.owned.data();
    pieces.push_back(iovec{const_cast<char*>(text), piece.length});
    at = piece.place;
  }
  if (outLength_ > at) pieces.push_back(iovec{out_.get() + at, outLength_ - at});
  const int fd = fileno(file);
  for (size_t i = 0; i < pieces.size();) {
    const ssize_t n = writev(fd, &pieces[i], static_cast<int>(std::min(pieces.size() - i, size_t{IOV_MAX})));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -2;
    auto left = static_cast<size_t>(n);
    for (; i < pieces.size() && left >= pieces[i].iov_len; ++i) left -= pieces[i].iov_len;
    if (left) {
      pieces[i].iov_base = static_cast<char*>(pieces[i].iov_base) + left;
      pieces[i].iov_len -= left;
    }
  }
  return 0;
}

int32_t ScriptFile::Flush() {
  if (lastingHolder == this) lastingHolder = nullptr;
  if (!file || writeFailed_) {
    lasting_.clear();
    return -2;
  }
  if (!lasting_.empty()) {
    if (WriteWithLasting() != 0) writeFailed_ = true;
    lasting_.clear();
  } else if (outLength_ && std::fwrite(out_.get(), 1, outLength_, file) != outLength_) {
    writeFailed_ = true;
  }
  outLength_ = 0;
  if (!writeFailed_ && std::fflush(file) != 0) writeFailed_ = true;
  return writeFailed_ ? -2 : 0;
}

int32_t ScriptFile::Close() {
  if (!file) return -2;
  int32_t result = out_ ? Flush() : (writeFailed_ ? -2 : 0);
  if (std::fclose(file) != 0) result = -2;
  file = nullptr;
  if (out_ && !spareOut.buffer) {
    spareOut.buffer = std::move(out_);
    spareOut.capacity = outCapacity_;
  }
  outCapacity_ = 0;
  return result;
}

bool ScriptFile::Fill() {
  if (!file || !buffer_) return false;
  return Refill(0) > 0;
}

size_t ScriptFile::Refill(size_t kept) {
  unsigned char* const buf = buffer_.get();
  if (kept) std::memmove(buf, cur_, kept);
  const size_t n = kept + std::fread(buf + kept, 1, kBufferSize - kept, file);
  buf[n] = kStop;
  // The fixed-size reads of a word at the end look at the spare bytes after the stop byte.
  std::memset(buf + n + 1, 0, kBufferSpare - 1);
  cur_ = buf;
  end_ = buf + n;
  ++refills_;
  return n;
}

size_t ScriptFile::Gather(size_t n) {
  if (peeked) return 0;
  n = std::min(n, kBufferSize);
  size_t have = static_cast<size_t>(end_ - cur_);
  if (have >= n || !file || !buffer_ || ended_) return std::min(have, n);
  return std::min(Refill(have), n);
}

void ScriptFile::TakeReadBlock(size_t n, uint32_t lines) {
  cur_ += n;
  line += lines;
  current.id = TOK_CLOSE_BRACE;
  const Bytes16 mark = {'}'};
  std::memcpy(current.text, &mark, 16);
  currentLength_ = 1;
}

// One byte of the file, a CR LF pair folded into one line feed, or EOF.
inline int ScriptFile::GetChar() {
  if (cur_ == end_ && !Fill()) return EOF;
  int c = *cur_++;
  if (c == '\r') {
    if (cur_ == end_ && !Fill()) return c;
    if (*cur_ == '\n') {
      ++cur_;
      return '\n';
    }
  }
  return c;
}

uint32_t ScriptFile::EndOfInput() {
  ended_ = true;
  cur_ = end_;  // so the punctuation path of Peek and Next never starts again
  current.id = TOK_END;
  current.text[0] = '\0';
  currentLength_ = 0;
  return 0;
}

size_t ScriptFile::TakeWholeNumbers(char* out, size_t room, uint32_t* count) {
  *count = 0;
  if (peeked || cur_ == end_) return 0;
  const unsigned char* const start = cur_;
  const unsigned char* p = start;
  // The stop byte ends every number at the end of the buffer; the spare bytes after it
  // may be read.
  const unsigned char* const limit = start + std::min(room, static_cast<size_t>(end_ - start));
  uint32_t n = 0;
  for (;;) {
    const unsigned char* q = p + (*p == '-');
    const unsigned char* const digits = q;
    if (*q == '0') {
      // "0" alone; "-0" and leading zeros are written otherwise.
      if (q != p) break;
      ++q;
    } else {
      while (static_cast<unsigned>(*q - '0') <= 9) ++q;
      if (q == digits || q - digits > 9) break;
    }
    if (*q != ' ' || !(kChars.flags[q[1]] & kWordChar) || q + 1 > limit) break;
    p = q + 1;
    ++n;
  }
  const size_t length = static_cast<size_t>(p - start);
  std::memcpy(out, start, length);
  cur_ = p;
  *count = n;
  return length;
}

namespace {

// The end of a number at p in the form the writers give it, or null: a minus sign or none,
// then one to nine digits with no leading zero ("0" alone, not "-0"), or one to three such
// digits (a single zero allowed), a point and four decimals.
[[gnu::always_inline]] inline const unsigned char* WrittenNumberEnd(const unsigned char* p) {
  const unsigned char* const digits = p + (*p == '-');
  const unsigned char* q = digits;
  while (q - digits < 10 && static_cast<unsigned>(*q - '0') <= 9) ++q;
  const size_t whole = static_cast<size_t>(q - digits);
  if (whole == 0 || (digits[0] == '0' && whole > 1)) return nullptr;
  if (*q != '.') return whole > 9 || (digits[0] == '0' && digits != p) ? nullptr : q;
  if (whole > 3) return nullptr;
  for (int i = 1; i <= 4; ++i)
    if (static_cast<unsigned>(q[i] - '0') > 9) return nullptr;
  return q + 5;
}

bool IsKeyStart(unsigned char c) { return static_cast<unsigned>((c | 0x20) - 'a') < 26 || c == '_'; }
bool IsKeyChar(unsigned char c) { return IsKeyStart(c) || static_cast<unsigned>(c - '0') <= 9; }

// The length from the key's start to past the blank after the value at q (just after "= "),
// or 0 when the value is not in a form PeekPlainAssignment takes.
[[gnu::always_inline]] inline size_t WrittenValueEnd(const unsigned char* start, const unsigned char* q,
                                                     const unsigned char* end) {
  if (*q == '"') {
    const unsigned char* const open = q++;
    while (q != end && *q != '"' && *q >= 0x20 && *q <= 0x7E) ++q;
    if (q == end || *q != '"' || q - open > static_cast<ptrdiff_t>(kShortWord)) return 0;
    ++q;
  } else {
    q = WrittenNumberEnd(q);
    if (!q) return 0;
  }
  if (*q != ' ') return 0;
  return static_cast<size_t>(q + 1 - start);
}

// The length of a key at start followed by " = ", in the form PeekPlainAssignment takes; 0
// for none.
[[gnu::always_inline]] inline size_t WrittenKeyLength(const unsigned char* start) {
  if (!IsKeyStart(*start)) return 0;
  // Sixteen bytes at a time: the stop byte ends a key inside the buffer, and a second load
  // follows only sixteen key bytes, so both lie within the spare bytes after it.
  static_assert(kKeywordTextBytes <= 2 * kShortWord && kBufferSpare >= 2 * kShortWord);
  size_t n;
  if (const uint32_t first = KeyCharMask(start); first != 0xFFFF) {
    n = static_cast<size_t>(__builtin_ctz(~first));
  } else {
    const uint32_t second = KeyCharMask(start + 16);
    if (second == 0xFFFF) return 0;
    n = 16 + static_cast<size_t>(__builtin_ctz(~second));
  }
  const unsigned char* const p = start + n;
  if (n >= kKeywordTextBytes || p[0] != ' ' || p[1] != '=' || p[2] != ' ') return 0;
  return n;
}

}  // namespace

WrittenKey::WrittenKey(uint32_t keyword) : id(keyword) {
  const char* name = KeywordName(keyword);
  const size_t n = name ? std::strlen(name) : 0;
  // A name the tokenizer would not give as a key in one piece is never matched.
  if (n == 0 || n >= sizeof text || n >= kKeywordTextBytes || !IsKeyStart(static_cast<unsigned char>(name[0])))
    return;
  for (size_t i = 1; i < n; ++i)
    if (!IsKeyChar(static_cast<unsigned char>(name[i]))) return;
  // The id the tokenizer gives the spelling, which no other keyword may take.
  if (FindKeyword(name, n) != keyword) return;
  std::memcpy(text, name, n);
  length = static_cast<uint32_t>(n);
}

namespace {

// True when the bytes at start are the key's followed by " = ". The key is zero beyond its
// length and shorter than thirty-two bytes: two loads of sixteen, each masked to the key,
// and the buffer's spare bytes cover them at its end (the stop byte differs from every key
// character).
[[gnu::always_inline]] inline bool IsWrittenKeyAt(const WrittenKey& key, const unsigned char* start) {
  static_assert(sizeof key.text == 2 * kShortWord && kBufferSpare >= 2 * kShortWord);
  const size_t n = key.length;
  Bytes16 head, want;
  std::memcpy(&head, start, 16);
  std::memcpy(&want, key.text, 16);
  if (n < kShortWord) {
    Bytes16 keep;
    std::memcpy(&keep, kShortMasks.keep[n], 16);
    head &= keep;
  } else {
    Bytes16 tail, wantTail, keep;
    std::memcpy(&tail, start + 16, 16);
    std::memcpy(&wantTail, key.text + 16, 16);
    std::memcpy(&keep, kShortMasks.keep[n - kShortWord], 16);
    if (ByteMask((tail & keep) == wantTail) != 0xFFFF) return false;
  }
  if (ByteMask(head == want) != 0xFFFF) return false;
  const unsigned char* const p = start + n;
  return p[0] == ' ' && p[1] == '=' && p[2] == ' ';
}

}  // namespace

size_t ScriptFile::PeekWrittenAssignment(const WrittenKey& key, const char** text, size_t* keyLength) const {
  if (peeked || cur_ == end_ || key.length == 0) return 0;
  const unsigned char* const start = cur_;
  if (!IsWrittenKeyAt(key, start)) return 0;
  *text = reinterpret_cast<const char*>(start);
  *keyLength = key.length;
  return WrittenValueEnd(start, start + key.length + 3, end_);
}

namespace {

// Past "key = number " at start, the key the given one and the number whole in the writers'
// form, with the number in `number`; null for any other text.
[[gnu::always_inline]] inline const unsigned char* WrittenWholeNumberAt(const WrittenKey& key,
                                                                        const unsigned char* start,
                                                                        int32_t* number) {
  if (!IsWrittenKeyAt(key, start)) return nullptr;
  // A minus sign or none, one to nine digits with no leading zero ("0" alone, not "-0"),
  // a blank; the stop byte ends the digits at the end of the buffer.
  const unsigned char* const sign = start + key.length + 3;
  const bool negative = *sign == '-';
  const unsigned char* const digits = sign + negative;
  const unsigned char* q = digits;
  uint32_t value = 0;
  while (q - digits < 10 && static_cast<unsigned>(*q - '0') <= 9)
    value = value * 10 + static_cast<uint32_t>(*q++ - '0');
  const ptrdiff_t whole = q - digits;
  if (whole == 0 || whole > 9 || *q != ' ' || (digits[0] == '0' && (whole > 1 || negative))) return nullptr;
  *number = negative ? -static_cast<int32_t>(value) : static_cast<int32_t>(value);
  return q + 1;
}

// Past the blanks and line ends at p, the line feeds among them added to `lines`. Sixteen
// bytes at a time: the blanks are the space and the controls from tab to carriage return.
// The stop byte is none, so a run of blanks ends inside the buffer and every load lies
// within the spare bytes after it.
[[gnu::always_inline]] inline const unsigned char* PassBlanksAt(const unsigned char* p, uint32_t* lines) {
  static_assert(kBufferSpare >= kShortWord && '\t' == 9 && '\r' == 13);
  for (;;) {
    Mask16 v;
    std::memcpy(&v, p, 16);
    const uint32_t blanks = ByteMask((v == ' ') | ((v > '\t' - 1) & (v < '\r' + 1)));
    const uint32_t feeds = ByteMask(v == '\n');
    if (blanks != 0xFFFF) {
      const uint32_t n = static_cast<uint32_t>(__builtin_ctz(~blanks));
      *lines += LineFeeds(feeds & ((1u << n) - 1));
      return p + n;
    }
    *lines += LineFeeds(feeds);
    p += 16;
  }
}

}  // namespace

size_t ScriptFile::PeekWrittenWholeNumber(const WrittenKey& key, int32_t* number) const {
  if (peeked || cur_ == end_ || key.length == 0) return 0;
  const unsigned char* const after = WrittenWholeNumberAt(key, cur_, number);
  return after ? static_cast<size_t>(after - cur_) : 0;
}

size_t ScriptFile::TakeWrittenWholeNumbers(const WrittenKey* keys, size_t count, int32_t* values) {
  if (peeked || cur_ == end_) return 0;
  const unsigned char* p = cur_;
  uint32_t lines = 0;
  size_t n = 0;
  for (; n < count; ++n) {
    p = PassBlanksAt(p, &lines);
    if (keys[n].length == 0) break;
    const unsigned char* const after = WrittenWholeNumberAt(keys[n], p, &values[n]);
    if (!after) break;
    p = after;
  }
  line += lines;
  cur_ = p;
  return n;
}

size_t ScriptFile::PeekPlainAssignment(const char** text, size_t* keyLength, uint32_t* keyId) const {
  if (peeked || cur_ == end_) return 0;
  // The stop byte ends every part at the end of the buffer but a quoted text, which checks.
  const unsigned char* const start = cur_;
  const size_t n = WrittenKeyLength(start);
  if (n == 0) return 0;
  const size_t length = WrittenValueEnd(start, start + n + 3, end_);
  if (length == 0) return 0;
  // The key's class as the tokenizer gives a word of letters; a long one is looked up where
  // it lies, the buffer's spare bytes after it.
  *text = reinterpret_cast<const char*>(start);
  *keyLength = n;
  if (n >= kShortWord) {
    *keyId = FindKeywordPadded(*text, n);
    return length;
  }
  Bytes16 word;
  std::memcpy(&word, start, 16);
  Bytes16 keep;
  std::memcpy(&keep, kShortMasks.keep[n], 16);
  word &= keep;
  *keyId = FindShortKeyword(word, n);
  return length;
}

bool ScriptFile::TakeWrittenAssignment(Token& key, Token& value) {
  if (peeked || cur_ == end_) return false;
  uint32_t lines = 0;
  cur_ = PassBlanksAt(cur_, &lines);
  line += lines;
  if (cur_ == end_) return false;
  // The stop byte ends every part at the end of the buffer (a quoted text checks), and the
  // spare bytes after it cover the fixed-size reads.
  const unsigned char* const start = cur_;
  const size_t n = WrittenKeyLength(start);
  if (n == 0) return false;
  const unsigned char* const v = start + n + 3;
  const unsigned char* q = v;
  uint32_t valueId;
  if (*v == '{') {
    valueId = TOK_OPEN_BRACE;
    ++q;
  } else if (IsKeyStart(*v)) {
    const uint32_t word = KeyCharMask(v);
    if (word == 0xFFFF) return false;  // sixteen letters or more
    q = v + __builtin_ctz(~word);
    valueId = TOK_NAME;  // or its keyword, below
  } else {
    const size_t length = WrittenValueEnd(start, v, end_);
    if (length == 0) return false;
    q = start + length - 1;
    valueId = *v == '"' ? TOK_NAME : TOK_NUMBER;
  }
  if (*q != ' ') return false;

  // The key as the tokenizer gives a word of letters.
  if (n < kShortWord) {
    const Bytes16 word = StoreShort(key.text, start, n);
    key.id = FindShortKeyword(word, n);
  } else {
    std::memcpy(key.text, start, n);
    key.text[n] = '\0';
    key.id = FindKeywordPadded(reinterpret_cast<const char*>(start), n);
  }
  if (key.id == 0) key.id = TOK_NAME;

  // The value, left in `current` as a scan leaves it.
  if (valueId == TOK_NAME && *v == '"') {
    currentLength_ = static_cast<size_t>(q - v - 2);
    StoreShort(current.text, v + 1, currentLength_);
  } else {
    currentLength_ = static_cast<size_t>(q - v);
    const Bytes16 word = StoreShort(current.text, v, currentLength_);
    if (valueId == TOK_NAME) {
      valueId = FindShortKeyword(word, currentLength_);
      if (valueId == 0) valueId = TOK_NAME;
    }
  }
  current.id = valueId;
  CopyCurrent(value);
  cur_ = q + 1;
  return true;
}

void ScriptFile::PassBlanks() {
  // A file with nothing to read has no buffer either.
  if (peeked || cur_ == end_) return;
  // The stop byte is no blank: the loop ends at the end of the buffer.
  uint32_t lines = 0;
  cur_ = PassBlanksAt(cur_, &lines);
  line += lines;
}

size_t ScriptFile::TakeNumbers(int32_t* values, size_t capacity) {
  if (peeked || cur_ == end_) return 0;
  const unsigned char* p = cur_;
  size_t n = 0;
  // The stop byte ends a number at the end of the buffer.
  while (n < capacity) {
    const unsigned char* q = p;
    uint32_t v = 0;
    while (q - p < 10 && static_cast<unsigned>(*q - '0') <= 9) v = v * 10 + static_cast<uint32_t>(*q++ - '0');
    if (q == p || q - p > 9 || *q != ' ') break;
    values[n++] = static_cast<int32_t>(v);
    p = q + 1;
  }
  cur_ = p;
  return n;
}

uint32_t ScriptFile::ClassifyWord() const { return ::ClassifyWord(current.text, std::strlen(current.text)); }

// After a word: a line end right after it is taken with it (a punctuation mark is the
// next token); p is the first byte after the word. 1 for the word.
[[gnu::always_inline]] inline uint32_t ScriptFile::EndWord(const unsigned char* p) {
  const unsigned char c = *p;
  if (kChars.flags[c] & kBlank) {
    ++p;
    if (c == '\n') {
      ++line;
    } else if (c == '\r') {
      cur_ = p;
      return TakeLineFeedAfterReturn();
    }
  }
  cur_ = p;
  return 1;
}

// The common tokens are read here: a word or punctuation mark after blanks inside the
// buffer. Everything else goes to helpers of their own, called last, so this path needs
// no saved registers.
uint32_t ScriptFile::Scan() {
  // Once the input has ended (also by a directive that ends it) it stays ended.
  if (ended_) [[unlikely]]
    return EndOfInput();
  const unsigned char* p = cur_;
  // White space; a CR LF pair counts once, by its LF. The stop byte ends the loop at the
  // end of the buffer.
  unsigned char c;
  uint32_t lines = 0;
  uint8_t classes;
  while ((classes = kChars.flags[c = *p]) & kBlank) {
    lines += classes >> kLineFeedShift;
    ++p;
  }
  line += lines;
  if (!(classes & kWordChar)) [[unlikely]] {
    // The stop byte is a brace too: it is no token.
    if (const uint8_t id = kPunctuation[c]; id != 0 && p != end_) {
      cur_ = p + 1 + (p[1] == ' ');
      current.id = id;
      const Bytes16 mark = {c};
      std::memcpy(current.text, &mark, 16);
      currentLength_ = 1;
      return 1;
    }
    cur_ = p;
    return ScanSlow();
  }

  // A word runs to white space or a character of its own class. The stop byte ends it.
  const unsigned char* const start = p++;
  uint8_t f;
  while ((f = kChars.flags[*p]) & kWordChar) {
    classes |= f;
    ++p;
  }
  const size_t n = static_cast<size_t>(p - start);
  if (n >= kShortWord || p == end_) [[unlikely]]
    return ScanLongerWord(start, p, classes);
  // The keyword lookup takes the word as it was stored, from a register.
  const Bytes16 v = StoreShort(current.text, start, n);
  currentLength_ = n;
  uint32_t id = TOK_NUMBER;
  if (classes & kNotNumberChar) {
    id = FindShortKeyword(v, n);
    if (!id) id = TOK_NAME;
  }
  current.id = id;
  return EndWord(p);
}

// What Scan leaves: the end of the buffer, comments, directives and quoted strings, from
// cur_ on.
uint32_t ScriptFile::ScanSlow() {
  const unsigned char* p = cur_;
  for (;;) {
    unsigned char c;
    uint32_t lines = 0;
    while (kChars.flags[c = *p] & kBlank) {
      lines += c == '\n';
      ++p;
    }
    line += lines;
    if (p == end_) {
      if (!Fill()) return EndOfInput();
      p = cur_;
      continue;
    }
    const uint8_t flags = kChars.flags[c];
    if (flags & kWordChar) {
      cur_ = p;
      return Scan();
    }
    const uint32_t cls = kChars.cls[c];
    cur_ = p + 1;
    if (cls == TOK_QUOTE || cls == TOK_COMMENT || cls == TOK_DIRECTIVE) {
      if (uint32_t r = ScanSpecial(cls); r != kGoOn) return r;
      p = cur_;
      continue;
    }
    current.id = cls;
    const Bytes16 mark = {c};
    std::memcpy(current.text, &mark, 16);
    currentLength_ = 1;
    return 1;
  }
}

// A word of sixteen characters or more, or one that reaches the end of the buffer, from
// start to p (the first byte after it in the buffer).
uint32_t ScriptFile::ScanLongerWord(const unsigned char* start, const unsigned char* p, uint8_t classes) {
  char* const text = current.text;
  size_t n = static_cast<size_t>(p - start);
  if (p != end_ && n <= static_cast<size_t>(Token::kMaxText)) {
    std::memcpy(text, start, n);
    text[n] = '\0';
    currentLength_ = n;
    // Looked up where it lies in the buffer, with the spare bytes after it.
    current.id = ClassifyPadded(reinterpret_cast<const char*>(start), n, classes);
  } else {
    // Runs past the buffer or past the token's size. Classified before the line end is
    // taken: taking it may refill the buffer under the word.
    cur_ = start;
    n = ScanLongWord(&classes);
    p = cur_;
    currentLength_ = n;
    current.id = ClassifyPadded(text, n, classes);
  }
  return EndWord(p);
}

// A line feed right after a carriage return that ended a word, also across a refill; 1
// for the word.
uint32_t ScriptFile::TakeLineFeedAfterReturn() {
  if (cur_ == end_) Fill();
  if (cur_ != end_ && *cur_ == '\n') {
    ++cur_;
    ++line;
  }
  return 1;
}

// A comment (passed over: kGoOn), a directive line (kGoOn, or 0 when it ends the input)
// or a quoted string (1); cur_ is just after the mark.
uint32_t ScriptFile::ScanSpecial(uint32_t cls) {
  switch (cls) {
    case TOK_COMMENT:
      for (;;) {
        const void* lf = std::memchr(cur_, '\n', static_cast<size_t>(end_ - cur_));
        if (lf) {
          cur_ = static_cast<const unsigned char*>(lf) + 1;
          break;
        }
        if (!Fill()) return EndOfInput();
      }
      ++line;
      return kGoOn;
    case TOK_DIRECTIVE:
      return Directive() ? kGoOn : EndOfInput();
    default:
      ScanQuoted();
      return 1;
  }
}

// A word that does not end inside the buffer or is longer than a token holds, from
// cur_: long words are cut at the token's size and the rest is passed over. Leaves cur_
// on the character after the word and returns the length kept; `classes` gets the
// flags of the characters kept.
size_t ScriptFile::ScanLongWord(uint8_t* classes) {
  char* const text = current.text;
  const size_t limit = static_cast<size_t>(Token::kMaxText);
  size_t n = 0;
  uint8_t kept = 0;
  for (;;) {
    if (cur_ == end_ && !Fill()) break;
    const unsigned char* const start = cur_;
    const unsigned char* p = start;
    while (kChars.flags[*p] & kWordChar) ++p;
    const size_t take = std::min(static_cast<size_t>(p - start), limit - n);
    for (size_t i = 0; i < take; ++i) kept |= kChars.flags[start[i]];
    std::memcpy(text + n, start, take);
    n += take;
    cur_ = p;
    if (p != end_) break;
  }
  text[n] = '\0';
  *classes = kept;
  return n;
}

// The text up to the next quote, which is taken and not kept. No escapes; line feeds
// inside belong to the text and are not counted. Long strings are cut.
void ScriptFile::ScanQuoted() {
  char* const text = current.text;
  const size_t limit = static_cast<size_t>(Token::kMaxText);
  size_t n = 0;
  for (;;) {
    if (cur_ == end_ && !Fill()) break;
    const unsigned char* const start = cur_;
    const unsigned char* p = start;
    // One table test a byte; a brace may be the stop byte.
    for (;;) {
      while (!kQuoteEnds[*p]) ++p;
      if (*p != kStop || p == end_) break;
      ++p;
    }
    const size_t take = std::min(static_cast<size_t>(p - start), limit - n);
    std::memcpy(text + n, start, take);
    n += take;
    cur_ = p;
    if (p == end_) continue;
    if (*p == '"') {
      ++cur_;
      break;
    }
    // A carriage return, folded with a line feed after it.
    int c = GetChar();
    if (n < limit) text[n++] = static_cast<char>(c);
  }
  text[n] = '\0';
  currentLength_ = n;
  current.id = TOK_NAME;
}

bool ScriptFile::Directive() {
  char directive[kMaxDirective + 1];
  size_t n = 0;
  int c;
  while ((c = GetChar()) != '\n') {
    if (c == EOF) return false;
    if (n < kMaxDirective) directive[n++] = static_cast<char>(c);
  }
  directive[n] = '\0';
  if (n < 2) return false;
  ++line;

  if (directive[0] == 'I') {
    const char* blank = std::strchr(directive, ' ');
    if (!blank) return false;
    skipping = (TheUserSettings && TheUserSettings->GetOptionStatus(blank + 1)) ? 1 : 0;
  } else if (directive[0] == 'E' || directive[1] == 'L') {
    skipping = skipping ? 0 : 1;
  }

  if (skipping) {
    do {
      c = GetChar();
      if (c == EOF) return false;
      if (c == '\n') ++line;
    } while (c != kDirectiveMark);
  }
  return true;
}
