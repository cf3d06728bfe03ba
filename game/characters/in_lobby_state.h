#pragma once
#include "engine/camera/virtual_camera.h"
#include "engine/core/reflect.h"
#include "engine/ui/joystick.h"
#include "framework/links/link.h"

class IInjector;

namespace Client::Characters {

class PlayerCharacter;

// The character's lobby mode: it waits for the first push of the stick; leaving it lowers the lobby camera.
class InLobbyState {
public:
    static constexpr float kLeaveLength = 0.05f;
    static constexpr int kLeftLobbyCameraPriority = 9;

    void Awake(IInjector& injector);
    void Exit();
    void Update();

    static void Reflect(engine::FieldList<InLobbyState>&) {}

private:
    Kestrum::Link<engine::Joystick> _joystick;
    Kestrum::Link<engine::VirtualCamera> _lobbyVcam;
    Kestrum::Link<PlayerCharacter> _playerCharacter;
};

}  // namespace Client::Characters
