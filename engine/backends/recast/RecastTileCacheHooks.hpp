#pragma once

#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstring>

namespace facility {

// Polygon areas and flags of our meshes: one walkable kind, which obstacles carve away.
inline constexpr unsigned char navGroundArea = 0;
inline constexpr unsigned short navWalkFlag = 1;

// Tile layers are kept as they are: they are small and memory is not where a level's time goes.
struct RecastPassThroughCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }

    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressed, int* compressedSize) override
    {
        return Copy(buffer, bufferSize, compressed, maxCompressed, compressedSize);
    }

    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override
    {
        return Copy(compressed, compressedSize, buffer, maxBufferSize, bufferSize);
    }

private:
    static dtStatus Copy(const unsigned char* from, int size, unsigned char* to, int capacity, int* written)
    {
        if (size > capacity) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(to, from, static_cast<std::size_t>(size));
        *written = size;
        return DT_SUCCESS;
    }
};

// Gives every polygon the tile cache builds our ground area and walk flag.
struct RecastMeshProcess final : dtTileCacheMeshProcess {
    void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override
    {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) {
                polyAreas[i] = navGroundArea;
            }
            polyFlags[i] = navWalkFlag;
        }
    }
};

} // namespace facility
