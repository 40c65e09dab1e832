#include "game/_Game/Scripts/Level/LevelResume.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/Framework/Data/DataLevelResume.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

namespace {

// The offered colour nearest to `c` (picked colours are palette colours; nearest keeps a
// rounding difference from losing the pick); -1 without a palette.
int PaletteIndex(const ColorContent& record, engine::Color c) {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < record.colors.size(); ++i) {
        const engine::Color& o = record.colors[i];
        const float dr = o.r - c.r, dg = o.g - c.g, db = o.b - c.b, da = o.a - c.a;
        const float distance = dr * dr + dg * dg + db * db + da * da;
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
};

int PieceCount(const PaintContent* region) {
    const PolygonControl* pc = region ? region->polygonControl.Get() : nullptr;
    return pc ? static_cast<int>(pc->polygonColliders.size()) : 0;
}

std::string Where(const LevelResumeSave& s) {
    return ToString(s.modeType) + " " + std::to_string(s.level);
}

// COLORGAME_RESUME_TRACE=1 prints every committed change on stdout, for the kill test that
// compares what a killed run reported with what the next run finds.
bool Tracing() {
    static const bool on = [] {
        const char* v = std::getenv("COLORGAME_RESUME_TRACE");
        return v && *v && *v != '0';
    }();
    return on;
}

void Trace(const std::string& line) {
    if (!Tracing()) return;
    std::fputs(("resume: " + line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

DataLevelResume* LevelResume::Block() {
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetData<DataLevelResume>();
}

std::string LevelResume::ContentFingerprint(const Level& level) {
    Fnv f;
    int strokes = 0, regions = 0;
    if (const DrawController* d = level.draw.Get()) {
        for (const auto& ref : d->pathContents) {
            const PathContent* p = ref.Get();
            f.Add(p ? std::lround(p->splinePathLength * 100.f) : -1);
            ++strokes;
        }
    }
    if (const PaintController* p = level.paint.Get()) {
        for (size_t i = 0; i < p->paintContents.size(); ++i) {
            f.Add(PieceCount(p->paintContents[i].Get()));
            f.Add(i < p->levelColor.size() ? static_cast<int64_t>(p->levelColor[i].colors.size())
                                           : -1);
            ++regions;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "s%dr%d-%016llx", strokes, regions,
                  static_cast<unsigned long long>(f.h));
    return text;
}

LevelResumeSave LevelResume::Capture(const Level& level) {
    LevelResumeSave s;
    s.modeType = level.currentMode;
    s.level = level.indexLevel;
    s.content = ContentFingerprint(level);
    const DrawController* d = level.draw.Get();
    const PaintController* p = level.paint.Get();
    const int strokeCount = d ? static_cast<int>(d->pathContents.size()) : 0;
    s.strokes = d ? std::clamp(d->index, 0, strokeCount) : 0;
    if (s.strokes < strokeCount || !p) return s;

    const int regionCount = static_cast<int>(p->paintContents.size());
    s.phase = LevelResumeSave::Colouring;
    s.region = std::clamp(p->index, 0, regionCount);
    for (int j = 0; j < s.region; ++j) {
        const PaintContent* region = p->paintContents[j].Get();
        const ColorContent record =
            j < static_cast<int>(p->levelColor.size()) ? p->levelColor[j] : ColorContent{};
        s.colors.push_back(region ? PaletteIndex(record, region->GetCurrentColor()) : -1);
    }
    if (s.region >= regionCount) {
        s.phase = LevelResumeSave::Finished;
        return s;
    }
    if (!p->isCommandAdded) return s;
    const PaintContent* current = p->paintContents[s.region].Get();
    if (s.region < static_cast<int>(p->levelColor.size()))
        s.color = PaletteIndex(p->levelColor[s.region], p->currentColor);
    if (const PolygonControl* pc = current ? current->polygonControl.Get() : nullptr) {
        for (size_t i = 0; i < pc->polygonColliders.size(); ++i) {
            const auto* piece = pc->polygonColliders[i].Get();
            if (piece && !piece->gameObject()->activeSelf()) s.covered.push_back(int(i));
        }
    }
    return s;
}

void LevelResume::Save(const Level& level) {
    DataLevelResume* block = Block();
    if (!block) return;
    LevelResumeSave s = Capture(level);
    if (!block->Store(s)) return;
    if (Tracing())
        Trace("stored " + Where(s) + " phase=" + std::to_string(s.phase) +
              " strokes=" + std::to_string(s.strokes) + " region=" + std::to_string(s.region) +
              " color=" + std::to_string(s.color) + " covered=" + std::to_string(s.covered.size()));
}

void LevelResume::Clear() {
    if (DataLevelResume* block = Block()) {
        block->Clear();
        Trace("cleared");
    }
}

std::string LevelResume::Mismatch(const Level& level, const LevelResumeSave& s) {
    const std::string content = ContentFingerprint(level);
    if (s.content != content)
        return "it was taken from other content (" + s.content + ", the level is " + content + ")";
    const DrawController* d = level.draw.Get();
    const PaintController* p = level.paint.Get();
    const int strokeCount = d ? static_cast<int>(d->pathContents.size()) : 0;
    const int regionCount = p ? static_cast<int>(p->paintContents.size()) : 0;
    if (s.phase < LevelResumeSave::Tracing || s.phase > LevelResumeSave::Finished)
        return "its phase " + std::to_string(s.phase) + " is unknown";
    if (s.strokes < 0 || s.strokes > strokeCount)
        return "it has " + std::to_string(s.strokes) + " strokes traced of " +
               std::to_string(strokeCount);
    if (s.phase == LevelResumeSave::Tracing) {
        if (s.strokes == strokeCount && strokeCount > 0) return "its tracing is already over";
        return {};
    }
    if (s.strokes != strokeCount) return "it colours before every stroke is traced";
    const int expectRegion = s.phase == LevelResumeSave::Finished ? regionCount : s.region;
    if (s.region < 0 || s.region != expectRegion || s.region > regionCount ||
        static_cast<int>(s.colors.size()) != s.region)
        return "its region " + std::to_string(s.region) + " with " +
               std::to_string(s.colors.size()) + " colours does not fit " +
               std::to_string(regionCount) + " regions";
    if (s.phase == LevelResumeSave::Colouring && s.region == regionCount)
        return "it colours past the last region";
    for (int j = 0; j < s.region; ++j) {
        const int n = j < static_cast<int>(p->levelColor.size())
                          ? static_cast<int>(p->levelColor[j].colors.size())
                          : 0;
        if (s.colors[j] < 0 || s.colors[j] >= n)
            return "region " + std::to_string(j) + " has no palette colour " +
                   std::to_string(s.colors[j]);
    }
    if (s.phase == LevelResumeSave::Finished) return {};
    const int n = s.region < static_cast<int>(p->levelColor.size())
                      ? static_cast<int>(p->levelColor[s.region].colors.size())
                      : 0;
    if (s.color < -1 || s.color >= n)
        return "the current region has no palette colour " + std::to_string(s.color);
    if (s.color == -1 && !s.covered.empty()) return "it covers pieces before a colour is picked";
    const int pieces = PieceCount(p->paintContents[s.region].Get());
    for (size_t i = 0; i < s.covered.size(); ++i)
        if (s.covered[i] < 0 || s.covered[i] >= pieces ||
            (i > 0 && s.covered[i] <= s.covered[i - 1]))
            return "its covered pieces do not fit the " + std::to_string(pieces) +
                   " pieces of the region";
    return {};
}

bool LevelResume::Restore(Level& level) {
    DataLevelResume* block = Block();
    if (!block || !block->Payload() || block->Payload()->Empty()) return false;
    const LevelResumeSave s = *block->Payload();
    if (s.modeType != level.currentMode || s.level != level.indexLevel) {
        engine::Log::Info("LevelResume: the place kept in " + Where(s) +
                          " is dropped: " + ToString(level.currentMode) + " " +
                          std::to_string(level.indexLevel) + " is played now");
        block->Clear();
        return false;
    }
    if (const std::string why = Mismatch(level, s); !why.empty()) {
        block->SetAside("it does not fit the level " + Where(s) + ": " + why);
        return false;
    }
    DrawController* d = level.draw.Get();
    PaintController* p = level.paint.Get();
    if (!d) return false;
    d->ResumeAt(s.strokes);
    if (s.strokes > 0 && UIManager::HasInstance())
        if (auto* screen = UIManager::Instance()->GetScreen<ScreenInGame>()) screen->OnDrawStart();
    if (s.phase != LevelResumeSave::Tracing && p) {
        std::vector<engine::Color> done;
        for (int j = 0; j < s.region; ++j) done.push_back(p->levelColor[j].colors[s.colors[j]]);
        engine::Color picked{};
        const bool hasPick = s.phase == LevelResumeSave::Colouring && s.color >= 0;
        if (hasPick) picked = p->levelColor[s.region].colors[s.color];
        p->ResumeAt(done, hasPick ? &picked : nullptr, s.covered);
    }
    engine::Log::Info("LevelResume: " + Where(s) + " resumes with " + std::to_string(s.strokes) +
                      " strokes and " + std::to_string(s.region) + " regions done");
    return true;
}

}  // namespace game
