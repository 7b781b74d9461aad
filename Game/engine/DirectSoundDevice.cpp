/*
 * Loads wave files into backend buffers and plays, pauses and tunes them. Load gives each sound
 * the next slot and records it under the caller's id; Play looks the slot up by id, while the
 * other calls take the slot itself. A sound loaded as multi has further buffers, so that it can
 * overlap itself, and settings go to each of its copies. The tables are shared between threads, so
 * the public calls hold the mutex throughout, and the private helpers rely on their caller holding
 * it.
 */
#include "engine/DirectSoundDevice.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/File.h"
#include "engine/Display.h"
#include "engine/FileReadAhead.h"
#include "engine/WaveFile.h"
#include "platform/MessageBox.h"

bool SoundDeviceMessageShown = false;

namespace {

// Failed device calls go to the debug trace with where they happened; the caller goes on.
void ReportSoundError(int line) { DxErrorText("DirectSound", line, kDxGenericFailure); }

// The loop form makes the macro a single statement, usable after an if without braces, and the
// line reported is that of the call.
#define SOUND_CHECK(call) \
  do {                    \
    if (!(call)) ReportSoundError(__LINE__); \
  } while (0)

}  // namespace

DirectSoundDevice::DirectSoundDevice() : DirectSoundDevice(platform::OpenAudio()) {
  if (!device) ReportSoundError(__LINE__);
}

DirectSoundDevice::DirectSoundDevice(platform::AudioBackend* backend) : device(backend) {
  for (auto& name : names) std::strcpy(name, "empty");
  // Slot 0 is a real slot, so -1 marks an id without a sound, and IsSlot then rejects it in Play.
  for (auto& slot : slotOfId) slot = -1;
}

DirectSoundDevice::~DirectSoundDevice() {
  std::lock_guard lock(mutex_);
  if (!device) return;
  for (auto& copy : buffers)
    for (auto& b : copy)
      if (b) {
        device->ReleaseBuffer(b);
        b = 0;
      }
}

// Gives 0 on every failure, which Load passes on as false.
platform::SoundBufferId DirectSoundDevice::CreateBuffer(const char* file) {
  if (!device) {
    // The flag is global, so the message box appears once and later loads fail quietly.
    if (!SoundDeviceMessageShown) {
      SoundDeviceMessageShown = true;
      platform::ShowMessageBox(GetText("ERROR_SOUND_NAME"), GetText("ERROR_SOUND_DESC"));
    }
    return 0;
  }
  // An effect read ahead at start-up comes whole; else, or when too big, it is read here.
  FileBytes bytes;
  if (!TakeReadAheadFile(file, bytes) || bytes.size() > kMaxWaveFileBytes) {
    File f(file);
    if (f.failed || f.size > kMaxWaveFileBytes) return 0;
    bytes.resize(f.size);
    if (!f.Read(bytes.data(), f.size)) return 0;
  }
  WaveData wave;
  if (!ParseWave(bytes.data(), bytes.size(), wave)) return 0;
  const platform::SoundBufferId b = device->CreateBuffer(wave.format, wave.samples, wave.length);
  if (!b) ReportSoundError(__LINE__);
  return b;
}

// The slot is used up only on success: loadedCount grows at the end, so a failed load leaves the
// slot to the next one. Loading an id again takes a new slot and points the id there.
bool DirectSoundDevice::Load(int32_t id, const char* file, bool multi) {
  std::lock_guard lock(mutex_);
  if (!IsSlot(id) || !file || loadedCount >= kSlots) return false;
  const int32_t slot = loadedCount;
  platform::SoundBufferId buffer = 0;
  // A file already loaded under exactly this name is duplicated instead of read again. Names are
  // stored cut to 63 characters, so a longer one never matches and is read from the file.
  if (device)
    for (int32_t s = 0; s < loadedCount && !buffer; ++s)
      if (buffers[0][s] && std::strcmp(names[s], file) == 0) buffer = device->DuplicateBuffer(buffers[0][s]);
  if (!buffer) buffer = CreateBuffer(file);
  if (!buffer) return false;
  std::snprintf(names[slot], kNameSize, "%s", file);
  buffers[0][slot] = buffer;
  states[0][slot] = {};
  // A buffer exists here only if there is a device, so it needs no test. Copy 1 is the one IsMulti
  // looks at.
  if (multi)
    for (int32_t c = 1; c < kCopies; ++c) {
      buffers[c][slot] = device->DuplicateBuffer(buffer);
      if (!buffers[c][slot]) ReportSoundError(__LINE__);
      states[c][slot] = {};
    }
  slotOfId[id] = slot;
  ++loadedCount;
  return true;
}

// The slot is emptied but not given back: loadedCount stays, and a later Play of its id finds no
// buffer and returns.
void DirectSoundDevice::Release(int32_t slot) {
  std::lock_guard lock(mutex_);
  if (!IsSlot(slot) || !device) return;
  for (int32_t c = 0; c < kCopies; ++c) {
    if (buffers[c][slot]) device->ReleaseBuffer(buffers[c][slot]);
    buffers[c][slot] = 0;
    states[c][slot] = {};
  }
}

void DirectSoundDevice::Play(int32_t id, bool loop, int32_t volume, int32_t pan) {
  std::lock_guard lock(mutex_);
  if (!IsSlot(id) || !device) return;
  const int32_t slot = slotOfId[id];
  if (!IsSlot(slot) || !buffers[0][slot]) return;
  // Copy 0 is also the fallback: when all 64 copies are busy, it is restarted.
  int32_t copy = 0;
  if (IsMulti(slot)) {
    for (int32_t c = 0; c < kCopies; ++c) {
      if (buffers[c][slot] && device->GetStatus(buffers[c][slot]) == 0) {
        copy = c;
        break;
      }
    }
  }
  const platform::SoundBufferId b = buffers[copy][slot];
  // The backend counts down from full volume: 10000 becomes 0 and 7500 becomes -2500.
  SOUND_CHECK(device->SetVolume(b, volume - 10000));
  SOUND_CHECK(device->SetPan(b, pan));
  // Play starts the sound from its beginning; Resume leaves out this step to go on from where
  // Pause stopped.
  SOUND_CHECK(device->Rewind(b));
  SOUND_CHECK(device->Play(b, loop));
  states[copy][slot] = {kStarted, static_cast<uint8_t>(loop ? 1 : 0)};
}

bool DirectSoundDevice::IsPlaying(int32_t slot) {
  std::lock_guard lock(mutex_);
  if (!IsSlot(slot) || !device) return false;
  for (int32_t c = 0; c < CopyCount(slot); ++c)
    if (buffers[c][slot] && device->GetStatus(buffers[c][slot]) != 0) return true;
  return false;
}

void DirectSoundDevice::Pause(int32_t slot) {
  std::lock_guard lock(mutex_);
  if (!IsSlot(slot) || !device) return;
  for (int32_t c = 0; c < CopyCount(slot); ++c) {
    const platform::SoundBufferId b = buffers[c][slot];
    if (!b) continue;
    // Only copies that were running are marked as paused, so Resume does not start copies of a
    // multi sound that were silent.
    if (device->GetStatus(b) != 0) {
      SOUND_CHECK(device->Stop(b));
      states[c][slot].state = kPaused;
    } else {
      states[c][slot].state = kIdle;
    }
  }
}

void DirectSoundDevice::Resume(int32_t slot) {
  std::lock_guard lock(mutex_);
  if (!IsSlot(slot) || !device) return;
  if (IsMulti(slot)) {
    for (int32_t c = 0; c < kCopies; ++c)
      if (buffers[c][slot] && states[c][slot].state == kPaused)
        SOUND_CHECK(device->Play(buffers[c][slot], states[c][slot].loop != 0));
    return;
  }
  if (!buffers[0][slot]) return;
  const BufferStatus& s = states[0][slot];
  SOUND_CHECK(device->Play(buffers[0][slot], s.loop != 0 && s.state == kPaused));
}

void DirectSoundDevice::StopAll(int32_t slot) {
  std::lock_guard lock(mutex_);
  if (!IsSlot(slot) || !device) return;
  for (int32_t c = 0; c < CopyCount(slot); ++c)
    if (buffers[c][slot]) SOUND_CHECK(device->Stop(buffers[c][slot]));
}

void DirectSoundDevice::SetFrequency(int32_t slot, int32_t hertz) {
  std::lock_guard lock(mutex_);
  if (!IsSlot(slot) || !device) return;
  // Values outside the range move to the nearest limit: 50 becomes 100.
  hertz = std::clamp(hertz, 100, 200000);
  for (int32_t c = 0; c < CopyCount(slot); ++c)
    if (buffers[c][slot]) SOUND_CHECK(device->SetFrequency(buffers[c][slot], static_cast<uint32_t>(hertz)));
}

void DirectSoundDevice::SetPan(int32_t slot, int32_t pan) {
  std::lock_guard lock(mutex_);
  if (!IsSlot(slot) || !device) return;
  pan = std::clamp(pan, -10000, 10000);
  for (int32_t c = 0; c < CopyCount(slot); ++c)
    if (buffers[c][slot]) SOUND_CHECK(device->SetPan(buffers[c][slot], pan));
}

void DirectSoundDevice::SetVolume(int32_t slot, int32_t volume) {
  std::lock_guard lock(mutex_);
  SetVolumeLocked(slot, volume);
}

// The caller must hold the mutex. A volume of 12000 is first cut to 10000 and reaches the backend
// as 0.
void DirectSoundDevice::SetVolumeLocked(int32_t slot, int32_t volume) {
  if (!IsSlot(slot) || !device) return;
  volume = std::clamp(volume, 0, 10000);
  for (int32_t c = 0; c < CopyCount(slot); ++c)
    if (buffers[c][slot]) SOUND_CHECK(device->SetVolume(buffers[c][slot], volume - 10000));
}

void DirectSoundDevice::SetMasterVolume(int32_t volume) {
  std::lock_guard lock(mutex_);
  // The argument counts in hundredths of the full scale: 75 is kept as 7500. It replaces the
  // volume of each loaded slot, including one set through SetVolume.
  masterVolume = volume * 100;
  for (int32_t s = 0; s < loadedCount; ++s) SetVolumeLocked(s, masterVolume);
}
