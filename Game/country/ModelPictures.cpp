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

void Lower(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

// The names of every country's own model pictures, in lower case, from one listing of the
// folder (the mod's and the plain one).
class OwnPictureNames {
 public:
  // The names as the folder has them now; within one reading of a game, one listing for all.
  static const OwnPictureNames& Current() {
    static OwnPictureNames names;
    const uint64_t scope = platform::OpenListingScope();
    if (scope == 0 || scope != names.scope || names.root != platform::GetDataRoot() || names.mod != ModFolder)
      names.List(scope);
    return names;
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

// "MODEL_t_m.bmp" at out, ended; returns the end.
char* ModelFileName(char* out, int32_t type, int32_t model) {
  std::memcpy(out, "MODEL_", 6);
  out = std::to_chars(out + 6, out + 17, type).ptr;
  *out++ = '_';
  out = std::to_chars(out, out + 12, model).ptr;
  std::memcpy(out, ".bmp", 5);
  return out + 4;
}

static_assert(ModelPictures::kTypes == kDivisionTypes);

}  // namespace

ModelPictures::~ModelPictures() = default;

void ModelPictures::Load(const char* tag, Drawable* (&table)[kTypes][11]) {
  Clear(table);
  const OwnPictureNames& own = OwnPictureNames::Current();
  // The folder, then the country's own "TAG_MODEL_t_m.bmp" or the generic "MODEL_t_m.bmp".
  const size_t tagLength = std::strlen(tag);
  std::string path(kFolderLength + tagLength + 48, '\0');
  std::memcpy(path.data(), kFolder, kFolderLength);
  char* const name = path.data() + kFolderLength;
  std::memcpy(name, tag, tagLength);
  name[tagLength] = '_';
  // Most countries have none of their own: then no name is looked up.
  std::string lower(name, tagLength + 1);
  Lower(lower.data());
  lower += "model_";
  const bool anyOwn = own.AnyStarting(lower);
  std::string lowerName(tagLength + 48, '\0');
  pictures = std::make_unique<std::optional<Drawable>[]>(kTypes * kModels);
  for (int32_t t = 0; t < kTypes; ++t)
    for (int32_t m = 0; m < kModels; ++m) {
      bool ownPicture = false;
      if (anyOwn) {
        const char* end = ModelFileName(name + tagLength + 1, t, m);
        const size_t length = static_cast<size_t>(end - name);
        std::memcpy(lowerName.data(), name, length + 1);
        Lower(lowerName.data());
        ownPicture = own.Has(std::string_view(lowerName.data(), length));
      }
      if (!ownPicture) ModelFileName(name, t, m);
      std::optional<Drawable>& picture = pictures[t * kModels + m];
      picture.emplace(path.c_str());
      // Every country of every game loads them: decoded once for the program's run.
      picture->KeepImageLoaded();
      table[t][m] = &*picture;
    }
}

void ModelPictures::Clear(Drawable* (&table)[kTypes][11]) {
  for (auto& row : table)
    for (Drawable*& d : row) d = nullptr;
  pictures.reset();
}
