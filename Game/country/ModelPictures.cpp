#include "country/ModelPictures.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "core/DataPath.h"
#include "country/Country.h"
#include "engine/Drawable.h"
#include "platform/FileSystem.h"
#include "platform/PathResolver.h"

namespace {

constexpr char kFolder[] = "gfx\\interface\\models\\";
constexpr size_t kFolderLength = sizeof kFolder - 1;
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

// What the models folder holds as far as every country's pictures go: the names of the
// countries' own pictures, in lower case, and a drawable of each generic picture that the
// countries' drawables share instead of looking the picture up again. Within one reading of a
// game the folder is listed once for all countries.
class ModelFolder {
 public:
  // The folder as it is now.
  static ModelFolder& Current() {
    // Never destroyed: its drawables would outlive the program's image cache otherwise.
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

  // The generic picture of that type and model, loaded and kept for the program's run.
  const Drawable& Generic(int32_t type, int32_t model) {
    if (!generic) generic = std::make_unique<std::optional<Drawable>[]>(kPictureCount);
    std::optional<Drawable>& picture = generic[type * ModelPictures::kModels + model];
    if (!picture) {
      char path[kFolderLength + 40];
      std::memcpy(path, kFolder, kFolderLength);
      ModelFileName(path + kFolderLength, type, model);
      picture.emplace(path);
      // Every country of every game loads them: decoded once for the program's run.
      picture->KeepImageLoaded();
    }
    return *picture;
  }

 private:
  void List(uint64_t listedScope) {
    names.clear();
    generic.reset();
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
  std::unique_ptr<std::optional<Drawable>[]> generic;
  uint64_t scope = 0;
  std::string root, mod;
};

static_assert(ModelPictures::kTypes == kDivisionTypes);

}  // namespace

ModelPictures::~ModelPictures() = default;

void ModelPictures::Load(const char* tag, Drawable* (&table)[kTypes][11]) {
  Clear(table);
  ModelFolder& folder = ModelFolder::Current();
  // The country's own "TAG_MODEL_t_m.bmp" where the folder has one.
  const size_t tagLength = std::strlen(tag);
  std::string path(kFolderLength + tagLength + 48, '\0');
  std::memcpy(path.data(), kFolder, kFolderLength);
  char* const name = path.data() + kFolderLength;
  std::string lower(tag);
  Lower(lower.data());
  lower += "_model_";
  // Most countries have none of their own: then no name is looked up.
  const bool anyOwn = folder.AnyStarting(lower);
  std::string lowerName(tagLength + 48, '\0');
  pictures = std::make_unique<std::optional<Drawable>[]>(kPictureCount);
  for (int32_t t = 0; t < kTypes; ++t)
    for (int32_t m = 0; m < kModels; ++m) {
      std::optional<Drawable>& picture = pictures[t * kModels + m];
      if (anyOwn) {
        std::memcpy(name, tag, tagLength);
        name[tagLength] = '_';
        const char* end = ModelFileName(name + tagLength + 1, t, m);
        const size_t length = static_cast<size_t>(end - name);
        std::memcpy(lowerName.data(), name, length + 1);
        Lower(lowerName.data());
        if (folder.Has(std::string_view(lowerName.data(), length))) {
          picture.emplace(path.c_str());
          picture->KeepImageLoaded();
        }
      }
      if (!picture) picture.emplace(folder.Generic(t, m).image);
      table[t][m] = &*picture;
    }
}

void ModelPictures::Clear(Drawable* (&table)[kTypes][11]) {
  for (auto& row : table)
    for (Drawable*& d : row) d = nullptr;
  pictures.reset();
}
