#pragma once
// The audio manager's pool of effect sources: a source is in use while it plays.
#include "engine/audio/AudioSource.h"
#include "game/Framework/Pool/PoolPolling.h"

namespace game {

class AudioSourcePool : public PoolPolling<engine::AudioSource> {
  public:
    using PoolPolling<engine::AudioSource>::PoolPolling;

    bool IsActive(engine::AudioSource* component) override { return component->isPlaying(); }
    engine::AudioSource* GetSource() { return Get(); }
};

}  // namespace game
