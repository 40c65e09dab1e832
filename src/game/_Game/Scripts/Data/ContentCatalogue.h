#pragma once
// ContentCatalogue: reads <assetDir>/catalogue.json (format: docs/CONTENT.md) through
// engine::FileSystem and builds the read-only catalogue assets: ModeAsset, SkinAsset,
// PaintingPictureAsset, CongratsAsset, InGameAsset, and one LevelAsset per mode with every
// level's geometry parsed (LevelDefinition).
//
// Loading never throws and never stops on bad content: a level file that cannot be used is
// left out of its mode's list with an error line "<path>: <reason>", a bad catalogue entry is
// skipped the same way, and an unreadable catalogue yields empty assets. Every such problem is
// also kept in Problems() for the content validator.
//
// Sprites and audio clips are made only when the options carry resolvers (the renderer and
// the audio back end belong to the app); without them the *Path fields still name the files.
// Templates (level, pen, album picture) are named after their content file; a factory already
// registered under that name is picked up, otherwise the scene code registers it later.
//
// Lifetime: built once at boot and shared; the assets it hands out stay valid while anyone
// holds them (shared_ptr).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/LimitedJson.h"

#include "game/Framework/Level/LevelAsset.h"
#include "game/_Game/Scripts/Data/CongratsAsset.h"
#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Data/InGameAsset.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"

namespace game {

class DataManager;

// The catalogue is tens of kilobytes and nests a few levels; anything beyond is not one.
inline constexpr engine::JsonLimits kCatalogueJsonLimits{4u << 20, 64};

struct ContentLoadOptions {
    SpriteResolver sprites;   // optional
    AudioClipResolver clips;  // optional
    // Error lines for every problem (the game); the validator turns them off and prints.
    bool logProblems = true;
};

struct ContentProblem {
    std::string path;    // the file concerned (catalogue.json or a content file)
    std::string reason;  // what is wrong, naming the entry or element
};

class ContentCatalogue {
  public:
    // The catalogue's file name inside an asset folder; a folder holding it is an asset root.
    static constexpr const char* kFileName = "catalogue.json";

    [[nodiscard]] static std::shared_ptr<ContentCatalogue> Load(
        const std::string& assetDir, const ContentLoadOptions& options = {});

    // The catalogue file was read and parsed (individual entries may still have been skipped).
    bool Ok() const { return ok_; }
    const std::vector<ContentProblem>& Problems() const { return problems_; }
    const std::string& AssetDir() const { return assetDir_; }
    // assetDir + "/" + relative.
    std::string PathOf(const std::string& relative) const;
    // PathOf(relative) when it stays inside the assets folder (symbolic links resolved);
    // std::nullopt for a path that leaves it or is absolute (FileSystem::ContainedPath).
    std::optional<std::string> ContainedPathOf(const std::string& relative) const;

    std::shared_ptr<ModeAsset> modes;
    std::shared_ptr<SkinAsset> skins;
    std::shared_ptr<PaintingPictureAsset> paintingPictures;
    std::shared_ptr<CongratsAsset> congrats;
    std::shared_ptr<InGameAsset> inGame;

    // One per catalogue entry of "levelAssets", in catalogue order.
    const std::vector<std::shared_ptr<LevelAsset>>& LevelAssets() const { return levelAssets_; }
    // The level catalogue of `mode`; nullptr when the catalogue has none.
    std::shared_ptr<LevelAsset> GetLevelAsset(ModeType mode) const;
    // Usable levels of `mode` (broken files are not counted); 0 without a level catalogue.
    int GetLevelCount(ModeType mode) const;

    // The type-looked-up assets in their fixed order: ModeAsset, SkinAsset,
    // PaintingPictureAsset, CongratsAsset, InGameAsset.
    std::vector<std::shared_ptr<GameAsset>> Assets() const;
    // Appends Assets() to manager.assetsList (before the data blocks start: their first-run
    // payloads read the catalogue), and makes this catalogue DataLevel's level count source
    // unless the caller installs another (the level controller) afterwards.
    void RegisterWith(DataManager& manager) const;

    // A raw top-level member of the catalogue for the parts that read their own rows
    // ("audio", "pools", "notifications", "ui", "build", "fonts", "units", "dataConfig");
    // a null value when absent.
    const nlohmann::ordered_json& Section(const std::string& name) const;

  private:
    bool ok_ = false;
    std::string assetDir_;
    std::vector<ContentProblem> problems_;
    std::vector<std::shared_ptr<LevelAsset>> levelAssets_;
    nlohmann::ordered_json root_;
};

// How a problem names a content path: as written when absolute, otherwise PathOf(relative).
std::string ShownPath(const ContentCatalogue& catalogue, const std::string& relative);

}  // namespace game
