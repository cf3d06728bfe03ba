#pragma once

namespace Client {

// A data asset that keeps its own stored state in the settings store.
class ISoSave {
public:
    virtual ~ISoSave() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;
};

}  // namespace Client
