#pragma once
// The one resolver of data-folder paths. Paths are written as the data files write
// them (backslashes, any case); every component is matched without regard to case
// against the real folder, and nothing may leave the data folder.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder that relative data paths start from; "." (the working folder) by default.
void SetDataRoot(const std::string& root);
const std::string& GetDataRoot();

// True when the path stays inside the data folder: not absolute, no drive, no "..", no
// zero byte.
bool IsConfinedPath(std::string_view path);

// The host path of an existing file or folder, or nothing when it does not exist or
// is not confined.
std::optional<std::string> ResolveExisting(std::string_view path);

// The host path to create or overwrite a file at: existing folders are matched without
// regard to case, missing components are kept as written. Nothing when not confined.
std::optional<std::string> ResolveForWrite(std::string_view path);

// Forget cached folder listings (after files were created or removed behind our back).
void ClearPathCache();

}  // namespace platform
