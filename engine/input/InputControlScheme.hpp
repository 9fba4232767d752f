#pragma once

#include <string>
#include <vector>

namespace tw {

/// A named set of devices, and the binding group whose bindings belong to it.
struct InputControlScheme {
    struct DeviceRequirement {
        std::string devicePath;
        bool isOptional = false;
        bool isOR = false;
    };

    std::string name;
    std::string bindingGroup;
    std::vector<DeviceRequirement> devices;
};

} // namespace tw
