// The input action asset parser.
#include "engine/input/InputActionAsset.hpp"
#include "engine/input/InputError.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// InputError is the accepted refusal of bad input; another exception type escapes and ends the run
// as a finding. The lookup also runs on assets without that action.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto asset = tw::InputActionAsset::fromJson(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.inputactions.json");
        (void)asset->findAction("Move");
    } catch (const tw::InputError&) {
    }
    return 0;
}
