/*
 * Builds the game's content assets from one JSON catalogue. Load parses the file, then a Builder
 * goes through the sections in turn, checks each row, loads what it refers to and puts the
 * resulting asset into the catalogue. A bad row is reported and usually skipped rather than ending
 * the load, so callers get a catalogue together with its list of problems. The parsed root is kept
 * for Section, and RegisterWith passes the assets and the level counts on to the data layer.
 */
#include "game/_Game/Scripts/Data/ContentCatalogue.h"

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/LimitedJson.h"
#include "engine/core/Log.h"
#include "engine/svg/SvgDocument.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/_Game/Scripts/Data/JsonRead.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;
using json_read::Member;

constexpr const char* kCatalogueFile = ContentCatalogue::kFileName;

// Names a row for problem messages: Entry("modes", 2) gives "modes[2]", and with the name "id 7" a
// skin row reads "skins.skinContents[4] (id 7)".
std::string Entry(const char* list, size_t index, const std::string& name = "") {
    std::string s = std::string(list) + "[" + std::to_string(index) + "]";
    if (!name.empty()) s += " (" + name + ")";
    return s;
}

// Parses "E8453C" or "#E8453C".
bool HexColor(const std::string& text, engine::Color& out) {
    std::string t = text;
    if (!t.empty() && t[0] == '#') t.erase(0, 1);
    // The length is tested after the optional # is removed, so only the six-digit form reaches the
    // SVG colour parser, which would otherwise decide about other notations. On failure `out`
    // keeps its value.
    if (t.size() != 6) return false;
    auto c = engine::SvgDocument::ParseColor("#" + t);
    if (!c) return false;
    out = c->ToColor();
    return true;
}

// Works for the length of one Load call: it holds references to the catalogue and the options, so
// both must outlive it. Section methods write their asset into the catalogue, and the problems
// gather here until Load moves them out.
class Builder {
  public:
    Builder(ContentCatalogue& cat, const ContentLoadOptions& options,
            const std::string& cataloguePath)
        : cat_(cat), options_(options), cataloguePath_(cataloguePath) {}

    void Problem(const std::string& path, const std::string& reason) {
        // The option silences only the log; the problem is recorded either way.
        if (options_.logProblems) engine::Log::Error(path + ": " + reason);
        problems.push_back({path, reason});
    }
    void CatalogueProblem(const std::string& reason) { Problem(cataloguePath_, reason); }

    // False, with the problem reported and `relative` cleared, when the content path leaves
    // the assets folder; an empty path stays empty and passes.
    bool Inside(std::string& relative) {
        // Clearing a refused path matters to callers that ignore the result: Sprite and Clip
        // answer null for an empty path, so the outside file is never asked for. The problem is
        // reported first because the message needs the path.
        if (relative.empty() || cat_.ContainedPathOf(relative)) return true;
        Problem(ShownPath(cat_, relative), engine::FileSystem::kOutsideAssets);
        relative.clear();
        return false;
    }

    engine::SpritePtr Sprite(const std::string& relative, const std::string& elementId = "",
                             float worldWidth = 0) {
        // A caller that supplies no sprite loader gets null sprites while the rest of the row is
        // still checked and kept. Clip treats a missing clip loader the same way.
        if (relative.empty() || !options_.sprites) return nullptr;
        return options_.sprites({cat_.PathOf(relative), elementId, worldWidth});
    }
    AudioClipPtr Clip(const std::string& relative) {
        if (relative.empty() || !options_.clips) return nullptr;
        return options_.clips(cat_.PathOf(relative));
    }

    std::optional<ModeType> Mode(const Json& row, const std::string& where) {
        std::string name;
        if (!Member(row, "modeType", name)) {
            CatalogueProblem(where + " has no modeType");
            return std::nullopt;
        }
        auto mode = ModeTypeFromString(name);
        if (!mode) {
            CatalogueProblem(where + " has an unknown modeType \"" + name + "\"");
            return std::nullopt;
        }
        // The number is an optional cross-check on the name. When it is given and differs from the
        // enumeration's own value the row is refused, since there is no telling which of the two
        // was meant.
        int value = 0;
        if (Member(row, "value", value) && value != static_cast<int>(*mode)) {
            CatalogueProblem(where + ": value " + std::to_string(value) + " does not match " +
                             name + " (" + std::to_string(static_cast<int>(*mode)) + ")");
            return std::nullopt;
        }
        return mode;
    }

    std::optional<GameUnlockMethod> Unlock(const Json& row, const char* key,
                                           const std::string& where) {
        std::string name;
        if (!Member(row, key, name)) {
            CatalogueProblem(where + " has no " + key);
            return std::nullopt;
        }
        // An unknown name is reported here and the empty result returned, so callers can simply
        // skip the row without a message of their own.
        auto method = GameUnlockMethodFromString(name);
        if (!method) CatalogueProblem(where + " has an unknown " + key + " \"" + name + "\"");
        return method;
    }

    static engine::Prefab Template(const std::string& name) {
        // Templates live in the engine; the validator loads the catalogue without one.
        engine::Prefab p =
            engine::Engine::Exists() ? engine::Templates::Get(name) : engine::Prefab{};
        p.name = name;
        return p;
    }

    void Modes(const Json& root) {
        auto asset = std::make_shared<ModeAsset>();
        const Json* list = root.contains("modes") ? &root["modes"] : nullptr;
        if (!list || !list->is_array()) {
            CatalogueProblem("\"modes\" is missing or not a list");
        } else {
            for (size_t i = 0; i < list->size(); ++i) {
                const Json& row = (*list)[i];
                const std::string where = Entry("modes", i);
                auto mode = Mode(row, where);
                if (!mode) continue;
                // The first listing of a mode wins; a later one is reported and dropped, which
                // keeps lookups by mode unambiguous.
                if (asset->GetModeContentByMode(*mode)) {
                    CatalogueProblem(where + ": mode " + ToString(*mode) + " is listed twice");
                    continue;
                }
                ModeContent m;
                m.modeType = *mode;
                Member(row, "spriteIcon", m.iconPath);
                Member(row, "musicMode", m.musicPath);
                // The results are ignored on purpose: a refused icon or music path is cleared, and
                // the mode is still listed without that sprite or clip.
                Inside(m.iconPath);
                Inside(m.musicPath);
                m.spriteIcon = Sprite(m.iconPath);
                m.musicMode = Clip(m.musicPath);
                asset->ListModes.push_back(std::move(m));
            }
        }
        cat_.modes = asset;
    }

    void Levels(const Json& root, std::vector<std::shared_ptr<LevelAsset>>& out) {
        const Json* list = root.contains("levelAssets") ? &root["levelAssets"] : nullptr;
        if (!list || !list->is_array()) {
            CatalogueProblem("\"levelAssets\" is missing or not a list");
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& row = (*list)[i];
            const std::string where = Entry("levelAssets", i);
            auto mode = Mode(row, where);
            if (!mode) continue;
            // One level list per mode, the first one found, because GetLevelAsset and the level
            // count both stop at the first match.
            if (std::any_of(out.begin(), out.end(),
                            [&](auto& a) { return a->modeType == *mode; })) {
                CatalogueProblem(where + ": a second level list for " + ToString(*mode));
                continue;
            }
            auto asset = std::make_shared<LevelAsset>();
            asset->modeType = *mode;
            const Json* levels = row.contains("levelsList") ? &row["levelsList"] : nullptr;
            if (!levels || !levels->is_array()) {
                CatalogueProblem(where + " has no levelsList");
            } else {
                for (size_t k = 0; k < levels->size(); ++k) {
                    const Json& lv = (*levels)[k];
                    const std::string lwhere = where + "." + Entry("levelsList", k);
                    LevelContent content;
                    if (!Member(lv, "level", content.svgPath) || content.svgPath.empty()) {
                        CatalogueProblem(lwhere + " has no level file");
                        continue;
                    }
                    // The drawing is essential, so a path outside the assets drops the level. A
                    // refused sound path further down is only cleared, and the level stays without
                    // its sound.
                    if (!Inside(content.svgPath)) continue;
                    Member(lv, "description", content.description);
                    Member(lv, "sound", content.soundPath);
                    Inside(content.soundPath);
                    const std::string file = cat_.PathOf(content.svgPath);
                    // The level is loaded before anything is added, so the list holds only levels
                    // with a working definition. Positions therefore count accepted levels: if the
                    // second of three rows is skipped, the third row ends up at index 1.
                    LevelLoadResult loaded = LevelDefinition::Load(file);
                    if (!loaded.ok()) {
                        Problem(file, "level skipped: " + loaded.Describe());
                        continue;
                    }
                    content.definition = loaded.level;
                    content.level = Template(content.svgPath);
                    // Both sprites come from the same file at the same world width, which keeps
                    // them to one scale. The review sprite asks for the whole drawing with an
                    // empty element id, the sketch for the element "strokes".
                    content.spriteReview = Sprite(content.svgPath, "", kLevelWorldWidth);
                    content.spriteSketch = Sprite(content.svgPath, "strokes", kLevelWorldWidth);
                    content.sound = Clip(content.soundPath);
                    asset->levelsList.push_back(std::move(content));
                }
            }
            // A mode whose levelsList is missing is still added with no levels, so looking it up
            // gives an asset with a count of zero rather than null.
            out.push_back(std::move(asset));
        }
    }

    void Skins(const Json& root) {
        auto asset = std::make_shared<SkinAsset>();
        const Json* skins = root.contains("skins") ? &root["skins"] : nullptr;
        // One scale for all skins: it starts at 100 and is copied into each row, so a row cannot
        // set its own.
        float ppu = 100.f;
        if (skins) Member(*skins, "pixelsPerUnit", ppu);
        const Json* list =
            skins && skins->contains("skinContents") ? &(*skins)["skinContents"] : nullptr;
        if (!list || !list->is_array()) {
            CatalogueProblem("\"skins.skinContents\" is missing or not a list");
        } else {
            for (size_t i = 0; i < list->size(); ++i) {
                const Json& row = (*list)[i];
                std::string where = Entry("skins.skinContents", i);
                SkinContent s;
                if (!Member(row, "id", s.id)) {
                    CatalogueProblem(where + " has no integer id");
                    continue;
                }
                where = Entry("skins.skinContents", i, "id " + std::to_string(s.id));
                // The id is what FindById goes by, so a repeated one would leave the later skin
                // out of reach.
                if (asset->FindById(s.id)) {
                    CatalogueProblem(where + ": the id is used twice");
                    continue;
                }
                // DataUser uses this id to say that nothing is left to earn, so a real skin with
                // the same id could not be told apart from that answer.
                if (s.id == DataUser::kNoPenToEarn) {
                    CatalogueProblem(where + ": id 141096 is reserved (\"no pen left to earn\")");
                    continue;
                }
                auto method = Unlock(row, "unlockMethod", where);
                if (!method) continue;
                s.unlockMethod = *method;
                Member(row, "isUnlocked", s.isUnlocked);
                Member(row, "name", s.name);
                s.pixelsPerUnit = ppu;
                // Native skins skip this whole block: they need no pen or progress art, and such
                // fields in their rows are not read.
                if (s.unlockMethod != GameUnlockMethod::Native) {
                    Member(row, "pen", s.penPath);
                    std::vector<float> v;
                    // A tip or pivot counts only with exactly two numbers; otherwise the default
                    // stays. The vector is shared by both reads, but the && keeps an old tip from
                    // being used when the pivot is absent.
                    if (Member(row, "tip", v) && v.size() == 2) s.tip = {v[0], v[1]};
                    if (Member(row, "pivot", v) && v.size() == 2) s.pivot = {v[0], v[1]};
                    if (row.contains("penAsset")) {
                        Member(row["penAsset"], "concept", s.penAsset.conceptPath);
                        Member(row["penAsset"], "progress", s.penAsset.progressPath);
                    }
                    // Each path is checked, so that every one outside is reported.
                    const bool penInside = Inside(s.penPath);
                    const bool conceptInside = Inside(s.penAsset.conceptPath);
                    const bool progressInside = Inside(s.penAsset.progressPath);
                    if (!penInside || !conceptInside || !progressInside) continue;
                    // Inside lets an empty path pass, so missing files have to be caught
                    // separately here.
                    if (s.penPath.empty() || s.penAsset.conceptPath.empty() ||
                        s.penAsset.progressPath.empty()) {
                        CatalogueProblem(where +
                                         " needs pen, penAsset.concept and penAsset.progress");
                        continue;
                    }
                    s.penAsset.concept_ = Sprite(s.penAsset.conceptPath);
                    s.penAsset.progress = Sprite(s.penAsset.progressPath);
                    s.pen = Template(s.penPath);
                }
                asset->skinContents.push_back(std::move(s));
            }
        }
        cat_.skins = asset;
    }

    void Pictures(const Json& root) {
        auto asset = std::make_shared<PaintingPictureAsset>();
        const Json* pics = root.contains("paintingPictures") ? &root["paintingPictures"] : nullptr;
        const Json* list = pics && pics->contains("Contents") ? &(*pics)["Contents"] : nullptr;
        if (!list || !list->is_array()) {
            CatalogueProblem("\"paintingPictures.Contents\" is missing or not a list");
        } else {
            for (size_t i = 0; i < list->size(); ++i) {
                const Json& row = (*list)[i];
                std::string where = Entry("paintingPictures.Contents", i);
                PaintingPictureContent c;
                if (!Member(row, "Id", c.Id)) {
                    CatalogueProblem(where + " has no integer Id");
                    continue;
                }
                where = Entry("paintingPictures.Contents", i, "Id " + std::to_string(c.Id));
                if (asset->FindById(c.Id)) {
                    CatalogueProblem(where + ": the Id is used twice");
                    continue;
                }
                // The same kind of reservation as for skins: the value means that no picture is
                // left, so no picture may use it as its Id.
                if (c.Id == DataUser::kNoPictureToEarn) {
                    CatalogueProblem(where + ": Id -1 is reserved (\"no picture left to earn\")");
                    continue;
                }
                auto method = Unlock(row, "UnlockMethod", where);
                if (!method) continue;
                c.UnlockMethod = *method;
                Member(row, "IsUnlocked", c.IsUnlocked);
                Member(row, "name", c.name);
                if (!Member(row, "Level", c.path) || c.path.empty()) {
                    CatalogueProblem(where + " has no Level file");
                    continue;
                }
                if (!Inside(c.path)) continue;
                const std::string file = cat_.PathOf(c.path);
                engine::SvgParseOptions svgOptions;
                svgOptions.worldWidth = kLevelWorldWidth;
                // The read is limited by the parser's own byte limit, so both steps agree on the
                // largest file accepted.
                auto text = engine::FileSystem::ReadText(file, svgOptions.maxBytes);
                if (!text) {
                    Problem(file, "album picture skipped: cannot read the file");
                    continue;
                }
                auto parsed = engine::SvgDocument::Parse(*text, file, svgOptions);
                if (!parsed.ok) {
                    // Problem puts the file name in front itself, so a parser message that already
                    // starts with it is shortened. For the file "a.svg" and the error "a.svg: bad
                    // path", the cut is 5 + 2 = 7 characters and "bad path" remains.
                    Problem(file, "album picture skipped: " +
                                      parsed.error.substr(parsed.error.rfind(file + ": ", 0) == 0
                                                              ? file.size() + 2
                                                              : 0));
                    continue;
                }
                for (const engine::SvgElement& e : parsed.document.Elements()) {
                    if (e.groups.empty()) continue;
                    // Only the first group of an element is looked at, and its id must begin with
                    // "layer". Ids are kept once each in the order they first appear: elements
                    // under layer2, layer1 and layer2 again give layer2, layer1.
                    const std::string& top = e.groups.front();
                    if (top.rfind("layer", 0) == 0 &&
                        std::find(c.layerIds.begin(), c.layerIds.end(), top) == c.layerIds.end())
                        c.layerIds.push_back(top);
                }
                // A picture without layers is refused, so each one that reaches the list has at
                // least one layer id.
                if (c.layerIds.empty()) {
                    Problem(file, "album picture skipped: no layer groups (layer1, layer2, ...)");
                    continue;
                }
                c.file = file;
                c.Level = Template(c.path);
                asset->Contents.push_back(std::move(c));
            }
        }
        cat_.paintingPictures = asset;
    }

    void Congrats(const Json& root) {
        auto asset = std::make_shared<CongratsAsset>();
        const Json* congrats = root.contains("congrats") ? &root["congrats"] : nullptr;
        if (!congrats || !Member(*congrats, "sprites", asset->paths)) {
            CatalogueProblem("\"congrats.sprites\" is missing or not a list of paths");
        }
        // Refused paths are removed before the sprites are made, so both lists keep the same
        // length and order; a null sprite is still added for its path. The lambda takes a copy
        // because Inside clears the string it refuses.
        std::erase_if(asset->paths, [&](std::string p) { return !Inside(p); });
        for (const std::string& p : asset->paths) asset->sprites.push_back(Sprite(p));
        cat_.congrats = asset;
    }

    void InGame(const Json& root) {
        auto asset = std::make_shared<InGameAsset>();
        const Json* in = root.contains("inGame") ? &root["inGame"] : nullptr;
        if (!in) {
            CatalogueProblem("\"inGame\" is missing");
            // The asset is stored even when the section is missing, so callers find default values
            // instead of a null pointer.
            cat_.inGame = asset;
            return;
        }
        struct Slot {
            const char* key;
            // A pointer to member lets one loop fill different fields: each table row ties a JSON
            // key to the sprite it sets. A new icon needs a field in InGameAsset and a row here.
            engine::SpritePtr InGameAsset::*field;
        };
        const Slot slots[] = {
            {"soundOn", &InGameAsset::soundOn},
            {"soundOff", &InGameAsset::soundOff},
            {"alphabetOn", &InGameAsset::alphabetOn},
            {"alphabetOff", &InGameAsset::alphabetOff},
            {"numberOn", &InGameAsset::numberOn},
            {"numberOff", &InGameAsset::numberOff},
            {"collectionOn", &InGameAsset::collectionOn},
            {"collectionOff", &InGameAsset::collectionOff},
        };
        for (const Slot& slot : slots) {
            std::string path;
            if (!Member(*in, slot.key, path)) {
                CatalogueProblem(std::string("inGame.") + slot.key + " is missing");
                continue;
            }
            // A refused icon keeps its default sprite, and the remaining slots are still filled.
            if (!Inside(path)) continue;
            (*asset).*(slot.field) = Sprite(path);
        }
        std::string inactive;
        if (!Member(*in, "colorInactive", inactive) || !HexColor(inactive, asset->colorInactive)) {
            CatalogueProblem("inGame.colorInactive \"" + inactive +
                             "\" is not hex text like 9AA5B1");
        }
        std::vector<std::string> active;
        Member(*in, "colorActive", active);
        for (const std::string& hex : active) {
            engine::Color c;
            // Bad entries are left out and the good ones close up in order, so an index into the
            // active colours counts valid entries only.
            if (HexColor(hex, c)) {
                asset->colorActive.push_back(c);
            } else {
                CatalogueProblem("inGame.colorActive entry \"" + hex +
                                 "\" is not hex text like FF0000");
            }
        }
        if (asset->colorActive.empty()) CatalogueProblem("inGame.colorActive has no colour");
        cat_.inGame = asset;
    }

    std::vector<ContentProblem> problems;

  private:
    ContentCatalogue& cat_;
    const ContentLoadOptions& options_;
    std::string cataloguePath_;
};

}  // namespace

std::string ContentCatalogue::PathOf(const std::string& relative) const {
    // An empty asset directory means paths are used as given; adding the slash would turn "a.svg"
    // into "/a.svg", a path from the root.
    if (assetDir_.empty()) return relative;
    return assetDir_ + "/" + relative;
}

std::optional<std::string> ContentCatalogue::ContainedPathOf(const std::string& relative) const {
    // The check needs a real folder, so an empty asset directory is tested as ".". The path
    // returned is still built by PathOf, without that dot.
    if (!engine::FileSystem::ContainedPath(assetDir_.empty() ? "." : assetDir_, relative))
        return std::nullopt;
    return PathOf(relative);
}

std::string ShownPath(const ContentCatalogue& catalogue, const std::string& relative) {
    // A path that starts with a slash is shown as written, because joining "assets" and "/x.svg"
    // would print "assets//x.svg", which is not what the catalogue says.
    return !relative.empty() && relative.front() == '/' ? relative : catalogue.PathOf(relative);
}

std::shared_ptr<ContentCatalogue> ContentCatalogue::Load(const std::string& assetDir,
                                                         const ContentLoadOptions& options) {
    auto cat = std::make_shared<ContentCatalogue>();
    // Trailing slashes are dropped because PathOf adds its own: "assets//" becomes "assets". A
    // lone "/" is kept, or the root folder would turn into the empty directory.
    cat->assetDir_ = assetDir;
    while (cat->assetDir_.size() > 1 && cat->assetDir_.back() == '/') cat->assetDir_.pop_back();
    const std::string path = cat->PathOf(kCatalogueFile);
    Builder b(*cat, options, path);

    std::string why;
    auto parsed = engine::ReadLimitedJsonFile<Json>(path, kCatalogueJsonLimits, &why);
    if (!parsed) {
        b.CatalogueProblem("the catalogue " + why);
    } else if (!parsed->is_object()) {
        b.CatalogueProblem("not a JSON object");
    } else {
        cat->root_ = std::move(*parsed);
        // Set as soon as the file parses to an object, before any section is built; it does not
        // promise an empty problem list.
        cat->ok_ = true;
    }
    // Built in a fixed order even from an empty root, so every asset exists for the callers.
    const Json& root = cat->root_.is_object() ? cat->root_ : Json::object();
    b.Modes(root);
    b.Levels(root, cat->levelAssets_);
    b.Skins(root);
    b.Pictures(root);
    b.Congrats(root);
    b.InGame(root);
    // The problems are moved out last, after each section has had its chance to add some.
    cat->problems_ = std::move(b.problems);
    return cat;
}

std::shared_ptr<LevelAsset> ContentCatalogue::GetLevelAsset(ModeType mode) const {
    for (const auto& a : levelAssets_) {
        if (a->modeType == mode) return a;
    }
    return nullptr;
}

int ContentCatalogue::GetLevelCount(ModeType mode) const {
    auto a = GetLevelAsset(mode);
    // A mode without a level list counts as zero levels, so callers need no null check.
    return a ? a->GetCount() : 0;
}

std::vector<std::shared_ptr<GameAsset>> ContentCatalogue::Assets() const {
    return {modes, skins, paintingPictures, congrats, inGame};
}

void ContentCatalogue::RegisterWith(DataManager& manager) const {
    // Assets are appended, so a second call on the same manager would list them twice. The level
    // lists are not among them; they reach the data layer through the count source below.
    for (auto& a : Assets()) manager.assetsList.push_back(a);
    // The lists, not the catalogue, are captured: they are all the count needs.
    std::vector<std::shared_ptr<LevelAsset>> lists = levelAssets_;
    // The lambda shares ownership of the level lists, so the counts keep working after the
    // catalogue itself is gone.
    DataLevel::SetLevelCountSource([lists](ModeType mode) {
        for (const auto& a : lists) {
            if (a->modeType == mode) return a->GetCount();
        }
        return 0;
    });
}

const nlohmann::ordered_json& ContentCatalogue::Section(const std::string& name) const {
    // Static because the method returns a reference: a missing section has to refer to something
    // that outlives the call. A section that is found refers into the root instead and lives only
    // as long as the catalogue.
    static const nlohmann::ordered_json kNull;
    if (!root_.is_object()) return kNull;
    auto it = root_.find(name);
    return it == root_.end() ? kNull : *it;
}

}  // namespace game
