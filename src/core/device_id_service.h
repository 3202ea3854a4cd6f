#pragma once

#include <QString>

namespace orvane {

// The stable id of this installation: the platform prefix, "-" and a version-4 UUID. The UUID is kept in the
// preference "device_uuid" (the primary copy) and in "device_id.txt" in the data folder, so that either survives
// the loss of the other; the first run makes it.
class DeviceIdService final {
public:
    DeviceIdService() = delete;

    // Reads the id, or makes and stores it. Nothing is cached: every call reads the stores again. File problems
    // are skipped; a preference store that cannot be read, or that cannot keep a new id, throws std::runtime_error.
    static QString getDeviceId();
};

} // namespace orvane
