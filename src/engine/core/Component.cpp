/*
 * Ties a component's switch, lifetime and routines to its object and the engine. A change through
 * set_enabled reaches the hooks only while the object is active; under a ConstructionScope the
 * object is noted instead and looked at again when the outermost scope ends. Starting a routine on
 * an active object needs a living engine, whereas stopping one without an engine does nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() {
    // Only a component added to an object is listed, and the engine outlives its objects.
    if (indexOrder_ != 0 && Engine::Exists()) Engine::Instance().componentIndex().Remove(this);
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (Engine::Exists() && Engine::Instance().ActivationDeferred()) {
        Engine::Instance().NoteDeferred(gameObject_);
        return;
    }
    if (value) {
        gameObject_->WakeComponent(this);
    } else if (enableCalled_) {
        // Cleared before the hook, so a destroy inside OnDisable does not make RetireComponent
        // call it again.
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        // Matches what callers expect from an inactive object: nothing runs.
        return {};
    }
    return Engine::Instance().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine::Exists()) Engine::Instance().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Engine::Exists()) Engine::Instance().routines().StopAll(this);
}

}  // namespace engine
