// Fuzzes ContentCatalogue's entry builder: the input is written as catalogue.json into a small
// asset folder (one good level, one album picture, a broken level, a symbolic link and a file
// outside the folder) and loaded as the game loads it.
//
// Besides "no crash, no hang, no sanitizer report": loading returns every asset; each content
// path the catalogue hands out is empty or stays inside the asset folder; each listed level has
// its geometry; each album entry has layer groups; modes, pen ids and picture Ids are unique
// and the reserved ids are never listed; every problem names a file and a reason.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/FileSystem.h"
#include "fuzz/FuzzCheck.h"
#include "game/Framework/Data/DataUser.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"

namespace {

namespace fs = std::filesystem;

std::string gAssets;

[[noreturn]] void Fail(const std::string& what) {
    fuzz::Fail("catalogue", what);
}

void Inside(const std::string& path, const std::string& what) {
    if (!path.empty() && !engine::FileSystem::ContainedPath(gAssets, path))
        Fail(what + " \"" + path + "\" is outside the assets folder");
}

void Check(const game::ContentCatalogue& cat) {
    if (!cat.modes || !cat.skins || !cat.paintingPictures || !cat.congrats || !cat.inGame)
        Fail("an asset is missing");
    for (const game::ContentProblem& p : cat.Problems())
        if (p.path.empty() || p.reason.empty()) Fail("a problem without a file or a reason");

    std::set<game::ModeType> modes;
    for (const game::ModeContent& m : cat.modes->ListModes) {
        if (!modes.insert(m.modeType).second) Fail("a mode is listed twice");
        Inside(m.iconPath, "mode icon");
        Inside(m.musicPath, "mode music");
    }
    std::set<game::ModeType> levelModes;
    for (const auto& list : cat.LevelAssets()) {
        if (!levelModes.insert(list->modeType).second) Fail("two level lists for one mode");
        for (const game::LevelContent& l : list->levelsList) {
            if (l.svgPath.empty()) Fail("a level without a file");
            Inside(l.svgPath, "level");
            Inside(l.soundPath, "level sound");
            if (!l.definition) Fail("level " + l.svgPath + " has no geometry");
        }
    }
    std::set<int> skins;
    for (const game::SkinContent& s : cat.skins->skinContents) {
        if (!skins.insert(s.id).second) Fail("a pen id is listed twice");
        if (s.id == game::DataUser::kNoPenToEarn) Fail("the reserved pen id is listed");
        Inside(s.penPath, "pen");
        Inside(s.penAsset.conceptPath, "pen concept");
        Inside(s.penAsset.progressPath, "pen progress");
    }
    std::set<int> pictures;
    for (const game::PaintingPictureContent& c : cat.paintingPictures->Contents) {
        if (!pictures.insert(c.Id).second) Fail("a picture Id is listed twice");
        if (c.Id == game::DataUser::kNoPictureToEarn) Fail("the reserved picture Id is listed");
        Inside(c.path, "album picture");
        if (c.layerIds.empty()) Fail("album picture " + c.path + " has no layers");
        for (const std::string& id : c.layerIds)
            if (id.rfind("layer", 0) != 0) Fail("album layer \"" + id + "\" is not a layer group");
    }
    for (const std::string& p : cat.congrats->paths) Inside(p, "congrats sprite");
    if (!cat.Ok() && !(cat.modes->ListModes.empty() && cat.LevelAssets().empty()))
        Fail("an unreadable catalogue gave entries");
}

void Copy(const std::string& from, const std::string& to) {
    fs::create_directories(fs::path(to).parent_path());
    fs::copy_file(std::string(COLORGAME_SOURCE_DIR) + "/assets/" + from, to,
                  fs::copy_options::overwrite_existing);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    char dir[] = "/tmp/fuzz-catalogue-XXXXXX";
    if (!::mkdtemp(dir)) Fail("cannot make a temporary folder");
    const std::string root = dir;
    gAssets = root + "/assets";
    // Names the dictionary and the seeds use.
    Copy("levels/SPRUNKI/01.svg", gAssets + "/levels/01.svg");
    Copy("album/01.svg", gAssets + "/album/01.svg");
    Copy("levels/SPRUNKI/01.svg", root + "/outside.svg");
    std::ofstream(gAssets + "/levels/broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    fs::create_symlink(root + "/outside.svg", gAssets + "/levels/link.svg");
    std::atexit([] { fs::remove_all(fs::path(gAssets).parent_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(gAssets + "/catalogue.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::ContentLoadOptions options;
    options.logProblems = false;
    auto cat = game::ContentCatalogue::Load(gAssets, options);
    if (!cat) Fail("Load returned nothing");
    Check(*cat);
    return 0;
}
