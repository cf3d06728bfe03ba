#pragma once

namespace Client {

// The current level: a zero-based index and the one-based number shown to the player.
class IGameLevel {
public:
    virtual ~IGameLevel() = default;
    virtual int currentIndex() const = 0;
    virtual int currentNumber() const = 0;
};

class ILevelLoader {
public:
    virtual ~ILevelLoader() = default;
    virtual void LoadNext() = 0;
    virtual void Reload() = 0;
};

class IDebugLevelLoader {
public:
    virtual ~IDebugLevelLoader() = default;
    // `level` is a zero-based index.
    virtual void LoadLevel(int level) = 0;
};

}  // namespace Client
