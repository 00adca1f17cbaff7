#include "engine/backends/sdl/LoadedLibraries.hpp"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace facility {

void KeepLoadedLibrariesUntilExit()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (!path.empty()) {
                // A second reference that is never closed, and no unloading even if it were.
                (void)dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace facility
