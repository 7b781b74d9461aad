#include "SaveDocument.h"

#include "CsvComponent.h"
#include "TxtComponent.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace {

bool SaveProtected(vcl::TObject* sender, const std::string& fileName, TReadOnlyAnswer& answer,
                   const TReadOnlyEvent& handler, const std::function<void()>& write) {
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
      // Only a regular file is made writable: a symbolic link could lead out of the folder.
      // A file that stays unwritten after "Yes" is reported, never passed over.
      const int mode = fs.RegularFileMode(fileName);
      if (mode < 0 || fs.Chmod(fileName, vcl::kPermRead | vcl::kPermWrite) != 0)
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
                  const TReadOnlyEvent& handler) {
  if (auto* txt = dynamic_cast<TTxtComponent*>(document))
    return SaveProtected(sender, txt->FileName, answer, handler, [txt] { txt->Save(); });
  if (auto* csv = dynamic_cast<TCsvComponent*>(document))
    return SaveProtected(sender, csv->FileName, answer, handler, [csv] { csv->Save(); });
  return false;
}

bool SaveStreamDocument(vcl::TObject* sender, const vcl::TMemoryStream* stream, const std::string& fileName,
                        TReadOnlyAnswer& answer, const TReadOnlyEvent& handler) {
  if (!stream) return false;
  return SaveProtected(sender, fileName, answer, handler, [stream, &fileName] { stream->SaveToFile(fileName); });
}
