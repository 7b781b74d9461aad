/*
 * Keeps each sound buffer in a map under its handle and the music as a few flags, and plays
 * nothing. A sound or track therefore ends only when FinishBuffer or FinishMusic says so.
 * FinishMusic raises a flag that TakeMusicCompleted hands over once, and Play leaves records that
 * TakePlays collects. Every method takes the one mutex itself, which is not recursive, so no
 * method may call another while holding it.
 */
#include "platform/RecordingAudioBackend.h"

namespace platform {

SoundBufferId RecordingAudioBackend::CreateBuffer(const WaveFormat& format, const uint8_t* samples,
                                                  uint32_t length) {
  // A returned 0 means failure. Handles start at 1, so it never names a buffer.
  if (format.formatTag != 1 || format.channels == 0 || format.samplesPerSec == 0) return 0;
  std::lock_guard lock(mutex_);
  Buffer b;
  // Only new sample data gets a new number. One created buffer and two duplicates of it make
  // BufferCount 3 but SampleSetCount 1.
  b.sampleSet = ++sampleSets_;
  b.format = format;
  b.samples.assign(samples, samples + length);
  b.frequency = format.samplesPerSec;
  buffers_[nextId_] = std::move(b);
  // Handles only count up, so a released one is not given to a later buffer.
  return nextId_++;
}

SoundBufferId RecordingAudioBackend::DuplicateBuffer(SoundBufferId source) {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(source);
  if (it == buffers_.end()) return 0;
  Buffer b;
  // The samples are copied here, and it is this number that marks the two buffers as sharing them.
  b.sampleSet = it->second.sampleSet;
  b.format = it->second.format;
  b.samples = it->second.samples;
  // The duplicate starts at the format's rate, not the source's current one: a 22050 Hz source set
  // to 44100 gives a duplicate at 22050. Volume and pan start at their defaults too.
  b.frequency = it->second.format.samplesPerSec;
  buffers_[nextId_] = std::move(b);
  return nextId_++;
}

void RecordingAudioBackend::ReleaseBuffer(SoundBufferId buffer) {
  std::lock_guard lock(mutex_);
  buffers_.erase(buffer);
}

bool RecordingAudioBackend::Play(SoundBufferId buffer, bool loop) {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(buffer);
  if (it == buffers_.end()) return false;
  Buffer& b = it->second;
  b.playing = true;
  b.loop = loop;
  // Only Rewind sets this again. Stop and FinishBuffer leave it false.
  b.atStart = false;
  ++b.plays;
  // Volume and pan are copied as they are now, so later changes do not alter the record.
  plays_.push_back({buffer, loop, b.volume, b.pan});
  return true;
}

bool RecordingAudioBackend::Stop(SoundBufferId buffer) {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(buffer);
  if (it == buffers_.end()) return false;
  it->second.playing = false;
  return true;
}

bool RecordingAudioBackend::Rewind(SoundBufferId buffer) {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(buffer);
  if (it == buffers_.end()) return false;
  it->second.atStart = true;
  return true;
}

bool RecordingAudioBackend::SetVolume(SoundBufferId buffer, int32_t volume) {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(buffer);
  if (it == buffers_.end()) return false;
  it->second.volume = volume;
  return true;
}

bool RecordingAudioBackend::SetPan(SoundBufferId buffer, int32_t pan) {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(buffer);
  if (it == buffers_.end()) return false;
  it->second.pan = pan;
  return true;
}

bool RecordingAudioBackend::SetFrequency(SoundBufferId buffer, uint32_t hertz) {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(buffer);
  if (it == buffers_.end()) return false;
  it->second.frequency = hertz;
  return true;
}

uint32_t RecordingAudioBackend::GetStatus(SoundBufferId buffer) {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(buffer);
  if (it == buffers_.end() || !it->second.playing) return 0;
  // The loop flag outlives Stop, so looping is reported only together with playing.
  return kBufferPlaying | (it->second.loop ? kBufferLooping : 0);
}

bool RecordingAudioBackend::OpenMusic(const std::string& hostPath) {
  std::lock_guard lock(mutex_);
  // Failed opens are counted too.
  ++musicOpens;
  // A completion of the previous track not yet taken is dropped here, so it cannot be mistaken for
  // the new track's.
  musicRunning = musicPaused = musicCompleted_ = false;
  musicAtStart = true;
  if (failMusicOpen) {
    musicPath.clear();
    return false;
  }
  musicPath = hostPath;
  return true;
}

void RecordingAudioBackend::CloseMusic() {
  std::lock_guard lock(mutex_);
  musicPath.clear();
  musicRunning = musicPaused = musicCompleted_ = false;
}

bool RecordingAudioBackend::RunMusic() {
  std::lock_guard lock(mutex_);
  // An empty path stands for no open track, also after a failed open.
  if (musicPath.empty()) return false;
  musicRunning = true;
  musicPaused = false;
  musicAtStart = false;
  return true;
}

void RecordingAudioBackend::PauseMusic() {
  std::lock_guard lock(mutex_);
  // This must come before musicRunning is cleared. A second pause keeps the track paused, and a
  // stopped track does not become paused.
  if (musicRunning) musicPaused = true;
  musicRunning = false;
}

void RecordingAudioBackend::StopMusic() {
  std::lock_guard lock(mutex_);
  // The path stays, so RunMusic can start the track again, and a completion not yet taken stays
  // too.
  musicRunning = musicPaused = false;
  musicAtStart = true;
}

void RecordingAudioBackend::SetMusicVolume(int32_t volume) {
  std::lock_guard lock(mutex_);
  musicVolume = volume;
}

bool RecordingAudioBackend::TakeMusicCompleted() {
  std::lock_guard lock(mutex_);
  const bool done = musicCompleted_;
  musicCompleted_ = false;
  return done;
}

void RecordingAudioBackend::FinishBuffer(SoundBufferId buffer) {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(buffer);
  if (it != buffers_.end()) it->second.playing = false;
}

void RecordingAudioBackend::FinishMusic() {
  std::lock_guard lock(mutex_);
  // A paused or stopped track cannot complete.
  if (!musicRunning) return;
  musicRunning = false;
  musicCompleted_ = true;
}

bool RecordingAudioBackend::HasBuffer(SoundBufferId buffer) const {
  std::lock_guard lock(mutex_);
  return buffers_.count(buffer) != 0;
}

RecordingAudioBackend::Buffer RecordingAudioBackend::GetBuffer(SoundBufferId buffer) const {
  std::lock_guard lock(mutex_);
  auto it = buffers_.find(buffer);
  // Returned as a copy, so it stays valid after the lock is gone. An unknown handle gives a
  // default Buffer, whose sampleSet is 0.
  return it == buffers_.end() ? Buffer{} : it->second;
}

size_t RecordingAudioBackend::BufferCount() const {
  std::lock_guard lock(mutex_);
  return buffers_.size();
}

int RecordingAudioBackend::SampleSetCount() const {
  std::lock_guard lock(mutex_);
  // Releasing buffers does not lower this count.
  return sampleSets_;
}

std::vector<RecordingAudioBackend::PlayRecord> RecordingAudioBackend::TakePlays() {
  std::lock_guard lock(mutex_);
  return std::exchange(plays_, {});
}

}  // namespace platform
