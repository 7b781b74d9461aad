/*
 * Finds images by name through two structures kept in step: hash chains that hold the entries, and
 * an index from chain and folded hash to the images. Add and Remove must change both, while Find
 * reads only the index. The chain is worked out from the image's name each time, so a name must
 * not change while its image is entered.
 */
#include "engine/SharedImage.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

SharedImage::SharedImage(const char* path) : CImage(path, kMemorySystem) {
  // A path longer than 255 characters is cut to fit, and the cache files the image under the cut
  // name.
  std::snprintf(name, sizeof name, "%s", path ? path : "");
}

SharedImage::SharedImage(int32_t w, int32_t h, int32_t kind) : CImage(w, h, 16, kind) { ClearToColorKey(); }

SharedImage::SharedImage(int32_t w, int32_t h, int32_t kind, int32_t bits) : CImage(w, h, bits, kind) {
  ClearToColorKey();
}

ImageCache::~ImageCache() { Clear(); }

// Letter case counts here: A.bmp and a.bmp differ by 32 in their sums, so they land in different
// chains and Find does not match them.
uint32_t ImageCache::BucketOf(const char* name) {
  int32_t sum = 0;
  for (const char* p = name; p && *p; ++p) sum += static_cast<signed char>(*p);
  // The remainder takes the sign of the sum: a lone byte 0xE4 counts as -28, and adding 511 gives
  // chain 483.
  const int32_t m = sum % static_cast<int32_t>(kBucketCount);
  return static_cast<uint32_t>(m < 0 ? m + static_cast<int32_t>(kBucketCount) : m);
}

uint32_t ImageCache::FoldedHash(const char* name) {
  // Letters, and bytes past ASCII, which a locale may fold, are left out: only the length and
  // the other bytes in their places, which no folding changes. The names the game looks up
  // most differ in their digits.
  uint32_t hash = 2166136261u;
  uint32_t i = 0;
  for (const char* p = name; *p; ++p, ++i) {
    const auto c = static_cast<unsigned char>(*p);
    // The position is mixed in with the byte, so 12 and 21 hash differently.
    if (c < 0x80 && static_cast<unsigned>((c | 0x20) - 'a') >= 26) hash = (hash ^ (i << 8 | c)) * 16777619u;
  }
  return (hash ^ i) * 16777619u;
}

SharedImage* ImageCache::Find(const char* name) const {
  if (!name) return nullptr;
  const auto it = index_.find(IndexKey(BucketOf(name), FoldedHash(name)));
  if (it == index_.end()) return nullptr;
  for (SharedImage* image : it->second)
    if (strcasecmp(image->name, name) == 0) return image;
  return nullptr;
}

void ImageCache::Add(SharedImage* image) {
  if (!image) return;
  const uint32_t bucket = BucketOf(image->name);
  Entry*& head = buckets_[bucket];
  head = new Entry{image, head, FoldedHash(image->name)};
  std::vector<SharedImage*>& same = index_[IndexKey(bucket, head->folded)];
  // At the front, like the chain entry, so that of two images with one name Find gives the newer.
  same.insert(same.begin(), image);
  ++entryCount;
}

bool ImageCache::Remove(SharedImage* image) {
  if (!image) return false;
  const uint32_t bucket = BucketOf(image->name);
  for (Entry** link = &buckets_[bucket]; *link; link = &(*link)->next) {
    if ((*link)->image == image) {
      Entry* gone = *link;
      *link = gone->next;
      if (const auto it = index_.find(IndexKey(bucket, gone->folded)); it != index_.end()) {
        std::vector<SharedImage*>& same = it->second;
        if (const auto at = std::find(same.begin(), same.end(), image); at != same.end()) same.erase(at);
        if (same.empty()) index_.erase(it);
      }
      delete gone;
      --entryCount;
      return true;
    }
  }
  return false;
}

void ImageCache::Clear() {
  for (Entry*& head : buckets_) {
    while (head) {
      Entry* next = head->next;
      delete head;
      head = next;
    }
  }
  index_.clear();
  entryCount = 0;
}

ImageCache& GetImageCache() {
  // Never destroyed: drawables that are global objects release their images after
  // every function-local static is gone.
  static ImageCache* cache = new ImageCache;
  return *cache;
}
