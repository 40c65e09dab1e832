/*
 * Turns the bytes of a sound file into a shared clip that knows its length at once and holds
 * decoded samples for the current device. Load and FromMemory both end in Make, which checks the
 * header before it builds the clip and decodes right away when a device is open. Later plays go
 * through SamplesFor, which decodes again only when the back end's generation has changed.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

AudioClipPtr Make(std::vector<uint8_t> file, const std::string& name, const std::string& path) {
    std::string why;
    auto info = AudioFileInfo::Read(file.data(), file.size(), &why);
    if (!info) {
        Log::Error("Sound file " + name + " cannot be used: " + why);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(name, path, *info, std::move(file));
    AudioBackend& backend = AudioSystem::Backend();
    // Decoding at load time keeps the first play free of work and reports a damaged file
    // where it is loaded.
    if (!backend.IsSilent() && !clip->SamplesFor(backend)) return nullptr;
    return clip;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string path, AudioFileInfo info,
                     std::vector<uint8_t> file)
    : name_(std::move(name)), path_(std::move(path)), info_(info), file_(std::move(file)) {}

AudioClip::~AudioClip() = default;

AudioClipPtr AudioClip::Load(const std::string& path) {
    std::string resolved = path;
    if (!path.empty() && path[0] != '/' && !FileSystem::Exists(path))
        resolved = FileSystem::AssetPath(path);
    auto bytes = FileSystem::ReadFile(resolved);
    if (!bytes) {
        Log::Error("Sound file " + resolved + " is missing or unreadable");
        return nullptr;
    }
    return Make(std::move(*bytes), resolved, resolved);
}

AudioClipPtr AudioClip::FromMemory(std::vector<uint8_t> file, const std::string& name) {
    // The empty path tells SamplesFor that there is no file to read again, so the bytes must stay
    // in the clip.
    return Make(std::move(file), name, "");
}

ClipSamples* AudioClip::SamplesFor(AudioBackend& backend) {
    if (backend.IsSilent()) return nullptr;
    // A failed decode is remembered too: the generation is stored before decoding, so later calls
    // return the null samples without a new attempt or log line. The field starts at 0, so a
    // device's generation must differ from 0 to be decoded at all.
    if (samplesGeneration_ == backend.Generation()) return samples_.get();
    samplesGeneration_ = backend.Generation();
    samples_.reset();
    if (file_.empty() && !path_.empty()) {
        if (auto bytes = FileSystem::ReadFile(path_)) file_ = std::move(*bytes);
    }
    std::string why;
    samples_ = backend.Decode(file_, &why);
    if (!samples_) {
        Log::Error("Sound file " + name_ + " cannot be decoded: " + why);
        return nullptr;
    }
    if (!path_.empty()) {
        // clear() alone would keep the capacity allocated; shrink_to_fit asks for the memory back.
        file_.clear();
        file_.shrink_to_fit();
    }
    return samples_.get();
}

}  // namespace engine
