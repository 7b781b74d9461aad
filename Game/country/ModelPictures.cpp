#include "country/ModelPictures.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "core/DataPath.h"
#include "country/CountryTable.h"
#include "engine/Drawable.h"
#include "platform/FileSystem.h"
#include "platform/PathResolver.h"

namespace {

constexpr char kFolder[] = "gfx\\interface\\models\\";
constexpr int32_t kPictureCount = ModelPictures::kTypes * ModelPictures::kModels;

void Lower(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

// "MODEL_t_m.bmp" at out, ended; returns the end.
char* ModelFileName(char* out, int32_t type, int32_t model) {
  std::memcpy(out, "MODEL_", 6);
  out = std::to_chars(out + 6, out + 17, type).ptr;
  *out++ = '_';
  out = std::to_chars(out, out + 12, model).ptr;
  std::memcpy(out, ".bmp", 5);
  return out + 4;
}

// The names of the countries' own pictures in the models folder, in lower case. Within one
// reading of a game the folder is listed once for all countries.
class ModelFolder {
 public:
  // The folder as it is now.
  static ModelFolder& Current() {
    static ModelFolder* folder = new ModelFolder;
    const uint64_t scope = platform::OpenListingScope();
    if (scope == 0 || scope != folder->scope || folder->root != platform::GetDataRoot() || folder->mod != ModFolder)
      folder->List(scope);
    return *folder;
  }

  // True when some name starts with the lower-case `prefix`.
  bool AnyStarting(std::string_view prefix) const {
    const auto it = names.lower_bound(prefix);
    return it != names.end() && std::string_view(*it).substr(0, prefix.size()) == prefix;
  }
  bool Has(std::string_view lowerName) const { return names.find(lowerName) != names.end(); }

 private:
  void List(uint64_t listedScope) {
    names.clear();
    scope = listedScope;
    root = platform::GetDataRoot();
    mod = ModFolder;
    const std::string pattern = std::string(kFolder) + "*_MODEL_*.bmp";
    const std::string modded = ModDataPath(pattern);
    for (const std::string& where : {modded, pattern}) {
      for (std::string& name : platform::FindMatchingFiles(where)) {
        Lower(name.data());
        names.insert(std::move(name));
      }
      // Without a mod folder both are the same folder.
      if (modded == pattern) break;
    }
  }

  std::set<std::string, std::less<>> names;
  uint64_t scope = 0;
  std::string root, mod;
};

static_assert(ModelPictures::kTypes == kDivisionTypes);

}  // namespace

ModelPictures::~ModelPictures() = default;

void ModelPictures::Load(const char* tag) {
  Clear();
  tag_ = tag;
  loaded_ = true;
  ModelFolder& folder = ModelFolder::Current();
  // The country's own "TAG_MODEL_t_m.bmp" where the folder has one.
  std::string lower(tag);
  Lower(lower.data());
  lower += "_model_";
  // Most countries have none of their own: then no name is looked up.
  if (!folder.AnyStarting(lower)) return;
  const size_t prefix = lower.size();
  lower.resize(prefix + 40);
  for (int32_t t = 0; t < kTypes; ++t)
    for (int32_t m = 0; m < kModels; ++m) {
      // "model_" in lower case is what ModelFileName writes after the tag, lowered.
      char* const name = lower.data() + prefix - 6;
      const char* end = ModelFileName(name, t, m);
      Lower(name);
      if (folder.Has(std::string_view(lower.data(), static_cast<size_t>(end - lower.data())))) own_.set(t * kModels + m);
    }
}

Drawable* ModelPictures::Get(int32_t type, int32_t model) const {
  if (!loaded_ || type < 0 || type >= kTypes || model < 0 || model >= kModels) return nullptr;
  if (!pictures_) pictures_ = std::make_unique<std::optional<Drawable>[]>(kPictureCount);
  std::optional<Drawable>& picture = pictures_[type * kModels + model];
  if (!picture) {
    std::string path(kFolder);
    const bool own = own_.test(type * kModels + model);
    if (own) path += tag_ + '_';
    const size_t at = path.size();
    path.resize(at + 40);
    path.resize(static_cast<size_t>(ModelFileName(path.data() + at, type, model) - path.data()));
    picture.emplace(path.c_str());
    // Every country of every game shows them: decoded once for the program's run.
    picture->KeepImageLoaded();
  }
  return &*picture;
}

void ModelPictures::Clear() {
  loaded_ = false;
  own_.reset();
  tag_.clear();
  pictures_.reset();
}
