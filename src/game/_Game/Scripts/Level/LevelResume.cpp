/*
 * Keeps the player's place in a level up to date and puts it back when the level starts again. The
 * controllers report each step; the step is added to the recording, and Save then captures the
 * whole place from the controllers and stores it in the data block. Restore goes the other way: it
 * takes the kept place, tests it with Mismatch and replays it into the controllers while the
 * recorder's restoring flag silences their reports. The place and its recording describe the same
 * state twice, so a step must reach the recording before Save and must already show in the
 * controllers. Mismatch relies on this when it replays the recording.
 */
#include "game/_Game/Scripts/Level/LevelResume.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/Framework/Data/DataLevelResume.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/CaptureHelper/LapseStore.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/DrawCommmand.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/LevelRecorder.h"
#include "game/_Game/Scripts/Level/PaintCommand.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

namespace {

// The offered colour nearest to `c` (picked colours are palette colours; nearest keeps a
// rounding difference from losing the pick); -1 without a palette.
int PaletteIndex(const ColorContent& record, engine::Color c) {
    // Compares squared distances over all four channels. The first colour is taken whatever its
    // distance, and on a tie the earlier index stays, so duplicate colours give the lowest index.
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

// Running hash over 64-bit values, fed one byte at a time from the lowest. The result depends on
// the order of the calls, and it is stored with saves: changing a constant or the order makes kept
// places look as if they came from other content.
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
    // a region without an outline counts as one with no pieces: a resume then does not match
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
        // Read once per run; unset, empty or starting with 0 means off.
        return v && *v && *v != '0';
    }();
    return on;
}

void Trace(const std::string& line) {
    if (!Tracing()) return;
    std::fputs(("resume: " + line + "\n").c_str(), stdout);
    // Flushed line by line, so that a line already reported is not lost in the buffer when the
    // process is killed.
    std::fflush(stdout);
}

// Why the recording of `s` cannot have led to its place ("" when it can).
std::string RecordingMismatch(const LevelResumeSave& s, int strokeCount, int regionCount) {
    const auto events = LevelRecording::Parse(s.lapse);
    if (!events) return "its recording does not parse";
    const auto o = LevelRecording::Replay(*events, strokeCount, regionCount);
    if (!o) return "its recording does not fit the level";
    // A pick counts during colouring alone; in the finished phase the replay has to end with no
    // colour picked.
    const int color = s.phase == LevelResumeSave::Colouring ? s.color : -1;
    // For example, a place with 4 strokes, region 1 and colors {2} needs a recording whose replay
    // gives exactly these values; one confirmed region more or less is refused.
    if (o->strokes != s.strokes || o->region != s.region || o->colors != s.colors ||
        o->color != color)
        return "its recording ends elsewhere than its place";
    return {};
}

// The current region's strokes come back as they were laid (the recording's pen path since
// the region was last opened), in the colours picked then; the pick stands last.
void RepaintCurrentRegion(Level& level, const LevelResumeSave& s) {
    PaintController* p = engine::ExpectAlive(level.paint, "Level.paint");
    const auto events = LevelRecording::Parse(s.lapse);
    if (!p || !events || s.region >= static_cast<int>(p->paintContents.size())) return;
    PaintContent* region =
        engine::ExpectAlive(p->paintContents[s.region], "PaintController.paintContents entry");
    if (!region) return;
    // Ends up just behind the last confirm or undo, which is where the current region was last
    // opened. In S C1 M K C2 M it points at C2. With no such event it stays 0, and the S tokens in
    // between are ignored by the loop below.
    size_t from = 0;
    for (size_t i = 0; i < events->size(); ++i) {
        const auto k = (*events)[i].kind;
        if (k == LapseEvent::Confirm || k == LapseEvent::UndoRegion || k == LapseEvent::UndoStroke)
            from = i + 1;
    }
    const ColorContent& palette = p->levelColor[s.region];
    // PaintSegment took the level's position off before recording; adding it back puts the path
    // where the level stands now.
    const engine::Vec3 origin = level.transform()->position();
    const engine::Vec3 keepEnd = region->endPoint;
    bool laid = false;
    for (size_t i = from; i < events->size(); ++i) {
        const LapseEvent& e = (*events)[i];
        const engine::Vec3 at{origin.x + e.at.x, origin.y + e.at.y, 0};
        if (e.kind == LapseEvent::Colour && e.n < static_cast<int>(palette.colors.size())) {
            region->currentColor = palette.colors[e.n];
        } else if (e.kind == LapseEvent::Move) {
            // A Move lays nothing by itself; it sets the place the next Point continues from.
            region->endPoint = at;
        } else if (e.kind == LapseEvent::Point) {
            region->UpdateBrushPaint(at);
            laid = true;
        }
    }
    // The caller comes here with a pick, and Mismatch has checked that it lies inside this
    // region's palette, so the index needs no test.
    region->currentColor = palette.colors[s.color];
    // Without a single Point nothing was painted, and the Moves must not leave a changed end point
    // behind.
    if (!laid) region->endPoint = keepEnd;
}

}  // namespace

// Null until Restore has attached one, and for levels that do not record; the callers test it.
LevelRecorder* LevelResume::Recorder(const Level& level) {
    return level.gameObject()->GetComponent<LevelRecorder>();
}

void LevelResume::StrokeFinished(const Level& level) {
    // Recorded before Save, because Save copies the recording's text into the place; the other way
    // round the text would lag one step behind. While a place is being put back neither happens.
    if (LevelRecorder* r = Recorder(level); r && !r->restoring) r->recording.Stroke();
    Save(level);
}

void LevelResume::ColourPicked(const Level& level) {
    const PaintController* p = level.paint.Get();
    // The index can stand past the last region, where there is no palette to look the colour up
    // in; then nothing is recorded.
    if (LevelRecorder* r = Recorder(level); r && !r->restoring && p && p->index >= 0 &&
                                            p->index < static_cast<int>(p->levelColor.size()))
        r->recording.Colour(PaletteIndex(p->levelColor[p->index], p->currentColor));
    Save(level);
}

void LevelResume::RegionConfirmed(const Level& level) {
    // Capture takes the region from the paint controller's index, so the controller must have
    // moved on to the next region before this call; otherwise the recording counts one region more
    // than the place.
    if (LevelRecorder* r = Recorder(level)) r->recording.Confirm();
    Save(level);
}

void LevelResume::Undone(const Level& level, const ICommand& undone) {
    if (LevelRecorder* r = Recorder(level)) {
        // The command's type tells which phase the step belonged to. Its index is the stroke or
        // region that is current again, the same number the handle's Undo received.
        if (auto* d = dynamic_cast<const DrawCommmand*>(&undone)) r->recording.UndoStroke(d->index);
        if (auto* p = dynamic_cast<const PaintCommand*>(&undone)) r->recording.UndoRegion(p->index);
    }
    Save(level);
}

void LevelResume::FingerLifted(const Level& level) {
    // PaintSegment records without saving, so this is the call that stores the paint laid since
    // the last save.
    Save(level);
}

void LevelResume::PaintSegment(const Level& level, engine::Vec3 from, engine::Vec3 to) {
    LevelRecorder* r = Recorder(level);
    if (!r || r->restoring) return;
    const engine::Vec3 origin = level.transform()->position();
    // Positions are kept relative to the level, so they hold wherever it stands: with the level at
    // (40, 0, 0), a point at (41, 2, 0) is recorded as (1, 2).
    r->recording.Segment((from - origin).xy(), (to - origin).xy());
}

void LevelResume::KeepRecording(const Level& level, const std::string& saveName) {
    LevelRecorder* r = Recorder(level);
    if (!r) return;
    // The fingerprint goes along with the text, so the recording stays tied to the content it was
    // made on.
    LapseStore::Save(saveName, ContentFingerprint(level), r->recording.Text());
}

DataLevelResume* LevelResume::Block() {
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetData<DataLevelResume>();
}

// Hashes path lengths, piece counts and palette sizes in order, with the stroke and region counts
// readable in front, as in "s12r5-" and 16 hex digits. Colours themselves are not included:
// changing a palette's colours but not their number keeps the fingerprint.
std::string LevelResume::ContentFingerprint(const Level& level) {
    Fnv f;
    int strokes = 0, regions = 0;
    // the fingerprint records missing parts as they are, so a resume taken from other content does
    // not match
    if (const DrawController* d = level.draw.Get()) {
        for (const auto& ref : d->pathContents) {
            const PathContent* p = ref.Get();
            // Lengths are taken in hundredths, so 12.34 adds 1234 and smaller differences mostly
            // vanish in the rounding; a missing path adds -1.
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
    if (const LevelRecorder* r = Recorder(level)) s.lapse = r->recording.Text();
    const DrawController* d = level.draw.Get();
    const PaintController* p = level.paint.Get();
    const int strokeCount = d ? static_cast<int>(d->pathContents.size()) : 0;
    // The draw index is the number of finished strokes while tracing; clamping keeps an index
    // outside the list from producing an impossible count.
    s.strokes = d ? std::clamp(d->index, 0, strokeCount) : 0;
    // Tracing is not over, or there is nothing to colour, so the colouring fields keep their
    // defaults.
    if (s.strokes < strokeCount || !p) return s;

    const int regionCount = static_cast<int>(p->paintContents.size());
    s.phase = LevelResumeSave::Colouring;
    // With 3 regions, an index of 3 or more means all are confirmed, and the place becomes
    // Finished below.
    s.region = std::clamp(p->index, 0, regionCount);
    for (int j = 0; j < s.region; ++j) {
        const PaintContent* region = p->paintContents[j].Get();
        const ColorContent record =
            j < static_cast<int>(p->levelColor.size()) ? p->levelColor[j] : ColorContent{};
        // A region that is gone, or one without a palette, is stored as -1, which Mismatch refuses
        // on the next start.
        s.colors.push_back(region ? PaletteIndex(record, region->GetCurrentColor()) : -1);
    }
    if (s.region >= regionCount) {
        s.phase = LevelResumeSave::Finished;
        return s;
    }
    // Until this flag is set, neither a pick nor covered pieces are stored; Mismatch likewise
    // refuses covered pieces without a pick.
    if (!p->isCommandAdded) return s;
    const PaintContent* current = p->paintContents[s.region].Get();
    if (s.region < static_cast<int>(p->levelColor.size()))
        s.color = PaletteIndex(p->levelColor[s.region], p->currentColor);
    if (const PolygonControl* pc = current ? current->polygonControl.Get() : nullptr) {
        for (size_t i = 0; i < pc->polygonColliders.size(); ++i) {
            const auto* piece = pc->polygonColliders[i].Get();
            // An inactive piece is one the paint has covered. The loop stores the indices in
            // ascending order, as Mismatch demands.
            if (piece && !piece->gameObject()->activeSelf()) s.covered.push_back(int(i));
        }
    }
    return s;
}

void LevelResume::Save(const Level& level) {
    DataLevelResume* block = Block();
    if (!block) return;
    // During a restore the controllers pass through half-built states; storing one of them would
    // overwrite the place being read.
    if (const LevelRecorder* r = Recorder(level); r && r->restoring) return;
    LevelResumeSave s = Capture(level);
    // A false result ends here, so the trace reports no more than the changes the block has taken.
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

// Returns the reason as text, empty when the place fits. The tests build on each other: later ones
// index the level's lists with numbers that earlier ones have bounded, and Restore uses the same
// numbers unchecked.
std::string LevelResume::Mismatch(const Level& level, const LevelResumeSave& s) {
    const std::string content = ContentFingerprint(level);
    if (s.content != content)
        return "it was taken from other content (" + s.content + ", the level is " + content + ")";
    const DrawController* d = level.draw.Get();
    const PaintController* p = level.paint.Get();
    const int strokeCount = d ? static_cast<int>(d->pathContents.size()) : 0;
    const int regionCount = p ? static_cast<int>(p->paintContents.size()) : 0;
    // A range test, so a new phase has to lie between these two values or move the bounds.
    if (s.phase < LevelResumeSave::Tracing || s.phase > LevelResumeSave::Finished)
        return "its phase " + std::to_string(s.phase) + " is unknown";
    if (s.strokes < 0 || s.strokes > strokeCount)
        return "it has " + std::to_string(s.strokes) + " strokes traced of " +
               std::to_string(strokeCount);
    if (s.phase == LevelResumeSave::Tracing) {
        // Capture gives a level with all its strokes traced a later phase when there is something
        // to colour. A level without strokes is let through.
        if (s.strokes == strokeCount && strokeCount > 0) return "its tracing is already over";
        return {};
    }
    if (s.strokes != strokeCount) return "it colours before every stroke is traced";
    // For Finished the region must equal the region count; for Colouring it is compared with
    // itself, which leaves the bounds to the tests after it.
    const int expectRegion = s.phase == LevelResumeSave::Finished ? regionCount : s.region;
    if (s.region < 0 || s.region != expectRegion || s.region > regionCount ||
        static_cast<int>(s.colors.size()) != s.region)
        return "its region " + std::to_string(s.region) + " with " +
               std::to_string(s.colors.size()) + " colours does not fit " +
               std::to_string(regionCount) + " regions";
    // Also stops a colouring place on a level without a paint controller, where both numbers are
    // 0, before p is used below.
    if (s.phase == LevelResumeSave::Colouring && s.region == regionCount)
        return "it colours past the last region";
    for (int j = 0; j < s.region; ++j) {
        // A region without a palette entry counts 0 colours, so every index for it is refused.
        const int n = j < static_cast<int>(p->levelColor.size())
                          ? static_cast<int>(p->levelColor[j].colors.size())
                          : 0;
        if (s.colors[j] < 0 || s.colors[j] >= n)
            return "region " + std::to_string(j) + " has no palette colour " +
                   std::to_string(s.colors[j]);
    }
    if (const std::string why = RecordingMismatch(s, strokeCount, regionCount); !why.empty())
        return why;
    if (s.phase == LevelResumeSave::Finished) return {};
    const int n = s.region < static_cast<int>(p->levelColor.size())
                      ? static_cast<int>(p->levelColor[s.region].colors.size())
                      : 0;
    // -1 stands for no pick and is allowed; with a palette of 4, the values 0 to 3 are allowed
    // too.
    if (s.color < -1 || s.color >= n)
        return "the current region has no palette colour " + std::to_string(s.color);
    if (s.color == -1 && !s.covered.empty()) return "it covers pieces before a colour is picked";
    const int pieces = PieceCount(p->paintContents[s.region].Get());
    // The indices must rise strictly, which also rules out duplicates: {2, 5, 5} fails at its
    // third entry.
    for (size_t i = 0; i < s.covered.size(); ++i)
        if (s.covered[i] < 0 || s.covered[i] >= pieces ||
            (i > 0 && s.covered[i] <= s.covered[i - 1]))
            return "its covered pieces do not fit the " + std::to_string(pieces) +
                   " pieces of the region";
    return {};
}

bool LevelResume::Restore(Level& level) {
    LevelRecorder* recorder = Recorder(level);
    // Attached before the early returns, so a level that starts from the beginning is recorded as
    // well.
    if (!recorder) recorder = level.gameObject()->AddComponent<LevelRecorder>();
    DataLevelResume* block = Block();
    if (!block || !block->Payload() || block->Payload()->Empty()) return false;
    // A copy, so clearing or changing the block later does not alter the place being worked on.
    const LevelResumeSave s = *block->Payload();
    if (s.modeType != level.currentMode || s.level != level.indexLevel) {
        engine::Log::Info("LevelResume: the place kept in " + Where(s) +
                          " is dropped: " + ToString(level.currentMode) + " " +
                          std::to_string(level.indexLevel) + " is played now");
        block->Clear();
        return false;
    }
    if (const std::string why = Mismatch(level, s); !why.empty()) {
        // Unlike a place for another level, which is cleared, this one is handed to SetAside with
        // the reason.
        block->SetAside("it does not fit the level " + Where(s) + ": " + why);
        return false;
    }
    DrawController* d = level.draw.Get();
    PaintController* p = level.paint.Get();
    if (!d) return false;
    // The kept text comes back first, so new steps are appended after it.
    recorder->recording.Restore(s.lapse);
    // From here until the flag is cleared, finished strokes, picks and segments are not recorded
    // and nothing is saved. Without this the replayed steps would stand in the recording twice.
    recorder->restoring = true;
    d->ResumeAt(s.strokes);
    if (s.strokes > 0 && UIManager::HasInstance())
        if (auto* screen = UIManager::Instance()->GetScreen<ScreenInGame>()) screen->OnDrawStart();
    if (s.phase != LevelResumeSave::Tracing && p) {
        std::vector<engine::Color> done;
        // Turns the stored palette indices back into colours; Mismatch has checked each index
        // against its palette.
        for (int j = 0; j < s.region; ++j) done.push_back(p->levelColor[j].colors[s.colors[j]]);
        engine::Color picked{};
        const bool hasPick = s.phase == LevelResumeSave::Colouring && s.color >= 0;
        if (hasPick) picked = p->levelColor[s.region].colors[s.color];
        // A null pointer tells the controller that no colour was picked for the current region.
        p->ResumeAt(done, hasPick ? &picked : nullptr, s.covered);
        // Follows ResumeAt, since it repaints inside the region that call has made current.
        if (hasPick) RepaintCurrentRegion(level, s);
    }
    // There is no return between setting and clearing the flag; one added there would leave the
    // level unable to save for the rest of the game.
    recorder->restoring = false;
    engine::Log::Info("LevelResume: " + Where(s) + " resumes with " + std::to_string(s.strokes) +
                      " strokes and " + std::to_string(s.region) + " regions done");
    return true;
}

}  // namespace game
