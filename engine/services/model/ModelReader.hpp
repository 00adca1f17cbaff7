#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Result.hpp"
#include "engine/services/model/ModelData.hpp"

namespace facility {

// Turns the bytes of a model file into a ModelData. Model files come with the game and with packs, so a reader is
// bounded by its limits and strict: a file it cannot read whole is an error that says why, never a partial model.
class ModelReader {
public:
    virtual ~ModelReader() = default;
    [[nodiscard]] virtual const ModelLimits& limits() const = 0;
    // `name` only labels the errors.
    [[nodiscard]] virtual Result<ModelData> Read(std::span<const std::uint8_t> bytes,
                                                 const std::string& name) const = 0;
};

} // namespace facility
