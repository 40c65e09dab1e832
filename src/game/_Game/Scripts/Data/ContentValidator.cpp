/*
 * Checks a whole asset folder and gathers what is wrong with it into one ContentReport, carrying
 * on past a bad entry to the next. Validate loads the folder through ContentCatalogue and takes
 * over the problems found there. If the catalogue was readable, it then runs a Checker over both
 * the raw JSON and the built assets. The Checker's steps share the report and a set of file paths
 * already named by the catalogue; References fills that set and UnlistedLevels reads it, so
 * References has to run first. ValidateContent wraps this with printing and a 0 or 1 result.
 */
#include "game/_Game/Scripts/Data/ContentValidator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/audio/AudioFileInfo.h"
#include "engine/core/FileSystem.h"
#include "engine/core/LimitedJson.h"
#include "engine/render/SpriteLoader.h"
#include "engine/svg/SvgDocument.h"
#include "game/Framework/Audio/AudioAsset.h"
#include "game/_Game/Scripts/Data/JsonRead.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Data/TextTable.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Modes that the menu shows as a card only: they never load a level.
bool IsPlaceholderMode(ModeType mode) {
    // Exempts the mode from the two-level minimum only; Modes still demands a levelAssets entry
    // for it, because that test comes first.
    return mode == ModeType::COMINGSOON;
}

// Decides by suffix alone, case-sensitively: "pen/a.svg" counts, "pen/a.SVG" does not. The name
// must be longer than the extension, so a bare ".svg" is treated as ordinary text.
bool LooksLikeFile(const std::string& s) {
    static const char* kExtensions[] = {".svg", ".png", ".jpg", ".jpeg", ".ogg", ".wav",
                                        ".mp3", ".ttf", ".ttc", ".otf",  ".json"};
    // Web addresses may end in a known extension too, so "://" rules them out. Refusing the empty
    // string here is also what lets References call s.front().
    if (s.empty() || s.find("://") != std::string::npos) return false;
    for (const char* ext : kExtensions) {
        const std::string e = ext;
        if (s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// Runs the individual checks and writes into a report owned by the caller, which must outlive this
// object.
class Checker {
  public:
    Checker(const std::string& dir, ContentReport& report) : dir_(dir), report_(report) {}

    std::string PathOf(const std::string& relative) const { return dir_ + "/" + relative; }
    void Error(const std::string& path, const std::string& reason) {
        report_.errors.push_back({path, reason});
    }
    void Warning(const std::string& path, const std::string& reason) {
        report_.warnings.push_back({path, reason});
    }

    // Every file named anywhere in the catalogue stays inside the folder, exists and loads.
    void References(const Json& node, const std::string& where) {
        // Walks the JSON depth first and builds a readable position on the way: the string in
        // {"modes":[{"icon":"a.svg"}]} is reached with where = "modes[0].icon". Numbers, booleans
        // and nulls match no branch and end the walk there.
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                References(it.value(), where.empty() ? it.key() : where + "." + it.key());
            }
        } else if (node.is_array()) {
            for (size_t i = 0; i < node.size(); ++i)
                References(node[i], where + "[" + std::to_string(i) + "]");
        } else if (node.is_string()) {
            const std::string s = node.get<std::string>();
            if (!LooksLikeFile(s)) return;
            ++report_.filesChecked;
            // Containment is tested before anything touches the file, so a path leading out of the
            // folder is reported but never opened.
            if (!engine::FileSystem::ContainedPath(dir_, s)) {
                Error(s.front() == '/' ? s : PathOf(s), engine::FileSystem::kOutsideAssets);
                return;
            }
            const std::string path = PathOf(s);
            // The path is normalised first, so "levels/./a.svg" and "levels/a.svg" count as one
            // file. It is inserted before the existence test, so a missing file named in several
            // places gives one error, carrying the first place. UnlistedLevels compares against
            // the same normalised form.
            if (!referenced_.insert(std::filesystem::path(path).lexically_normal().string()).second)
                return;  // checked already
            if (!engine::FileSystem::Exists(path)) {
                Error(path, "named by " + where + " but missing");
                return;
            }
            if (auto why = LoadProblem(path)) Error(path, *why);
        }
    }

    // What the game's loaders would say about the file: librsvg and the PNG limits for
    // sprites, the header reader for sounds.
    static std::optional<std::string> LoadProblem(const std::string& path) {
        const std::string ext = std::filesystem::path(path).extension().string();
        if (ext == ".ogg" || ext == ".wav") return AudioProblem(path);
        return engine::SpriteLoader::FileProblem(path);
    }
    static std::optional<std::string> AudioProblem(const std::string& path) {
        // The bytes are read first so that an unreadable file and a readable one with a bad header
        // get different messages.
        auto bytes = engine::FileSystem::ReadFile(path);
        if (!bytes) return "cannot be read (not a regular file, unreadable or too large)";
        std::string why;
        if (!engine::AudioFileInfo::Read(bytes->data(), bytes->size(), &why))
            return "cannot be used as a sound: " + why;
        return std::nullopt;
    }

    // The audio section, read by the game's own reader: a clip path without a file extension
    // is not caught by References.
    void Audio(const Json& root) {
        // The reader is run only for the clip paths it asks for. The resolver tests each path and
        // returns no clip, and the resulting asset is thrown away.
        auto it = root.find("audio");
        if (it == root.end()) return;
        (void)AudioAsset::FromJson(*it, [&](const std::string& clip) -> engine::AudioClipPtr {
            if (!engine::FileSystem::ContainedPath(dir_, clip))
                Error(clip.front() == '/' ? clip : PathOf(clip),
                      engine::FileSystem::kOutsideAssets);
            return nullptr;
        });
    }

    void Modes(const ContentCatalogue& cat, const std::string& cataloguePath) {
        // The match between modes and level lists is checked both ways: first each mode must have
        // a list, then each list must belong to a known mode.
        for (const ModeContent& m : cat.modes->ListModes) {
            auto levels = cat.GetLevelAsset(m.modeType);
            if (!levels) {
                Error(cataloguePath,
                      "mode " + ToString(m.modeType) + " has no entry in levelAssets");
                // Without a list there is nothing to count, and the next test would dereference a
                // null pointer.
                continue;
            }
            // Broken files are already left out of the list, so the minimum applies to what can be
            // played: three listed levels of which two are broken leave 1, which is an error.
            if (!IsPlaceholderMode(m.modeType) && levels->GetCount() < 2) {
                Error(cataloguePath, "mode " + ToString(m.modeType) + " has " +
                                         std::to_string(levels->GetCount()) +
                                         " usable level(s), needs at least 2");
            }
        }
        for (const auto& levels : cat.LevelAssets()) {
            if (!cat.modes->GetModeContentByMode(levels->modeType)) {
                Error(cataloguePath, "levelAssets lists mode " + ToString(levels->modeType) +
                                         ", which is not in modes");
            }
        }
        if (cat.modes->ListModes.empty()) Error(cataloguePath, "no modes");
    }

    void Skins(const ContentCatalogue& cat, const std::string& cataloguePath) {
        const auto& pens = cat.skins->skinContents;
        // Native entries are not counted as pens here. If the only unlocked entry is a Native one,
        // both this error and the one in the loop below appear. An empty list also fails.
        const bool anyUnlocked = std::any_of(pens.begin(), pens.end(), [](const SkinContent& s) {
            return s.isUnlocked && s.unlockMethod != GameUnlockMethod::Native;
        });
        if (!anyUnlocked) Error(cataloguePath, "no pen is unlocked from the start");
        for (const SkinContent& s : pens) {
            if (s.unlockMethod == GameUnlockMethod::Native && s.isUnlocked)
                Error(cataloguePath, "pen id " + std::to_string(s.id) +
                                         " is a Native ad place and cannot be unlocked");
        }
    }

    void Pictures(const ContentCatalogue& cat, const Json& root) {
        // Layer counts as written in the raw JSON, by picture Id, to compare with the groups found
        // in the file. A row lacking either number is left out and so gets no count check; if an
        // Id is repeated, the last row wins.
        std::map<int, int> declaredLayers;
        if (root.contains("paintingPictures") && root["paintingPictures"].contains("Contents")) {
            for (const Json& row : root["paintingPictures"]["Contents"]) {
                int id = 0, layers = 0;
                if (json_read::Member(row, "Id", id) && json_read::Member(row, "layers", layers))
                    declaredLayers[id] = layers;
            }
        }
        for (const PaintingPictureContent& c : cat.paintingPictures->Contents) {
            const std::string file = cat.PathOf(c.path);
            auto declared = declaredLayers.find(c.Id);
            // For example, a row with layers = 4 whose file yields 3 layer ids is reported as "has
            // 3 layer groups, the catalogue says 4".
            if (declared != declaredLayers.end() &&
                declared->second != static_cast<int>(c.layerIds.size())) {
                Error(file, "has " + std::to_string(c.layerIds.size()) +
                                " layer groups, the catalogue says " +
                                std::to_string(declared->second));
            }
            engine::SvgParseOptions options;
            options.worldWidth = kLevelWorldWidth;
            auto text = engine::FileSystem::ReadText(file, options.maxBytes);
            if (!text) continue;  // already reported by the catalogue
            auto parsed = engine::SvgDocument::Parse(*text, file, options);
            if (!parsed.ok) continue;
            // Each layer starts with its own problems and fills, so the colour comparison never
            // mixes regions of two layers.
            for (const std::string& layer : c.layerIds) {
                auto shapes = parsed.document.ElementsIn(layer);
                if (shapes.empty()) Error(file, "layer \"" + layer + "\" has no shapes");
                std::vector<std::string> problems;
                std::vector<engine::Color32> fills;
                for (size_t i = 0; i < shapes.size(); ++i) {
                    // Shapes are numbered from 1 in messages; the id is added when there is one,
                    // to help find the shape in the drawing.
                    std::string name = "layer \"" + layer + "\" shape " + std::to_string(i + 1);
                    if (!shapes[i]->id.empty()) name += " (id \"" + shapes[i]->id + "\")";
                    // A shape that gives no region adds no fill, so fills can be shorter than
                    // shapes or empty.
                    if (auto region = ReadRegion(*shapes[i], name, problems))
                        fills.push_back(engine::Color32::FromColor(region->correctColor));
                }
                for (const std::string& p : problems) Error(file, p);
                // A layer without shapes was reported above; this covers one that has shapes but
                // none usable as a region.
                if (!shapes.empty() && fills.empty())
                    Error(file, "layer \"" + layer + "\" has no closed region to paint");
                LayerColour(parsed.document, file, layer, fills);
            }
            if (!parsed.document.FindGroup("outline"))
                Error(file, "has no \"outline\" group (the line art drawn over the layers)");
        }
    }

    // A layer is painted in one colour: its data-color, which every region's fill repeats.
    void LayerColour(const engine::SvgDocument& doc, const std::string& file,
                     const std::string& layer, const std::vector<engine::Color32>& fills) {
        // A missing group and a group without the colour attribute both leave declared null and
        // get the same message. The pointer refers into the document, so it is valid only while
        // doc lives.
        const engine::SvgGroup* group = doc.FindGroup(layer);
        const std::string* declared = nullptr;
        if (group)
            if (auto it = group->data.find("color"); it != group->data.end())
                declared = &it->second;
        if (!declared) {
            Error(file, "layer \"" + layer + "\" has no data-color");
            return;
        }
        const auto colour = engine::SvgDocument::ParseColor(*declared);
        if (!colour) {
            Error(file, "layer \"" + layer + "\" data-color \"" + *declared + "\" is not a colour");
            return;
        }
        // Only red, green and blue are compared; alpha is ignored. The first mismatch ends the
        // loop, so a layer gets one error however many regions differ. With no fills, only the
        // attribute itself has been checked.
        for (const engine::Color32& fill : fills) {
            if (fill.r == colour->r && fill.g == colour->g && fill.b == colour->b) continue;
            Error(file, "layer \"" + layer + "\" data-color \"" + *declared +
                            "\" differs from the fill of its regions");
            return;
        }
    }

    void Congrats(const ContentCatalogue& cat, const std::string& cataloguePath) {
        if (cat.congrats->paths.empty()) Error(cataloguePath, "congrats.sprites is empty");
    }

    // Level files that no mode lists still have to be readable: someone will add them.
    // The text table reads, and every language has a text for every key another one has.
    void Texts() {
        const std::string path = PathOf(TextTable::kFileName);
        ++report_.filesChecked;
        // The limit is 4u << 20 = 4,194,304 bytes, or 4 MiB.
        const std::optional<std::string> text = engine::FileSystem::ReadText(path, 4u << 20);
        if (!text) {
            Error(path, "cannot be read");
            return;
        }
        std::string error;
        // The final false turns off parse exceptions: malformed JSON becomes a discarded value
        // passed on to FromJson instead of a throw.
        const TextTable table =
            TextTable::FromJson(nlohmann::json::parse(*text, nullptr, false), error);
        if (!error.empty()) {
            Error(path, error);
            return;
        }
        // The union of keys over the languages, so no language serves as the reference. With keys
        // {a, b} in one and {b, c} in another, the first is reported for c and the second for a.
        std::set<std::string> keys;
        for (const std::string& language : table.Languages())
            for (const std::string& key : table.Keys(language)) keys.insert(key);
        for (const std::string& language : table.Languages())
            for (const std::string& key : keys)
                if (!table.Find(language, key))
                    Error(path, "\"" + key + "\" has no \"" + language + "\" text");
    }

    // Needs the paths collected by References; run before it, every level file would look
    // unlisted.
    void UnlistedLevels() {
        std::error_code ec;
        const std::filesystem::path levels = PathOf("levels");
        if (!std::filesystem::is_directory(levels, ec)) return;
        std::vector<std::string> files;
        // The error_code overloads keep a folder that cannot be read from throwing. The walk ends
        // there, and the files found so far are still checked.
        for (auto it = std::filesystem::recursive_directory_iterator(levels, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().extension() == ".svg")
                files.push_back(it->path().lexically_normal().string());
        }
        // Directory iteration has no defined order; sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            if (referenced_.count(f)) continue;
            // ContainedPath takes a path relative to the asset folder. The test matters even for
            // files found inside it, since a symbolic link can point elsewhere.
            const std::string relative =
                std::filesystem::path(f).lexically_relative(dir_).generic_string();
            if (!engine::FileSystem::ContainedPath(dir_, relative)) {
                Error(f, engine::FileSystem::kOutsideAssets);
                continue;
            }
            ++report_.filesChecked;
            // Being unlisted is only a warning; failing to load is an error in addition to it.
            Warning(f, "not listed in any levelsList");
            LevelLoadResult r = LevelDefinition::Load(f);
            if (!r.ok()) Error(f, r.Describe());
        }
    }

  private:
    std::string dir_;
    ContentReport& report_;
    // Normalised paths, asset folder included, of the contained files that the catalogue names,
    // whether or not they exist.
    std::set<std::string> referenced_;
};

}  // namespace

ContentReport ContentValidator::Validate(const std::string& assetDir) {
    ContentReport report;
    ContentLoadOptions options;
    // The problems are copied into the report below, so logging them as well would show each one
    // twice.
    options.logProblems = false;
    auto cat = ContentCatalogue::Load(assetDir, options);
    const std::string cataloguePath = cat->PathOf("catalogue.json");
    ++report.filesChecked;
    for (const ContentProblem& p : cat->Problems()) report.errors.push_back(p);
    // An unreadable catalogue yields empty assets, and checking those would only add misleading
    // errors such as "no modes".
    if (!cat->Ok()) return report;

    Checker check(cat->AssetDir(), report);
    // Read and checked once already by the catalogue; it cannot have grown past the limits.
    Json root = engine::ReadLimitedJsonFile<Json>(cataloguePath, kCatalogueJsonLimits)
                    .value_or(Json::object());
    // A failed read leaves an empty object here. The guard is for a top level of another type,
    // such as an array, which has no members for these checks to look up.
    if (root.is_object()) {
        check.References(root, "");
        check.Audio(root);
    }
    check.Modes(*cat, cataloguePath);
    check.Skins(*cat, cataloguePath);
    if (root.is_object()) check.Pictures(*cat, root);
    check.Congrats(*cat, cataloguePath);
    check.UnlistedLevels();
    check.Texts();
    return report;
}

void ContentValidator::Print(const ContentReport& report, std::ostream& out) {
    for (const ContentProblem& p : report.errors)
        out << "error: " << p.path << ": " << p.reason << "\n";
    for (const ContentProblem& p : report.warnings)
        out << "warning: " << p.path << ": " << p.reason << "\n";
    // A report can pass and still carry warnings; their number is then added to the summary line.
    // The play order it prints means that, with entries 0, 1 and 2, level 1 plays entry 1, level 2
    // plays entry 2 and level 3 plays entry 0.
    if (report.Passed()) {
        out << "content OK: " << report.filesChecked << " files checked";
        if (!report.warnings.empty()) out << ", " << report.warnings.size() << " warning(s)";
        out << "\n";
        // The catalogue's rule, said where level authors look.
        out << "play order: level number n plays entry n of a mode's levelsList; entry 0 plays "
               "last (level number = count)\n";
    } else {
        out << "content has " << report.errors.size() << " error(s) in " << report.filesChecked
            << " files checked\n";
    }
}

// An empty assetDir selects the engine's own asset root. Returns 0 when the report passed and 1
// otherwise, which suits a process exit status.
int ValidateContent(const std::string& assetDir, std::ostream& out) {
    const std::string dir = assetDir.empty() ? engine::FileSystem::AssetRoot() : assetDir;
    out << "validating content in " << dir << "\n";
    ContentReport report = ContentValidator::Validate(dir);
    ContentValidator::Print(report, out);
    return report.Passed() ? 0 : 1;
}

}  // namespace game
