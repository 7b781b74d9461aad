#include "SaveDocument.h"

#include "CsvComponent.h"
#include "TxtComponent.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace {

bool SaveProtected(vcl::TObject* sender, const std::string& fileName, TReadOnlyAnswer& answer,
                   const TReadOnlyEvent& handler, const std::string& folder,
                   const std::function<void()>& write) {
  try {
    write();
    return false;
  } catch (const vcl::EFCreateError&) {
  }
  // Without a handler nobody can allow the overwrite: the file is left alone.
  if (answer != raYesToAll && answer != raNoToAll && handler) handler(sender, fileName, answer);
  switch (answer) {
    case raAbort:
      return true;
    case raYes:
    case raYesToAll: {
      vcl::TFileSystem& fs = vcl::FileSystem();
      // Only a regular file inside the data folder is made writable: a symbolic link or a
      // name with ".." could lead out of it. A file left unwritten after "Yes" is reported.
      const int mode = fs.RegularFileMode(fileName);
      if (mode < 0 || !fs.IsInsideFolder(fileName, folder) ||
          fs.Chmod(fileName, vcl::kPermRead | vcl::kPermWrite) != 0)
        throw vcl::EFCreateError("Cannot make " + fileName + " writable: it was not saved");
      try {
        write();
      } catch (...) {
        fs.SetMode(fileName, mode);
        throw;
      }
      fs.SetMode(fileName, mode);
      return false;
    }
    default:
      return false;
  }
}

}  // namespace

bool SaveDocument(vcl::TObject* sender, vcl::TComponent* document, TReadOnlyAnswer& answer,
                  const TReadOnlyEvent& handler, const std::string& folder) {
  if (auto* txt = dynamic_cast<TTxtComponent*>(document))
    return SaveProtected(sender, txt->FileName, answer, handler, folder, [txt] { txt->Save(); });
  if (auto* csv = dynamic_cast<TCsvComponent*>(document))
    return SaveProtected(sender, csv->FileName, answer, handler, folder, [csv] { csv->Save(); });
  return false;
}

bool SaveStreamDocument(vcl::TObject* sender, const vcl::TMemoryStream* stream, const std::string& fileName,
                        TReadOnlyAnswer& answer, const TReadOnlyEvent& handler, const std::string& folder) {
  if (!stream) return false;
  return SaveProtected(sender, fileName, answer, handler, folder,
                       [stream, &fileName] { stream->SaveToFile(fileName); });
}
