/*
 * Serves models by name from a cache, filling it from a worker's batch or straight from disk. Load
 * looks in the loaded models, then in what the worker read, then in the remembered failures, and
 * only then opens the file. The worker touches none of the member maps: it returns its own map
 * through a future, which Load collects on the calling thread, where each LoadedModel is made.
 */
#include "engine/services/model/ModelLibrary.hpp"

#include <algorithm>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"

namespace facility {

namespace {

// Refuses both separators on any platform: "a/b.glb" and ".." fail, while "a..b.glb" passes.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

} // namespace

ModelLibrary::ModelLibrary(const ModelReader& reader, std::filesystem::path contentFolder)
    : modelReader(reader), folder(std::move(contentFolder) / "models")
{}

void ModelLibrary::ReadAhead()
{
    if (readingAhead.valid()) {
        return;
    }
    // FileNames runs here, before the worker starts, and the folder and names are copied into the
    // task; only the reader is shared, by reference.
    readingAhead = std::async(std::launch::async, [&reader = modelReader, folder = folder, names = FileNames()] {
        // Only the files' data: a model's clips are handle targets, which only the main thread may make.
        ReadModels read;
        for (const std::string& name : names) {
            const Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(folder / name, reader.limits().maxFileBytes);
            if (!bytes.ok()) {
                continue;
            }
            if (Result<ModelData> data = reader.Read(*bytes, name); data.ok()) {
                read.emplace(name, std::move(data).value());
            }
        }
        return read;
    });
}

void ModelLibrary::TakeReadAhead()
{
    if (readingAhead.valid()) {
        // get() waits for the worker and leaves the future invalid, so later calls skip this and a
        // new ReadAhead can start.
        readAhead = readingAhead.get();
    }
}

Result<const LoadedModel*> ModelLibrary::Load(std::string_view name)
{
    if (const auto found = models.find(name); found != models.end()) {
        return static_cast<const LoadedModel*>(found->second.get());
    }
    TakeReadAhead();
    if (const auto read = readAhead.find(name); read != readAhead.end()) {
        auto& stored = models[std::string(name)];
        stored = std::make_unique<LoadedModel>(std::string(name), std::move(read->second));
        // The entry's data was moved out above, so only an empty husk is dropped.
        readAhead.erase(read);
        return static_cast<const LoadedModel*>(stored.get());
    }
    if (const auto failed = failures.find(name); failed != failures.end()) {
        return Result<const LoadedModel*>::Error(failed->second);
    }
    const auto fail = [&](std::string message) {
        // Copied here, because the next line moves the message into the result.
        failures.emplace(std::string(name), message);
        return Result<const LoadedModel*>::Error(std::move(message));
    };
    if (!IsPlainName(name)) {
        return fail("model '" + std::string(name) + "' is not a plain file name");
    }
    Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(folder / name, modelReader.limits().maxFileBytes);
    if (!bytes.ok()) {
        return fail("model '" + std::string(name) + "': " + bytes.error());
    }
    Result<ModelData> data = modelReader.Read(*bytes, std::string(name));
    if (!data.ok()) {
        return fail(data.error());
    }
    auto& stored = models[std::string(name)];
    stored = std::make_unique<LoadedModel>(std::string(name), std::move(data).value());
    return static_cast<const LoadedModel*>(stored.get());
}

const LoadedModel* ModelLibrary::Find(std::string_view name)
{
    // Asked before Load, which records a new failure itself; afterwards every failure would look
    // known.
    const bool knownFailure = failures.find(name) != failures.end();
    Result<const LoadedModel*> loaded = Load(name);
    if (!loaded.ok()) {
        if (!knownFailure) {
            Log::Error(loaded.error());
        }
        return nullptr;
    }
    return *loaded;
}

std::vector<std::string> ModelLibrary::FileNames() const
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace facility
