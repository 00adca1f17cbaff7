#pragma once

namespace facility {

// The processor cores the calling thread may run on: fewer than the machine has when the process is held to some
// of them (a container's or a launcher's limit), and at least one.
[[nodiscard]] int UsableCores();

} // namespace facility
