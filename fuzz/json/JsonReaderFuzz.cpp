// Feeds arbitrary bytes to both flavours of the bridge's JSON reader. Besides the sanitizers' checks,
// writing is checked to be stable. The first write may merge what the reader kept apart (two member
// names whose invalid UTF-8 both become U+FFFD, the keys 1 and "1"), so stability is required from
// the second write on: text written from text the writer produced reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/bridge/json/Json.h"
#include "sdk/bridge/json/JsonInternal.h"

namespace {

template <class Codec>
void Exercise(std::string_view text) {
    vantor::JsonValue value;
    try {
        value = Codec::Deserialize(text);
    } catch (const vantor::JsonError&) {
        return;  // the two documented runtime failures
    }
    std::string first = Codec::Serialize(value);
    std::string second = Codec::Serialize(Codec::Deserialize(first));
    std::string third = Codec::Serialize(Codec::Deserialize(second));
    if (second != third) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Exercise<vantor::minijson::Json>(text);
    Exercise<vantor::bridge::minijson_internal::Json>(text);
    return 0;
}
