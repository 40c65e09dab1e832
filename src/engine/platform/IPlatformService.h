#pragma once
// Base of every outside-service interface. A back end that needs to poll (a simulator
// advancing its clock, a phone back end draining its SDK's queue) does it in Update(),
// which the Platform calls once per frame on the main thread before it pumps the
// main-thread dispatcher. Back ends that need no polling keep the empty default.
namespace engine {

class IPlatformService {
  public:
    virtual ~IPlatformService() = default;
    virtual void Update() {}
};

}  // namespace engine
