#pragma once
// Per-type singleton base of the long-lived managers. The registered instance is held as a
// weak handle, so a destroyed manager reads as absent and is looked up (or created) again.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace game {

template <class T>
class MonoSingleton : public engine::Component {
  public:
    // The one instance: found in the loaded scenes, or created with a warning.
    static T* Instance() {
        if (T* t = m_Instance.Get()) return t;
        T* found = engine::FindObjectOfType<T>();
        if (found) {
            m_Instance = found;
        } else {
            const std::string name = engine::TypeName<T>();
            engine::Log::Warning("No instance of " + name + ", a temporary one is created.");
            engine::GameObject* go = engine::GameObject::Create("Temp Instance of " + name);
            T* created = go->AddComponent<T>();
            m_Instance = created;
            if (!m_Instance) {
                engine::Log::Error("Problem during the creation of " + name);
                return nullptr;
            }
        }
        T* inst = m_Instance.Get();
        inst->Initiate();
        return inst;
    }
    static bool HasInstance() { return m_Instance.IsValid(); }

    virtual void Initiate() {}

    void Awake() override {
        // A later component replaces the earlier registration without a check.
        m_Instance = static_cast<T*>(this);
        Initiate();
    }
    void OnApplicationQuit() override { m_Instance.Reset(); }

  protected:
    static inline engine::Ref<T> m_Instance;
};

}  // namespace game
