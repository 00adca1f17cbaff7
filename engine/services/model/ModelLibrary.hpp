#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/model/LoadedModel.hpp"
#include "engine/services/model/ModelReader.hpp"

namespace facility {

// The game's models by file name, read from "<content>/models/<name>" on first use and kept for the run.
// Templates name models by file name ("humanoid_soldier.glb"); a name is a plain file name, never a path.
class ModelLibrary {
public:
    // The reader must outlive the library.
    ModelLibrary(const ModelReader& reader, std::filesystem::path contentFolder);
    ModelLibrary(const ModelLibrary&) = delete;
    ModelLibrary& operator=(const ModelLibrary&) = delete;

    // Reads every model of the folder on a worker thread, so that a level built later finds its models read
    // instead of reading them between its frames. The first Load after this call waits for the worker; a file the
    // worker could not read is read again by Load, which reports why.
    void ReadAhead();

    // The model, read now if it was not yet; an error (the same each time) when it cannot be read.
    [[nodiscard]] Result<const LoadedModel*> Load(std::string_view name);
    // As Load, logging the error once and answering null.
    [[nodiscard]] const LoadedModel* Find(std::string_view name);
    // The file names of "<content>/models", sorted.
    [[nodiscard]] std::vector<std::string> FileNames() const;

private:
    using ReadModels = std::map<std::string, ModelData, std::less<>>;

    // Takes over what the worker of ReadAhead read, once, waiting for it if it is still reading.
    void TakeReadAhead();

    const ModelReader& modelReader;
    std::filesystem::path folder;
    std::map<std::string, std::unique_ptr<LoadedModel>, std::less<>> models;
    std::map<std::string, std::string, std::less<>> failures;
    ReadModels readAhead;
    // Last, so that the worker is waited for before anything it reads from goes.
    std::future<ReadModels> readingAhead;
};

} // namespace facility
