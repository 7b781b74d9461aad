#pragma once
// Bitmaps loaded from files are shared between drawables: one program-wide cache of
// 511 chains keyed by the file path, with a reference count in every image.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/CImage.h"

class SharedImage : public CImage {
 public:
  // Loads the file as a system-memory image (the image falls back to the dummy picture).
  explicit SharedImage(const char* path);
  // A private blank image, cleared to the transparent colour.
  SharedImage(int32_t width, int32_t height, int32_t memoryKind);
  // The same at another depth (8: palette indices).
  SharedImage(int32_t width, int32_t height, int32_t memoryKind, int32_t bits);

  char name[256] = {};
  int32_t referenceCount = 0;
  // In the program-wide cache, found by its name.
  bool cached = false;
  // Stays in the cache when its last drawable lets go: a picture every game loads again.
  bool kept = false;
};

class ImageCache {
 public:
  static constexpr uint32_t kBucketCount = 511;

  ImageCache() = default;
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // Sum of the name's characters as signed bytes, modulo the bucket count.
  static uint32_t BucketOf(const char* name);
  // The cached image of that name (letter case ignored within the bucket), or none.
  SharedImage* Find(const char* name) const;
  // Enters an image at the front of its name's chain.
  void Add(SharedImage* image);
  // Takes an image out of its chain, found by identity; false when it is not there.
  bool Remove(SharedImage* image);
  // Frees every entry; the images themselves are left to their drawables.
  void Clear();

  uint32_t entryCount = 0;
  uint32_t bucketCount = kBucketCount;

 private:
  struct Entry {
    SharedImage* image;
    Entry* next;
    uint32_t folded;  // FoldedHash of the name: most names of a chain are told apart by it
  };
  // A hash of the name that letter case does not change: names the comparison finds equal
  // have the same.
  static uint32_t FoldedHash(const char* name);
  static uint64_t IndexKey(uint32_t bucket, uint32_t folded) { return uint64_t{bucket} << 32 | folded; }
  Entry* buckets_[kBucketCount] = {};
  // The entries of each chain by their folded hash, in chain order: names that differ in
  // digits only share a chain, and a game looks up thousands of them.
  std::unordered_map<uint64_t, std::vector<SharedImage*>> index_;
};

// The program-wide cache.
ImageCache& GetImageCache();
