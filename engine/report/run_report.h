#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"

namespace engine {

// The seam between a running game and the program around it. Services and the game register report
// sections and answer the progress query; the program writes the sections and reads the progress without
// knowing who provides them.
class RunReport final : public Polymorphic {
public:
    using Section = std::function<Json()>;

    // A later section of the same name replaces the earlier one, so a service that restarts re-registers.
    void AddSection(std::string name, Section write);
    // Every section's current value, in registration order. A section that throws is logged and written
    // as null: the report is still written.
    void WriteSections(Json& report) const;

    // How many levels have been finished and asked for the next one; the program's --levels limit reads it.
    void SetLevelsFinished(std::function<uint64_t()> query) { levelsFinished_ = std::move(query); }
    std::optional<uint64_t> levelsFinished() const;

private:
    std::vector<std::pair<std::string, Section>> sections_;
    std::function<uint64_t()> levelsFinished_;
};

}  // namespace engine
