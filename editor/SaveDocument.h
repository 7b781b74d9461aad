#pragma once
// How every model writes its documents: a file that cannot be opened for writing is put
// to the model's read-only handler, whose standing answer holds for the rest of that save.
#include <cstdint>
#include <functional>
#include <string>

#include "vcl/Classes.h"

enum TReadOnlyAnswer : uint8_t { raAbort = 0, raYes = 1, raYesToAll = 2, raNoToAll = 3, raNo = 4 };

using TReadOnlyEvent = std::function<void(vcl::TObject* sender, const std::string& fileName, TReadOnlyAnswer& answer)>;

// Writes a TTxtComponent or TCsvComponent. True only when the handler answered raAbort.
// "Yes" makes writable only a regular file inside folder, the model's data folder.
bool SaveDocument(vcl::TObject* sender, vcl::TComponent* document, TReadOnlyAnswer& answer,
                  const TReadOnlyEvent& handler, const std::string& folder);
// The same for a stream composed in memory and written whole to fileName.
bool SaveStreamDocument(vcl::TObject* sender, const vcl::TMemoryStream* stream, const std::string& fileName,
                        TReadOnlyAnswer& answer, const TReadOnlyEvent& handler, const std::string& folder);
