// Writes the sample data folder: sampledata <data folder>
#include <cstdio>
#include <exception>

#include "DataFolder.h"
#include "FilmModule.h"
#include "Fonts.h"
#include "Palettes.h"
#include "Pictures.h"
#include "Settings.h"
#include "Sounds.h"
#include "Texts.h"
#include "UnitModels.h"
#if QOR_SAMPLE_WORLD
#include "world/World.h"
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  try {
    sample::DataFolder out(argv[1]);
    sample::WriteSettings(out);
    sample::WriteLanguageFiles(out);
    sample::WritePalettes(out);
    sample::WriteFonts(out);
    sample::WriteInterfacePictures(out);
    sample::WriteFrontEnd(out);
    sample::WriteSounds(out);
    sample::WritePlaylists(out);
    sample::WriteFilms(out);
    sample::WriteUnitModels(out);
    sample::WriteBuildingCosts(out);
    sample::WriteUnitNames(out);
#if QOR_SAMPLE_WORLD
    WriteWorld(out.Root());
#endif
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sampledata: %s\n", e.what());
    return 1;
  }
  return 0;
}
